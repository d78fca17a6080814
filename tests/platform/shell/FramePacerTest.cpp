// The frame timer's beat without a display: a frame one period after the previous one started,
// and after a late frame no burst of catch-up frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/shell/FramePacer.h"

namespace {

using std::chrono::milliseconds;
using Clock = FramePacer::Clock;

TEST(FramePacer, ALateFrameSetsTheBeatAndTheMissedPeriodsCountOnce)
{
    // Frames on a made-up clock, each taking the given work; the third takes 100 ms, past two
    // due times, and the sixth 40 ms.
    const Clock::time_point t0{};
    FramePacer pacer(milliseconds(32), t0);
    const int work[] = {5, 5, 100, 5, 5, 40, 5};
    Clock::time_point now = t0;
    std::vector<long> starts;
    for (const int w : work) {
        now = std::max(now, pacer.GetDue());
        pacer.Start(now);
        starts.push_back(static_cast<long>(std::chrono::duration_cast<milliseconds>(now - t0).count()));
        now += milliseconds(w);
    }
    EXPECT_EQ(starts, (std::vector<long>{32, 64, 96, 196, 228, 260, 300}));
}

TEST(FramePacer, WaitsOnTheRealClock)
{
    const Clock::time_point t0 = Clock::now();
    FramePacer pacer(milliseconds(32), t0);
    for (int i = 0; i < 3; ++i) pacer.WaitAndStart();
    EXPECT_GE(Clock::now() - t0, milliseconds(96));
    // Late by more than a period: the next frame starts at once, the one after a period later.
    std::this_thread::sleep_for(milliseconds(80));
    const Clock::time_point late = Clock::now();
    pacer.WaitAndStart();
    pacer.WaitAndStart();
    EXPECT_GE(Clock::now() - late, milliseconds(32));
}

}  // namespace
