// The platform's local session over UDP on the loopback network: each device binds its own
// 127.0.0.N. A host answers probes with its session id, display name and peer id (a random
// non-zero 32-bit number); a browser probes the addresses and ports of its settings (none by
// default) and sees the hosts of the same session id. A client asks the host to connect and
// is accepted or denied; the host introduces its connected peers to each other, so that every
// peer hears every other. Heartbeats keep links alive: a connected peer silent too long is
// disconnected, a found host that stops answering unavailable. Datagrams of another session,
// of an unknown sender or from off the machine are ignored.
// Not thread-safe: its owner serialises every call (the peer-to-peer transport holds its
// session lock); the delegate hears only from Pump.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/transport/NetLocalSession.h"
#include "net/transport/tNetUdpSocket.h"

class LocalUdpSession : public NetLocalSession {
public:
    struct Endpoint {
        uint32_t address;
        uint16_t port;
    };
    struct Settings {
        // This device's own loopback address and port (0: any free one).
        uint32_t address = tNetUdpSocket::Loopback(1);
        uint16_t port = kDefaultPort;
        // Where a browser looks for hosts.
        std::vector<Endpoint> probes;
        // The millisecond clock; null for the steady clock.
        uint32_t (*pfnNow)() = nullptr;
    };

    static constexpr uint16_t kDefaultPort = 7130;
    static constexpr uint32_t kProbeMs = 500;
    static constexpr uint32_t kHeartbeatMs = 500;
    static constexpr uint32_t kResendMs = 500;
    // A found host that has not answered for this long is unavailable.
    static constexpr uint32_t kAdvertSilenceMs = 3000;
    // A connected peer that has not been heard for this long is disconnected.
    static constexpr uint32_t kSilenceMs = 5000;
    static constexpr uint32_t kMaxData = 10240;
    static constexpr uint32_t kMaxText = 255;

    // The kinds of the session's datagrams.
    enum Kind : uint8_t {
        kProbe = 1,
        kAdvert = 2,
        kConnect = 3,
        kAccept = 4,
        kDeny = 5,
        kIntroduce = 6,
        kGone = 7,
        kData = 8,
        kHeartbeat = 9,
        kBye = 10,
    };
    // One datagram as read: the texts and the data point into the bytes read.
    struct Packet {
        Kind kind = kProbe;
        uint32_t sender = 0;
        std::string_view sessionId;
        std::string_view name;
        // Introduced or gone peer.
        uint32_t peer = 0;
        Endpoint endpoint{0, 0};
        const uint8_t* pData = nullptr;
        uint32_t dataLength = 0;
    };
    // Reads a datagram; false when it is none of this layer's (wrong head, unknown kind, a
    // sender of 0, lengths that do not match, an introduced address off the loopback network).
    static bool ReadPacket(const uint8_t* pBytes, uint32_t length, Packet* pOut);
    // The head and body of a datagram into the buffer; its length.
    static uint32_t WritePacket(const Packet& packet, uint8_t* pBuffer, uint32_t capacity);

    // The settings every session made by Create takes, and Create as the platform's maker.
    static void Install(const Settings& settings);
    static std::unique_ptr<NetLocalSession> Create(const std::string& sessionId, const std::string& displayName, Mode mode,
                                                   NetLocalSessionDelegate* pDelegate);

    LocalUdpSession(const Settings& settings, const std::string& sessionId, const std::string& displayName, Mode mode,
                    NetLocalSessionDelegate* pDelegate);
    bool IsOpen() const { return m_Socket.IsOpen(); }
    const tNetUdpSocket& GetSocket() const { return m_Socket; }

    uint32_t GetPeerId() const override { return m_uPeerId; }
    void SetAvailable(bool available) override { m_bAvailable = available; }
    void Connect(uint32_t peerId, uint32_t timeoutMs) override;
    void CancelConnect(uint32_t peerId) override;
    void DisconnectFromAllPeers() override;
    void DisconnectPeerFromAllPeers(uint32_t peerId) override;
    void SendDataToAllPeers(const uint8_t* pBytes, uint32_t length) override;
    void Pump() override;
    // One received datagram from that address and port.
    void HandleDatagram(const uint8_t* pBytes, uint32_t length, uint32_t fromAddress, uint16_t fromPort);
    // Datagrams ignored as not of this session.
    uint32_t GetNumIgnored() const { return m_uIgnored; }

private:
    struct Peer {
        uint32_t id;
        Endpoint endpoint;
        std::string name;
        int32_t state;
        uint32_t lastHeard;
        // Connecting: when the request is sent again, and when it is given up.
        uint32_t resendAt;
        uint32_t deadline;
        // Heard through the host's introduction, not connected to by this device.
        bool introduced;
    };
    uint32_t Now() const;
    Peer* Find(uint32_t id);
    void SetState(Peer& peer, int32_t state);
    void Send(Kind kind, const Endpoint& to, const Packet& body);
    void Send(Kind kind, const Endpoint& to);
    void Introduce(const Peer& to, const Peer& about);
    void Handle(const Packet& packet, const Endpoint& from);
    void HandleAsHost(const Packet& packet, const Endpoint& from, Peer* pKnown);
    void HandleAsClient(const Packet& packet, const Endpoint& from, Peer* pKnown);
    void KeepTime();

    Settings m_Settings;
    std::string m_SessionId;
    std::string m_DisplayName;
    Mode m_eMode;
    NetLocalSessionDelegate* m_pDelegate;
    uint32_t m_uPeerId;
    bool m_bAvailable = false;
    bool m_bFailureReported = false;
    tNetUdpSocket m_Socket;
    std::vector<Peer> m_Peers;
    uint32_t m_uNextProbe = 0;
    uint32_t m_uNextHeartbeat = 0;
    uint32_t m_uIgnored = 0;
    // Datagrams read (what a packet being handled points into), and those written.
    uint8_t m_Buffer[kMaxData + 512];
    uint8_t m_SendBuffer[kMaxData + 512];
};
