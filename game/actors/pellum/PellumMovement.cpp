// The creature's own movement on the ground and between two contacts: held on the surface by
// three probes, walking with its wall and step limits, turning round, jumping and backflipping,
// sliding after a push, and the fall damage of a landing. The phantom runs every rule too, so
// that the computer player's trial moves reproduce the real ones.
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumGround.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/animals/SheepRound.h"
#include "game/data/SchemeData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/services/Analytics.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"

using PellumGround::kEps;
using PellumGround::kTick;

namespace {

// The probe masks: the types a ground probe passes through. Creatures are no ground to stand
// on, except for one sliding or crowded, which rides over them.
constexpr uint32_t kGroundMask = 0x63EE, kGroundMaskOnPellums = 0x63EC;
constexpr uint32_t kBodyMask = 0x22EC;
// Largest rise of one walking step, in units of the creature's size: at size 1 a step that lifts
// it by 6.3 is undone, one of 6.0 is kept.
constexpr float kClimbLimit = 6.2f;
// Reach of the low wall ray; the high ray looks twice as far.
constexpr float kWallProbe = 2.2f;
constexpr int32_t kSlideTicksMax = 150;
constexpr float kUphillSlope = 0.367f;
// Kinds fired from a jump.
constexpr uint64_t kJumpFireKinds =
    WeaponKind::Set({WeaponKind::Dynamite, WeaponKind::FirePunch, WeaponKind::DragonBall, WeaponKind::Mine, WeaponKind::Sheep,
                     WeaponKind::Kamikaze, WeaponKind::SuperSheep, WeaponKind::BuffaloOfLies, WeaponKind::Electromagnet});

const Pellum* AsPellum(const CollidableEntity* pEntity) { return dynamic_cast<const Pellum*>(pEntity); }

// The sheep in its flight takes the pad: the creature stays where it is.
bool IsSheepSteered()
{
    const WeaponMan* weapons = g_pWeaponMan;
    const Round* sheep = weapons ? weapons->GetPoolRound(WeaponMan::kSheep) : nullptr;
    return sheep && weapons->GetActiveRound() == sheep &&
           static_cast<const SheepRound*>(sheep)->GetBlock().m_eSheepState == eSheepFlying;
}

}  // namespace

