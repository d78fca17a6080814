// What the resyncher needs of a state snapshot, given to it by its owner: the game's snapshot
// of the task tree and the landscape, or in tests a stand-in. A capture or restore completes
// at the task service's next tick; both are refused with E_FAIL while another request of the
// task service is pending (try again later), and a restore with E_INVALIDARG when the task
// block does not fit the tree.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

class tNetSnapshot {
public:
    enum Block { kLandscape, kTaskState };
    static constexpr uint32_t kRandomStateSize = 24;

    // Task group 2, with the CRC-32 of both blocks once complete.
    virtual HRESULT Capture() = 0;
    virtual HRESULT Restore() = 0;
    virtual bool IsComplete() const = 0;
    // How the last capture or restore ended once complete.
    virtual HRESULT GetResult() const = 0;
    virtual HRESULT CopyFrom(const tNetSnapshot& other) = 0;
    // The game time in the task-state header.
    virtual uint32_t GetTime() const = 0;
    virtual const uint8_t* GetData(Block block) const = 0;
    virtual uint32_t GetSize(Block block) const = 0;
    virtual uint32_t GetCrc(Block block) const = 0;
    // A size the game cannot restore is refused with E_INVALIDARG; new bytes are zero.
    virtual HRESULT Resize(Block block, uint32_t size) = 0;
    virtual HRESULT Write(Block block, uint32_t offset, uint32_t length, const uint8_t* pBytes) = 0;
    // The CRC-32 of every chunk of the block (the last one shorter); the entries written, 0 when
    // the capacity is short.
    virtual uint32_t ComputeChunkCrcs(Block block, uint32_t* pOut, uint32_t capacity, uint32_t chunkLength) const = 0;
    // Diagnostic: prints the differences of the task states.
    virtual void CompareTaskStates(const tNetSnapshot& other) const = 0;

protected:
    ~tNetSnapshot() = default;
};
