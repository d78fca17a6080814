/*
 * Holds a game state as two byte buffers, the task tree's blocks and the landscape mask, and moves
 * them to and from the running game. Capture and Restore handle the landscape immediately but
 * queue the task blocks with the task manager, which reports back through the static callbacks.
 * While m_bPending is set the manager works on m_TaskState, so new requests, resizes, writes and
 * copies are refused. A snapshot can also be filled piecewise through the resize and write
 * methods, checked by checksum and then restored.
 */
#include "game/match/GameSnapshot.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "game/framework/TaskMan.h"
#include "game/world/LandscapeMan.h"
#include "src/core/object/QimDebug.h"

// The running value is fed back into zlib, so the pieces give the same result as one pass. An
// empty buffer gives 0 and its pointer is not read.
uint32_t SnapshotCrc32(const uint8_t* pBytes, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {  // zlib takes 32-bit lengths
        const uInt n = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        crc = crc32(crc, pBytes, n);
        pBytes += n;
        size -= n;
    }
    return static_cast<uint32_t>(crc);
}

namespace {

// Both groups: the largest snapshot the tree can restore.
constexpr uint8_t kAllGroups = kTaskGroupReplay | kTaskGroupTurn;

// A return of 0 means either an empty buffer or a refusal because the output is missing or too
// small; nothing is written then. For 10 bytes in chunks of 4, the entries cover bytes 0-3, 4-7
// and 8-9. A chunk length of 0 makes one entry over the whole buffer.
uint32_t ChunkCrcs(const std::vector<uint8_t>& buffer, uint32_t* pOut, uint32_t capacity, uint32_t chunkLength)
{
    const uint32_t size = static_cast<uint32_t>(buffer.size());
    const uint32_t entries = GameSnapshot::ChunkCount(size, chunkLength);
    if (entries > capacity || (entries > 0 && !pOut)) return 0;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint32_t start = i * chunkLength;  // 0 for the one remainder entry of length 0
        const uint32_t length = chunkLength == 0 ? size : std::min(chunkLength, size - start);
        pOut[i] = SnapshotCrc32(buffer.data() + start, length);
    }
    return entries;
}

}  // namespace

GameSnapshot::~GameSnapshot() { Free(); }

// The turn group wins when both group bits are set; with neither bit the group is 0.
uint8_t GameSnapshot::GroupOf(uint8_t flags)
{
    if (flags & kSnapshotGroup2) return kTaskGroupTurn;
    if (flags & kSnapshotGroup1) return kTaskGroupReplay;
    return 0;
}

void GameSnapshot::Free()
{
    // The task service would otherwise write into, or read from, the freed buffer.
    if (m_bPending && g_pTaskMan && g_pTaskMan->m_pDoneData == this) g_pTaskMan->CancelRequest();
    m_bPending = false;
    // Swapping with an empty vector releases the memory, which clear() would not promise.
    std::vector<uint8_t>().swap(m_TaskState);
    std::vector<uint8_t>().swap(m_Landscape);
    std::vector<uint8_t>().swap(m_KeptLandscape);
}

HRESULT GameSnapshot::Capture(uint8_t flags, uint32_t landscapeFlag)
{
    if (!g_pTaskMan || g_pTaskMan->IsRequestPending() || m_bPending) return E_FAIL;
    m_uFlags = flags & ~kSnapshotComplete;
    if (g_pLandscapeMan && g_pLandscapeMan->GetLandscape()) {
        // The product is formed in 64 bits and capped, because SaveMask takes a 32-bit length.
        const uint64_t capacity = uint64_t{g_pLandscapeMan->GetCellCount()} * BaseLandscape::kMaskBytesPerCell;
        m_Landscape.assign(static_cast<size_t>(std::min<uint64_t>(capacity, UINT32_MAX)), 0);
        const uint32_t written = g_pLandscapeMan->GetLandscape()->SaveMask(
            m_Landscape.data(), static_cast<uint32_t>(m_Landscape.size()), landscapeFlag != 0);
        // Cuts the buffer to the bytes really written; the minimum keeps it from growing past what
        // was allocated.
        m_Landscape.resize(std::min<size_t>(written, m_Landscape.size()));
        m_Landscape.shrink_to_fit();
    }
    const uint8_t group = GroupOf(m_uFlags);
    m_TaskState.assign(g_pTaskMan->GetSnapshotSize(group), 0);
    m_uLandscapeCrc = m_uTaskStateCrc = 0;
    HRESULT hr = g_pTaskMan->RequestSnapshot(group, m_TaskState.data(), GetTaskStateSize(), &OnCaptureDone, this,
                                            &OnTreeResized);
    // Set only for an accepted request, so a refused one leaves the snapshot free for another try.
    m_bPending = QIM_SUCCEEDED(hr);
    return hr;
}

