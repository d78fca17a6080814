/*
 * Runs a pooled crate through its life: Init builds it asleep, Activate readies it, and PlaceAt or
 * StartParachute sets it down or lets it fall. From then on Update drives it, noticing the
 * landing, damage and water, and shrinking it until Vanish puts it to sleep. Explode and
 * StartRemoval both lead into that shrinking. The state that steers this sits in one guarded
 * block, which is saved, checked and restored ahead of the base class's block, while FrameUpdate
 * only copies position and scale to the model.
 */
#include "game/actors/crates/Crate.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/hud/BaseTutorial.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "src/app/AppRandom.h"

QIM_DEFINE_GUID(CLSID_Crate, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x61);

QIM_BEGIN_INTERFACE_MAP(Crate)
QIM_CHAIN_ENTRY(CollidableEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Crate, CollidableEntity, &CLSID_Crate)

namespace {

// The members of the saved block, in order.
#define QIM_CRATE_STATE(X)                                                                                       \
    X(m_nSlot) X(m_nActivity) X(m_nKind) X(m_nContents) X(m_nAmount) X(m_uRemoveTime) X(m_fScale) X(m_uFirstUpdate) \
    X(m_fBaseScale) X(m_fLandingY) X(m_uCrateFlags) X(m_nFallTicks) X(m_bFrozen)

struct KindInfo {
    const char* pIdleClip;
    float fBaseScale;
};
constexpr KindInfo kKinds[kCrateKinds] = {{"CrateBob", 4.0f}, {"CrateBob", 4.0f}, {"CrateBob", 4.0f}, {"PlayBarrel", 4.0f}};

// A kind outside the table falls back to row 0 instead of reading past the end.
const KindInfo& Kind(int32_t kind) { return kKinds[kind >= 0 && kind < kCrateKinds ? kind : 0]; }

constexpr float kHalfWidth = 3.6f, kHalfHeight = 3.2f, kRecordLift = 5.5f;
constexpr float kMass = 10.0f, kBounce = 0.5f, kFriction = 1.0f, kSlideFriction = 0.2f, kParachuteGravity = 0.1f;
constexpr float kShrink = 0.8f, kGoneScale = 0.15f;
constexpr uint32_t kAllRecordFlags = 0xFFFF;

}  // namespace

Crate::Crate(int32_t kind)
{
// CheckState compares both guard words of each listed member, so a member added to State must join
// the list too, or its guards are neither set nor checked.
#define QIM_GUARD(member) m_Crate.member.uGuard = m_Crate.member.uGuardEnd = kStateGuardWord;
    QIM_CRATE_STATE(QIM_GUARD)
#undef QIM_GUARD
    // A block that a restore accepts from the start: out of play in slot 0 of its kind's row.
    State& c = m_Crate;
    c.m_nSlot.v = 0;
    c.m_nActivity.v = -1;
    c.m_nKind.v = kind;
    c.m_nContents.v = c.m_nAmount.v = 0;
    c.m_uRemoveTime.v = c.m_uFirstUpdate.v = c.m_uCrateFlags.v = c.m_nFallTicks.v = 0;
    c.m_fScale.v = 1.0f;
    c.m_fBaseScale.v = Kind(kind).fBaseScale;
    c.m_fLandingY.v = 0.0f;
    c.m_bFrozen.v.v = 0;
}

Crate::~Crate() = default;

void Crate::Init()
{
    CollidableEntity::Init();
    State& c = m_Crate;
    // Slot, kind and contents are left alone here; only what belongs to a past life in play is
    // reset.
    c.m_uCrateFlags.v = 0;
    c.m_uRemoveTime.v = 0;
    c.m_fScale.v = 1.0f;
    c.m_uFirstUpdate.v = 0;
    c.m_nActivity.v = -1;
    c.m_bFrozen.v.v = 0;
    // The mesh may be missing, so each later use tests the pointer and the crate still falls,
    // lands and explodes without it.
    m_pMesh = static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh));
    if (m_pMesh) {
        m_pMesh->Init();
        g_pTaskMan->AddTask(this, m_pMesh.get());
        g_pTaskMan->m_bTreeChanged = 1;
    }
    // Out of play until the manager uses it.
    Sleep();
    CollisionRecord rec{};
    rec.uType = kCollideCrate;
    rec.vOffset[1] = kRecordLift;
    // The record's centre lies 5.5 above the crate's position, matching the offset.
    rec.vCentre[1] = GetPosition()[1] + kRecordLift;
    rec.fHalfWidth = kHalfWidth;
    rec.fHalfHeight = kHalfHeight;
    AddCollisionRecord(rec);
    GetState().flags.v |= kBodyFlatNormal;
    m_pImpactSound = BaseSound::CreateAttached(kCrateImpact, SoundBankMan::FindBank("Misc"), false, this);
    if (m_pImpactSound) m_pImpactSound->SetFollowId(GetTrackedId());
}

