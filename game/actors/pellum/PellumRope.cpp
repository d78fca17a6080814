// The creature's side of the rope: the fire press shoots it (or shoots again while falling
// after a swing), the catch pays for it and hangs the creature on it, each tick the swing pulls
// the creature along, the stick kicks and climbs, the utility fire shoots a weapon from the rope
// or switches to the parachute or the drill, and letting go starts the fall.
#include <cstdlib>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/NinjaRope.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/services/Analytics.h"
#include "game/hud/HudMan.h"
#include "game/match/StatsMan.h"
#include "game/world/BaseMesh.h"
#include "game/match/NetiPhoneTrophies.h"
#include "src/app/resources/mesh/XMeshInstance.h"

namespace {

using K = WeaponKind;

// The creature's own names of the shared pad bits: the stick and the utility's fire.
constexpr uint32_t kPadStick = kPadTap, kPadUtilityFire = kPadFuse;
constexpr int8_t kStickThreshold = 33;
// Shots one paid rope gives; the first is taken off as it is fired, which leaves 998 for shooting
// again in the fall.
constexpr int32_t kFreshRopeShots = 999;
// Misc sounds: no rope left, the shot and the catch.
constexpr int32_t kSoundPop = 72, kSoundRopeFire = 38, kSoundRopeImpact = 39;
constexpr uint32_t kHudUtilityFire = 15, kHudRopeAim = 17;
// Per-turn statistics counter: ropes used.
constexpr uint32_t kRopesUsedStat = 9;
constexpr float kPi = 3.14159265f;
// Heights against the creature's position: where a shot starts, where the rope's end is held in
// flight, and how far the creature hangs below the swing point.
constexpr float kRopeOriginRaise = 1.5f, kFlyingEndRaise = 3.5f, kHangBelowSwingPoint = 2.5f;
constexpr float kTicksPerSecond = 50.0f;

// Kinds whose use ends invisibility.
constexpr uint64_t kEndsInvisibility =
    K::Set({K::Bazooka, K::HomingMissile, K::Grenade, K::ClusterBomb, K::BananaBomb, K::Dynamite, K::Shotgun, K::Uzi,
            K::FirePunch, K::DragonBall, K::BlowTorch, K::Mine, K::Sheep, K::Kamikaze, K::HolyHandGrenade, K::GasPump,
            K::SentryGun, K::Totem, K::Ferret, K::Termite, K::Boomerang, K::BaseballBat, K::SuperSheep, K::PetrolBomb,
            K::BuffaloOfLies, K::Electromagnet, K::Surrender, K::PneumaticDrill, K::EmergencyTeleport});

// Asked for anew in each method because the manager changes between the game's rope and the
// simulation's. Null without a manager or a rope.
NinjaRope* RopeInUse() { return g_pPellumMan ? g_pPellumMan->GetNinjaRope() : nullptr; }

}  // namespace

bool Pellum::EndsInvisibility(int32_t kind) { return K::InSet(kEndsInvisibility, kind); }

// Returns 0 without a fresh press and 1 when the press was taken, whether it shot the rope or let
// go of it.
int32_t Pellum::RopeFire()
{
    Record& r = m_Rec;
    if (!(r.m_Pad.v.uPressed & kPadFire)) return 0;
    const uint32_t s = r.m_uState.v;
    const bool fromGround = s & (PELLUM_STATE_IDLE | PELLUM_STATE_WALKING | PELLUM_STATE_JUMPING | PELLUM_STATE_FALLING);
    // Shooting again is for the fall after a swing, as long as the creature has touched nothing
    // since and shots are left.
    const bool refire =
        s == PELLUM_STATE_ROPE_FALLING && !(r.m_uFlags.v & PF_ROPE_TOUCHED) && r.m_nRopeShots.v != 0;
    // In other states, hanging on the rope among them, the press lets go.
    if (!fromGround && !refire) {
        ReleaseRope();
        return 1;
    }
    r.m_uFlags.v &= ~PF_ROPE_TOUCHED;
    FireRope();
    if (!IsAIControlled()) Analytics::LogEventWithParameter("Weapon", "Utility", "NinjaRope", false);
    return 1;
}

