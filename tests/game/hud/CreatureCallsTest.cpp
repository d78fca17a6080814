// What the creatures ask of the running tutorial, the trophies and the computer player: the
// tutorial's damage record and third-lesson flag, and the trophy bookkeeping.
#include <gtest/gtest.h>

#include "game/ai/AIMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/Tutorial1.h"
#include "game/hud/Tutorial2.h"
#include "game/hud/Tutorial3.h"
#include "game/match/NetiPhoneTrophies.h"
#include "tests/game/GameTestTasks.h"

namespace {

using CreatureCalls = GameTest;

TEST_F(CreatureCalls, TheTutorialRecordsThatDamageWasTaken)
{
    BaseTutorial tutorial;
    EXPECT_FALSE(tutorial.m_bDamageTaken);
    tutorial.RecordDamage(10);
    EXPECT_TRUE(tutorial.m_bDamageTaken);
}

TEST_F(CreatureCalls, OnlyTheThirdLessonSetsItsRunningFlag)
{
    // The question is put to the class, not to an object, so it has an answer before any tutorial
    // exists.
    EXPECT_FALSE(BaseTutorial::IsThirdTutorialRunning());
    {
        // The second lesson is gone at the end of its block, so the two lessons never exist
        // together and the third alone can account for the change.
        Tutorial2 second;
        EXPECT_FALSE(BaseTutorial::IsThirdTutorialRunning());
    }
    {
        Tutorial3 third;
        EXPECT_TRUE(BaseTutorial::IsThirdTutorialRunning());
    }
    // The third lesson has been destroyed by now, and the flag must have dropped with it.
    EXPECT_FALSE(BaseTutorial::IsThirdTutorialRunning());
}

TEST_F(CreatureCalls, TrophyBookkeepingAndTheComputersCreature)
{
    // The events are reached through static calls, so they are emptied before use and again at the
    // end, after a pointer to this test's creature was stored in them.
    NetiPhoneTrophies::ClearRecorded();
    NetiPhoneTrophies::Events& e = NetiPhoneTrophies::Recorded();
    NetiPhoneTrophies::SetHumanFiredFlag();
    EXPECT_TRUE(e.bHumanFired);
    NetiPhoneTrophies::OnTurnStart();
    EXPECT_FALSE(e.bHumanFired) << "cleared when a match starts";
    PellumMan pellums;
    Pellum& hurt = AddTestPellum(pellums, 0);
    NetiPhoneTrophies::OnPellumDrowned(1, 1, &hurt);
    EXPECT_EQ(e.uPellumsDrowned, 0u) << "hurt in its own team's turn";
    // Equal first arguments (1, 1) left the count at 0; differing ones (1, 0) raise it.
    NetiPhoneTrophies::OnPellumDrowned(1, 0, &hurt);
    EXPECT_EQ(e.uPellumsDrowned, 1u);
    EXPECT_EQ(e.pLastDamaged, &hurt);
    // The largest amount stands in the middle, so keeping the last (60) or the sum (190) would
    // fail.
    for (uint32_t amount : {40u, 90u, 60u}) NetiPhoneTrophies::MaxDamageInflicted(amount);
    EXPECT_EQ(e.uMaxDamage, 90u);
    NetiPhoneTrophies::OnBigHit(true, 90);
    EXPECT_EQ(e.uBigHits, 1u);
    NetiPhoneTrophies::ClearRecorded();

    AIMan ai;
    EXPECT_EQ(AIMan::GetInstance(), &ai);
    // Selection goes by index, so the pointer is turned into one first; the computer player then
    // answers with the selected creature.
    pellums.SelectPellum(pellums.GetPellumIndex(&hurt));
    EXPECT_EQ(ai.GetControlledPellum(), &hurt);
}

}  // namespace