HRESULT GameSnapshot::Restore(uint8_t flags, uint32_t landscapeFlag)
{
    if (m_bPending) return E_FAIL;
    m_uFlags = flags & ~kSnapshotComplete;
    // S_FALSE is a success code: a caller must compare with S_OK to learn that nothing was
    // restored. The landscape is left alone and the complete bit stays clear.
    if (m_TaskState.empty()) return S_FALSE;
    if (!g_pTaskMan || g_pTaskMan->IsRequestPending()) return E_FAIL;
    const uint8_t group = GroupOf(m_uFlags);
    // Everything is checked before the landscape changes, so a refused restore changes nothing;
    // it counts as done, so that whoever waits for it goes on.
    BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    // A landscape without cells is treated as none, which skips both the size check and the mask
    // load.
    if (land && land->GetCellCount() == 0) land = nullptr;
    HRESULT hr = S_OK;
    if (land && uint64_t{GetLandscapeSize()} != uint64_t{land->GetCellCount()} * BaseLandscape::kMaskBytesPerCell) {
        WriteDebugOutputF("GameSnapshot: restore refused, a landscape part of %u bytes for a mask of %u\n",
                          GetLandscapeSize(), land->GetCellCount() * BaseLandscape::kMaskBytesPerCell);
        hr = E_INVALIDARG;
    }
    if (QIM_SUCCEEDED(hr)) hr = g_pTaskMan->CheckBlocks(group, m_TaskState.data(), GetTaskStateSize());
    if (QIM_FAILED(hr)) {
        // m_KeptLandscape is still empty at this point, so the handler loads no mask and only
        // records the result.
        OnRestoreDone(this, hr);
        return hr;
    }
    if (land) {
        // Kept until the end of the tick: should the tree change size meanwhile, the blocks are
        // refused then and the landscape goes back to this.
        m_KeptLandscape.assign(m_Landscape.size(), 0);
        land->SaveMask(m_KeptLandscape.data(), GetLandscapeSize(), false);
        land->LoadMask(m_Landscape.data(), GetLandscapeSize(), landscapeFlag != 0);
    }
    hr = g_pTaskMan->RequestRestore(group, m_TaskState.data(), GetTaskStateSize(), &OnRestoreDone, this);
    m_bPending = QIM_SUCCEEDED(hr);
    // The landscape has already changed by now, so a refused request goes through the handler to
    // load the kept mask back.
    if (!m_bPending) OnRestoreDone(this, hr);
    return hr;
}

// Also the last step of a restore. With the checksum flag, a successful result replaces both
// stored checksums with those of the current buffers, so a comparison with values set from
// elsewhere has to come before Restore.
void GameSnapshot::OnCaptureDone(void* pData, HRESULT result)
{
    GameSnapshot* self = static_cast<GameSnapshot*>(pData);
    self->m_bPending = false;
    self->m_hrResult = result;
    // Set on failure too: complete means finished, and m_hrResult tells whether it worked.
    self->m_uFlags |= kSnapshotComplete;
    if (QIM_SUCCEEDED(result) && (self->m_uFlags & kSnapshotChecksums))
        self->ComputeCrcs(&self->m_uLandscapeCrc, &self->m_uTaskStateCrc);
}

void GameSnapshot::OnRestoreDone(void* pData, HRESULT result)
{
    GameSnapshot* self = static_cast<GameSnapshot*>(pData);
    BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    // A kept mask exists only if Restore had already loaded the new one, so its presence marks a
    // landscape that must be put back.
    if (QIM_FAILED(result) && land && !self->m_KeptLandscape.empty())
        land->LoadMask(self->m_KeptLandscape.data(), static_cast<uint32_t>(self->m_KeptLandscape.size()), false);
    std::vector<uint8_t>().swap(self->m_KeptLandscape);
    OnCaptureDone(pData, result);
}

// Tasks came or went during the tick: the blocks saved at its end take the tree's new size.
uint8_t* GameSnapshot::OnTreeResized(void* pData, uint32_t size)
{
    GameSnapshot* self = static_cast<GameSnapshot*>(pData);
    // This may move the buffer, so the new address is returned for the task manager to use from
    // here on.
    self->m_TaskState.assign(size, 0);
    return self->m_TaskState.data();
}

uint32_t GameSnapshot::GetTime() const
{
    // A buffer shorter than the header has no time field and gives 0. The copy by memcpy avoids an
    // unaligned read.
    if (m_TaskState.size() < kSnapshotHeaderSize) return 0;
    uint32_t time;
    std::memcpy(&time, m_TaskState.data() + 24, sizeof(time));
    return time;
}

// Bytes within the new size are kept and added ones are zero. The limit is checked before the
// allocation, so an oversized length costs no memory.
HRESULT GameSnapshot::Resize(std::vector<uint8_t>& buffer, uint32_t size, uint32_t limit)
{
    if (m_bPending) return E_FAIL;
    if (size > limit) return E_INVALIDARG;
    buffer.resize(size, 0);
    return S_OK;
}

