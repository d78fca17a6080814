/*
 * Fires a burst from a tick counter. Update counts ticks, and on a due tick it either calls
 * FireBullet or, with no bullets left, takes the round out of play through LeavePlay. FireBullet
 * turns the round to a random angle around the held weapon's aim, deals the cone hits and casts a
 * ray for the hole and the shooter's own hit. Trials use the same counters, so Launch and Update
 * save and restore the real tick count around them.
 */
#include "game/actors/weapon/direct/UziRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIShotTrial.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/Vibration.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_UziRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x18);

QIM_BEGIN_INTERFACE_MAP(UziRound)
QIM_CHAIN_ENTRY(DirectFireRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(UziRound, DirectFireRound, &CLSID_UziRound)

namespace {

constexpr int32_t kSampleFire = 66;
constexpr float kPi = 3.1415927f;
constexpr float kRadians = kPi / 180.0f;
constexpr float kUpShare = 3.0f;
constexpr float kHoleRadius = 2.0f;
constexpr float kNear = 0.00001f;

}  // namespace

UziRound::~UziRound() = default;

void UziRound::Init()
{
    DirectFireRound::Init();
    UseWeaponInfo(WeaponKind::Uzi);
    m_Burst = {};
    m_bTrialCountHeld = false;
    MakeSound(m_pLoopSound, kSampleFire, true);
    MakeEffect(m_pHitEffect, "UziHit");
    MakeEffect(m_pMuzzleEffect, "Uzi");
}

void UziRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    const bool simulated = IsSimulated();
    if (!simulated)
        if (Vibration* vibration = Vibration::GetInstance()) vibration->Vibrate();
    // A trial given up from outside has left the count; the real burst takes its own back.
    if (m_bTrialCountHeld) m_Burst.m_nTickCount = m_nRealTickCount;
    m_bTrialCountHeld = simulated;
    // The count is stored only after an abandoned trial's count has been undone. If real bursts
    // left 2 and a trial was dropped at 4, the line above puts back 2 and 2 is stored again; in
    // the other order 4 would pass for the real count.
    m_nRealTickCount = m_Burst.m_nTickCount;
    DirectFireRound::Launch(time, pPosition, ignoreFirer, subround);
    m_Burst.m_nBulletsLeft = kBullets;
    for (BaseParticleEffect* effect : {m_pHitEffect.get(), m_pMuzzleEffect.get()})
        if (effect) effect->Start(0);
}

uint32_t UziRound::Update(uint32_t now)
{
    DirectFireRound::Update(now);
    if (!IsInPlay()) return 20;
    // From a count of 0, four updates raise it to 4 and the fifth fires. That update resets it to
    // 0 and the increment below leaves 1, so the next bullet comes four updates later.
    if (m_Burst.m_nTickCount == kTicksPerBullet) {
        m_Burst.m_nTickCount = 0;
        // The burst ends on the due tick after the last bullet, not with the bullet itself.
        // StopBurst and a hit on the shooter set the count to 0 and end it by the same path.
        if (m_Burst.m_nBulletsLeft <= 0) {
            m_Burst.m_nBulletsLeft = -1;
            LeavePlay();
        } else {
            --m_Burst.m_nBulletsLeft;
            FireBullet();
        }
    }
    ++m_Burst.m_nTickCount;
    // Must come after the increment, or the real count would be one too high after the trial. A
    // trial that leaves play in the base update returns earlier and is put right by the next
    // Launch.
    if (!IsInPlay() && m_bTrialCountHeld) {
        m_Burst.m_nTickCount = m_nRealTickCount;
        m_bTrialCountHeld = false;
    }
    return 20;
}

void UziRound::LeavePlay()
{
    // Read before RemoveFromPlay, so the choice below cannot depend on what leaving play does to
    // the round.
    const bool simulated = IsSimulated();
    RemoveFromPlay();
    if (simulated) return;
    for (BaseParticleEffect* effect : {m_pHitEffect.get(), m_pMuzzleEffect.get()})
        if (effect) effect->Stop(0);
}