// Drops three probes, one size apart, from above the feet to a little below them, and stands the
// creature on the highest hit. Returns whether there is ground. force skips the shortcut for a
// resting creature, wide keeps the two-size reach below the feet in the air too, standCheck gives
// up the new height when the body has no room there, and restart marks the repeated call.
bool Pellum::SnapToGround(bool force, bool restart, bool wide, bool standCheck)
{
    Record& r = m_Rec;
    const uint32_t state = r.m_uState.v;
    // A creature at rest on the ground is not probed again. Code that moves it or takes its ground
    // away must clear one of the two marks or pass force.
    if (!force && IsResting() && (r.m_uFlags.v & PF_ON_GROUND)) return true;
    const uint32_t mask = state == PELLUM_STATE_SLIDING || (r.m_uFlags.v & PF_CROWDED) ? kGroundMaskOnPellums : kGroundMask;
    const float* p = GetPosition();
    const float x = p[0], y = p[1];
    // Below zero the creature is put back to height 0 and counts as standing; from 0 up to kEps
    // the test further down reports no ground.
    if (y < 0) {
        SetPositionXY(true, x, 0);
        SetVelocityXY(0, 0);
        return true;
    }
    if (!(y > kEps)) return false;
    const float size = r.m_fSize.v;
    // Walking at size 1, the probes run from y + 6 down to y - 2, a reach of 8. The higher start
    // lets a walker find a step it is about to climb.
    const float start = (state == PELLUM_STATE_WALKING && !restart ? 6.0f : 5.0f) * size;
    float extra = 2.0f * size;
    if (!wide) {
        // In the air the probes look just one size below the feet, so that a creature is not
        // pulled down to ground it has yet to reach.
        if (state & (PELLUM_STATE_JUMPING | PELLUM_STATE_FALLING | PELLUM_STATE_BLASTED | PELLUM_STATE_FIRE_PUNCH))
            extra = 1.0f * size;
        else if (state & (PELLUM_STATE_BLOWTORCH | PELLUM_STATE_JETPACK))
            extra = 4.0f * size;
    }
    const float reach = start + extra;
    float heights[3];
    for (int32_t k = 0; k < 3; ++k) {
        const PellumGround::Probe probe = PellumGround::DropProbe(x + float(k - 1) * size, y + start, this, mask, reach);
        heights[k] = probe.fHeight;
        if (const Pellum* other = AsPellum(probe.pHit)) {
            // A creature that is itself falling or blasted gives no footing, so its hit becomes
            // -1, the mark for no ground.
            if (other->GetStateWord() & (PELLUM_STATE_FALLING | PELLUM_STATE_BLASTED)) heights[k] = -1;
            // A creature five sizes or more above the feet is overhead, not underfoot. The search
            // runs once more with the lower start, and restart keeps it from repeating a second
            // time.
            if (!restart && other->GetPosition()[1] >= y + 5.0f * size) return SnapToGround(true, true, false, true);
        }
    }
    if (heights[0] == -1 && heights[1] == -1 && heights[2] == -1) return false;
    // The jetpack just learns that ground is near; its position and speed stay as they are.
    if (state == PELLUM_STATE_JETPACK) return true;
    const float g = 1.001f * PellumGround::GroundOffset();
    const float top = std::max(heights[0], std::max(heights[1], heights[2]));
    const float newY = top + g;
    SetPositionXY(true, x, newY);
    // Without room the creature goes back to its old place, yet the call still clears the speed
    // and returns true: there is ground, it merely could not be stepped on.
    if (standCheck && !IsBodySpaceFree()) SetPositionXY(true, x, y);
    // The phantom gets its place on the ground but no tilt, which also saves it the fourth probe.
    if (!IsPhantom()) {
        // The rear probe and one 1.4 further out tell the slope behind the creature.
        const int32_t rear = r.m_nFacing.v == 1 ? 0 : 2;
        const float farX = x + (rear == 0 ? -size - 1.4f : size + 1.4f);
        float farRear = PellumGround::DropProbe(farX, y + start, this, mask, reach + 1.8f).fHeight;
        // A probe over an edge must not drag the average far down. With the new height at 10 and
        // size 1 the floor is 8, so a miss of -1 enters the average as 8.
        const float floor = newY - 2.0f * size;
        // Lifts a height by the ground offset but leaves the -1 of a miss alone, so that it can
        // still be told apart.
        auto raised = [g](float h) { return h > -1 ? h + g : h; };
        float sum = 0;
        for (int32_t k = 0; k < 3; ++k) sum += std::max(k == rear ? raised(heights[k]) : heights[k], floor);
        farRear = raised(farRear);
        TiltToSlope(sum / 3.0f, raised(heights[rear]), farRear);
    }
    SetVelocityXY(0, 0);
    // A walker or blowtorch user is not put to rest, because the shortcut at the top would then
    // skip the probes on its next step.
    if (!(r.m_uState.v & (PELLUM_STATE_WALKING | PELLUM_STATE_BLOWTORCH))) SetResting(true);
    return true;
}

// Looks from above the feet down to them with three probes. A hit on land or on an entity that is
// no creature means no room. The first creature hit decides the answer at once: it leaves room
// when this one is sliding or when the other is at least five sizes higher.
bool Pellum::IsBodySpaceFree()
{
    const Record& r = m_Rec;
    const float size = r.m_fSize.v;
    const bool sliding = r.m_uState.v == PELLUM_STATE_SLIDING;
    const float d = r.m_uState.v == PELLUM_STATE_WALKING ? 6.0f * size : 5.0f;
    // The mask names what a probe passes through, so a crowded creature is not held up by others.
    const uint32_t mask = kBodyMask | (r.m_uFlags.v & PF_CROWDED ? kCollideCreature : 0);
    const float* p = GetPosition();
    const float x = p[0], y = p[1];
    for (int32_t k = 0; k < 3; ++k) {
        const PellumGround::Probe probe = PellumGround::DropProbe(x + float(k - 1) * size, y + d, this, mask, d);
        if (probe.fHeight == -1) continue;
        // A hit without an entity is the land itself.
        if (!probe.pHit) return false;
        const Pellum* other = AsPellum(probe.pHit);
        return other && (sliding || other->GetPosition()[1] >= y + 5.0f * size);
    }
    return true;
}

