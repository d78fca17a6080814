/*
 * Runs a state machine, at most one state function per Update, that compares this device's
 * snapshot with its peers' and repairs differences. Synchronise leaves a request for UpdateOpen;
 * SYN packets then carry the summaries, and a difference leads into the Send or the Recv states.
 * Both sides pass the same four transfers (landscape CRC table, landscape, task-state CRC table,
 * task state), each under its own sequence number, then exchange FINs and restore. ProcessPacket
 * records what arrives and arms timers; the states act on it.
 */
#include "net/session/tNetResyncher.h"

#include <cstdio>
#include <cstring>

#include "net/session/tNetBytes.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetSession.h"

namespace {

constexpr uint32_t kCrcTableSize = tNetResyncher::kMaxChunks * 4;
constexpr uint32_t kFlagBytes = tNetResyncher::kMaxChunks;

uint32_t ChunksOf(uint32_t size) { return (size + tNetResyncher::kChunkSize - 1) / tNetResyncher::kChunkSize; }

}  // namespace

tNetResyncher::~tNetResyncher()
{
    tNetMemory::Free(m_pChunkFlags);
    tNetMemory::Free(m_pCrcTable);
}

void tNetResyncher::Open(tNetSession* pSession)
{
    m_pSession = pSession;
    m_nRequest = kResyncRequestOpen;
    m_uFlags |= 1u << kResyncBusy;
}

void tNetResyncher::Kill()
{
    m_nRequest = kResyncRequestKill;
    m_uFlags |= 1u << kResyncBusy;
}

void tNetResyncher::Snapshot()
{
    // E_FAIL is the one result tried again; with no local snapshot set the wish stays standing
    // too. Other failures are left for UpdateCheck1, which reads the capture's result.
    m_bCaptureWanted = !m_pLocal || m_pLocal->Capture() == E_FAIL;
}

void tNetResyncher::Synchronise(bool forced, bool recordTurn)
{
    ++m_uTurnCounter;
    // The recorded turn travels in the SYN and decides who leads. Without recordTurn only the
    // counter rises: after five turns with just the third recorded, this device still offers 3.
    if (recordTurn) m_uRecordedTurn = m_uTurnCounter;
    m_bForced |= forced ? 1 : 0;
    m_nRequest = kResyncRequestCompare;
    m_uFlags |= 1u << kResyncBusy;
}

tNetResyncher::Synch* tNetResyncher::FindSynch(const tNetAddress& address, int32_t* pIndex)
{
    for (int32_t i = 0; i < m_nSynchCount; ++i) {
        if (!m_aSynchs[i].address.Differs(address)) {
            if (pIndex) *pIndex = i;
            return &m_aSynchs[i];
        }
    }
    return nullptr;
}

void tNetResyncher::InsertSynch(const tNetAddress& address)
{
    if (FindSynch(address) || m_nSynchCount >= static_cast<int32_t>(kMaxPeers)) return;
    uint8_t used = 0;
    for (int32_t i = 0; i < m_nSynchCount; ++i) used |= m_aSynchs[i].uBit;
    Synch& s = m_aSynchs[m_nSynchCount++];
    s = {};
    s.address = address;
    // Takes the highest free bit: with 0x80 and 0x40 in use the newcomer gets 0x20. The bit, not
    // the index, marks a peer in the chunk flags, and so stays valid when RemoveImage moves
    // entries down.
    for (uint8_t bit = 0x80; bit; bit >>= 1) {
        if (!(used & bit)) {
            s.uBit = bit;
            break;
        }
    }
}

void tNetResyncher::RemoveImage(const tNetAddress& address)
{
    int32_t index = -1;
    if (!FindSynch(address, &index)) return;
    for (int32_t i = index; i + 1 < m_nSynchCount; ++i) m_aSynchs[i] = m_aSynchs[i + 1];
    m_aSynchs[--m_nSynchCount] = {};
    // The lead is an index and must follow the shift: with lead 2, removing entry 0 makes it 1.
    // Removing the lead itself leaves -1, which ReceiverLeaves notices.
    if (m_nLead == index) {
        m_nLead = -1;
    } else if (m_nLead > index) {
        --m_nLead;
    }
}

