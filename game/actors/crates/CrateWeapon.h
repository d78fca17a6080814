// The weapon crate: it holds one unit of a weapon.
#pragma once
#include "game/actors/crates/Crate.h"

QIM_DECLARE_GUID(CLSID_CrateWeapon);

class CrateWeapon : public Crate {
    QIM_DECLARE_CLASS(CrateWeapon)
public:
    CrateWeapon() : Crate(kCrateWeapon) {}
    void Init() override;
};
