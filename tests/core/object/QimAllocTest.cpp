/*
 * Checks the allocator's edge cases: negative sizes give null, growing a block keeps its contents,
 * and overflowing array sizes become -1, which the allocation functions in turn refuse.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "src/core/object/QimAlloc.h"

TEST(QimAlloc, NullAndNegativeSizes)
{
    QimFree(nullptr);  // does nothing
    EXPECT_EQ(QimNew(-1), nullptr);
    EXPECT_EQ(QimMalloc(-1), nullptr);
    EXPECT_EQ(QimMallocEx(-1, 48, 0), nullptr);
    EXPECT_EQ(QimRealloc(nullptr, -1), nullptr);
    void* p = QimMalloc(16);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, 16);
    // From here q replaces p, so q alone is freed.
    void* q = QimRealloc(p, 64);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(q)[15], 0xAB);
    QimFree(q);
    QimFree(QimNew(100));
}

TEST(QimAlloc, ArrayByteCountsRefuseOverflow)
{
    EXPECT_EQ(QimArrayBytes(10, 8), 80);
    EXPECT_EQ(QimArrayBytes(0, 8), 0);
    // 0x10000000 * 8 is 0x80000000, one more than a signed 32-bit size can hold.
    EXPECT_EQ(QimArrayBytes(0x10000000u, 8), -1);
    EXPECT_EQ(QimArrayBytes(0x7FFFFFFFu, 1), 0x7FFFFFFF);
    // The product is 2 to the 64th, which would wrap to 0 in 64 bits.
    EXPECT_EQ(QimArrayBytes(1ull << 62, 4), -1);
}

TEST(QimAlloc, VolatileMemFlagsReadZero)
{
    XVolatileMem* m = GetVolatileMem();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->iValue, -1);
    EXPECT_EQ(m->bFlag1, 0);
    EXPECT_EQ(m->bFlag2, 0);
}
