/*
 * Strikes at once along a facing, in two calls that belong together. FindTargets fills three
 * parallel arrays with entities, distances and aim points, and ApplyHits walks them to the first
 * null, turning distance into push and damage. Launch and Init empty the arrays, and Update keeps
 * the round at the held weapon's firing origin. The arrays are not part of the snapshot.
 */
#include "game/actors/weapon/direct/DirectFireRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIShotTrial.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/MiscLogicData.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"
#include "src/core/object/QimFloatToInt.h"

QIM_DEFINE_GUID(CLSID_DirectFireRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x06);

QIM_BEGIN_INTERFACE_MAP(DirectFireRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(DirectFireRound, Round, &CLSID_DirectFireRound)

namespace {

constexpr float kDegrees = 0.017453292f;
constexpr float kNear = 0.00001f;
// Closer than this to the aim line is on it.
constexpr float kOnAxis = 0.001f;
constexpr float kHalfRoot2 = 0.70710677f;
// The fire punch throws a creature with half its push sideways and half as much again upwards,
// at 0.68 of the whole.
constexpr float kPunchSideways = 0.5f, kPunchUpwards = 1.5f, kPunchThrow = 0.68f;
// An uzi bullet slides a standing creature at 30 to 40 units a second, never slower than 10.
constexpr float kSlideBase = 30.0f, kSlideRange = 10.0f, kSlideMin = 10.0f;

// The phantom creature of a trial counts as a creature here too; for other types the cast is not
// tried.
Pellum* AsPellum(CollidableEntity* pEntity)
{
    const uint32_t type = pEntity->GetCollisionType();
    return type == kCollideCreature || type == kCollidePhantom ? dynamic_cast<Pellum*>(pEntity) : nullptr;
}

// The signed slide speed of an uzi hit: at least 10 in size, a zero sliding to the left.
float SlideSpeed(float directionX, float r)
{
    // With r = 0.5 the factor is 35: a direction of 0.2 gives 7, raised to 10, and one of -0.8
    // gives -28, which stands.
    const float speed = directionX * (kSlideBase + kSlideRange * r);
    if (speed > 0) return speed < kSlideMin ? kSlideMin : speed;
    return speed > -kSlideMin ? -kSlideMin : speed;
}

// A survival match's human puncher counts each punch that takes all the victim's health.
void CountKnockOutPunch(const Pellum& victim, int32_t damage)
{
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    MiscLogicData* misc = g_pGameDataMan ? g_pGameDataMan->GetMiscLogicData() : nullptr;
    if (!data || !misc || data->GetLogicType() != kLogicTypeSurvival) return;
    const Pellum* current = PellumMan::GetCurrentPellum();
    if (!current || current->IsAIControlled() || damage < victim.GetHealth()) return;
    ++misc->Word(MiscLogicData::kPunchersChanceCount);
}

}  // namespace

DirectFireRound::DirectFireRound() { ClearTargets(); }

// Clears all 16 slots, not just those last used, because ApplyHits takes the first null as the end
// of the list.
void DirectFireRound::ClearTargets()
{
    for (uint32_t i = 0; i < kMaxTargets; ++i) {
        m_apTargets[i] = nullptr;
        m_afTargetDist[i] = 0;
        m_avTargetPoint[i] = {0, 0, 0};
    }
}

void DirectFireRound::MakeSound(QimPtr<BaseSound>& member, int32_t sample, bool loop)
{
    // The old sound leaves the task tree before the member is replaced, while the pointer to it is
    // still at hand.
    if (member && g_pTaskMan) g_pTaskMan->RemoveTask(this, member.get());
    member = BaseSound::CreateAttached(sample, SoundBankMan::FindBank("Misc"), loop, this);
}

void DirectFireRound::Init()
{
    Round::Init();
    ClearTargets();
}

void DirectFireRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    Round::Launch(time, pPosition, ignoreFirer, subround);
    ClearTargets();
    // Set after Round::Launch, so that these values hold whatever the base has put there.
    GetState().gravityScale.v = 0;
    GetState().windFactor.v = 0;
    SetCollisionEnabled(false);
    ClearCollisionFlags(0xFFFF);
}

uint32_t DirectFireRound::Update(uint32_t now)
{
    Round::Update(now);
    const Weapon* held = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    if (IsInPlay() && held) SetPosition(held->m_vFireOrigin, true);
    return 20;
}

bool DirectFireRound::SimulateStep(uint32_t time)
{
    // Update is virtual, so a trial runs the derived class's own step; the flag tells whether that
    // step ended it.
    Update(time);
    return (GetRoundFlags() & RF_SIM_DONE) != 0;
}

void DirectFireRound::GetFacing(float* d)
{
    float sine = 0, cosine = 0;
    XMath::SinCos(GetOrientation()[2], sine, cosine);
    // Angle 0 faces towards negative x. The vector has length 1, which FindTargets needs to read a
    // dot product as a distance along the facing.
    d[0] = -cosine, d[1] = -sine, d[2] = 0;
}

