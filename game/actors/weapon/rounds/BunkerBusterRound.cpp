/*
 * Runs the bomb as a state machine held in m_Buster. Launch starts it falling, OnCollide turns a
 * landscape contact into drilling, CheckBreakthrough turns drilling back into falling, and
 * Detonate either ends the plain bomb or puts the super bomb into blasting, which SuperStep
 * carries through to Finish. Update drives all of it: base motion first, then the nose from the
 * roll angle, then the step of the current state. SetSuper has to come before Launch, which picks
 * the animation by kind and leaves m_bSuper as it finds it. Simulated bombs pass through the same
 * states but cut no ground.
 */
#include "game/actors/weapon/rounds/BunkerBusterRound.h"

#include <algorithm>
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_BunkerBusterRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x21);

QIM_BEGIN_INTERFACE_MAP(BunkerBusterRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BunkerBusterRound, ProjectileRound, &CLSID_BunkerBusterRound)

namespace {

constexpr int32_t kSampleFall = 86, kSampleDrill = 87;
// Added at launch on top of the base's contacts. The landscape part is dropped while drilling and
// put back on breaking out.
constexpr uint32_t kBusterContacts = kCollideLandscape | kCollideRound;
// Restored counts beyond these come from no match.
constexpr int32_t kMaxDrillTicks = 1 << 24;
constexpr float kMaxCoordinate = 1e6f;
// The nose is (-cos, -sin) of the roll angle, so a roll of pi/2 points it at (0, -1), straight
// down, and a roll of 0 points it along -x.
constexpr float kNoseDown = 1.5707964f;
constexpr float kPi = 3.1415927f, kTwoPi = 6.2831855f;
// The most the magnets turn a drilling bomb in one tick: 0.004 pi.
constexpr float kMaxTurn = 0.012566371f;

// Rejects NaN and infinity as well as coordinates too large to be real, since a restored point
// goes straight into positions and angles.
bool Finite(const float* v)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kMaxCoordinate) return false;
    return true;
}

}  // namespace

BunkerBusterRound::~BunkerBusterRound() = default;

void BunkerBusterRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::BunkerBuster);
    if (m_pWeaponInfo && m_pRoundMesh) m_pRoundMesh->SetMesh(m_pWeaponInfo->m_strRoundModel.c_str());
    if (m_pTrailEffect) m_pTrailEffect->SetEffect("bunkerbombA");
    SetRoundFlags(RF_TRAIL);
    // Init may run again on the same round, so the old effect is taken off the task manager before
    // its pointer is overwritten. If creation fails the pointer stays null, which is why effects
    // are tested before each use.
    auto make = [this](QimPtr<BaseParticleEffect>& effect, const char* pName) {
        if (effect && g_pTaskMan) g_pTaskMan->RemoveTask(this, effect.get());
        effect = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
        if (!effect) return;
        effect->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, effect.get());
        effect->SetEffect(pName);
    };
    for (QimPtr<BaseParticleEffect>& side : m_apSideEffects) make(side, "Explosion");
    make(m_pNoseEffect, "bunkerbombB");
    const int32_t misc = SoundBankMan::FindBank("Misc");
    for (QimPtr<BaseSound>* sound : {&m_pFallSound, &m_pDrillSound})
        if (*sound && g_pTaskMan) g_pTaskMan->RemoveTask(this, sound->get());
    m_pFallSound = BaseSound::CreateAttached(kSampleFall, misc, false, this);
    m_pDrillSound = BaseSound::CreateAttached(kSampleDrill, misc, true, this);
    m_Buster = {};
    m_nSideEffect = 0;
}

// Keeps the snapshot's m_bSuper and the weapon record in step; Detonate goes by the first, the
// launch animation by the kind of the second.
void BunkerBusterRound::SetSuper(bool super)
{
    m_Buster.m_bSuper = super ? 1 : 0;
    UseWeaponInfo(super ? WeaponKind::SuperBunkerBuster : WeaponKind::BunkerBuster);
}

void BunkerBusterRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool)
{
    ProjectileRound::Launch(time, pPosition, ignoreFirer, false);
    // These settings follow the base launch so that they have the last word over it.
    AddCollisionFlags(kBusterContacts);
    ClearCollisionFlags(kCollideMine);
    m_State.bounce.v = 0;
    State& b = m_Buster;
    // The ticks are given once per launch and not renewed on breaking out, so a bomb that crosses
    // a cave drills on with what is left. Without a weapon manager it gets 0 and goes off on its
    // first drilling tick.
    b.m_nDrillTicksLeft = g_pWeaponMan ? g_pWeaponMan->m_nBunkerBusterParamB : 0;
    b.m_uGiveUpTime = time + kGiveUpTime;
    // Nose down, and the orientation with it, so that a bomb that lands at once drills down.
    b.m_vNose[0] = 0, b.m_vNose[1] = -1, b.m_vNose[2] = 0;
    SetOrientationXYZ(false, 0, 0, kNoseDown);
    b.m_eBusterState = eBusterFalling;
    b.m_nBlastStep = 0;
    m_nSideEffect = 0;
    if (GetRoundFlags() & RF_SIMULATED) return;
    if (m_pNoseEffect) m_pNoseEffect->Start(0);
    if (m_pFallSound) {
        m_pFallSound->SetFollowId(GetTrackedId());
        m_pFallSound->Play();
    }
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
    for (QimPtr<BaseParticleEffect>& side : m_apSideEffects) ChooseEffect(side.get(), "Explosion", "ExplosionDark", "ExplosionLight");
    if (m_pRoundMesh && m_pRoundMesh->IsLoaded()) {
        const char* clip = GetKind() == WeaponKind::SuperBunkerBuster ? "superbunkerBusterIdle" : "bunkerBusterIdle";
        m_pRoundMesh->PlayAnim(m_pRoundMesh->FindAnim(clip), BaseMesh::kModeLoop, false, 1.0f, 0);
    }
}

void BunkerBusterRound::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    ProjectileRound::OnCollide(pOther, pVelocityBefore);
    if (pOther) {
        Detonate();
        return;
    }
    // Only a falling bomb starts to drill; a landscape contact reported in another state changes
    // nothing.
    if (!IsInPlay() || m_Buster.m_eBusterState != eBusterFalling) return;
    // From here Drill moves the bomb by setting its position. Leftover speed, gravity or the
    // base's magnet pull would add to that motion, and landscape contacts would stop it at the
    // surface. CheckBreakthrough undoes the last three.
    SetVelocityXY(0, 0);
    m_State.gravityScale.v = 0;
    m_State.magnet.v = 0;
    ClearCollisionFlags(kCollideLandscape);
    m_Buster.m_eBusterState = eBusterDrilling;
    if (GetRoundFlags() & RF_SIMULATED) return;
    if (m_pTrailEffect) m_pTrailEffect->CancelStopTimers();
    if (m_pNoseEffect) m_pNoseEffect->ArmStopTimers();
    if (m_pFallSound && m_pFallSound->IsPlaying()) m_pFallSound->Stop();
    if (m_pDrillSound) {
        m_pDrillSound->SetFollowId(GetTrackedId());
        m_pDrillSound->Play();
    }
}

uint32_t BunkerBusterRound::Update(uint32_t now)
{
    // Set anew before the base update on every tick, so that the bomb neither bounces nor slides,
    // whatever the weapon record says.
    m_State.bounce.v = 0;
    m_State.friction.v = kFriction;
    State& b = m_Buster;
    // During the blasts the base update is left out, so SuperStep alone decides where the bomb is.
    if (b.m_eBusterState != eBusterBlasting) ProjectileRound::Update(now);
    if (!IsInPlay()) return 20;
    float sine = 0, cosine = 0;
    XMath::SinCos(GetOrientation()[2], sine, cosine);
    b.m_vNose[0] = -cosine, b.m_vNose[1] = -sine, b.m_vNose[2] = 0;
    switch (b.m_eBusterState) {
    case eBusterBlasting: SuperStep(); break;
    case eBusterDrilling:
        SetResting(false);
        Drill();
        break;
    case eBusterFalling:
        SetResting(false);
        UpdateOrientation();
        break;
    default: break;
    }
    if (!(GetRoundFlags() & RF_SIMULATED) && m_pNoseEffect) {
        const float* p = GetPosition();
        m_pNoseEffect->SetPosition(p[0] + kNoseLead * b.m_vNose[0], p[1] + kNoseLead * b.m_vNose[1], p[2]);
    }
    // Drill may have set the bomb off earlier in this tick, so play and state are asked again: a
    // plain bomb is then out of play and a super one already blasting. Launched at 5000, a bomb
    // gives up at 21000.
    if (now >= b.m_uGiveUpTime && IsInPlay() && b.m_eBusterState != eBusterBlasting) Detonate();
    return 20;
}