void tNetResyncher::SetSynchs(const tNetAddress* pAddresses, uint32_t n)
{
    // Absent peers go first, which makes room under the limit of four; those that stay keep their
    // bit and summary. Walking down from the end keeps the unvisited indexes valid while
    // RemoveImage closes gaps.
    for (int32_t i = m_nSynchCount; i-- > 0;) {
        bool listed = false;
        for (uint32_t j = 0; j < n; ++j) listed |= !pAddresses[j].Differs(m_aSynchs[i].address);
        if (!listed) RemoveImage(tNetAddress(m_aSynchs[i].address));
    }
    for (uint32_t j = n; j-- > 0;) InsertSynch(pAddresses[j]);
}

void tNetResyncher::Advance()
{
    // Stage numbers are 8 bits wide and wrap from 255 to 0. Devices may be a stage apart, so both
    // neighbours of the current number are kept for ProcessPacket to recognise. The Send and Recv
    // paths must advance at the same points, or their packets no longer match.
    m_uPrevious = m_uCurrent;
    m_uCurrent = m_uNext;
    m_uNext = static_cast<uint8_t>(m_uNext + 1);
}

void tNetResyncher::BeginCleanUp(bool failed)
{
    m_nRequest = kResyncRequestNone;
    m_uFlags = 1u << kResyncBusy | 1u << kResyncClosing | (failed ? 1u << kResyncFailed : 0);
    m_pState = &tNetResyncher::UpdateCleanUp;
}

void tNetResyncher::EndCleanUp()
{
    m_nRequest = kResyncRequestNone;
    m_uFlags = 1u << kResyncClosed | (m_uFlags & 1u << kResyncFailed);
    m_pState = &tNetResyncher::UpdateClosed;
}

void tNetResyncher::Update()
{
    if (m_nRequest == kResyncRequestKill && !TestFlag(kResyncClosing)) {
        BeginCleanUp(false);
        return;
    }
    if (m_bCaptureWanted) Snapshot();
    (this->*m_pState)();
}

bool tNetResyncher::Reset(Transfer what, uint32_t size)
{
    if (ChunksOf(size) > kMaxChunks) return false;
    m_Transfer = what;
    m_uTransferSize = size;
    m_uChunkCount = ChunksOf(size);
    // The counter has two meanings: for a receiver the number of chunks held, for the sender the
    // index of the chunk sent last.
    m_uChunksDone = 0;
    m_uSndTimer = m_uAckTimer = tNetNow();
    // The flags have two layouts: the sender keeps a byte a chunk with one bit per peer, the
    // receiver a bit a chunk, just as its ACK carries them. Marks left from an earlier stage would
    // pass for chunks of this one.
    std::memset(m_pChunkFlags, 0, kFlagBytes);
    return true;
}

// The CRC table of the block's chunks; as a transfer, 4 bytes a chunk.
bool tNetResyncher::ResetCrcTable(const tNetSnapshot& snapshot, tNetSnapshot::Block block)
{
    // The counts nest: a 1000-byte block has 2 chunks, so its table is 8 bytes and travels as 1
    // chunk; the largest, 957 chunks, gives 3828 bytes in 7.
    const uint32_t chunks = ChunksOf(snapshot.GetSize(block));
    if (chunks > kMaxChunks) return false;
    uint32_t crcs[kMaxChunks];
    const uint32_t n = snapshot.ComputeChunkCrcs(block, crcs, kMaxChunks, kChunkSize);
    for (uint32_t i = 0; i < chunks; ++i) tNetWriteU32(m_pCrcTable + 4 * i, i < n ? crcs[i] : 0);
    return Reset(Transfer::CrcTable, 4 * chunks);
}

bool tNetResyncher::ResetBlock(tNetSnapshot::Block block)
{
    const tNetSnapshot* pFrom = m_nLead < 0 ? m_pLocal : m_pWorking;
    return Reset(block == tNetSnapshot::kLandscape ? Transfer::Landscape : Transfer::TaskState, pFrom->GetSize(block));
}

