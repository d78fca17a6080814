// What the creatures do by their team's side in a set-up with team logic: allies of the
// current creature leave the match with it, and a computer creature swinging through its rope
// plan takes no pad.
#include <gtest/gtest.h>

#include "game/ai/AIRopeMan.h"
#include "tests/game/logic/TurnTestMatch.h"

namespace {

using PellumSidesTest = TurnTest;

// Teams 0 and 1 share an alliance, team 2 does not: the current creature (team 0) leaves with
// its living ally and its living team mate; the dead team mate and the enemy stay.
TEST_F(PellumSidesTest, TheCurrentCreaturesAlliesLeaveWithIt)
{
    Start({{3, 3}, {1, 3}, {1, 1}});
    Creature(1).SetHealth(0);
    m_pellums->SelectPellum(-1);
    m_pellums->StartAlliesLeaving();
    EXPECT_TRUE(m_pellums->AllLeavingDone()) << "no current creature: nobody leaves";
    m_pellums->SelectPellum(0);
    m_pellums->StartAlliesLeaving();
    const bool leaving[5] = {true, false, true, true, false};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Creature(i).IsLeaving(), leaving[i]) << i;
        if (leaving[i]) {
            EXPECT_EQ(Creature(i).GetStateStep(), 1) << i;
        }
    }
    EXPECT_FALSE(m_pellums->AllLeavingDone());
    for (uint32_t i : {0u, 2u}) Creature(i).SetState(PELLUM_STATE_IDLE);
    EXPECT_FALSE(m_pellums->AllLeavingDone()) << "creature 3 is still leaving";
    Creature(3).SetState(PELLUM_STATE_IDLE);
    EXPECT_TRUE(m_pellums->AllLeavingDone());
}

// While the rope planner has a plan under way the computer's creature reads no pad (its stamp
// is kept); a human creature reads its pad, which zeroes the stamp.
TEST_F(PellumSidesTest, AComputerCreatureOnItsRopePlanTakesNoPad)
{
    Start({{1, 0, true}, {1, 0, false}});
    AIRopeMan* planner = AIRopeMan::GetInstance();
    for (bool plan : {true, false}) {
        planner->m_Plan.Reset();
        if (plan) planner->m_Plan.Push(1);
        for (uint32_t i = 0; i < 2; ++i) {
            Creature(i).m_Rec.m_Pad.v.uStamp = 7;
            Creature(i).HandleInput(100, kPadReadNormal, 0);
        }
        EXPECT_EQ(Creature(0).GetPad().uStamp, plan ? 7u : 0u) << plan;
        EXPECT_EQ(Creature(1).GetPad().uStamp, 0u) << plan;
    }
    planner->m_Plan.Reset();
}

}  // namespace
