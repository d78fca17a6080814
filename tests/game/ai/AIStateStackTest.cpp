// The plan stack: last in first out, its bounds, and pops and peeks past its ends.
#include <gtest/gtest.h>

#include "game/ai/AIStateStack.h"

namespace {

TEST(AIStateStack, LastInFirstOutWithinItsBounds)
{
    AIStateStack s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_FALSE(s.Peek(0));
    for (int32_t v : {0x2001, -7, 0x7FFFFFFF}) EXPECT_TRUE(s.Push(v, "code"));
    EXPECT_EQ(s.GetCount(), 3);
    struct Case {
        int32_t offset;
        std::optional<int32_t> entry;
    } cases[] = {{0, 0x7FFFFFFF}, {-1, -7}, {-2, 0x2001}, {-3, std::nullopt}, {1, std::nullopt},
                 {INT32_MIN, std::nullopt}, {INT32_MAX, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(s.Peek(c.offset), c.entry) << c.offset;
    s.Pop(2);
    EXPECT_EQ(s.Peek(0), 0x2001);
    s.Pop(0);
    s.Pop(-4);
    EXPECT_EQ(s.GetCount(), 1);
    s.Pop(5);  // more than it holds: empty, never below
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetCount(), 0);
    s.Pop(INT32_MAX);
    EXPECT_EQ(s.GetCount(), 0);

    for (int32_t i = 0; i < AIStateStack::kCapacity; ++i) ASSERT_TRUE(s.Push(i));
    EXPECT_FALSE(s.Push(-1)) << "full";
    EXPECT_EQ(s.GetCount(), 256);
    EXPECT_EQ(s.Peek(0), 255);
    EXPECT_EQ(s.Peek(-255), 0);
    s.Reset();
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
