#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "QimAlloc.h"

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
