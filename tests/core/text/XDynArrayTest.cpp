/*
 * Checks how XDynArray grows, resizes and refuses impossible sizes, mostly through its count and
 * its capacity, which change separately. The expected capacities are worked out by hand, so a
 * change to the growth rule breaks exact numbers here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "src/core/text/XDynArray.h"

namespace {

TEST(XDynArray, GrowAddsTheLargerOfTheRequestAndHalfTheCapacity)
{
    // Capacities after each single-element append, computed by hand:
    // c' = c + max(1, c / 2) starting from 0.
    const uint32_t expected[] = {1, 2, 3, 4, 6, 6, 9, 9, 9, 13};
    XDynArray<uint64_t> a;
    // 4 + 2 = 6, 6 + 3 = 9 and 9 + 4 = 13; a repeated value is an append that still had room.
    for (uint32_t i = 0; i < 10; ++i) {
        ASSERT_TRUE(a.PushBack(i * 11));
        EXPECT_EQ(a.GetCapacity(), expected[i]) << i;
    }
    EXPECT_EQ(a.GetCount(), 10u);
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(a[i], i * 11);

    // Grow adds to the capacity even with room left: 10 of 13 are used, and it becomes 13 + 6 =
    // 19.
    ASSERT_TRUE(a.Grow(2));  // max(2, 13 / 2 = 6) = 6
    EXPECT_EQ(a.GetCapacity(), 19u);
    ASSERT_TRUE(a.Grow(30));  // max(30, 9) = 30
    EXPECT_EQ(a.GetCapacity(), 49u);
    EXPECT_EQ(a.GetCount(), 10u) << "growing leaves the count alone";
    EXPECT_EQ(a[9], 99u);
}

TEST(XDynArray, ResizeTruncatesOrFills)
{
    XDynArray<uint64_t> a;
    ASSERT_TRUE(a.Resize(3, 7));
    EXPECT_EQ(a.GetCapacity(), 3u);
    ASSERT_TRUE(a.Resize(5, 8));  // grows by max(2, 1) = 2
    EXPECT_EQ(a.GetCapacity(), 5u);
    EXPECT_EQ(std::vector<uint64_t>(a.begin(), a.end()), (std::vector<uint64_t>{7, 7, 7, 8, 8}));
    ASSERT_TRUE(a.Resize(2, 9));
    EXPECT_EQ(std::vector<uint64_t>(a.begin(), a.end()), (std::vector<uint64_t>{7, 7}));
    EXPECT_EQ(a.GetCapacity(), 5u);
    // Slots 2 to 4 held 7, 8, 8 before the cut and must be filled anew. Six elements exceed the
    // capacity of 5, so the fill value must survive the move to a larger block.
    ASSERT_TRUE(a.Resize(6, a[0]));  // the fill value may be an element of the array itself
    EXPECT_EQ(std::vector<uint64_t>(a.begin(), a.end()), (std::vector<uint64_t>{7, 7, 7, 7, 7, 7}));
    a.Erase(0);
    EXPECT_EQ(a.GetCount(), 5u);
}

TEST(XDynArray, AnImpossibleSizeFailsAndChangesNothing)
{
    XDynArray<uint64_t> a;
    ASSERT_TRUE(a.PushBack(5));
    // In 32 bits the size would wrap: 0x40000001 elements of 8 bytes come to 0x200000008, which
    // would look like 8 bytes.
    EXPECT_FALSE(a.Grow(0x40000000u)) << "8 GB does not fit a 32-bit block size";
    EXPECT_FALSE(a.Resize(0xFFFFFFFFu, 1));
    EXPECT_EQ(a.GetCount(), 1u);
    EXPECT_EQ(a.GetCapacity(), 1u);
    EXPECT_EQ(a[0], 5u);
}

}  // namespace