// The magnets bend the course towards the sum of the nose's motion and their pull, by at most
// 0.004 pi a tick; without a pull it runs straight.
void BunkerBusterRound::SteerByMagnets(float speed)
{
    if (!g_pWeaponMan || !m_pWeaponInfo) return;
    float pull[3];
    g_pWeaponMan->GetMagnetForce(GetPosition(), pull);
    // Written as a negated comparison so that a NaN pull also leaves the course alone.
    if (!(pull[0] * pull[0] + pull[1] * pull[1] + pull[2] * pull[2] > 1e-10f)) return;
    State& b = m_Buster;
    const float factor = m_pWeaponInfo->m_fMagnetFactor;
    const float x = pull[0] * factor + b.m_vNose[0] * speed, y = pull[1] * factor + b.m_vNose[1] * speed;
    // The inverse of the nose formula. For a course straight down, x is 0 and y negative: the
    // arctangent is pi, desired becomes -3pi/2, and adding a full turn gives pi/2, which is
    // kNoseDown.
    float desired = -kNoseDown - XMath::Atan2(x, y);
    if (desired <= -kPi) desired += kTwoPi;
    const float a = GetOrientation()[2];
    float d = desired - a;
    // Takes the short way round. From a roll of -3.0 to a desired 3.0 the difference is 6.0, which
    // wraps to about -0.283 and is then held to -0.0126 for this tick.
    if (d >= kPi) d -= kTwoPi;
    if (d <= -kPi) d += kTwoPi;
    d = std::clamp(d, -kMaxTurn, kMaxTurn);
    const float* o = GetOrientation();
    const float turned[3] = {o[0], o[1], a + d};
    SetOrientation(turned, true, false);
    float sine, cosine;
    // The nose is renewed at once, so that this tick's step already follows the turned course.
    XMath::SinCos(turned[2], sine, cosine);
    b.m_vNose[0] = -cosine, b.m_vNose[1] = -sine, b.m_vNose[2] = 0;
}

// One drilling tick along the nose, bent by the magnets.
void BunkerBusterRound::Drill()
{
    State& b = m_Buster;
    const float speed = g_pWeaponMan ? g_pWeaponMan->m_fBunkerBusterParamA : 0.0f;
    SteerByMagnets(speed);
    const float* p = GetPosition();
    if (!(GetRoundFlags() & RF_SIMULATED)) {
        if (BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr)
            land->CutCircle(p[0], p[1], kDrillCut);
        // Mines and gravestones around the cut may have lost the ground they rest on, so they are
        // woken.
        if (g_pWeaponMan) g_pWeaponMan->WakeMinesNear(p, kDrillCut);
        if (g_pPellumMan) g_pPellumMan->WakeGravestonesNear(p, kDrillCut);
    }
    // The speed is per second and a tick is 20 ms: at a speed of 100 the bomb moves 2 units a
    // tick, so successive cuts overlap into one tunnel.
    const float step = speed * 0.02f;
    const float to[3] = {p[0] + b.m_vNose[0] * step, p[1] + b.m_vNose[1] * step, 0};
    SetPosition(to, true);
    --b.m_nDrillTicksLeft;
    CheckBreakthrough();
    // Tested after the breakthrough check, so a bomb that breaks out on its last tick still goes
    // off there instead of falling on.
    if (b.m_nDrillTicksLeft <= 0) Detonate();
}

void BunkerBusterRound::CheckBreakthrough()
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    const CollisionRecord* rec = GetCollisionRecord();
    if (!land || !rec || m_Buster.m_eBusterState != eBusterDrilling) return;
    const float* p = GetPosition();
    float hitX = 0, hitY = 0;
    // The box hangs below the bomb, its top edge at the bomb's centre: at height 100 it is centred
    // on 97.5 and covers 95 to 100. Any ground in it means the bomb is still drilling.
    if (!land->IsBoxClear(&hitX, &hitY, p[0], p[1] - kBreakHalfHeight, rec->fHalfWidth, kBreakHalfHeight)) return;
    if (m_pWeaponInfo) {
        m_State.gravityScale.v = m_pWeaponInfo->m_fGravityFactor;
        m_State.magnet.v = m_pWeaponInfo->m_fMagnetFactor;
    }
    AddCollisionFlags(kCollideLandscape);
    if (!(GetRoundFlags() & RF_SIMULATED)) {
        if (m_pTrailEffect) m_pTrailEffect->ArmStopTimers();
        if (m_pNoseEffect) m_pNoseEffect->CancelStopTimers();
    }
    if (m_pDrillSound && m_pDrillSound->IsPlaying()) m_pDrillSound->Stop();
    m_Buster.m_eBusterState = eBusterFalling;
}

// Reached from an object contact, from the end of the drilling and from the time limit. The super
// bomb does not explode here; it only notes its anchor and lets SuperStep fire from the next
// update on.
void BunkerBusterRound::Detonate()
{
    State& b = m_Buster;
    if (!b.m_bSuper) {
        Round::Detonate();
        Finish();
        return;
    }
    // A further call during the blasts must not start the row again or move its anchor.
    if (b.m_eBusterState == eBusterBlasting) return;
    SetResting(true);
    b.m_eBusterState = eBusterBlasting;
    b.m_nBlastStep = 0;
    const float* p = GetPosition();
    b.m_vAnchor[0] = p[0], b.m_vAnchor[1] = p[1], b.m_vAnchor[2] = p[2];
}

