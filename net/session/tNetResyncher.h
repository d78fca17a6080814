// The resyncher, the owner of channel 5: after every turn the devices exchange summaries of
// their state snapshots (game time, random state, the size and CRC-32 of the landscape and the
// task-state blocks). When one differs, the device with the most recent recorded turn sends
// its snapshot, and every other device rebuilds its own from it, fetching only the 548-byte
// chunks whose CRC-32 differs; then every device restores the agreed snapshot. Snapshots are
// reached through the seam their owner gives.
#pragma once
#include <cstdint>

#include "net/transport/tNetAddress.h"
#include "net/session/tNetSnapshot.h"
#include "net/session/tNetTimer.h"

class tNetSession;

// Flags: 0 closed, 1 busy, 2 failed (kept through closing), 3 open, 4 data error, 5 closing.
constexpr uint32_t kResyncClosed = 0, kResyncBusy = 1, kResyncFailed = 2, kResyncOpen = 3, kResyncDataError = 4,
                   kResyncClosing = 5;
constexpr int32_t kResyncRequestNone = 0, kResyncRequestOpen = 1, kResyncRequestCompare = 2, kResyncRequestKill = 3;
constexpr uint8_t kResyncChannel = 5, kResyncSyn = 50, kResyncSnd = 51, kResyncAck = 52, kResyncFin = 53;

class tNetResyncher final : public tNetChannel {
public:
    static constexpr uint32_t kChunkSize = 548;
    static constexpr uint32_t kMaxChunks = 957;
    static constexpr uint32_t kMaxBlock = kMaxChunks * kChunkSize;
    static constexpr uint32_t kMaxPeers = 4;
    static constexpr uint32_t kSynSize = 58, kSndHead = 18, kAckHead = 7, kFinSize = 7;
    static constexpr uint32_t kSynInterval = 400, kSndInterval = 50, kAckInterval = 500, kFinInterval = 200;
    static constexpr uint32_t kReceiveTime = 60000;

    tNetResyncher() = default;
    ~tNetResyncher();
    tNetResyncher(const tNetResyncher&) = delete;
    tNetResyncher& operator=(const tNetResyncher&) = delete;

    // The snapshot captured here and the one a transfer rebuilds and restores.
    void SetSnapshots(tNetSnapshot* pLocal, tNetSnapshot* pWorking) { m_pLocal = pLocal, m_pWorking = pWorking; }
    void Open(tNetSession* pSession);
    void Kill();
    // Captures the local snapshot; a refusal while the task service is busy is tried again
    // at the next update.
    void Snapshot();
    void Synchronise(bool forced, bool recordTurn);
    void SetSynchs(const tNetAddress* pAddresses, uint32_t n);
    // A fifth distinct address is not taken.
    void InsertSynch(const tNetAddress& address);
    void RemoveImage(const tNetAddress& address);
    void Update();
    bool TestFlag(uint32_t n) const { return (m_uFlags >> n & 1) != 0; }
    uint32_t GetFlags() const { return m_uFlags; }
    uint32_t GetSynchCount() const { return static_cast<uint32_t>(m_nSynchCount); }
    int32_t GetLead() const { return m_nLead; }

    void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) override;

    using State = void (tNetResyncher::*)();
    void UpdateClosed();
    void UpdateOpen();
    void UpdateCheck1();
    void UpdateWaitSummaries();
    void UpdateSend1();
    void UpdateSend2();
    void UpdateSend3();
    void UpdateSend4();
    void UpdateSend5();
    void UpdateRecv1();
    void UpdateRecv2();
    void UpdateRecv3();
    void UpdateRecv4();
    void UpdateRecv5();
    void UpdateRestore1();
    void UpdateRestore2();
    void UpdateCleanUp();
    State GetState() const { return m_pState; }

private:
    struct Synch {
        tNetAddress address;
        uint32_t uTurn = 0;
        uint32_t uTime = 0;
        uint8_t aRandom[tNetSnapshot::kRandomStateSize] = {};
        uint32_t uLandSize = 0, uLandCrc = 0;
        uint32_t uSnapSize = 0, uSnapCrc = 0;
        uint8_t bSummary = 0;
        uint8_t bFin = 0;
        uint8_t uBit = 0;
        // Sender: what the peer said it holds of the stage after this one, from an ACK that
        // came ahead; taken over when the stage begins.
        uint8_t bNextHeld = 0;
        uint8_t aNextHeld[(kMaxChunks + 7) / 8] = {};
    };
    // What a transfer carries: the CRC table or a block of a snapshot.
    enum class Transfer { None, CrcTable, Landscape, TaskState };

    void Advance();
    void BeginCleanUp(bool failed);
    void EndCleanUp();
    // False when the block has more chunks than the tables hold.
    bool Reset(Transfer what, uint32_t size);
    bool ResetCrcTable(const tNetSnapshot& snapshot, tNetSnapshot::Block block);
    bool ResetBlock(tNetSnapshot::Block block);
    // Sender: a new stage starts from what the peers said they hold of it.
    void TakeNextHeld();
    void MarkEqualChunks(tNetSnapshot::Block block);
    bool AllHeld() const { return m_uChunksDone >= m_uChunkCount; }
    bool IsHeld(uint32_t i) const { return (m_pChunkFlags[i / 8] >> (i % 8) & 1) != 0; }
    void Hold(uint32_t i);
    const uint8_t* TransferBytes() const;
    Synch* FindSynch(const tNetAddress& address, int32_t* pIndex = nullptr);
    bool LacksSummary() const;
    void WriteHead(uint8_t* pPacket, uint8_t kind) const;
    void SendSynPacket();
    void SendSndPacket();
    void SendAckPacket();
    void SendFinPacket();
    // The receive states' checks; true when the state is left.
    bool ReceiverLeaves();
    void ChooseLead();

    State m_pState = &tNetResyncher::UpdateClosed;
    uint32_t m_uFlags = 1u << kResyncClosed;
    int32_t m_nRequest = kResyncRequestNone;
    tNetSession* m_pSession = nullptr;
    uint32_t m_uChunksDone = 0;
    uint32_t m_uChunkCount = 0;
    int32_t m_nSynchCount = 0;
    Synch m_aSynchs[kMaxPeers];
    int32_t m_nLead = -1;
    uint32_t m_uTurnCounter = 0;
    uint32_t m_uRecordedTurn = 0;
    uint8_t m_bForced = 0;
    bool m_bCaptureWanted = false;
    tNetSnapshot* m_pLocal = nullptr;
    tNetSnapshot* m_pWorking = nullptr;
    uint32_t m_uSynTimer = kNetNotArmed, m_uAckTimer = kNetNotArmed, m_uSndTimer = kNetNotArmed,
             m_uFinTimer = kNetNotArmed;
    uint8_t m_uPrevious = 0, m_uCurrent = 1, m_uNext = 2;
    uint8_t* m_pChunkFlags = nullptr;
    // The CRC table as it travels: 4 bytes a chunk, low byte first.
    uint8_t* m_pCrcTable = nullptr;
    Transfer m_Transfer = Transfer::None;
    uint32_t m_uTransferSize = 0;
    uint32_t m_uDeadline = kNetNotArmed;
};
