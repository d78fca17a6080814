/*
 * Carries out three close-range blows: the bat and the prod share MeleeRound::Blow, while the fire
 * punch finds and hits crates through the base round's target search. Each round strikes on its
 * first update in play and marks m_bStruck so that it does not strike again, and Launch clears the
 * mark. They differ in how they end: the prod leaves play at once, the bat when its swing time is
 * over, and the fire punch when Stop is called, or at once in a simulation. Simulated bat and prod
 * blows are written to the trial instead of touching the entities.
 */
#include "game/actors/weapon/direct/MeleeRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIShotTrial.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/Vibration.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/math/XMath.h"
#include "src/core/object/QimFloatToInt.h"

// These ids differ only in their last byte, so an id copied for a new round needs a byte of its
// own.
QIM_DEFINE_GUID(CLSID_BaseballBatRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x2A);
QIM_DEFINE_GUID(CLSID_ProdRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x1B);
QIM_DEFINE_GUID(CLSID_FirePunchRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x19);

QIM_BEGIN_INTERFACE_MAP(BaseballBatRound)
QIM_CHAIN_ENTRY(DirectFireRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseballBatRound, DirectFireRound, &CLSID_BaseballBatRound)

QIM_BEGIN_INTERFACE_MAP(ProdRound)
QIM_CHAIN_ENTRY(DirectFireRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ProdRound, DirectFireRound, &CLSID_ProdRound)

QIM_BEGIN_INTERFACE_MAP(FirePunchRound)
QIM_CHAIN_ENTRY(DirectFireRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(FirePunchRound, DirectFireRound, &CLSID_FirePunchRound)

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kRadians = kPi / 180.0f;
constexpr int32_t kSampleBatImpact = 81, kSamplePunchImpact = 24;
// The prod pushes up by a fifth of its push.
constexpr float kProdLift = 0.2f;
// The bat and the prod trial: the bat writes the first five of the list, the prod one slot.
constexpr uint32_t kBatTrialSlots = 5;
// The flame and the fist are drawn just behind the round.
constexpr float kDrawnBehind = 1.0f;

// Init copies this to reset the whole block, its padding included.
const MeleeRound::StruckState kNotStruck = {};

}  // namespace

// Collects what lies within the weapon's range of the round, then keeps entities on the side the
// user faces, of the rule's types and within its height band. The push is the same for every one
// of them, whatever its distance. Without a user, weapon data or collision manager nothing
// happens.
void MeleeRound::Blow(const BlowRule& rule)
{
    Pellum* user = PellumMan::GetCurrentPellum();
    const WeaponInfo* info = GetWeaponInfo();
    if (!user || !info || !g_pCollisionMan) return;
    const float m = info->m_Round.m_fMaxPush;
    const bool right = user->GetFacing() == 1;
    float push[3] = {0, 0, 0};
    if (rule.bProd) {
        // A push of 10 gives (10, 2) facing right and (-10, 2) facing left; the aim plays no part
        // for the prod.
        push[0] = right ? m : -m, push[1] = kProdLift * m;
        user->SetNoSlide(true);
    } else {
        // The angle points backwards and the minus signs below turn it round: aim 30 and a push of
        // 10 give b = 210 and (8.66, 5) facing right, b = -30 and (-8.66, 5) facing left.
        const float b = right ? user->GetAimAngle() * kRadians + kPi : -(user->GetAimAngle() * kRadians);
        float s = 0, c = 0;
        XMath::SinCos(b, s, c);
        push[0] = -m * c, push[1] = -m * s;
    }
    const float damage = rule.bProd ? 0.0f : info->m_Round.m_fMaxDamage;
    const float* u = user->GetPosition();
    const float ux = u[0], uy = u[1];
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(GetPosition(), this, &count, 0, info->m_fMaxRange);
    for (int32_t i = 0; i < count; ++i) {
        CollidableEntity* e = found[i];
        if (e == user) continue;
        const float* at = e->GetPosition();
        // Sides are taken from the user's position, not the round's. An entity at exactly the
        // user's x counts as being on the right.
        if (right ? !(at[0] >= ux) : !(at[0] < ux)) continue;
        // The band is measured up and down from the user, so an entity inside the sphere can still
        // be too high or too low.
        if (!(e->GetCollisionType() & rule.uTypes) || !(std::fabs(at[1] - uy) <= rule.fBand)) continue;
        if (IsSimulated()) {
            if (!m_pTrial) continue;
            // The bat's slot is the place in the found list, not a count of hits, so a rejected
            // entity leaves a gap and a hit from the sixth place on is not recorded. Prod hits
            // share slot 0, where the last one stays.
            const uint32_t slot = rule.bProd ? 0 : uint32_t(i);
            if (slot < kBatTrialSlots) m_pTrial->m_aHits[slot] = {e, {push[0], push[1], push[2]}, damage};
            continue;
        }
        // Creatures take the push through Blast, other entities as added velocity.
        if (Pellum* pellum = dynamic_cast<Pellum*>(e))
            pellum->Blast(push, true);
        else
            e->AddVelocity(push);
        // The prod only pushes; damage and vibration belong to the bat.
        if (rule.bProd) continue;
        e->AddDamage(QimFloatToInt<int32_t>(damage));
        if (Vibration* vibration = Vibration::GetInstance()) vibration->Vibrate();
    }
}

