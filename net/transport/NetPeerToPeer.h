// The local peer-to-peer transport: every operation goes to the session side's instance
// (NetPeerToPeerImpl), which the platform's local session carries. As the offline transport it
// answers the status queries of the online game server with false (AlwaysTrue with true), and
// its pump and the server resets do nothing.
#pragma once
#include "net/transport/NetOfflineTransport.h"

class NetPeerToPeerImpl;

class NetPeerToPeer : public NetOfflineTransport {
public:
    // The transport of the instance (null: of whichever is the instance at each call).
    explicit NetPeerToPeer(NetPeerToPeerImpl* pImpl = nullptr) : m_pImpl(pImpl) {}
    static NetPeerToPeer* GetInstance();

    void StartNetworkSearch(bool host) override;
    void DisconnectFromNetwork() override;
    void StopAdvertisingGame() override;
    bool IsConnected() override;
    bool IsCancelled() override;
    void SendSomeData(const uint8_t* pBytes, uint32_t length) override;
    int32_t GetNumPacketsReceivedLost() override;
    void ReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId) override;
    const char* GetSessionState() override;
    uint32_t GetNumFoundGames() override;
    // The record stays the transport's until the next call.
    PeerInformationImpl* GetFoundGame(uint32_t index) override;
    int32_t GetNumPacketsSendLost() override;
    void JoinGame(const char* pId) override;
    void CleanUp() override;
    uint32_t GetNumPeersConnected() override;
    bool IsPeerConnected(uint32_t peerId) override;
    bool IsPeerUnavailable(uint32_t peerId) override;
    void DisconnectPeer(uint32_t peerId) override;

private:
    NetPeerToPeerImpl* Impl() const;

    NetPeerToPeerImpl* m_pImpl;
    PeerInformationImpl m_FoundGame;
};