void UziRound::FireBullet()
{
    const bool simulated = IsSimulated();
    const Weapon* held = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    const float aim = held ? held->m_fAimAngle : 0.0f;
    const bool right = held && held->m_nFacing == 1;
    const WeaponInfo* info = GetWeaponInfo();
    // Only real bullets draw from the logic generator; a trial flies along the orientation the
    // round already has.
    if (!simulated) {
        const float spread = info ? info->m_fSpreadAngle : 0.0f;
        // The bullet flies along (-cos a, -sin a). With an aim of 30 degrees and a draw of 0.5, a
        // is -30 degrees, which goes left and upward; facing right, a becomes 210 degrees, which
        // goes right and equally upward.
        float a = spread * kRadians * (LogicRandomFloat("UziSpread") - 0.5f) - aim * kRadians;
        if (right) a = kPi - a;
        const float turn[3] = {0, 0, a};
        SetOrientation(turn, false, false);
    }
    if (FindTargets(0) > 0) ApplyHits(kUpShare);

    const float range = info ? info->m_fMaxRange : 0.0f;
    float sine = 0, cosine = 0;
    XMath::SinCos(GetOrientation()[2], sine, cosine);
    const float* at = GetPosition();
    const float p[3] = {at[0], at[1], at[2]};
    float end[3] = {p[0] - range * cosine, p[1] - range * sine, p[2]};
    Pellum* shooter = PellumMan::GetCurrentPellum();
    CollidableEntity* hit = nullptr;
    // After a strike, end is used as the point of impact for the hole, the effect and the distance
    // to the shooter.
    const bool struck = g_pCollisionMan && g_pCollisionMan->RayCast(p, end, shooter, kSightMask, &hit);
    if (struck) {
        if (!simulated) {
            if (BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr)
                land->CutCircle(end[0], end[1], kHoleRadius);
            if (m_pHitEffect) {
                m_pHitEffect->SetPosition(end[0], end[1], end[2]);
                m_pHitEffect->ArmStopTimers();
            }
        }
        const float* c = shooter ? shooter->GetPosition() : nullptr;
        // Points from the impact to the shooter. Without a shooter it is all zero, and the test of
        // shooter below keeps that from counting as a hit.
        const float away[3] = {c ? c[0] - end[0] : 0, c ? c[1] - end[1] : 0, c ? c[2] - end[2] : 0};
        const float d2 = away[0] * away[0] + away[1] * away[1] + away[2] * away[2];
        // The distance is compared squared, so the limit of 16 means 4 units. An impact 3 to the
        // right of the shooter gives 9, and the push is the full m to the left.
        if (shooter && d2 <= kSelfHitDistance2) {
            const float length = std::sqrt(d2);
            const float m = info ? info->m_Round.m_fMaxPush : 0.0f;
            // Struck exactly where the shooter stands: thrown straight up.
            const float push[3] = {length > kNear ? m * away[0] / length : 0, length > kNear ? m * away[1] / length : m,
                                   length > kNear ? m * away[2] / length : 0};
            if (simulated) {
                // A trial notes the push and damage for scoring and leaves the shooter untouched.
                if (m_pTrial) m_pTrial->TakeEmptySlot(shooter, {push[0], push[1], push[2]}, float(kSelfHitDamage));
            } else {
                shooter->Blast(push, true);
                shooter->AddDamage(kSelfHitDamage);
            }
            // Applies to trials as well; the next due tick finds no bullets and leaves play.
            m_Burst.m_nBulletsLeft = 0;
        }
    } else if (!simulated && m_pHitEffect) {
        m_pHitEffect->CancelStopTimers();
    }
    if (!simulated && m_pMuzzleEffect) {
        // The flash follows the weapon's aim without the bullet's random spread, mirrored by the
        // facing.
        const float turn = right ? aim * kRadians : -(aim * kRadians);
        m_pMuzzleEffect->SetPosition(p[0], p[1], p[2]);
        m_pMuzzleEffect->SetRotation(0, 0, turn);
        m_pMuzzleEffect->ArmStopTimers();
    }
}

bool UziRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    // A tick count of 4 is valid, because the increment comes after the test and a block saved
    // between two updates can hold it.
    if (s.m_nBulletsLeft < -1 || s.m_nBulletsLeft > kBullets || s.m_nTickCount > kTicksPerBullet || !PadIsClear(s.aPad))
        return false;
    return DirectFireRound::CheckState(pBuffer + sizeof(State));
}