uint32_t DirectFireRound::FindTargets(uint32_t excludeMask)
{
    ClearTargets();
    const WeaponInfo* info = GetWeaponInfo();
    if (!info || !g_pCollisionMan) return 0;
    CollisionMan& collisions = *g_pCollisionMan;
    const float range = info->m_fMaxRange;
    // The spread is the whole angle in degrees: 30 allows 15 degrees, about 0.26 radians, to
    // either side.
    const float half = info->m_fSpreadAngle * 0.5f * kDegrees;
    const float* at = GetPosition();
    const float p[3] = {at[0], at[1], at[2]};
    float d[3];
    GetFacing(d);
    Pellum* firer = PellumMan::GetCurrentPellum();

    int32_t count = 0;
    CollidableEntity** found = collisions.FindEntitiesInSphere(p, this, &count, excludeMask, range);
    float end[3] = {p[0] + range * d[0], p[1] + range * d[1], p[2]};
    CollidableEntity* central = nullptr;
    // The first entity on the facing ray is taken later even if its centre lies outside the cone,
    // as with a wide body struck near its edge.
    collisions.RayCast(p, end, firer, kSightMask, &central);

    uint32_t kept = 0;
    for (int32_t i = 0; i < count && kept < kMaxTargets; ++i) {
        CollidableEntity* e = found[i];
        if (e == firer) continue;
        const float* ep = e->GetPosition();
        float t[3] = {ep[0], ep[1], ep[2]};
        if (const CollisionRecord* r = e->GetCollisionRecord())
            for (int c = 0; c < 3; ++c) t[c] += r->vOffset[c];
        const float dx = t[0] - p[0], dy = t[1] - p[1], dz = t[2] - p[2];
        const float along = dx * d[0] + dy * d[1] + dz * d[2];
        const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Drops what is behind the round or right on top of it, where the division below would
        // fail. The range is tested against the aim point, which keeps the fall-off in ApplyHits
        // from going below zero.
        if (along < 0 || dist <= kNear || dist > range) continue;
        // Rounding can push the ratio just past 1, outside the domain of the arc cosine. For an
        // offset of (3, 4) and a facing of (1, 0), along is 3, the distance 5 and the ratio 0.6,
        // about 53 degrees.
        const float ratio = std::fmin(1.0f, std::fmax(-1.0f, along / dist));
        const float angle = std::fabs(along - dist) < kOnAxis ? 0.0f : XMath::Acos(ratio);
        bool take = e == central;
        if (!take && angle <= half) {
            float sight[3] = {t[0], t[1], t[2]};
            CollidableEntity* blocker = nullptr;
            // Seen when the ray meets nothing or meets this entity first. The ray is cast only for
            // entities inside the cone.
            take = !collisions.RayCast(p, sight, firer, kSightMask, &blocker) || blocker == e;
        }
        if (!take) continue;
        m_apTargets[kept] = e;
        m_afTargetDist[kept] = dist;
        m_avTargetPoint[kept] = {t[0], t[1], t[2]};
        ++kept;
    }
    return kept;
}

// Must follow FindTargets without the round moving in between: the directions are taken from the
// present position but divided by the distances stored then.
void DirectFireRound::ApplyHits(float upShare)
{
    const WeaponInfo* info = GetWeaponInfo();
    if (!info) return;
    const RoundParams& params = info->m_Round;
    const float range = info->m_fMaxRange;
    const int32_t kind = GetKind();
    const bool punch = kind == WeaponKind::FirePunch;
    const Weapon* held = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    const float* p = GetPosition();
    for (uint32_t i = 0; i < kMaxTargets && m_apTargets[i]; ++i) {
        CollidableEntity* e = m_apTargets[i];
        const float dist = m_afTargetDist[i];
        // With a range of 100 and a distance of 25 the fall-off is 0.75. A push from 2 to 10 then
        // gives 8, and damage from 5 to 20 gives 16.25, rounded to 16.
        const float falloff = range > kNear ? 1.0f - dist / range : 1.0f;
        float dir[3];
        if (punch) {
            // A punch throws at 45 degrees upwards to the side the weapon faces, wherever the
            // target stands. Facing 0 is towards negative x; without a held weapon it goes towards
            // positive x.
            dir[0] = held && held->m_nFacing == 0 ? -kHalfRoot2 : kHalfRoot2;
            dir[1] = kHalfRoot2, dir[2] = 0;
        } else {
            const XMath::XVector3f& t = m_avTargetPoint[i];
            dir[0] = t.x - p[0], dir[1] = t.y - p[1], dir[2] = t.z - p[2];
            if (dist > kNear)
                for (float& c : dir) c /= dist;
        }
        // A punch pushes at full strength at any distance, though its damage still falls off.
        const float push = params.m_fMinPush + (params.m_fMaxPush - params.m_fMinPush) * (punch ? 1.0f : falloff);
        float impulse[3] = {dir[0] * push, dir[1] * push + push * upShare, dir[2] * push};
        const float damage = std::floor(params.m_fMinDamage + (params.m_fMaxDamage - params.m_fMinDamage) * falloff + 0.5f);
        if (IsSimulated()) {
            if (m_pTrial) m_pTrial->AddBlastHit(e, {impulse[0], impulse[1], impulse[2]}, damage);
            // A trial ends here for this target, before anything is moved or hurt.
            continue;
        }
        if (Pellum* pellum = AsPellum(e)) {
            if (punch) {
                // With a push of 10 and no upward share, (7.07, 7.07) becomes (3.54, 10.61) and is
                // thrown as (2.40, 7.21).
                impulse[0] *= kPunchSideways, impulse[1] *= kPunchUpwards;
                const float thrown[3] = {impulse[0] * kPunchThrow, impulse[1] * kPunchThrow, impulse[2] * kPunchThrow};
                pellum->Blast(thrown, true);
                // Counted before AddDamage below, so that the damage is compared with the health
                // before this hit is added.
                CountKnockOutPunch(*pellum, QimFloatToInt<int32_t>(damage));
            } else if (kind == WeaponKind::Uzi && (pellum->GetFlags() & PF_ON_GROUND)) {
                // Only a creature on the ground slides; one in the air takes the plain blast
                // below.
                pellum->StartSlide(SlideSpeed(dir[0], LogicRandomFloat("UziSlide")));
            } else {
                pellum->Blast(impulse, true);
            }
        } else {
            e->AddVelocity(impulse);
        }
        e->AddDamage(QimFloatToInt<int32_t>(damage));
    }
}
