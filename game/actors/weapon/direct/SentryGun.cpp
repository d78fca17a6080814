/*
 * Runs an automatic gun that is placed beside a point, watches for moving creatures of other teams
 * and shoots at them until it is destroyed or falls in the water. Init builds the meshes, effects,
 * sounds and collision box and parks the gun; Deploy brings it into play, and Retire parks it
 * again for another use. In between, Update drives a state machine: turn to rest, scan, lock on,
 * fire, and lower the barrel when the ammunition is out. The methods share m_Gun, a raw block that
 * is saved and loaded whole. Init must come before Deploy, and SetTeam after it.
 */
#include "game/actors/weapon/direct/SentryGun.h"

#include <cmath>
#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Round.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/math/XMath.h"
#include "src/core/object/QimDebug.h"
#include "src/scene/animation/XPaperClipInstance.h"

QIM_DEFINE_GUID(CLSID_SentryGun, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x03);

QIM_BEGIN_INTERFACE_MAP(SentryGun)
QIM_CHAIN_ENTRY(CollidableEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SentryGun, CollidableEntity, &CLSID_SentryGun)

namespace {

constexpr int32_t kSampleBeep = 105, kSampleFire = 106, kSampleServo = 107, kSamplePlace = 108;
constexpr float kHalfWidth = 1.5f, kHalfHeight = 3.0f, kRecordLift = 4.0f;
constexpr uint32_t kCollideAll = 0xFFFF, kNoCreatureContacts = kCollideCreature | kCollidePhantom;
// The sweep is 15 degrees in radians to either side of the rest angle. The two scales multiply the
// normal turn step, so scanning is slower than aiming and lowering is faster.
constexpr float kSweep = 0.2617994f, kSweepStepScale = 0.13f, kLoweringStepScale = 1.5f;
// Compared with a squared distance, so a creature that moved 0.00001 or less counts as standing
// still.
constexpr float kStillMove2 = 1e-10f;
constexpr uint8_t kHalfDarkAtMost = 128, kNeutralGrey = 175;
constexpr uint32_t kColourRecord = 0;
constexpr uint32_t kTurnLogicPlacing = 2;

// Squared, so callers compare it with the range times itself and need no root.
float Dist2(const float* a, const float* b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// Read afresh on each use. Without a weapon manager the range and turn step are 0, so the gun
// neither reaches nor turns.
const WeaponMan* Tuning() { return g_pWeaponMan; }
float Range() { return Tuning() ? Tuning()->m_fSentryRange : 0.0f; }
float TurnStep() { return Tuning() ? Tuning()->m_fSentryTurnStep : 0.0f; }

// False without turn logic, and then the caller's count is left as it was.
bool TurnCounter(uint32_t* pCount)
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (turn) *pCount = turn->GetTurnCount();
    return turn != nullptr;
}

// The point a creature is aimed at: its feet raised to its centre.
void AimPoint(const CollidableEntity& pellum, float* pOut)
{
    const float* p = pellum.GetPosition();
    pOut[0] = p[0], pOut[1] = p[1] + SentryGun::kAimHeight, pOut[2] = p[2];
}

void StopIfPlaying(BaseSound* sound)
{
    if (sound && sound->IsPlaying()) sound->Stop();
}

// Fire calls this for every shot, so the test keeps a running loop from being played again.
void PlayUnlessPlaying(BaseSound* sound)
{
    if (sound && !sound->IsPlaying()) sound->Play();
}

void ArmBurst(BaseParticleEffect* effect)
{
    if (effect) effect->ArmStopTimers();
}

void CancelBurst(BaseParticleEffect* effect)
{
    if (effect) effect->CancelStopTimers();
}

// Every reserved word of the block holds the guard.
template <class Visit>
void ForEachReserved(SentryGun::State& s, Visit visit)
{
    visit(s.uReserved0), visit(s.uReserved3), visit(s.uReserved4), visit(s.uReserved12);
    // A reserved word added to State must be listed here too. Otherwise the constructor would
    // leave it zero and CheckState would not test it.
    for (uint32_t* pair : {s.auReserved1, s.auReserved2, s.auReserved5, s.auReserved6, s.auReserved7, s.auReserved8,
                           s.auReserved9, s.auReserved10, s.auReserved11})
        visit(pair[0]), visit(pair[1]);
}

bool IsFinite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

SentryGun::SentryGun()
{
    // The zeroing comes first, as it would wipe the guards, and it also clears the pad bytes that
    // CheckState wants to be zero. The -1 values mean no target, no team and no activity.
    std::memset(&m_Gun, 0, sizeof m_Gun);
    ForEachReserved(m_Gun, [](uint32_t& w) { w = kGuard; });
    m_Gun.m_nTarget = m_Gun.m_nTeam = m_Gun.m_nActivity = -1;
}

SentryGun::~SentryGun() = default;

void SentryGun::Init()
{
    CollidableEntity::Init();
    // Takes a part left by an earlier Init off the task list before replacing it, so Init can run
    // again without the old part staying listed. When creation fails the member is null, which the
    // later code tests for.
    auto child = [this]<class Part>(QimPtr<Part>& member, const GUID& clsid) {
        if (member && g_pTaskMan) g_pTaskMan->RemoveTask(this, member.get());
        member = static_cast<Part*>(CreateTaskObject(clsid));
        if (!member) return;
        member->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, member.get());
    };
    child(m_pBaseMesh, CLSID_BaseMesh);
    child(m_pTopMesh, CLSID_BaseMesh);
    if (m_pBaseMesh) m_pBaseMesh->SetMesh("SentryGunBase");
    if (m_pTopMesh) m_pTopMesh->SetMesh("SentryGunTop");
    const struct {
        QimPtr<BaseParticleEffect>* pEffect;
        const char* pName;
    } effects[] = {{&m_pBulletsEffect, "SentryGunBullets"},
                   {&m_pSmokeEffect, "SentryGunSmoke"},
                   {&m_pDamageSmokeEffect, "SGDsmoke"},
                   {&m_pHitEffect, "UziHit"}};
    for (const auto& e : effects) {
        child(*e.pEffect, CLSID_BaseParticleEffect);
        if (*e.pEffect) (*e.pEffect)->SetEffect(e.pName);
    }
    // The mesh is loaded here only to look up the index of the firing clip, then released until
    // Deploy loads it for play. When the index stays -1, Fire and StopActiveClip leave the
    // animation alone.
    m_nActiveClip = -1;
    if (m_pTopMesh) {
        m_pTopMesh->LoadMesh();
        if (m_pTopMesh->IsLoaded()) m_nActiveClip = m_pTopMesh->FindAnim("SGActive");
        m_pTopMesh->ReleaseInstance();
    }
    const int32_t bank = SoundBankMan::FindBank("Misc");
    const struct {
        QimPtr<BaseSound>* pSound;
        int32_t nSample;
        bool bLoop;
    } sounds[] = {{&m_pBeepSound, kSampleBeep, false},
                  {&m_pFireSound, kSampleFire, true},
                  {&m_pPlaceSound, kSamplePlace, false},
                  {&m_pServoSound, kSampleServo, false}};
    for (const auto& s : sounds) {
        if (*s.pSound && g_pTaskMan) g_pTaskMan->RemoveTask(this, s.pSound->get());
        *s.pSound = BaseSound::CreateAttached(s.nSample, bank, s.bLoop, this);
        if (*s.pSound) (*s.pSound)->SetFollowId(GetTrackedId());
    }
    // With a lift of 4 and a half height of 3, the box spans 1 to 7 above the gun's position and
    // is 3 wide.
    CollisionRecord rec{};
    rec.uType = kCollideSentryGun;
    rec.vOffset[1] = kRecordLift;
    rec.fHalfWidth = kHalfWidth;
    rec.fHalfHeight = kHalfHeight;
    AddCollisionRecord(rec);
    // From here the gun is parked: no collision, at rest and at the parking place, until Deploy
    // undoes all three.
    SetCollisionEnabled(false);
    AddCollisionFlags(kCollideAll);
    m_State.bounce.v = 0;
    SetPositionXY(true, Round::kParkedAt, Round::kParkedAt);
    SetResting(true);

