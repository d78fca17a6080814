// A device's match state for the resyncher's tests, where the devices of one run share no task
// service: a landscape and a task-state block (its first 24 bytes the random state, bytes 24
// to 27 the game time), and snapshots of it that capture and restore at the game's next tick,
// as the task service does. The game can be made busy (captures and restores refused with
// E_FAIL), can refuse sizes above a limit, and refuses a restore whose task block does not fit
// its task states.
#pragma once
#include <cstdint>
#include <vector>

#include "net/session/tNetSnapshot.h"

class NetTestSnapshot;

// n bytes of a linear congruential sequence from the seed, for blocks that differ everywhere.
std::vector<uint8_t> NetTestPattern(uint32_t n, uint32_t seed);

struct NetTestGame {
    std::vector<uint8_t> landscape;
    std::vector<uint8_t> taskState;
    bool bBusy = false;
    uint32_t uSizeLimit = 1u << 20;
    uint32_t nRestores = 0;
    std::vector<NetTestSnapshot*> pending;
    // Completes the pending captures and restores.
    void Tick();
};

class NetTestSnapshot : public tNetSnapshot {
public:
    explicit NetTestSnapshot(NetTestGame& game) : m_Game(game) {}

    HRESULT Capture() override;
    HRESULT Restore() override;
    bool IsComplete() const override { return m_bComplete; }
    HRESULT GetResult() const override { return S_OK; }
    HRESULT CopyFrom(const tNetSnapshot& other) override;
    uint32_t GetTime() const override;
    const uint8_t* GetData(Block block) const override { return Of(block).data(); }
    uint32_t GetSize(Block block) const override { return static_cast<uint32_t>(Of(block).size()); }
    uint32_t GetCrc(Block block) const override { return m_aCrc[block]; }
    HRESULT Resize(Block block, uint32_t size) override;
    HRESULT Write(Block block, uint32_t offset, uint32_t length, const uint8_t* pBytes) override;
    uint32_t ComputeChunkCrcs(Block block, uint32_t* pOut, uint32_t capacity, uint32_t chunkLength) const override;
    void CompareTaskStates(const tNetSnapshot& other) const override;
    void Complete();

private:
    std::vector<uint8_t>& Of(Block block) { return block == kLandscape ? m_Landscape : m_TaskState; }
    const std::vector<uint8_t>& Of(Block block) const { return block == kLandscape ? m_Landscape : m_TaskState; }

    NetTestGame& m_Game;
    std::vector<uint8_t> m_Landscape, m_TaskState;
    uint32_t m_aCrc[2] = {};
    bool m_bComplete = false;
    bool m_bRestoring = false;
};
