/*
 * Carries a flame from Ignite to Extinguish. Update first looks for a reason to go out, the turn
 * count or the water, and then hands the tick to FlyStep or GroundStep. SetState makes the
 * crossing between flight and ground and switches gravity, wind, burn times and activity with it.
 * The plain values live in m_Flame, which the snapshot copies raw, while the mesh and the effect
 * are task objects that may be missing and are tested before use. A zero m_uBurnEndTime means that
 * no burn period runs.
 */
#include "game/actors/weapon/rounds/Flame.h"

#include <cmath>
#include <cstring>

#include "game/actors/pellum/Pellum.h"
#include "game/actors/weapon/Round.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/match/MatchLink.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_Flame, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x04);

QIM_BEGIN_INTERFACE_MAP(Flame)
QIM_CHAIN_ENTRY(CollidableEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Flame, CollidableEntity, &CLSID_Flame)

namespace {

constexpr int32_t kSampleHiss = 93, kSampleIgnite = 96;
constexpr float kFlyingGravity = 0.25f, kFlyingWind = 0.2f, kDrag = 0.008f;
constexpr float kRecordHalfSize = 1.0f;
// A flame hisses out this close above the water.
constexpr float kWaterMargin = 5.0f;
constexpr float kEffectDrop = 2.0f, kFlyingModelScale = 0.66f;
constexpr float kSizeBase = 0.7f, kSizeSpread = 0.3f, kSizeScale = 8.0f;
constexpr float kClipSpeed = 0.9f, kClipSpread = 0.1f;
constexpr float kGroundEffectWind = 0.125f;
constexpr float kWindEpsilon = 1e-5f, kStillSpeed = 1e-5f;
// The burn period: the downhill run looks this far below, the flying flame's landing check
// that far; the cuts.
constexpr float kSlideDepth = 6.0f, kLandingDepth = 4.0f;
// The wind scale comes to 15: a wind of 0.2 slides the flame sideways at 3 while it sinks at 15.
constexpr float kSlideWindScale = 150.0f * 0.1f, kSlideSpeed = -15.0f;
// Bodies are woken over twice the radius of the cut (2 x 2.16 = 4.32), so those at the rim of a
// hole are reached too.
constexpr float kCutRadius = 2.16f, kCutWakeRadius = 4.32f, kCutSpread = 4.0f, kCutLift = 2.0f;
constexpr float kTouchRadius = 4.0f, kTouchLift = 2.0f;

}  // namespace

Flame::Flame()
{
    // The block is saved as raw bytes and CheckState refuses pad bytes other than zero, so the
    // padding has to be cleared along with the members.
    std::memset(&m_Flame, 0, sizeof(m_Flame));
    // Zero would count as a held activity, and RemoveActivity would hand it to the manager.
    m_Flame.m_nActivity = -1;
    m_Flame.m_nCharges = kCharges;
}

Flame::~Flame() = default;

uint32_t Flame::GameTime() { return g_pTaskMan ? g_pTaskMan->m_uGameTime : 0; }

void Flame::Init()
{
    CollidableEntity::Init();
    std::memset(&m_Flame, 0, sizeof(m_Flame));
    m_Flame.m_eFlameState = eFlameOut;
    m_Flame.m_nActivity = -1;
    m_Flame.m_nCharges = kCharges;
    // Makes Init repeatable: the former part leaves the task manager before its pointer is
    // overwritten. When creation fails the member stays null, and the flame works on without that
    // part.
    auto replace = [this]<class Part>(QimPtr<Part>& member, const GUID& clsid) {
        if (member && g_pTaskMan) g_pTaskMan->RemoveTask(this, member.get());
        member = static_cast<Part*>(CreateTaskObject(clsid));
        if (!member) return;
        member->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, member.get());
    };
    replace(m_pMesh, CLSID_BaseMesh);
    replace(m_pEffect, CLSID_BaseParticleEffect);
    if (m_pMesh) m_pMesh->SetMesh("FireMesh");
    if (m_pEffect) m_pEffect->SetEffect("DH_PetrolBombFire");
    CollisionRecord rec{};
    rec.uType = kCollideFlame;
    rec.uFlags = kContactFlags;
    rec.fHalfWidth = rec.fHalfHeight = kRecordHalfSize;
    AddCollisionRecord(rec);
    // The record exists from here on but touches nothing until Ignite enables it; Extinguish
    // disables it again.
    SetCollisionEnabled(false);
    m_State.bounce.v = 0;
    m_State.drag.v = kDrag;
    SetPositionXY(true, Round::kParkedAt, Round::kParkedAt);
    SetResting(true);
    m_fLastWind = 0;
}

