/*
 * Keeps a test game's landscape and task state in byte vectors and saves or restores them in two
 * stages. Capture and Restore handle the landscape at once and queue the snapshot with the game;
 * the game's Tick then completes the task state. The queue holds plain pointers, so a snapshot
 * must outlive the tick that completes it. The block methods let a snapshot also be filled piece
 * by piece or copied from another.
 */
#include "tests/net/NetTestSnapshot.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace {

uint32_t Crc(const uint8_t* p, uint32_t n) { return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), p, n)); }

}  // namespace

std::vector<uint8_t> NetTestPattern(uint32_t n, uint32_t seed)
{
    std::vector<uint8_t> b(n);
    uint32_t x = seed;
    // The same seed gives the same bytes. The top byte is taken because the low bits of such a
    // generator repeat after short periods.
    for (uint8_t& v : b) v = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    return b;
}

void NetTestGame::Tick()
{
    std::vector<NetTestSnapshot*> due;
    // Emptying the list first means each request is completed once.
    due.swap(pending);
    for (NetTestSnapshot* s : due) s->Complete();
}

HRESULT NetTestSnapshot::Capture()
{
    if (m_Game.bBusy) return E_FAIL;
    m_bComplete = false;
    m_bRestoring = false;
    // The landscape is copied now but the task state only at the tick, so a task-state change in
    // between is still captured.
    m_Landscape = m_Game.landscape;
    m_Game.pending.push_back(this);
    return S_OK;
}

HRESULT NetTestSnapshot::Restore()
{
    if (m_Game.bBusy) return E_FAIL;
    // Checked before anything changes, so a refused restore leaves the game as it was.
    if (m_TaskState.size() != m_Game.taskState.size()) return E_INVALIDARG;
    m_bComplete = false;
    m_bRestoring = true;
    m_Game.landscape = m_Landscape;
    m_Game.pending.push_back(this);
    return S_OK;
}

void NetTestSnapshot::Complete()
{
    if (m_bRestoring) {
        m_Game.taskState = m_TaskState;
        ++m_Game.nRestores;
    } else {
        m_TaskState = m_Game.taskState;
        // Checksums are computed only when a capture completes; Resize and Write leave them alone.
        m_aCrc[kLandscape] = Crc(m_Landscape.data(), GetSize(kLandscape));
        m_aCrc[kTaskState] = Crc(m_TaskState.data(), GetSize(kTaskState));
    }
    m_bComplete = true;
}

HRESULT NetTestSnapshot::CopyFrom(const tNetSnapshot& other)
{
    if (m_Game.bBusy) return E_FAIL;
    for (Block b : {kLandscape, kTaskState}) {
        Of(b).assign(other.GetData(b), other.GetData(b) + other.GetSize(b));
        // Takes over the other's checksum without computing it from the copied bytes.
        m_aCrc[b] = other.GetCrc(b);
    }
    m_bComplete = other.IsComplete();
    return S_OK;
}

uint32_t NetTestSnapshot::GetTime() const
{
    // The time is bytes 24 to 27, so a shorter state reads as 0.
    if (m_TaskState.size() < 28) return 0;
    uint32_t t = 0;
    std::memcpy(&t, m_TaskState.data() + 24, 4);
    return t;
}

HRESULT NetTestSnapshot::Resize(Block block, uint32_t size)
{
    if (size > m_Game.uSizeLimit) return E_INVALIDARG;
    // Growth is filled with zeros and shrinking cuts the end.
    Of(block).resize(size, 0);
    return S_OK;
}

HRESULT NetTestSnapshot::Write(Block block, uint32_t offset, uint32_t length, const uint8_t* pBytes)
{
    std::vector<uint8_t>& b = Of(block);
    // Subtracting avoids the overflow that offset + length could have. In a block of 100, offset
    // 90 with length 20 fails since only 10 remain.
    if (offset > b.size() || length > b.size() - offset) return E_INVALIDARG;
    std::memcpy(b.data() + offset, pBytes, length);
    return S_OK;
}

uint32_t NetTestSnapshot::ComputeChunkCrcs(Block block, uint32_t* pOut, uint32_t capacity, uint32_t chunkLength) const
{
    const std::vector<uint8_t>& b = Of(block);
    // Rounds up: 10 bytes in chunks of 4 give three checksums, over 4, 4 and 2 bytes. The chunk
    // length must not be zero. A result of 0 means an empty block or too little capacity.
    const uint32_t n = static_cast<uint32_t>((b.size() + chunkLength - 1) / chunkLength);
    if (n > capacity) return 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t start = i * chunkLength;
        const uint32_t length = static_cast<uint32_t>(b.size()) - start < chunkLength ? static_cast<uint32_t>(b.size()) - start : chunkLength;
        pOut[i] = Crc(b.data() + start, length);
    }
    return n;
}

void NetTestSnapshot::CompareTaskStates(const tNetSnapshot& other) const
{
    uint32_t differ = 0;
    // Only the common length is compared; a difference in size is not counted.
    const uint32_t n = GetSize(kTaskState) < other.GetSize(kTaskState) ? GetSize(kTaskState) : other.GetSize(kTaskState);
    for (uint32_t i = 0; i < n; ++i) differ += m_TaskState[i] != other.GetData(kTaskState)[i];
    std::printf("%u task-state bytes differ\n", differ);
}
