/*
 * Gives three thrown rounds their own behaviour on top of ProjectileRound, mainly in how they go
 * off. The holy hand grenade waits for its first rest, counts down, explodes and stays in play
 * until its star clip has ended. Dynamite stops dead where it hits, and the dragon ball hands out
 * one fixed push and damage without the common explosion. Each Init calls the base first, then
 * takes the weapon info and builds meshes and sounds from it. Simulated rounds take the same path
 * but stay silent, and the ball's only write their hits into a trial.
 */
#include "game/actors/weapon/rounds/HandRounds.h"

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Weapon.h"
#include "game/ai/AIShotTrial.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/Vibration.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/resources/mesh/XMeshInstance.h"

QIM_DEFINE_GUID(CLSID_DynamiteRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x15);
QIM_DEFINE_GUID(CLSID_DragonBallRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x1A);
QIM_DEFINE_GUID(CLSID_HolyHandGrenadeRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x22);

QIM_BEGIN_INTERFACE_MAP(HolyHandGrenadeRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(HolyHandGrenadeRound, ProjectileRound, &CLSID_HolyHandGrenadeRound)

QIM_BEGIN_INTERFACE_MAP(DynamiteRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(DynamiteRound, ProjectileRound, &CLSID_DynamiteRound)

QIM_BEGIN_INTERFACE_MAP(DragonBallRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(DragonBallRound, ProjectileRound, &CLSID_DragonBallRound)

namespace {

constexpr int32_t kSampleDragonImpact = 15, kSampleDragonRelease = 16, kSampleFuse = 25;
constexpr int32_t kSampleHolyBounce = 75, kSampleChoir = 77;
// The star is loaded through the resource manager's scene of the explosions.
constexpr uint8_t kStarScene = 10;
// Dynamite passes through creatures and the phantom.
constexpr uint32_t kDynamiteMisses = kCollideCreature | kCollidePhantom;

bool InWater(const Round& r) { return (r.GetRoundFlags() & RF_IN_WATER) != 0; }

// The held weapon's facing: 1 right, 0 left; right without one.
int32_t HeldFacing()
{
    // The weapon man and the held weapon may both be missing, for which the facing falls back to
    // 1.
    const Weapon* held = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    return held ? held->m_nFacing : 1;
}

}  // namespace

HolyHandGrenadeRound::~HolyHandGrenadeRound() = default;

void HolyHandGrenadeRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::HolyHandGrenade);
    if (m_pWeaponInfo && m_pRoundMesh) m_pRoundMesh->SetMesh(m_pWeaponInfo->m_strRoundModel.c_str());
    // On a repeated Init the former star leaves the task manager before its pointer is replaced,
    // or it would stay there as a task that nobody here can remove.
    if (m_pStarMesh && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pStarMesh.get());
    m_pStarMesh = static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh));
    if (m_pStarMesh) {
        m_pStarMesh->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, m_pStarMesh.get());
        m_pStarMesh->SetMesh("BigExpStar");
    }
    const int32_t misc = SoundBankMan::FindBank("Misc");
    for (QimPtr<BaseSound>* sound : {&m_pImpactSound, &m_pChoirSound})
        if (*sound && g_pTaskMan) g_pTaskMan->RemoveTask(this, sound->get());
    m_pImpactSound = BaseSound::CreateAttached(kSampleHolyBounce, misc, false, this);
    m_pChoirSound = BaseSound::CreateAttached(kSampleChoir, misc, false, this);
    if (m_pTrailEffect) m_pTrailEffect->SetEffect("BazookaTrail");
    SetRoundFlags(RF_TRAIL);
    m_Grenade = {};
}

void HolyHandGrenadeRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool)
{
    // The subround argument is dropped: this grenade is launched as a full round in any case.
    ProjectileRound::Launch(time, pPosition, ignoreFirer, false);
    // A reused round may still carry the blown mark, which would take it out of play at its first
    // Update.
    m_Grenade = {};
}

