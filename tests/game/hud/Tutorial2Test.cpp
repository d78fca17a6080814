// The second lesson from its welcome to its closing message: the first two crates in either
// order, the teleports back from below y 140 and right of x 475, the wait for a moving creature,
// the fall and its damage, the water rising every 3 s, and the lesson going on without a
// current creature.
#include <gtest/gtest.h>

#include <string>

#include "game/hud/Tutorial2.h"
#include "tests/game/hud/TutorialTest.h"

namespace {

class Tutorial2Test : public LessonTest<Tutorial2> {
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        for (int i = 0; i <= 6; ++i) AddText("TUTText.2." + std::to_string(i), "lesson text");
        m_pellum = &AddPellum(400.0f, 200.0f);
    }
    void SetCrates(uint32_t n) { m_world->crates.m_State.m_anInPlay.v[0].v = n; }
    // Through the welcome to the first crates, both in play.
    void Start()
    {
        Run().Init();
        Tick(Run());
        GenericScreen::GetInstance()->Answer("Tut", 1);
        ASSERT_TRUE(RunTo(&Tutorial2::WaitFirstCrate, 1000));
        SetCrates(2);
    }

    Pellum* m_pellum = nullptr;
};

TEST_F(Tutorial2Test, TheFirstTwoCratesPassInEitherOrder)
{
    Start();
    EXPECT_EQ(Run().m_nRequestedText, 0);
    EXPECT_EQ(Run().GetAllowedButtons() & (kPadLeft | kPadRight | kPadJump | kPadWindBar),
              uint32_t{kPadLeft | kPadRight | kPadJump | kPadWindBar});
    Ticks(5);
    EXPECT_TRUE(IsAt(&Tutorial2::WaitFirstCrate));
    // Either crate leaves one in play.
    SetCrates(1);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial2::WaitSecondCrate));
    EXPECT_EQ(Run().m_nRequestedText, 1);
    SetCrates(0);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial2::DropThird));
    EXPECT_EQ(Run().GetAllowedButtons(), 0u);
    EXPECT_EQ(Run().m_nRequestedText, -1);
}

TEST_F(Tutorial2Test, TheLessonRunsToItsEndWithTeleportsBackAndTheRisingWater)
{
    Start();
    SetCrates(0);
    ASSERT_TRUE(RunTo(&Tutorial2::WaitThirdCrate, 1000));
    SetCrates(1);
    EXPECT_EQ(Run().m_nRequestedText, 2);
    // Below y 140 while the crate is there: back to (380, 153), then the jump step again.
    m_pellum->SetPositionXY(true, 400.0f, 139.0f);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial2::WaitTeleport));
    Tick(Run());
    EXPECT_EQ(Run().m_nRequestedText, 6);
    EXPECT_EQ(Run().GetAllowedButtons(), 0u);
    m_pellum->SetPositionXY(true, 380.0f, 153.0f);
    ASSERT_TRUE(RunTo(&Tutorial2::WaitArrival, 200));
    EXPECT_EQ(Run().m_vTeleportTarget[0], 380.0f);
    EXPECT_EQ(Run().m_vTeleportTarget[1], 153.0f);
    ASSERT_TRUE(RunTo(&Tutorial2::WaitThirdCrate, 5));
    EXPECT_EQ(Run().m_nRequestedText, 2);
    SetCrates(0);
    ASSERT_TRUE(RunTo(&Tutorial2::WaitFourthCrate, 1000));
    SetCrates(1);
    m_pellum->SetPositionXY(true, 476.0f, 200.0f);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial2::WaitTeleport));
    m_pellum->SetPositionXY(true, 433.0f, 163.0f);
    ASSERT_TRUE(RunTo(&Tutorial2::WaitFourthCrate, 300));
    EXPECT_EQ(Run().m_vTeleportTarget[1], 163.0f);
    // Collected while still moving: input blocked until it rests.
    m_pellum->SetResting(false);
    SetCrates(0);
    Ticks(10);
    EXPECT_TRUE(IsAt(&Tutorial2::WaitFourthCrate));
    EXPECT_EQ(Run().GetAllowedButtons(), 0u);
    m_pellum->SetResting(true);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial2::DropFifth));
    ASSERT_TRUE(RunTo(&Tutorial2::WaitFifthCrate, 1000));
    SetCrates(1);
    EXPECT_EQ(Run().m_nRequestedText, 4);
    // Off the ground: blocked until it stands, then the step before again.
    m_pellum->SetState(PELLUM_STATE_FALLING);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial2::WaitLanding));
    Ticks(5);
    EXPECT_TRUE(IsAt(&Tutorial2::WaitLanding));
    m_pellum->SetState(PELLUM_STATE_IDLE);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial2::StartFall));
    ASSERT_TRUE(RunTo(&Tutorial2::WaitFifthCrate, 5));
    SetCrates(0);
    ASSERT_TRUE(RunTo(&Tutorial2::WaitWater, 10));
    const float raised = m_world->water.m_State.m_vTargetLevel.y;
    EXPECT_GT(raised, WaterMan::kStartLevel);
    EXPECT_EQ(m_world->camera.m_uZoomLevel, 2u);
    // The water rises again 3 s later while the creature has health.
    ASSERT_TRUE(RunTo(&Tutorial2::RaiseAgain, 3));
    m_world->water.m_State.m_vLevel.y = raised;  // as the first rise has come
    const uint32_t wait = Man().m_uGameTime;
    ASSERT_TRUE(RunTo(&Tutorial2::WaitWater, 200));
    EXPECT_EQ(Man().m_uGameTime - wait, 3000u);
    EXPECT_GT(m_world->water.m_State.m_vTargetLevel.y, raised);
    // Drowned: no current creature from here on, and the lesson reaches its end.
    m_pellum->SetHealth(0);
    m_world->pellums.SelectPellum(5);
    ASSERT_EQ(PellumMan::GetCurrentPellum(), nullptr);
    ASSERT_TRUE(RunTo(&Tutorial2::Goodbye, 1000));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tut:TUTText.2.End"});
    GenericScreen::GetInstance()->Answer("Tut", 1);
    Ticks(10);
    EXPECT_TRUE(IsAt(&Tutorial2::Goodbye));
    Run().Shutdown();
}

}  // namespace
