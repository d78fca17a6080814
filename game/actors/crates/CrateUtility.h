// The utility crate: it holds one unit of a utility.
#pragma once
#include "game/actors/crates/Crate.h"

QIM_DECLARE_GUID(CLSID_CrateUtility);

class CrateUtility : public Crate {
    QIM_DECLARE_CLASS(CrateUtility)
public:
    CrateUtility() : Crate(kCrateUtility) {}
    void Init() override;
};
