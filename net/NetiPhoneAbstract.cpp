/*
 * Chooses the transport anew per call; a test instance outranks the peer-to-peer switch.
 */
#include "net/NetiPhoneAbstract.h"

#include "net/NetPeerToPeer.h"
#include "net/NetiPhoneInternet.h"

NetiPhoneAbstract* NetiPhoneAbstract::GetInstance()
{
    if (s_pTestInstance) return s_pTestInstance;
    if (s_bPeerToPeer) return NetPeerToPeer::GetInstance();
    return NetiPhoneInternet::GetInstance();
}
