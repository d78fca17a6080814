// The clock the frame routine reads, as seconds and microseconds; a test or a headless run
// replaces it with one that steps a fixed time per reading.
#pragma once
#include <time.h>

#include <cstdint>

class ShellClock {
public:
    virtual ~ShellClock() = default;
    virtual void Read(int64_t* pSeconds, int32_t* pMicroseconds) = 0;
};

// The system's monotonic clock: setting the wall clock during a run changes no frame time.
class SystemClock : public ShellClock {
public:
    void Read(int64_t* pSeconds, int32_t* pMicroseconds) override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        *pSeconds = now.tv_sec;
        *pMicroseconds = static_cast<int32_t>(now.tv_nsec / 1000);
    }
};

// Starts at `start` ms and moves `step` ms further at every reading after the first.
class SteppingClock : public ShellClock {
public:
    explicit SteppingClock(uint32_t stepMs, int64_t startMs = 1000000) : m_iNowMs(startMs - stepMs), m_uStepMs(stepMs) {}
    void Read(int64_t* pSeconds, int32_t* pMicroseconds) override
    {
        m_iNowMs += m_uStepMs;
        *pSeconds = m_iNowMs / 1000;
        *pMicroseconds = static_cast<int32_t>(m_iNowMs % 1000 * 1000);
    }
    // The next reading lies `ms` after the previous one (then the step again).
    void Jump(int64_t ms) { m_iNowMs += ms - m_uStepMs; }

private:
    int64_t m_iNowMs;
    uint32_t m_uStepMs;
};
