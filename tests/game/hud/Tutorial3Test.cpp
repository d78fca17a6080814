// The third lesson: one shot on both crates skips to the next weapon, the fuse cycles 1 to 5
// and round again, the circle never cancels the strike's cursor, a creature in the water is
// rescued with full health, and the lesson reaches its closing message.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/WeaponMan.h"
#include "game/hud/Tutorial3.h"
#include "tests/game/hud/TutorialTest.h"

namespace {

class Tutorial3Test : public LessonTest<Tutorial3> {
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        for (int i = 0; i <= 32; ++i) AddText("TUTText.3." + std::to_string(i), "lesson text");
        m_pellum = &AddPellum(342.0f, 140.0f);
    }
    void SetCrates(uint32_t n) { m_world->crates.m_State.m_anInPlay.v[kCrateBarrel].v = n; }
    void Release(uint32_t bits)
    {
        Run().m_Pad.uReleased = bits;
        Tick(Run());
        Run().m_Pad.uReleased = 0;
    }
    void Hold(bool held)
    {
        Run().m_Pad.uHeld = held ? uint32_t{kPadX} : 0u;
        Tick(Run());
    }
    // Both crates of the lesson in play once its turn step comes.
    void ToTurn(void (Tutorial3::*turn)())
    {
        ASSERT_TRUE(RunTo(turn, 1000));
        SetCrates(2);
    }

    Pellum* m_pellum = nullptr;
};

TEST_F(Tutorial3Test, TheLessonsRunFromTheWelcomeToTheClosingMessage)
{
    EXPECT_TRUE(g_bTutorial3Active);
    Run().Init();
    Tick(Run());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tut:TUTText.3.Head"});
    EXPECT_EQ(Run().GetTextCount(), 33);
    GenericScreen::GetInstance()->Answer("Tut", 1);

    // The bazooka: one shot takes both crates, and the grenade's crates come next.
    ToTurn(&Tutorial3::BazookaTurn);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial3::BazookaAim));
    Tick(Run());
    EXPECT_EQ(Run().m_nRequestedText, 2);
    EXPECT_EQ(Run().GetAllowedButtons(), 0xFFFFu);
    Hold(true);
    EXPECT_TRUE(IsAt(&Tutorial3::BazookaFire));
    Hold(true);
    EXPECT_TRUE(IsAt(&Tutorial3::BazookaFire)) << "the cross must be let go first";
    Hold(false);
    EXPECT_TRUE(IsAt(&Tutorial3::BazookaAfter));
    SetCrates(0);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial3::DropGrenadeCrates));
    EXPECT_EQ(Run().GetAllowedButtons(), 0u);

    // The grenade: six releases of the triangle give fuses 1, 2, 3, 4, 5 and 1.
    ToTurn(&Tutorial3::GrenadeTurn);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial3::GrenadeAim));
    for (int want : {1, 2, 3, 4, 5, 1}) {
        Release(kPadTriangle);
        EXPECT_EQ(m_world->crates.m_State.m_anInPlay.v[kCrateBarrel].v, 2u);
        EXPECT_EQ(Run().m_nRequestedText, 21 + want);
    }
    // The fuse text stays 3 s, then the aim text comes back.
    Ticks(149);
    EXPECT_EQ(Run().m_nRequestedText, 22);
    Ticks(2);
    EXPECT_EQ(Run().m_nRequestedText, 6);
    // A miss at the last crate: text 21 at the next aim.
    SetCrates(1);
    Hold(true);
    Hold(false);
    EXPECT_TRUE(Run().m_bMissedLast);
    Tick(Run());
    ASSERT_TRUE(RunTo(&Tutorial3::GrenadeAim, 10));
    Tick(Run());
    EXPECT_EQ(Run().m_nRequestedText, 21);

    // In the water: the rescue to the home point, full health, and the rescue's aim text.
    m_pellum->SetPositionXY(true, 342.0f, WaterMan::kStartLevel - 1.0f);
    m_pellum->SetHealth(20);
    Tick(Run());
    EXPECT_TRUE(IsAt(&Tutorial3::Rescue));
    Tick(Run());
    EXPECT_EQ(Run().m_nRequestedText, 32);
    m_pellum->SetPositionXY(true, 342.0f, 140.0f);
    Tick(Run());
    EXPECT_EQ(m_pellum->GetHealth(), 100);
    EXPECT_TRUE(IsAt(&Tutorial3::GrenadeFire));
    ASSERT_TRUE(RunTo(&Tutorial3::GrenadeAim, 10));
    Tick(Run());
    EXPECT_EQ(Run().m_nRequestedText, 28);
    SetCrates(0);
    Hold(true);
    Hold(false);
    ASSERT_TRUE(RunTo(&Tutorial3::DropShotgunCrates, 10));

    // The shotgun and the dynamite end at the release of the cross.
    ToTurn(&Tutorial3::ShotgunTurn);
    ASSERT_TRUE(RunTo(&Tutorial3::ShotgunAim, 3));
    SetCrates(0);
    Release(kPadX);
    ASSERT_TRUE(RunTo(&Tutorial3::DropDynamiteCrates, 10));
    ToTurn(&Tutorial3::DynamiteTurn);
    ASSERT_TRUE(RunTo(&Tutorial3::DynamiteAim, 3));
    Release(kPadX);
    EXPECT_EQ(Run().m_nRequestedText, 20) << "both crates still standing";
    SetCrates(0);
    ASSERT_TRUE(RunTo(&Tutorial3::DropStrikeCrates, 10));

    // The air strike: the circle never cancels the cursor; the cross ends it.
    ToTurn(&Tutorial3::StrikeTurn);
    ASSERT_TRUE(RunTo(&Tutorial3::StrikeAim, 3));
    EXPECT_TRUE(Run().IsTargeting());
    EXPECT_TRUE(Run().m_bBombsMarkerUp);
    Release(kPadO);
    EXPECT_TRUE(Run().IsTargeting());
    EXPECT_TRUE(IsAt(&Tutorial3::StrikeAim));
    const uint8_t side = m_world->lesson.m_bBombsMarkerUp ? 1 : 0;
    EXPECT_EQ(side, 1);
    SetCrates(0);
    Release(kPadX);
    EXPECT_FALSE(Run().IsTargeting());
    EXPECT_TRUE(IsAt(&Tutorial3::StrikeWait));
    const uint32_t fired = Man().m_uGameTime;
    ASSERT_TRUE(RunTo(&Tutorial3::StartGoodbye, 400));
    EXPECT_GE(Man().m_uGameTime - fired, 5000u);
    ASSERT_TRUE(RunTo(&Tutorial3::Goodbye, 100));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tut:TUTText.3.End"});
    Run().Shutdown();
}

}  // namespace
