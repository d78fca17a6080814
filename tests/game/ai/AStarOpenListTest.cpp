// The open list against a plain model: every pop takes a lowest priority held, the first entry
// of a node is the one lowered, and a full list takes no more. Ties follow the heap's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "game/ai/AStarOpenList.h"

namespace {

TEST(AStarOpenList, EqualPrioritiesRiseOverTheirParentsAndSinkBelowTheirChildren)
{
    AStarOpenList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.PopMin(), -1);
    // 7 then 8 at 5: the newer passes the older on the way up.
    list.Push(7, 5);
    list.Push(8, 5);
    EXPECT_EQ(list.PopMin(), 8);
    EXPECT_EQ(list.PopMin(), 7);
    // 1 at 1, 2 and 3 at 3: with 1 gone, 3 comes to the root and gives way to its child 2.
    list.Push(1, 1);
    list.Push(2, 3);
    list.Push(3, 3);
    EXPECT_EQ(list.PopMin(), 1);
    EXPECT_EQ(list.PopMin(), 2);
    EXPECT_EQ(list.PopMin(), 3);
    // A node held twice: its first entry (the root) is lowered; the other stays at 9.
    list.Push(4, 9);
    list.Push(5, 6);
    list.Push(4, 9);
    list.DecreasePriority(4, 2);
    EXPECT_EQ(list.GetEntry(0).nIndex, 4);
    EXPECT_EQ(list.GetEntry(0).nPriority, 2);
    EXPECT_EQ(list.GetEntry(2).nPriority, 9);
    list.DecreasePriority(99, 0);  // not held: nothing
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(AStarOpenList, MatchesAModelOverRandomPushesPopsAndDecreases)
{
    std::mt19937 random(105);
    for (int32_t round = 0; round < 20; ++round) {
        AStarOpenList list;
        std::map<int32_t, int32_t> model;  // node -> priority; nodes unique
        int32_t next = 0;
        for (int32_t op = 0; op < 2000; ++op) {
            const uint32_t pick = random() % 10;
            if (pick < 5) {
                const int32_t priority = int32_t(random() % 30);
                list.Push(next, priority);
                if (model.size() < AStarOpenList::kCapacity) model[next] = priority;
                ++next;
            } else if (pick < 8) {
                const int32_t got = list.PopMin();
                if (model.empty()) {
                    ASSERT_EQ(got, -1);
                    continue;
                }
                const int32_t least =
                    std::min_element(model.begin(), model.end(), [](auto& a, auto& b) { return a.second < b.second; })->second;
                ASSERT_TRUE(model.count(got)) << op;
                ASSERT_EQ(model[got], least) << op;
                model.erase(got);
            } else if (!model.empty()) {
                auto it = model.begin();
                std::advance(it, random() % model.size());
                const int32_t lower = it->second - int32_t(random() % 5);
                list.DecreasePriority(it->first, lower);
                it->second = lower;
            }
            ASSERT_EQ(list.GetCount(), int32_t(model.size()));
        }
    }
}

TEST(AStarOpenList, The257thPushIsIgnored)
{
    AStarOpenList list;
    for (int32_t i = 0; i < 256; ++i) list.Push(i, 1000 - i);
    list.Push(999, -5);
    EXPECT_EQ(list.GetCount(), 256);
    EXPECT_EQ(list.PopMin(), 255) << "the ignored push is nowhere";
}

}  // namespace
