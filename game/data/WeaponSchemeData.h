// One weapon's entry of a scheme.
#pragma once
#include "game/data/GameDataClassTable.h"

class WeaponSchemeData : public XContainer {
    QIM_DECLARE_CONTAINER(WeaponSchemeData)
public:
    WeaponSchemeData() = default;

    // 0xFFFFFFFF is infinite ammunition.
    QIM_DATA_VALUE(uint32_t, Ammo, m_uAmmo)
    // Turns a team must have taken before it may use the weapon.
    QIM_DATA_VALUE(uint32_t, TurnDelay, m_uTurnDelay)
    // Relative weight in weapon crates; 0 never.
    QIM_DATA_VALUE(float, ChanceInCrateWeight, m_fChanceInCrateWeight)

    uint32_t m_uAmmo = 0;
    uint32_t m_uTurnDelay = 0;
    float m_fChanceInCrateWeight = 0.0f;
};
