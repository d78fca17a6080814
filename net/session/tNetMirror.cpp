/*
 * Moves a block from sender to receivers through a state machine that Update steps and
 * ProcessPacket feeds. A sender goes from opening to offering, sending and listening; a new block
 * or peer sends it back to the offer. A receiver stays in listening, where the answers that
 * ProcessPacket has scheduled go out when their timers fall due. Open and Close leave a request
 * that a state method picks up on a later update, so neither takes effect at once. Stable means
 * complete: at the receiver all bytes have arrived, at the sender all its current peers have
 * acknowledged the last chunk.
 */
#include "net/session/tNetMirror.h"

#include <cstring>

#include "net/session/tNetBytes.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetSession.h"
#include "net/session/tNetTimer.h"

namespace {

// Low byte first: bytes 0x34, 0x12 read as 0x1234.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void WriteU16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// A packet's head and its received length (from byte 2) of the fixed-size kinds.
constexpr uint32_t kShortPacket = 10, kShortPayload = 8, kChunkHead = 12;

}  // namespace

tNetMirror::~tNetMirror() { tNetMemory::Free(m_pData); }

void tNetMirror::Open(bool sender)
{
    // The session is dropped, so SetSession must follow Open; UpdateOpening waits until it has.
    m_pSession = nullptr;
    m_uFlags &= ~(1u << kMirrorClosed);
    m_uFlags = sender ? m_uFlags | 1u << kMirrorSender : m_uFlags & ~(1u << kMirrorSender);
    m_nRequest = kMirrorRequestOpen;
    m_uFlags |= 1u << kMirrorUnstable;
    m_uOfferTimer = m_uChunkTimer = kNetNotArmed;
}

void tNetMirror::Close()
{
    m_nRequest = kMirrorRequestClose;
    m_uFlags |= 1u << kMirrorUnstable;
}

bool tNetMirror::Resize(uint32_t length)
{
    // Length 0 never reaches Realloc, so a null result from there means failure and nothing else.
    if (length == 0) {
        tNetMemory::Free(m_pData);
        m_pData = nullptr;
        return true;
    }
    uint8_t* p = static_cast<uint8_t*>(tNetMemory::Realloc(m_pData, length));
    if (!p) return false;
    m_pData = p;
    return true;
}

void tNetMirror::Fail()
{
    m_nRequest = kMirrorRequestNone;
    // Open and sender are dropped with the rest, so SetData refuses further blocks; UpdateClosing
    // keeps only the failed bit.
    m_uFlags = 1u << kMirrorUnstable | 1u << kMirrorFailed;
    m_pState = &tNetMirror::UpdateClosing;
}

bool tNetMirror::SetData(const uint8_t* pBytes, uint32_t length)
{
    if (!TestFlag(kMirrorSender) || length > kMaxLength) return false;
    if (!Resize(length)) {
        Fail();
        return false;
    }
    m_uLength = static_cast<uint16_t>(length);
    if (length) std::memcpy(m_pData, pBytes, length);
    // A transfer under way is abandoned and everything starts again from the offer; before
    // opening, the block just waits for the first one.
    if (TestFlag(kMirrorOpen)) {
        m_uFlags |= 1u << kMirrorUnstable;
        m_pState = &tNetMirror::UpdateBeginOffer;
    }
    // Counted even before opening, so the first block goes out as version 1, which a fresh
    // receiver at version 0 takes as newer.
    ++m_uVersion;
    return true;
}

bool tNetMirror::GetData(const uint8_t** ppBytes, uint32_t* pLength) const
{
    if (!TestFlag(kMirrorSender) && TestFlag(kMirrorUnstable)) return false;
    *ppBytes = m_pData;
    *pLength = m_uLength;
    return true;
}

tNetMirror::Peer* tNetMirror::FindPeer(const tNetAddress& address)
{
    for (uint32_t i = 0; i < m_uPeerCount; ++i)
        if (!m_aPeers[i].address.Differs(address)) return &m_aPeers[i];
    return nullptr;
}

void tNetMirror::AddPeer(const tNetAddress& address)
{
    if (!TestFlag(kMirrorSender) || FindPeer(address) || m_uPeerCount >= kMaxPeers) return;
    m_aPeers[m_uPeerCount++] = {0, 0, address};
    m_uFlags |= 1u << kMirrorUnstable;
    // The newcomer needs the block from its start, so all peers are offered it again; those that
    // have it keep their copy and just acknowledge.
    if (TestFlag(kMirrorOpen)) m_pState = &tNetMirror::UpdateBeginOffer;
}

void tNetMirror::RemovePeer(const tNetAddress& address)
{
    Peer* p = FindPeer(address);
    if (!p) return;
    *p = m_aPeers[--m_uPeerCount];
    m_aPeers[m_uPeerCount] = {};
}

