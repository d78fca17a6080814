/*
 * Keeps a list of peers and moves each through its connection states as datagrams arrive and time
 * passes. Pump drains the socket through HandleDatagram, which drops what is foreign; Handle then
 * serves the traffic of connected peers and passes the rest to HandleAsHost or HandleAsClient.
 * KeepTime runs last in a Pump and does all that depends on the clock: probes, repeated requests,
 * heartbeats and time-outs. Nothing is acknowledged at the datagram level, so a lost control
 * message is made good by repetition or by a silence limit. ReadPacket and WritePacket share one
 * byte layout and must change together.
 */
#include "platform/net/LocalUdpSession.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "net/session/tNetBytes.h"

namespace {

// The settings of the sessions Create makes.
LocalUdpSession::Settings s_Settings;

constexpr uint8_t kMagic[4] = {'Q', 'L', 'S', 1};
// The magic, the kind, the sender and the length byte of the session id: 10 bytes, the shortest
// datagram there can be.
constexpr uint32_t kHead = 4 + 1 + 4 + 1;

bool IsLoopback(uint32_t address) { return (address >> 24) == 127; }

// 0 is drawn again, because ReadPacket refuses a sender of 0 and the other side would ignore every
// datagram.
uint32_t NewPeerId()
{
    std::random_device device;
    uint32_t id = 0;
    while (id == 0) id = device();
    return id;
}

// A text of at most the layer's length, with its length byte first.
bool ReadText(const uint8_t*& p, const uint8_t* pEnd, std::string_view* pOut)
{
    // The end is tested first, as *p may not be read there. With 3 bytes left and a length byte of
    // 5, only 2 bytes follow it, so the text is refused. p moves only on success.
    if (p == pEnd || static_cast<uint32_t>(pEnd - p - 1) < *p) return false;
    *pOut = std::string_view(reinterpret_cast<const char*>(p + 1), *p);
    p += 1 + *p;
    return true;
}

}  // namespace

bool LocalUdpSession::ReadPacket(const uint8_t* pBytes, uint32_t length, Packet* pOut)
{
    if (length < kHead || std::memcmp(pBytes, kMagic, sizeof(kMagic)) != 0) return false;
    const uint8_t* p = pBytes + 4;
    const uint8_t* pEnd = pBytes + length;
    const uint8_t kind = *p++;
    // Checked as a plain byte before the cast, so that a Packet never holds a kind outside the
    // enum.
    if (kind < kProbe || kind > kBye) return false;
    pOut->kind = static_cast<Kind>(kind);
    pOut->sender = tNetReadU32(p);
    p += 4;
    if (pOut->sender == 0 || !ReadText(p, pEnd, &pOut->sessionId)) return false;
    switch (pOut->kind) {
    case kAdvert:
    case kConnect:
        if (!ReadText(p, pEnd, &pOut->name)) return false;
        break;
    case kIntroduce:
        // Ten fixed bytes: peer id (4), address (4) and port (2, low byte first, so 7130 = 0x1BDA
        // arrives as DA 1B).
        if (pEnd - p < 10) return false;
        pOut->peer = tNetReadU32(p);
        pOut->endpoint.address = tNetReadU32(p + 4);
        pOut->endpoint.port = static_cast<uint16_t>(p[8] | p[9] << 8);
        p += 10;
        // The introduced address is one this device will send to, so it has to pass the same
        // loopback test as a datagram's source.
        if (pOut->peer == 0 || !IsLoopback(pOut->endpoint.address) || !ReadText(p, pEnd, &pOut->name)) return false;
        break;
    case kGone:
        if (pEnd - p < 4) return false;
        pOut->peer = tNetReadU32(p);
        p += 4;
        break;
    // Data carries no length of its own: it is whatever remains of the datagram, possibly nothing.
    // That is why this case returns without reaching the test for leftover bytes.
    case kData:
        pOut->pData = p;
        pOut->dataLength = static_cast<uint32_t>(pEnd - p);
        return pOut->dataLength <= kMaxData;
    default: break;
    }
    // Leftover bytes make the datagram invalid. A kind without a body, such as kProbe, has to end
    // right after the session id.
    return p == pEnd;
}

