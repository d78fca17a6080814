/*
 * Carries a round from launch to fuse on top of Round, with the extra behaviour of the rocket, the
 * grenade and the two bursting bombs. Launch clears the per-launch marks, Update and OnCollide
 * then handle rest speech, sound and trial counters, and OnFuseExpired calls the virtual Detonate
 * before taking the round out of play. Subclasses mostly change what water does and whether
 * Detonate reaches the base. Real rounds and computer trials share these methods, with
 * RF_SIMULATED keeping trials free of sound, speech and pool use. Each class that adds saved state
 * writes its own field ahead of its base's block.
 */
#include "game/actors/weapon/rounds/ProjectileRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIShotTrial.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_ProjectileRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x05);
QIM_DEFINE_GUID(CLSID_BazookaRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x10);
QIM_DEFINE_GUID(CLSID_GrenadeRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x12);
QIM_DEFINE_GUID(CLSID_ClusterRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x13);
QIM_DEFINE_GUID(CLSID_BananaRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x14);

QIM_BEGIN_INTERFACE_MAP(ProjectileRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ProjectileRound, Round, &CLSID_ProjectileRound)

QIM_BEGIN_INTERFACE_MAP(BazookaRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BazookaRound, ProjectileRound, &CLSID_BazookaRound)

QIM_BEGIN_INTERFACE_MAP(GrenadeRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GrenadeRound, ProjectileRound, &CLSID_GrenadeRound)

QIM_BEGIN_INTERFACE_MAP(ClusterRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ClusterRound, ProjectileRound, &CLSID_ClusterRound)

QIM_BEGIN_INTERFACE_MAP(BananaRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BananaRound, ProjectileRound, &CLSID_BananaRound)

namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kSampleBounce = 27, kSampleBananaImpact = 1, kSampleRocketRelease = 44;
// What a creature says when a round comes to rest beside it: runaway, takecover, whatthe, uh.
constexpr int32_t kRestSpeech[4] = {45, 47, 53, 49};
// Compared with the squared speed, so the limit is a speed of about 0.003.
constexpr float kRestSpeed2 = 0.00001f;
// A bounce this hard against the flight makes the bounce sound.
constexpr float kBounceSoundDot = -100.0f;
// A trial counts a bounce only this far from the last one.
constexpr float kTrialBounceDistance = 50.0f;
constexpr float kSkimRatio = 1.5f;
constexpr float kSinkGravity = 0.5f;
constexpr float kBombletScale = 2.6f;

}  // namespace

ProjectileRound::~ProjectileRound() = default;

void ProjectileRound::Init()
{
    Round::Init();
    // Takes any sound from an earlier Init off this task first, or it would stay attached beside
    // the new one.
    if (m_pImpactSound && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pImpactSound.get());
    m_pImpactSound = BaseSound::CreateAttached(kSampleBounce, SoundBankMan::FindBank("Misc"), false, this);
    m_uProjectileFlags = 0;
}

void ProjectileRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    Round::Launch(time, pPosition, ignoreFirer, subround);
    // Clearing the mark gives each launch that comes through here one rest speech of its own.
    m_uProjectileFlags = 0;
}

uint32_t ProjectileRound::Update(uint32_t now)
{
    const bool simulated = (GetRoundFlags() & RF_SIMULATED) != 0;
    // Runs before Round::Update, so the speed tested is the one left by the tick before. Rounds of
    // impact mode 1 never trigger speech.
    if (!simulated && !(m_uProjectileFlags & PRF_REST_SPOKEN) && GetParams().m_nImpactMode != 1) {
        const float* v = GetVelocity();
        const PellumMan* pellums = PellumMan::GetInstance();
        Pellum* nearest = pellums && v[0] * v[0] + v[1] * v[1] + v[2] * v[2] < kRestSpeed2
                              ? pellums->FindNearestPellum(GetPosition())
                              : nullptr;
        if (nearest) {
            // Drawn whether or not the creature gets to say it.
            const uint32_t n = LogicRandomBelow(4, "RestSpeech");
            // The draw stands outside this test so that the number of logic draws does not depend
            // on whether a voice is playing.
            if (!pellums->IsSpeechPlaying()) nearest->PlaySpeech(kRestSpeech[n], -1, 0);
            // Set even when another speech kept this one silent: a launch gets one chance, not a
            // retry each tick.
            m_uProjectileFlags |= PRF_REST_SPOKEN;
        }
    }
    Round::Update(now);
    if (!simulated) {
        UpdateOrientation();
    } else if (m_pTrial) {
        const float* p = GetPosition();
        const float* q = GetPreviousPosition();
        // Adds the horizontal and vertical steps instead of the straight line: a move of 3 across
        // and 4 up counts as 7, not 5. Depth is ignored.
        const float d = std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]);
        m_pTrial->m_fDistance += d;
        m_pTrial->m_fDistanceSinceBounce += d;
    }
    return 20;
}

