// The flames of the weapon manager's pool that are in play, in pool order; and, for a world
// whose weapon manager has no pools, the pools made for one test and their records taken out
// of the collision manager at its end.
#pragma once
#include <vector>

#include "game/actors/WeaponMan.h"

inline std::vector<Flame*> LitFlames(const WeaponMan& weapons)
{
    std::vector<Flame*> lit;
    for (uint32_t n = 0; n < WeaponMan::kMaxFlames; ++n)
        if (Flame* f = weapons.GetFlame(n); f && f->IsInPlay()) lit.push_back(f);
    return lit;
}

class WeaponPoolsForTest {
public:
    explicit WeaponPoolsForTest(WeaponMan& weapons) : m_weapons(weapons) { weapons.Init(); }
    ~WeaponPoolsForTest()
    {
        for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
            if (CollidableEntity* member = m_weapons.GetPoolMember(i)) member->Shutdown();
        for (Round* single : {m_weapons.m_pBazookaRound.get(), m_weapons.m_pHomingRound.get(), m_weapons.m_pGrenadeRound.get()})
            if (single) single->Shutdown();
    }
    WeaponPoolsForTest(const WeaponPoolsForTest&) = delete;
    WeaponPoolsForTest& operator=(const WeaponPoolsForTest&) = delete;

private:
    WeaponMan& m_weapons;
};
