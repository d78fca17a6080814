// A transport for tests: received frames wait in a queue (at most 10,240 bytes a frame; payloads
// over the packet limit are dropped and counted on arrival, as are frames past a full queue),
// sent packets are kept, and the found games, the connection and the cancellation are set by
// the test. The rest it answers as the peer-to-peer transport does.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/transport/NetOfflineTransport.h"

class NetQueueTransport : public NetOfflineTransport {
public:
    static constexpr uint32_t kMaxFrame = 10240;
    static constexpr size_t kMaxQueued = 512;

    // A frame from that peer (never 0); false when it was dropped.
    bool Deliver(uint32_t peerId, const uint8_t* pBytes, uint32_t length);

    void StartNetworkSearch(bool host) override { m_Searches.push_back(host); }
    bool IsConnected() override { return m_bConnected; }
    bool IsCancelled() override { return m_bCancelled; }
    void SendSomeData(const uint8_t* pBytes, uint32_t length) override;
    int32_t GetNumPacketsReceivedLost() override { return m_nReceivedLost; }
    void ReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId) override;
    const char* GetSessionState() override { return "test"; }
    uint32_t GetNumFoundGames() override { return static_cast<uint32_t>(m_Found.size()); }
    PeerInformationImpl* GetFoundGame(uint32_t index) override { return index < m_Found.size() ? &m_Found[index] : nullptr; }
    void JoinGame(const char* pId) override { m_Joined = pId; }
    void CleanUp() override { ++m_nCleanUps; }
    bool IsPeerConnected(uint32_t peerId) override { return m_bEveryPeerConnected || peerId == m_uConnectedPeer; }
    bool IsPeerUnavailable(uint32_t peerId) override { return peerId == m_uUnavailablePeer; }
    void DisconnectPeer(uint32_t peerId) override { m_Disconnected.push_back(peerId); }

    struct Frame {
        uint32_t peerId;
        std::vector<uint8_t> bytes;
    };
    std::deque<Frame> m_Queue;
    std::vector<std::vector<uint8_t>> m_Sent;
    // Whether sent packets are kept (a benchmark keeps none).
    bool m_bKeepSent = true;
    std::vector<PeerInformationImpl> m_Found;
    std::vector<bool> m_Searches;
    std::vector<uint32_t> m_Disconnected;
    std::string m_Joined;
    bool m_bConnected = true;
    bool m_bCancelled = false;
    bool m_bEveryPeerConnected = false;
    uint32_t m_uConnectedPeer = 0, m_uUnavailablePeer = 0;
    int32_t m_nReceivedLost = 0;
    int32_t m_nCleanUps = 0;
};