    // The fields are reset one by one because zeroing the whole block would destroy the guards in
    // the reserved words.
    State& g = m_Gun;
    g.m_eSentryState = eSentryIdle;
    g.m_uDeployTime = g.m_uLockTime = g.m_uAmmoTurn = 0;
    for (int c = 0; c < 3; ++c) g.m_vAim[c] = g.m_vAimTarget[c] = g.m_vEye[c] = 0;
    g.m_nTarget = g.m_nTeam = g.m_nActivity = -1;
    g.m_nAmmo = 0;
    g.m_bFrozen = 0;
    g.m_uSentryFlags = 0;
}

void SentryGun::Shutdown()
{
    CollidableEntity::Shutdown();
    StopFiring();
}

void SentryGun::Wake()
{
    if (m_pPlaceSound) m_pPlaceSound->Play();
    CollidableEntity::Wake();
}

// The gun stands to the facing side of the given point and kAimHeight below it. Team and target
// are cleared, so the owner's team has to be set after this call.
void SentryGun::Deploy(uint32_t time, const float* pPoint, bool facingRight)
{
    State& g = m_Gun;
    const float at[3] = {pPoint[0] + (facingRight ? kDeployOffset : -kDeployOffset), pPoint[1] - kAimHeight, pPoint[2]};
    SetPosition(at, true);
    SetOrientationXYZ(true, 0, 0, 0);
    SetVelocityXY(0, 0);
    Wake();
    // Aim and target start equal, so with a positive turn step the first TurnTowards succeeds at
    // once and the gun begins to scan on its first update.
    g.m_vAim[1] = g.m_vAimTarget[1] = facingRight ? kRestRight : kRestLeft;
    g.m_uSentryFlags |= SG_DEPLOYED;
    SetSentryState(eSentryTurningToRest);
    g.m_uDeployTime = time;
    g.m_nTarget = g.m_nTeam = -1;
    g.m_vEye[0] = pPoint[0], g.m_vEye[1] = pPoint[1] + kEyeHeight, g.m_vEye[2] = pPoint[2];
    g.m_nAmmo = Tuning() ? Tuning()->m_nSentryAmmo : 0;
    // Notes the current turn, so the first refill comes only when the turn count has grown.
    TurnCounter(&g.m_uAmmoTurn);
    g.m_uSentryFlags |= SG_SWEEP_UP;
    // Lasts until the gun first comes to rest, when Update clears it.
    m_State.flags.v |= kBodyFlatNormal;
    for (BaseMesh* mesh : {m_pBaseMesh.get(), m_pTopMesh.get()})
        if (mesh) mesh->LoadMesh();
    SetCollisionEnabled(true);
    SetResting(false);
    // Damage still pending from before this deployment must not count against the new health.
    m_State.pendingDamage.v = 0;
    m_State.health.v = Tuning() ? Tuning()->m_nSentryHealth : 0;
    // The order matters: all types are switched on first and then the two creature types taken
    // out. The other way round they would be on again.
    AddCollisionFlags(kCollideAll);
    ClearCollisionFlags(kNoCreatureContacts);
    // The effects count from the deployment, not from their last update: a parked gun's
    // effects have slept since it left play.
    for (uint32_t n = 0; n < kEffects; ++n)
        if (BaseParticleEffect* effect = GetEffect(n)) {
            effect->SetStartTime(time);
            effect->Start(0);
        }
}

