// The match's snapshot as the network resyncher sees it: group 2 of the task tree and the
// landscape mask, with both checksums taken when a capture completes.
#pragma once
#include <cstdint>

#include "game/match/GameSnapshot.h"
#include "net/session/tNetSnapshot.h"

class NetGameSnapshot final : public tNetSnapshot {
public:
    HRESULT Capture() override;
    // E_FAIL only while the task service is busy (worth another try); a buffer that does not
    // fit the tree, a block its task refuses or an empty buffer give E_INVALIDARG.
    HRESULT Restore() override;
    bool IsComplete() const override { return m_Snapshot.IsComplete(); }
    HRESULT GetResult() const override { return m_Snapshot.GetResult(); }
    HRESULT CopyFrom(const tNetSnapshot& other) override;
    uint32_t GetTime() const override { return m_Snapshot.GetTime(); }
    const uint8_t* GetData(Block block) const override;
    uint32_t GetSize(Block block) const override;
    uint32_t GetCrc(Block block) const override;
    HRESULT Resize(Block block, uint32_t size) override;
    HRESULT Write(Block block, uint32_t offset, uint32_t length, const uint8_t* pBytes) override;
    uint32_t ComputeChunkCrcs(Block block, uint32_t* pOut, uint32_t capacity, uint32_t chunkLength) const override;
    void CompareTaskStates(const tNetSnapshot& other) const override;

    GameSnapshot& Get() { return m_Snapshot; }

private:
    static constexpr uint8_t kFlags = kSnapshotChecksums | kSnapshotGroup2;
    GameSnapshot m_Snapshot;
};
