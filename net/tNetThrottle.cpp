/*
 * Adds up the steps and calls given to one shared instance.
 */
#include "net/tNetThrottle.h"

tNetThrottle* tNetThrottle::GetInstance()
{
    static tNetThrottle s_throttle;
    return &s_throttle;
}

void tNetThrottle::Update(uint32_t stepMs)
{
    m_uSteppedTime += stepMs;
    ++m_uCalls;
}
