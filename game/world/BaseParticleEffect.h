// A pooled particle effect as its users see it, until the effects are built: it keeps the
// description it was given, where it was placed and how often it was started.
#pragma once
#include <cstdint>
#include <string>

class BaseParticleEffect {
public:
    void SetEffect(const char* pName) { m_Effect = pName; }
    void SetPosition(float x, float y)
    {
        m_vPosition[0] = x;
        m_vPosition[1] = y;
    }
    // With flag 1 the effect stops by its own timers.
    void Start(int32_t flag)
    {
        m_nStartFlag = flag;
        ++m_nStarts;
    }

    std::string m_Effect;
    float m_vPosition[2] = {};
    int32_t m_nStartFlag = 0;
    uint32_t m_nStarts = 0;
};
