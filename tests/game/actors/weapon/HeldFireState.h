// Puts the held weapon into a state in which the weapon manager's fire state reads as asked,
// for the tests of the turn logic that steps on it: busy firing, a last shot done (retreat), a
// shot with no round left in play (applying), or a round still flying (neither).
#pragma once
#include <cstdint>

#include "game/actors/WeaponMan.h"

inline void SetHeldFireState(WeaponMan& weapons, uint32_t fire)
{
    Weapon& w = *weapons.m_pWeapon;
    w.m_nFireState = fire & kWeaponFireBusy ? kWeaponFiring : fire & kWeaponFireRetreat ? kWeaponLastShotDone : kWeaponReady;
    w.m_nShotsLeft = fire & kWeaponFireRetreat ? 0 : 1;
    w.m_nLiveRounds = fire & (kWeaponFireApplying | kWeaponFireRetreat) ? 0 : 1;
}