BaseParticleEffect* SentryGun::GetEffect(uint32_t n) const
{
    BaseParticleEffect* const effects[kEffects] = {m_pBulletsEffect.get(), m_pSmokeEffect.get(), m_pDamageSmokeEffect.get(),
                                                   m_pHitEffect.get()};
    return n < kEffects ? effects[n] : nullptr;
}

// The team is stored even without a mesh, because FindTarget uses it to spare the gun's own side.
// The colour needs a loaded top mesh, so Deploy has to come first. Without a team or game data the
// gun is grey.
void SentryGun::SetTeam(int32_t team, bool refresh)
{
    m_Gun.m_nTeam = team;
    if (!m_pTopMesh) return;
    if (refresh) m_pTopMesh->PostRestore();
    XMath::XColor4ub c{kNeutralGrey, kNeutralGrey, kNeutralGrey, 255};
    if (team >= 0 && g_pGameDataMan) {
        c = g_pGameDataMan->GetTeamColour(uint32_t(team));
        // Darkens the weak channels and keeps the strong ones: 200, 100, 128 becomes 200, 50, 64.
        for (uint8_t* part : {&c.r, &c.g, &c.b})
            if (*part <= kHalfDarkAtMost) *part = uint8_t(*part / 2);
    }
    XMeshInstance* instance = m_pTopMesh->GetInstance();
    XPaperClipInstance* paper = instance ? instance->GetPaperClipInstance() : nullptr;
    const int32_t node = paper ? instance->FindPaperNode("colour2") : -1;
    if (node < 0) return;
    // Alpha goes in the top byte and red in the lowest: red 0x10, green 0x20, blue 0x30 and alpha
    // 0xFF give 0xFF302010.
    const uint32_t colour = uint32_t(c.a) << 24 | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r;
    paper->SetNodeOverride(uint32_t(node), kColourRecord, colour, 0, 0, 0);
}

