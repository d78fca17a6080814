/*
 * Keeps a turn's commands as one byte stream in a ring, with positions counted from the start of
 * the turn. Open and Kill only leave a request, which Update carries out through the current state
 * function. On the owner's side Send appends and SendStream broadcasts the tail; on the others
 * ProcessPacket fills the ring, and Recv, PeekKind and FindNext cut it into commands. Both sides
 * must use the same kLengths, as nothing else marks where a command ends.
 */
#include "net/session/tNetDataPipe.h"

#include "net/session/tNetBytes.h"
#include "net/session/tNetSession.h"
#include "net/session/tNetTimer.h"

void tNetDataPipe::Open(tNetSession* pSession)
{
    m_pSession = pSession;
    SetFlags(false, {kPipeClosed});
    m_uRequest = kPipeRequestOpen;
    SetFlags(true, {kPipeBusy});
}

void tNetDataPipe::Kill()
{
    m_uRequest = kPipeRequestClose;
    SetFlags(true, {kPipeBusy});
}

// A close request is taken in any state, also before the pipe has run.
void tNetDataPipe::Update()
{
    if (m_uRequest == kPipeRequestClose && !TestFlag(kPipeClosing)) {
        m_uRequest = kPipeRequestNone;
        m_uFlags = 1u << kPipeBusy | 1u << kPipeClosing;
        m_pState = &tNetDataPipe::UpdateClosing;
        return;
    }
    (this->*m_pState)();
}

void tNetDataPipe::UpdateIdle()
{
    if (m_uRequest != kPipeRequestOpen) return;
    m_uRequest = kPipeRequestNone;
    SetFlags(true, {kPipeRunning});
    SetFlags(false, {kPipeBusy});
    m_pState = &tNetDataPipe::UpdateRunning;
}

void tNetDataPipe::UpdateRunning()
{
    if (TestFlag(kPipeSend)) SendStream();
}

void tNetDataPipe::UpdateClosing()
{
    // Drops whatever was requested while closing, so an Open takes effect only if made after this
    // step.
    m_uRequest = kPipeRequestNone;
    m_uFlags = 1u << kPipeClosed | (m_uFlags & 1u << kPipeKept);
    m_pState = &tNetDataPipe::UpdateIdle;
}

void tNetDataPipe::SetMode(uint8_t ownerId, bool send, const tNetAddress& owner)
{
    SetFlags(send, {kPipeSend});
    SetFlags(!send, {kPipeReceive});
    SetFlags(false, {kPipeDataError});
    m_uOwner = ownerId;
    m_OwnerAddress = owner;
    // The ring is not cleared: readers stop at m_uWrite, so the old turn's bytes are out of reach.
    m_uWrite = m_uRead = 0;
    // Due at once.
    m_uNextSend = tNetNow();
}

void tNetDataPipe::Send(const uint8_t* pCommand)
{
    if (TestFlag(kPipeDataError) || pCommand[0] >= sizeof(kLengths)) return;
    // Reads as many bytes as the kind's length, so the caller's command must hold them all: 18 for
    // kind 5.
    for (uint32_t i = 0; i < kLengths[pCommand[0]]; ++i) m_Ring[(m_uWrite + i) % kRingSize] = pCommand[i];
    m_uWrite += kLengths[pCommand[0]];
}

void tNetDataPipe::SendStream()
{
    const uint32_t now = tNetNow();
    if (!tNetIsDue(m_uNextSend, now)) return;
    m_uNextSend = tNetAfter(now, kSendInterval);
    if (m_uWrite == 0 || !m_pSession) return;
    uint8_t packet[kStreamHead + kMaxTail];
    const uint32_t n = m_uWrite < kMaxTail ? m_uWrite : kMaxTail;
    packet[0] = kPipeChannel;
    packet[1] = kPipeStream;
    tNetWriteU32(packet + 2, m_pSession->GetSessionId());
    packet[6] = m_uOwner;
    packet[7] = 0;
    packet[8] = static_cast<uint8_t>(m_uWrite);
    packet[9] = static_cast<uint8_t>(m_uWrite >> 8);
    // Newest first, so a receiver finds what it lacks at the front. With 700 bytes in the stream
    // the packet carries byte 699 down to byte 144.
    for (uint32_t i = 0; i < n; ++i) packet[kStreamHead + i] = At(m_uWrite - 1 - i);
    m_pSession->Broadcast(packet, kStreamHead + n);
}

