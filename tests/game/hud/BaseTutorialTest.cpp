// The tutorial step engine: its pad filter, the texts it loads, the timing of its text panel, the
// target cursor and the crate drop's waits.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/pellum/PellumMan.h"
#include "game/hud/BaseTutorial.h"
#include "game/world/Camera.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/hud/TutorialTest.h"

namespace {

using BaseTutorialTest = TutorialTest;

TEST_F(BaseTutorialTest, TheFilterLetsThroughTheAllowedLowBitsAndForcesAnyBit)
{
    struct Case {
        uint32_t allowed, forced, analogue;
        uint32_t prevHeld, held, released, pressed;
        uint32_t wantHeld, wantReleased, wantPressed;
    };
    const Case cases[] = {
        // Everything blocked: no button, no analogue byte.
        {0, 0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0},
        // A mask asked for with all 32 bits keeps the low 16 only.
        {0xFFFFFFFFu, 0, 0x1FFF, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFu, 0xFFFFu, 0xFFFFu},
        // The zoom toggle only.
        {0x4000, 0, 0, 0, 0x4210, 0x4010, 0x4200, 0x4000, 0x4000, 0x4000},
        // A forced high bit reads held, and pressed on its first tick only.
        {0, 1u << 25, 0, 0, 0x10, 0, 0, 1u << 25, 0, 1u << 25},
        {0, 1u << 25, 0, 1u << 25, 0, 0, 0, 1u << 25, 0, 0},
        // The incoming high bits never pass, forced or allowed low ones do.
        {0x0210, 1u << 29, 0x3, 0, (1u << 29) | (1u << 22) | 0x210, 1u << 28, 1u << 27, (1u << 29) | 0x210, 0, 1u << 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.allowed << " " << c.forced);
        BaseTutorial tutorial;
        tutorial.SetAllowedButtons(c.allowed);
        tutorial.SetAllowedAnalog(c.analogue);
        for (uint32_t bit = 0; bit < 32; ++bit) tutorial.SetForcedButton(bit, (c.forced >> bit & 1) != 0);
        PadState pad = {};
        pad.uPrevHeld = c.prevHeld, pad.uHeld = c.held, pad.uReleased = c.released, pad.uPressed = c.pressed;
        for (uint32_t i = 0; i < kPadAnalogueCount; ++i) pad.aAnalogue[i] = static_cast<int8_t>(i + 1);
        tutorial.FilterPadState(&pad);
        EXPECT_EQ(pad.uHeld, c.wantHeld);
        EXPECT_EQ(pad.uReleased, c.wantReleased);
        EXPECT_EQ(pad.uPressed, c.wantPressed);
        for (uint32_t i = 0; i < kPadAnalogueCount; ++i)
            EXPECT_EQ(pad.aAnalogue[i], (c.analogue >> i & 1) ? static_cast<int8_t>(i + 1) : 0) << i;
    }
}

TEST_F(BaseTutorialTest, TextsStopAtTheFirstMissingKeyAndLeaveTheLastSlotEmpty)
{
    for (int i = 0; i < 40; ++i) AddText("TUTText.7." + std::to_string(i), "many");
    for (int i : {0, 1, 2, 4}) AddText("TUTText.8." + std::to_string(i), "gap");
    BaseTutorial tutorial;
    tutorial.LoadTexts(7);
    EXPECT_EQ(tutorial.GetTextCount(), 37);
    EXPECT_STREQ(tutorial.GetText(36).c_str(), "many");
    EXPECT_TRUE(tutorial.GetText(37).IsEmpty());
    tutorial.LoadTexts(8);
    EXPECT_EQ(tutorial.GetTextCount(), 3);
    EXPECT_STREQ(tutorial.GetText(2).c_str(), "gap");
    EXPECT_TRUE(tutorial.GetText(3).IsEmpty()) << "a new load clears the slots of the last";
    tutorial.LoadTexts(9);
    EXPECT_EQ(tutorial.GetTextCount(), 0);
}

TEST_F(BaseTutorialTest, ANewTextWaitsForThePanelToLeaveAndTheSameOneOnlyRestamps)
{
    AddText("TUTText.1.0", "first");
    AddText("TUTText.1.1", "second");
    BaseTutorial tutorial;
    tutorial.Init();
    tutorial.LoadTexts(1);
    // From the hidden panel the first text is laid out at once.
    tutorial.ShowText(0);
    Tick(tutorial);
    EXPECT_EQ(tutorial.m_nShownText, 0);
    EXPECT_EQ(tutorial.m_fPanelGoal, BaseTutorial::kPanelShown);
    for (int i = 0; i < 200; ++i) Tick(tutorial);
    // 86 x 0.8^n <= 1 first for n = 20: the 21st tick sees the eased value within 1 of 330.
    tutorial.ShowText(1);
    for (int i = 0; i < 20; ++i) Tick(tutorial);
    EXPECT_EQ(tutorial.m_nShownText, 0);
    const uint32_t before = Man().m_uGameTime;
    tutorial.ShowText(1);
    EXPECT_EQ(tutorial.m_uRequestTime, before);
    EXPECT_EQ(tutorial.GetTimeSinceText(), 0u);
    Tick(tutorial);
    EXPECT_EQ(tutorial.m_nShownText, 1);
    EXPECT_EQ(tutorial.m_fPanelGoal, BaseTutorial::kPanelShown);
    for (int i = 0; i < 200; ++i) Tick(tutorial);
    const float shown = tutorial.m_fPanel;
    tutorial.ShowText(1);
    Tick(tutorial);
    EXPECT_EQ(tutorial.m_fPanelGoal, BaseTutorial::kPanelShown) << "the same text again changes nothing";
    EXPECT_LE(tutorial.m_fPanel, shown + 0.001f);
    // No text: the panel leaves and nothing new is laid out.
    tutorial.ShowText(-1);
    for (int i = 0; i < 100; ++i) Tick(tutorial);
    EXPECT_EQ(tutorial.m_nShownText, -1);
    EXPECT_EQ(tutorial.m_fPanelGoal, BaseTutorial::kPanelHidden);
    EXPECT_NEAR(tutorial.m_fPanel, BaseTutorial::kPanelHidden, 0.01f);
    tutorial.Shutdown();
}

TEST_F(BaseTutorialTest, TheCursorMovesInsideTheCameraBoundsAndTheCrossEndsIt)
{
    Camera camera;
    camera.m_vLevelCentre = {100.0f, 50.0f};
    camera.m_vLevelHalfSize = {10.0f, 5.0f};
    PellumMan pellums;
    Pellum& p = AddTestPellum(pellums, 0);
    p.SetPositionXY(true, 104.0f, 52.0f);
    pellums.SelectPellum(0);
    BaseTutorial tutorial;
    EXPECT_EQ(tutorial.UpdateTargetCursor(false), 0) << "not targeting";
    tutorial.SetTargeting(true);
    EXPECT_EQ(tutorial.m_vTargetPoint[0], 104.0f);
    EXPECT_EQ(tutorial.m_vTargetPoint[1], 52.0f);
    struct Move {
        uint32_t held;
        float x, y;
    };
    const Move moves[] = {
        {kPadMenuLeft | kPadMenuRight, 104.0f, 52.0f},  // +2.5 and -2.5 in one tick
        {kPadMenuRight, 106.5f, 52.0f},
        {kPadMenuRight, 109.0f, 52.0f},
        {kPadMenuRight, 110.0f, 52.0f},  // the box's right edge
        {kPadUp, 110.0f, 54.5f},
        {kPadUp, 110.0f, 55.0f},
        {kPadDown | kPadMenuLeft, 107.5f, 52.5f},
    };
    for (const Move& m : moves) {
        tutorial.m_Pad.uHeld = m.held;
        EXPECT_EQ(tutorial.UpdateTargetCursor(false), 0);
        EXPECT_EQ(tutorial.m_vTargetPoint[0], m.x);
        EXPECT_EQ(tutorial.m_vTargetPoint[1], m.y);
    }
    EXPECT_EQ(camera.m_vTarget.x, 107.5f);
    EXPECT_TRUE(camera.m_uFollowFlags & kCameraFollow);
    tutorial.m_Pad.uHeld = 0;
    tutorial.m_Pad.uReleased = kPadO;
    EXPECT_EQ(tutorial.UpdateTargetCursor(false), 0);
    EXPECT_TRUE(tutorial.IsTargeting()) << "the circle does not cancel here";
    EXPECT_EQ(tutorial.UpdateTargetCursor(true), 0);
    EXPECT_FALSE(tutorial.IsTargeting());
    tutorial.SetTargeting(true);
    tutorial.SetBombsMarker(true);
    tutorial.m_Pad.uReleased = kPadX;
    EXPECT_EQ(tutorial.UpdateTargetCursor(false), 1);
    EXPECT_FALSE(tutorial.IsTargeting());
    EXPECT_FALSE(tutorial.m_bBombsMarkerUp);
    EXPECT_TRUE(tutorial.m_bBombsClipMissing) << "no model: the marker stands still, logged once";
    RemoveTestPellums(pellums);
}

TEST_F(BaseTutorialTest, TheDropWaitsAtMostOneSecondForACreatureOnThePoint)
{
    PellumMan pellums;
    Pellum& p = AddTestPellum(pellums, 0);
    pellums.SelectPellum(0);
    BaseTutorial tutorial;
    struct Case {
        float x, y;   // the creature
        uint32_t waited;  // ticks in state 1
    };
    // Open intervals: 10 units away on either axis is out of the way.
    const Case cases[] = {{200.0f, 300.0f, 50}, {209.0f, 291.0f, 50}, {210.0f, 300.0f, 0}, {200.0f, 310.0f, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        p.SetPositionXY(true, c.x, c.y);
        const uint32_t start = Man().m_uGameTime;
        uint32_t ticks = 0;
        while (!tutorial.DropCrate(0, 200.0f, 300.0f)) {
            ++ticks;
            Man().m_uGameTime += 20;
            ASSERT_LT(ticks, 500u);
        }
        // State 0, state 1 (one tick, or 50 ticks to its 1000 ms deadline), 2 (the drop), 3,
        // then 99 ticks before the 2000 ms of state 4 have gone.
        const uint32_t wanted = 1 + (c.waited ? c.waited : 1) + 2 + 99;
        EXPECT_EQ(ticks, wanted);
        EXPECT_GE(Man().m_uGameTime - start, 2000u);
        EXPECT_EQ(tutorial.m_uDropState, 0u);
        EXPECT_EQ(tutorial.m_uDropEffect, 0u + ((&c - cases + 1) & 1)) << "the effects take turns";
    }
    RemoveTestPellums(pellums);
}

}  // namespace
