/*
 * Runs the local session and stands between it and the game's calls. A search creates the session,
 * whose reports fill the peer list and the receive queue; joining looks a peer up in that list and
 * connects to it; packets to send wait in a queue until the frame routine passes them on. The
 * reports may take the peer or receive lock while a call into the session holds the session lock,
 * so no method here takes the session lock while holding one of the others, and no report takes it
 * at all.
 */
#include "net/transport/NetPeerToPeerImpl.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "net/transport/NetiPhoneAbstract.h"

namespace {

// The text form of a new random UUID (version 4), upper-case hex.
std::string MakeUuidText()
{
    std::random_device device;
    uint8_t bytes[16];
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(device());
    // The version digit becomes 4 and the top two bits of byte 8 become 10: 0xA7 in byte 6 turns
    // into 0x47, and 0xFF in byte 8 into 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits. The
        // 8-character session tag is thus the first group, which the fixed bits above do not
        // touch.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02X", bytes[i]);
        text += hex;
    }
    return text;
}

// A peer id text as a number (0 when it is none).
uint32_t PeerNumber(const std::string& id) { return static_cast<uint32_t>(std::strtoul(id.c_str(), nullptr, 10)); }

}  // namespace

// The tag is random for each object, while the session name is the same wherever the application
// name and version are the same.
NetPeerToPeerImpl::NetPeerToPeerImpl()
    : pUUIDString(MakeUuidText().substr(0, kTagLength)),
      pSessionName(std::string(GetBundleAppName()) + GetBundleVersion())
{
    std::printf("NetPeerToPeerImpl session tag %s, session id %s\n", pUUIDString.c_str(), pSessionName.c_str());
    s_pCurrent = this;
}

NetPeerToPeerImpl::~NetPeerToPeerImpl()
{
    NetPeerToPeerImpl* self = this;
    // Clears the pointer only if it still names this object: when A is made and then B, destroying
    // A leaves B as the instance.
    s_pCurrent.compare_exchange_strong(self, nullptr);
}

NetPeerToPeerImpl* NetPeerToPeerImpl::theInstance()
{
    static std::mutex s_creationLock;
    std::lock_guard<std::mutex> hold(s_creationLock);
    if (NetPeerToPeerImpl* existing = s_pCurrent.load()) return existing;
    // Made once; the instance again after a test's own has gone.
    static NetPeerToPeerImpl* s_pInstance = nullptr;
    // The constructor puts itself into s_pCurrent, so only the reused object has to be put back
    // here. It is never deleted, so its pointer stays valid.
    if (s_pInstance)
        s_pCurrent = s_pInstance;
    else
        s_pInstance = new NetPeerToPeerImpl();
    return s_pInstance;
}

// With the tag 1A2B3C4D, style 2, 4 players and the name Bob, a host advertises 1A2B3C4DCEBob: "A"
// plus 2 is C, and "A" plus 4 is E. A browser's FF puts an F at index 9, outside C to E, so
// DecodeDisplayName turns it down and browsers do not list one another as games.
std::string NetPeerToPeerImpl::MakeDisplayName(bool host) const
{
    if (!host) return pUUIDString + "FF" + GetDeviceName();
    SaveStore* store = SaveStore::GetInstance();
    const uint32_t style = store->GetUInt("WiFiGameStyle");
    const uint32_t players = store->GetUInt("WiFiGameMaxPlayers");
    std::string name = pUUIDString;
    name += style == kCustomStyle ? 'Z' : static_cast<char>('A' + style);
    name += static_cast<char>('A' + players);
    return name + store->GetString("WiFiGameName");
}

bool NetPeerToPeerImpl::DecodeDisplayName(const std::string& name, PeerInformationImpl* pRecord)
{
    // Tested before the first write, so a refused name leaves the record as it was. A name of
    // exactly 10 characters passes, with an empty description.
    if (name.size() < kNameStart || name[9] < 'C' || name[9] > 'E') return false;
    const char style = name[8];
    pRecord->pPeerDescription = name.substr(kNameStart);
    pRecord->pUUIDString = name.substr(0, kTagLength);
    pRecord->uSchemeId = style == 'Z' || style < 'A' ? kCustomStyle : static_cast<uint32_t>(style - 'A');
    pRecord->uMaxPlayers = static_cast<uint32_t>(name[9] - 'A');
    return true;
}