// Takes the gun out of play without destroying it. Going idle also removes its activity, and
// releasing the mesh instances makes PlaceParts do nothing until the next Deploy.
void SentryGun::Retire()
{
    State& g = m_Gun;
    g.m_uSentryFlags &= ~SG_DEPLOYED;
    SetSentryState(eSentryIdle);
    for (BaseMesh* mesh : {m_pBaseMesh.get(), m_pTopMesh.get()})
        if (mesh && mesh->IsLoaded()) mesh->ReleaseInstance();
    for (uint32_t n = 0; n < kEffects; ++n)
        if (BaseParticleEffect* effect = GetEffect(n)) effect->Stop(0);
    SetCollisionEnabled(false);
    SetResting(true);
    SetPositionXY(true, Round::kParkedAt, Round::kParkedAt);
}

// At most one activity is held at a time, and -1 means none, so repeated calls add nothing.
void SentryGun::RegisterActivity()
{
    if (m_Gun.m_nActivity != -1 || !g_pActivityMan) return;
    const int32_t owner = GetTrackedId();
    m_Gun.m_nActivity = g_pActivityMan->AddActivity("SentryGun " __FILE__, 3, &owner);
}

void SentryGun::RemoveActivity()
{
    if (m_Gun.m_nActivity != -1 && g_pActivityMan) g_pActivityMan->RemoveActivity(m_Gun.m_nActivity);
    m_Gun.m_nActivity = -1;
}

// Setting the present state again does nothing. A real change makes the next shot ready, so firing
// starts without a waiting tick. The activity is held through locking on and firing, and passing
// from one to the other keeps the same one.
void SentryGun::SetSentryState(SentryState state)
{
    if (m_Gun.m_eSentryState == state) return;
    m_Gun.m_eSentryState = state;
    m_Gun.m_uSentryFlags |= SG_SHOT_READY;
    if (state == eSentryLockingOn || state == eSentryFiring) RegisterActivity();
    else RemoveActivity();
}

// Angles run from 0 straight down through pi/2 left and pi straight up to 3pi/2 right. Exactly
// upright counts as left.
float SentryGun::RestSide() const { return m_Gun.m_vAim[1] <= kPi ? kRestLeft : kRestRight; }

// Turns by at most one step and returns true only on arrival. Away from the ends, aim 1.0, target
// 1.25 and step 0.1 give 1.1, then 1.2, then exactly 1.25 and true. The angle never wraps, so
// changing sides goes over the top. The clamped mark says the step ran into an end of the gun's
// travel.
bool SentryGun::TurnTowards(float step, bool* pClamped)
{
    State& g = m_Gun;
    if (pClamped) *pClamped = false;
    float& a = g.m_vAim[1];
    const float d = g.m_vAimTarget[1] - a;
    if (std::fabs(d) < step) {
        std::memcpy(g.m_vAim, g.m_vAimTarget, sizeof g.m_vAim);
        return true;
    }
    a += d > 0 ? step : -step;
    const bool clamped = a < kLowest || a > kHighest;
    if (a < kLowest) a = kLowest;
    if (a > kHighest) a = kHighest;
    if (pClamped) *pClamped = clamped;
    return false;
}

uint32_t SentryGun::Update(uint32_t now)
{
    CollidableEntity::Update(now);
    State& g = m_Gun;
    if (!IsInPlay()) {
        if (!m_bSuspended) Sleep();
        return 20;
    }
    // The base update may have moved the body, so the eye is set again before the state code
    // measures or shoots from it.
    const float* p = GetPosition();
    g.m_vEye[0] = p[0], g.m_vEye[1] = p[1] + kEyeHeight, g.m_vEye[2] = p[2];
    // A later turn sets the ammunition back to full; leftover rounds are not added. This runs
    // before UpdateState, so a lowered gun rises in the same update.
    if (uint32_t turn = 0; TurnCounter(&turn) && turn > g.m_uAmmoTurn) {
        g.m_nAmmo = Tuning() ? Tuning()->m_nSentryAmmo : 0;
        g.m_uAmmoTurn = turn;
    }
    UpdateState(now);
    if ((m_State.flags.v & (kBodyResting | kBodyFlatNormal)) == (kBodyResting | kBodyFlatNormal))
        m_State.flags.v &= ~kBodyFlatNormal;
    // Comes after UpdateState so that the meshes and effects show this update's angle.
    PlaceParts();
    ApplyPendingDamage();
    // Explode has already retired and parked the gun, so the water test below must not run on it.
    if (GetHealth() <= 0) {
        Explode();
        return 20;
    }
    if (GetHealth() <= kSmokeHealth) ArmBurst(m_pDamageSmokeEffect.get());
    if (IsInPlay() && WaterMan::GetInstance() && GetPosition()[1] < WaterMan::GetLevel()) Explode();
    return 20;
}

