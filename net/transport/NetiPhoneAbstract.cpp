/*
 * Picks the transport anew at each call: a test's first, then the peer-to-peer one if chosen, else
 * the internet one.
 */
#include "net/transport/NetiPhoneAbstract.h"

#include "net/transport/NetPeerToPeer.h"
#include "net/transport/NetiPhoneInternet.h"

NetiPhoneAbstract* NetiPhoneAbstract::GetInstance()
{
    if (s_pTestInstance) return s_pTestInstance;
    if (s_bPeerToPeer) return NetPeerToPeer::GetInstance();
    return NetiPhoneInternet::GetInstance();
}