void Flame::Shutdown()
{
    RemoveActivity();
    CollidableEntity::Shutdown();
    if (m_pEffect) m_pEffect->Stop(0);
    if (m_pMesh && m_pMesh->IsLoaded()) m_pMesh->ReleaseInstance();
}

void Flame::RegisterActivity()
{
    // Dropping the old entry first means that a flame holds at most one activity, however often
    // this is called.
    RemoveActivity();
    const int32_t owner = GetTrackedId();
    if (g_pActivityMan) m_Flame.m_nActivity = g_pActivityMan->AddActivity("Flame", 3, &owner);
}

void Flame::RemoveActivity()
{
    if (m_Flame.m_nActivity != -1 && g_pActivityMan) g_pActivityMan->RemoveActivity(m_Flame.m_nActivity);
    // Forgotten even without a manager, which makes a second call do nothing.
    m_Flame.m_nActivity = -1;
}

void Flame::SetEffectWind(float x)
{
    if (m_pEffect) m_pEffect->SetWind(x, 0, 0);
}

// The flame goes out once the turn count reaches the present count plus turns: lit in turn 7 with
// 2 turns, it is extinguished at count 9. Position, velocity, times and charges are all set anew,
// so nothing is left over from an earlier use of the same object.
void Flame::Ignite(const float* p, const float* v, uint32_t turns)
{
    State& f = m_Flame;
    // Update puts a flame that is out of play to sleep, so it has to be woken before anything else
    // can move it.
    Wake();
    f.m_uFlameFlags |= FF_IN_PLAY;
    SetPosition(p, true);
    SetVelocity(v);
    SetCollisionEnabled(true);
    SetResting(false);
    const TurnLogic* turn = TurnLogic::GetInstance();
    f.m_uLastTurn = (turn ? turn->GetTurnCount() : 0) + turns;
    f.m_uLitTime = GameTime();
    // Zero lies in the past: the first ground step makes a touch check at once, and that check may
    // already do damage.
    f.m_uNextCheckTime = f.m_uNextDamageTime = 0;
    f.m_uBurnEndTime = f.m_uNextCutTime = 0;
    f.m_nCharges = kCharges;
    f.m_eFlameState = eFlameFlying;
    m_State.gravityScale.v = kFlyingGravity;
    m_State.windFactor.v = kFlyingWind;
    if (m_pEffect) {
        m_pEffect->Start(0);
        m_pEffect->ArmStopTimers();
        m_pEffect->SetPosition(p[0], p[1], p[2]);
    }
    if (m_pMesh) {
        m_pMesh->LoadMesh();
        if (XMeshInstance* instance = m_pMesh->GetInstance()) {
            const XMath::XVector3f at{p[0], p[1], p[2]};
            instance->SetPosition(&at, 0);
        }
    }
    // A draw of 0.5 gives 8 x (0.7 + 0.15) = 6.8. The size is kept in m_State and read back by
    // PlaceBelow, which shows it at 0.66 of that in flight, about 4.5, and in full on the ground.
    const float size = kSizeScale * (kSizeBase + kSizeSpread * LogicRandomFloat("FlameSize"));
    m_State.unusedScale.v = {{size, size, size}};
    RegisterActivity();
}

// Undoes Ignite: the activity is given back so that nothing waits for this flame, and the body is
// parked at rest without collision. The flame falls asleep at its next Update.
void Flame::Extinguish()
{
    State& f = m_Flame;
    f.m_uFlameFlags &= ~FF_IN_PLAY;
    f.m_eFlameState = eFlameOut;
    if (m_pEffect) m_pEffect->Stop(0);
    if (m_pMesh && m_pMesh->IsLoaded()) m_pMesh->ReleaseInstance();
    RemoveActivity();
    SetCollisionEnabled(false);
    SetResting(true);
    SetPositionXY(true, Round::kParkedAt, Round::kParkedAt);
}