// Only the first rest counts: knocked about afterwards, the grenade keeps its blast time.
uint32_t HolyHandGrenadeRound::Update(uint32_t now)
{
    ProjectileRound::Update(now);
    // Asked after the base update, which may itself have ended the round.
    if (!IsInPlay()) return 20;
    State& g = m_Grenade;
    // A blast time of 0 means that no countdown runs. It is 0 again after the blast, so the blown
    // mark is needed to keep a resting grenade from starting a second countdown.
    if (IsResting() && g.m_uBlastTime == 0 && !g.m_bBlown) {
        if (!(GetRoundFlags() & RF_SIMULATED) && !InWater(*this)) {
            if (m_pChoirSound) {
                m_pChoirSound->SetFollowId(GetTrackedId());
                m_pChoirSound->Play();
            }
            if (m_pTrailEffect) m_pTrailEffect->CancelStopTimers();
        }
        // Set for simulated and sunken grenades too; they only go without the choir.
        g.m_uBlastTime = now + kBlastDelay;
    }
    if (g.m_uBlastTime != 0 && now >= g.m_uBlastTime) {
        // Cleared before the blast so that this block runs once.
        g.m_uBlastTime = 0;
        Detonate();
        // Set even when Detonate did nothing, as in water. With no star loaded, the test below
        // then removes the round in this same Update.
        g.m_bBlown = 1;
    }
    if (!g.m_bBlown) return 20;
    // Without a star there is nothing to wait for. With one, the round stays in play until the
    // clip has run out, and only then is the instance released, so the next launch starts without
    // it.
    if (!m_pStarMesh || !m_pStarMesh->IsLoaded()) {
        RemoveFromPlay();
    } else if (m_pStarMesh->GetCurrentAnim() == BaseMesh::kNoAnim) {
        RemoveFromPlay();
        m_pStarMesh->ReleaseInstance();
    }
    return 20;
}

void HolyHandGrenadeRound::Detonate()
{
    if (InWater(*this)) return;
    ChooseExplosionEffect("BigExplosion", "BigExplosionDark", "BigExplosionLight");
    // The qualified call reaches the common explosion directly, past any version of it in
    // ProjectileRound.
    Round::Detonate();
    if (GetRoundFlags() & RF_SIMULATED) return;
    // The round outlives its blast by the length of the star clip, so its model is hidden and its
    // body stopped on the spot.
    if (BaseMesh* mesh = GetRoundMesh(); mesh && mesh->GetInstance()) mesh->GetInstance()->SetVisible(false);
    SetVelocityXY(0, 0);
    SetResting(true);
    if (!m_pStarMesh) return;
    m_pStarMesh->LoadMesh(kStarScene);
    if (XMeshInstance* star = m_pStarMesh->GetInstance()) {
        const float* p = GetPosition();
        const XMath::XVector3f at{p[0], p[1], p[2]};
        star->SetPosition(&at, 0);
        // The clip acts as the clock for the end of the round: Update reads the current animation
        // and removes the round when there is none. The instance itself is hidden on the next
        // line.
        m_pStarMesh->PlayAnim(m_pStarMesh->FindAnim("bigexpstarclip"), 0, false, 1.0f, 0);
        star->SetVisible(false);
    }
}

uint32_t HolyHandGrenadeRound::SaveState(uint8_t* pBuffer)
{
    // The own block goes first and the base block behind it; the other snapshot methods use the
    // same offset.
    WriteStateBlock(pBuffer, m_Grenade);
    return sizeof(State) + ProjectileRound::SaveState(pBuffer + sizeof(State));
}

uint32_t HolyHandGrenadeRound::LoadState(const uint8_t* pBuffer)
{
    m_Grenade = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + ProjectileRound::LoadState(pBuffer + sizeof(State));
}

bool HolyHandGrenadeRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    // Only the mark and the padding can be judged here; a blast time may have any value.
    if (s.m_bBlown > 1 || s.uPad[0] != 0 || s.uPad[1] != 0 || s.uPad[2] != 0) return false;
    return ProjectileRound::CheckState(pBuffer + sizeof(State));
}

void HolyHandGrenadeRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    ProjectileRound::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

void DynamiteRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::Dynamite);
    if (m_pWeaponInfo && m_pRoundMesh) m_pRoundMesh->SetMesh(m_pWeaponInfo->m_strRoundModel.c_str());
    if (m_pLoopSound && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pLoopSound.get());
    m_pLoopSound = BaseSound::CreateAttached(kSampleFuse, SoundBankMan::FindBank("Misc"), true, this);
}

// The held weapon's start point is already two units ahead of the creature.
void DynamiteRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    ProjectileRound::Launch(time, pPosition, ignoreFirer, subround);
    // Follows the base launch, so it trims the collision flags as that call leaves them.
    ClearCollisionFlags(kDynamiteMisses);
    ChooseExplosionEffect("Dynamite", "DynamiteDark", "DynamiteLight");
}

// The stick neither bounces nor slides.
void DynamiteRound::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    // Stopped before the base handles the hit, so that its response starts from a standstill. The
    // speed of impact is still there in pVelocityBefore.
    SetVelocityXY(0, 0);
    ProjectileRound::OnCollide(pOther, pVelocityBefore);
}

void DynamiteRound::Detonate()
{
    // In water the stick makes no blast, damage or crater at all, since the whole common explosion
    // is skipped.
    if (!InWater(*this)) Round::Detonate();
}

DragonBallRound::~DragonBallRound() = default;

