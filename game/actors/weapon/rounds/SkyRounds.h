// The rounds that fall from the sky and explode where they land: the bombs of the air strike,
// the gas strike's canisters, the napalm bombs and the meteors of the meteor shower. The held
// weapon drops the strike bombs in a row above the target; the weapon manager lets the meteors
// fall at random places. An air-strike bomb that falls into the water sinks slowly and never
// explodes; a gas canister poisons every creature within its outer damage radius; a napalm
// bomb sets the ground alight; a meteor spins and leaves a big explosion.
#pragma once
#include <cstdint>

#include "game/actors/weapon/rounds/ProjectileRound.h"

QIM_DECLARE_GUID(CLSID_AirStrikeRound);
QIM_DECLARE_GUID(CLSID_GasStrikeRound);
QIM_DECLARE_GUID(CLSID_NapalmStrikeRound);
QIM_DECLARE_GUID(CLSID_VorsheenRound);

class AirStrikeRound : public ProjectileRound {
    QIM_DECLARE_CLASS(AirStrikeRound)
public:
    void Init() override;
    // The round base's launch: the rest-speech mark of the last drop stays.
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void OnEnterWater() override;
    void Detonate() override;
};

class GasStrikeRound : public ProjectileRound {
    QIM_DECLARE_CLASS(GasStrikeRound)
public:
    void Init() override;
    void Detonate() override;
};

class NapalmStrikeRound : public ProjectileRound {
    QIM_DECLARE_CLASS(NapalmStrikeRound)
public:
    void Init() override;
    void Detonate() override;
};

class VorsheenRound : public ProjectileRound {
    QIM_DECLARE_CLASS(VorsheenRound)
public:
    void Init() override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    int32_t GetMeteorClip() const { return m_nMeteorClip; }

private:
    int32_t m_nMeteorClip = -1;  // the model's "meteors" clip; -1 when it has none
};