// Makes one tick's step at the walk speed, then judges the result and takes the whole step back if
// it rose too far or left no room for the body. It does nothing outside walking, sliding and the
// blowtorch.
void Pellum::MoveAlongGround()
{
    Record& r = m_Rec;
    const uint32_t state = r.m_uState.v;
    if (!(state & (PELLUM_STATE_WALKING | PELLUM_STATE_SLIDING | PELLUM_STATE_BLOWTORCH))) return;
    // A creature not yet marked as grounded must find ground before it may step. The fall height
    // is cleared with it, so that an earlier fall is not counted later.
    if (!(r.m_uFlags.v & PF_ON_GROUND)) {
        if (!SnapToGround(false, false, false, true)) return;
        r.m_uFlags.v |= PF_ON_GROUND;
        r.m_fFallStartY.v = 0;
    }
    const float speed = r.m_fWalkSpeed.v;
    const float* p = GetPosition();
    const float x = p[0], y = p[1];
    const float probe = speed < 0 ? -kWallProbe : kWallProbe;
    bool moved = false;
    float low, high;
    // A wall needs both rays to hit, at 1.5 and 6.5 above the feet. The 5 between them over the
    // difference of the hits is its slope: hits 2 apart give 2.5, which is held against the
    // walkable limit. Hits within kEps are an upright wall, tested first so that the division has
    // no zero below it.
    const bool blocked = PellumGround::LandRay(x, y + 1.5f, x + probe, y + 1.5f, &low) &&
                         PellumGround::LandRay(x, y + 6.5f, x + 2.0f * probe, y + 6.5f, &high) &&
                         (std::fabs(high - low) <= kEps || 5.0f / std::fabs(high - low) > PellumMan::Tweaks().fMaxWalkableSlope);
    if (!blocked) {
        SetPositionXY(true, x + speed * kTick, y);
        // The stand check is off here because the body test follows on the next line, and a
        // failure there must undo the sideways step as well as the height.
        SnapToGround(false, false, false, false);
        moved = !(GetPosition()[1] - y > kClimbLimit * r.m_fSize.v) && IsBodySpaceFree();
        if (!moved) SetPositionXY(true, x, y);
    }
    if (speed != 0) {
        const float* q = GetPosition();
        // Looks for land one further step ahead of where the creature now stands and notes the
        // answer in a flag. Nothing is stopped here, and at zero speed the last answer stays.
        const float edgeX = q[0] + speed * kTick + PellumMan::Tweaks().fFallTestX;
        if (PellumGround::LandRay(edgeX, q[1], edgeX, q[1] + PellumMan::Tweaks().fFallTestY, nullptr))
            r.m_uFlags2.v &= ~PF2_NO_GROUND_AHEAD;
        else
            r.m_uFlags2.v |= PF2_NO_GROUND_AHEAD;
    }
    // A slide that could not move bounces back at the same speed: 12 becomes -12.
    if (state == PELLUM_STATE_SLIDING && !moved) r.m_fWalkSpeed.v = -speed;
}

// Moving calls off a skipped turn, and a surrender as long as it is not yet committed.
void Pellum::EndSkipOrSurrender()
{
    const int32_t u = m_Rec.m_nUtilityKind.v;
    if (u == WeaponKind::SkipGo || (u == WeaponKind::Surrender && !(m_Rec.m_uFlags.v & PF_SURRENDER_COMMITTED)))
        EndUtility(-1);
}

// Returns true when a turn round has begun. Otherwise it may have started a walk or a jump, or
// done nothing, so false does not mean that the state is unchanged.
bool Pellum::CheckStartWalk()
{
    Record& r = m_Rec;
    if ((GetPendingDamage() > 0 && (r.m_uFlags.v & PF_TURN_SPOILED)) || IsSheepSteered()) return false;
    const uint32_t held = r.m_Pad.v.uHeld;
    // Both directions held together cancel out and start no walk.
    const bool one = ((held & kPadLeft) != 0) != ((held & kPadRight) != 0);
    const float aim = r.m_fAimAngle.v;
    // An aim past 95 degrees points behind the creature, so walking is entered even without a
    // direction; MoveWalking then turns it round.
    if (one || aim > 95.0f || aim < -95.0f) {
        r.m_uFlags.v |= PF_MOVED | PF_INPUT_USED;
        EndSkipOrSurrender();
        PutAwayHeldWeapon();
        SetState(PELLUM_STATE_WALKING);
        return MoveWalking();
    }
    TryJump();
    return false;
}

