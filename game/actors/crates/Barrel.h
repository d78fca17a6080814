// The oil barrel: it stands about from the start of a match, slides rather than bounces, and
// bursts into five flames when hit. It keeps a hold on the "Misc" bank for its own impact.
#pragma once
#include "game/actors/crates/Crate.h"

QIM_DECLARE_GUID(CLSID_Barrel);

class Barrel : public Crate {
    QIM_DECLARE_CLASS(Barrel)
public:
    Barrel() : Crate(kCrateBarrel) {}
    void Init() override;
    void Shutdown() override;

private:
    int32_t m_nBank = -1;
};