void SentryGun::UpdateState(uint32_t now)
{
    State& g = m_Gun;
    const float step = TurnStep();
    switch (g.m_eSentryState) {
    case eSentryTurningToRest: {
        const float before = g.m_vAim[1];
        bool clamped = false;
        if (TurnTowards(step, &clamped)) {
            SetSentryState(eSentryScanning);
        } else if (!clamped) {
            // Remembers which way the gun was turning, so the scan sets off in the same direction.
            // A clamped step leaves the mark alone.
            if (g.m_vAim[1] > before) g.m_uSentryFlags |= SG_SWEEP_UP;
            else if (g.m_vAim[1] < before) g.m_uSentryFlags &= ~SG_SWEEP_UP;
        }
        // A target met while turning to rest is fired at directly, without the beep and delay that
        // a scanning gun gives.
        if (FindTarget()) SetSentryState(eSentryFiring);
        break;
    }
    case eSentryScanning:
        if (FindTarget()) {
            if (m_pBeepSound) m_pBeepSound->Play();
            PlayUnlessPlaying(m_pServoSound.get());
            g.m_uLockTime = now + kLockTime;
            SetSentryState(eSentryLockingOn);
        } else {
            StopIfPlaying(m_pServoSound.get());
            const bool up = (g.m_uSentryFlags & SG_SWEEP_UP) != 0;
            // Swings slowly between 15 degrees above and below the rest angle of the present side,
            // and turns back on reaching either end.
            g.m_vAimTarget[1] = RestSide() + (up ? kSweep : -kSweep);
            if (TurnTowards(step * kSweepStepScale)) g.m_uSentryFlags ^= SG_SWEEP_UP;
        }
        break;
    case eSentryLockingOn:
        // The time is tested before the target, so a target lost on the last tick still leads to
        // firing. Fire tests it again on the next update and drops it.
        if (g.m_uLockTime <= now) {
            SetSentryState(eSentryFiring);
        } else if (!IsTargetValid()) {
            g.m_nTarget = -1;
            SetSentryState(eSentryScanning);
        }
        break;
    case eSentryFiring: Fire(); break;
    // The barrel keeps sinking until Update refills the ammunition. The lowered angle is still on
    // its own side, so RestSide brings the gun back up facing the same way.
    case eSentryLowered:
        TurnTowards(step * kLoweringStepScale);
        if (g.m_nAmmo >= 1) {
            g.m_vAimTarget[1] = RestSide();
            SetSentryState(eSentryTurningToRest);
        }
        break;
    default: break;
    }
}

// Gives up the target and returns to the rest angle of the side the gun faces now. Fire uses it
// both for a target that is no longer valid and for one beyond the gun's travel.
void SentryGun::DropTarget()
{
    m_Gun.m_nTarget = -1;
    m_Gun.m_vAimTarget[1] = RestSide();
    StopFiring();
    StopActiveClip();
    SetSentryState(eSentryTurningToRest);
}

void SentryGun::Fire()
{
    State& g = m_Gun;
    if (!IsTargetValid()) {
        DropTarget();
        return;
    }
    // IsTargetValid has just shown that the manager and this creature exist, so neither is tested
    // again.
    const Pellum* target = g_pPellumMan->GetPellum(uint32_t(g.m_nTarget));
    const float* t = target->GetPosition();
    const float dx = t[0] + m_vAimOffset[0] - g.m_vEye[0], dy = t[1] + m_vAimOffset[1] - g.m_vEye[1];
    // Gives the angle in the gun's own measure. A target straight to the right, dx 10 and dy 0,
    // gives pi/2 + pi = 3pi/2, which Shoot turns into the direction (1, 0).
    g.m_vAimTarget[1] = XMath::Atan2(dx, dy) + kPi;
    bool clamped = false;
    // Nothing is fired until the barrel is on the target, so a target that outruns the turn step
    // interrupts the burst.
    if (!TurnTowards(TurnStep(), &clamped)) {
        StopActiveClip();
        StopFiring();
        if (clamped) DropTarget();
        return;
    }
    if (g.m_nAmmo < 1) {
        StopActiveClip();
        StopFiring();
        // Lowers towards the end of travel on the present side. The turn is noted again below, so
        // the refill waits for a later turn than this one.
        g.m_vAimTarget[1] = g.m_vAim[1] <= kPi ? kLowest : kHighest;
        TurnCounter(&g.m_uAmmoTurn);
        SetSentryState(eSentryLowered);
        return;
    }
    // Fires on every other call. With 3 rounds and the aim held, calls 1, 3 and 5 shoot, 2 and 4
    // only make ready, and call 6 lowers the gun.
    if (!(g.m_uSentryFlags & SG_SHOT_READY)) {
        g.m_uSentryFlags |= SG_SHOT_READY;
        return;
    }
    if (m_pTopMesh && m_nActiveClip >= 0 && m_pTopMesh->GetCurrentAnim() != m_nActiveClip)
        m_pTopMesh->PlayAnim(m_nActiveClip, BaseMesh::kModeLoop, false, 1.0f, 0);
    Shoot();
    --g.m_nAmmo;
    ArmBurst(m_pSmokeEffect.get());
    ArmBurst(m_pBulletsEffect.get());
    PlayUnlessPlaying(m_pFireSound.get());
    g.m_uSentryFlags &= ~SG_SHOT_READY;
}

