// The millisecond clock at a value the test sets, for as long as the object lives.
#pragma once
#include <cstdint>

#include "src/core/storage/QimClock.h"

class NetFakeClock {
public:
    NetFakeClock()
    {
        s_Reading = {0, 0};
        m_pfnOld = SetClockSource(&Read);
        GetMilliseconds();
    }
    ~NetFakeClock() { SetClockSource(m_pfnOld); }
    static void Set(uint32_t ms)
    {
        s_Reading = {static_cast<int64_t>(ms / 1000), static_cast<int32_t>(ms % 1000 * 1000000)};
    }

private:
    static QimClockReading Read() { return s_Reading; }
    static inline QimClockReading s_Reading{};
    QimClockSource m_pfnOld;
};
