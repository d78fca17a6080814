// Deadlines of the network library on the millisecond clock: unsigned 32-bit times, all bits
// set for not armed, compared as signed differences so that they hold across the clock's wrap.
#pragma once
#include <cstdint>

#include "src/core/storage/QimClock.h"

constexpr uint32_t kNetNotArmed = 0xFFFFFFFFu;

inline uint32_t tNetNow() { return static_cast<uint32_t>(GetMilliseconds()); }

// The time delay ms after now; never the not-armed value.
inline uint32_t tNetAfter(uint32_t now, uint32_t delay)
{
    const uint32_t t = now + delay;
    return t == kNetNotArmed ? 0 : t;
}

inline bool tNetIsDue(uint32_t deadline, uint32_t now)
{
    return deadline != kNetNotArmed && static_cast<int32_t>(now - deadline) >= 0;
}