// Without a collision manager every sight is clear. The ray gets a copy of the end point because
// it may write to it, and the ignored entity is usually the target, whose own body would otherwise
// block the view.
bool SentryGun::SightClear(const float* pEye, const float* pTarget, CollidableEntity* pIgnore)
{
    if (!g_pCollisionMan) return true;
    float end[3] = {pTarget[0], pTarget[1], pTarget[2]};
    CollidableEntity* hit = nullptr;
    return !g_pCollisionMan->RayCast(pEye, end, pIgnore, kSightIgnored, &hit);
}

// Asks whether a gun standing at this point would see the creature, using no gun's state. The eye
// height, range and sight test are those of a gun in play.
bool SentryGun::CanSeeFrom(const float* pPoint, Pellum* pPellum)
{
    const float eye[3] = {pPoint[0], pPoint[1] + kEyeHeight, pPoint[2]};
    float aim[3];
    AimPoint(*pPellum, aim);
    const float range = Range();
    return Dist2(eye, aim) <= range * range && SightClear(eye, aim, pPellum);
}

// The point is at foot level and is raised to aiming height here, so callers must not raise it
// themselves.
bool SentryGun::CanSee(const float* pPoint, CollidableEntity* pIgnore) const
{
    const float aim[3] = {pPoint[0], pPoint[1] + kAimHeight, pPoint[2]};
    const float range = Range();
    return Dist2(m_Gun.m_vEye, aim) <= range * range && SightClear(m_Gun.m_vEye, aim, pIgnore);
}

bool SentryGun::FindTarget()
{
    State& g = m_Gun;
    // Leaves before the target is cleared, so an earlier target stays stored while this turn state
    // lasts.
    if (const TurnLogic* turn = TurnLogic::GetInstance(); turn && turn->GetState() == kTurnLogicPlacing) return false;
    g.m_nTarget = -1;
    const PellumMan* pellums = g_pPellumMan;
    if (!pellums) return false;
    struct Candidate {
        Pellum* pPellum;
        float vAim[3];
    };
    Candidate c[PellumMan::kMaxPellums];
    uint32_t n = 0;
    for (uint32_t i = 0; i < PellumMan::kMaxPellums; ++i) {
        Pellum* p = pellums->GetPellum(i);
        if (!p || !p->IsActive() || p->GetTeam() == g.m_nTeam || !p->IsShown()) continue;
        // Only a moving creature is noticed, and the negated test also rejects a distance that is
        // not a number. IsTargetValid asks for no movement, so standing still does not save a
        // creature already targeted.
        if (!(Dist2(p->GetPosition(), p->GetPreviousPosition()) > kStillMove2)) continue;
        c[n].pPellum = p;
        AimPoint(*p, c[n].vAim);
        ++n;
    }
    // The dropped ones give their place to the last.
    const float range2 = Range() * Range();
    for (uint32_t i = 0; i < n;)
        if (Dist2(g.m_vEye, c[i].vAim) > range2) c[i] = c[--n];
        else ++i;
    for (uint32_t i = 0; i < n;) {
        float end[3] = {c[i].vAim[0], c[i].vAim[1], c[i].vAim[2]};
        CollidableEntity* hit = nullptr;
        // The ray starts inside the gun, so the gun itself is ignored. The first thing hit must be
        // the candidate; anything else in the way rules it out.
        const bool blocked = g_pCollisionMan && g_pCollisionMan->RayCast(g.m_vEye, end, this, 0, &hit) &&
                             hit != c[i].pPellum;
        if (blocked) c[i] = c[--n];
        else ++i;
    }
    if (n == 0) return false;
    // The nearest wins, and on a tie the one earlier in the list.
    uint32_t best = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (Dist2(g.m_vEye, c[i].vAim) < Dist2(g.m_vEye, c[best].vAim)) best = i;
    g.m_nTarget = pellums->GetPellumIndex(c[best].pPellum);
    return g.m_nTarget >= 0;
}