void BunkerBusterRound::Finish()
{
    RemoveFromPlay();
    if (m_pNoseEffect) m_pNoseEffect->Stop(0);
    for (BaseSound* sound : {m_pFallSound.get(), m_pDrillSound.get()})
        if (sound && sound->IsPlaying()) sound->Stop();
}

// Moved there with its previous position, so that a blast is centred exactly on the point.
void BunkerBusterRound::PlaceAt(const float* pPoint)
{
    SetPosition(pPoint, true);
    float* previous = m_State.previous.v.v;
    previous[0] = pPoint[0], previous[1] = pPoint[1], previous[2] = pPoint[2];
}

// Step 0 fires at the anchor, then steps 16, 32, 48 and 64 each fire a pair at 17, 34, 51 and 68
// units to either side, nine blasts in all. Step 65 finishes.
void BunkerBusterRound::SuperStep()
{
    State& b = m_Buster;
    const int32_t c = b.m_nBlastStep;
    SetVelocityXY(0, 0);
    if (c == 0) {
        // The subround flag is up only while blasts are fired, so that they use the record's
        // subround block.
        SetRoundFlags(RF_SUBROUND);
        PlaceAt(b.m_vAnchor);
        Round::Detonate();
        ClearRoundFlags(RF_SUBROUND);
    } else if (c % kBlastPeriod == 0) {
        const float reach = kBlastSpacing * float(c / kBlastPeriod);
        SetRoundFlags(RF_SUBROUND);
        for (float side : {-reach, reach}) {
            const float at[3] = {b.m_vAnchor[0] + side, b.m_vAnchor[1], 0};
            PlaceAt(at);
            Explode();
            StartSideEffect(at);
        }
        // Back to the anchor, so that between blasts the bomb stays where it stopped.
        PlaceAt(b.m_vAnchor);
        ClearRoundFlags(RF_SUBROUND);
    }
    ++b.m_nBlastStep;
    if (c >= kLastBlastStep) Finish();
}

void BunkerBusterRound::StartSideEffect(const float* pPoint)
{
    if (GetRoundFlags() & RF_SIMULATED) return;
    if (BaseParticleEffect* effect = m_apSideEffects[m_nSideEffect].get()) {
        if (effect->IsAlive()) effect->Stop(1, true);
        effect->SetPosition(pPoint[0], pPoint[1], pPoint[2]);
        effect->Start(1);
    }
    // Four pairs use eight of the ten effects, so no blast of a row cuts off the effect of an
    // earlier one.
    m_nSideEffect = (m_nSideEffect + 1) % kSideEffects;
}

// The restored moment may lie before the drilling, so a drill sound still running from the
// abandoned course of play is stopped.
void BunkerBusterRound::PostRestore()
{
    if (m_pDrillSound && m_pDrillSound->IsPlaying()) m_pDrillSound->Stop();
    ProjectileRound::PostRestore();
}

uint32_t BunkerBusterRound::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Buster);
    return sizeof(State) + ProjectileRound::SaveState(pBuffer + sizeof(State));
}

uint32_t BunkerBusterRound::LoadState(const uint8_t* pBuffer)
{
    m_Buster = ReadStateBlock<State>(pBuffer);
    // The weapon record is not in this block, so it is switched to match the restored form before
    // the base loads its own part.
    if (const bool super = m_Buster.m_bSuper != 0; super != (GetKind() == WeaponKind::SuperBunkerBuster)) SetSuper(super);
    return sizeof(State) + ProjectileRound::LoadState(pBuffer + sizeof(State));
}

// A known state, a yes or no form, zero pads, counts within their ranges and points of numbers.
bool BunkerBusterRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    if (s.m_eBusterState < eBusterIdle || s.m_eBusterState > eBusterBlasting) return false;
    if (s.m_bSuper > 1 || s.uPad[0] != 0 || s.uPad[1] != 0 || s.uPad[2] != 0) return false;
    // -1 is a real value: a bomb launched with 0 ticks counts down once before it goes off.
    if (s.m_nDrillTicksLeft < -1 || s.m_nDrillTicksLeft > kMaxDrillTicks) return false;
    // SuperStep counts on after the last step, so a finished super bomb holds 66.
    if (s.m_nBlastStep < 0 || s.m_nBlastStep > kLastBlastStep + 1) return false;
    if (!Finite(s.m_vNose) || !Finite(s.m_vAnchor)) return false;
    return ProjectileRound::CheckState(pBuffer + sizeof(State));
}

void BunkerBusterRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    ProjectileRound::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