void NetPeerToPeerImpl::startNetworkSearch(bool host)
{
    // pSessionState is only ever given string literals, so a pointer loaded on another thread
    // stays valid without a lock.
    pSessionState = host ? "Creating a gamesession as host" : "Creating a gamesession as client";
    std::printf("%s\n", pSessionState.load());
    const std::string displayName = MakeDisplayName(host);
    std::lock_guard<std::mutex> hold(m_sessionLock);
    // An earlier session is destroyed by this assignment, after the new one has been created.
    pGameSession = NetLocalSession::s_pfnCreate
                       ? NetLocalSession::s_pfnCreate(pSessionName, displayName,
                                                      host ? NetLocalSession::Mode::kServer : NetLocalSession::Mode::kClient, this)
                       : nullptr;
    // Mirrors the pointer as an atomic flag, so the send methods can turn back early without
    // waiting for the session lock.
    m_bHasSession = pGameSession != nullptr;
    bIsHost = host;
    if (!pGameSession) {
        // Without a platform session the search fails at once.
        std::printf("NetPeerToPeerImpl: no local session\n");
        bCancelled = true;
        return;
    }
    pGameSession->SetAvailable(true);
    bCancelled = false;
}

void NetPeerToPeerImpl::stopAdvertisingGame()
{
    std::lock_guard<std::mutex> hold(m_sessionLock);
    if (pGameSession) pGameSession->SetAvailable(false);
}

void NetPeerToPeerImpl::joinGame(const char* pPeerId)
{
    pSessionState = "joinGame";
    bIsHost = false;
    std::string description;
    uint32_t peer = 0;
    {
        std::lock_guard<std::mutex> hold(m_peerLock);
        const PeerInformationImpl* pRecord = nullptr;
        for (const PeerInformationImpl& r : pPeers)
            if (r.pPeerId == pPeerId) {
                pRecord = &r;
                break;
            }
        if (!pRecord) {
            std::printf("joinGame: ERROR no peer with the id %s\n", pPeerId);
            return;
        }
        if (pRecord->pPeerConnectionState != kNetPeerAvailable) {
            std::printf("joinGame: ERROR the peer %s is not available\n", pPeerId);
            return;
        }
        // Copied out because the record may move once the lock is released: a report of a new peer
        // can make the vector grow.
        description = pRecord->pPeerDescription;
        peer = PeerNumber(pRecord->pPeerId);
    }
    {
        std::lock_guard<std::mutex> hold(m_sessionLock);
        if (pGameSession) {
            // Existing links and an earlier attempt at the same peer are dropped before the new
            // one starts, which gets 80,000 ms, or 80 seconds.
            pGameSession->DisconnectFromAllPeers();
            pGameSession->CancelConnect(peer);
            pGameSession->Connect(peer, kConnectTimeoutMs);
            pGameSession->SetAvailable(false);
        }
    }
    SaveStore::GetInstance()->SetString("WiFiJoinedGameName", description.c_str());
}

void NetPeerToPeerImpl::disconnectFromNetwork()
{
    pSessionState = "disconnectFromNetwork";
    std::printf("Invalidating session\n");
    {
        std::lock_guard<std::mutex> hold(m_sessionLock);
        if (pGameSession) {
            pGameSession->DisconnectFromAllPeers();
            pGameSession->SetAvailable(false);
            pGameSession.reset();
        }
        m_bHasSession = false;
    }
    bConnected = false;
    bIsHost = false;
    // Ending the session counts as cancelled, and IsCancelled() stays true until a later search
    // gets a session.
    bCancelled = true;
}

// Forgets the peers but leaves the session and both packet queues alone. A peer that is still
// around is listed again when a report names it.
void NetPeerToPeerImpl::cleanUp()
{
    pSessionState = "cleanUp";
    std::printf("CleanUp session\n");
    std::lock_guard<std::mutex> hold(m_peerLock);
    pPeers.clear();
    m_uNumPeersConnected = 0;
}

void NetPeerToPeerImpl::sendSomeData(const uint8_t* pBytes, uint32_t length)
{
    if (!m_bHasSession) return;
    std::lock_guard<std::mutex> hold(m_sendLock);
    // The newest packet is the one lost: with 5 frames waiting a sixth is dropped, and so is one
    // of 10,241 bytes. A packet sent without a session is ignored above and not counted.
    if (m_uNumSendFrames == kSendFrames || length > kFrameBytes) {
        std::printf("\n***************** WARNING send DATA LOST\n");
        ++m_uNumPacketsSendLost;
        return;
    }
    _sRawReceiveFrame& frame = m_RawSendFrameList[m_uNumSendFrames++];
    // An empty packet takes a slot too; its copy is skipped because memcpy needs a valid pointer
    // even for 0 bytes.
    if (length) std::memcpy(frame.buffer, pBytes, length);
    frame.uSize = length;
}