void tNetMirror::SetPeers(const tNetAddress* pAddresses, uint32_t n)
{
    for (uint32_t i = 0; i < m_uPeerCount;) {
        bool listed = false;
        for (uint32_t j = 0; j < n; ++j) listed |= !pAddresses[j].Differs(m_aPeers[i].address);
        if (listed) {
            ++i;
        } else {
            // Passes a copy of the address, because RemovePeer overwrites the entry it lives in.
            // The index stays, as another peer may now be in this place.
            RemovePeer(tNetAddress(m_aPeers[i].address));
        }
    }
    // Added from the end of the list: with no peers yet and five addresses, 4 to 1 are taken and 0
    // is not.
    for (uint32_t j = n; j-- > 0;) AddPeer(pAddresses[j]);
}

void tNetMirror::Broadcast(uint8_t kind, uint16_t a, uint16_t b)
{
    uint8_t packet[kShortPacket] = {m_uChannel, kind};
    tNetWriteU32(packet + 2, m_pSession->GetSessionId());
    WriteU16(packet + 6, a);
    WriteU16(packet + 8, b);
    m_pSession->Broadcast(packet, sizeof(packet));
}

void tNetMirror::SendChunk()
{
    uint8_t packet[kChunkHead + kMaxChunk] = {m_uChannel, kMirrorChunk};
    tNetWriteU32(packet + 2, m_pSession->GetSessionId());
    WriteU16(packet + 6, m_uVersion);
    // The end comes before the start so that bytes 8 and 9 hold the value ProcessPacket reads for
    // each kind.
    WriteU16(packet + 8, m_uChunkEnd);
    WriteU16(packet + 10, m_uChunkStart);
    const uint32_t n = m_uChunkEnd - m_uChunkStart;
    // An empty chunk may go with a null m_pData, which memcpy must not be given.
    if (n) std::memcpy(packet + kChunkHead, m_pData + m_uChunkStart, n);
    m_pSession->Broadcast(packet, kChunkHead + n);
}

bool tNetMirror::TakeClose()
{
    // On true the state has already changed, so the caller must return without setting another.
    if (m_nRequest != kMirrorRequestClose) return false;
    m_nRequest = kMirrorRequestNone;
    m_uFlags = 1u << kMirrorUnstable | (m_uFlags & 1u << kMirrorFailed);
    m_pState = &tNetMirror::UpdateClosing;
    return true;
}

// A close before the first update closes too, so that a leaving player never waits.
void tNetMirror::UpdateIdle()
{
    if (TakeClose() || m_nRequest != kMirrorRequestOpen) return;
    m_nRequest = kMirrorRequestNone;
    m_pState = &tNetMirror::UpdateOpening;
}

void tNetMirror::UpdateOpening()
{
    if (TakeClose() || m_uChannel == kNoChannel || !m_pSession) return;
    m_uFlags |= 1u << kMirrorOpen;
    m_pState = TestFlag(kMirrorSender) ? &tNetMirror::UpdateBeginOffer : &tNetMirror::UpdateListening;
    (this->*m_pState)();
}

void tNetMirror::UpdateBeginOffer()
{
    if (TakeClose()) return;
    for (Peer& p : m_aPeers) p.bChunkAcknowledged = p.bOfferAcknowledged = 0;
    // The first offer waits 500 ms, and each new block or peer starts the wait again, so a quick
    // series of changes ends in one offer of the latest.
    m_uOfferTimer = tNetAfter(tNetNow(), kAnswerDelay);
    m_pState = &tNetMirror::UpdateOffering;
}

void tNetMirror::UpdateOffering()
{
    if (TakeClose()) return;
    if (m_uPeerCount == 0) {
        m_uFlags &= ~(1u << kMirrorUnstable);
        m_pState = &tNetMirror::UpdateListening;
        return;
    }
    const uint32_t now = tNetNow();
    if (!tNetIsDue(m_uOfferTimer, now)) return;
    m_uOfferTimer = tNetAfter(now, kAnswerDelay);
    for (uint32_t i = 0; i < m_uPeerCount; ++i) {
        // One missing answer is enough to repeat the offer to all.
        if (!m_aPeers[i].bOfferAcknowledged) {
            Broadcast(kMirrorOffer, m_uVersion, m_uLength);
            return;
        }
    }
    // The first chunk is empty, from 0 to 0. A block of 1200 bytes goes as 0-0, 0-554, 554-1108
    // and 1108-1200.
    m_uChunkStart = m_uChunkEnd = 0;
    m_uChunkTimer = tNetAfter(now, kAnswerDelay);
    m_pState = &tNetMirror::UpdateSending;
}

void tNetMirror::SendChunkStep()
{
    for (uint32_t i = 0; i < m_uPeerCount; ++i) {
        if (!m_aPeers[i].bChunkAcknowledged) {
            SendChunk();
            return;
        }
    }
    // Acknowledgements count for one chunk only; left set, they would let the next one pass
    // unanswered.
    for (Peer& p : m_aPeers) p.bChunkAcknowledged = 0;
    if (m_uChunkEnd == m_uLength) {
        m_uStableVersion = m_uVersion;
        m_uFlags &= ~(1u << kMirrorUnstable);
        m_pState = &tNetMirror::UpdateListening;
        return;
    }
    m_uChunkStart = m_uChunkEnd;
    m_uChunkEnd = static_cast<uint16_t>(m_uLength - m_uChunkStart < static_cast<int32_t>(kMaxChunk) ? m_uLength : m_uChunkStart + kMaxChunk);
    SendChunk();
}

