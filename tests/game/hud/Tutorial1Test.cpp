// The first lesson from its welcome to its closing message: the pan that ends the pan step, the
// zoom marks, the turn clock passing to creature 1 with its ticks, the weapon choice in the panel
// and the wind's demonstration.
#include <gtest/gtest.h>

#include <string>

#include "game/hud/Tutorial1.h"
#include "tests/game/hud/TutorialTest.h"

namespace {

class Tutorial1Test : public LessonTest<Tutorial1> {
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        for (int i = 0; i <= 12; ++i) AddText("TUTText.1." + std::to_string(i), "lesson text");
        AddPellum(100.0f, 200.0f);
        AddPellum(300.0f, 210.0f);
    }
};

TEST_F(Tutorial1Test, TheLessonRunsFromItsWelcomeToItsClosingMessage)
{
    m_world->lesson.Init();
    EXPECT_EQ(m_world->lesson.GetWind(), 0.5f);
    EXPECT_EQ(m_world->pellums.GetSelectedIndex(), 0);
    Tick(m_world->lesson);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tut:TUTText.1.Head"});
    EXPECT_EQ(m_world->lesson.GetTextCount(), 13);
    for (int i = 0; i < 5; ++i) Tick(m_world->lesson);
    EXPECT_TRUE(m_world->lesson.GetStep() == static_cast<BaseTutorial::Step>(&Tutorial1::WaitWelcome));
    GenericScreen::GetInstance()->Answer("Tut", 1);
    ASSERT_TRUE(RunTo(&Tutorial1::WaitPan, 3));
    EXPECT_EQ(s_Samples[BaseTutorial::kSampleSelect], 1);
    const uint32_t panStart = Man().m_uGameTime - 20;
    EXPECT_EQ(m_world->lesson.m_nRequestedText, 0);

    // A pan whose squared length is 4.99 keeps the step; one of 5 ends it.
    m_world->camera.m_vPan = {2.0f, 0.99f, 0.0f};
    Tick(m_world->lesson);
    EXPECT_TRUE(m_world->lesson.GetStep() == static_cast<BaseTutorial::Step>(&Tutorial1::WaitPan));
    m_world->camera.m_vPan = {-1.0f, 2.0f, 0.0f};
    Tick(m_world->lesson);
    EXPECT_TRUE(m_world->lesson.GetStep() == static_cast<BaseTutorial::Step>(&Tutorial1::WaitPanTime));
    // Text 1 comes 4000 ms after the pan step began, however soon the pan came.
    ASSERT_TRUE(RunTo(&Tutorial1::WaitConfirm, 400));
    EXPECT_EQ(Man().m_uGameTime - 20 - panStart, 4000u);
    EXPECT_EQ(m_world->lesson.m_nRequestedText, 1);
    Tick(m_world->lesson);
    m_world->lesson.m_Pad.uReleased = kPadX;
    Tick(m_world->lesson);
    m_world->lesson.m_Pad.uReleased = 0;
    EXPECT_EQ(m_world->camera.m_vPan.x, 0.0f);

    // The step itself zooms out: the zoomed-out mark at once, then only a zoom in is waited for.
    ASSERT_TRUE(RunTo(&Tutorial1::WaitZoom, 3));
    EXPECT_EQ(m_world->camera.m_uZoomLevel, 2u);
    Tick(m_world->lesson);
    EXPECT_EQ(m_world->lesson.m_uZoomMarks, 2u);
    EXPECT_EQ(m_world->lesson.m_nRequestedText, 3);
    EXPECT_EQ(m_world->lesson.GetAllowedButtons(), uint32_t{kPadWindBar});
    m_world->camera.SetZoomLevel(0);
    Tick(m_world->lesson);
    EXPECT_EQ(m_world->lesson.m_nRequestedText, 6);

    // The clock: 9.5 s on creature 0, then 0 on creature 1 until 10 s after text 7, ticking
    // as it passes 5, 4, 3, 2, 1 and 0.
    ASSERT_TRUE(RunTo(&Tutorial1::RunClock, 3));
    EXPECT_TRUE(m_world->hud.IsShown(kHudElementClocks));
    s_Samples.clear();
    const uint32_t clockStart = Man().m_uGameTime - 20;
    while (Man().m_uGameTime - clockStart <= 9500) {
        Tick(m_world->lesson);
        EXPECT_EQ(m_world->pellums.GetSelectedIndex(), 0);
    }
    Tick(m_world->lesson);
    EXPECT_EQ(m_world->pellums.GetSelectedIndex(), 1);
    EXPECT_EQ(m_world->lesson.GetTurnTimeLeft(), 0.0f);
    ASSERT_TRUE(RunTo(&Tutorial1::WaitArrow, 30));
    EXPECT_EQ(Man().m_uGameTime - 20 - clockStart, 10000u);
    EXPECT_EQ(s_Samples[BaseTutorial::kSampleTick], 6);
    EXPECT_FALSE(m_world->hud.IsShown(kHudElementClocks));

    // The weapon panel: the circle opens it, a wrong weapon keeps the step, the bazooka ends it.
    ASSERT_TRUE(RunTo(&Tutorial1::ChooseBazooka, 300));
    Tick(m_world->lesson);
    EXPECT_EQ(m_world->lesson.m_nRequestedText, 8);
    m_world->lesson.m_Pad.uReleased = kPadO;
    Tick(m_world->lesson);
    m_world->lesson.m_Pad.uReleased = 0;
    EXPECT_TRUE(m_world->lesson.IsWeaponPanelOpen());
    Tick(m_world->lesson);
    EXPECT_EQ(m_world->lesson.m_nRequestedText, 9);
    m_world->hud.m_nPanelTouch = 2;
    Tick(m_world->lesson);
    EXPECT_TRUE(m_world->lesson.GetStep() == static_cast<BaseTutorial::Step>(&Tutorial1::ChooseBazooka));
    m_world->hud.m_nPanelTouch = 0;
    Tick(m_world->lesson);
    EXPECT_FALSE(m_world->lesson.IsWeaponPanelOpen());
    EXPECT_TRUE(m_world->lesson.GetStep() == static_cast<BaseTutorial::Step>(&Tutorial1::StartWind));

    // The wind: +1 for 10 s, then -1; the demonstration presses reach the filtered pad.
    ASSERT_TRUE(RunTo(&Tutorial1::ShowWind, 3));
    Tick(m_world->lesson);
    EXPECT_EQ(m_world->lesson.GetWind(), 1.0f);
    ASSERT_TRUE(RunTo(&Tutorial1::PressUp, 800));
    EXPECT_EQ(m_world->lesson.GetWind(), -1.0f);
    PadState pad = {};
    m_world->lesson.FilterPadState(&pad);
    EXPECT_EQ(pad.uHeld, uint32_t{kPadMenuLeft});
    ASSERT_TRUE(RunTo(&Tutorial1::PressFire, 100));
    ASSERT_TRUE(RunTo(&Tutorial1::ReleaseFire, 100));
    EXPECT_EQ(m_world->lesson.GetForcedButtons(), uint32_t{kPadX});
    ASSERT_TRUE(RunTo(&Tutorial1::WaitGoodbye, 1000));
    EXPECT_EQ(m_world->lesson.GetForcedButtons(), 0u);
    EXPECT_EQ(m_world->lesson.m_nRequestedText, -1);
    ASSERT_TRUE(RunTo(&Tutorial1::Goodbye, 100));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tut:TUTText.1.End"});
    GenericScreen::GetInstance()->Answer("Tut", 1);
    for (int i = 0; i < 50; ++i) Tick(m_world->lesson);
    EXPECT_TRUE(m_world->lesson.GetStep() == static_cast<BaseTutorial::Step>(&Tutorial1::Goodbye)) << "the last step stays";
    EXPECT_TRUE(Messages().empty());
    m_world->lesson.Shutdown();
}

}  // namespace