// Shoots a new rope or shoots again. A new one is checked against the team's ammo here but paid
// for at the catch; one shot again needs no ammo.
void Pellum::FireRope()
{
    Record& r = m_Rec;
    NinjaRope* rope = RopeInUse();
    if (!rope) return;
    if (m_pHeld)
        if (XMeshInstance* held = m_pHeld->GetInstance()) held->SetVisible(false);
    // Read once at the start, because SetState further down changes the state it is taken from.
    const bool refire = r.m_uState.v == PELLUM_STATE_ROPE_FALLING;
    if (refire) {
        --r.m_nRopeShots.v;
    } else {
        const TeamLogic* teams = TeamLogic::GetInstance();
        if (teams && r.m_nTeam.v >= 0 && teams->GetAmmo(uint32_t(r.m_nTeam.v), uint32_t(K::Rope)) == 0) {
            PlayMiscSound(kSoundPop, 0);
            return;
        }
        // Marks the rope as owed. UpdateRopeAttach takes the payment at the catch, and ReleaseRope
        // drops the debt if there was none.
        r.m_uFlags.v |= PF_ROPE_UNPAID;
        r.m_nRopeShots.v = kFreshRopeShots - 1;
    }
    float angle;
    if (refire) {
        angle = rope->GetRecordedRefireAngle();
    } else {
        // Turns the aim from degrees into the rope's angle by facing: an aim of 30 is 0.524, which
        // becomes -2.618 facing right and -0.524 facing left.
        angle = r.m_fAimShown.v * kPi / 180.0f;
        if (r.m_nFacing.v == 1) angle -= kPi;
        if (r.m_nFacing.v == 0) angle = -angle;
    }
    const float* p = GetPosition();
    rope->Fire(p[0], p[1] + kRopeOriginRaise, angle);
    r.m_uFlags.v |= PF_ROPE_OUT;
    if (refire) SetState(PELLUM_STATE_FALLING);
    PlayMiscSound(kSoundRopeFire, 1);
    if (!IsAIControlled() && !IsPhantom())
        if (HudMan* hud = HudMan::GetInstance()) {
            hud->ShowElement(kHudUtilityFire);
            hud->ShowElement(kHudRopeAim);
        }
}

// Follows a rope that has been shot until it catches or comes back. PF_ROPE_OUT is the condition
// for running, and both of those outcomes clear it, so each is handled once.
void Pellum::UpdateRopeAttach()
{
    m_Steps.Add("UpdateRopeAttach");
    Record& r = m_Rec;
    NinjaRope* rope = RopeInUse();
    if (r.m_nUtilityKind.v != K::Rope || !(r.m_uFlags.v & PF_ROPE_OUT) || !rope) return;
    switch (rope->GetRopeState()) {
    // The rope came back without a catch: ReleaseRope drops the debt, and the miss costs nothing.
    case NINJAROPE_IDLE:
        r.m_uFlags.v &= ~PF_ROPE_OUT;
        ReleaseRope();
        break;
    case NINJAROPE_ATTACHED: {
        r.m_uFlags.v &= ~(PF_ROPE_OUT | PF_ROPE_TOUCHED);
        // PullToRope sets the whole speed from here on, so gravity must not add to it.
        GetState().gravityScale.v = 0;
        // Paid once for each new rope. Shooting again leaves the flag unset, so later catches are
        // free.
        if (r.m_uFlags.v & PF_ROPE_UNPAID) {
            // The phantom's trial ropes cost nothing and count nothing.
            if (!IsPhantom()) {
                if (g_pWeaponMan) g_pWeaponMan->UseAmmo(K::Rope);
                if (g_pStatsMan) ++g_pStatsMan->TurnStats()[kRopesUsedStat];
            }
            r.m_uFlags.v &= ~PF_ROPE_UNPAID;
        }
        SetState(PELLUM_STATE_ON_ROPE);
        PutAwayHeldWeapon();
        HoldDropWeapon();
        if (m_pBody) m_pBody->PlayAnim(m_aAnim[kAnimSwingNinjarope], BaseMesh::kModeLoop, false, 1.0f, 0);
        PlayMiscSound(kSoundRopeImpact, 1);
        break;
    }
    case NINJAROPE_FLYING: {
        // The near end of the flying rope follows the creature, which may itself be moving.
        const float* p = GetPosition();
        rope->SetEndPoint(p[0], p[1] + kFlyingEndRaise, false);
        break;
    }
    default: break;
    }
}