// A trial only keeps its bounce count here and leaves early; a real round may play the bounce
// sound. Round::OnCollide runs first for both.
void ProjectileRound::OnCollide(CollidableEntity* pOther, const float* n)
{
    Round::OnCollide(pOther, n);
    if (GetRoundFlags() & RF_SIMULATED) {
        // Keeps a round that rolls or rattles on the ground from counting every touch. A touch 30
        // units after the last counted bounce changes nothing and the distance goes on growing;
        // one at 55 counts and starts again from zero.
        if (m_pTrial && m_pTrial->m_fDistanceSinceBounce > kTrialBounceDistance) {
            m_pTrial->m_fDistanceSinceBounce = 0;
            ++m_pTrial->m_nBounces;
        }
        return;
    }
    // No vector, a missing sound, a bounce sound still playing or impact mode 1 all mean silence.
    if (!n || !m_pImpactSound || m_pImpactSound->IsPlaying() || GetParams().m_nImpactMode == 1) return;
    const float* v = GetVelocity();
    // The dot product is strongly negative when the two vectors oppose each other: (0, 12) against
    // (0, -12) gives -144 and sounds, while 9 against -9 gives -81 and stays silent.
    if (v[0] * n[0] + v[1] * n[1] + v[2] * n[2] < kBounceSoundDot) {
        m_pImpactSound->SetFollowId(GetTrackedId());
        m_pImpactSound->Play();
    }
}

// Runs one ordinary Update and reports whether RF_SIM_DONE is set by then, so a trial flies by the
// same code as a real round.
bool ProjectileRound::SimulateStep(uint32_t time)
{
    Update(time);
    return (GetRoundFlags() & RF_SIM_DONE) != 0;
}

void ProjectileRound::OnFuseExpired(uint32_t time)
{
    Round::OnFuseExpired(time);
    // Virtual, so a subclass can hold back the blast, in the water for instance; the round still
    // leaves play on the next line.
    Detonate();
    RemoveFromPlay();
}

void ProjectileRound::LaunchSubround(uint32_t time, Round& s)
{
    const WeaponInfo* info = GetWeaponInfo();
    // The free entry is left unlaunched here, without an error.
    if (!info || info->m_nNumSubrounds == 0) return;
    // The last argument marks the entry as a subround; in BurstingRound::Launch that is what
    // starts the contact grace.
    s.Launch(time, GetPosition(), false, true);
    // Speed is drawn before angle, in statements of their own. Swapping them would give each value
    // the other's random number.
    const float r1 = LogicRandomFloat("BombletSpeed");
    const float r2 = LogicRandomFloat("BombletAngle");
    // Interpolates between the record's limits: with 10 and 20, a draw of 0.5 gives 15.
    const float speed = info->m_fSubroundMinSpeed + (info->m_fSubroundMaxSpeed - info->m_fSubroundMinSpeed) * r1;
    // Draws from 0 to 1 spread over 60 to 120 degrees: 0 gives 60, 0.5 gives 90, straight up. The
    // sine stays positive, so each bomblet starts upwards when the speed is positive.
    const float angle = r2 * kPi / 3.0f + kPi / 3.0f;
    float sine = 0, cosine = 0;
    XMath::SinCos(angle, sine, cosine);
    const float v[3] = {speed * cosine, speed * sine, 0.0f};
    s.SetVelocity(v);
}

void ProjectileRound::StopInWater()
{
    if (GetRoundFlags() & RF_SIMULATED) return;
    const float still[3] = {0, 0, 0};
    SetVelocity(still);
    GetState().gravityScale.v = kSinkGravity;
}

// The flag word comes first and Round's block follows. LoadState, CheckState and GetStateSize rely
// on the same order and size, so a new field has to be added to all four.
uint32_t ProjectileRound::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_uProjectileFlags);
    return sizeof(uint32_t) + Round::SaveState(pBuffer + sizeof(uint32_t));
}