// Turns the pad into a walk speed, a turn or a jump, and returns true when a turn has started. The
// step itself is left to MoveAlongGround, which reads the speed set here.
bool Pellum::MoveWalking()
{
    Record& r = m_Rec;
    const uint32_t held = r.m_Pad.v.uHeld;
    const bool left = held & kPadLeft, right = held & kPadRight;
    const float aim = r.m_fAimAngle.v;
    const bool aimBack = aim > 95.0f || aim < -95.0f;
    auto turn = [this, &r]() {
        r.m_uFlags.v |= PF_MOVED | PF_INPUT_USED;
        StartTurnAround();
        return true;
    };
    // Facing 1 is right: walking left from there, or right while facing left, turns first.
    auto walk = [this, &r](int32_t facing, float sign) {
        r.m_uFlags.v |= PF_MOVED | PF_INPUT_USED;
        if (r.m_nFacing.v != facing) {
            StartTurnAround();
            return true;
        }
        // In artillery mode the creature may still turn round but takes no steps, so it goes back
        // to idle.
        if (IsArtilleryMode())
            SetState(PELLUM_STATE_IDLE);
        else
            r.m_fWalkSpeed.v = sign * m_fWalkSpeedSetting;
        return false;
    };
    if (left && !right) {
        if (walk(0, -1.0f)) return true;
    } else if (aimBack && r.m_nFacing.v == 1) {
        return turn();
    } else if (right && !left) {
        if (walk(1, 1.0f)) return true;
    } else if (aimBack && r.m_nFacing.v == 0) {
        return turn();
    } else {
        r.m_fWalkSpeed.v = 0;
    }
    TryJump();
    // Pressing fire stops the walk. UpdateWalking then finds the zero speed and makes the creature
    // idle.
    if (r.m_Pad.v.uHeld & kPadFire) {
        r.m_fWalkSpeed.v = 0;
        StopBodyClip();
        GetState().gravityScale.v = 1.0f;
    }
    return false;
}

// Sets up the turn but leaves the facing alone; UpdateTurning flips it half way through.
// m_uStateTime holds the time at which the turn ends, and gravity stays off until then.
void Pellum::StartTurnAround()
{
    Record& r = m_Rec;
    StopBodyClip();
    r.m_fWalkSpeed.v = 0;
    r.m_uStateTime.v = r.m_uNow.v + m_uTurnTime;
    PlayBodyClip(kAnimTurn, false, 20.0f);
    GetState().gravityScale.v = 0;
    SetState(PELLUM_STATE_TURNING);
    r.m_bTurnFlipped.v.v = 0;
    float& aim = r.m_fAimAngle.v;
    // Mirrors an aim that pointed backwards, so that it keeps its direction in the world once the
    // facing flips: 120 becomes 60, and -120 becomes -60.
    if (aim > 95.0f)
        aim = 180.0f - aim;
    else if (aim < -95.0f)
        aim = -180.0f - aim;
    r.m_fAimShown.v = aim;
}

// The phantom flips and finishes within one call, so a trial does not wait for the turn time.
void Pellum::UpdateTurning()
{
    Record& r = m_Rec;
    PutAwayHeldWeapon();
    AddCollisionFlags(kCollideLandscape);
    const uint32_t now = r.m_uNow.v;
    // With a turn time of 400 begun at 1000, the end is 1400 and the flip comes at 1200. The mark
    // is needed because the facing is toggled: without it each later tick would turn the creature
    // back again.
    if (!r.m_bTurnFlipped.v.v && (IsPhantom() || now >= r.m_uStateTime.v - m_uTurnTime / 2)) {
        r.m_nFacing.v ^= 1;
        r.m_bTurnFlipped.v.v = 1;
    }
    if (IsPhantom() || now >= r.m_uStateTime.v) {
        r.m_uStateTime.v = 0;
        const float* o = GetOrientation();
        SetOrientationXYZ(false, o[0], r.m_nFacing.v == 1 ? PellumGround::kPi : 0, o[2]);
        if (m_pBody) m_pBody->PlayIdleAnim();
        GetState().gravityScale.v = 1.0f;
        SetState(PELLUM_STATE_IDLE);
    }
    // Forced, so that the creature is held on the ground throughout the turn and on the tick that
    // ends it.
    SnapToGround(true, false, false, true);
}

// Keeps a walker on the surface, ends the walk at zero speed and starts the fall when the ground
// is gone. Gravity is off during the walk, so each way out of the state turns it on again.
void Pellum::UpdateWalking()
{
    Record& r = m_Rec;
    PutAwayHeldWeapon();
    GetState().gravityScale.v = 0;
    if (std::fabs(r.m_fWalkSpeed.v) <= kEps) {
        r.m_fWalkSpeed.v = 0;
        StopBodyClip();
        SetState(PELLUM_STATE_IDLE);
        GetState().gravityScale.v = 1.0f;
    }
    GetState().quietTicks.v = 0;
    if (!SnapToGround(false, false, false, true)) {
        StopBodyClip();
        // RopeFire takes a shot from a fall, so a creature that last had the rope selects it again
        // as it walks off an edge.
        if (r.m_nLastWeaponKind.v == WeaponKind::Rope) {
            SelectWeapon(WeaponKind::Rope);
            PutAwayHeldWeapon();
        }
        SetState(PELLUM_STATE_FALLING);
        GetState().gravityScale.v = 1.0f;
        r.m_uFlags.v &= ~PF_ON_GROUND;
    } else if (r.m_uState.v != PELLUM_STATE_IDLE) {
        PlayWalkClip();
    }
    // Undoes the rest that SnapToGround gives a creature which has just become idle, and so keeps
    // the next call probing.
    SetResting(false);
    if (m_pBody && m_pBody->HasAnimLooped()) PlayMiscSound(68, 0);  // "walkexpand"
    // The step is made by setting the position and SnapToGround clears the velocity, so the crates
    // on the way are looked for with a velocity built from the walk speed.
    if (r.m_uState.v == PELLUM_STATE_WALKING)
        if (const CollisionRecord* own = GetCollisionRecord()) {
            const float v[3] = {r.m_fWalkSpeed.v, 0, 0};
            TouchCratesOnPath(*own, v);
        }
}