void NetPeerToPeerImpl::pumpSession()
{
    std::lock_guard<std::mutex> hold(m_sessionLock);
    if (pGameSession) pGameSession->Pump();
}

void NetPeerToPeerImpl::sendNextDataInQueue()
{
    if (!m_bHasSession) return;
    {
        std::lock_guard<std::mutex> hold(m_sendLock);
        if (m_uNumSendFrames == 0) return;
        std::printf("S:%u\n", m_uNumSendFrames);
        // m_Outgoing is read again after the send lock is released, so only one thread at a time
        // may run this method.
        m_Outgoing.uSize = m_RawSendFrameList[0].uSize;
        std::memcpy(m_Outgoing.buffer, m_RawSendFrameList[0].buffer, m_Outgoing.uSize);
        // Moves the rest down one place to keep their order: of 3 frames, 1 goes to 0 and 2 to 1,
        // and 2 remain. Only the bytes in use are copied, not the full 10,240.
        for (uint32_t i = 1; i < m_uNumSendFrames; ++i) {
            m_RawSendFrameList[i - 1].uSize = m_RawSendFrameList[i].uSize;
            std::memcpy(m_RawSendFrameList[i - 1].buffer, m_RawSendFrameList[i].buffer, m_RawSendFrameList[i].uSize);
        }
        --m_uNumSendFrames;
    }
    std::lock_guard<std::mutex> hold(m_sessionLock);
    if (pGameSession) pGameSession->SendDataToAllPeers(m_Outgoing.buffer, m_Outgoing.uSize);
}

void NetPeerToPeerImpl::sessionReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId)
{
    std::lock_guard<std::mutex> hold(m_receiveLock);
    m_ReceiveQueue.Pop(pBuffer, capacity, pSize, pPeerId);
}

int32_t NetPeerToPeerImpl::GetNumPacketsReceivedLost() const
{
    std::lock_guard<std::mutex> hold(m_receiveLock);
    return m_ReceiveQueue.GetNumLost();
}

PeerInformationImpl* NetPeerToPeerImpl::FindPeer(uint32_t peerId)
{
    for (PeerInformationImpl& r : pPeers)
        if (PeerNumber(r.pPeerId) == peerId) return &r;
    return nullptr;
}

int32_t NetPeerToPeerImpl::GetPeerState(uint32_t peerId)
{
    std::lock_guard<std::mutex> hold(m_peerLock);
    const PeerInformationImpl* pRecord = FindPeer(peerId);
    return pRecord ? pRecord->pPeerConnectionState : -1;
}

bool NetPeerToPeerImpl::isPeerConnected(uint32_t peerId) { return GetPeerState(peerId) == kNetPeerConnected; }

bool NetPeerToPeerImpl::isPeerUnavailable(uint32_t peerId) { return GetPeerState(peerId) == kNetPeerUnavailable; }

void NetPeerToPeerImpl::disconnectPeer(uint32_t peerId)
{
    // Counts first and calls afterwards, so the peer lock is free again when the session lock is
    // taken. There is one call for each matching record, and none for an unknown id.
    uint32_t matches = 0;
    {
        std::lock_guard<std::mutex> hold(m_peerLock);
        for (const PeerInformationImpl& r : pPeers) matches += PeerNumber(r.pPeerId) == peerId;
    }
    std::lock_guard<std::mutex> hold(m_sessionLock);
    for (uint32_t i = 0; i < matches && pGameSession; ++i) pGameSession->DisconnectPeerFromAllPeers(peerId);
}

uint32_t NetPeerToPeerImpl::GetNumPeers()
{
    std::lock_guard<std::mutex> hold(m_peerLock);
    return static_cast<uint32_t>(pPeers.size());
}

PeerInformationImpl NetPeerToPeerImpl::GetPeer(uint32_t index)
{
    std::lock_guard<std::mutex> hold(m_peerLock);
    return index < pPeers.size() ? pPeers[index] : PeerInformationImpl();
}

