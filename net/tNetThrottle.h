// The game-speed regulator of network matches. The game's task service steps it with 20 in
// every tick and with 0 in every frame walk. Until network play exists it regulates nothing:
// it only counts the time it was given, so the calls can be seen.
#pragma once
#include <cstdint>

class tNetThrottle {
public:
    static tNetThrottle* GetInstance();
    void Update(uint32_t stepMs);

    uint32_t GetSteppedTime() const { return m_uSteppedTime; }
    uint32_t GetCallCount() const { return m_uCalls; }
    void ResetCounts() { m_uSteppedTime = m_uCalls = 0; }

private:
    uint32_t m_uSteppedTime = 0;
    uint32_t m_uCalls = 0;
};