// Ends the burn but leaves the state, the charges and the last turn alone, so Rekindle can carry
// on with the same flame.
void Flame::Pause()
{
    m_Flame.m_uBurnEndTime = m_Flame.m_uNextCutTime = 0;
    const float* v = GetVelocity();
    if (v[0] != 0 || v[1] != 0) SetVelocityXY(0, 0);
    RemoveActivity();
}

// Starts a full new burn period with its first cut due at once. The state is not tested and the
// activity is registered in any case, so the flame must be burning on the ground when this is
// called.
void Flame::Rekindle()
{
    const uint32_t now = GameTime();
    m_Flame.m_uBurnEndTime = now + kBurnTime;
    m_Flame.m_uNextCutTime = now;
    SetEffectWind(kGroundEffectWind * MatchLink::GetWind());
    RegisterActivity();
}

void Flame::OnBlast(const float* pPush)
{
    if (m_Flame.m_eFlameState != eFlameGround) return;
    // The base class has to be named: Flame's own AddVelocity leads back into OnBlast and would
    // recurse without end.
    CollidableEntity::AddVelocity(pPush);
    // Runs after the push because it zeroes the velocity in the plane; the flame rises from rest,
    // not with the speed of the blast.
    SetState(eFlameFlying);
}

void Flame::PlayModel()
{
    // Drawn on every device, whether or not the model is there.
    const float speed = kClipSpeed + kClipSpread * LogicRandomFloat("FlameClip");
    if (!m_pMesh) return;
    m_pMesh->LoadMesh();
    m_pMesh->PlayAnim(0, BaseMesh::kModeLoop, false, speed, 0);
}

// Only the two crossings between flight and ground have effects, and any other pair just stores
// the state. The old state is therefore compared before it is overwritten at the end. Both
// crossings register the activity afresh.
void Flame::SetState(FlameState state)
{
    State& f = m_Flame;
    const float wind = MatchLink::GetWind();
    if (state == eFlameGround && f.m_eFlameState == eFlameFlying) {
        AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kSampleIgnite);
        m_State.gravityScale.v = 1.0f;
        m_State.windFactor.v = 0;
        const uint32_t now = GameTime();
        f.m_uBurnEndTime = now + kBurnTime;
        // The first cut is due on the first ground step, not one interval later.
        f.m_uNextCutTime = now;
        SetEffectWind(kGroundEffectWind * wind);
        RegisterActivity();
        if (m_pEffect) m_pEffect->ArmStopTimers();
        PlayModel();
        SetEffectWind(kGroundEffectWind * wind);
    } else if (state == eFlameFlying && f.m_eFlameState == eFlameGround) {
        m_State.gravityScale.v = kFlyingGravity;
        m_State.windFactor.v = kFlyingWind;
        f.m_uBurnEndTime = f.m_uNextCutTime = 0;
        const float* v = GetVelocity();
        if (v[0] != 0 || v[1] != 0) SetVelocityXY(0, 0);
        RemoveActivity();
        if (m_pEffect) m_pEffect->ArmStopTimers();
        PlayModel();
        RegisterActivity();
    }
    f.m_eFlameState = state;
}

uint32_t Flame::Update(uint32_t now)
{
    // Tested before the base update, so a parked flame is neither moved nor checked against the
    // water.
    if (!IsInPlay()) {
        if (!m_bSuspended) Sleep();
        return 20;
    }
    // Without turn logic no turn ever passes.
    if (const TurnLogic* turn = TurnLogic::GetInstance(); turn && turn->GetTurnCount() >= m_Flame.m_uLastTurn) {
        Extinguish();
        return 20;
    }
    // The body moves first, so the water test and the step below see this tick's position and
    // rest.
    CollidableEntity::Update(now);
    if (WaterMan::GetInstance() && GetPosition()[1] < WaterMan::GetLevel() + kWaterMargin) {
        AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kSampleHiss);
        Extinguish();
        return 20;
    }
    // A burn period holds the activity to its end.
    if (m_Flame.m_nActivity != -1 && IsResting() && !(m_Flame.m_uBurnEndTime > now)) RemoveActivity();
    if (m_Flame.m_eFlameState == eFlameGround)
        GroundStep(now);
    else if (m_Flame.m_eFlameState == eFlameFlying)
        FlyStep();
    return 20;
}

