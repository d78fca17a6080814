// The reachable-position search over the ground fixture's floor, with the phantom's real
// movement: walks are tried before jumps and jumps before back-flips, no two nodes lie within 6
// units of each other, parents come before their children, at most 16 nodes; a walk into a wall
// marks its side blocked; the real creature never moves; the best position ties to the lower
// index.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ai/AIPositionEvaluator.h"
#include "tests/game/actors/pellum/PellumGroundTest.h"

namespace {

class AIPositionSearchTest : public PellumGroundTest {
protected:
    // The search from the creature at x on the floor, run to its end; the steps it took.
    int Search(Pellum& me, int32_t budget = 2000)
    {
        AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
        eval->BeginSearch(budget, me.GetPosition()[0], me.GetPosition()[1]);
        int steps = 1;
        while (!eval->StepSearch() && steps < 5000) ++steps;
        return steps;
    }
};

TEST_F(AIPositionSearchTest, NodesAreRestingPointsApartWithWalksFirst)
{
    Ready();
    Pellum& me = Stand(19.2f);
    MakeCurrent(me);
    const float at[2] = {me.GetPosition()[0], me.GetPosition()[1]};
    Search(me);
    const AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    const int32_t n = eval->GetNodeCount();
    ASSERT_GE(n, 3) << "both walks end somewhere";
    ASSERT_LE(n, AIPositionEvaluator::kMaxNodes);
    EXPECT_EQ(eval->GetNodeMove(0), AIPositionEvaluator::kMoveStart);
    EXPECT_EQ(eval->GetNodeParent(0), -1);
    // Breadth first: the start's walks are its first children.
    EXPECT_EQ(eval->GetNodeParent(1), 0);
    EXPECT_LE(eval->GetNodeMove(1), 1);
    int32_t lastKind = 0;  // 0 walks, 1 jumps, 2 back-flips, in the order the start's children came
    for (int32_t i = 0; i < n; ++i) {
        float x, y;
        ASSERT_TRUE(eval->GetNodePosition(i, &x, &y));
        EXPECT_LT(eval->GetNodeParent(i), i);
        if (eval->GetNodeParent(i) == 0) {
            const int32_t kind = eval->GetNodeMove(i) / 2;
            EXPECT_GE(kind, lastKind) << "node " << i;
            lastKind = kind;
        }
        for (int32_t j = 0; j < i; ++j) {
            float u, v;
            eval->GetNodePosition(j, &u, &v);
            EXPECT_FALSE(std::fabs(u - x) < 6.0f && std::fabs(v - y) < 6.0f) << i << " near " << j;
        }
    }
    EXPECT_EQ(me.GetPosition()[0], at[0]) << "the real creature stays";
    EXPECT_EQ(me.GetPosition()[1], at[1]);
    EXPECT_FALSE(m_pellums->GetPhantom()->IsActive());
    // No crates anywhere: every node scores 0 and the start is the best.
    AIPositionEvaluator::GetInstance()->ScoreForCrates();
    EXPECT_EQ(eval->GetBestPosition(), 0);
}

TEST_F(AIPositionSearchTest, AWalkIntoAWallMarksItsSide)
{
    Block(14.0f, 17.0f, 5.0f, 20.0f);  // a wall just left of the creature
    Ready();
    Pellum& me = Stand(18.0f);
    MakeCurrent(me);
    Search(me);
    const AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    EXPECT_EQ(eval->GetNodeInfo(0).uBlocked & 1u, 1u) << "left blocked";
    EXPECT_EQ(eval->GetNodeInfo(0).uBlocked & 2u, 0u) << "right open";
}

TEST_F(AIPositionSearchTest, ABudgetEndsTheSearchAndAResetKeepsOnlyThePoint)
{
    Ready();
    Pellum& me = Stand(19.2f);
    MakeCurrent(me);
    EXPECT_EQ(Search(me, 5), 7) << "the step after the budget's last ends it";
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    EXPECT_EQ(eval->GetNodeCount(), 1);
    EXPECT_FALSE(m_pellums->GetPhantom()->IsActive());
    eval->ResetToPosition(3.0f, 4.0f);
    ASSERT_EQ(eval->GetNodeCount(), 1);
    float x, y;
    ASSERT_TRUE(eval->GetNodePosition(0, &x, &y));
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);
    EXPECT_TRUE(eval->StepSearch()) << "nothing left to search";
    eval->ScoreForShooting();
    EXPECT_EQ(eval->GetBestPosition(), 0);
}

}  // namespace