int32_t tNetDataPipe::NextKind()
{
    while (m_uRead < m_uWrite && At(m_uRead) == 0) ++m_uRead;
    if (m_uRead >= m_uWrite) return 0;
    const uint8_t kind = At(m_uRead);
    if (kind >= sizeof(kLengths)) {
        SetFlags(true, {kPipeDataError});
        return -1;
    }
    return kind;
}

const uint8_t* tNetDataPipe::Recv()
{
    if (TestFlag(kPipeDataError)) return nullptr;
    const int32_t kind = NextKind();
    if (kind <= 0 || m_uWrite - m_uRead < kLengths[kind]) return nullptr;
    // m_Output holds 18 bytes, the longest entry in kLengths, and FindNext writes to it too, so
    // either call overwrites the other's result.
    for (uint32_t i = 0; i < kLengths[kind]; ++i) m_Output[i] = At(m_uRead + i);
    m_uRead += kLengths[kind];
    return m_Output;
}

uint8_t tNetDataPipe::PeekKind()
{
    if (TestFlag(kPipeDataError)) return 0;
    const int32_t kind = NextKind();
    return kind > 0 && m_uWrite - m_uRead >= kLengths[kind] ? static_cast<uint8_t>(kind) : 0;
}

const uint8_t* tNetDataPipe::FindNext(uint8_t kind, uint32_t* pPosition)
{
    if (TestFlag(kPipeDataError)) return nullptr;
    // Steps from command to command by length without moving m_uRead, so *pPosition must lie on a
    // command's first byte. With kinds 1, 2 and 5 stored from 0, a search for 5 visits 0, 5 and 7
    // and leaves *pPosition at 25.
    for (uint32_t p = *pPosition > m_uRead ? *pPosition : m_uRead; p < m_uWrite;) {
        const uint8_t found = At(p);
        if (found >= sizeof(kLengths)) {
            SetFlags(true, {kPipeDataError});
            return nullptr;
        }
        if (found == kind && found != 0) {
            if (m_uWrite - p < kLengths[found]) return nullptr;
            for (uint32_t i = 0; i < kLengths[found]; ++i) m_Output[i] = At(p + i);
            *pPosition = p + kLengths[found];
            return m_Output;
        }
        p += kLengths[found];
    }
    return nullptr;
}

void tNetDataPipe::ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength)
{
    if (pPacket[0] != kPipeChannel || pPacket[1] != kPipeStream || !m_pSession) return;
    // The length leaves out the first two bytes; at least 8 more must follow, or the subtraction
    // in ReceiveStream would wrap.
    if (payloadLength < kStreamHead - 2) return;
    ReceiveStream(from, pPacket, payloadLength);
}

// The packet's position is the sender's modulo 65,536; it is taken as ahead of this pipe's
// by less than half the ring, else as an older packet. The write position never moves back.
void tNetDataPipe::ReceiveStream(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength)
{
    if (!TestFlag(kPipeReceive) || TestFlag(kPipeDataError)) return;
    if (pPacket[6] != m_uOwner || tNetReadU32(pPacket + 2) != m_pSession->GetSessionId()) return;
    if (!m_OwnerAddress.IsNull() && from.Differs(m_OwnerAddress)) return;
    const uint32_t n = payloadLength - (kStreamHead - 2);
    const uint32_t packetPosition = uint32_t{pPacket[8]} | uint32_t{pPacket[9]} << 8;
    // With m_uWrite at 700, a packet at 725 is 25 ahead; one at 600 gives 65,436 and is dropped as
    // older.
    const uint32_t ahead = (packetPosition - m_uWrite) % kRingSize;
    if (ahead == 0 || ahead >= kRingSize / 2) return;
    const uint32_t position = m_uWrite + ahead;
    // Bytes missed between two packets, or a stream past the ring: what the ring holds would
    // be read as commands.
    if (ahead > n || position > kRingSize) {
        SetFlags(true, {kPipeDataError});
        return;
    }
    // Only the first ahead bytes are new; in that example they fill positions 724 down to 700, and
    // the rest of the packet is already held.
    for (uint32_t i = 0; i < ahead; ++i) m_Ring[(position - 1 - i) % kRingSize] = pPacket[kStreamHead + i];
    m_uWrite = position;
}