bool NetPeerToPeerImpl::OnConnectionRequest(uint32_t peerId)
{
    // With a maximum of 4, a count of 3 is let in (4 < 4 is false) and a count of 4 is denied (4 <
    // 5). The asking peer is itself in the count if its record already says connecting.
    uint32_t n = 0;
    std::string name;
    {
        std::lock_guard<std::mutex> hold(m_peerLock);
        for (const PeerInformationImpl& r : pPeers)
            n += r.pPeerConnectionState == kNetPeerConnected || r.pPeerConnectionState == kNetPeerConnecting;
        if (const PeerInformationImpl* pRecord = FindPeer(peerId)) name = pRecord->pPeerDescription;
    }
    // The host itself is not counted.
    if (SaveStore::GetInstance()->GetUInt("WiFiGameMaxPlayers") < n + 1) {
        std::printf("Denied a peer %u: %u connected or connecting\n", peerId, n);
        return false;
    }
    std::printf("Connected to a peer: %s\n", name.empty() ? std::to_string(peerId).c_str() : name.c_str());
    return true;
}

void NetPeerToPeerImpl::OnPeerStateChange(uint32_t peerId, const std::string& displayName, int32_t state)
{
    {
        std::lock_guard<std::mutex> hold(m_peerLock);
        // A known peer only has its state changed; its description and game details stay as the
        // first report left them.
        if (PeerInformationImpl* pKnown = FindPeer(peerId)) {
            pKnown->pPeerConnectionState = state;
            std::printf("Updated the peer record %u\n", peerId);
        } else {
            PeerInformationImpl record;
            record.pPeerId = std::to_string(peerId);
            record.pPeerDescription = displayName;
            record.pPeerConnectionState = state;
            // A peer connected to this device (on a browser, another introduced by the host)
            // is kept by its whole name, as a host keeps every peer.
            if (bIsHost || state == kNetPeerConnected) {
                record.pUUIDString = record.pPeerId;
            } else if (!DecodeDisplayName(displayName, &record)) {
                // Not a game of this application: never listed, never joined.
                std::printf("Ignored a peer %u with the display name \"%s\"\n", peerId, displayName.c_str());
                return;
            } else if (state == kNetPeerUnavailable) {
                // Gone before it was seen: the name stays as it came.
                record = PeerInformationImpl();
                // The decoding served only to tell that the name is a game's; the tag, style and
                // player number it read are dropped.
                record.pPeerId = std::to_string(peerId);
                record.pPeerDescription = displayName;
                record.pPeerConnectionState = state;
            }
            pPeers.push_back(record);
            std::printf("New peer record %u\n", peerId);
        }
        // Counted afresh from the list rather than stepped up and down, so a repeated report of
        // the same state cannot skew the number.
        int32_t connected = 0;
        for (const PeerInformationImpl& r : pPeers) connected += r.pPeerConnectionState == kNetPeerConnected;
        m_uNumPeersConnected = connected;
    }
    // A disconnect changes neither the text nor the flag. bConnected goes false only in
    // disconnectFromNetwork and OnFailure, so one peer's leaving shows in the peer count and not
    // in IsConnected().
    switch (state) {
    case kNetPeerAvailable: pSessionState = "GKPeerStateAvailable"; break;
    case kNetPeerUnavailable: pSessionState = "GKPeerStateUnavailable"; break;
    case kNetPeerConnected:
        pSessionState = "GKPeerStateConnected";
        bConnected = true;
        break;
    case kNetPeerDisconnected: break;
    case kNetPeerConnecting: pSessionState = "GKPeerStateConnecting"; break;
    default: pSessionState = "unknown session state"; break;
    }
}

void NetPeerToPeerImpl::OnReceiveData(const uint8_t* pBytes, uint32_t length, uint32_t peerId)
{
    // The library never sends more; a longer frame is no packet of it.
    if (length > NetiPhoneAbstract::kMaxPacket) {
        // Counted apart from the queue's own losses, so GetNumPacketsReceivedLost() does not
        // include it. A packet of 566 bytes still passes, one of 567 does not.
        ++m_uNumPacketsReceivedTooLong;
        return;
    }
    std::lock_guard<std::mutex> hold(m_receiveLock);
    m_ReceiveQueue.Push(pBytes, length, peerId);
}

void NetPeerToPeerImpl::OnFailure(int32_t code, const char* pDescription)
{
    // Only atomics are written, so this can run while the session lock is held. The session object
    // stays until disconnectFromNetwork drops it or a new search replaces it.
    pSessionState = "Session did fail";
    if (code == NetLocalSession::kErrorUnavailable)
        std::printf("Bluetooth is disabled!!!\n");
    else
        std::printf("Session did fail: %s\n", pDescription);
    bConnected = false;
    bCancelled = true;
}
