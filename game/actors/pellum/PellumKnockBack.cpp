// The creature's reaction to forces and contacts: the knock-back of blasts and blows, falls and
// their landings (standing, sliding on or tumbling into a hard landing), the push a sliding or
// flying creature gives to those in its way, sinking, and the two collision callbacks.
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumGround.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/direct/BlowTorchRound.h"
#include "game/actors/weapon/direct/MeleeRound.h"
#include "game/data/logic/TurnLogic.h"
#include "game/hud/BaseTutorial.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"

using PellumGround::kEps;

namespace {

constexpr float kTenDegrees = 0.17453294f;

float Length2(const float* v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

// A collected crate leaves a gap: the crates and mines in play lying on it (overlapping and
// higher) wake to fall into it. Crates already on their way out stay as they are.
void WakeThoseOnTop(CollidableEntity& collected)
{
    const CollisionRecord* base = collected.GetCollisionRecord();
    if (!base) return;
    const float y = collected.GetPosition()[1];
    // The collected body is left out by giving it no record. Clearing the resting mark lets the
    // body move again.
    auto wake = [&](CollidableEntity& e) {
        const CollisionRecord* rec = &e != &collected ? e.GetCollisionRecord() : nullptr;
        if (rec && rec->bEnabled && e.GetPosition()[1] > y && CollisionMan::RecordsOverlap(*rec, *base)) e.SetResting(false);
    };
    if (const CrateMan* crates = CrateMan::GetInstance())
        for (int32_t row : {kCrateWeapon, kCrateUtility, kCrateHealth})
            for (int32_t slot = 0; slot < int32_t(CrateMan::kSlots); ++slot)
                if (QimPtr<Crate> c = crates->GetCrate(row, slot); c && (c->GetCrateFlags() & (CF_IN_PLAY | CF_REMOVING)) == CF_IN_PLAY)
                    wake(*c);
    if (const WeaponMan* weapons = WeaponMan::GetInstance())
        for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n)
            if (Round* mine = weapons->GetMine(n); mine && mine->IsInPlay()) wake(*mine);
}

}  // namespace

// Turns an impulse into flight. It first ends whatever the creature was doing, then resets the
// flags and the body for free movement, and adds the impulse last. Inactive creatures and a
// running kamikaze are not moved by it.
void Pellum::Blast(const float* pImpulse, bool withActivity)
{
    Record& r = m_Rec;
    if (!(r.m_uFlags.v & PF_ACTIVE) || r.m_uState.v == PELLUM_STATE_KAMIKAZE) return;
    // These tests read the old state, so they must come before SetState below. Otherwise the fist,
    // the torch or the utility would keep running without its owner.
    if (r.m_uState.v == PELLUM_STATE_FIRE_PUNCH)
        if (FirePunchRound* fist = FirePunchRound::InPool()) fist->Stop();
    if (r.m_uState.v == PELLUM_STATE_BLOWTORCH)
        if (BlowTorchRound* torch = BlowTorchRound::InPool()) torch->Stop();
    if (r.m_uState.v & (PELLUM_STATE_SKIPPING | PELLUM_STATE_SURRENDERING | PELLUM_STATE_JETPACK |
                        PELLUM_STATE_PLACING_GIRDER | PELLUM_STATE_DRILLING | PELLUM_STATE_LIGHTNING))
        EndUtility(-1);
    if (BaseLandscape* land = PellumGround::Land()) land->UpdateCollisionMask();
    AddCollisionFlags(0xFFFF);
    // Blasted creatures fly without this contact. OnCollide turns it back on when they land hard.
    ClearCollisionFlags(kCollideDonkey);
    SetState(PELLUM_STATE_BLASTED);
    r.m_uFlags.v &= ~PF_ON_GROUND;
    // Sliding and recovering switch gravity off, so a creature blasted out of either would float
    // without this.
    GetState().gravityScale.v = 1.0f;
    AddCollisionFlags(kCollideLandscape);
    const Pellum* current = PellumMan::GetCurrentPellum();
    // The weapon stays in hand only when another creature is the current one and is using its
    // blowtorch.
    if (current == this || !current || current->GetStateWord() != PELLUM_STATE_BLOWTORCH) PutAwayHeldWeapon();
    if ((r.m_uFlags.v & PF_SURRENDER_COMMITTED) && m_pHeld && m_pHeld->IsLoaded())
        m_pHeld->PlayAnim(m_pHeld->FindAnim("Base"), 0, false, 1.0f, 0);
    // The impulse is added to the present velocity, so several blasts in one tick build up.
    AddVelocity(pImpulse);
    if (withActivity) {
        RemoveActivity();
        AddActivity("Blasted pellum");
    }
    FaceTowards(pImpulse[0]);
    GetState().bounce.v = PellumMan::Tweaks().fPellumRestitution;
    // What follows is clips and speech, which a trial does without.
    if (IsPhantom()) return;
    const float s = Length2(pImpulse);
    const bool tumbling = IsBodyClip(kAnimSkid);
    // The limits are squares of 15 and 3. An impulse of (12, 12) has 288 and starts the blast
    // flight with its cry, while (8, 8) has 128 and gives only the plain tumble. A creature
    // already in the skid clip keeps it.
    if (s > 225.0f) {
        if (!tumbling && !IsBodyClip(kAnimBlastflight)) {
            PlayBodyClip(kAnimBlastflight, true, 1.0f);
            PlaySpeech(31, -1, 0);  // "nooo"
        }
    } else if (s > 9.0f && !tumbling && !IsBodyClip(kAnimFall2)) {
        PlayBodyClip(kAnimFall2, true, 1.0f);
        r.m_uFlags.v |= PF_MOVE_CLIP;
    }
}

