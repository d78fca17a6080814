#include "QimAlloc.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

// Any thread allocates (the logic thread, loaders, the rating prompt). Each thread counts in a
// word that only it writes, with a plain load and store: a locked increment per allocation
// costs as much as a small allocation and stalls the allocating loop around it. The count
// sums the words of the living threads and what the ended ones left.
enum class CountState : uint8_t { kUnlisted, kListed, kEnded };

struct ThreadCount {
    std::atomic<uint64_t> uCount{0};
    ThreadCount* pNext = nullptr;
    CountState state = CountState::kUnlisted;
};

constinit thread_local ThreadCount t_count;
constinit std::mutex s_listLock;
constinit ThreadCount* s_pThreads = nullptr;     // the listed threads, under the lock
constinit std::atomic<uint64_t> s_uEnded{0};     // counts of ended threads, and their last allocations

// Ends with its thread: the thread's count moves to the ended total.
struct ThreadCountEnd {
    ~ThreadCountEnd()
    {
        std::lock_guard<std::mutex> lock(s_listLock);
        for (ThreadCount** link = &s_pThreads; *link; link = &(*link)->pNext) {
            if (*link != &t_count) continue;
            *link = t_count.pNext;
            break;
        }
        s_uEnded.fetch_add(t_count.uCount.load(std::memory_order_relaxed), std::memory_order_relaxed);
        t_count.state = CountState::kEnded;
    }
};

[[gnu::noinline]] void CountFirstOrLast()
{
    if (t_count.state == CountState::kEnded) {
        // Allocations of the thread's own end, after its count has gone.
        s_uEnded.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s_listLock);
        t_count.pNext = s_pThreads;
        s_pThreads = &t_count;
        t_count.state = CountState::kListed;
    }
    [[maybe_unused]] static thread_local ThreadCountEnd s_end;
    t_count.uCount.store(1, std::memory_order_relaxed);
}

inline void CountAllocation()
{
    if (t_count.state != CountState::kListed) [[unlikely]] {
        CountFirstOrLast();
        return;
    }
    t_count.uCount.store(t_count.uCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

}  // namespace

uint64_t QimAllocationCount()
{
    std::lock_guard<std::mutex> lock(s_listLock);
    uint64_t n = s_uEnded.load(std::memory_order_relaxed);
    for (const ThreadCount* t = s_pThreads; t; t = t->pNext) n += t->uCount.load(std::memory_order_relaxed);
    return n;
}

void* QimMalloc(int32_t size, int32_t)
{
    // The platform refuses the widened negative sizes; refuse them here so that no allocator
    // (or sanitizer runtime) ever sees a request of 2^64 - 1 bytes.
    CountAllocation();
    if (size < 0) return nullptr;
    return std::malloc(static_cast<size_t>(size));
}

void* QimRealloc(void* block, int32_t size, int32_t)
{
    CountAllocation();
    if (size < 0) return nullptr;
    return std::realloc(block, static_cast<size_t>(size));
}

XVolatileMem* GetVolatileMem()
{
    static XVolatileMem* s_pMem = new XVolatileMem;  // lives for the whole run
    return s_pMem;
}
