// The fixture of tests on a screen: the widget fixture with labels, the screen buttons' and
// page dots' sheets, a menu pad the test scripts, and the start screen on show; a touch is a
// tick of input with the finger down and a frame after it, a tap a frame of every window, a
// touch, a lift and the callbacks run.
#pragma once
#include <cmath>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/screens/StackedScreens.h"
#include "tests/frontend/TextTest.h"

// The menu pad as the test scripts it.
class ScriptedPad : public FrontendGame {
public:
    void ReadMenuPad(PadState* pPad, uint32_t, uint32_t) const override { *pPad = pad; }
    PadState pad = {};
};

class ScreenTest : public TextTest {
protected:
    void QueueTestClasses() override
    {
        TextTest::QueueTestClasses();
        QimClass::QueueRegistration(StaticText::GetClassObject());
    }
    void SetUp() override
    {
        TextTest::SetUp();
        ASSERT_EQ(LoadMemory("sheets", KindBundle({NewSheet("ScreenButtons").get(), NewSheet("feSlider").get()})), S_OK);
        FrontendGame::Install(&script);
        StartScreen::ScreenStackPush();
        screen = frontend->GetCurrentScreen();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->m_pOverlayRoot && screen->m_pPageRoot);
    }
    void TearDown() override
    {
        FrontendGame::Install(nullptr);
        TextTest::TearDown();
    }
    // One tick with the finger down at (x, y) (to the pad's resolution) and a frame after it.
    void Touch(float x, float y)
    {
        script.pad.uReleased = 0;
        script.pad.uHeld = BaseScreen::kFingerButton;
        script.pad.aAnalogue[4] = static_cast<int8_t>(std::lround(x / 1.875f));
        script.pad.aAnalogue[5] = static_cast<int8_t>(std::lround(y / 1.0625f));
        Step();
    }
    void Lift()
    {
        script.pad.uReleased = script.pad.uHeld & BaseScreen::kFingerButton;
        script.pad.uHeld = 0;
        Step();
        script.pad.uReleased = 0;
    }
    void Step(uint32_t ms = 20)
    {
        frontend->HandleInput(clock, 0, 0);
        clock += ms;
        screen->FrameUpdate(clock);
    }

    // A frame of every window on the screen (labels enable their tap regions in theirs).
    void Walk()
    {
        for (TaskObject* t = screen->GetFirstChild(); t; t = t->GetNextSibling()) Walk(t);
    }
    void Walk(TaskObject* pTask)
    {
        pTask->FrameUpdate(clock);
        for (TaskObject* t = pTask->GetFirstChild(); t; t = t->GetNextSibling()) Walk(t);
    }
    // A finger down and up at the point after a frame, then the callbacks it fired run.
    void Tap(float x, float y)
    {
        Walk();
        Touch(x, y);
        Lift();
        frontend->Update(0);
    }
    void Tap(BaseWindow* pWindow)
    {
        ASSERT_TRUE(pWindow);
        const XMath::XVector3f at = pWindow->GetAbsoluteDisplayPosition();
        Tap(at.x, at.y);
    }

    ScriptedPad script;
    BaseScreen* screen = nullptr;
    uint32_t clock = 1000;
};