void tNetMirror::UpdateSending()
{
    if (TakeClose()) return;
    const uint32_t now = tNetNow();
    if (!tNetIsDue(m_uChunkTimer, now)) return;
    m_uChunkTimer = tNetAfter(now, kAnswerDelay);
    SendChunkStep();
}

void tNetMirror::UpdateListening()
{
    // A sender stops here because its own offer and chunk times may still be in the timers and
    // would go out as acknowledgements.
    if (TakeClose() || TestFlag(kMirrorSender)) return;
    const uint32_t now = tNetNow();
    if (tNetIsDue(m_uOfferTimer, now)) {
        m_uOfferTimer = kNetNotArmed;
        Broadcast(kMirrorOfferAck, m_uVersion, m_uLength);
    }
    if (tNetIsDue(m_uChunkTimer, now)) {
        m_uChunkTimer = kNetNotArmed;
        Broadcast(kMirrorChunkAck, m_uVersion, m_uChunkEnd);
    }
}

void tNetMirror::UpdateClosing()
{
    // Runs one update after the close was taken. Data, version and peers are left as they are.
    m_uFlags = 1u << kMirrorClosed | (m_uFlags & 1u << kMirrorFailed);
    m_pState = &tNetMirror::UpdateIdle;
}

// Versions compare as serial numbers, so that the 16-bit count may wrap.
void tNetMirror::ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength)
{
    if (pPacket[0] != m_uChannel || m_uChannel == kNoChannel || !m_pSession) return;
    const uint8_t kind = pPacket[1];
    const bool fixed = kind == kMirrorOffer || kind == kMirrorOfferAck || kind == kMirrorChunkAck;
    // The length counts from byte 2, so a chunk without data has 10.
    if (fixed ? payloadLength != kShortPayload : kind != kMirrorChunk || payloadLength < kChunkHead - 2) return;
    if (tNetReadU32(pPacket + 2) != m_pSession->GetSessionId()) return;
    const bool sender = TestFlag(kMirrorSender);
    const uint16_t version = ReadU16(pPacket + 6), value = ReadU16(pPacket + 8);
    if (!sender && (m_Sender.IsNull() || from.Differs(m_Sender))) return;
    const uint32_t now = tNetNow();
    switch (kind) {
    case kMirrorOffer:
        if (sender) return;
        // After 65535, version 1 gives a difference of 2 and counts as newer; a repeated offer
        // gives 0 and leaves the block alone.
        if (static_cast<int16_t>(version - m_uVersion) > 0) {
            if (!Resize(value)) {
                Fail();
                return;
            }
            if (value) std::memset(m_pData, 0, value);
            m_uVersion = version;
            m_uLength = value;
            m_uChunkEnd = 0;
            // An empty block is complete with the offer itself and needs no chunk.
            if (value) {
                m_uFlags |= 1u << kMirrorUnstable;
            } else {
                m_uStableVersion = version;
                m_uFlags &= ~(1u << kMirrorUnstable);
            }
        }
        // A timer already running is left alone, so repeated offers cannot keep pushing the answer
        // back.
        if (m_uOfferTimer == kNetNotArmed) m_uOfferTimer = tNetAfter(now, kAnswerDelay);
        return;
    case kMirrorOfferAck:
        // The answer must repeat both version and length, so one to an earlier block does not
        // count.
        if (!sender || value != m_uLength || version != m_uVersion) return;
        if (Peer* p = FindPeer(from)) p->bOfferAcknowledged = 1;
        return;
    case kMirrorChunk: {
        const uint16_t start = ReadU16(pPacket + 10);
        // These bounds keep the copy below inside the buffer, which has m_uLength bytes. Chunk
        // 554-1108 must come with a length of 564: 554 of data and 10 of head.
        if (sender || version != m_uVersion || start > value || value > m_uLength ||
            payloadLength != uint32_t{value} - start + kShortPayload + 2)
            return;
        // Only the chunk that continues the received bytes is copied. A repeat is not, but is
        // answered again below, since the first answer may have been lost.
        if (start == m_uChunkEnd) {
            if (value > start) std::memcpy(m_pData + start, pPacket + kChunkHead, value - start);
            m_uChunkEnd = value;
            if (m_uChunkEnd == m_uLength) {
                m_uStableVersion = m_uVersion;
                m_uFlags &= ~(1u << kMirrorUnstable);
            }
        }
        if (m_uChunkTimer == kNetNotArmed) m_uChunkTimer = tNetAfter(now, kAnswerDelay);
        return;
    }
    default:
        // A peer that already holds more answers with its own, higher end, which covers this chunk
        // too; a late answer to an earlier chunk is lower and ignored.
        if (!sender || version != m_uVersion || value < m_uChunkEnd) return;
        if (Peer* p = FindPeer(from)) p->bChunkAcknowledged = 1;
        return;
    }
}
