/*
 * Steers the game speed from the distance between the target and the task service's clock.
 * SetTarget and Update both end in ApplySpeed, which calls the linked hooks and keeps the speed
 * that the next Update starts from.
 */
#include "net/session/tNetThrottle.h"

#include "game/framework/TaskMan.h"

tNetThrottle* tNetThrottle::GetInstance()
{
    static tNetThrottle s_throttle;
    return &s_throttle;
}

uint32_t tNetThrottle::GetClock() { return g_pTaskMan ? g_pTaskMan->m_uGameTime : 0; }

void tNetThrottle::SetClock(uint32_t clock)
{
    if (g_pTaskMan) g_pTaskMan->SetGameTime(clock);
}

uint32_t tNetThrottle::SetTarget(uint32_t target)
{
    const uint32_t previous = m_uTarget;
    m_uTarget = target;
    float speed = m_fSpeed;
    if (target == 1)
        speed = 0.0f;
    else if (target == 0)
        speed = 1.0f;
    ApplySpeed(speed);
    return previous;
}

void tNetThrottle::Update(uint32_t aheadMs)
{
    const uint32_t t = m_uTarget;
    const uint32_t a = aheadMs + GetClock();
    const float s = m_fSpeed;
    float speed;
    if (t == 0) {
        speed = 1.0f;
    } else if (s != 0.0f) {
        if (t >= a + 50) {
            // A lag of 50 ms gives 0.5, raised to 0.99; 100 gives 1.0; 300 is cut to 1.01. From
            // 1.0, a wish for 1.01 moves the speed to 1.001.
            speed = static_cast<float>(t - a) / 100.0f;
            if (speed < 0.99f) speed = 0.99f;
            if (speed > 1.01f) speed = 1.01f;
            // The speed rises gradually and falls at once.
            if (s < speed) speed = (900.0f * s + 100.0f * speed) / 1000.0f;
        } else {
            speed = 0.0f;
        }
    } else {
        // Resuming takes a lag above 200 ms, though pausing waits until it is under 50, so the
        // game does not flicker between the two.
        speed = a + 200 < t ? 1.0f : 0.0f;
    }
    if (speed == s) return;
    ApplySpeed(t == 1 ? 0.0f : t != 0 ? speed : 1.0f);
}

void tNetThrottle::ApplySpeed(float speed)
{
    // Must run before m_fSpeed changes: the hooks fire only on crossing zero.
    if (speed != 0.0f && m_fSpeed == 0.0f && s_pfnResume) s_pfnResume();
    if (speed == 0.0f && m_fSpeed != 0.0f && s_pfnPause) s_pfnPause();
    m_fSpeed = speed;
    if (s_pfnSetTimeScale) s_pfnSetTimeScale(speed == 0.0f ? 1.0f : speed);
}
