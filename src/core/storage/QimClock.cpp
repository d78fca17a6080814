/*
 * Turns the source's seconds and nanoseconds into a 32-bit millisecond count, with the first
 * second read after a start or a change of source as the shared base.
 */
#include "src/core/storage/QimClock.h"

#include <time.h>

namespace {

QimClockReading MonotonicReading()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return {static_cast<int64_t>(now.tv_sec), static_cast<int32_t>(now.tv_nsec)};
}

QimClockSource g_pfnSource = &MonotonicReading;
bool g_bStarted = false;
int64_t g_iFirstSecond = 0;

}  // namespace

int32_t GetMilliseconds()
{
    QimClockReading now = g_pfnSource();
    if (!g_bStarted) {
        g_bStarted = true;
        g_iFirstSecond = now.iSeconds;
    }
    uint32_t seconds = static_cast<uint32_t>(now.iSeconds - g_iFirstSecond);
    // Unsigned arithmetic wraps instead of overflowing. With a base of 50 s, a reading of 52 s and
    // 7000000 ns gives 2 * 1000 + 7 = 2007.
    return static_cast<int32_t>(seconds * 1000u + static_cast<uint32_t>(now.iNanoseconds / 1000000));
}

uint32_t GetMillisecondsUnsigned() { return static_cast<uint32_t>(GetMilliseconds()); }

uint32_t MillisecondsToSeconds(uint32_t ms) { return ms / 1000u; }

QimClockSource SetClockSource(QimClockSource pfnSource)
{
    QimClockSource previous = g_pfnSource;
    g_pfnSource = pfnSource ? pfnSource : &MonotonicReading;
    g_bStarted = false;
    // Null stands for the built-in source, so the result can be passed back here to restore it.
    return previous == &MonotonicReading ? nullptr : previous;
}