// Turns the body to the side of the sign of x and returns 1 if it turned. It returns 0 when x is
// practically zero or the creature already faces that way, so a vertical impulse keeps the facing.
int32_t Pellum::FaceTowards(float x)
{
    int32_t facing;
    if (x > kEps)
        facing = 1;
    else if (x < -kEps)
        facing = 0;
    else
        return 0;
    if (facing == m_Rec.m_nFacing.v) return 0;
    const float* o = GetOrientation();
    SetOrientationXYZ(false, o[0], facing == 1 ? PellumGround::kPi : 0, o[2]);
    m_Rec.m_nFacing.v = facing;
    return 1;
}

// Puts the creature on the ground in the sliding state. The speed is kept in m_fWalkSpeed with its
// sign as the direction, while the body's velocity and gravity are set to zero.
void Pellum::StartSlide(float speed)
{
    Record& r = m_Rec;
    if (r.m_bNoSlide.v.v) return;
    const Pellum* current = PellumMan::GetCurrentPellum();
    if (current == this || !current || current->GetStateWord() != PELLUM_STATE_BLOWTORCH) PutAwayHeldWeapon();
    // The flag keeps a second slide from starting the trail again, and the phantom gets no trail.
    if (!(r.m_uFlags.v & (PF_BLAST_TRAIL | PF_PHANTOM))) {
        if (m_apEffects[kBlastTrail]) m_apEffects[kBlastTrail]->Start(0);
        r.m_uFlags.v |= PF_BLAST_TRAIL;
    }
    GetState().gravityScale.v = 0;
    SetVelocityXY(0, 0);
    const float* p = GetPosition();
    r.m_vSlidePrev.v = {{p[0], p[1], p[2]}};
    r.m_uFlags.v = (r.m_uFlags.v & ~PF_SLIDE_STEP) | PF_ON_GROUND;
    // The slide forgets the height the fall began at, so a caller that wants fall damage must
    // check for it before starting the slide.
    r.m_fFallStartY.v = 0;
    r.m_fWalkSpeed.v = speed;
    const float* o = GetOrientation();
    SetOrientationXYZ(false, o[0], o[1], 0);
    PlayBodyClip(kAnimSkid, true, 1.0f);
    SetState(PELLUM_STATE_SLIDING);
}

