// The peer-to-peer transport's session side: owns the local session (as its delegate), keeps
// every peer seen since the last clean-up and two fixed packet queues. The host advertises its
// game in its display name: the session tag, a style letter ("Z" for a custom style, else "A"
// plus the style), "A" plus the number of players, then the game's name; a browser's is the
// tag, "FF" and the device's name.
// The session reports on the main thread, which also sends one queued packet per frame; the
// logic thread calls the rest. The send queue, the receive queue and the peer list each have
// a lock of their own, and the session one that is held around every call into it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/transport/NetLocalSession.h"
#include "net/transport/PeerInformationImpl.h"
#include "net/session/tNetReceiveQueue.h"

class NetPeerToPeerImpl : public NetLocalSessionDelegate {
public:
    static constexpr uint32_t kFrameBytes = 10240;
    static constexpr uint32_t kSendFrames = 5;
    static constexpr uint32_t kConnectTimeoutMs = 80000;
    static constexpr uint32_t kTagLength = 8;
    static constexpr uint32_t kNameStart = 10;
    static constexpr uint32_t kCustomStyle = 100;

    // One made here is the instance while it lives (tests make their own).
    NetPeerToPeerImpl();
    ~NetPeerToPeerImpl() override;
    // The instance, made on first use.
    static NetPeerToPeerImpl* theInstance();
    // The instance when there is one, else null (the frame routine makes none).
    static NetPeerToPeerImpl* GetExisting() { return s_pCurrent.load(); }

    void startNetworkSearch(bool host);
    void stopAdvertisingGame();
    void joinGame(const char* pPeerId);
    void disconnectFromNetwork();
    void cleanUp();
    void sendSomeData(const uint8_t* pBytes, uint32_t length);
    // The frame routine's: pumps the session, then sends the oldest queued packet.
    void pumpSession();
    void sendNextDataInQueue();
    // The oldest received packet into the buffer (at most capacity bytes; a longer one is
    // dropped and counted as lost); the size stays as the caller set it when none waits.
    void sessionReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId);
    bool isPeerConnected(uint32_t peerId);
    bool isPeerUnavailable(uint32_t peerId);
    void disconnectPeer(uint32_t peerId);

    bool IsHost() const { return bIsHost; }
    bool IsConnected() const { return bConnected; }
    bool IsCancelled() const { return bCancelled; }
    const char* GetSessionState() const { return pSessionState.load(); }
    int32_t GetNumPacketsReceivedLost() const;
    int32_t GetNumPacketsSendLost() const { return m_uNumPacketsSendLost; }
    int32_t GetNumPeersConnected() const { return m_uNumPeersConnected; }
    // Received packets over the packet limit, dropped on arrival.
    int32_t GetNumPacketsReceivedTooLong() const { return m_uNumPacketsReceivedTooLong; }
    uint32_t GetNumPeers();
    // A copy of record n (an empty record past the end).
    PeerInformationImpl GetPeer(uint32_t index);
    const std::string& GetSessionTag() const { return pUUIDString; }
    const std::string& GetSessionName() const { return pSessionName; }

    // The display name a host or a browser advertises.
    std::string MakeDisplayName(bool host) const;
    // A browser's reading of a host's display name into the record; false when it is not one
    // (shorter than the game name's start, or a player count outside 2 to 4).
    static bool DecodeDisplayName(const std::string& name, PeerInformationImpl* pRecord);

    // The session's reports.
    bool OnConnectionRequest(uint32_t peerId) override;
    void OnPeerStateChange(uint32_t peerId, const std::string& displayName, int32_t state) override;
    void OnReceiveData(const uint8_t* pBytes, uint32_t length, uint32_t peerId) override;
    void OnFailure(int32_t code, const char* pDescription) override;

private:
    struct _sRawReceiveFrame {
        uint8_t buffer[kFrameBytes];
        uint32_t uSize;
        uint32_t uPeer;
    };
    // The first record with that id, or null (the list's lock held).
    PeerInformationImpl* FindPeer(uint32_t peerId);
    int32_t GetPeerState(uint32_t peerId);

    std::atomic<bool> bIsHost = false;
    std::atomic<bool> bCancelled = false;
    std::atomic<bool> bConnected = false;
    std::unique_ptr<NetLocalSession> pGameSession;
    std::atomic<bool> m_bHasSession = false;
    std::vector<PeerInformationImpl> pPeers;
    std::string pUUIDString;
    std::string pSessionName;
    std::atomic<const char*> pSessionState = "";
    tNetReceiveQueue m_ReceiveQueue;
    std::atomic<int32_t> m_uNumPacketsReceivedTooLong = 0;
    _sRawReceiveFrame m_RawSendFrameList[kSendFrames];
    uint32_t m_uNumSendFrames = 0;
    std::atomic<int32_t> m_uNumPacketsSendLost = 0;
    std::atomic<int32_t> m_uNumPeersConnected = 0;

    std::mutex m_sessionLock;
    std::mutex m_peerLock;
    mutable std::mutex m_receiveLock;
    std::mutex m_sendLock;
    // The frame being sent, out of the queue, so the queue's lock is not held while sending.
    _sRawReceiveFrame m_Outgoing;

    static inline std::atomic<NetPeerToPeerImpl*> s_pCurrent = nullptr;
};
