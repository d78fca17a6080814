#include "src/core/object/QimAlloc.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace QimAllocCount {

constinit thread_local ThreadCount t_count;

namespace {

constinit std::mutex s_listLock;
constinit ThreadCount* s_pThreads = nullptr;  // the listed threads, under the lock
constinit std::atomic<uint64_t> s_uEnded{0};  // counts of ended threads, and their last allocations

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
        t_count.state = State::kEnded;
    }
};

}  // namespace

[[gnu::noinline]] void CountFirstOrLast()
{
    if (t_count.state == State::kEnded) {
        // Allocations of the thread's own end, after its count has gone.
        s_uEnded.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s_listLock);
        t_count.pNext = s_pThreads;
        s_pThreads = &t_count;
        t_count.state = State::kListed;
    }
    [[maybe_unused]] static thread_local ThreadCountEnd s_end;
    t_count.uCount.store(1, std::memory_order_relaxed);
}

}  // namespace QimAllocCount

uint64_t QimAllocationCount()
{
    using namespace QimAllocCount;
    std::lock_guard<std::mutex> lock(s_listLock);
    uint64_t n = s_uEnded.load(std::memory_order_relaxed);
    for (const ThreadCount* t = s_pThreads; t; t = t->pNext) n += t->uCount.load(std::memory_order_relaxed);
    return n;
}

void* QimRealloc(void* block, int32_t size, int32_t)
{
    QimAllocCount::Count();
    if (size < 0) return nullptr;
    return std::realloc(block, static_cast<size_t>(size));
}

XVolatileMem* GetVolatileMem()
{
    static XVolatileMem* s_pMem = new XVolatileMem;  // lives for the whole run
    return s_pMem;
}