// Passes part of a movement on to the creatures in its way by starting slides for them. The sign
// of speed is the direction, and only those on that side are pushed.
void Pellum::PushPellumsAhead(float speed, float range, bool ignoreAngle)
{
    Record& r = m_Rec;
    // A creature that has just begun to slide pushes nobody for its first five ticks.
    if (r.m_uState.v == PELLUM_STATE_SLIDING && r.m_nSlideTicks.v < 5) return;
    PellumMan* man = g_pPellumMan;
    if (!man || IsPhantom()) return;
    int32_t count = 0;
    Pellum** found = man->FindPellumsInRange(GetPosition(), &count, this, range);
    constexpr uint32_t kBusy = PELLUM_STATE_WALKING | PELLUM_STATE_TARGETING | PELLUM_STATE_BLASTED | PELLUM_STATE_SLIDING |
                               PELLUM_STATE_FIRE_PUNCH | PELLUM_STATE_BLOWTORCH | PELLUM_STATE_USING_WEAPON |
                               PELLUM_STATE_DRILLING;
    // The query's list is overwritten by the slides' own queries: work on a copy.
    Pellum* ahead[PellumMan::kMaxPellums];
    for (int32_t i = 0; i < count; ++i) ahead[i] = found[i];
    const float* p = GetPosition();
    for (int32_t i = 0; i < count; ++i) {
        Pellum* other = ahead[i];
        const float dx = other->GetPosition()[0] - p[0], dy = other->GetPosition()[1] - p[1];
        // Creatures that are already moving or in the middle of an action are left alone, as are
        // those marked not to slide. The strict test also rules out dx = 0, which keeps the
        // division below from becoming 0/0.
        if (!(dx * speed > 0) || (other->GetStateWord() & kBusy) || other->m_Rec.m_bNoSlide.v.v) continue;
        if (!ignoreAngle) {
            // The angle from the vertical of the line from the other creature up to this one.
            const float angle = std::fabs(XMath::Atan(std::fabs(dx) / dy)) * 180.0f / PellumGround::kPi;
            // A creature almost straight below is spared. With dx = 3 and dy = -4 the angle is
            // about 37 degrees, and with equal heights it is 90.
            if (angle < PellumMan::Tweaks().fSlideVertAngleImmunity) continue;
        }
        // The other creature gets 80 percent of the speed. The pusher's own velocity is scaled
        // once for each creature it moves, so two pushes multiply it by the coefficient twice.
        other->StartSlide(speed * 0.8f);
        const float* v = GetVelocity();
        const float coef = PellumMan::Tweaks().fSlideHitPellumCoef;
        const float slowed[3] = {v[0] * coef, v[1] * coef, v[2] * coef};
        SetVelocity(slowed);
    }
}

// Starts the recovery after a fast landing, using the arrival velocity passed in, since the caller
// has already stopped the body. At a speed of 3 or less it does nothing and the state stays as it
// was.
void Pellum::HardLanding(const float* pVelocity)
{
    Record& r = m_Rec;
    if (Length2(pVelocity) <= 9.0f) return;
    uint32_t clip = kAnimRecover;
    if (IsBodyClip(kAnimFall2)) {
        // The time in the tumbling clip tells which side is down. At 0.1 or 0.7 the creature gets
        // up from its front, at 0.5 or from 1.066 on from its back, and in the gaps, such as 0.3,
        // the neutral clip is used.
        const float t = m_pBody->m_State.m_fTime;
        if (t <= 0.166f || (t >= 0.633f && t < 0.933f))
            clip = kAnimRecoverFront;
        else if ((t >= 0.466f && t < 0.633f) || t >= 1.066f)
            clip = kAnimRecoverBack;
    }
    // From here on the state time is the moment the recovery ends, and UpdateRecovering counts
    // towards it.
    r.m_uStateTime.v = r.m_uNow.v + m_uRecoveryTime;
    const float* o = GetOrientation();
    SetOrientationXYZ(false, o[0], o[1], 0);
    PlayBodyClip(clip, false, 1.0f);
    SetState(PELLUM_STATE_RECOVERING);
    // The phantom leaves before the draw, so a trial landing does not advance the logic generator.
    if (IsPhantom()) return;
    static const int32_t kPain[6] = {34, 35, 36, 40, 41, 42};  // "ooff1" to "ooff3", "ow1" to "ow3"
    PlaySpeech(kPain[LogicRandomBelow(6, "HardLanding")], -1, 0);
}

// Holds the creature still on the ground until the recovery time is over, then checks the fall
// damage and lets it stand idle.
void Pellum::UpdateRecovering()
{
    Record& r = m_Rec;
    ClearCollisionFlags(kCollideLandscape);
    GetState().gravityScale.v = 0;
    SetVelocityXY(0, 0);
    // The sound plays once, in the last 1250 ms. With a recovery of 2000 ms that is 750 ms after
    // the landing. The mark is set again at the end, ready for the next one.
    if (m_bPopArmed && r.m_uNow.v > r.m_uStateTime.v - 1250) {
        PlayMiscSound(72, 1);  // "pellumpop"
        m_bPopArmed = 0;
    }
    // The phantom does not wait out the recovery but finishes on its first tick, so trials run
    // faster.
    if (r.m_uNow.v >= r.m_uStateTime.v || IsPhantom()) {
        r.m_uStateTime.v = 0;
        CheckFallDamage();
        SetState(PELLUM_STATE_IDLE);
        m_bPopArmed = 1;
    }
    SnapToGround(false, false, false, true);
}