BaseballBatRound::~BaseballBatRound() = default;

void BaseballBatRound::Init()
{
    DirectFireRound::Init();
    UseWeaponInfo(WeaponKind::BaseballBat);
    m_Bat = {};
    MakeSound(m_pLoopSound, kSampleBatImpact, false);
}

void BaseballBatRound::Shutdown()
{
    DirectFireRound::Shutdown();
    // The task is removed while the pointer still names it, before the reference is let go.
    if (m_pLoopSound && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pLoopSound.get());
    m_pLoopSound = nullptr;
}

void BaseballBatRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    DirectFireRound::Launch(time, pPosition, ignoreFirer, subround);
    m_Bat.m_bStruck = 0;
    // The end is fixed at launch in the same clock that Update gets as now.
    m_Bat.m_uEndTime = time + kSwingTime;
}

uint32_t BaseballBatRound::Update(uint32_t now)
{
    DirectFireRound::Update(now);
    if (!IsInPlay()) return 20;
    // The blow and the end test are separate branches, so the bat stays for at least one more
    // update after striking, even if the swing time has already passed.
    if (!m_Bat.m_bStruck) {
        Blow({kCollideCreature | kCollideBarrel | kCollidePhantom | kCollideMine | kCollideSentryGun | kCollideTotem, 7.0f,
              false});
        m_Bat.m_bStruck = 1;
    } else if (now >= m_Bat.m_uEndTime) {
        RemoveFromPlay();
        m_Bat.m_uEndTime = 0;
    }
    return 20;
}

bool BaseballBatRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    // The mark must be 0 or 1 and the padding clear; the base state follows the bat's own block.
    return s.m_bStruck <= 1 && PadIsClear(s.aPad) && DirectFireRound::CheckState(pBuffer + sizeof(State));
}

void ProdRound::Init()
{
    DirectFireRound::Init();
    UseWeaponInfo(WeaponKind::Prod);
    m_Prod = kNotStruck;
}

void ProdRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    DirectFireRound::Launch(time, pPosition, ignoreFirer, subround);
    m_Prod.m_bStruck = 0;
}

uint32_t ProdRound::Update(uint32_t now)
{
    DirectFireRound::Update(now);
    if (!IsInPlay() || m_Prod.m_bStruck) return 20;
    // The prod's list differs from the bat's: rounds can be pushed, barrels and totems cannot, and
    // the height band is 5 instead of 7.
    Blow({kCollideCreature | kCollideRound | kCollidePhantom | kCollideMine | kCollideSentryGun, 5.0f, true});
    m_Prod.m_bStruck = 1;
    RemoveFromPlay();
    return 20;
}