void Crate::SetModel(const char* pModel)
{
    if (m_pMesh) m_pMesh->SetMesh(pModel);
}

void Crate::Shutdown()
{
    // The activity goes first, so that the turn is not left waiting for a crate that has shut
    // down.
    RemoveActivity();
    CollidableEntity::Shutdown();
}

void Crate::RemoveActivity()
{
    int32_t& id = m_Crate.m_nActivity.v;
    // An id of -1 means no activity, which makes a second call harmless.
    if (id == -1) return;
    if (g_pActivityMan) g_pActivityMan->RemoveActivity(id);
    id = -1;
}

void Crate::StartIdleClip()
{
    // The phase is drawn on every device, with or without a model to show it.
    const float phase = LogicRandomFloat("CrateIdle");
    if (!m_pMesh) return;
    const int32_t clip = m_pMesh->FindAnim(Kind(m_Crate.m_nKind.v).pIdleClip);
    // The phase is scaled by the clip's length: a draw of 0.25 on a clip of length 2 starts it at
    // 0.5.
    m_pMesh->PlayAnim(clip, BaseMesh::kModeLoop, false, 1.0f, phase * m_pMesh->GetAnimLength(clip));
}

// Clears what the last use left behind, since the object is reused. It sets no position; PlaceAt
// or StartParachute does that.
void Crate::Activate(int32_t contents, int32_t amount)
{
    State& c = m_Crate;
    c.m_uRemoveTime.v = 0;
    c.m_fScale.v = 1.0f;
    c.m_uFirstUpdate.v = 0;
    c.m_uCrateFlags.v &= ~(CF_REMOVING | CF_GONE);
    Wake();
    if (m_pMesh) {
        m_pMesh->LoadMesh(BaseMesh::kResourceScene);
        c.m_uCrateFlags.v |= CF_MESH_LOADED;
    }
    StartIdleClip();
    if (XMeshInstance* instance = m_pMesh ? m_pMesh->GetInstance() : nullptr) {
        const XMath::XVector3f upright{0, 0, 0};
        instance->SetRotation(&upright, 0);
    }
    c.m_nActivity.v = -1;
    AddCollisionFlags(kAllRecordFlags);
    CollidableEntity::State& s = GetState();
    // One point of health is all a crate has; Update explodes it on finding zero.
    s.health.v = 1;
    c.m_fBaseScale.v = Kind(c.m_nKind.v).fBaseScale;
    s.bounce.v = kBounce;
    s.friction.v = c.m_nKind.v == kCrateBarrel ? kSlideFriction : kFriction;
    s.flags.v |= kBodyFlatNormal;
    s.mass.v = kMass;
    c.m_nContents.v = contents;
    c.m_nAmount.v = amount;
}

void Crate::PlaceAt(bool resting, float x, float y)
{
    SetPositionXY(true, x, y);
    SetVelocityXY(0, 0);
    GetState().gravityScale.v = 1.0f;
    SetResting(resting);
    m_Crate.m_uCrateFlags.v &= ~CF_PARACHUTE;
}

// The landing height is only stored here for others to read through GetLandingY; the fall itself
// comes from a tenth of normal gravity.
void Crate::StartParachute(float x, float landingY, float height)
{
    SetPositionXY(true, x, height);
    SetVelocityXY(0, 0);
    GetState().gravityScale.v = kParachuteGravity;
    SetResting(false);
    m_Crate.m_fLandingY.v = landingY;
    // A barrel's lower friction is overwritten as well; Update sets the sliding value once the
    // crate has landed.
    GetState().friction.v = kFriction;
    m_Crate.m_uCrateFlags.v |= CF_PARACHUTE;
    // The turn waits for the crate to land.
    if (m_Crate.m_nActivity.v == -1 && g_pActivityMan)
        m_Crate.m_nActivity.v = g_pActivityMan->AddActivity("Crate", 3, &GetState().tracked.v.nId);
}

// The activity is kept, because the crate may still be falling; Update removes it when the crate
// rests.
void Crate::EndParachute()
{
    GetState().gravityScale.v = 1.0f;
    m_Crate.m_uCrateFlags.v &= ~CF_PARACHUTE;
}

