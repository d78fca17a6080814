/*
 * Each launch runs one shot through a small state record. Launch clears the record, the first
 * Update after it calls Fire, and later updates only wait for the end time before End takes the
 * round out of play. Fire deals the cone hits first, then casts a ray and sets off the small
 * explosion where the ray struck. A simulated round follows the same path but only scores its
 * explosion and shows no effects.
 */
#include "game/actors/weapon/direct/ShotgunRound.h"

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/Vibration.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_ShotgunRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x17);

QIM_BEGIN_INTERFACE_MAP(ShotgunRound)
QIM_CHAIN_ENTRY(DirectFireRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ShotgunRound, DirectFireRound, &CLSID_ShotgunRound)

namespace {

constexpr int32_t kSampleFire = 48, kSampleReload = 49;
constexpr float kUpShare = 0.75f;
constexpr float kHalfPi = 1.5707964f;
// The muzzle flash stands this far back along the shot.
constexpr float kFlashBack = 8.0f;
// The small explosion where the shot stops hurts by 5 at most and at least.
constexpr float kImpactDamage = 5.0f;
// Neither rounds, gravestones, the phantom nor mines stop the shot.
constexpr uint32_t kShotMask = kCollideRound | kCollideGravestone | kCollidePhantom | kCollideMine;
constexpr int32_t kRoundCause = 3;

}  // namespace

ShotgunRound::~ShotgunRound() = default;

void ShotgunRound::Init()
{
    DirectFireRound::Init();
    UseWeaponInfo(WeaponKind::Shotgun);
    m_Shot = {};
    MakeEffect(m_pHitEffect, "ShotgunHit");
    MakeEffect(m_pShootEffect, "ShotgunShoot");
    // The same emitters serve every shot.
    for (BaseParticleEffect* effect : {m_pHitEffect.get(), m_pShootEffect.get()})
        if (effect) effect->SetReleaseWhenDead(false);
    MakeSound(m_pLoopSound, kSampleFire, false);
    MakeSound(m_pReloadSound, kSampleReload, false);
}

void ShotgunRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    if (!IsSimulated())
        if (Vibration* vibration = Vibration::GetInstance()) vibration->Vibrate();
    DirectFireRound::Launch(time, pPosition, ignoreFirer, subround);
    // Clearing the record is what arms the round again: with m_bFired at 0 the next Update fires.
    m_Shot = {};
    for (BaseParticleEffect* effect : {m_pHitEffect.get(), m_pShootEffect.get()})
        if (effect) effect->Start(0);
}

uint32_t ShotgunRound::Update(uint32_t now)
{
    DirectFireRound::Update(now);
    if (!IsInPlay()) return 20;
    // m_bFired keeps Fire to one call per launch. Returning at once leaves m_bFiredThisTick at 1
    // until the next update, so code that runs between the two updates can still see the shot.
    if (!m_Shot.m_bFired) {
        Fire(now);
        return 20;
    }
    m_Shot.m_bFiredThisTick = 0;
    // With a shot fired at 5000, Fire stored 6000, so the first update at or after 6000 ends the
    // round.
    if (now >= m_Shot.m_uEndTime) End();
    return 20;
}

void ShotgunRound::End()
{
    if (!IsSimulated()) {
        for (BaseParticleEffect* effect : {m_pHitEffect.get(), m_pShootEffect.get()})
            if (effect) effect->Stop(0);
        const Weapon* held = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
        const Pellum* current = PellumMan::GetCurrentPellum();
        const bool spoiled = current && (current->GetFlags() & PF_TURN_SPOILED);
        // The reload sound needs a held weapon with shots left and a current creature whose turn
        // is not spoiled; with no current creature, spoiled is false and the sound may still play.
        if (held && held->m_nShotsLeft != 0 && !spoiled && m_pReloadSound) m_pReloadSound->Play();
    }
    RemoveFromPlay();
}

void ShotgunRound::Fire(uint32_t now)
{
    // The cone hits do not depend on the ray below: creatures in the cone are hurt even when the
    // ray strikes nothing.
    if (FindTargets(0) > 0) ApplyHits(kUpShare);
    const WeaponInfo* info = GetWeaponInfo();
    const float range = info ? info->m_fMaxRange : 0.0f;
    const float a = GetOrientation()[2];
    float s = 0, c = 0;
    XMath::SinCos(a, s, c);
    // The shot flies along minus d, with only the sideways part shortened. For a range of 100, an
    // angle of 0 ends 85 to the left of the start, and an angle of pi/2 ends the full 100 below
    // it.
    const float d[2] = {kRayShortening * c, s};
    const float* p = GetPosition();
    float end[3] = {p[0] - range * d[0], p[1] - range * d[1], p[2]};
    CollidableEntity* hit = nullptr;
    // After a strike, end is read as the point of impact by the explosion and the hit effect, so
    // it must not be taken for the full range any more.
    const bool struck = g_pCollisionMan && g_pCollisionMan->RayCast(p, end, PellumMan::GetCurrentPellum(), kShotMask, &hit);
    const bool simulated = IsSimulated();
    if (struck && info) {
        const RoundParams& r = info->m_Round;
        ExplosionParams e{};
        e.fDamageRadius = r.m_fOuterDamageRadius;
        e.fFullDamageRadius = r.m_fInnerDamageRadius;
        e.fMaxDamage = e.fMinDamage = kImpactDamage;
        e.fPushRadius = r.m_fOuterPushRadius;
        e.fFullPushRadius = r.m_fInnerPushRadius;
        e.fMaxPush = r.m_fMaxPush;
        e.fMinPush = r.m_fMinPush;
        e.fX = end[0], e.fY = end[1];
        e.fHoleRadius = r.m_fLandscapeCutRadius;
        e.nEffectFlag = kRoundCause;
        // A trial only has the explosion scored; the explosion manager is called for real shots
        // alone.
        if (simulated) {
            ScoreSimulatedExplosion(e);
        } else {
            if (g_pExplosionMan) g_pExplosionMan->Explode(e, this);
            if (m_pHitEffect) {
                m_pHitEffect->SetPosition(end[0], end[1], end[2]);
                m_pHitEffect->ArmStopTimers();
            }
        }
    }
    if (!simulated && m_pShootEffect) {
        const float* o = GetOrientation();
        m_pShootEffect->SetRotation(o[0], o[1], a + kHalfPi);
        m_pShootEffect->SetPosition(p[0] - kFlashBack * d[0], p[1] - kFlashBack * d[1], p[2]);
        m_pShootEffect->ArmStopTimers();
    }
    // Set whether or not the ray struck, and in trials too; otherwise a miss would fire again on
    // the next update.
    m_Shot.m_bFired = 1;
    m_Shot.m_bFiredThisTick = 1;
    m_Shot.m_uEndTime = now + kShotTime;
}

bool ShotgunRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    // Both flags must be exactly 0 or 1 and the pad bytes zero; the base class then checks its own
    // block, which starts right after this one.
    if (s.m_bFired > 1 || s.m_bFiredThisTick > 1 || !PadIsClear(s.aPad)) return false;
    return DirectFireRound::CheckState(pBuffer + sizeof(State));
}
