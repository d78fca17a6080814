/*
 * Exercises QimPtrArray as an owning container: how capacity and growth step move, the hard limit
 * of 65535 elements, and which references are dropped on shrinking, erasing and copying. Ownership
 * is observed through the class's live count, since an object that only the array holds dies when
 * its element goes.
 */
#include <gtest/gtest.h>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "tests/core/object/TestClasses.h"
#include "tests/support/TestEngine.h"

namespace {

class QimPtrArrayTest : public EngineTest {
protected:
    void QueueTestClasses() override { QimClass::QueueRegistration(TestTwoFaces::GetClassObject()); }
    static IUnknown* Make() { return QimCreateInstance(CLSID_TestTwoFaces); }
    static uint32_t Live() { return TestTwoFaces::GetClassObject()->GetLiveCount(); }
};

TEST_F(QimPtrArrayTest, GrowthFollowsTheStep)
{
    QimPtrArray<IUnknown> a;
    EXPECT_EQ(a.GetCapacity(), 0);
    // The cases run in order on one array, each starting from the state the last one left. The
    // expected values fit this rule: round n up to a multiple of the current step, then double the
    // step. Reserve(40) starts at capacity 16 and step 32, giving 64 and 64; Reserve(8) fits
    // already and changes neither.
    EXPECT_EQ(a.GetGrowthStep(), 4);
    // (n, capacity after Reserve(n), step after)
    const struct { uint32_t n, capacity, step; } cases[] = {
        {1, 4, 8}, {5, 8, 16}, {8, 8, 16}, {9, 16, 32}, {40, 64, 64}, {65, 128, 128},
    };
    for (auto c : cases) {
        ASSERT_TRUE(a.Reserve(c.n));
        EXPECT_EQ(a.GetCapacity(), c.capacity) << "Reserve(" << c.n << ")";
        EXPECT_EQ(a.GetGrowthStep(), c.step) << "Reserve(" << c.n << ")";
        EXPECT_EQ(a.GetCount(), 0u);
    }
}

TEST_F(QimPtrArrayTest, CapacityNeverPassesTheLimit)
{
    QimPtrArray<IUnknown> a;
    ASSERT_TRUE(a.Reserve(65000));
    EXPECT_LE(a.GetCapacity(), 65535);
    EXPECT_GE(a.GetCapacity(), 65000);
    ASSERT_TRUE(a.Reserve(65535));
    EXPECT_EQ(a.GetCapacity(), 65535);
    EXPECT_FALSE(a.Reserve(65536));
    EXPECT_FALSE(a.SetSize(65536));
    EXPECT_EQ(a.GetCapacity(), 65535);

    // A full array refuses one more element and changes nothing.
    QimPtr<IUnknown> obj = Make();
    ASSERT_TRUE(a.SetSize(65535));
    // The object sits in the last slot and slot 0 is null, so a refused insert that had already
    // shifted elements would show at either end.
    a.At(65534) = obj;
    EXPECT_EQ(a.Insert(0, obj), nullptr);
    EXPECT_EQ(a.Append(obj), nullptr);
    EXPECT_EQ(a.GetCount(), 65535u);
    EXPECT_EQ(a[65534], obj.get());
    EXPECT_EQ(a[0], nullptr);
}

TEST_F(QimPtrArrayTest, SetSizeReleasesExactlyTheDroppedElements)
{
    uint32_t live = Live();
    QimPtrArray<IUnknown> a;
    // Make returns an object with count 0, so the array's reference is the only one and dropping
    // the element destroys it.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(a.Append(Make()));
    EXPECT_EQ(Live(), live + 6);
    IUnknown* kept = a[1];
    uint16_t capacity = a.GetCapacity();
    ASSERT_TRUE(a.SetSize(2));
    EXPECT_EQ(Live(), live + 2);
    // Shrinking keeps the storage for reuse; only the elements go. RemoveAll further down also
    // sets the growth step back to its initial 4.
    EXPECT_EQ(a.GetCapacity(), capacity);
    EXPECT_EQ(a[1], kept);
    a.RemoveAll();
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(a.GetGrowthStep(), 4);
}

TEST_F(QimPtrArrayTest, InsertEraseAndCopy)
{
    uint32_t live = Live();
    {
        QimPtrArray<IUnknown> a;
        QimPtr<IUnknown> x = Make(), y = Make(), z = Make();
        a.Append(x);
        a.Append(z);
        ASSERT_NE(a.Insert(1, y), nullptr);
        ASSERT_EQ(a.GetCount(), 3u);
        EXPECT_EQ(a[0], x.get());
        EXPECT_EQ(a[1], y.get());
        EXPECT_EQ(a[2], z.get());
        EXPECT_EQ(a.Insert(4, x), nullptr) << "past the end";

        // The copy has its own element list: erasing x and y from a leaves b at three elements.
        QimPtrArray<IUnknown> b = a;
        a.Erase(0, 2);
        ASSERT_EQ(a.GetCount(), 1u);
        EXPECT_EQ(a[0], z.get());
        EXPECT_EQ(b.GetCount(), 3u);
        EXPECT_EQ(b[1], y.get());
    }
    // The inner scope has ended, so both arrays and x, y and z have given up their references, and
    // any surplus one would show as a higher live count.
    EXPECT_EQ(Live(), live);
}

}  // namespace