void Crate::StartRemoval()
{
    if (m_Crate.m_uCrateFlags.v & CF_REMOVING) return;
    BeginShrinking();
}

// Only marks and stills the crate. The shrinking happens in Update, and being at rest also lets
// the next Update drop an activity left from a fall.
void Crate::BeginShrinking()
{
    m_Crate.m_uCrateFlags.v |= CF_REMOVING;
    SetResting(true);
    ClearCollisionFlags(kAllRecordFlags);
}

void Crate::Vanish()
{
    if (m_pMesh) m_pMesh->ReleaseInstance();
    uint32_t& flags = m_Crate.m_uCrateFlags.v;
    // CF_IN_PLAY survives: a crate with in-play, removing and mesh-loaded set (0x29) ends as 0x5,
    // in play but gone.
    flags = (flags & ~(CF_GONE | CF_REMOVING | CF_MESH_LOADED)) | CF_GONE;
    Sleep();
    WakeCratesOnTop();
}

void Crate::WakeCratesOnTop()
{
    const CollisionRecord* r = GetCollisionRecord();
    if (r && g_pCrateMan) g_pCrateMan->WakeCratesNear(r->vCentre, r->fRadius);
}

void Crate::PlayClip(const char* pName, bool loop, float startTime)
{
    if (m_pMesh) m_pMesh->PlayAnim(m_pMesh->FindAnim(pName), loop ? BaseMesh::kModeLoop : 0, false, 1.0f, startTime);
}

// The order matters: the base update comes first, then landing, damage, shrinking and water, so a
// crate destroyed by damage begins to shrink in the same call.
uint32_t Crate::Update(uint32_t now)
{
    CollidableEntity::Update(now);
    State& c = m_Crate;
    if (!(c.m_uCrateFlags.v & CF_IN_PLAY)) return 20;
    // Zero stands for not yet updated, so the first time seen in play is kept.
    if (c.m_uFirstUpdate.v == 0) c.m_uFirstUpdate.v = now;
    CollidableEntity::State& s = GetState();
    if (IsResting()) {
        // Just landed.
        if (c.m_nActivity.v != -1) {
            RemoveActivity();
            StartIdleClip();
            s.friction.v = kSlideFriction;
        }
    } else if (s.velocity.v.v[1] > 0) {
        // A blast ends the slow fall.
        s.gravityScale.v = 1.0f;
    }
    ApplyPendingDamage();
    if (s.health.v == 0 && !(c.m_uCrateFlags.v & CF_REMOVING)) Explode();
    if (c.m_uCrateFlags.v & CF_REMOVING) {
        if (c.m_uRemoveTime.v == 0) c.m_uRemoveTime.v = now;
        // From 1.0 the scale goes 0.8, 0.64 and so on; the eighth step gives about 0.168 and the
        // ninth about 0.134, below the limit, so the crate vanishes on the ninth.
        c.m_fScale.v *= kShrink;
        if (c.m_fScale.v < kGoneScale) {
            // Gone and asleep: nothing more, not even the water.
            Vanish();
            return 20;
        }
    }
    // The removing test keeps a crate already blown up or collected from exploding again as it
    // sinks.
    if (WaterMan::GetInstance() && GetPosition()[1] < WaterMan::GetLevel() && !(c.m_uCrateFlags.v & CF_REMOVING))
        Explode();
    // Counts updates in a row with downward speed; any other update sets it to 0. OnCollide reads
    // it to tell a real fall from small movements.
    c.m_nFallTicks.v = s.velocity.v.v[1] < 0 ? c.m_nFallTicks.v + 1 : 0;
    return 20;
}

void Crate::Explode()
{
    const bool barrel = m_Crate.m_nKind.v == kCrateBarrel;
    const float* p = GetPosition();
    ExplosionParams e{};
    e.fDamageRadius = 20.0f;
    // Wider than the damage radius: everything within 20 takes the maximum.
    e.fFullDamageRadius = barrel ? 40.0f : 25.0f;
    e.fMaxDamage = barrel ? 40.0f : 25.0f;
    e.fMinDamage = 1.0f;
    e.fPushRadius = 40.0f;
    e.fFullPushRadius = 12.0f;
    e.fMaxPush = 130.0f;
    e.fMinPush = 5.0f;
    e.fX = p[0];
    // The blast sits 2.75 above the crate's position, while the fires start at the position
    // itself.
    e.fY = p[1] + 2.75f;
    e.fHoleRadius = 24.0f;
    if (barrel)
        if (const TeamLogic* teams = TeamLogic::GetInstance())
            if (const Pellum* current = PellumMan::GetCurrentPellum()) teams->ReportBarrelExploded(current);
    if (g_pWeaponMan) {
        const float still[3] = {0, 0, 0};
        g_pWeaponMan->LightFires(barrel ? 5 : 2, p, still, barrel ? 3 : 2);
    }
    if (g_pExplosionMan) g_pExplosionMan->Explode(e, this);
    // A crate already shrinking is not started again.
    if (!(m_Crate.m_uCrateFlags.v & CF_REMOVING)) BeginShrinking();
}

