// What the creatures ask of the running tutorial, the trophies and the computer player: the
// tutorial's pad filter, damage record and third-lesson flag, and the trophy bookkeeping.
#include <gtest/gtest.h>

#include "game/ai/AIMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/hud/BaseTutorial.h"
#include "game/match/NetiPhoneTrophies.h"
#include "tests/game/GameTestTasks.h"

namespace {

using CreatureCalls = GameTest;

TEST_F(CreatureCalls, TheTutorialFiltersButtonsAndAnalogueBytesAndRecordsDamage)
{
    BaseTutorial tutorial;
    tutorial.m_uAllowedButtons = 0x0F;
    tutorial.m_uAllowedAnalogue = (1u << 4) | (1u << 5);  // the stick direction only
    PadState pad = {};
    pad.uHeld = pad.uPressed = pad.uReleased = 0xFF;
    pad.uLatch = 0xF0;
    for (uint32_t i = 0; i < kPadAnalogueCount; ++i) pad.aAnalogue[i] = int8_t(i + 1);
    tutorial.FilterPadState(&pad);
    EXPECT_EQ(pad.uHeld, 0x0Fu);
    EXPECT_EQ(pad.uPressed, 0x0Fu);
    EXPECT_EQ(pad.uReleased, 0x0Fu);
    for (uint32_t i = 0; i < kPadAnalogueCount; ++i)
        EXPECT_EQ(pad.aAnalogue[i], i == 4 || i == 5 ? int8_t(i + 1) : 0) << i;

    tutorial.RecordDamage(10);
    tutorial.RecordDamage(5);
    EXPECT_EQ(tutorial.m_nDamageTotal, 15);
    EXPECT_TRUE(tutorial.m_bDamageTaken);
}

TEST_F(CreatureCalls, OnlyTheThirdLessonSetsItsRunningFlag)
{
    EXPECT_FALSE(BaseTutorial::IsThirdTutorialRunning());
    {
        Tutorial2 second;
        EXPECT_FALSE(BaseTutorial::IsThirdTutorialRunning());
    }
    {
        Tutorial3 third;
        EXPECT_TRUE(BaseTutorial::IsThirdTutorialRunning());
    }
    EXPECT_FALSE(BaseTutorial::IsThirdTutorialRunning());
}

TEST_F(CreatureCalls, TrophyBookkeepingAndTheComputersCreature)
{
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
    NetiPhoneTrophies::OnPellumDrowned(1, 0, &hurt);
    EXPECT_EQ(e.uPellumsDrowned, 1u);
    EXPECT_EQ(e.pLastDamaged, &hurt);
    for (uint32_t amount : {40u, 90u, 60u}) NetiPhoneTrophies::MaxDamageInflicted(amount);
    EXPECT_EQ(e.uMaxDamage, 90u);
    NetiPhoneTrophies::OnBigHit(true, 90);
    EXPECT_EQ(e.uBigHits, 1u);
    NetiPhoneTrophies::ClearRecorded();

    AIMan ai;
    EXPECT_EQ(AIMan::GetInstance(), &ai);
    pellums.SelectPellum(pellums.GetPellumIndex(&hurt));
    EXPECT_EQ(ai.GetControlledPellum(), &hurt);
}

}  // namespace
