// For the state fuzzers: the input's bytes laid over a task's own saved block. A refused block
// leaves the task's bytes as they were; an accepted one is what the task saves after loading
// it, and the task is then restored, ticked five times, drawn once and saved again. Any
// difference aborts. Whether the block was loaded.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/framework/TaskObject.h"

inline bool OverlayStateBlock(TaskObject& task, const uint8_t* pData, size_t size)
{
    std::vector<uint8_t> block(task.GetStateSize()), before(block.size()), after(block.size());
    task.SaveState(before.data());
    block = before;
    std::memcpy(block.data(), pData, std::min(size, block.size()));
    if (!task.CheckState(block.data())) {
        task.SaveState(after.data());
        if (after != before) std::abort();
        return false;
    }
    task.LoadState(block.data());
    task.PostRestore();
    task.SaveState(after.data());
    if (after != block) std::abort();
    for (uint32_t t = 1; t <= 5; ++t) task.Update(20 * t);
    task.FrameUpdate(0);
    task.SaveState(after.data());
    return true;
}

// The same, and then the task's own block put back, so that its collision record is its own
// when the world goes.
inline void OverlayAndPutBack(TaskObject& task, const uint8_t* pData, size_t size)
{
    std::vector<uint8_t> own(task.GetStateSize());
    task.SaveState(own.data());
    if (OverlayStateBlock(task, pData, size)) task.LoadState(own.data());
}
