// The frame routine and the logic thread over 500 frames: drawing n comes before logic update
// n, updates run in order, and the two never overlap (also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/platform/shell/ShellTest.h"

namespace {

using ShellFrameThreads = ShellTest;

TEST_F(ShellFrameThreads, DrawAndLogicAlternateAndNeverOverlap)
{
    std::atomic<int> inside = 0;
    std::atomic<int> mostInside = 0;
    std::mutex traceLock;
    std::vector<std::pair<char, uint32_t>> trace;
    auto enter = [&](char what, uint32_t n) {
        const int now = ++inside;
        if (now > mostInside) mostInside = now;
        {
            std::lock_guard<std::mutex> hold(traceLock);
            trace.emplace_back(what, n);
        }
        --inside;
    };
    view->onDraw = [&](uint32_t n) { enter('d', n); };
    view->onLogic = [&](uint32_t n, uint32_t) { enter('l', n); };
    Launch();
    // Frames as fast as they come, without waiting for the logic in between.
    for (int i = 1; i < 500; ++i) view->AdvanceTimers(EAGLView::kFramePeriodMs);
    view->WaitForLogic();
    EXPECT_EQ(view->GetFrameCount(), 500u);
    EXPECT_EQ(view->GetLogicUpdateCount(), 500u);
    EXPECT_EQ(mostInside, 1);
    std::vector<size_t> drawAt(501, 0), logicAt(501, 0);
    uint32_t lastLogic = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        auto [what, n] = trace[i];
        ASSERT_LE(n, 500u);
        if (what == 'd') {
            drawAt[n] = i + 1;
        } else {
            logicAt[n] = i + 1;
            EXPECT_EQ(n, lastLogic + 1);
            lastLogic = n;
        }
    }
    for (uint32_t n = 1; n <= 500; ++n) EXPECT_LT(drawAt[n], logicAt[n]) << n;
}

TEST_F(ShellFrameThreads, StoppingJoinsTheLogicThreadWhileTheLockIsBusy)
{
    Launch();
    view->WaitForLogic();
    // Another holder of the lock (a life-cycle callback elsewhere) takes it the moment the
    // frame lets go, while the frame's update is queued; the stop must neither wait for the
    // lock nor let a later update run.
    std::thread holder;
    std::atomic<bool> holding = false;
    view->onDraw = [&](uint32_t) {
        holder = std::thread([&] {
            view->WithLogicLock([&] {
                holding = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            });
        });
    };
    view->AdvanceTimers(EAGLView::kFramePeriodMs);
    view->onDraw = nullptr;
    view->StopLogicThread();
    holder.join();
    EXPECT_TRUE(holding);
    const uint32_t updates = view->GetLogicUpdateCount();
    EXPECT_LE(updates, 2u);
    view->drawView();  // stopped: no frame, no update
    EXPECT_EQ(view->GetFrameCount(), 2u);
    EXPECT_EQ(view->GetLogicUpdateCount(), updates);
}

}  // namespace