uint32_t LocalUdpSession::WritePacket(const Packet& packet, uint8_t* pBuffer, uint32_t capacity)
{
    // Cut to 255 bytes, the most that the one length byte can state.
    const auto text = [](std::string_view t) { return t.substr(0, kMaxText); };
    const std::string_view sessionId = text(packet.sessionId), name = text(packet.name);
    // An upper bound for any kind: it counts the 10 bytes of an introduction and a name even where
    // none is written. The largest data packet of a session needs 10 + 255 + 1 + 10 + 10240 =
    // 10516 bytes by this count, which fits the 10752 of m_SendBuffer. Anything added to the
    // layout has to be counted here, as the writes below are not checked again.
    const uint32_t need = kHead + static_cast<uint32_t>(sessionId.size()) + 1 + 10 + static_cast<uint32_t>(name.size()) +
                          packet.dataLength;
    if (need > capacity) return 0;
    uint8_t* p = pBuffer;
    std::memcpy(p, kMagic, sizeof(kMagic));
    p += 4;
    *p++ = packet.kind;
    tNetWriteU32(p, packet.sender);
    p += 4;
    const auto putText = [&p](std::string_view t) {
        *p++ = static_cast<uint8_t>(t.size());
        // An empty view may hold a null pointer, which memcpy may not be given even for 0 bytes.
        if (!t.empty()) std::memcpy(p, t.data(), t.size());
        p += t.size();
    };
    putText(sessionId);
    switch (packet.kind) {
    case kAdvert:
    case kConnect: putText(name); break;
    case kIntroduce:
        tNetWriteU32(p, packet.peer);
        tNetWriteU32(p + 4, packet.endpoint.address);
        p[8] = static_cast<uint8_t>(packet.endpoint.port);
        p[9] = static_cast<uint8_t>(packet.endpoint.port >> 8);
        p += 10;
        putText(name);
        break;
    case kGone:
        tNetWriteU32(p, packet.peer);
        p += 4;
        break;
    case kData:
        if (packet.dataLength) std::memcpy(p, packet.pData, packet.dataLength);
        p += packet.dataLength;
        break;
    default: break;
    }
    return static_cast<uint32_t>(p - pBuffer);
}

// Each session copies the settings when it is made, so a later Install reaches only the sessions
// created after it.
void LocalUdpSession::Install(const Settings& settings)
{
    s_Settings = settings;
    NetLocalSession::s_pfnCreate = &LocalUdpSession::Create;
}

std::unique_ptr<NetLocalSession> LocalUdpSession::Create(const std::string& sessionId, const std::string& displayName,
                                                         Mode mode, NetLocalSessionDelegate* pDelegate)
{
    return std::make_unique<LocalUdpSession>(s_Settings, sessionId, displayName, mode, pDelegate);
}

// The session id is cut here exactly as WritePacket cuts it. HandleDatagram compares it with the
// id read from the wire, and an uncut id of 300 characters would never match.
LocalUdpSession::LocalUdpSession(const Settings& settings, const std::string& sessionId, const std::string& displayName,
                                 Mode mode, NetLocalSessionDelegate* pDelegate)
    : m_Settings(settings), m_SessionId(sessionId.substr(0, kMaxText)), m_DisplayName(displayName.substr(0, kMaxText)),
      m_eMode(mode), m_pDelegate(pDelegate), m_uPeerId(NewPeerId())
{
    // Nothing off the machine: only a loopback address is bound.
    if (IsLoopback(settings.address))
        m_Socket.Open(settings.address, settings.port);
    std::printf("LocalUdpSession %s peer %u on %u.%u.%u.%u:%u\n", mode == Mode::kServer ? "host" : "client", m_uPeerId,
                settings.address >> 24, settings.address >> 16 & 255, settings.address >> 8 & 255, settings.address & 255,
                m_Socket.GetPort());
}