bool SentryGun::IsTargetValid() const
{
    const State& g = m_Gun;
    const PellumMan* pellums = g_pPellumMan;
    if (g.m_nTarget < 0 || !pellums) return false;
    Pellum* p = pellums->GetPellum(uint32_t(g.m_nTarget));
    // Damage not yet applied counts already: a creature with 10 health and 10 pending is as good
    // as dead, and no more rounds are spent on it.
    if (!p || !p->IsActive() || p->GetHealth() - p->GetPendingDamage() < 1) return false;
    float aim[3];
    AimPoint(*p, aim);
    const float range = Range();
    return Dist2(g.m_vEye, aim) <= range * range && SightClear(g.m_vEye, aim, p);
}

void SentryGun::Shoot()
{
    const State& g = m_Gun;
    const WeaponMan* w = Tuning();
    if (!w) return;
    const float s = w->m_fSentrySpread;
    // Spreads the shot evenly about the aim: a draw of 0.5 leaves it unchanged, and a draw of 0
    // takes off the full spread.
    const float b = g.m_vAim[1] + (LogicRandomFloat("SentrySpread") * 2 * s - s);
    float sine, cosine;
    XMath::SinCos(b, sine, cosine);
    const float dir[3] = {-sine, -cosine, 0};
    const float r = w->m_fSentryRange;
    float end[3] = {g.m_vEye[0] + r * dir[0], g.m_vEye[1] + r * dir[1], g.m_vEye[2]};
    CollidableEntity* hit = nullptr;
    // The ray moves the end point to where it struck, which the hole and the hit effect below rely
    // on. After a miss there is no such place, so the hit effect is cancelled.
    if (!g_pCollisionMan || !g_pCollisionMan->RayCast(g.m_vEye, end, this, kBulletIgnored, &hit)) {
        CancelBurst(m_pHitEffect.get());
        return;
    }
    // The ray can strike without an entity, and then only the hole and the effect follow. A
    // creature is pushed through Blast, anything else by adding velocity.
    if (hit) {
        hit->AddDamage(w->m_nSentryBulletDamage, 0);
        const float push[3] = {dir[0] * w->m_fSentryBulletPush, dir[1] * w->m_fSentryBulletPush, 0};
        Pellum* pellum = hit->GetCollisionType() == kCollideCreature ? dynamic_cast<Pellum*>(hit) : nullptr;
        if (pellum) pellum->Blast(push, true);
        else hit->AddVelocity(push);
    }
    if (g_pLandscapeMan)
        if (BaseLandscape* land = g_pLandscapeMan->GetLandscape()) land->CutCircle(end[0], end[1], kBulletHole);
    if (m_pHitEffect) {
        m_pHitEffect->SetPosition(end[0], end[1], end[2]);
        m_pHitEffect->ArmStopTimers();
    }
}

void SentryGun::StopActiveClip()
{
    if (m_pTopMesh && m_nActiveClip >= 0 && m_pTopMesh->GetCurrentAnim() == m_nActiveClip) m_pTopMesh->StopAnim(true);
}

// Leaves the damage smoke and the placing sound alone, as neither belongs to the shooting.
void SentryGun::StopFiring()
{
    for (BaseParticleEffect* effect : {m_pHitEffect.get(), m_pSmokeEffect.get(), m_pBulletsEffect.get()}) CancelBurst(effect);
    for (BaseSound* sound : {m_pFireSound.get(), m_pServoSound.get(), m_pBeepSound.get()}) StopIfPlaying(sound);
}

void SentryGun::Explode()
{
    const WeaponMan* w = Tuning();
    if (w && g_pExplosionMan) {
        const float radius = w->m_fSentryBlastRadius;
        ExplosionParams e{};
        e.fDamageRadius = e.fPushRadius = e.fHoleRadius = radius;
        e.fFullDamageRadius = e.fFullPushRadius = radius / 2;
        e.fMaxDamage = float(w->m_nSentryBlastDamage);
        e.fMaxPush = w->m_fSentryBlastPush;
        e.fX = GetPosition()[0];
        e.fY = GetPosition()[1];
        g_pExplosionMan->Explode(e, this);
        g_pExplosionMan->PlayExplosionSound();
    }
    // Retiring comes last because it moves the gun to the parking place, and the blast needs the
    // position where it stood. Without the managers the gun still leaves play, only without a
    // blast.
    StopFiring();
    Retire();
}