void DragonBallRound::Init()
{
    ProjectileRound::Init();
    // Cleared here and again after each base launch, so the ball runs without a countdown whatever
    // the base calls have set.
    ClearRoundFlags(RF_COUNTDOWN);
    UseWeaponInfo(WeaponKind::DragonBall);
    if (m_pWeaponInfo && m_pRoundMesh) m_pRoundMesh->SetMesh(m_pWeaponInfo->m_strRoundModel.c_str());
    if (m_pExplosionEffect) m_pExplosionEffect->SetEffect("DBallExplosion");
    const int32_t misc = SoundBankMan::FindBank("Misc");
    for (QimPtr<BaseSound>* sound : {&m_pHitSound, &m_pLoopSound})
        if (*sound && g_pTaskMan) g_pTaskMan->RemoveTask(this, sound->get());
    m_pHitSound = BaseSound::CreateAttached(kSampleDragonImpact, misc, false, this);
    m_pLoopSound = BaseSound::CreateAttached(kSampleDragonRelease, misc, false, this);
}

void DragonBallRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    // The caller's position is const, so the lifted start point is a copy; only the height
    // changes.
    const float raised[3] = {pPosition[0], pPosition[1] + kLift, pPosition[2]};
    ProjectileRound::Launch(time, raised, ignoreFirer, subround);
    if (m_pRoundMesh && m_pRoundMesh->IsLoaded())
        m_pRoundMesh->PlayAnim(m_pRoundMesh->FindAnim("DballLoop"), BaseMesh::kModeLoop, false, 1.0f, 0);
    ClearRoundFlags(RF_COUNTDOWN);
    // The side is fixed at launch from the held weapon, so a later turn of the firer does not
    // change where the ball pushes.
    m_bPushLeft = HeldFacing() == 0 ? 1 : 0;
}

uint32_t DragonBallRound::FrameUpdate(uint32_t frameTime)
{
    ProjectileRound::FrameUpdate(frameTime);
    if (XMeshInstance* instance = m_pRoundMesh ? m_pRoundMesh->GetInstance() : nullptr) {
        // Applied after the base's frame work, every frame, so this scale is the one that stands
        // when the frame is drawn.
        const XMath::XVector3f scale{kModelScale, kModelScale, kModelScale};
        instance->SetScale(&scale, 0);
    }
    return 0;
}

// The same damage and push to everything in reach, however near; no landscape is cut. Only a
// real ball keeps its firer from being slid or pushed for the rest of the turn.
void DragonBallRound::Detonate()
{
    const bool simulated = (GetRoundFlags() & RF_SIMULATED) != 0;
    // A real ball is heard and seen and then acts on what it finds. A simulated one goes on only
    // with a trial to write into; without one it has no result to give.
    if (!simulated) {
        if (m_pHitSound) {
            m_pHitSound->SetFollowId(GetTrackedId());
            m_pHitSound->Play();
        }
        ExplosionEffect(false);
    } else if (!m_pTrial) {
        return;
    }
    const RoundParams& r = m_pWeaponInfo ? m_pWeaponInfo->m_Round : GetParams();
    // Only the sign of the sideways part depends on the side; the upward part is the same for
    // both.
    const float push[3] = {(m_bPushLeft ? -kPushShare : kPushShare) * r.m_fMaxPush, kPushShare * kPushRise * r.m_fMaxPush, 0};
    // The fraction is cut off, 30.9 giving 30. The trial gets this same whole number, so its
    // forecast agrees with the real damage.
    const int32_t damage = int32_t(r.m_fMaxDamage);
    Pellum* current = PellumMan::GetCurrentPellum();
    // Done before the search, so the firer is held in place even when the ball reaches nothing.
    if (current && !simulated) current->SetNoSlide(true);
    if (!g_pCollisionMan) return;
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(GetPosition(), this, &count, 0, r.m_fOuterDamageRadius);
    for (int32_t i = 0; i < count; ++i) {
        CollidableEntity* e = found[i];
        // The firer is left out in both modes, real and simulated.
        if (e == current) continue;
        if (simulated) {
            // The slot is the index in the found list, and what lies beyond the last slot is not
            // recorded. Nothing in the world is changed on this path.
            if (i < int32_t(AIShotTrial::kHitSlots)) m_pTrial->m_aHits[i] = {e, {push[0], push[1], push[2]}, float(damage)};
            continue;
        }
        const uint32_t type = e->GetCollisionType();
        // The type is tested first, so the cast is tried for creatures and phantoms only. When it
        // fails, the entity is treated like any other body.
        Pellum* creature = type == kCollideCreature || type == kCollidePhantom ? dynamic_cast<Pellum*>(e) : nullptr;
        if (creature) {
            if (Vibration* vibration = Vibration::GetInstance()) vibration->Vibrate();
            creature->Blast(push, true);
        } else {
            // A ground flame answers this through its own AddVelocity and takes off again.
            e->AddVelocity(push);
        }
        e->AddDamage(damage, 0);
    }
}
