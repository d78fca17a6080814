// The weapon manager as the input code sees it, until the weapons are built: it exists only
// during a match, and its held weapon has a fire state.
#pragma once
#include <cstdint>

constexpr int32_t kWeaponPoweringUp = 2;

class Weapon {
public:
    int32_t m_nFireState = 0;
};

class WeaponMan {
public:
    WeaponMan() { s_pInstance = this; }
    ~WeaponMan() { s_pInstance = nullptr; }
    static WeaponMan* GetInstance() { return s_pInstance; }

    Weapon* m_pHeldWeapon = nullptr;

private:
    static inline WeaponMan* s_pInstance = nullptr;
};
