// The phantom's trials for the computer player: a move, a knock-back or a rope swing started at
// a point and then stepped 20 ms at a time on the trial clock, through the ordinary creature
// code, whose phantom checks keep every trial silent and out of the match.
#include <algorithm>

#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumGround.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/match/physics/CollisionMan.h"

namespace {

constexpr uint32_t kTrialStep = 20;
constexpr uint32_t kBlastTrialEnd = 2000;

}  // namespace

void Pellum::UpdateTrial()
{
    // The phantom's aim moves the held weapon's fire origin, which is the match's: a move,
    // knock-back or rope trial leaves it where it was.
    Weapon* w = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    float origin[3] = {};
    if (w) std::copy(w->m_vFireOrigin, w->m_vFireOrigin + 3, origin);
    Update(m_Rec.m_uTrialClock.v);
    if (w) w->SetFireOrigin(origin);
}

void Pellum::StartTrialAt(const float* pPoint)
{
    m_Rec.m_uTrialClock.v = 0;
    SetPosition(pPoint, true);
    GetState().previous.v = {{GetPosition()[0], GetPosition()[1], GetPosition()[2]}};
    SetState(PELLUM_STATE_IDLE, 0);
    SetVelocityXY(0, 0);
    GetState().gravityScale.v = 1.0f;
}

int32_t Pellum::BeginPhantomMove(int32_t kind, const float* pPoint)
{
    Record& r = m_Rec;
    r.m_uCrateFinds.v = 0;
    StartTrialAt(pPoint);
    CollidableEntity* hit = nullptr;
    float normal[3];
    if (g_pCollisionMan && g_pCollisionMan->MoveEntity(this, &hit, normal) && hit &&
        hit->GetCollisionType() == kCollideCreature)
        return 1;
    if (kind < kMoveWalkLeft || kind > kMoveBackflipLeft) return 0;
    const int32_t facing = kind == kMoveWalkRight || kind == kMoveJumpRight || kind == kMoveBackflipRight ? 1 : 0;
    r.m_nFacing.v = facing;
    SetOrientationXYZ(true, 0, facing == 1 ? PellumGround::kPi : 0, 0);
    PadState& pad = r.m_Pad.v;
    if (kind == kMoveWalkLeft || kind == kMoveWalkRight) {
        pad.uHeld |= facing == 1 ? kPadRight : kPadLeft;
        r.m_fWalkSpeed.v = facing == 1 ? m_fWalkSpeedSetting : -m_fWalkSpeedSetting;
        UpdateTrial();
        return 0;
    }
    pad.uHeld |= kPadJump;
    UpdateTrial();
    pad.uHeld &= ~kPadJump;
    if (kind == kMoveBackflipRight || kind == kMoveBackflipLeft) r.m_nStateStep.v = 4;
    return 0;
}

Pellum::PhantomStep Pellum::StepPhantomMove()
{
    Record& r = m_Rec;
    PhantomStep step{};
    const float* p = GetPosition();
    for (uint32_t k = 0; k < 3; ++k) step.vStart[k] = p[k];
    const int32_t pending = GetPendingDamage();
    r.m_uTrialClock.v += kTrialStep;
    UpdateTrial();
    p = GetPosition();
    for (uint32_t k = 0; k < 3; ++k) step.vEnd[k] = p[k];
    step.nDamage = GetPendingDamage() - pending;
    step.uState = r.m_uState.v;
    step.uCrates = r.m_uCrateFinds.v;
    step.uClock = r.m_uTrialClock.v;
    SetResting(false);
    return step;
}

void Pellum::ClearHeldDirection(int32_t direction)
{
    if (direction == 1) m_Rec.m_Pad.v.uHeld &= ~kPadRight;
    if (direction == 0) m_Rec.m_Pad.v.uHeld &= ~kPadLeft;
}

void Pellum::BeginPhantomBlast(const Pellum& creature, const float* pImpulse)
{
    StartTrialAt(creature.GetPosition());
    Blast(pImpulse, true);
}

bool Pellum::StepPhantomBlast(float* pPosition)
{
    Record& r = m_Rec;
    r.m_uTrialClock.v += kTrialStep;
    UpdateTrial();
    const float* p = GetPosition();
    for (uint32_t k = 0; k < 3; ++k) pPosition[k] = p[k];
    return r.m_uState.v == PELLUM_STATE_IDLE || r.m_uState.v == PELLUM_STATE_DROWNING ||
           r.m_uTrialClock.v > kBlastTrialEnd;
}

void Pellum::BeginPhantomRope(const float* pPoint)
{
    StartTrialAt(pPoint);
    m_Rec.m_uFlags.v &= ~(PF_ROPE_CONTACT | PF_ROPE_TOUCHED);
}

void Pellum::StepPhantomRope()
{
    m_Rec.m_uTrialClock.v += kTrialStep;
    UpdateTrial();
}
