#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "src/core/object/QimAlloc.h"

// Threads allocate at once (the logic thread beside the main one): the count misses none.
TEST(QimAllocThreads, AllocationsFromSeveralThreadsAreAllCounted)
{
    constexpr int kThreads = 4, kRounds = 1000;
    const uint64_t before = QimAllocationCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kRounds; ++i) QimFree(QimRealloc(QimMalloc(8), 32));
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(QimAllocationCount() - before, uint64_t{2 * kThreads * kRounds});
}

// A thread's allocations count at once, while it still runs, and still count after it ended.
TEST(QimAllocThreads, AThreadsAllocationsCountWhileItRuns)
{
    std::mutex lock;
    std::condition_variable changed;
    bool allocated = false, checked = false;
    const uint64_t before = QimAllocationCount();
    std::thread thread([&] {
        for (int i = 0; i < 10; ++i) QimFree(QimMalloc(16));
        std::unique_lock<std::mutex> hold(lock);
        allocated = true;
        changed.notify_all();
        changed.wait(hold, [&] { return checked; });
    });
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return allocated; });
        EXPECT_EQ(QimAllocationCount() - before, 10u);
        checked = true;
        changed.notify_all();
    }
    thread.join();
    EXPECT_EQ(QimAllocationCount() - before, 10u);
}
