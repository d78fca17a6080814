#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "src/core/object/QimAlloc.h"
#include "src/core/object/XBlockAllocator.h"

namespace {

bool Aligned(const void* p) { return reinterpret_cast<uintptr_t>(p) % 16 == 0; }

TEST(XBlockAllocatorTest, ARequestThatFillsTheRoomExactlyTakesANewBlock)
{
    XBlockAllocator a;
    auto* first = static_cast<uint8_t*>(a.Alloc(8191));  // 8192 > 8191: fits the first block
    ASSERT_NE(first, nullptr);
    auto* second = static_cast<uint8_t*>(a.Alloc(1));  // 1 byte left, not more than 1
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second >= first && second < first + 8192) << "served from a new block";
    std::memset(first, 0xAB, 8191);
    *second = 1;
    auto* third = static_cast<uint8_t*>(a.Alloc(100));
    EXPECT_EQ(third, second + 16) << "the new block serves next, from the next 16-byte boundary";
}

TEST(XBlockAllocatorTest, EveryResultStartsOnA16ByteBoundary)
{
    XBlockAllocator a;
    const uint64_t sizes[] = {0, 1, 3, 15, 16, 17, 33, 100, 7, 4000, 5000, 9000, 1, 2};
    std::vector<std::pair<uint8_t*, uint64_t>> pieces;
    for (uint64_t n : sizes) {
        auto* p = static_cast<uint8_t*>(a.Alloc(n));
        ASSERT_NE(p, nullptr) << n;
        EXPECT_TRUE(Aligned(p)) << n;
        std::memset(p, 0x5A, n);
        for (auto [q, m] : pieces) EXPECT_TRUE(p + n <= q || q + m <= p) << "pieces overlap";
        pieces.emplace_back(p, n);
    }
}

TEST(XBlockAllocatorTest, ALargeRequestGetsABlockOfExactlyItsSize)
{
    XBlockAllocator a;
    auto* small = static_cast<uint8_t*>(a.Alloc(100));
    auto* large = static_cast<uint8_t*>(a.Alloc(20000));
    ASSERT_NE(large, nullptr);
    std::memset(large, 0x11, 20000);
    // The large block is filled exactly, so it has no room: the next small request is served
    // by the older default block, right after the first request.
    auto* next = static_cast<uint8_t*>(a.Alloc(50));
    EXPECT_EQ(next, small + 112);
    // After a reset the large block (the newest) serves first while it has room.
    a.Reset();
    EXPECT_EQ(a.Alloc(30), large);
    EXPECT_EQ(a.Alloc(19000), large + 32);
    EXPECT_EQ(a.Alloc(2000), small) << "no room left in the large block: the default block";
}

TEST(XBlockAllocatorTest, ResetReturnsTheBeginOfTheNewestBlock)
{
    XBlockAllocator a;
    void* first = a.Alloc(10);
    a.Alloc(9000);  // a second block, 9000 bytes, in front
    void* third = a.Alloc(8180);  // more than the first block's room: a third block, newest
    a.Reset();
    EXPECT_EQ(a.Alloc(1), third);
    a.Reset();
    EXPECT_NE(a.Alloc(1), first);
}

TEST(XBlockAllocatorTest, RequestsNoBlockCanHoldGiveNull)
{
    XBlockAllocator a;
    EXPECT_EQ(a.Alloc(0x80000000ull), nullptr);
    EXPECT_EQ(a.Alloc(0x100000010ull), nullptr) << "no truncation to a small block";
    EXPECT_EQ(a.Alloc(~0ull), nullptr);
    EXPECT_EQ(a.AddBlock(-1), nullptr);
    EXPECT_EQ(a.AddBlock(INT32_MAX), nullptr);
    void* p = a.Alloc(64);
    EXPECT_NE(p, nullptr) << "the allocator still works";
}

TEST(XBlockAllocatorTest, AddBlockPutsAnEmptyBlockInFront)
{
    XBlockAllocator a;
    auto* block = static_cast<uint8_t*>(a.AddBlock(256));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(Aligned(block));
    EXPECT_EQ(a.Alloc(100), block);
    EXPECT_EQ(a.Alloc(100), block + 112);
    EXPECT_NE(a.Alloc(100), block + 224) << "32 bytes left are not enough";
}

TEST(XBlockAllocatorTest, ASecondIdenticalRoundReusesEveryBlockWithoutAllocating)
{
    XBlockAllocator a;
    // 40 rounds of 1000-byte pieces: 8 per 8192-byte block (8 x 1008 = 8064 < 8192, a ninth
    // has 128 bytes of room), so 5 blocks.
    std::vector<uint8_t*> first;
    for (int i = 0; i < 40; ++i) first.push_back(static_cast<uint8_t*>(a.Alloc(1000)));
    for (uint8_t* p : first) std::memset(p, 0x33, 1000);
    for (int round = 0; round < 3; ++round) {
        a.Reset();
        uint64_t before = QimAllocationCount();
        std::vector<uint8_t*> again;
        for (int i = 0; i < 40; ++i) again.push_back(static_cast<uint8_t*>(a.Alloc(1000)));
        EXPECT_EQ(QimAllocationCount(), before) << "round " << round;
        // The newest block serves first, then the older ones in turn: the same 40 pieces, the
        // blocks taken in the reverse order.
        std::vector<uint8_t*> sortedFirst = first, sortedAgain = again;
        std::sort(sortedFirst.begin(), sortedFirst.end());
        std::sort(sortedAgain.begin(), sortedAgain.end());
        EXPECT_EQ(sortedAgain, sortedFirst);
        EXPECT_EQ(again[0], first[32]) << "the fifth block, the newest, first";
        EXPECT_EQ(again[8], first[24]);
        EXPECT_EQ(again[32], first[0]) << "the oldest block last";
    }
}

TEST(XBlockAllocatorTest, ABlockIsRewoundOnlyOnceAfterAReset)
{
    XBlockAllocator a;
    auto* older = static_cast<uint8_t*>(a.Alloc(100));
    a.AddBlock(256);
    a.Reset();
    auto* front = static_cast<uint8_t*>(a.Alloc(200));  // the newest block
    auto* back = static_cast<uint8_t*>(a.Alloc(200));   // no room there: the older one, rewound
    EXPECT_EQ(back, older);
    auto* next = static_cast<uint8_t*>(a.Alloc(100));
    EXPECT_EQ(next, older + 208) << "moving on keeps what this round took";
    EXPECT_NE(front, nullptr);
}

}  // namespace