// Must follow Reset, which sets the chunk count and would wipe the marks. An early ACK is used
// once: its bit 10, found as bit 2 of byte 1, marks chunk 10 with that peer's bit.
void tNetResyncher::TakeNextHeld()
{
    for (int32_t k = 0; k < m_nSynchCount; ++k) {
        Synch& s = m_aSynchs[k];
        if (!s.bNextHeld) continue;
        for (uint32_t i = 0; i < m_uChunkCount; ++i)
            if (s.aNextHeld[i / 8] >> (i % 8) & 1) m_pChunkFlags[i] |= s.uBit;
        s.bNextHeld = 0;
    }
}

void tNetResyncher::Hold(uint32_t i)
{
    if (IsHeld(i)) return;
    m_pChunkFlags[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    ++m_uChunksDone;
}

// Chunks whose CRC-32 equals the sender's are held already; at least one chunk travels.
void tNetResyncher::MarkEqualChunks(tNetSnapshot::Block block)
{
    uint32_t crcs[kMaxChunks];
    const uint32_t n = m_pWorking->ComputeChunkCrcs(block, crcs, kMaxChunks, kChunkSize);
    for (uint32_t i = 0; i < m_uChunkCount && i < n; ++i)
        if (crcs[i] == tNetReadU32(m_pCrcTable + 4 * i)) Hold(i);
    // With all chunks equal, chunk 0 is asked for again. That holds the receiver here until the
    // sender has reached this stage; otherwise it could run two stages ahead, where its ACKs match
    // neither the sender's current nor its next number and the sender goes on waiting.
    if (m_uChunkCount > 0 && AllHeld()) {
        m_pChunkFlags[0] &= 0xFE;
        --m_uChunksDone;
    }
}

const uint8_t* tNetResyncher::TransferBytes() const
{
    switch (m_Transfer) {
    case Transfer::CrcTable:
        return m_pCrcTable;
    case Transfer::Landscape:
        return m_pLocal->GetData(tNetSnapshot::kLandscape);
    case Transfer::TaskState:
        return m_pLocal->GetData(tNetSnapshot::kTaskState);
    case Transfer::None:
        break;
    }
    return nullptr;
}

bool tNetResyncher::LacksSummary() const
{
    for (int32_t i = 0; i < m_nSynchCount; ++i)
        if (!m_aSynchs[i].bSummary) return true;
    return false;
}

void tNetResyncher::WriteHead(uint8_t* pPacket, uint8_t kind) const
{
    pPacket[0] = kResyncChannel;
    pPacket[1] = kind;
    tNetWriteU32(pPacket + 2, m_pSession->GetSessionId());
}

void tNetResyncher::SendSynPacket()
{
    const uint32_t now = tNetNow();
    if (!m_pLocal || !m_pLocal->IsComplete() || !tNetIsDue(m_uSynTimer, now)) return;
    m_uSynTimer = tNetAfter(now, kSynInterval);
    uint8_t p[kSynSize] = {};
    WriteHead(p, kResyncSyn);
    // A set byte asks the peers for their summaries. The packet with 0 disarms the timer, which
    // lets UpdateWaitSummaries go on; a peer that still waits arms it again.
    const uint8_t waiting = LacksSummary() ? 1 : 0;
    p[6] = waiting;
    p[7] = m_uCurrent;
    tNetWriteU32(p + 10, m_uRecordedTurn);
    tNetWriteU32(p + 14, m_pLocal->GetTime());
    const uint32_t taskSize = m_pLocal->GetSize(tNetSnapshot::kTaskState);
    const uint32_t random = taskSize < tNetSnapshot::kRandomStateSize ? taskSize : tNetSnapshot::kRandomStateSize;
    if (random) std::memcpy(p + 18, m_pLocal->GetData(tNetSnapshot::kTaskState), random);
    tNetWriteU32(p + 42, m_pLocal->GetSize(tNetSnapshot::kLandscape));
    tNetWriteU32(p + 46, m_pLocal->GetCrc(tNetSnapshot::kLandscape));
    tNetWriteU32(p + 50, taskSize);
    tNetWriteU32(p + 54, m_pLocal->GetCrc(tNetSnapshot::kTaskState));
    m_pSession->Broadcast(p, kSynSize);
    if (!waiting) m_uSynTimer = kNetNotArmed;
}

void tNetResyncher::SendSndPacket()
{
    const uint32_t now = tNetNow();
    if (!tNetIsDue(m_uSndTimer, now)) return;
    m_uSndTimer = tNetAfter(now, kSndInterval);
    uint8_t mask = 0;
    for (int32_t i = 0; i < m_nSynchCount; ++i) mask |= m_aSynchs[i].uBit;
    for (uint32_t k = 1; k <= m_uChunkCount; ++k) {
        // Starts behind the chunk sent last and wraps round, so a lost chunk waits until the
        // others have had their turn: 3 chunks in a fresh stage go 1, 2, 0. When the peers hold
        // them all, the timer is disarmed, which ends the stage.
        const uint32_t i = (m_uChunksDone + k) % m_uChunkCount;
        if ((m_pChunkFlags[i] & mask) == mask) continue;
        m_uChunksDone = i;
        const uint32_t offset = i * kChunkSize;
        const uint32_t n = m_uTransferSize - offset < kChunkSize ? m_uTransferSize - offset : kChunkSize;
        uint8_t p[kSndHead + kChunkSize] = {};
        WriteHead(p, kResyncSnd);
        p[6] = m_uCurrent;
        tNetWriteU32(p + 10, i);
        tNetWriteU32(p + 14, n);
        std::memcpy(p + kSndHead, TransferBytes() + offset, n);
        m_pSession->Broadcast(p, kSndHead + n);
        return;
    }
    m_uSndTimer = kNetNotArmed;
}

void tNetResyncher::SendAckPacket()
{
    const uint32_t now = tNetNow();
    if (!tNetIsDue(m_uAckTimer, now)) return;
    m_uAckTimer = tNetAfter(now, kAckInterval);
    uint8_t p[kAckHead + (kMaxChunks + 7) / 8] = {};
    WriteHead(p, kResyncAck);
    p[6] = m_uCurrent;
    const uint32_t m = (m_uChunkCount + 7) / 8;
    std::memcpy(p + kAckHead, m_pChunkFlags, m);
    m_pSession->Broadcast(p, kAckHead + m);
    // The full ACK is sent once; an SND that still arrives arms the timer again, in case that ACK
    // was lost.
    if (AllHeld()) m_uAckTimer = kNetNotArmed;
}

void tNetResyncher::SendFinPacket()
{
    const uint32_t now = tNetNow();
    if (!tNetIsDue(m_uFinTimer, now)) return;
    m_uFinTimer = tNetAfter(now, kFinInterval);
    uint8_t p[kFinSize];
    WriteHead(p, kResyncFin);
    p[6] = m_uCurrent;
    m_pSession->Broadcast(p, kFinSize);
    // A receiver answers once and is armed again by the lead's next FIN; the sender, whose lead is
    // -1, repeats until UpdateSend5 has heard from its peers.
    if (m_nLead != -1) m_uFinTimer = kNetNotArmed;
}

void tNetResyncher::UpdateClosed()
{
    if (m_nRequest != kResyncRequestOpen) return;
    m_nRequest = kResyncRequestNone;
    m_pChunkFlags = static_cast<uint8_t*>(tNetMemory::Malloc(kFlagBytes));
    m_pCrcTable = static_cast<uint8_t*>(tNetMemory::Malloc(kCrcTableSize));
    if (!m_pChunkFlags || !m_pCrcTable || !m_pSession || !m_pLocal || !m_pWorking) {
        BeginCleanUp(true);
        return;
    }
    m_uFlags |= 1u << kResyncOpen;
    m_uFlags &= ~(1u << kResyncClosed | 1u << kResyncBusy);
    m_pState = &tNetResyncher::UpdateOpen;
}

void tNetResyncher::UpdateOpen()
{
    // A late peer's call for a summary is still answered here, and a receiver's answering FIN
    // leaves from here, after its restore.
    SendSynPacket();
    SendFinPacket();
    if (m_nRequest != kResyncRequestCompare) return;
    m_nRequest = kResyncRequestNone;
    m_pState = &tNetResyncher::UpdateCheck1;
}

void tNetResyncher::UpdateCheck1()
{
    if (!m_pLocal->IsComplete() || m_bCaptureWanted) return;
    if (QIM_FAILED(m_pLocal->GetResult())) {
        BeginCleanUp(true);
        return;
    }
    // The working copy starts out equal to the local snapshot, so a receiver can keep the chunks
    // that already match the lead's. E_FAIL stays in this state and tries again.
    const HRESULT hr = m_pWorking->CopyFrom(*m_pLocal);
    if (hr == E_FAIL) return;
    if (QIM_FAILED(hr)) {
        BeginCleanUp(true);
        return;
    }
    // Cleared before the new number is in force, or the last comparison's summaries would count
    // for this one. A summary that came ahead is dropped too; the SYN's waiting byte calls for it
    // again.
    for (int32_t i = 0; i < m_nSynchCount; ++i) m_aSynchs[i].bSummary = m_aSynchs[i].bFin = m_aSynchs[i].bNextHeld = 0;
    Advance();
    m_uSynTimer = tNetNow();
    m_pState = &tNetResyncher::UpdateWaitSummaries;
}

// The lead: the synch with the highest recorded turn, the later one on equal turns.
void tNetResyncher::ChooseLead()
{
    m_nLead = -1;
    for (int32_t i = m_nSynchCount; i-- > 0;)
        if (m_nLead < 0 || m_aSynchs[i].uTurn > m_aSynchs[m_nLead].uTurn) m_nLead = i;
}

void tNetResyncher::UpdateWaitSummaries()
{
    SendSynPacket();
    if (m_uSynTimer != kNetNotArmed) return;
    // Summaries are compared also when forced: all agreeing, nothing is sent.
    bool differs = false;
    for (int32_t i = m_nSynchCount; i-- > 0 && !differs;) {
        const Synch& s = m_aSynchs[i];
        uint8_t random[tNetSnapshot::kRandomStateSize] = {};
        const uint32_t taskSize = m_pLocal->GetSize(tNetSnapshot::kTaskState);
        if (taskSize)
            std::memcpy(random, m_pLocal->GetData(tNetSnapshot::kTaskState),
                        taskSize < sizeof(random) ? taskSize : sizeof(random));
        differs = s.uTime != m_pLocal->GetTime() || std::memcmp(s.aRandom, random, sizeof(random)) != 0 ||
                  s.uLandSize != m_pLocal->GetSize(tNetSnapshot::kLandscape) ||
                  s.uLandCrc != m_pLocal->GetCrc(tNetSnapshot::kLandscape) || s.uSnapSize != taskSize ||
                  s.uSnapCrc != m_pLocal->GetCrc(tNetSnapshot::kTaskState);
    }
    m_bForced = 0;
    if (!differs) {
        m_uFlags &= ~(1u << kResyncBusy | 1u << kResyncDataError);
        m_pState = &tNetResyncher::UpdateOpen;
        return;
    }
    m_uFlags |= 1u << kResyncDataError;
    ChooseLead();
    // With own turn 7 against peers at 9 and 8, the peer at 9 leads and this device receives. With
    // own turn 9 against 8 and 7 it sends, and lead -1 marks it as the sender from here on.
    if (m_uRecordedTurn < m_aSynchs[m_nLead].uTurn) {
        const Synch& lead = m_aSynchs[m_nLead];
        if (lead.uLandSize > kMaxBlock || lead.uSnapSize > kMaxBlock) {
            BeginCleanUp(true);
            return;
        }
        // Both sides work out the chunk count from the block sizes, as no packet carries it, so
        // the working blocks must take the lead's sizes first.
        for (const auto& [block, size] : {std::pair{tNetSnapshot::kLandscape, lead.uLandSize},
                                          std::pair{tNetSnapshot::kTaskState, lead.uSnapSize}}) {
            if (m_pWorking->GetSize(block) != size && QIM_FAILED(m_pWorking->Resize(block, size))) {
                BeginCleanUp(true);
                return;
            }
        }
        m_pState = &tNetResyncher::UpdateRecv1;
    } else {
        m_nLead = -1;
        m_pState = &tNetResyncher::UpdateSend1;
    }
    // The task-state size is checked here already, as the later stages rely on it. A receiver's
    // table holds its own CRCs at first, which the lead's chunks overwrite; only the size matters.
    if (!ResetCrcTable(m_nLead < 0 ? *m_pLocal : *m_pWorking, tNetSnapshot::kLandscape) ||
        ChunksOf(m_pLocal->GetSize(tNetSnapshot::kTaskState)) > kMaxChunks) {
        BeginCleanUp(true);
        return;
    }
    Advance();
    // One limit of 60 s covers the whole of receiving; later stages do not renew it.
    m_uDeadline = tNetAfter(tNetNow(), kReceiveTime);
}

void tNetResyncher::UpdateSend1()
{
    // A peer may still be in UpdateWaitSummaries, so its request for this device's summary is
    // answered during the first transfer too.
    SendSynPacket();
    SendSndPacket();
    if (m_uSndTimer != kNetNotArmed) return;
    Advance();
    ResetBlock(tNetSnapshot::kLandscape);
    TakeNextHeld();
    m_pState = &tNetResyncher::UpdateSend2;
}

void tNetResyncher::UpdateSend2()
{
    SendSndPacket();
    if (m_uSndTimer != kNetNotArmed) return;
    ResetCrcTable(*m_pLocal, tNetSnapshot::kTaskState);
    TakeNextHeld();
    Advance();
    m_pState = &tNetResyncher::UpdateSend3;
}

void tNetResyncher::UpdateSend3()
{
    SendSndPacket();
    if (m_uSndTimer != kNetNotArmed) return;
    Advance();
    ResetBlock(tNetSnapshot::kTaskState);
    TakeNextHeld();
    m_pState = &tNetResyncher::UpdateSend4;
}

void tNetResyncher::UpdateSend4()
{
    SendSndPacket();
    if (m_uSndTimer != kNetNotArmed) return;
    m_uFinTimer = tNetNow();
    m_pState = &tNetResyncher::UpdateSend5;
}

void tNetResyncher::UpdateSend5()
{
    bool all = true;
    // Peers send their FIN after they have restored, so the sender restores last. A removed peer
    // drops out of the count and cannot hold it up.
    for (int32_t i = 0; i < m_nSynchCount; ++i) all &= m_aSynchs[i].bFin != 0;
    if (all) {
        m_uFinTimer = kNetNotArmed;
        m_pState = &tNetResyncher::UpdateRestore1;
        return;
    }
    SendFinPacket();
}

bool tNetResyncher::ReceiverLeaves()
{
    if (tNetIsDue(m_uDeadline, tNetNow())) {
        BeginCleanUp(true);
        return true;
    }
    // The lead was removed: with the transfer unfinished, this device compares anew with those
    // that remain. In UpdateRecv5 the rebuilt snapshot has all its chunks, so nothing needs
    // fetching again.
    if (m_nLead == -1 && m_pState != &tNetResyncher::UpdateRecv5) {
        m_pState = &tNetResyncher::UpdateCheck1;
        return true;
    }
    return false;
}

void tNetResyncher::UpdateRecv1()
{
    if (ReceiverLeaves()) return;
    SendSynPacket();
    SendAckPacket();
    // The full ACK need not have left yet: the next stage's ACK tells the sender that this one is
    // complete.
    if (!AllHeld()) return;
    Advance();
    ResetBlock(tNetSnapshot::kLandscape);
    MarkEqualChunks(tNetSnapshot::kLandscape);
    m_pState = &tNetResyncher::UpdateRecv2;
}

void tNetResyncher::UpdateRecv2()
{
    if (ReceiverLeaves()) return;
    SendAckPacket();
    if (!AllHeld()) return;
    Reset(Transfer::CrcTable, 4 * ChunksOf(m_pWorking->GetSize(tNetSnapshot::kTaskState)));
    Advance();
    m_pState = &tNetResyncher::UpdateRecv3;
}

void tNetResyncher::UpdateRecv3()
{
    if (ReceiverLeaves()) return;
    SendAckPacket();
    if (!AllHeld()) return;
    Advance();
    ResetBlock(tNetSnapshot::kTaskState);
    MarkEqualChunks(tNetSnapshot::kTaskState);
    m_pState = &tNetResyncher::UpdateRecv4;
}

void tNetResyncher::UpdateRecv4()
{
    if (ReceiverLeaves()) return;
    SendAckPacket();
    if (AllHeld()) m_pState = &tNetResyncher::UpdateRecv5;
}

void tNetResyncher::UpdateRecv5()
{
    if (ReceiverLeaves()) return;
    // No later transfer follows to confirm the last one, so its ACKs go on from here until a full
    // one is sent.
    SendAckPacket();
    // Armed by the lead's FIN and left due, so that UpdateOpen sends the answer once the restore
    // is done.
    if (!tNetIsDue(m_uFinTimer, tNetNow())) return;
    std::printf("\n");
    for (int i = 0; i < 6; ++i) std::printf("*\n");
    std::printf("*DOING A DUMP!!!!!!!!!!!!\n");
    for (int i = 0; i < 5; ++i) std::printf("*\n");
    m_pLocal->CompareTaskStates(*m_pWorking);
    m_pState = &tNetResyncher::UpdateRestore1;
}

// A restore refused while the task service is busy is tried again next tick.
void tNetResyncher::UpdateRestore1()
{
    m_uSndTimer = m_uAckTimer = kNetNotArmed;
    const HRESULT hr = m_pWorking->Restore();
    if (hr == E_FAIL) return;
    if (QIM_FAILED(hr)) {
        BeginCleanUp(true);
        return;
    }
    m_pState = &tNetResyncher::UpdateRestore2;
}

void tNetResyncher::UpdateRestore2()
{
    m_uSndTimer = m_uAckTimer = kNetNotArmed;
    if (!m_pWorking->IsComplete()) return;
    if (QIM_FAILED(m_pWorking->GetResult())) {
        BeginCleanUp(true);
        return;
    }
    m_uFlags &= ~(1u << kResyncBusy | 1u << kResyncDataError);
    m_pState = &tNetResyncher::UpdateOpen;
}

void tNetResyncher::UpdateCleanUp()
{
    tNetMemory::Free(m_pChunkFlags);
    tNetMemory::Free(m_pCrcTable);
    m_pChunkFlags = m_pCrcTable = nullptr;
    m_Transfer = Transfer::None;
    EndCleanUp();
}

void tNetResyncher::ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength)
{
    if (pPacket[0] != kResyncChannel || !m_pSession || !TestFlag(kResyncOpen) || !m_pChunkFlags) return;
    const uint8_t kind = pPacket[1];
    // The payload length leaves out the channel and kind bytes, hence each size less 2: a SYN of
    // 58 bytes has a payload of 56.
    if ((kind == kResyncSyn && payloadLength != kSynSize - 2) || (kind == kResyncSnd && payloadLength < kSndHead - 2) ||
        ((kind == kResyncAck || kind == kResyncFin) && payloadLength < 5) || kind < kResyncSyn || kind > kResyncFin)
        return;
    int32_t index = -1;
    Synch* s = FindSynch(from, &index);
    if (tNetReadU32(pPacket + 2) != m_pSession->GetSessionId() || !s) return;
    const uint32_t now = tNetNow();
    switch (kind) {
    case kResyncSyn: {
        const uint8_t sequence = pPacket[7];
        const bool waiting = pPacket[6] != 0;
        // A peer one stage behind lacks this device's summary; the SYN it gets bears the newer
        // number, which it accepts as its next.
        if (sequence == m_uPrevious) {
            if (waiting) m_uSynTimer = now;
        } else if (sequence == m_uCurrent || sequence == m_uNext) {
            s->uTurn = tNetReadU32(pPacket + 10);
            s->uTime = tNetReadU32(pPacket + 14);
            std::memcpy(s->aRandom, pPacket + 18, sizeof(s->aRandom));
            s->uLandSize = tNetReadU32(pPacket + 42);
            s->uLandCrc = tNetReadU32(pPacket + 46);
            s->uSnapSize = tNetReadU32(pPacket + 50);
            s->uSnapCrc = tNetReadU32(pPacket + 54);
            s->bSummary = 1;
            if (waiting && m_uSynTimer == kNetNotArmed) m_uSynTimer = now;
        }
        return;
    }
    case kResyncSnd: {
        if (m_Transfer == Transfer::None || m_nLead < 0 || index != m_nLead) return;
        // The sender has not yet seen this stage's ACK. The one sent now bears the new number,
        // which it reads as holding all of the old stage.
        if (pPacket[6] == m_uPrevious) {
            m_uAckTimer = now;
            return;
        }
        if (pPacket[6] != m_uCurrent) return;
        const uint32_t i = tNetReadU32(pPacket + 10), n = tNetReadU32(pPacket + 14);
        // Testing the index first bounds the product to 956 x 548. In a transfer of 1000 bytes,
        // chunk 1 may bring up to 452 bytes; one more is refused.
        if (i >= m_uChunkCount || n > kChunkSize || payloadLength != n + kSndHead - 2 ||
            i * kChunkSize + n > m_uTransferSize)
            return;
        const uint8_t* bytes = pPacket + kSndHead;
        if (m_Transfer == Transfer::CrcTable) {
            std::memcpy(m_pCrcTable + i * kChunkSize, bytes, n);
        } else if (QIM_FAILED(m_pWorking->Write(m_Transfer == Transfer::Landscape ? tNetSnapshot::kLandscape
                                                                              : tNetSnapshot::kTaskState,
                                            i * kChunkSize, n, bytes))) {
            return;
        }
        // Marked only after the bytes are stored, so a refused write leaves the chunk to be sent
        // again.
        Hold(i);
        if (m_uAckTimer == kNetNotArmed) m_uAckTimer = now;
        return;
    }
    case kResyncAck: {
        if (m_nLead != -1 || m_Transfer == Transfer::None) return;
        if (pPacket[6] == m_uNext) {
            // A peer in the next stage has finished this one. What it holds of the next is stored
            // aside, since the flags still belong to this stage; its length cannot be checked
            // against a chunk count yet and is cut to 120 bytes.
            for (uint32_t i = 0; i < m_uChunkCount; ++i) m_pChunkFlags[i] |= s->uBit;
            const uint32_t m = payloadLength - 5 < sizeof(s->aNextHeld) ? payloadLength - 5 : sizeof(s->aNextHeld);
            std::memset(s->aNextHeld, 0, sizeof(s->aNextHeld));
            std::memcpy(s->aNextHeld, pPacket + kAckHead, m);
            s->bNextHeld = 1;
        } else if (pPacket[6] == m_uCurrent && payloadLength == (m_uChunkCount + 7) / 8 + 5) {
            for (uint32_t i = 0; i < m_uChunkCount; ++i)
                if (pPacket[kAckHead + i / 8] >> (i % 8) & 1) m_pChunkFlags[i] |= s->uBit;
        }
        return;
    }
    default:
        if (pPacket[6] != m_uCurrent || payloadLength != kFinSize - 2) return;
        s->bFin = 1;
        // Armed once: the sender's FINs come every 200 ms and would put the answer off for ever.
        if (index == m_nLead && m_uFinTimer == kNetNotArmed) m_uFinTimer = tNetAfter(now, kFinInterval);
        return;
    }
}