HRESULT GameSnapshot::ResizeLandscapeData(uint32_t size)
{
    // Without a landscape manager the limit is 0, and only a size of 0 is accepted.
    const uint64_t limit = g_pLandscapeMan ? uint64_t{g_pLandscapeMan->GetCellCount()} * BaseLandscape::kMaskBytesPerCell : 0;
    return Resize(m_Landscape, size, static_cast<uint32_t>(std::min<uint64_t>(limit, UINT32_MAX)));
}

HRESULT GameSnapshot::ResizeTaskStateData(uint32_t size)
{
    return Resize(m_TaskState, size, g_pTaskMan ? g_pTaskMan->GetSnapshotSize(kAllGroups) : kSnapshotHeaderSize);
}

HRESULT GameSnapshot::Write(std::vector<uint8_t>& buffer, uint32_t offset, uint32_t length, const uint8_t* pBytes)
{
    if (m_bPending) return E_FAIL;
    // Added in 64 bits so the sum cannot wrap: offset 0xFFFFFFF0 with length 0x20 gives
    // 0x100000010 and is refused, where 32 bits would give 0x10. The range is checked even for a
    // zero length.
    if (uint64_t{offset} + length > buffer.size()) return E_INVALIDARG;
    if (length == 0) return S_OK;
    if (!pBytes) return E_POINTER;
    std::memcpy(buffer.data() + offset, pBytes, length);
    return S_OK;
}

HRESULT GameSnapshot::WriteLandscapeData(uint32_t offset, uint32_t length, const uint8_t* pBytes)
{
    return Write(m_Landscape, offset, length, pBytes);
}

HRESULT GameSnapshot::WriteTaskStateData(uint32_t offset, uint32_t length, const uint8_t* pBytes)
{
    return Write(m_TaskState, offset, length, pBytes);
}

void GameSnapshot::ComputeCrcs(uint32_t* pLandscapeCrc, uint32_t* pTaskStateCrc) const
{
    if (pLandscapeCrc) *pLandscapeCrc = SnapshotCrc32(m_Landscape.data(), m_Landscape.size());
    if (pTaskStateCrc) *pTaskStateCrc = SnapshotCrc32(m_TaskState.data(), m_TaskState.size());
}

bool GameSnapshot::VerifyCrcs() const
{
    // Two zeros stand for checksums that were never set and pass unchecked. If just one is zero,
    // both are compared.
    if (m_uLandscapeCrc == 0 && m_uTaskStateCrc == 0) return true;
    uint32_t landscape, tasks;
    ComputeCrcs(&landscape, &tasks);
    return landscape == m_uLandscapeCrc && tasks == m_uTaskStateCrc;
}

uint32_t GameSnapshot::ChunkCount(uint32_t size, uint32_t chunkLength)
{
    const uint32_t whole = chunkLength == 0 ? 0 : size / chunkLength;
    // Counts the remainder without rounding up first, which could overflow near the 32-bit limit.
    // A size of 10 in chunks of 4 has 2 whole ones and 2 bytes over, giving 3; a size of 8 gives
    // 2.
    return whole + (size - whole * chunkLength > 0 ? 1 : 0);
}

uint32_t GameSnapshot::ComputeLandscapeChunkCrcs(uint32_t* pOut, uint32_t capacity, uint32_t chunkLength) const
{
    return ChunkCrcs(m_Landscape, pOut, capacity, chunkLength);
}

uint32_t GameSnapshot::ComputeTaskStateChunkCrcs(uint32_t* pOut, uint32_t capacity, uint32_t chunkLength) const
{
    return ChunkCrcs(m_TaskState, pOut, capacity, chunkLength);
}

HRESULT GameSnapshot::CopyFrom(const GameSnapshot& other)
{
    if (&other == this) return S_OK;
    // Either side may have its task buffer in use by the task manager, so both must be at rest.
    // m_hrResult is not copied, though the complete bit comes along in the flags.
    if (m_bPending || other.m_bPending) return E_FAIL;
    m_uFlags = other.m_uFlags;
    m_TaskState = other.m_TaskState;
    m_Landscape = other.m_Landscape;
    m_uLandscapeCrc = other.m_uLandscapeCrc;
    m_uTaskStateCrc = other.m_uTaskStateCrc;
    return S_OK;
}

void GameSnapshot::CompareTaskStates(const GameSnapshot& other) const
{
    const uint8_t group = GroupOf(m_uFlags);
    // Snapshots of different groups are not compared. The other snapshot is passed first and this
    // one second.
    if (!g_pTaskMan || group != GroupOf(other.m_uFlags)) return;
    g_pTaskMan->CompareSnapshots(group, other.GetTaskStateData(), other.GetTaskStateSize(), GetTaskStateData(),
                                 GetTaskStateSize());
}
