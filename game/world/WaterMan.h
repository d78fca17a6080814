// The water manager as the turn logic sees it, until the water is built: the level, and the
// rises of sudden death, counted.
#pragma once
#include <cstdint>

class WaterMan {
public:
    WaterMan() { s_pInstance = this; }
    ~WaterMan() { s_pInstance = nullptr; }
    static WaterMan* GetInstance() { return s_pInstance; }

    void RaiseWater() { ++m_nRises; }

    float m_fLevel = 45.0f;
    int32_t m_nRises = 0;

private:
    static inline WaterMan* s_pInstance = nullptr;
};
