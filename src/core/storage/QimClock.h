// The engine's millisecond clock. It counts from the start of the whole second in which it
// was first read, on the system's monotonic clock, so setting the wall clock never makes it
// jump.
#pragma once
#include <cstdint>

// Milliseconds since the start of the second of the first call (the first call gives 0-999);
// wraps in 32-bit arithmetic after about 24 days.
int32_t GetMilliseconds();
uint32_t GetMillisecondsUnsigned();
uint32_t MillisecondsToSeconds(uint32_t ms);

// A reading of a monotonic clock: whole seconds and the nanoseconds within the second.
struct QimClockReading {
    int64_t iSeconds;
    int32_t iNanoseconds;
};
using QimClockSource = QimClockReading (*)();

// Replaces the clock's source (null restores the system's monotonic clock) and starts the
// count again at the next read; returns the previous source. Tests drive the clock with it.
QimClockSource SetClockSource(QimClockSource pfnSource);
