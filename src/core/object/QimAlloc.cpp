#include "QimAlloc.h"

#include <atomic>
#include <cstdlib>

namespace {
// Any thread allocates (the logic thread, loaders, the rating prompt): the count is atomic,
// and relaxed, since only its value matters.
std::atomic<uint64_t> s_uAllocations{0};
}  // namespace

uint64_t QimAllocationCount() { return s_uAllocations.load(std::memory_order_relaxed); }

void* QimMalloc(int32_t size, int32_t)
{
    // The platform refuses the widened negative sizes; refuse them here so that no allocator
    // (or sanitizer runtime) ever sees a request of 2^64 - 1 bytes.
    s_uAllocations.fetch_add(1, std::memory_order_relaxed);
    if (size < 0) return nullptr;
    return std::malloc(static_cast<size_t>(size));
}

void* QimRealloc(void* block, int32_t size, int32_t)
{
    s_uAllocations.fetch_add(1, std::memory_order_relaxed);
    if (size < 0) return nullptr;
    return std::realloc(block, static_cast<size_t>(size));
}

XVolatileMem* GetVolatileMem()
{
    static XVolatileMem* s_pMem = new XVolatileMem;  // lives for the whole run
    return s_pMem;
}
