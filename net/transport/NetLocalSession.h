// A local peer-to-peer session as the peer-to-peer transport uses it: a host advertises it as a
// server, browsing clients see the host's display name and connect; once connected, data goes
// to every connected peer. Peers are named by non-zero 32-bit ids. The platform makes the
// sessions (a program without one has no local sessions); the session reports what happens
// to its delegate from Pump only, on the thread that pumps it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

// Peer states as a session reports them.
enum : int32_t {
    kNetPeerAvailable = 0,
    kNetPeerUnavailable = 1,
    kNetPeerConnected = 2,
    kNetPeerDisconnected = 3,
    kNetPeerConnecting = 4,
};

class NetLocalSessionDelegate {
public:
    virtual ~NetLocalSessionDelegate() = default;
    // On a host: whether the peer's request to connect is accepted.
    virtual bool OnConnectionRequest(uint32_t peerId) = 0;
    virtual void OnPeerStateChange(uint32_t peerId, const std::string& displayName, int32_t state) = 0;
    virtual void OnReceiveData(const uint8_t* pBytes, uint32_t length, uint32_t peerId) = 0;
    // The session cannot go on (kErrorUnavailable: it could not be enabled at all).
    virtual void OnFailure(int32_t code, const char* pDescription) = 0;
};

class NetLocalSession {
public:
    enum class Mode { kServer, kClient };
    static constexpr int32_t kErrorUnavailable = 30509;

    virtual ~NetLocalSession() = default;
    virtual uint32_t GetPeerId() const = 0;
    // Whether the session is seen: a server is advertised, a client browses.
    virtual void SetAvailable(bool available) = 0;
    virtual void Connect(uint32_t peerId, uint32_t timeoutMs) = 0;
    virtual void CancelConnect(uint32_t peerId) = 0;
    virtual void DisconnectFromAllPeers() = 0;
    virtual void DisconnectPeerFromAllPeers(uint32_t peerId) = 0;
    // Unreliable: each datagram may be lost.
    virtual void SendDataToAllPeers(const uint8_t* pBytes, uint32_t length) = 0;
    // Reads what arrived, keeps the time-outs and reports to the delegate.
    virtual void Pump() = 0;

    using Factory = std::unique_ptr<NetLocalSession> (*)(const std::string& sessionId, const std::string& displayName,
                                                         Mode mode, NetLocalSessionDelegate* pDelegate);
    // The platform's maker; null when the program has none.
    static inline Factory s_pfnCreate = nullptr;
};
