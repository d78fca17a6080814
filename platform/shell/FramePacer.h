// The beat of the frame timer for a loop that has no display to wait on: a frame is due one
// period after the previous one started, on the monotonic clock. A frame that starts late sets
// the beat for the next, so it is never followed by a burst of catch-up frames, and the periods
// it missed count as one.
#pragma once
#include <chrono>
#include <thread>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The previous frame started at `start`.
    FramePacer(Clock::duration period, Clock::time_point start) : m_period(period), m_due(start + period) {}

    Clock::time_point GetDue() const { return m_due; }
    // A frame starts at `now` (at or after the due time): the next is due a period later.
    void Start(Clock::time_point now) { m_due = now + m_period; }
    // Sleeps until the next frame is due and starts it.
    void WaitAndStart()
    {
        std::this_thread::sleep_until(m_due);
        Start(Clock::now());
    }

private:
    Clock::duration m_period;
    Clock::time_point m_due;
};
