/*
 * Sets up the falling rounds and changes how they end, leaving flight, sound and fuse to
 * ProjectileRound. Init runs the base first, then loads the kind's record and names the trail
 * effect. Launch or Detonate chooses the explosion effect, and Detonate also holds the special
 * results, such as poison. Trial rounds pass through the same methods but skip poison, trail
 * changes and animation.
 */
#include "game/actors/weapon/rounds/SkyRounds.h"

#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/particles/BaseParticleEffect.h"

QIM_DEFINE_GUID(CLSID_AirStrikeRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x16);
QIM_DEFINE_GUID(CLSID_GasStrikeRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x24);
QIM_DEFINE_GUID(CLSID_VorsheenRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x2D);
QIM_DEFINE_GUID(CLSID_NapalmStrikeRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x2E);

QIM_BEGIN_INTERFACE_MAP(AirStrikeRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(AirStrikeRound, ProjectileRound, &CLSID_AirStrikeRound)

QIM_BEGIN_INTERFACE_MAP(GasStrikeRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GasStrikeRound, ProjectileRound, &CLSID_GasStrikeRound)

QIM_BEGIN_INTERFACE_MAP(NapalmStrikeRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(NapalmStrikeRound, ProjectileRound, &CLSID_NapalmStrikeRound)

QIM_BEGIN_INTERFACE_MAP(VorsheenRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(VorsheenRound, ProjectileRound, &CLSID_VorsheenRound)

namespace {

constexpr float kSinkSpeedX = 0.2f, kSinkSpeedY = 0.02f, kSinkGravity = 0.5f;
// The gas finds creature records only.
constexpr uint32_t kAllButCreatures = ~kCollideCreature;

// The shared start of the family: the kind's record and a trail that starts at each launch.
void InitSkyRound(Round& r, BaseParticleEffect* trail, const char* pTrail)
{
    r.SetRoundFlags(RF_TRAIL);
    if (trail) trail->SetEffect(pTrail);
}

}  // namespace

void AirStrikeRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::AirStrike);
    InitSkyRound(*this, m_pTrailEffect.get(), "BazookaTrail");
}

void AirStrikeRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    Round::Launch(time, pPosition, ignoreFirer, subround);
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
}

void AirStrikeRound::OnEnterWater()
{
    Round::OnEnterWater();
    const float* at = GetVelocity();
    // Most of the fall is taken away at once: (10, -20) becomes (2, -0.4), while depth is kept.
    const float v[3] = {at[0] * kSinkSpeedX, at[1] * kSinkSpeedY, at[2]};
    if (m_pTrailEffect && !(GetRoundFlags() & RF_SIMULATED)) m_pTrailEffect->CancelStopTimers();
    GetState().gravityScale.v = kSinkGravity;
    // Without wind, only the remaining speed and the halved gravity carry the bomb down.
    GetState().windFactor.v = 0;
    SetVelocity(v);
}

// A bomb in the water only leaves play.
void AirStrikeRound::Detonate()
{
    if (!IsInWater()) ProjectileRound::Detonate();
}

void GasStrikeRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::GasStrike);
    if (m_pExplosionEffect) m_pExplosionEffect->SetEffect("GasStrike");
    InitSkyRound(*this, m_pTrailEffect.get(), "BazookaTrail");
}

// Everyone in reach is poisoned, the firer's own team too; a trial canister poisons nobody.
void GasStrikeRound::Detonate()
{
    // The ordinary explosion comes first, and there is no water test here, so a canister in the
    // water bursts and poisons as well.
    ProjectileRound::Detonate();
    // A round without a collision manager still explodes but reaches nobody.
    if ((GetRoundFlags() & RF_SIMULATED) || !g_pCollisionMan) return;
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(GetPosition(), this, &count, kAllButCreatures,
                                                                     GetParams().m_fOuterDamageRadius);
    CollidableEntity* reached[CollisionMan::kQueryCapacity];
    // The hits are copied before anyone is poisoned, so another query made during Poison cannot
    // change the list being walked. The count must stay within kQueryCapacity, and an empty result
    // skips the copy and leaves found unread.
    if (count > 0) std::memcpy(reached, found, sizeof(CollidableEntity*) * size_t(count));
    for (int32_t i = 0; i < count; ++i)
        if (Pellum* creature = dynamic_cast<Pellum*>(reached[i])) creature->Poison();
}

void NapalmStrikeRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::NapalmStrike);
    InitSkyRound(*this, m_pTrailEffect.get(), "BazookaTrail");
}

// The fires come with the explosion (a trial bomb's explosion lights none).
void NapalmStrikeRound::Detonate()
{
    // Chosen here and not at launch, so it has to stand before the base call that sets off the
    // explosion.
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
    ProjectileRound::Detonate();
}

void VorsheenRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::Vorsheen);
    InitSkyRound(*this, m_pTrailEffect.get(), "Meteor");
    // Cleared first, so a repeated Init that finds no mesh does not keep a clip number from
    // before.
    m_nMeteorClip = -1;
    if (BaseMesh* mesh = m_pRoundMesh.get()) {
        mesh->SetMesh("Meteor");
        // The mesh is loaded before its clip is looked up. Only the number is kept, so the
        // instance can be released afterwards.
        mesh->LoadMesh();
        m_nMeteorClip = mesh->FindAnim("meteors");
        mesh->ReleaseInstance();
    }
}

void VorsheenRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    ProjectileRound::Launch(time, pPosition, ignoreFirer, subround);
    // The spin is for show, so trials do without it.
    if (!(GetRoundFlags() & RF_SIMULATED) && m_pRoundMesh) m_pRoundMesh->PlayAnim(m_nMeteorClip, BaseMesh::kModeLoop, false, 1.0f, 0);
    ChooseExplosionEffect("BigExplosion", "BigExplosionDark", "BigExplosionLight");
}