// Settles the creature on the ground or lets it fall, then looks after what it shows: the
// surrender pose, the idling of those not on turn, and the weapon of the one on turn.
void Pellum::UpdateIdle()
{
    Record& r = m_Rec;
    RemoveActivity();
    if (r.m_uFlags.v & PF_MOVE_CLIP) StopBodyClip();
    if (r.m_uFlags.v & PF_BLAST_TRAIL) {
        if (m_apEffects[kBlastTrail]) m_apEffects[kBlastTrail]->Stop(0, true);
        r.m_uFlags.v &= ~PF_BLAST_TRAIL;
    }
    const float* p = GetPosition();
    const bool below = PellumGround::LandRay(p[0], p[1], p[0], p[1] - 5.0f, nullptr);
    // For a real creature land within 5 below is enough and it is not moved. The phantom skips
    // that shortcut and is snapped to the ground.
    if ((below && !IsPhantom()) || SnapToGround(true, false, false, true)) {
        SetResting(true);
        r.m_uFlags.v |= PF_ON_GROUND;
        // Clears what the last movement left behind, so that the next fall and the next slide are
        // measured from the start.
        r.m_fFallStartY.v = 0;
        r.m_nSlideTicks.v = 0;
        r.m_nSlideFaceTicks.v = 10;
    } else {
        SetResting(false);
        r.m_uFlags.v &= ~PF_ON_GROUND;
        SetState(PELLUM_STATE_FALLING);
        GetState().gravityScale.v = 1.0f;
        PutAwayHeldWeapon();
    }
    const bool current = PellumMan::IsCurrentPellum(this);
    if (r.m_uFlags.v & PF_SURRENDER_COMMITTED) {
        if (m_pBody && !IsBodyClip(kAnimHoldSurrender)) PlayBodyClip(kAnimHoldSurrender, true, 1.0f);
        const int32_t hold = m_aHeldClip[kHeldHold];
        if (m_pHeld && hold >= 0 && m_pHeld->GetCurrentAnim() != hold) m_pHeld->PlayAnim(hold, BaseMesh::kModeLoop, false, 1.0f, 0);
    } else if (!current && PellumMan::GetCurrentPellum()) {
        UpdateIdleBehaviour();
    }
    const uint32_t turnFlags = PF_KEEP_THINKING | PF_WEAPON_DRAWN | PF_TURN_SPOILED | PF_WEAPON_CHOSEN;
    // The weapon comes back just when it was chosen and none of the other three flags is set. A
    // homing missile whose target is set keeps its present kind; otherwise the last weapon is
    // taken.
    if (current && r.m_uState.v == PELLUM_STATE_IDLE && (r.m_uFlags.v & turnFlags) == PF_WEAPON_CHOSEN) {
        const WeaponMan* weapons = WeaponMan::GetInstance();
        const bool homing = r.m_nWeaponKind.v == WeaponKind::HomingMissile && weapons && weapons->IsTargetSet();
        SelectWeapon(homing ? r.m_nWeaponKind.v : r.m_nLastWeaponKind.v);
    }
}

// Begins a jump from the ground and runs its first step in the same tick. Off the screen the press
// is used up without a jump, except in an open network match.
void Pellum::TryJump()
{
    Record& r = m_Rec;
    if (IsArtilleryMode() || !(r.m_uFlags.v & PF_ON_GROUND) || !(r.m_Pad.v.uHeld & kPadJump)) return;
    r.m_uFlags.v |= PF_INPUT_USED;
    if (!AppLink::IsOnScreen(GetPosition()) && !NetworkMan::IsMatchOpen()) return;
    r.m_uFlags.v |= PF_MOVED;
    EndSkipOrSurrender();
    PutAwayHeldWeapon();
    SetState(PELLUM_STATE_JUMPING);
    SnapToGround(true, false, false, true);
    HandleJumpInput();
}

