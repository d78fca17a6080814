// The whole logical state of a match: the logic random generator's position, the game clock,
// the state block of every task of one snapshot group and the landscape's solid-pixel mask.
// Replays, turn hand-overs, saved asynchronous matches and the network resync carry them, so
// their buffers also arrive from peers and files and are checked before they are trusted.
#pragma once
#include <cstdint>
#include <vector>

#include "src/core/object/QimTypes.h"

// Bits of the flags byte.
constexpr uint8_t kSnapshotChecksums = 0x04;  // compute both checksums once the tick has run
constexpr uint8_t kSnapshotComplete = 0x08;
constexpr uint8_t kSnapshotGroup1 = 0x10;
constexpr uint8_t kSnapshotGroup2 = 0x20;

// CRC-32 of ISO 3309 / IEEE 802.3 (zlib's); 0 for no bytes.
uint32_t SnapshotCrc32(const uint8_t* pBytes, size_t size);

class GameSnapshot {
public:
    GameSnapshot() = default;
    ~GameSnapshot();
    GameSnapshot(const GameSnapshot&) = delete;
    GameSnapshot& operator=(const GameSnapshot&) = delete;

    // Group 2 when bit 5 is set, else 1 when bit 4 is set, else 0 (no task takes part).
    static uint8_t GroupOf(uint8_t flags);

    // Frees both buffers; a request still pending for this snapshot is withdrawn first.
    void Free();
    bool IsComplete() const { return (m_uFlags & kSnapshotComplete) != 0; }
    bool IsPending() const { return m_bPending; }
    // How the last capture or restore ended once complete: S_OK, or why it was refused.
    HRESULT GetResult() const { return m_hrResult; }

    // The landscape now, the task states at the end of the next tick. E_FAIL without a task
    // service or while it has a request pending.
    HRESULT Capture(uint8_t flags, uint32_t landscapeFlag);
    // The landscape now, the task states at the end of the next tick. Refused at the call, with
    // nothing changed and the snapshot complete with the refusal as its result, when a block
    // does not pass its task's check, the buffer does not fit the tree or the landscape part is
    // not the mask's length (E_INVALIDARG for a length, E_FAIL for a block); refused at the end
    // of the tick, with the landscape put back as it was, when the tree changed size meanwhile.
    // S_FALSE without a task-state buffer: nothing changes, not even the landscape.
    HRESULT Restore(uint8_t flags, uint32_t landscapeFlag);

    // The game time stored in the task states; 0 for a buffer too short to hold one.
    uint32_t GetTime() const;
    const uint8_t* GetTaskStateData() const { return m_TaskState.data(); }
    uint32_t GetTaskStateSize() const { return static_cast<uint32_t>(m_TaskState.size()); }
    const uint8_t* GetLandscapeData() const { return m_Landscape.data(); }
    uint32_t GetLandscapeSize() const { return static_cast<uint32_t>(m_Landscape.size()); }

    // For snapshots from a peer or a file. Sizes above what the current tree (or landscape)
    // can restore, and writes past the size, are refused with E_INVALIDARG; E_FAIL while a
    // request of this snapshot is pending. New bytes are zero.
    HRESULT ResizeLandscapeData(uint32_t size);
    HRESULT ResizeTaskStateData(uint32_t size);
    HRESULT WriteLandscapeData(uint32_t offset, uint32_t length, const uint8_t* pBytes);
    HRESULT WriteTaskStateData(uint32_t offset, uint32_t length, const uint8_t* pBytes);

    void ComputeCrcs(uint32_t* pLandscapeCrc, uint32_t* pTaskStateCrc) const;
    // True when no checksums are stored; otherwise whether both still match.
    bool VerifyCrcs() const;
    // One checksum per chunk of the length, and one for the bytes left after the last whole
    // chunk. Returns the entries written, or 0 (nothing written) when the capacity is short.
    uint32_t ComputeLandscapeChunkCrcs(uint32_t* pOut, uint32_t capacity, uint32_t chunkLength) const;
    uint32_t ComputeTaskStateChunkCrcs(uint32_t* pOut, uint32_t capacity, uint32_t chunkLength) const;
    static uint32_t ChunkCount(uint32_t size, uint32_t chunkLength);

    // E_FAIL while a request of either snapshot is pending.
    HRESULT CopyFrom(const GameSnapshot& other);
    // Diagnostic: prints the tasks whose blocks differ, for two snapshots of one group.
    void CompareTaskStates(const GameSnapshot& other) const;

    uint8_t m_uFlags = 0;
    uint32_t m_uLandscapeCrc = 0;
    uint32_t m_uTaskStateCrc = 0;

private:
    static void OnCaptureDone(void* pData, HRESULT result);
    static void OnRestoreDone(void* pData, HRESULT result);
    static uint8_t* OnTreeResized(void* pData, uint32_t size);
    HRESULT Resize(std::vector<uint8_t>& buffer, uint32_t size, uint32_t limit);
    HRESULT Write(std::vector<uint8_t>& buffer, uint32_t offset, uint32_t length, const uint8_t* pBytes);

    std::vector<uint8_t> m_TaskState;
    std::vector<uint8_t> m_Landscape;
    // The mask a pending restore replaced.
    std::vector<uint8_t> m_KeptLandscape;
    bool m_bPending = false;
    HRESULT m_hrResult = S_OK;
};
