// The game-speed regulator of network turns: a device replaying another device's turn follows
// the game clock that the received commands reached (the target), kept 50 to 200 ms behind it
// by pausing, resuming and scaling the game speed. Target 0 is not throttled, 1 is paused. The
// game's task service steps it with 20 before every tick and with 0 before every frame walk.
// The pause, resume and time scale belong to the floors above; the game module links them.
#pragma once
#include <cstdint>

class tNetThrottle {
public:
    static tNetThrottle* GetInstance();

    // The task service's game clock (ms).
    static uint32_t GetClock();
    static void SetClock(uint32_t clock);
    uint32_t GetTarget() const { return m_uTarget; }
    // The previous target. Speed 0 for target 1, 1.0 for 0, unchanged otherwise; applied.
    uint32_t SetTarget(uint32_t target);
    // Recomputes the speed with the clock that far ahead.
    void Update(uint32_t aheadMs);
    float GetSpeed() const { return m_fSpeed; }

    static inline void (*s_pfnPause)() = nullptr;
    static inline void (*s_pfnResume)() = nullptr;
    static inline void (*s_pfnSetTimeScale)(float scale) = nullptr;

private:
    void ApplySpeed(float speed);

    uint32_t m_uTarget = 0;
    float m_fSpeed = 1.0f;
};
