// The keyboard bridge from two threads: the view's frame step on the main thread and the
// game's side of the record on the logic thread, frames as fast as they come (also run under
// ThreadSanitizer). Every return the user gives reaches the game, and every text the game
// pushes back reaches the field.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "frontend/framework/popups/KeyboardState.h"
#include "tests/platform/shell/ShellTest.h"

namespace {

using TextEntryBridgeThreads = ShellTest;

TEST_F(TextEntryBridgeThreads, NoReturnOrPushBackIsLost)
{
    KeyboardState* keyboard = KeyboardState::GetInstance();
    keyboard->Close();
    keyboard->SetText("0", false);
    keyboard->SetReturnPressed(false);
    // The game's side, as the keyboard window does it each tick under the logic lock: it takes
    // a return and clears it, and pushes the next text once the field has its last one.
    int returns = 0;
    int pushed = 0;
    view->onLogic = [&](uint32_t, uint32_t) {
        keyboard->Open(false);
        if (keyboard->IsReturnPressed()) {
            ++returns;
            keyboard->SetReturnPressed(false);
        }
        if (keyboard->GetText() == std::to_string(pushed)) keyboard->SetText(std::to_string(++pushed), true);
    };
    Launch();
    int pressed = 0;
    int pushes = 0;
    // Bounded by time, not by a count of frames: on a loaded machine the logic thread may go
    // unscheduled for many of the main thread's frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((pressed < 200 || pushes < 200) && std::chrono::steady_clock::now() < deadline) {
        // A return only while the game has taken the last one, so each is a return of its own.
        bool waiting = false;
        view->WithLogicLock([&] {
            waiting = keyboard->IsReturnPressed();
            pushes = pushed;
        });
        if (!waiting && KeyboardState::IsTextFieldActive()) {
            view->textFieldShouldReturn();
            ++pressed;
        }
        view->AdvanceTimers(EAGLView::kFramePeriodMs);
    }
    view->WaitForLogic();
    // Two quiet frames let the last return and push-back through.
    view->onLogic = [&](uint32_t, uint32_t) {
        if (keyboard->IsReturnPressed()) {
            ++returns;
            keyboard->SetReturnPressed(false);
        }
    };
    for (int i = 0; i < 2; ++i) {
        view->AdvanceTimers(EAGLView::kFramePeriodMs);
        view->WaitForLogic();
    }
    view->StopLogicThread();
    EXPECT_GE(pressed, 200);
    EXPECT_EQ(returns, pressed);
    EXPECT_GE(pushed, 200);
    EXPECT_EQ(view->GetTextField().text, std::to_string(pushed));
    keyboard->Close();
}

}  // namespace
