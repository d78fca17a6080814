/*
 * Gives the petrol bomb its weapon record and explosion effect and leaves the flight to
 * ProjectileRound and Round; the overrides add an impact sample on contact and turn the vertical
 * speed round on a flat water entry.
 */
#include "game/actors/weapon/rounds/PetrolBombRound.h"

#include <cmath>

#include "game/framework/AppLink.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"

QIM_DEFINE_GUID(CLSID_PetrolBombRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x2B);

QIM_BEGIN_INTERFACE_MAP(PetrolBombRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PetrolBombRound, ProjectileRound, &CLSID_PetrolBombRound)

namespace {

constexpr int32_t kSampleImpact = 97;
constexpr float kSkimRatio = 1.5f;

}  // namespace

void PetrolBombRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::PetrolBomb);
    m_bSilentExplosion = 1;
}

void PetrolBombRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool)
{
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
    // The subround argument is passed on as false whatever the caller gave, so this round is
    // launched as a main one.
    ProjectileRound::Launch(time, pPosition, ignoreFirer, false);
}

void PetrolBombRound::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    // A computer trial's round hits silently.
    if (!(GetRoundFlags() & RF_SIMULATED)) AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kSampleImpact);
    ProjectileRound::OnCollide(pOther, pVelocityBefore);
}

// Flatter than 1.5 across for one down bounces off the surface (a still bottle does not).
void PetrolBombRound::OnEnterWater()
{
    Round::OnEnterWater();
    const float* at = GetVelocity();
    float v[3] = {at[0], at[1], at[2]};
    // At (30, -10), 30 is over 1.5 * 10, so the vertical speed becomes 10; at (12, -10) it stays.
    // Multiplying avoids a division by a zero vertical speed.
    if (std::fabs(v[0]) > kSkimRatio * std::fabs(v[1])) v[1] = -v[1];
    SetVelocity(v);
}