uint32_t Crate::FrameUpdate(uint32_t)
{
    const uint32_t flags = m_Crate.m_uCrateFlags.v;
    XMeshInstance* instance = m_pMesh ? m_pMesh->GetInstance() : nullptr;
    if (!instance || !(flags & CF_IN_PLAY) || (flags & CF_GONE)) return 0;
    const float* p = GetPosition();
    // The shrinking factor multiplies the kind's size: 1.0 gives 4.0, and after two shrinking
    // steps 0.64 gives 2.56.
    const float k = m_Crate.m_fScale.v * m_Crate.m_fBaseScale.v;
    const XMath::XVector3f at{p[0], p[1], p[2]}, scale{k, k, k};
    instance->SetPosition(&at, 0);
    instance->SetScale(&scale, 0);
    return 0;
}

void Crate::OnCollide(CollidableEntity* pOther, const float* pVelocity)
{
    CollidableEntity::OnCollide(pOther, pVelocity);
    float* v = GetVelocity();
    // The sound needs at least two falling updates before the hit, and does not restart while it
    // is still playing.
    if (v[1] >= 0 && pVelocity && pVelocity[1] <= 0 && m_Crate.m_nFallTicks.v >= 2 && m_pImpactSound &&
        !m_pImpactSound->IsPlaying())
        m_pImpactSound->Play();
    // Crates never slide or roll: they bounce straight up with their whole speed.
    if (m_Crate.m_nKind.v != kCrateBarrel || BaseTutorial::GetInstance()) {
        // The length is taken before the parts are overwritten: (3, 4, 0) becomes (0, 5, 0). In a
        // tutorial barrels are treated this way too.
        const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        v[0] = 0, v[1] = speed, v[2] = 0;
    }
}

void Crate::SetResting(bool rest)
{
    // The old state must be read before the base call. Only a change from resting to moving passes
    // the wake on, so a crate already awake does not spread it again.
    const bool was = IsResting();
    CollidableEntity::SetResting(rest);
    // Waking one crate wakes the crates touching it.
    if (was && !IsResting()) WakeCratesOnTop();
}

uint32_t Crate::SaveState(uint8_t* pBuffer)
{
    // The crate's block comes first and the base's follows at sizeof(State); LoadState and
    // CheckState rely on the same layout.
    WriteStateBlock(pBuffer, m_Crate);
    return sizeof(State) + CollidableEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t Crate::LoadState(const uint8_t* pBuffer)
{
    m_Crate = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + CollidableEntity::LoadState(pBuffer + sizeof(State));
}

// A block from a peer or a file: its guards, a slot of the pool, the kind of this object, known
// contents and flags, a mark of 0 or 1, and numbers for the scales and the landing height.
bool Crate::CheckState(const uint8_t* pBuffer)
{
    // Works on a copy, so a refused block leaves the crate as it was.
    const State c = ReadStateBlock<State>(pBuffer);
    bool guards = true;
    auto check = [&guards](const auto& m) { guards = guards && m.uGuard == kStateGuardWord && m.uGuardEnd == kStateGuardWord; };
#define QIM_CHECK(member) check(c.member);
    QIM_CRATE_STATE(QIM_CHECK)
#undef QIM_CHECK
    if (!guards || c.m_nSlot.v < 0 || c.m_nSlot.v >= int32_t(CrateMan::kSlots) || c.m_nKind.v != m_Crate.m_nKind.v ||
        c.m_nContents.v < 0 || c.m_nContents.v > 48 || (c.m_uCrateFlags.v & ~CF_KNOWN_FLAGS) != 0 ||
        c.m_bFrozen.v.v > 1)
        return false;
    // A scale that is not a number would never compare below kGoneScale, and the shrinking would
    // not end.
    for (float f : {c.m_fScale.v, c.m_fBaseScale.v, c.m_fLandingY.v})
        if (!std::isfinite(f)) return false;
    return CollidableEntity::CheckState(pBuffer + sizeof(State));
}

void Crate::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    CollidableEntity::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
