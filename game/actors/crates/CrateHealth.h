// The health crate: it holds 25 health points.
#pragma once
#include "game/actors/crates/Crate.h"

QIM_DECLARE_GUID(CLSID_CrateHealth);

class CrateHealth : public Crate {
    QIM_DECLARE_CLASS(CrateHealth)
public:
    CrateHealth() : Crate(kCrateHealth) {}
    void Init() override;
};