// Milliseconds in 32 bits, which wrap after about 49.7 days. Times are therefore compared by their
// difference, not directly with each other.
uint32_t LocalUdpSession::Now() const
{
    if (m_Settings.pfnNow) return m_Settings.pfnNow();
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The pointer leads into m_Peers and holds only until a peer is added, which may move the vector's
// elements.
LocalUdpSession::Peer* LocalUdpSession::Find(uint32_t id)
{
    for (Peer& p : m_Peers)
        if (p.id == id) return &p;
    return nullptr;
}

// Tells the delegate of changes only, and after the new state is stored. Callers hold references
// into m_Peers across this call, so the delegate must not call Pump or HandleDatagram from it:
// these may add a peer and move the elements.
void LocalUdpSession::SetState(Peer& peer, int32_t state)
{
    if (peer.state == state) return;
    peer.state = state;
    m_pDelegate->OnPeerStateChange(peer.id, peer.name, state);
}

void LocalUdpSession::Send(Kind kind, const Endpoint& to, const Packet& body)
{
    Packet packet = body;
    packet.kind = kind;
    packet.sender = m_uPeerId;
    packet.sessionId = m_SessionId;
    // The own name goes only into the two kinds that present this device. An introduction keeps
    // the name in body, which is that of another peer.
    if (kind == kAdvert || kind == kConnect) packet.name = m_DisplayName;
    const uint32_t length = WritePacket(packet, m_SendBuffer, sizeof(m_SendBuffer));
    // A length of 0 means that the packet did not fit the buffer; nothing is sent then.
    if (length) m_Socket.SendTo(to.address, to.port, m_SendBuffer, length);
}

void LocalUdpSession::Send(Kind kind, const Endpoint& to) { Send(kind, to, Packet()); }

void LocalUdpSession::Introduce(const Peer& to, const Peer& about)
{
    Packet body;
    body.peer = about.id;
    body.endpoint = about.endpoint;
    body.name = about.name;
    Send(kIntroduce, to.endpoint, body);
}

// Sends nothing itself: with resendAt set to now, the next KeepTime sends the first request. The
// state is written directly, without SetState, so the delegate hears only of the outcome.
void LocalUdpSession::Connect(uint32_t peerId, uint32_t timeoutMs)
{
    Peer* pPeer = Find(peerId);
    if (!pPeer || m_eMode != Mode::kClient) return;
    const uint32_t now = Now();
    pPeer->state = kNetPeerConnecting;
    pPeer->resendAt = now;
    pPeer->deadline = now + timeoutMs;
    pPeer->introduced = false;
}

// The host is not told. An accept that still arrives is ignored, because HandleAsClient takes one
// only while connecting.
void LocalUdpSession::CancelConnect(uint32_t peerId)
{
    Peer* pPeer = Find(peerId);
    if (pPeer && pPeer->state == kNetPeerConnecting) pPeer->state = kNetPeerAvailable;
}

void LocalUdpSession::DisconnectFromAllPeers()
{
    for (Peer& p : m_Peers)
        if (p.state == kNetPeerConnected) {
            Send(kBye, p.endpoint);
            SetState(p, kNetPeerDisconnected);
        }
}

// The peer itself gets kBye, which ends its link to this device; the others get kGone with its id,
// so that they end their own links to it.
void LocalUdpSession::DisconnectPeerFromAllPeers(uint32_t peerId)
{
    Peer* pPeer = Find(peerId);
    if (!pPeer || pPeer->state != kNetPeerConnected) return;
    Send(kBye, pPeer->endpoint);
    Packet body;
    body.peer = peerId;
    for (const Peer& other : m_Peers)
        if (other.id != peerId && other.state == kNetPeerConnected) Send(kGone, other.endpoint, body);
    SetState(*pPeer, kNetPeerDisconnected);
}

void LocalUdpSession::SendDataToAllPeers(const uint8_t* pBytes, uint32_t length)
{
    // Longer data is dropped without a word, as ReadPacket at the receiving end would refuse it.
    if (length > kMaxData) return;
    Packet body;
    body.pData = pBytes;
    body.dataLength = length;
    for (const Peer& p : m_Peers)
        if (p.state == kNetPeerConnected) Send(kData, p.endpoint, body);
}

void LocalUdpSession::Pump()
{
    if (!m_Socket.IsOpen()) {
        if (!m_bFailureReported) m_pDelegate->OnFailure(kErrorUnavailable, "the local session has no socket");
        // The failure is reported once, however often Pump is called.
        m_bFailureReported = true;
        return;
    }
    uint32_t fromAddress = 0;
    uint16_t fromPort = 0;
    for (int32_t length; (length = m_Socket.Receive(m_Buffer, sizeof(m_Buffer), &fromAddress, &fromPort)) >= 0;) {
        // A datagram longer than the buffer was cut: it is none of this layer's.
        if (static_cast<uint32_t>(length) > sizeof(m_Buffer)) {
            ++m_uIgnored;
            continue;
        }
        HandleDatagram(m_Buffer, static_cast<uint32_t>(length), fromAddress, fromPort);
    }
    // After the receive loop, so that a peer whose heartbeat was waiting in the socket has its
    // lastHeard renewed before its silence is measured.
    KeepTime();
}

// The packet's texts and data point into pBytes, which has to stay unchanged until the call
// returns.
void LocalUdpSession::HandleDatagram(const uint8_t* pBytes, uint32_t length, uint32_t fromAddress, uint16_t fromPort)
{
    Packet packet;
    if (!IsLoopback(fromAddress) || !ReadPacket(pBytes, length, &packet) || packet.sessionId != m_SessionId ||
        packet.sender == m_uPeerId) {
        ++m_uIgnored;
        return;
    }
    Handle(packet, Endpoint{fromAddress, fromPort});
}

// In the switch, a return means that the packet was dealt with, while a break leads to the count
// of ignored ones at the end.
void LocalUdpSession::Handle(const Packet& packet, const Endpoint& from)
{
    Peer* pKnown = Find(packet.sender);
    // A known peer speaks from its own address only.
    if (pKnown && (pKnown->endpoint.address != from.address || pKnown->endpoint.port != from.port)) {
        ++m_uIgnored;
        return;
    }
    const bool connected = pKnown && pKnown->state == kNetPeerConnected;
    switch (packet.kind) {
    case kData:
        if (!connected) break;
        pKnown->lastHeard = Now();
        // The data lies in the receive buffer, which the next datagram overwrites; a delegate that
        // wants to keep it has to copy it.
        m_pDelegate->OnReceiveData(packet.pData, packet.dataLength, packet.sender);
        return;
    case kHeartbeat:
        if (!connected) break;
        pKnown->lastHeard = Now();
        return;
    case kBye:
        if (!connected) break;
        SetState(*pKnown, kNetPeerDisconnected);
        return;
    case kGone:
        if (!connected) break;
        // The departed peer may be unknown here or already disconnected; the message then changes
        // nothing and is not counted as ignored.
        if (Peer* pGone = Find(packet.peer); pGone && pGone->state == kNetPeerConnected)
            SetState(*pGone, kNetPeerDisconnected);
        return;
    default:
        if (m_eMode == Mode::kServer)
            HandleAsHost(packet, from, pKnown);
        else
            HandleAsClient(packet, from, pKnown);
        return;
    }
    ++m_uIgnored;
}

void LocalUdpSession::HandleAsHost(const Packet& packet, const Endpoint& from, Peer* pKnown)
{
    if (packet.kind == kProbe) {
        // An unavailable host stays silent instead of refusing, and clients that had found it mark
        // it unavailable after kAdvertSilenceMs.
        if (m_bAvailable) Send(kAdvert, from);
        return;
    }
    if (packet.kind != kConnect) {
        ++m_uIgnored;
        return;
    }
    // A client that did not hear its answer asks again.
    if (pKnown && pKnown->state == kNetPeerConnected) {
        // Only the answer is repeated: the delegate is not asked again and sees no second state
        // change.
        Send(kAccept, from);
        return;
    }
    if (!m_bAvailable || !m_pDelegate->OnConnectionRequest(packet.sender)) {
        Send(kDeny, from);
        return;
    }
    if (!pKnown) {
        // Starts in a state other than connected, so that the SetState below sees a change and
        // reports it.
        m_Peers.push_back(Peer{packet.sender, from, std::string(packet.name), kNetPeerAvailable, 0, 0, 0, false});
        pKnown = &m_Peers.back();
    }
    pKnown->name = std::string(packet.name);
    pKnown->lastHeard = Now();
    // The accept goes out before the introductions, since a client takes those only from a host it
    // is connected to. If they still arrive in the wrong order, KeepTime's repeats make up for it.
    Send(kAccept, from);
    SetState(*pKnown, kNetPeerConnected);
    for (const Peer& other : m_Peers)
        if (&other != pKnown && other.state == kNetPeerConnected) {
            Introduce(other, *pKnown);
            Introduce(*pKnown, other);
        }
}

void LocalUdpSession::HandleAsClient(const Packet& packet, const Endpoint& from, Peer* pKnown)
{
    const uint32_t now = Now();
    switch (packet.kind) {
    case kAdvert:
        // A client that is not browsing takes no new hosts, but adverts still refresh those it
        // knows.
        if (!m_bAvailable && !pKnown) break;
        if (!pKnown) {
            // The state -1 makes the SetState that follows see a change, so that the delegate
            // hears of the new host.
            m_Peers.push_back(Peer{packet.sender, from, std::string(packet.name), -1, now, 0, 0, false});
            SetState(m_Peers.back(), kNetPeerAvailable);
            return;
        }
        pKnown->lastHeard = now;
        // Only an unavailable host comes back through an advert; a disconnected one keeps its
        // state.
        if (pKnown->state == kNetPeerUnavailable) SetState(*pKnown, kNetPeerAvailable);
        return;
    case kAccept:
        // Requests are repeated, so a second accept may come after the first has connected the
        // peer; it is counted as ignored.
        if (!pKnown || pKnown->state != kNetPeerConnecting) break;
        pKnown->lastHeard = now;
        SetState(*pKnown, kNetPeerConnected);
        return;
    case kDeny:
        if (!pKnown || pKnown->state != kNetPeerConnecting) break;
        SetState(*pKnown, kNetPeerDisconnected);
        return;
    case kIntroduce: {
        // Only from a host this device is connected to.
        if (!pKnown || pKnown->state != kNetPeerConnected || pKnown->introduced || packet.peer == m_uPeerId) break;
        Peer* pPeer = Find(packet.peer);
        if (!pPeer) {
            m_Peers.push_back(Peer{packet.peer, packet.endpoint, std::string(packet.name), -1, now, 0, 0, true});
            pPeer = &m_Peers.back();
        } else if (pPeer->state == kNetPeerConnected) {
            // The host repeats introductions with its heartbeats, so one for a connected peer is
            // normal and changes nothing.
            return;
        }
        pPeer->endpoint = packet.endpoint;
        // Counts as heard now, which gives the peer the full kSilenceMs to send its first
        // datagram.
        pPeer->lastHeard = now;
        pPeer->introduced = true;
        Send(kHeartbeat, pPeer->endpoint);
        SetState(*pPeer, kNetPeerConnected);
        return;
    }
    default: break;
    }
    ++m_uIgnored;
}

void LocalUdpSession::KeepTime()
{
    const uint32_t now = Now();
    // The signed difference keeps the order across a wrap of the clock: with now = 5 and a due
    // time of 0xFFFFFFFB it is 10, so the probe is due.
    if (m_eMode == Mode::kClient && m_bAvailable && static_cast<int32_t>(now - m_uNextProbe) >= 0) {
        m_uNextProbe = now + kProbeMs;
        for (const Endpoint& e : m_Settings.probes)
            if (e.address != m_Socket.GetAddress() || e.port != m_Socket.GetPort()) Send(kProbe, e);
    }
    // Decided once before the loop, so that all connected peers get their heartbeat in the same
    // pass.
    const bool beat = static_cast<int32_t>(now - m_uNextHeartbeat) >= 0;
    if (beat) m_uNextHeartbeat = now + kHeartbeatMs;
    for (size_t i = 0; i < m_Peers.size(); ++i) {
        Peer& p = m_Peers[i];
        switch (p.state) {
        case kNetPeerConnecting:
            // The deadline is tested before the resend. With a time-out of 1200 ms and frequent
            // pumping, requests go out at 0, 500 and 1000 ms, and the peer is disconnected at
            // 1200. A time-out of 0 gives up without sending any.
            if (static_cast<int32_t>(now - p.deadline) >= 0) {
                SetState(p, kNetPeerDisconnected);
            } else if (static_cast<int32_t>(now - p.resendAt) >= 0) {
                p.resendAt = now + kResendMs;
                Send(kConnect, p.endpoint);
            }
            break;
        case kNetPeerConnected:
            // An unsigned difference, right across a wrap as long as lastHeard is not later than
            // now; a later one would look like a huge silence.
            if (now - p.lastHeard >= kSilenceMs) {
                SetState(p, kNetPeerDisconnected);
                break;
            }
            if (!beat) break;
            Send(kHeartbeat, p.endpoint);
            // The host repeats its introductions, which may be lost like any datagram.
            if (m_eMode == Mode::kServer)
                for (const Peer& other : m_Peers)
                    if (other.id != p.id && other.state == kNetPeerConnected) Introduce(p, other);
            break;
        case kNetPeerAvailable:
            // Six probe intervals without an advert. A client that stops browsing sends no probes,
            // so its found hosts end here too.
            if (now - p.lastHeard >= kAdvertSilenceMs) SetState(p, kNetPeerUnavailable);
            break;
        default: break;
        }
    }
}