bool ProdRound::CheckState(const uint8_t* pBuffer)
{
    return CheckStruck(ReadStateBlock<StruckState>(pBuffer)) && DirectFireRound::CheckState(pBuffer + sizeof(StruckState));
}

FirePunchRound::~FirePunchRound() = default;

void FirePunchRound::Init()
{
    DirectFireRound::Init();
    UseWeaponInfo(WeaponKind::FirePunch);
    m_Punch = kNotStruck;
    const WeaponInfo* info = GetWeaponInfo();
    // The model's name comes from the weapon data, so UseWeaponInfo has to run first.
    if (BaseMesh* mesh = GetRoundMesh(); mesh && info) mesh->SetMesh(info->m_strRoundModel.c_str());
    MakeEffect(m_pFireEffect, "FirePunch");
    MakeSound(m_pImpactSound, kSamplePunchImpact, false);
}

void FirePunchRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    DirectFireRound::Launch(time, pPosition, ignoreFirer, subround);
    m_Punch.m_bStruck = 0;
}

uint32_t FirePunchRound::Update(uint32_t now)
{
    DirectFireRound::Update(now);
    if (!IsInPlay()) return 20;
    if (!m_Punch.m_bStruck) {
        const bool simulated = IsSimulated();
        // ApplyHits follows only when the search has found a crate; creatures are not among the
        // targets asked for here.
        if (FindTargets(kCollideCrate) > 0) {
            ApplyHits(0);
            if (!simulated) {
                if (m_pImpactSound) m_pImpactSound->Play();
                if (Vibration* vibration = Vibration::GetInstance()) vibration->Vibrate();
            }
        }
        m_Punch.m_bStruck = 1;
        // A simulated punch ends here, before the creature's own punch and the flame are started.
        if (simulated) {
            RemoveFromPlay();
            return 20;
        }
        if (Pellum* puncher = PellumMan::GetCurrentPellum()) puncher->StartFirePunch();
        if (m_pFireEffect) m_pFireEffect->Start(0, true);
    }
    // The flame is moved on every update, the striking one included, so it follows the round for
    // as long as the punch lasts.
    const float* p = GetPosition();
    if (m_pFireEffect) m_pFireEffect->SetPosition(p[0], p[1], p[2] - kDrawnBehind);
    return 20;
}

FirePunchRound* FirePunchRound::InPool()
{
    // The cast has no check and relies on that pool place holding a fire punch. Without a weapon
    // manager the answer is null.
    return g_pWeaponMan ? static_cast<FirePunchRound*>(g_pWeaponMan->GetPoolRound(WeaponMan::kFirePunch)) : nullptr;
}

void FirePunchRound::Stop()
{
    // Asked before the round leaves play, so the answer does not depend on what RemoveFromPlay
    // changes.
    const bool simulated = IsSimulated();
    RemoveFromPlay();
    if (!simulated && m_pFireEffect) m_pFireEffect->Stop(0);
}

uint32_t FirePunchRound::FrameUpdate(uint32_t frameTime)
{
    // The base goes first, so the position, rotation and scale set below are the last ones written
    // in the frame.
    DirectFireRound::FrameUpdate(frameTime);
    BaseMesh* mesh = GetRoundMesh();
    XMeshInstance* instance = mesh ? mesh->GetInstance() : nullptr;
    if (!instance) return 0;
    const float* p = GetPosition();
    const XMath::XVector3f at{p[0], p[1], p[2] - kDrawnBehind}, turn{0, 0, 0}, scale{1, 1, 1};
    instance->SetPosition(&at, 0);
    instance->SetRotation(&turn, 0);
    instance->SetScale(&scale, 0);
    return 0;
}

bool FirePunchRound::CheckState(const uint8_t* pBuffer)
{
    // The buffer starts with the struck block, and the base checks what follows it.
    return CheckStruck(ReadStateBlock<StruckState>(pBuffer)) && DirectFireRound::CheckState(pBuffer + sizeof(StruckState));
}