void SentryGun::PlaceParts()
{
    if (!m_pBaseMesh || !m_pTopMesh || !m_pBaseMesh->IsLoaded() || !m_pTopMesh->IsLoaded()) return;
    const State& g = m_Gun;
    const float* p = GetPosition();
    const XMath::XVector3f at{p[0], p[1], p[2]}, level{0, 0, 0};
    m_pBaseMesh->GetInstance()->SetPosition(&at, 0);
    m_pBaseMesh->GetInstance()->SetRotation(&level, 0);
    // The top mesh faces left at zero rotation: aim pi/2 gives 0, straight up gives -pi/2 and
    // right gives -pi.
    const float r = kPi / 2 - g.m_vAim[1];
    const XMath::XVector3f eye{p[0], p[1] + kEyeHeight, p[2]}, turn{0, 0, r};
    m_pTopMesh->GetInstance()->SetPosition(&eye, 0);
    m_pTopMesh->GetInstance()->SetRotation(&turn, 0);
    if (m_pDamageSmokeEffect) m_pDamageSmokeEffect->SetPosition(eye.x, eye.y, eye.z);
    float sine, cosine;
    XMath::SinCos(r, sine, cosine);
    auto place = [&](BaseParticleEffect* effect, const float* offset, float rotation) {
        if (!effect) return;
        // Turns the offset with the barrel about the eye, so the effect stays at the same spot on
        // the gun.
        effect->SetPosition(eye.x + offset[0] * cosine - offset[1] * sine, eye.y + offset[0] * sine + offset[1] * cosine,
                            eye.z);
        effect->SetRotation(0, 0, rotation);
    };
    // On the right side half a turn is added, so an aim of 3pi/2 gives rotation 0, the same as
    // level to the left.
    place(m_pBulletsEffect.get(), m_vMuzzleOffset, r < -kPi / 2 ? r + kPi : r);
    place(m_pSmokeEffect.get(), m_vSmokeOffset, r + kPi / 2);
}

// The gun's block goes first and the base class's data follows it. LoadState, CheckState and
// ReportStateDiff count on the same order.
uint32_t SentryGun::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Gun);
    return sizeof(State) + CollidableEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t SentryGun::LoadState(const uint8_t* pBuffer)
{
    m_Gun = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + CollidableEntity::LoadState(pBuffer + sizeof(State));
}

// Guards in every reserved word, a state and team the gun knows, a target that is none or a
// creature of the match, finite angles and eye, a yes-or-no freeze mark, known flag bits and
// zero pad bytes.
bool SentryGun::CheckState(const uint8_t* pBuffer)
{
    State s = ReadStateBlock<State>(pBuffer);
    bool guarded = true;
    ForEachReserved(s, [&](uint32_t& w) { guarded = guarded && w == kGuard; });
    if (!guarded) return false;
    if (s.m_eSentryState < eSentryIdle || s.m_eSentryState > eSentryLowered) return false;
    if (s.m_nTeam < -1 || s.m_nTeam > 3 || s.m_nActivity < -1 || s.m_bFrozen > 1) return false;
    if (s.aPad[0] != 0 || s.aPad[1] != 0 || s.aPad[2] != 0) return false;
    if ((s.m_uSentryFlags & ~(SG_DEPLOYED | SG_SWEEP_UP | SG_SHOT_READY)) != 0) return false;
    // Any target but -1 is looked up in the creature manager, so the creatures must exist before a
    // block naming one can pass.
    if (s.m_nTarget != -1) {
        const PellumMan* pellums = g_pPellumMan;
        if (s.m_nTarget < 0 || !pellums || !pellums->GetPellum(uint32_t(s.m_nTarget))) return false;
    }
    if (!IsFinite3(s.m_vAim) || !IsFinite3(s.m_vAimTarget) || !IsFinite3(s.m_vEye)) return false;
    return CollidableEntity::CheckState(pBuffer + sizeof(State));
}

void SentryGun::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    CollidableEntity::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

void SentryGun::PostRestore()
{
    CollidableEntity::PostRestore();
    // Restoring the mesh and colouring it again go together, as the team colour is an override on
    // the mesh instance.
    if (IsInPlay()) SetTeam(m_Gun.m_nTeam, true);
    // Sounds running from before the restore do not belong to the restored moment. The fire loop
    // starts again with the next shot.
    for (BaseSound* sound : {m_pBeepSound.get(), m_pPlaceSound.get(), m_pServoSound.get()}) StopIfPlaying(sound);
    if (m_pFireSound) m_pFireSound->Stop();
    for (uint32_t n = 0; n < kEffects; ++n)
        if (BaseParticleEffect* effect = GetEffect(n); effect && !(effect->GetState().uFlags & BaseParticleEffect::kFlagStarted))
            effect->Start(0);
}
