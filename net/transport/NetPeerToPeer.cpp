/*
 * Forwards the peer-to-peer calls to the session object that Impl() picks, so the transport itself
 * holds no network state beyond one copied game record. Found games are the session side's peer
 * records: a caller asks for their number, fetches one by index and passes its id text on to the
 * join call.
 */
#include "net/transport/NetPeerToPeer.h"

#include <cstdio>

#include "net/transport/NetPeerToPeerImpl.h"

NetPeerToPeer* NetPeerToPeer::GetInstance()
{
    static NetPeerToPeer s_transport;
    return &s_transport;
}

// A bound object wins; without one the lookup is repeated at each call, so a replaced instance is
// picked up.
NetPeerToPeerImpl* NetPeerToPeer::Impl() const { return m_pImpl ? m_pImpl : NetPeerToPeerImpl::theInstance(); }

void NetPeerToPeer::StartNetworkSearch(bool host) { Impl()->startNetworkSearch(host); }

void NetPeerToPeer::DisconnectFromNetwork()
{
    std::printf("NetPeerToPeer::DisconnectFromNetwork\n");
    Impl()->disconnectFromNetwork();
}

void NetPeerToPeer::StopAdvertisingGame() { Impl()->stopAdvertisingGame(); }
bool NetPeerToPeer::IsConnected() { return Impl()->IsConnected(); }
bool NetPeerToPeer::IsCancelled() { return Impl()->IsCancelled(); }
void NetPeerToPeer::SendSomeData(const uint8_t* pBytes, uint32_t length) { Impl()->sendSomeData(pBytes, length); }
int32_t NetPeerToPeer::GetNumPacketsReceivedLost() { return Impl()->GetNumPacketsReceivedLost(); }

void NetPeerToPeer::ReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId)
{
    *pSize = *pPeerId = 0;
    // When no packet waits, the queue leaves the size alone, so the zeros above are what the
    // caller reads.
    Impl()->sessionReceiveSomeData(pBuffer, capacity, pSize, pPeerId);
}

const char* NetPeerToPeer::GetSessionState() { return Impl()->GetSessionState(); }
uint32_t NetPeerToPeer::GetNumFoundGames() { return Impl()->GetNumPeers(); }

PeerInformationImpl* NetPeerToPeer::GetFoundGame(uint32_t index)
{
    if (index >= Impl()->GetNumPeers()) return nullptr;
    // A copy, so the caller's pointer does not lead into a list that the main thread may grow.
    m_FoundGame = Impl()->GetPeer(index);
    return &m_FoundGame;
}

int32_t NetPeerToPeer::GetNumPacketsSendLost() { return Impl()->GetNumPacketsSendLost(); }
void NetPeerToPeer::JoinGame(const char* pId) { Impl()->joinGame(pId); }
void NetPeerToPeer::CleanUp() { Impl()->cleanUp(); }
uint32_t NetPeerToPeer::GetNumPeersConnected() { return static_cast<uint32_t>(Impl()->GetNumPeersConnected()); }
bool NetPeerToPeer::IsPeerConnected(uint32_t peerId) { return Impl()->isPeerConnected(peerId); }
bool NetPeerToPeer::IsPeerUnavailable(uint32_t peerId) { return Impl()->isPeerUnavailable(peerId); }
void NetPeerToPeer::DisconnectPeer(uint32_t peerId) { Impl()->disconnectPeer(peerId); }