// Lets the rope swing one step, then gives the creature the speed that takes it to the new swing
// point within a tick.
void Pellum::PullToRope()
{
    m_Steps.Add("PullToRope");
    Record& r = m_Rec;
    NinjaRope* rope = RopeInUse();
    if (r.m_uState.v != PELLUM_STATE_ON_ROPE || !rope) return;
    rope->Swing();
    float sx, sy;
    rope->GetSwingPoint(&sx, &sy);
    const float* p = GetPosition();
    // Distance times 50 ticks a second: a swing point 0.2 to the right gives a speed of 10. The
    // third part draws the creature back to depth 0.
    const float v[3] = {(sx - p[0]) * kTicksPerSecond, (sy - kHangBelowSwingPoint - p[1]) * kTicksPerSecond,
                        -p[2] * kTicksPerSecond};
    SetVelocity(v);
    AddCollisionFlags(1);
    GetState().quietTicks.v = 0;
    r.m_uFlags.v &= ~PF_ROPE_CONTACT;
}

// Fire comes first and, when taken, ends the tick's input, so no kick follows a release. After it
// come the stick and then the utility fire.
void Pellum::HandleRopeInput()
{
    Record& r = m_Rec;
    uint32_t& flags = r.m_uFlags.v;
    flags |= PF_MOVED;
    if (HandleFireButton()) return;
    NinjaRope* rope = RopeInUse();
    if (!rope) return;
    rope->ClearKicked();
    const PadState& pad = r.m_Pad.v;
    if (pad.uHeld & kPadStick) {
        const int32_t x = pad.aAnalogue[4], y = pad.aAnalogue[5];
        int32_t kind = NINJAROPE_NO_CONTROL;
        // The larger part of the stick decides, and equal parts count as up or down. An x of 40
        // with a y of 20 kicks right; 30 with 20 stays under the threshold and does nothing.
        if (std::abs(x) > std::abs(y)) {
            if (x <= -kStickThreshold) kind = NINJAROPE_KICK_LEFT;
            if (x >= kStickThreshold) kind = NINJAROPE_KICK_RIGHT;
        } else {
            if (y >= kStickThreshold) kind = NINJAROPE_SHORTEN;
            if (y <= -kStickThreshold) kind = NINJAROPE_EXTEND;
        }
        if (kind != NINJAROPE_NO_CONTROL) {
            rope->Control(kind);
            flags |= PF_INPUT_USED;
        }
    }
    if (!(flags & PF_INPUT_USED)) rope->m_Block.m_nControl = NINJAROPE_NO_CONTROL;
    const bool utilityFire = (pad.uHeld & kPadUtilityFire) != 0;
    // Goes on just when the button has changed since the last call, so holding it does not repeat
    // the action.
    if (utilityFire == ((flags & PF_UTILITY_FIRE_HELD) != 0)) return;
    if (utilityFire)
        flags |= PF_UTILITY_FIRE_HELD;
    else
        flags &= ~PF_UTILITY_FIRE_HELD;
    const int32_t queued = r.m_nLastWeaponKind.v;
    // These two replace the rope, so the creature lets go before the utility is selected and
    // started.
    if (queued == K::Parachute || queued == K::PneumaticDrill) {
        ReleaseRope();
        SelectWeapon(queued);
        if (queued == K::Parachute)
            OpenParachute();
        else
            StartDrill();
        return;
    }
    Weapon* w = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    // Once a shot has gone off, the mark turns further ones away.
    if (!w || r.m_bRopeShotFired.v.v) return;
    if (HudMan* hud = HudMan::GetInstance()) hud->HideElement(kHudUtilityFire);
    r.m_bRopeShotFired.v.v = 1;
    w->FireFromRope(utilityFire);
    if (EndsInvisibility(w->m_nKind)) EndInvisibility();
    if (!IsAIControlled()) NetiPhoneTrophies::SetHumanFiredFlag();
}

// Frees the rope and restores gravity in whatever state it is called. Just a creature hanging on
// the rope goes on into the fall after a swing; the others keep their state.
void Pellum::ReleaseRope()
{
    Record& r = m_Rec;
    if (NinjaRope* rope = RopeInUse()) rope->Detach();
    GetState().gravityScale.v = 1.0f;
    AddCollisionFlags(1);
    // Faces the way the swing was carrying it.
    FaceTowards(GetVelocity()[0]);
    r.m_uFlags.v &= ~PF_ROPE_UNPAID;
    if (r.m_uState.v != PELLUM_STATE_ON_ROPE) return;
    if (m_pBody) m_pBody->PlayAnim(m_aAnim[kAnimFall3], BaseMesh::kModeLoop, false, 1.0f, 0);
    r.m_uFlags.v |= PF_MOVE_CLIP;
    SetState(PELLUM_STATE_ROPE_FALLING);
    // The fall is measured from where it lets go, not from a higher point earlier in the swing.
    r.m_fFallStartY.v = GetPosition()[1];
}