// Steps through the take-off: 0 starts the clip and its clock, 1 waits for the button to come up,
// 2 for a second press, 4 means that a backflip is chosen, and 5 is set by LaunchJump.
// UpdateJumping launches when the clock runs out, so a swipe or second press counts just within
// the take-off time.
void Pellum::HandleJumpInput()
{
    Record& r = m_Rec;
    const PadState& pad = r.m_Pad.v;
    const bool jump = pad.uHeld & kPadJump;
    const char* pChosenBy = nullptr;
    switch (r.m_nStateStep.v) {
    case 0:
        EndSkipOrSurrender();
        r.m_uStateTime.v = r.m_uNow.v + m_uTakeOffTime;
        SetVelocityXY(0, 0);
        PlayBodyClip(kAnimJumpStart, false, 0.9375f);
        GetState().gravityScale.v = 0;
        r.m_nStateStep.v = 1;
        break;
    case 1:
        if (jump) {
            const float dx = (float(pad.aAnalogue[4]) + 127.0f) / 256.0f - float(pad.aAnalogue[9]) / 127.0f;
            const float dy = (float(pad.aAnalogue[5]) + 127.0f) / 256.0f - float(pad.aAnalogue[10]) / 127.0f;
            // Positive means backwards for the present facing: facing right, a dx of -0.2 gives
            // 0.2, which passes the 0.15 limit if dy is smaller. A dy above 0.27 counts when it is
            // more than twice dx.
            const float side = r.m_nFacing.v == 1 ? -dx : dx;
            if ((side > 0.15f && std::fabs(dx) > std::fabs(dy)) || (dy > 0.27f && std::fabs(dy) > 2.0f * std::fabs(dx)))
                pChosenBy = "swipe";
        } else {
            r.m_nStateStep.v = 2;
        }
        break;
    case 2:
        // While the button stays up the call ends here, ahead of the weapon and utility shots.
        if (!jump) return;
        pChosenBy = "doubletap";
        break;
    default: break;
    }
    if (pChosenBy) {
        // Step 4 chooses nothing further, so the event is tracked once a jump, and just for a
        // human whose turn is played on this device.
        r.m_nStateStep.v = 4;
        const tNetPlayer* turn = NetworkMan::IsMatchOpen() ? NetworkMan::GetInstance()->GetTurnPlayer() : nullptr;
        const bool local = !NetworkMan::IsMatchOpen() || (turn && turn->GetFlag(kNetPlayerLocal));
        if (!IsAIControlled() && local) TrackEvent("game", "backflip", pChosenBy);
    }
    // The weapons that need no aim go off from the jump at a fresh press.
    Weapon* w = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    if (w && WeaponKind::InSet(kJumpFireKinds, r.m_nWeaponKind.v) && (pad.uHeld & kPadFire) && !(r.m_uFlags.v & PF_FIRE_HELD)) {
        w->FireInAir(true);
        if (EndsInvisibility(w->m_nKind)) EndInvisibility();
    }
    // Called on each pass; RopeFire looks for the fresh press itself.
    switch (r.m_nUtilityKind.v) {
    case WeaponKind::Rope: RopeFire(); break;
    case WeaponKind::JetPack: JetpackFire(); break;
    case WeaponKind::Parachute: ChuteFire(); break;
    case WeaponKind::PneumaticDrill: DrillFire(); break;
    default: break;
    }
}

// The vector's x points forward: (10, 20, 0) at size 1 becomes (-10, 20, 0) for a creature facing
// left. Step 5 keeps UpdateJumping from launching again.
void Pellum::LaunchJump(const float* pVector)
{
    Record& r = m_Rec;
    r.m_nStateStep.v = 5;
    r.m_uStateTime.v = 0;
    const float size = r.m_fSize.v;
    const float v[3] = {pVector[0] * size * (r.m_nFacing.v == 1 ? 1.0f : -1.0f), pVector[1] * size, pVector[2] * size};
    // The old speed is cleared because the launch is added to what is there.
    SetVelocityXY(0, 0);
    AddVelocity(v);
    GetState().gravityScale.v = 1.0f;
    GetState().quietTicks.v = 0;
    // The jump has its own bounce; UpdateJumping puts the usual one back on both ways out of the
    // state.
    GetState().bounce.v = PellumMan::Tweaks().fPellumJumpingRestitution;
    r.m_uFlags.v &= ~PF_ON_GROUND;
    if (r.m_nActivity.v == -1) AddActivity("Pellum Jump");
    if (m_pBody && m_pBody->GetInstance()) m_pBody->GetInstance()->UpdateAttachments();
}

