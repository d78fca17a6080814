// The engine's allocation routines: thin layers over the platform allocator.
// Every block from them is given back with QimFree. A negative size (a caller's signal of an
// overflowing count) gives null; so does an exhausted allocator. No routine prints anything.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include <atomic>

namespace QimAllocCount {
// Any thread allocates (the logic thread, loaders, the rating prompt). Each thread counts in a
// word that only it writes, with a plain load and store: a locked increment per allocation
// costs as much as a small allocation and stalls the allocating loop around it. The count
// sums the words of the living threads and what the ended ones left.
enum class State : uint8_t { kUnlisted, kListed, kEnded };
struct ThreadCount {
    std::atomic<uint64_t> uCount{0};
    ThreadCount* pNext = nullptr;
    State state = State::kUnlisted;
};
extern constinit thread_local ThreadCount t_count;
// A thread's first allocation lists its count; those of its end count in the ended total.
void CountFirstOrLast();
// Inline: every object and array of a load allocates.
inline void Count()
{
    if (t_count.state != State::kListed) [[unlikely]] {
        CountFirstOrLast();
        return;
    }
    t_count.uCount.store(t_count.uCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
}  // namespace QimAllocCount

// The platform refuses the widened negative sizes; they are refused here so that no allocator
// (or sanitizer runtime) ever sees a request of 2^64 - 1 bytes.
inline void* QimMalloc(int32_t size, int32_t = 0)
{
    QimAllocCount::Count();
    if (size < 0) return nullptr;
    return std::malloc(static_cast<size_t>(size));
}
void* QimRealloc(void* block, int32_t size, int32_t unused = 0);
// The others are QimMalloc and free themselves, inline: every object and array of a load and
// of its release passes through them.
inline void* QimNew(int32_t size, int32_t = 0) { return QimMalloc(size); }
inline void* QimMallocEx(int32_t size, int32_t = 0, int32_t = 0) { return QimMalloc(size); }
inline void QimFree(void* block)
{
    if (block) std::free(block);
}
// How many allocations (QimNew, QimMalloc, QimMallocEx, QimRealloc) were asked for since the
// start: a loop that should allocate nothing after warm-up is checked by it.
uint64_t QimAllocationCount();

// Byte count of n elements of the given size, or -1 when it does not fit a signed 32-bit size.
inline int32_t QimArrayBytes(uint64_t count, uint64_t elementSize)
{
    uint64_t bytes = count * elementSize;
    if (elementSize != 0 && (bytes / elementSize != count || bytes > 0x7FFFFFFFu)) return -1;
    return static_cast<int32_t>(bytes);
}

// Static record of application state that the game tests; nothing sets its flags.
struct XVolatileMem {
    virtual int32_t Reserved0() { return 0; }
    virtual int32_t Reserved1() { return 0; }
    virtual ~XVolatileMem() = default;
    uint8_t abState[64] = {};
    int32_t iValue = -1;
    uint32_t uValue = 0;
    uint8_t bFlag0 = 0;
    uint8_t bFlag1 = 0;
    uint8_t bFlag2 = 0;
};
XVolatileMem* GetVolatileMem();