uint32_t ProjectileRound::LoadState(const uint8_t* pBuffer)
{
    m_uProjectileFlags = ReadStateBlock<uint32_t>(pBuffer);
    return sizeof(uint32_t) + Round::LoadState(pBuffer + sizeof(uint32_t));
}

// Only the rest-speech mark is a projectile flag.
bool ProjectileRound::CheckState(const uint8_t* pBuffer)
{
    // A word of 0 or 1 passes; any other bit, such as 0x2, refuses the block.
    if (ReadStateBlock<uint32_t>(pBuffer) & ~PRF_REST_SPOKEN) return false;
    return Round::CheckState(pBuffer + sizeof(uint32_t));
}

void BazookaRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::Bazooka);
    SetRoundFlags(RF_TRAIL);
    if (BaseParticleEffect* trail = m_pTrailEffect.get()) trail->SetEffect("BazookaTrail");
    m_pLoopSound = BaseSound::CreateAttached(kSampleRocketRelease, SoundBankMan::FindBank("Misc"), false, this);
    m_bSkimmed = 0;
}

void BazookaRound::Shutdown()
{
    // The task is removed while the pointer still names it, and before the base shuts down.
    if (m_pLoopSound && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pLoopSound.get());
    m_pLoopSound = nullptr;
    ProjectileRound::Shutdown();
}

void BazookaRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    ProjectileRound::Launch(time, pPosition, ignoreFirer, subround);
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
}

// A shallow entry skips off the water; a steeper one slows and sinks, trail and all. Either
// happens once a launch, so a skimmed rocket that falls back in sinks without a splash.
void BazookaRound::OnEnterWater()
{
    Round::OnEnterWater();
    const float* at = GetVelocity();
    float v[3] = {at[0], at[1], at[2]};
    // (30, -10) gives 3 and leaves as (30, 10); (10, -20) gives 0.5 and sinks as (2, -0.4). With
    // no vertical speed the quotient is infinite and the rocket counts as skimming; 0 / 0 compares
    // false and sinks.
    if (std::fabs(v[0] / v[1]) > kSkimRatio) {
        v[1] = -v[1];
        m_bSkimmed = 1;
    } else {
        v[0] *= 0.2f, v[1] *= 0.02f;
        if (m_pTrailEffect && !(GetRoundFlags() & RF_SIMULATED)) m_pTrailEffect->CancelStopTimers();
        GetState().gravityScale.v = kSinkGravity;
        // From here on wind no longer pushes the sinking rocket.
        GetState().windFactor.v = 0;
        // Both branches write the mark, so one left from an earlier launch does not outlive a new
        // water entry.
        m_bSkimmed = 0;
    }
    SetVelocity(v);
}

void BazookaRound::Detonate()
{
    // A rocket that skimmed may still explode although it has touched water; a sunken one does
    // not, and OnFuseExpired merely removes it.
    if (IsInWater() && !m_bSkimmed) return;
    ProjectileRound::Detonate();
}

uint32_t BazookaRound::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_bSkimmed);
    return sizeof(uint8_t) + ProjectileRound::SaveState(pBuffer + sizeof(uint8_t));
}

uint32_t BazookaRound::LoadState(const uint8_t* pBuffer)
{
    m_bSkimmed = ReadStateBlock<uint8_t>(pBuffer);
    return sizeof(uint8_t) + ProjectileRound::LoadState(pBuffer + sizeof(uint8_t));
}

bool BazookaRound::CheckState(const uint8_t* pBuffer)
{
    // The mark is one byte, 0 or 1; the base's block starts right behind it and is looked at only
    // when the byte passes.
    return ReadStateBlock<uint8_t>(pBuffer) <= 1 && ProjectileRound::CheckState(pBuffer + sizeof(uint8_t));
}

void GrenadeRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::Grenade);
}

void GrenadeRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    ProjectileRound::Launch(time, pPosition, ignoreFirer, subround);
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
}

// In the water the fuse only takes the round out of play.
void GrenadeRound::Detonate()
{
    if (!IsInWater()) ProjectileRound::Detonate();
}

// Does the work of Init for both bursting bombs, each passing its own weapon kind.
void BurstingRound::InitBurst(int32_t kind)
{
    ProjectileRound::Init();
    UseWeaponInfo(kind);
    if (BaseParticleEffect* effect = m_pExplosionEffect.get()) effect->SetEffect("Cluster");
    m_nContactGrace = 0;
}

void BurstingRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    ProjectileRound::Launch(time, pPosition, ignoreFirer, subround);
    ChooseExplosionEffect("Cluster", "ClusterDark", "ClusterLight");
    // Only bomblets get the grace. They start at the main bomb's own position, where a contact may
    // be waiting at once.
    m_nContactGrace = subround ? kBombletGrace : 0;
}

uint32_t BurstingRound::Update(uint32_t now)
{
    ProjectileRound::Update(now);
    // Counted down after the base update: the first update runs with 2, the second with 1, the
    // third with 0. Counting first would cost the bomblet one update of grace.
    if (m_nContactGrace != 0) --m_nContactGrace;
    return 20;
}

void BurstingRound::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    // During the grace neither ProjectileRound nor Round hears of the contact.
    if (m_nContactGrace == 0) ProjectileRound::OnCollide(pOther, pVelocityBefore);
}

// The main bomb bursts where it is: each bomblet from a free entry of its pool, counted among
// the held weapon's rounds in play only when it flies. A trial bomb judges by its own blast.
void BurstingRound::OnFuseExpired(uint32_t time)
{
    const uint32_t flags = GetRoundFlags();
    const WeaponInfo* info = GetWeaponInfo();
    // RF_SUBROUND stops bomblets from bursting into more bomblets, and RF_SIMULATED keeps a trial
    // from using up pool entries. All this happens before the base call, while the bomb is still
    // in play at its place.
    if (info && !(flags & (RF_SUBROUND | RF_SIMULATED)))
        for (int32_t k = 0; k < info->m_nNumSubrounds; ++k) {
            Round* bomblet = TakeBomblet();
            // An empty pool means fewer bomblets; the bomb itself still goes off.
            if (!bomblet) continue;
            LaunchSubround(time, *bomblet);
            if (Weapon* held = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr) ++held->m_nLiveRounds;
        }
    ProjectileRound::OnFuseExpired(time);
}

void BurstingRound::Detonate()
{
    // Water stops the main blast only: OnFuseExpired has already sent out the bomblets by the time
    // this is called.
    if (!IsInWater()) ProjectileRound::Detonate();
}

uint32_t BurstingRound::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_nContactGrace);
    return sizeof(int32_t) + ProjectileRound::SaveState(pBuffer + sizeof(int32_t));
}

uint32_t BurstingRound::LoadState(const uint8_t* pBuffer)
{
    m_nContactGrace = ReadStateBlock<int32_t>(pBuffer);
    return sizeof(int32_t) + ProjectileRound::LoadState(pBuffer + sizeof(int32_t));
}

bool BurstingRound::CheckState(const uint8_t* pBuffer)
{
    const int32_t grace = ReadStateBlock<int32_t>(pBuffer);
    // Accepts 0 to kBombletGrace, the values that Launch and the countdown can produce; 3 or -1 is
    // refused.
    return grace >= 0 && grace <= kBombletGrace && ProjectileRound::CheckState(pBuffer + sizeof(int32_t));
}

uint32_t ClusterRound::FrameUpdate(uint32_t frameTime)
{
    ProjectileRound::FrameUpdate(frameTime);
    XMeshInstance* instance = m_pSubroundMesh ? m_pSubroundMesh->GetInstance() : nullptr;
    // Set on every frame, so an instance made later also gets the bomblet size. The main bomb
    // keeps its own scale.
    if (instance && (GetRoundFlags() & RF_SUBROUND)) {
        const XMath::XVector3f scale{kBombletScale, kBombletScale, kBombletScale};
        instance->SetScale(&scale, 0);
    }
    return 0;
}

Round* ClusterRound::TakeBomblet() const { return g_pWeaponMan ? g_pWeaponMan->GetFreeClusterRound() : nullptr; }

void BananaRound::Init()
{
    InitBurst(WeaponKind::BananaBomb);
    // InitBurst has just attached the ordinary bounce sound through ProjectileRound::Init; it is
    // taken off so that only the banana's own sample remains.
    if (m_pImpactSound && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pImpactSound.get());
    m_pImpactSound = BaseSound::CreateAttached(kSampleBananaImpact, SoundBankMan::FindBank("Misc"), false, this);
}

Round* BananaRound::TakeBomblet() const { return g_pWeaponMan ? g_pWeaponMan->GetFreeBananaRound() : nullptr; }