// Waits out the take-off, launches the jump or backflip, then follows the flight until it lands or
// turns into a fall.
void Pellum::UpdateJumping()
{
    Record& r = m_Rec;
    const PellumTweaks& t = PellumMan::Tweaks();
    AddCollisionFlags(kCollideLandscape);
    // The phantom does not wait for the take-off time.
    const bool due = IsPhantom() || r.m_uNow.v >= r.m_uStateTime.v;
    switch (r.m_nStateStep.v) {
    case 0: SnapToGround(false, false, false, true); return;
    case 1:
    case 2:
    case 3:
        if (!due) return;
        PlayBodyClip(kAnimJump, true, 1.0f);
        PlaySpeech(24, -1, 0);  // "jump1"
        LaunchJump(t.vJump);
        return;
    case 4:
        if (!due) return;
        r.m_uFlags2.v |= PF2_BACKFLIP;
        PlayBodyClip(kAnimBackflip, false, 1.0f);
        PlaySpeech(25, -1, 0);  // "jump2"
        LaunchJump(t.vBackflip);
        return;
    default: break;
    }
    const float y = GetPosition()[1];
    // Keeps the highest point of the flight, from which the drop is measured.
    r.m_fFallStartY.v = std::max(r.m_fFallStartY.v, y);
    // Past the height where damage begins, the jump goes on as a fall. A landing in the branch
    // below is therefore too short a drop to hurt.
    if (r.m_fFallStartY.v - y > t.fMinFallDamageHeight) {
        GetState().bounce.v = t.fPellumRestitution;
        SetState(PELLUM_STATE_FALLING);
    } else if ((r.m_uFlags.v & PF_ON_GROUND) || IsResting()) {
        GetState().bounce.v = t.fPellumRestitution;
        // The drop is judged before SnapToGround may change the height.
        CheckFallDamage();
        StopBodyClip();
        SetState(PELLUM_STATE_IDLE);
        SnapToGround(false, false, false, true);
        r.m_uFlags2.v &= ~PF2_BACKFLIP;
    }
}

// Flies until the body comes to rest; then the damage is worked out, the roll is taken back and
// the creature is idle.
void Pellum::UpdateBlasted()
{
    Record& r = m_Rec;
    AddCollisionFlags(kCollideLandscape);
    const float* p = GetPosition();
    r.m_fFallStartY.v = std::max(r.m_fFallStartY.v, p[1]);
    if (IsResting()) {
        CheckFallDamage();
        StopBodyClip();
        const float* o = GetOrientation();
        SetOrientationXYZ(false, o[0], o[1], 0);
        AddCollisionFlags(kCollideDonkey);
        SetState(PELLUM_STATE_IDLE);
        return;
    }
    const float* v = GetVelocity();
    if (IsBodyClip(kAnimBlastflight)) {
        // Rolls the body along its flight. The sideways speed enters without its sign, so the
        // angle stays within a quarter turn either way, and the sign is put back for flight to the
        // left: (-10, 10) gives -45 degrees.
        const float roll = XMath::Atan2(v[1], std::fabs(v[0]));
        const float* o = GetOrientation();
        SetOrientationXYZ(false, o[0], o[1], v[0] < 0 ? -roll : roll);
    }
    const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    PushPellumsAhead(speed * PellumMan::Tweaks().fSlideBlastedSpeedCoef, PellumMan::Tweaks().fSlideBlastedRange, true);
}

