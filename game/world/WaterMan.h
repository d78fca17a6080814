// The water manager as the landscape, the match code and the turn logic see it, until the water
// is built: its level in world units (y up), 45.0 when a match starts, and the rises of sudden
// death, counted.
#pragma once
#include <cstdint>

class WaterMan {
public:
    WaterMan() { s_pInstance = this; }
    ~WaterMan() { s_pInstance = nullptr; }
    static WaterMan* GetInstance() { return s_pInstance; }
    // The level of the running match's water; 45.0 without a water manager.
    static float GetLevel() { return s_pInstance ? s_pInstance->m_fLevel : 45.0f; }

    void RaiseWater() { ++m_nRises; }

    float m_fLevel = 45.0f;
    int32_t m_nRises = 0;

private:
    static inline WaterMan* s_pInstance = nullptr;
};