// Follows a creature through the air: it notes the top of the flight, recognises a long fall, and
// handles the landing once the ground is found or the body rests.
void Pellum::UpdateAirborne()
{
    Record& r = m_Rec;
    const PellumTweaks& t = PellumMan::Tweaks();
    AddCollisionFlags(kCollideLandscape);
    const float y = GetPosition()[1];
    // The fall is measured from the highest point reached, not from the take-off. A creature that
    // jumps from 50 up to 80 and is now at 40 has fallen 40.
    r.m_fFallStartY.v = std::max(r.m_fFallStartY.v, y);
    if (!(r.m_uFlags.v & PF_FALLING_FAR) && r.m_fFallStartY.v - y > t.fMinFallDamageHeight) {
        // With the parachute selected it opens by itself at the height where damage begins, unless
        // the player already closed it by firing during this fall.
        if (!(r.m_uFlags.v & PF_CHUTE_CLOSED_BY_FIRE) && r.m_nUtilityKind.v == WeaponKind::Parachute) {
            OpenParachute();
            HoldDropWeapon();
            return;
        }
        StopBodyClip();
        PlayBodyClip(kAnimFall1, true, 1.0f);
        r.m_uFlags.v |= PF_FALLING_FAR | PF_MOVE_CLIP;
    }
    bool landed = false;
    if (!(r.m_uFlags.v & PF_FALLING_FAR)) {
        if (r.m_uFlags.v & PF_ROPE_OUT) return;
        // The snap to the ground is tried only during a short fall. Once the fall counts as far,
        // the body has to come to rest, or a contact in OnCollide has to end it.
        landed = SnapToGround(false, false, false, true);
    }
    landed = landed || IsResting();
    if (!landed) {
        if (r.m_uFlags.v & PF_FALLING_FAR) {
            const float speed = std::sqrt(Length2(GetVelocity()));
            PushPellumsAhead(speed * t.fSlideFallingSpeedCoef, t.fSlideFallingRange, false);
        }
        return;
    }
    // The check comes before the start height is cleared below.
    CheckFallDamage();
    r.m_uFlags.v |= PF_ON_GROUND;
    r.m_fFallStartY.v = 0;
    StopBodyClip();
    SetState(PELLUM_STATE_IDLE);
    r.m_uFlags2.v &= ~PF2_BACKFLIP;
    r.m_uFlags.v &= ~PF_CHUTE_CLOSED_BY_FIRE;
    if (r.m_nUtilityKind.v == WeaponKind::Rope) SelectWeapon(WeaponKind::Rope);
}

void Pellum::UpdateDrowning()
{
    Record& r = m_Rec;
    AddCollisionFlags(kCollideLandscape);
    if (PellumMan::IsCurrentPellum(this) && g_pPellumMan) g_pPellumMan->HideCountdown();
    // The drowning ends when its time is up or when the creature has sunk to height 0, whichever
    // comes first. Only then does it leave play and give up its activity.
    if (r.m_uNow.v < r.m_uStateTime.v && GetPosition()[1] > 0) return;
    StopBodyClip();
    SetState(PELLUM_STATE_IDLE);
    SetActive(false);
    RemoveActivity();
}