// Runs one tick of a slide: push others, find the ground, compare with the last position for the
// slope, slow down, and fly off if the ground has ended.
void Pellum::UpdateSliding()
{
    Record& r = m_Rec;
    const PellumTweaks& t = PellumMan::Tweaks();
    ClearCollisionFlags(kCollideLandscape);
    SetResting(false);
    ++r.m_nSlideTicks.v;
    float& speed = r.m_fWalkSpeed.v;
    // A slide ends when its speed is used up, or after 150 ticks, 3 seconds at 50 a second.
    if (r.m_nSlideTicks.v > kSlideTicksMax || std::fabs(speed) < kEps) {
        StopBodyClip();
        GetState().gravityScale.v = 1.0f;
        r.m_uFlags.v &= ~(PF_SLIDE_STEP | PF_BLAST_TRAIL);
        if (m_apEffects[kBlastTrail]) m_apEffects[kBlastTrail]->Stop(0, true);
        r.m_nSlideTicks.v = 0;
        SetState(PELLUM_STATE_IDLE);
        return;
    }
    if (std::fabs(speed) > 1.0f) PushPellumsAhead(speed * t.fSlideSlidingSpeedCoef, t.fSlideSlidingRange, true);
    CheckCrowding();
    const bool grounded = SnapToGround(false, false, false, true);
    const float* p = GetPosition();
    const float* prev = r.m_vSlidePrev.v.v;
    const float d[2] = {p[0] - prev[0], p[1] - prev[1]};
    bool uphill = false;
    // The slope is taken from the last two positions. PF_SLIDE_STEP tells that the earlier one
    // belongs to this slide, so the first tick has no slope. Flat and downhill steps are left out.
    if (d[1] > kEps && std::fabs(d[0]) > kEps && grounded && (r.m_uFlags.v & PF_SLIDE_STEP)) {
        const float climb = d[1] / std::fabs(d[0]);
        // Too steep a climb sends the creature back to its last position with the speed turned
        // round.
        if (climb > t.fMaxSlideableSlope) {
            speed = -speed;
            r.m_nSlideFaceTicks.v = 10;
            SetPositionXY(true, prev[0], prev[1]);
        } else {
            uphill = climb > kUphillSlope;
            // The facing follows the slide after ten climbing ticks, not on each change of
            // direction.
            if (--r.m_nSlideFaceTicks.v <= 0) {
                FaceTowards(speed);
                r.m_nSlideFaceTicks.v = 10;
            }
        }
    }
    r.m_uFlags.v |= PF_SLIDE_STEP;
    const float* now = GetPosition();
    r.m_vSlidePrev.v = {{now[0], now[1], now[2]}};
    const float a = (uphill ? t.fUphillSlideDeceleration : t.fSlideDeceleration) * kTick;
    // Slows towards zero without crossing it: with a step of 0.5, a speed of 0.3 becomes 0 and not
    // -0.2.
    speed = speed <= kEps ? std::min(speed + a, 0.0f) : std::max(speed - a, 0.0f);
    if (!grounded) {
        r.m_uFlags.v &= ~(PF_ON_GROUND | PF_SLIDE_STEP);
        GetState().gravityScale.v = 1.0f;
        // The last step becomes the flight speed: 0.2 moved in one tick is 10 a second.
        SetVelocityXY(d[0] * 50.0f, d[1] * 50.0f);
        SetState(PELLUM_STATE_BLASTED);
        SetResting(false);
        GetState().quietTicks.v = 0;
    }
}

// Takes the drop from the highest recorded point to the present height, so it must run before the
// creature is moved or the record is cleared.
void Pellum::CheckFallDamage()
{
    Record& r = m_Rec;
    const PellumTweaks& t = PellumMan::Tweaks();
    const float h = r.m_fFallStartY.v - GetPosition()[1];
    if (h > t.fMinFallDamageHeight) {
        const float span = t.fMaxFallDamageHeight - t.fMinFallDamageHeight;
        // Keeps the division below from a zero or negative span.
        if (span <= kEps) {
            // A tuning without a damage span keeps the fall as it was.
            SayLandingLine();
            return;
        }
        if (r.m_uPrevState.v != PELLUM_STATE_FIRE_PUNCH) {
            const SchemeData* scheme = g_pGameDataMan ? g_pGameDataMan->GetCurrentScheme() : nullptr;
            // Without a scheme, fall damage is on. With limits 20 and 60 and a top amount of 50, a
            // drop of 45 gives 25 / 40 = 0.625, so 31.25, rounded up to 32; from 60 on it stays at
            // 50.
            if (!scheme || scheme->GetFallDamage())
                AddDamage(int32_t(std::ceil(std::min(1.0f, (h - t.fMinFallDamageHeight) / span) * t.fMaxFallDamageAmount)), 0);
            r.m_uFlags.v |= PF_TURN_SPOILED;
        }
        SayLandingLine();
    } else if (!PellumMan::IsCurrentPellum(this) && !IsPhantom() && h > kEps) {
        SayLandingLine();
    }
    // Closes this fall, so that the next one does not start from an old height.
    r.m_fFallStartY.v = 0;
    r.m_uFlags.v &= ~PF_FALLING_FAR;
}

void Pellum::SayLandingLine()
{
    // Leaves before the draw, so a trial neither speaks nor takes a random number.
    if (IsPhantom() || m_Rec.m_uState.v == PELLUM_STATE_RECOVERING) return;
    static const int32_t kLines[6] = {28, 34, 35, 36, 40, 41};  // "laugh", "ooff1" to "ooff3", "ow1", "ow2"
    PlaySpeech(kLines[LogicRandomBelow(6, "LandingLine")], -1, 0);
}
