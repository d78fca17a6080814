/*
 * Builds the one peer-to-peer transport at the first request.
 */
#include "net/NetPeerToPeer.h"

NetPeerToPeer* NetPeerToPeer::GetInstance()
{
    static NetPeerToPeer s_transport;
    return &s_transport;
}