// Decides what a contact means from the state the creature was in. A null pOther is the landscape,
// and v is the velocity the rules for landing judge.
void Pellum::OnCollide(CollidableEntity* pOther, const float* v)
{
    Record& r = m_Rec;
    const uint32_t state = r.m_uState.v;
    bool crate = false;
    if (pOther) {
        if (g_pPellumMan && pOther == g_pPellumMan->GetPhantom()) SetVelocity(v);
        const float s = Length2(v);
        // A creature coming down from a jump may land on another body if it is slower than 150,
        // the root of 22500, and the snap finds footing there.
        if (state == PELLUM_STATE_JUMPING && v[1] < -kEps && s > 1e-10f && s < 22500.0f &&
            SnapToGround(true, false, true, true)) {
            SetVelocityXY(0, 0);
            r.m_uFlags.v |= PF_ON_GROUND;
            r.m_fFallStartY.v = 0;
        }
        crate = pOther->GetCollisionType() == kCollideCrate;
        // Only the current creature collects, and outside the tutorial only while no damage is
        // waiting for it. The turn must also be in one of the states tested below, or there must
        // be no turn logic at all.
        if (crate && PellumMan::IsCurrentPellum(this) && (BaseTutorial::GetInstance() || GetPendingDamage() < 1)) {
            const TurnLogic* turn = TurnLogic::GetInstance();
            const uint32_t ts = turn ? turn->GetState() : 0;
            if (!turn || (ts >= 4 && ts <= 8) || ts == 10) {
                Crate* collected = dynamic_cast<Crate*>(pOther);
                // Only a barrel stops the creature.
                if (!collected || collected->GetKind() != kCrateBarrel) SetVelocity(v);
                // The bodies lying on the crate are found by its position and collision record, so
                // they are woken before the collection can change either.
                WakeThoseOnTop(*pOther);
                CollectCrate(collected, true);
            }
        }
    } else if (v[1] < -kEps) {
        const float s = Length2(v);
        if (state == PELLUM_STATE_BLASTED ||
            ((state & (PELLUM_STATE_FALLING | PELLUM_STATE_ROPE_FALLING)) && (r.m_uFlags.v & PF_FALLING_FAR))) {
            const float a = XMath::Atan(std::fabs(v[0]) / -v[1]);
            // A steep, fast arrival is a hard landing: (10, -120) is about 5 degrees from the
            // vertical with a squared speed of 14500. A slower one with little sideways speed
            // becomes a slide. A fast, slanting one such as (80, -90) fits neither and keeps
            // bouncing.
            if (a < kTenDegrees && s > 10000.0f) {
                SetVelocityXY(0, 0);
                AddCollisionFlags(kCollideDonkey);
                HardLanding(v);
            } else if (std::fabs(v[0]) < 100.0f && s < 10000.0f) {
                // The slide runs at 20 to 50 in either direction: 5 becomes 20 and 70 becomes 50.
                // A purely vertical landing gets -20.
                const float speed = v[0] > kEps ? std::min(std::max(v[0], 20.0f), 50.0f) : std::min(std::max(v[0], -50.0f), -20.0f);
                // StartSlide clears the height the fall began at, so the damage is settled first.
                CheckFallDamage();
                StartSlide(speed);
            }
        } else if (!(state & (PELLUM_STATE_ON_ROPE | PELLUM_STATE_ROPE_FALLING | PELLUM_STATE_PARACHUTE)) &&
                   !(state == PELLUM_STATE_DRILLING && r.m_nStateStep.v == 2) &&
                   !(state == PELLUM_STATE_JETPACK && !(std::fabs(v[0]) < 20.0f))) {
            const float* prev = GetPreviousPosition();
            bool failed = false;
            const BaseLandscape* land = PellumGround::Land();
            const XMath::XVector3f n = land ? land->GetSurfaceNormal(prev[0], prev[1], v[0], v[1], &failed) : XMath::XVector3f{0, 0, 0};
            // A normal with y above 0.342 belongs to a slope of less than about 70 degrees. On
            // steeper ground the creature is not stopped.
            if (land && n.y > 0.342f && !failed && SnapToGround(true, false, true, true)) SetVelocityXY(0, 0);
        }
    }
    // A crate contact only reaches the rules from the jump's bounce on.
    const uint32_t now = r.m_uState.v;
    if (!crate) {
        if (now == PELLUM_STATE_ON_ROPE) {
            r.m_uFlags.v |= PF_ROPE_CONTACT;
            // On the rope a contact puts the creature back where it was before the move, so a
            // swing cannot carry it into the ground.
            SetPosition(GetPreviousPosition(), true);
        } else if (now == PELLUM_STATE_ROPE_FALLING) {
            r.m_uFlags.v |= PF_ROPE_TOUCHED;
            return;
        }
    }
    if (now == PELLUM_STATE_JUMPING) GetState().bounce.v = PellumMan::Tweaks().fPellumRestitution;
    const float speed2 = Length2(GetVelocity());
    // Below a speed of 50 the flight clip gives way to the skid, and the body's tilt is removed.
    if (now == PELLUM_STATE_BLASTED && !IsPhantom() && IsBodyClip(kAnimBlastflight) && speed2 < 2500.0f) {
        StopBodyClip();
        PlayBodyClip(kAnimSkid, true, 1.0f);
        r.m_uFlags.v |= PF_MOVE_CLIP;
        const float* o = GetOrientation();
        SetOrientationXYZ(false, o[0], o[1], 0);
    }
    // A creature scraping along under its parachute is kept at a speed of at least 15. A velocity
    // of (3, -4) has length 5 and becomes (9, -12). One at a complete stop is left alone, which
    // also avoids dividing by zero.
    if (now == PELLUM_STATE_PARACHUTE && !(r.m_uFlags.v & PF_CHUTE_CLOSING) && speed2 < 225.0f && speed2 > 0) {
        const float* vel = GetVelocity();
        const float k = 15.0f / std::sqrt(speed2);
        SetVelocityXY(vel[0] * k, vel[1] * k);
    }
}

void Pellum::OnFellOut()
{
    // In the tutorial a creature that falls out stays in play.
    if (BaseTutorial::GetInstance()) return;
    SetState(PELLUM_STATE_IDLE);
    m_Rec.m_uFlags.v &= ~PF_ACTIVE;
    GetState().flags.v &= ~kBodySubclass;
}
