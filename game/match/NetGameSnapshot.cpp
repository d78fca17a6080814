#include "game/match/NetGameSnapshot.h"

HRESULT NetGameSnapshot::Capture()
{
    return m_Snapshot.Capture(kFlags, 0);
}

HRESULT NetGameSnapshot::Restore()
{
    if (m_Snapshot.GetTaskStateSize() == 0) return E_INVALIDARG;
    const HRESULT hr = m_Snapshot.Restore(kFlags, 0);
    // A refusal at the call leaves the snapshot complete with the refusal as its result; only a
    // busy task service leaves it waiting.
    if (QIM_FAILED(hr) && m_Snapshot.IsComplete()) return E_INVALIDARG;
    return hr;
}

// Both snapshots of a match are the match's own; anything else has no place in its resync.
HRESULT NetGameSnapshot::CopyFrom(const tNetSnapshot& other)
{
    const NetGameSnapshot* pOther = dynamic_cast<const NetGameSnapshot*>(&other);
    return pOther ? m_Snapshot.CopyFrom(pOther->m_Snapshot) : E_INVALIDARG;
}

const uint8_t* NetGameSnapshot::GetData(Block block) const
{
    return block == kLandscape ? m_Snapshot.GetLandscapeData() : m_Snapshot.GetTaskStateData();
}

uint32_t NetGameSnapshot::GetSize(Block block) const
{
    return block == kLandscape ? m_Snapshot.GetLandscapeSize() : m_Snapshot.GetTaskStateSize();
}

uint32_t NetGameSnapshot::GetCrc(Block block) const
{
    return block == kLandscape ? m_Snapshot.m_uLandscapeCrc : m_Snapshot.m_uTaskStateCrc;
}

HRESULT NetGameSnapshot::Resize(Block block, uint32_t size)
{
    const HRESULT hr = block == kLandscape ? m_Snapshot.ResizeLandscapeData(size) : m_Snapshot.ResizeTaskStateData(size);
    // A pending request of this snapshot passes; the resyncher tries again.
    return hr == E_FAIL ? E_FAIL : hr;
}

HRESULT NetGameSnapshot::Write(Block block, uint32_t offset, uint32_t length, const uint8_t* pBytes)
{
    return block == kLandscape ? m_Snapshot.WriteLandscapeData(offset, length, pBytes)
                               : m_Snapshot.WriteTaskStateData(offset, length, pBytes);
}

uint32_t NetGameSnapshot::ComputeChunkCrcs(Block block, uint32_t* pOut, uint32_t capacity, uint32_t chunkLength) const
{
    return block == kLandscape ? m_Snapshot.ComputeLandscapeChunkCrcs(pOut, capacity, chunkLength)
                               : m_Snapshot.ComputeTaskStateChunkCrcs(pOut, capacity, chunkLength);
}

void NetGameSnapshot::CompareTaskStates(const tNetSnapshot& other) const
{
    GameSnapshot theirs;
    theirs.m_uFlags = kFlags;
    if (QIM_FAILED(theirs.ResizeTaskStateData(other.GetSize(kTaskState))) ||
        QIM_FAILED(theirs.WriteTaskStateData(0, other.GetSize(kTaskState), other.GetData(kTaskState))))
        return;
    m_Snapshot.CompareTaskStates(theirs);
}
