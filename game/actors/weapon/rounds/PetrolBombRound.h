// The petrol bomb: a thrown bottle that bursts on contact, without the plain explosion sound,
// and scatters its fuel as flames (the record's fires). Thrown flat into the water it skims
// off the surface; a steeper throw only splashes and sinks on.
#pragma once
#include <cstdint>

#include "game/actors/weapon/rounds/ProjectileRound.h"

QIM_DECLARE_GUID(CLSID_PetrolBombRound);

class PetrolBombRound : public ProjectileRound {
    QIM_DECLARE_CLASS(PetrolBombRound)
public:
    void Init() override;
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void OnEnterWater() override;
};
