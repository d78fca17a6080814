// The weapon manager as the input code sees it, until the weapons are built: it exists only
// during a match, and its held weapon has a fire state.
#pragma once
#include <cstdint>

constexpr int32_t kWeaponPoweringUp = 2;

class Weapon {
public:
    int32_t m_nFireState = 0;
};

// One burning flame of the weapon manager's pool.
struct Flame {
    bool bActive = false;
    float vPosition[3] = {};
};

class WeaponMan {
public:
    static constexpr uint32_t kMaxFlames = 30;

    WeaponMan() { s_pInstance = this; }
    ~WeaponMan() { s_pInstance = nullptr; }
    static WeaponMan* GetInstance() { return s_pInstance; }

    Weapon* m_pHeldWeapon = nullptr;
    Flame m_Flames[kMaxFlames];

private:
    static inline WeaponMan* s_pInstance = nullptr;
};