void Flame::PlaceBelow(float scaleFactor)
{
    const float* p = GetPosition();
    if (m_pEffect) m_pEffect->SetPosition(p[0], p[1] - kEffectDrop, p[2]);
    XMeshInstance* instance = m_pMesh ? m_pMesh->GetInstance() : nullptr;
    if (!instance) return;
    const float* s = m_State.unusedScale.v.v;
    const XMath::XVector3f at{p[0], p[1] - kEffectDrop, p[2]};
    const XMath::XVector3f scale{s[0] * scaleFactor, s[1] * scaleFactor, s[2] * scaleFactor};
    instance->SetPosition(&at, 0);
    instance->SetScale(&scale, 0);
}

void Flame::FlyStep()
{
    PlaceBelow(kFlyingModelScale);
    const float wind = MatchLink::GetWind();
    if (std::fabs(wind - m_fLastWind) > kWindEpsilon) SetEffectWind(wind);
    // Rest, not first contact, counts as landing, so a flame that touches something and moves on
    // is still flying.
    if (IsResting()) SetState(eFlameGround);
}

// The query yields the height of what it found, which is turned into a distance: a flame at 12
// over ground at 9 gives 3. Callers test for more than 0, which covers both "nothing there" (-1)
// and "already touching" (0). The mask names the types to pass over, hence the complement of the
// contact flags.
float Flame::DropBelow(float depth)
{
    if (!g_pCollisionMan) return -1.0f;
    CollidableEntity* hit = nullptr;
    const float* p = GetPosition();
    const float ground = g_pCollisionMan->GetDropDistance(p, this, ~kContactFlags, false, &hit, depth);
    return ground == -1.0f ? -1.0f : p[1] - ground;
}

void Flame::GroundStep(uint32_t time)
{
    State& f = m_Flame;
    PlaceBelow(1.0f);
    if (f.m_uBurnEndTime > time) {
        Burn(time);
    } else if (f.m_uBurnEndTime != 0) {
        // The burn is over but there is still a gap beneath: the body is let go from a standstill
        // to fall the rest of the way.
        if (DropBelow(kSlideDepth) > 0) {
            SetResting(false);
            SetVelocityXY(0, 0);
        }
        // Zeroing the end time makes this branch run once per burn; later ticks skip both
        // branches.
        f.m_uBurnEndTime = f.m_uNextCutTime = 0;
        RemoveActivity();
    }
    if (time >= f.m_uNextCheckTime) {
        f.m_uNextCheckTime = time + kCheckInterval;
        if (TouchCheck(time)) {
            // Leaves at once, since the flame is now parked and its effect stopped.
            Extinguish();
            return;
        }
    }
    const float wind = MatchLink::GetWind();
    if (std::fabs(wind - m_fLastWind) > kWindEpsilon) {
        m_fLastWind = wind;
        SetEffectWind(wind);
    }
}

void Flame::Burn(uint32_t time)
{
    if (DropBelow(kSlideDepth) > 0) {
        // Set anew each tick while there is a gap below, so the flame follows the slope at a
        // constant speed instead of gathering pace.
        const float v[3] = {MatchLink::GetWind() * kSlideWindScale, kSlideSpeed, 0};
        SetVelocity(v);
    }
    if (time < m_Flame.m_uNextCutTime) return;
    const float* p = GetPosition();
    // Both numbers are drawn before the landscape is looked for, so the random sequence advances
    // the same with or without one. A draw of 0.5 puts the cut straight above the flame by 2
    // units, a draw of 0 moves it 2 units left or down from there.
    const float r1 = LogicRandomFloat("FlameCutX");
    const float r2 = LogicRandomFloat("FlameCutY");
    const float cut[3] = {p[0] + kCutSpread * r1 - kCutSpread / 2, p[1] + kCutLift + kCutSpread * r2 - kCutSpread / 2, 0};
    if (BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr) land->CutCircle(cut[0], cut[1], kCutRadius);
    if (g_pCollisionMan) {
        int32_t count = 0;
        CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(cut, nullptr, &count, 0, kCutWakeRadius);
        // Resting bodies would hang in the air over the new hole; taken out of rest, they can
        // fall.
        for (int32_t i = 0; i < count; ++i) found[i]->SetResting(false);
    }
    // With 200 ms between cuts, at most 15 fit into a burn of 3000 ms.
    m_Flame.m_uNextCutTime = time + kCutInterval;
}

