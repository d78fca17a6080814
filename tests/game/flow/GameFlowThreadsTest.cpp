// The game flow's debug line written from a network callback's thread while the logic tick
// runs: the text goes through a locked hand-over that the tick takes (this test also runs
// under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "game/app/GameFlow.h"

namespace {

TEST(GameFlowThreads, TheDebugLineFromAnotherThreadIsTakenByTheTick)
{
    GameFlow flow;
    std::thread callback([&flow] { flow.SetDebugText("Session did fail"); });
    callback.join();
    EXPECT_NE(flow.GetDebugText(), "Session did fail") << "not before the tick";
    flow.Update(0);
    EXPECT_EQ(flow.GetDebugText(), "Session did fail");
    flow.Update(20);
    EXPECT_NE(flow.GetDebugText(), "Session did fail") << "the tick writes its own line again";
    flow.SetDebugText(nullptr);
    flow.Update(40);
    EXPECT_EQ(flow.GetDebugText(), "");

    // The callback, the tick and a reader at once: every line read is whole, the callback's or
    // the tick's. One tick first, so the reader never sees the line cleared above.
    uint32_t t = 60;
    flow.Update(t);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) flow.SetDebugText(i % 2 ? "Session did fail" : "Session did fail again");
        done = true;
    });
    std::thread reader([&] {
        while (!done) {
            const std::string line = flow.GetDebugText();
            EXPECT_TRUE(line.rfind("Session did fail", 0) == 0 || line.find(" ver ") != std::string::npos) << line;
        }
    });
    while (!done) flow.Update(t += 20);
    writer.join();
    reader.join();
}

}  // namespace
