// The rope planner as the creatures and the rope ask it: made once, a plan under way while its
// stack holds codes, and the point the plan steers the hook at.
#include <gtest/gtest.h>

#include "game/ai/AIRopeMan.h"

namespace {

TEST(AIRopeMan, APlanUnderWaySteersTheHookAtTheRoofOverTheTarget)
{
    AIRopeMan* planner = AIRopeMan::GetInstance();
    ASSERT_NE(planner, nullptr);
    EXPECT_EQ(planner, g_pAIRopeMan);
    EXPECT_EQ(AIRopeMan::GetInstance(), planner) << "made once";

    EXPECT_FALSE(planner->IsPlanUnderWay());
    planner->m_fTargetX = 212.5f;
    planner->m_fRoofHeight = 96.0f;
    float x = 0, y = 0;
    EXPECT_FALSE(planner->GetRopeAimPoint(&x, &y)) << "no plan: the hook flies straight";
    EXPECT_EQ(x, 212.5f);
    EXPECT_EQ(y, 96.0f);

    ASSERT_TRUE(planner->m_Plan.Push(8, "ROPE_RELEASE_CROSS"));
    ASSERT_TRUE(planner->m_Plan.Push(7, "ROPE_PRESS_CROSS"));
    EXPECT_TRUE(planner->IsPlanUnderWay());
    EXPECT_TRUE(planner->GetRopeAimPoint(&x, &y));
    planner->m_Plan.Pop(1);
    EXPECT_TRUE(planner->IsPlanUnderWay()) << "a code left";
    planner->m_Plan.Pop(3);
    EXPECT_FALSE(planner->IsPlanUnderWay());
    EXPECT_FALSE(planner->GetRopeAimPoint(&x, &y));
    planner->m_fTargetX = planner->m_fRoofHeight = 0;
}

}  // namespace
