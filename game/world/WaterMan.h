// The water as the landscape and the match code see it, until the water manager is built: its
// level in world units (y up), 45.0 when a match starts.
#pragma once

class WaterMan {
public:
    WaterMan() { s_pInstance = this; }
    ~WaterMan() { s_pInstance = nullptr; }
    static WaterMan* GetInstance() { return s_pInstance; }
    // The level of the running match's water; 45.0 without a water manager.
    static float GetLevel() { return s_pInstance ? s_pInstance->m_fLevel : 45.0f; }

    float m_fLevel = 45.0f;

private:
    static inline WaterMan* s_pInstance = nullptr;
};