// Knocks creatures at each check but does damage only when the damage time has come. A check that
// finds nothing costs no charge.
bool Flame::TouchCheck(uint32_t time)
{
    if (!g_pCollisionMan) return false;
    const float* p = GetPosition();
    const float centre[3] = {p[0], p[1] + kTouchLift, p[2]};
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(centre, this, &count, ~kTouchedTypes, kTouchRadius);
    if (count == 0) return false;
    // The knocks ask the collision manager again: the touched are kept apart from its buffer.
    CollidableEntity* touched[CollisionMan::kQueryCapacity];
    // Relies on count staying within the query capacity, which sizes the array.
    std::memcpy(touched, found, sizeof(CollidableEntity*) * size_t(count));
    const float flameVx = GetVelocity()[0];
    for (int32_t i = 0; i < count; ++i) {
        // Phantoms, crates and the other touched types get no knock, but they do take the damage
        // below.
        if (touched[i]->GetCollisionType() != kCollideCreature) continue;
        Pellum* creature = dynamic_cast<Pellum*>(touched[i]);
        if (!creature) continue;
        const float vx = creature->GetVelocity()[0];
        const bool still = std::fabs(flameVx) <= kStillSpeed;
        // The flame's own motion decides the side, then the creature's, then its facing. With both
        // still and a facing of 1, the creature is thrown left with (-17, 47).
        const bool left = flameVx < -kStillSpeed ||
                          (still && (vx < -kStillSpeed || (std::fabs(vx) <= kStillSpeed && creature->GetFacing() == 1)));
        const float push[3] = {left ? -kPushX : kPushX, kPushY, 0};
        // Stopping the creature first gives the same knock whatever speed it came in with.
        creature->SetVelocityXY(0, 0);
        creature->Blast(push, true);
    }
    if (time < m_Flame.m_uNextDamageTime) return false;
    for (int32_t i = 0; i < count; ++i) touched[i]->AddDamage(kDamage);
    m_Flame.m_uNextDamageTime = time + kDamageInterval;
    // The old value is compared: 3 and 2 give false, 1 gives true and leaves 0. That is the third
    // damaging check, at the earliest 2 seconds after the first.
    return m_Flame.m_nCharges-- < 2;
}

void Flame::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    CollidableEntity::OnCollide(pOther, pVelocityBefore);
    if (pOther) {
        // A body that already has damage waiting gets no more, so repeated contacts do not pile
        // up.
        if (m_Flame.m_eFlameState == eFlameGround && !(pOther->GetPendingDamage() > 0)) pOther->AddDamage(kDamage);
    } else if (m_Flame.m_eFlameState == eFlameFlying && DropBelow(kLandingDepth) > 0) {
        // Contact without an entity close above ground: the sideways speed is taken away so that
        // the flame settles here instead of skidding on.
        SetVelocityXY(0, 0);
    }
}

uint32_t Flame::SaveState(uint8_t* pBuffer)
{
    // The flame's 44 bytes come first and the base block follows; loading, checking and the diff
    // step over the same size.
    WriteStateBlock(pBuffer, m_Flame);
    return sizeof(State) + CollidableEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t Flame::LoadState(const uint8_t* pBuffer)
{
    m_Flame = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + CollidableEntity::LoadState(pBuffer + sizeof(State));
}

// A state the flame knows, the in-play bit alone among the flags, a charge count it can hold,
// yes or no in the freeze mark and zero pad bytes.
bool Flame::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    if (s.m_eFlameState < eFlameOut || s.m_eFlameState > eFlameGround) return false;
    if ((s.m_uFlameFlags & ~FF_IN_PLAY) != 0 || s.m_bFrozen > 1 || s.m_nActivity < -1) return false;
    if (s.m_nCharges < 0 || s.m_nCharges > kCharges) return false;
    if (s.aPad[0] != 0 || s.aPad[1] != 0 || s.aPad[2] != 0) return false;
    return CollidableEntity::CheckState(pBuffer + sizeof(State));
}

void Flame::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    CollidableEntity::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

void Flame::PostRestore()
{
    CollidableEntity::PostRestore();
    if (!m_pEffect) return;
    // The effect is not part of the snapshot block, so it is started or stopped here to match the
    // restored in-play bit.
    if (IsInPlay())
        m_pEffect->Start(1);
    else
        m_pEffect->Stop(0);
}
