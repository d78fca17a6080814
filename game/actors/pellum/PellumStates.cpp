// The per-tick handlers of the states in which a weapon or a movement utility carries the
// creature: the fire punch's rise, the blow torch's tunnel, the kamikaze ride, a held weapon
// going off, the jet pack (and the computer player's path flight), hanging on the rope,
// placing girders, the drill and the parachute; and the starts the rounds call.
#include <algorithm>
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/NinjaRope.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/direct/BlowTorchRound.h"
#include "game/actors/weapon/Round.h"
#include "game/ai/AStarMan.h"
#include "game/data/GameData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/services/Analytics.h"
#include "game/hud/HudMan.h"
#include "game/match/MatchLink.h"
#include "game/match/MiscLogicData.h"
#include "game/match/StatsMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/Vibration.h"
#include "game/world/landscape/BaseLandscape.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/math/XMath.h"

namespace {

using K = WeaponKind;

// Stands for all sixteen low collision bits. The utilities that dig or ride clear them on every
// tick, and whatever ends the move puts them back.
constexpr uint32_t kCollideAll = 0xFFFF;
constexpr float kPi = 3.14159265f, kEps = 0.00001f;
constexpr uint32_t kPadGirderDrag = kPadGirder;
// HUD element of girder placement.
constexpr uint32_t kHudGirder = 16;
// Misc sounds.
constexpr int32_t kSoundCrateImpact = 11, kSoundSpring = 73;
// The fire punch: its rise, reach and the time it lasts.
constexpr float kPunchRise = 100.0f, kPunchReach = 10.0f, kPunchFist = 4.0f, kInFront = 2.0f;
constexpr uint32_t kPunchTime = 400;
// The blow torch: its time, the flame's reach and the ramp's step.
constexpr uint32_t kTorchTime = 4000;
constexpr float kTorchReach = 3.5f, kTorchRampStep = 0.1f, kTorchClipSpeed = 2.3f;
// The jet pack: the ground push and the speed beyond which it stops thrusting.
constexpr float kJetGroundPush = 20.0f, kJetTopSpeed = 70.0f, kJetBrake = -0.02f;
constexpr int32_t kFuelShownFrom = 99;
// The computer player's flight: its speed and how near a node counts as reached.
constexpr float kPathSpeed = 30.0f, kPathReach = 0.59999996f;
// The drill never brings pending damage above this.
constexpr int32_t kDrillDamageCap = 50;
// The parachute's fall limits (steered down, otherwise).
constexpr float kChuteFallSteered = 6.0f, kChuteFall = 3.0f, kChuteWindDrift = 12.0f;
// Per-turn statistics of girders laid.
constexpr uint32_t kGirderStatA = 5, kGirderStatB = 6;

// Null when there is no weapon manager, so callers test the result before use.
Round* PoolRound(uint32_t index) { return g_pWeaponMan ? g_pWeaponMan->GetPoolRound(index) : nullptr; }

BaseLandscape* Land() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

// Survival counts a human's punches that can finish their target.
void CountPunchersChance(const Pellum& target, int32_t damage)
{
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    MiscLogicData* misc = g_pGameDataMan ? g_pGameDataMan->GetMiscLogicData() : nullptr;
    const Pellum* current = PellumMan::GetCurrentPellum();
    // Without a current creature the punch counts as a human's.
    if (!data || !misc || data->GetLogicType() != kLogicTypeSurvival || (current && current->IsAIControlled())) return;
    if (target.GetHealth() <= damage) ++misc->Word(MiscLogicData::kPunchersChanceCount);
}

float Length2(float x, float y) { return x * x + y * y; }

}  // namespace

// Applies only to cavern landscapes. The margin grows with the creature: with a world height of
// 300 and a size of 1, the ceiling begins at 294.
bool Pellum::IsAtCeiling(float height) const
{
    const BaseLandscape* land = Land();
    return land && (land->GetFlags() & LANDSCAPE_CAVERN) && height >= land->GetWorldHeight() - 6.0f * m_Rec.m_fSize.v;
}

// Launches the rise that UpdateFirePunch follows tick by tick until the deadline or a ceiling ends
// it.
void Pellum::StartFirePunch()
{
    Record& r = m_Rec;
    const float rise[3] = {0, kPunchRise, 0};
    SetVelocity(rise);
    r.m_uStateTime.v = r.m_uNow.v + kPunchTime;
    if (IsAtCeiling(GetPosition()[1] + 2.0f)) {
        // A deadline of 0 makes the first update also the last, so a punch thrown right under a
        // ceiling still lands one blow without rising.
        r.m_uStateTime.v = 0;
        const float still[3] = {0, 0, 0};
        SetVelocity(still);
    }
    r.m_uFlags.v &= ~PF_ON_GROUND;
    // With collisions off the creature can rise through the ground that PunchAround cuts open.
    ClearCollisionFlags(kCollideAll);
    SetState(PELLUM_STATE_FIRE_PUNCH);
    PlaySpeech(14, -1, 0);  // "fireball"
}

// Each tick carries the fist 4 units above the creature and punches around it, and the tick at the
// deadline hands over to falling.
void Pellum::UpdateFirePunch()
{
    Record& r = m_Rec;
    ClearCollisionFlags(kCollideAll);
    const float* at = GetPosition();
    float p[3] = {at[0], at[1] + kPunchFist, at[2]};
    if (IsAtCeiling(p[1] + 2.0f)) {
        // Forces the end in this same tick, with the fist lowered to the creature's own height so
        // that it does not reach into the ceiling.
        r.m_uStateTime.v = 0;
        p[1] = at[1];
    }
    Round* fist = PoolRound(WeaponMan::kFirePunch);
    if (fist) fist->SetPosition(p, true);
    if (!IsPhantom()) PunchAround(p, fist);
    if (r.m_uNow.v < r.m_uStateTime.v) return;
    if (fist) fist->RemoveFromPlay();
    // The cuts of the whole rise are brought into the collision mask once, before collisions are
    // switched on again for the fall.
    if (BaseLandscape* land = Land()) land->UpdateCollisionMask();
    AddCollisionFlags(kCollideAll);
    GetState().gravityScale.v = 1.0f;
    const float still[3] = {0, 0, 0};
    SetVelocity(still);
    SetState(PELLUM_STATE_FALLING);
}

// Called on every tick of the rise, so the tests below have to keep one punch from hitting the
// same creature again and again.
void Pellum::PunchAround(const float* p, const Round* pFist)
{
    if (BaseLandscape* land = Land()) land->CutCircle(p[0], p[1], kPunchReach);
    const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(K::FirePunch) : nullptr;
    if (!g_pCollisionMan || !info) return;
    float s, c;
    // The push points 45 degrees upwards in the facing direction. At a strength of 100 that is
    // about (70.7, 70.7), with x negated for facing 0.
    XMath::SinCos(kPi / 4.0f, s, c);
    const float m = info->m_Round.m_fMinPush + (info->m_Round.m_fMaxPush - info->m_Round.m_fMinPush);
    float push[3] = {c * m, s * m, 0};
    if (m_Rec.m_nFacing.v == 0) push[0] = -push[0];
    const int32_t damage = int32_t(info->m_Round.m_fMaxDamage);
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(p, this, &count, 0, kPunchReach);
    for (int32_t i = 0; i < count; ++i) {
        CollidableEntity* e = found[i];
        const float x = e->GetPosition()[0];
        // Allows 2 units behind the fist, so a target level with it still counts as in front.
        const bool inFront = m_Rec.m_nFacing.v == 0 ? x <= p[0] + kInFront : x >= p[0] - kInFront;
        switch (e->GetCollisionType()) {
        case kCollideCreature:
        case kCollidePhantom: {
            Pellum* target = static_cast<Pellum*>(e);
            const uint32_t state = target->GetStateWord();
            // The damage added below stays pending, so on the next tick the same creature is
            // skipped here. One already blasted or sliding is left alone too.
            if (!inFront || (state & (PELLUM_STATE_BLASTED | PELLUM_STATE_SLIDING)) || target->GetPendingDamage() > 0)
                break;
            // The push grows for every creature the same punch hits.
            push[0] *= 0.5f;
            // The change carries over to later entities in the list. From (70.7, 70.7) the first
            // creature leaves (35.4, 106.1) and is blasted with 0.68 of that, about (24, 72); the
            // second leaves (17.7, 159.1).
            push[1] *= 1.5f;
            const float blast[3] = {push[0] * 0.68f, push[1] * 0.68f, 0};
            target->Blast(blast, true);
            // Counted before the damage is added, because it compares the target's health with
            // this blow alone.
            CountPunchersChance(*target, damage);
            target->AddDamage(damage, 0);
            break;
        }
        case kCollideRound:
        case kCollideGravestone:
        case kCollideMine:
            // The fist is itself a round inside the sphere and must not push itself.
            if (e != pFist) e->AddVelocity(push);
            break;
        case kCollideCrate:
        case kCollideBarrel:
            if (inFront) e->AddDamage(damage, 0);
            break;
        case kCollideSentryGun:
        case kCollideTotem: {
            e->AddDamage(damage, 0);
            const float* v = e->GetVelocity();
            // Pushed only while slower than 50, so repeated ticks cannot speed these up without
            // end.
            if (Length2(v[0], v[1]) + v[2] * v[2] < 50.0f * 50.0f) e->AddVelocity(push);
            break;
        }
        case kCollideMagnet: {
            const float weak[3] = {push[0] * 0.2f, push[1] * 0.2f, 0};
            e->AddVelocity(weak);
            break;
        }
        default: break;
        }
    }
}

// Sets the deadline and an empty ramp, and switches off gravity and collisions, so that
// UpdateBlowTorch alone moves the creature through the tunnel.
void Pellum::StartBlowTorch()
{
    Record& r = m_Rec;
    r.m_uStateTime.v = r.m_uNow.v + kTorchTime;
    r.m_fTorchRamp.v = 0;
    ClearCollisionFlags(kCollideAll);
    GetState().gravityScale.v = 0;
    const float still[3] = {0, 0, 0};
    SetVelocity(still);
    PlayBodyClip(kAnimWalkD3, true, kTorchClipSpeed);
    SetState(PELLUM_STATE_BLOWTORCH);
}

// Moves the creature, then places the flame, then looks for ground. It ends at the deadline, when
// the ground gives out, or at a ceiling.
void Pellum::UpdateBlowTorch()
{
    Record& r = m_Rec;
    if (r.m_uNow.v >= r.m_uStateTime.v) {
        EndBlowTorch();
        return;
    }
    ClearCollisionFlags(kCollideAll);
    // Crates stay touchable although everything else is passed through.
    AddCollisionFlags(kCollideCrate);
    // Reaches full strength after about ten ticks. The minimum pins it to exactly 1.0, which the
    // equality test below depends on; walking starts only then.
    r.m_fTorchRamp.v = std::min(r.m_fTorchRamp.v + kTorchRampStep, 1.0f);
    const float* at = GetPosition();
    // A copy taken before the walk, so that a step into the open can be undone below.
    const float p0[3] = {at[0], at[1], at[2]};
    const float ramp = r.m_fTorchRamp.v;
    if (ramp == 1.0f) {
        r.m_fWalkSpeed.v = r.m_nFacing.v == 0 ? -m_fWalkSpeedSetting : m_fWalkSpeedSetting;
        MoveAlongGround();
    }
    float a = r.m_fAimAngle.v;
    // Narrows angles above zero and widens those below: 60 becomes 50, and -45 becomes -62.
    a = a > 0 ? a + a * -0.16666667f : a + a * 0.37777779f;
    float s, c;
    XMath::SinCos(a * 0.017453292f, s, c);
    // The flame swings out as the ramp grows. At aim 0 it starts 3.5 straight above the creature's
    // position and ends 3.5 ahead and 3.5 above; facing 0 mirrors the x part.
    float dx = ramp * kTorchReach * (c - s);
    if (r.m_nFacing.v == 0) dx = -dx;
    const float dy = ramp * kTorchReach * (c + s) + (1.0f - ramp) * kTorchReach;
    if (BlowTorchRound* flame = BlowTorchRound::InPool()) {
        // Read again after walking, so the flame leads the new position and not the one saved in
        // p0.
        const float* q = GetPosition();
        const float to[3] = {q[0] + dx, q[1] + dy, q[2]};
        flame->SetFlamePoint(to);
    }
    if (!SnapToGround(false, false, false, true) || IsAtCeiling(GetPosition()[1])) {
        // Takes back this tick's step, so the creature ends where it last had ground.
        SetPosition(p0, true);
        EndBlowTorch();
    }
}

// Gives up gravity, speed and collisions, because from here on the position comes from the
// kamikaze round.
void Pellum::StartKamikaze()
{
    GetState().gravityScale.v = 0;
    const float still[3] = {0, 0, 0};
    SetVelocity(still);
    ClearCollisionFlags(kCollideAll);
    StopBodyClip();
    PlayBodyClip(kAnimKamikazeFly, true, 1.0f);
    SetState(PELLUM_STATE_KAMIKAZE);
}

// The round does the flying and the creature copies its position. Once the round is out of play
// the ride is over.
void Pellum::UpdateKamikaze()
{
    ClearCollisionFlags(kCollideAll);
    Round* ride = PoolRound(WeaponMan::kKamikaze);
    if (!ride || !ride->IsInPlay()) {
        EndKamikaze();
        return;
    }
    SetPosition(ride->GetPosition(), true);
    const float* o = GetOrientation();
    const float* ro = ride->GetOrientation();
    // Only the z angle follows the round, turned by a quarter circle to fit the body's clip; the
    // other two angles stay.
    SetOrientationXYZ(true, o[0], o[1], ro[2] + kPi / 2.0f);
}

void Pellum::EndKamikaze()
{
    Record& r = m_Rec;
    StopBodyClip();
    SetState(PELLUM_STATE_IDLE);
    // An already inactive creature stops here, so its health is not charged to the turn a second
    // time.
    if (!(r.m_uFlags.v & PF_ACTIVE)) return;
    GetState().gravityScale.v = 0;
    SetResting(true);
    SetCollisionEnabled(false);
    r.m_uFlags.v &= ~(PF_ACTIVE | PF_VISIBLE | PF_TURN_SPOILED | PF_GIRDERS_USED);
    // The phantom's ride changes no turn's health.
    if (!IsPhantom())
        if (TurnLogic* turn = TurnLogic::GetInstance()) turn->AddTurnHealthChange(GetHealth() - GetPendingDamage(), false);
    // Cleared only after the turn has taken the change. With health 80 and 30 pending, 50 is
    // reported, since the pending part is not included.
    GetState().health.v = 0;
    GetState().pendingDamage.v = 0;
    AddCollisionFlags(kCollideAll);
}

// Watches the weapon's fire state and returns to idle once it neither fires nor powers up. With no
// weapon at all, the kind is -1 and the creature turns idle at once.
void Pellum::UpdateUsingWeapon()
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    const Weapon* w = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    const int32_t state = w ? w->m_nFireState : kWeaponUnarmed;
    const int32_t kind = w ? w->m_nKind : -1;
    if (state == kWeaponFiring) {
        // The flag makes the clip start once per shot; without it the clip would begin anew on
        // every tick of firing.
        if (!(r.m_uFlags.v & PF_WEAPON_ANIM)) {
            r.m_uFlags.v |= PF_WEAPON_ANIM;
            if (m_pBody && m_aWeaponClip[kWeaponFireClip] >= 0)
                m_pBody->PlayAnim(m_aWeaponClip[kWeaponFireClip], 0, false, 1.0f, 0);
        }
        return;
    }
    // The Uzi's state can leave firing while its rounds are still active, so it is waited for
    // separately. That kind can only come from an existing weapon, so the manager is present when
    // it is asked.
    if (state == kWeaponPoweringUp || (kind == K::Uzi && g_pWeaponMan->IsWeaponActive())) return;
    r.m_uFlags.v &= ~PF_WEAPON_ANIM;
    GetState().gravityScale.v = 1.0f;
    SetState(PELLUM_STATE_IDLE);
    // These kinds are put away after use and must be chosen again.
    if (kind == K::Sheep || kind == K::SuperSheep || kind == K::BuffaloOfLies) {
        PutAwayHeldWeapon();
        r.m_uFlags.v &= ~PF_WEAPON_CHOSEN;
    }
}

// Returns true only when the direction really changed, so the caller plays the turning clip once.
// Facing 1 is a yaw of pi and facing 0 is a yaw of 0.
bool Pellum::FaceJetpack(int32_t facing)
{
    Record& r = m_Rec;
    if (r.m_nFacing.v == facing) return false;
    r.m_nFacing.v = facing;
    const float* o = GetOrientation();
    SetOrientationXYZ(false, o[0], facing == 1 ? kPi : 0.0f, o[2]);
    if (m_pBody)
        if (XMeshInstance* body = m_pBody->GetInstance()) {
            // Turns the body's mesh right away to match the new orientation.
            const float* turned = GetOrientation();
            const XMath::XVector3f rotation{turned[0], turned[1], turned[2]};
            body->SetRotation(&rotation, 0);
        }
    return true;
}

// The human's path: finish a turn, push off the ground, apply thrust or brake, then show fuel and
// flame. Without fuel it ends, and a computer player is sent along its path instead.
void Pellum::UpdateJetpack()
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    SetResting(false);
    r.m_uFlags.v &= ~PF_ON_GROUND;
    if (r.m_nJetFuel.v <= 0) {
        EndJetpack();
        return;
    }
    if (IsAIControlled()) {
        UpdateComputerJetpack();
        return;
    }
    // Steps 2 and 3 are turns waiting for their deadline, towards facing 0 and 1; both then return
    // to step 1.
    if (r.m_uStateTime.v < r.m_uNow.v && (r.m_nStateStep.v == 2 || r.m_nStateStep.v == 3)) {
        if (FaceJetpack(r.m_nStateStep.v == 3 ? 1 : 0)) PlayBodyClip(kAnimTurnJetpack, false, 0.0f);
        r.m_nStateStep.v = 1;
    }
    bool thrusting = false;
    if (SnapToGround(false, false, false, true)) {
        const float vy = GetVelocity()[1];
        // Tops the upward speed up to 20: at 15 it adds 5, at 20 or more nothing, and while
        // falling at most 20. It counts as thrust, so the flame burns.
        const float push[3] = {0, std::clamp(kJetGroundPush - vy, 0.0f, kJetGroundPush), 0};
        AddVelocity(push);
        thrusting = true;
    }
    const float* v = GetVelocity();
    // Thrust that would bring the speed to 70 or more is dropped for this tick: 69 plus 2 gives
    // none. Sideways the limit holds in both directions, vertically only upwards.
    float thrustX = std::fabs(v[0] + r.m_fJetThrustX.v) < kJetTopSpeed ? r.m_fJetThrustX.v : 0.0f;
    const float thrustY = v[1] + r.m_fJetThrustY.v < kJetTopSpeed ? r.m_fJetThrustY.v : 0.0f;
    float impulse[3] = {thrustX, thrustY, 0};
    // Without sideways thrust, 2 percent of the sideways speed is taken off each tick, so 70 loses
    // 1.4.
    if (std::fabs(thrustX) < kEps && std::fabs(v[0]) > kEps) impulse[0] = v[0] * kJetBrake;
    if (Length2(impulse[0], impulse[1]) > 1e-10f) AddVelocity(impulse);
    PellumMan* man = g_pPellumMan;
    if (man) {
        // The counter appears only for a creature on view and once the fuel is down to 99.
        if (r.m_nJetFuel.v <= kFuelShownFrom && (IsShown() || m_bShownHere)) {
            man->ShowCountdown();
            man->SetCountdownValue(r.m_nJetFuel.v);
            const float* p = GetPosition();
            const float at[3] = {p[0], p[1] + 12.0f, p[2]};
            man->SetCountdownPosition(at);
        } else {
            man->HideCountdown();
        }
    }
    thrusting = thrusting || std::fabs(thrustX) > kEps || std::fabs(thrustY) > kEps;
    SetJetFlame(thrusting);
}

// Acts only on a change, so clips and sounds are not restarted every tick. The state is stored
// before the phantom leaves, which keeps its record right although it shows and plays nothing.
void Pellum::SetJetFlame(bool on)
{
    if (on == m_bJetFlame) return;
    m_bJetFlame = on;
    if (IsPhantom()) return;
    if (on) {
        if (m_pHeld) m_pHeld->PlayAnim(m_aHeldClip[kHeldAfterburn], BaseMesh::kModeLoop, false, 1.0f, 0);
        if (m_apSounds[kJetStart]) m_apSounds[kJetStart]->Play();
        if (m_apSounds[kJetLoop]) m_apSounds[kJetLoop]->Play();
    } else {
        if (m_pHeld) m_pHeld->StopAnim(false);
        if (m_apSounds[kJetFinish]) m_apSounds[kJetFinish]->Play();
        if (m_apSounds[kJetLoop]) m_apSounds[kJetLoop]->Stop();
    }
}

// Steers straight at the next node of the found path with a set velocity instead of thrust, and
// hands back gravity and collisions when the path is used up.
void Pellum::UpdateComputerJetpack()
{
    Record& r = m_Rec;
    AStarMan* finder = AStarMan::GetInstance();
    AIStateStack& path = finder->m_Path;
    float vx = 0, vy = 0;
    bool flying = false;
    // Drops nodes already reached or without a position until one lies ahead, so one tick can pass
    // several.
    while (!path.IsEmpty()) {
        int32_t left = 0;
        while (path.Peek(left)) ++left;
        // Collisions are off while two or more nodes remain and partly return for the last one, so
        // the flight is not caught on the way.
        if (left >= 2)
            ClearCollisionFlags(kCollideAll);
        else
            AddCollisionFlags(1);
        float nx, ny;
        if (!finder->GetNodePosition(*path.Peek(0), &nx, &ny)) {
            path.Pop(1);
            continue;
        }
        const float* p = GetPosition();
        const float dx = nx - p[0], dy = ny - p[1];
        // Each axis moves at 30 or stands still. An offset of (4, -0.3) gives (30, 0), since less
        // than about 0.6 counts as reached.
        vx = std::fabs(dx) < kPathReach ? 0.0f : std::copysign(kPathSpeed, dx);
        vy = std::fabs(dy) < kPathReach ? 0.0f : std::copysign(kPathSpeed, dy);
        if (std::fabs(dx) < kPathReach && std::fabs(dy) < kPathReach) {
            path.Pop(1);
            continue;
        }
        flying = true;
        // Stays at 1 while more than two nodes are left, then shrinks by a fifth each tick towards
        // the end of the path.
        r.m_fJetWobble.v = left > 2 ? 1.0f : r.m_fJetWobble.v * 0.8f;
        break;
    }
    if (!flying) {
        GetState().gravityScale.v = 1.0f;
        AddCollisionFlags(kCollideAll);
        CheckCrowding();
        if (m_pHeld && m_aHeldClip[kHeldAfterburn] >= 0 && m_pHeld->GetCurrentAnim() == m_aHeldClip[kHeldAfterburn])
            m_pHeld->StopAnim(false);
        return;
    }
    if (vx > kEps) FaceJetpack(1);
    if (vx < -kEps) FaceJetpack(0);
    if (m_pHeld && m_pHeld->GetCurrentAnim() != m_aHeldClip[kHeldAfterburn])
        m_pHeld->PlayAnim(m_aHeldClip[kHeldAfterburn], BaseMesh::kModeLoop, false, 1.0f, 0);
    GetState().gravityScale.v = 0;
    const float v[3] = {vx, vy, 0};
    SetVelocity(v);
    if (const CollisionRecord* own = GetCollisionRecord()) {
        // Works on a copy, so lowering the probe by 2.5 leaves the creature's own record alone.
        // This check finds crates even while the collision flags are cleared.
        CollisionRecord probe = *own;
        probe.vCentre[1] -= 2.5f;
        TouchCratesOnPath(probe, v);
    }
}

// Goes through the 3 by 8 crate slots and reports each contact through OnCollide, as an ordinary
// collision would.
void Pellum::TouchCratesOnPath(const CollisionRecord& probe, const float* pVelocity)
{
    CrateMan* crates = CrateMan::GetInstance();
    if (!crates) return;
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t slot = 0; slot < 8; ++slot) {
            QimPtr<Crate> crate = crates->GetCrate(row, slot);
            // Needs bit 0 set and bits 2 and 3 clear, and ignores bit 1: flags 1 and 3 pass, 5 and
            // 9 do not.
            if (!crate || (crate->GetCrateFlags() & 0xD) != 1) continue;
            const CollisionRecord* box = crate->GetCollisionRecord();
            float normal[3];
            if (box && CollisionMan::GetBoxContactNormal(probe, *box, pVelocity, normal)) OnCollide(crate.get(), pVelocity);
        }
}

// The rope decides how long this state lasts: once it is no longer attached, the creature lets go.
void Pellum::UpdateOnRope()
{
    Record& r = m_Rec;
    NinjaRope* rope = g_pPellumMan ? g_pPellumMan->GetNinjaRope() : nullptr;
    if (!rope || rope->GetRopeState() != NINJAROPE_ATTACHED) {
        ReleaseRope();
        return;
    }
    if (r.m_uFlags.v & PF_BLAST_TRAIL) {
        if (m_apEffects[kBlastTrail] && m_apEffects[kBlastTrail]->IsAlive()) m_apEffects[kBlastTrail]->Stop(0, true);
        r.m_uFlags.v &= ~PF_BLAST_TRAIL;
    }
    // While the creature touches something, the rope's end is set to a point 2.5 above it;
    // swinging freely, the rope works out its wrapping instead.
    if (r.m_uFlags.v & PF_ROPE_CONTACT) {
        const float* p = GetPosition();
        rope->SetEndPoint(p[0], p[1] + 2.5f, true);
    } else {
        rope->UpdateWrap();
    }
}

// Steps in only when no clip is playing, so a one-off clip runs to its end before the holding loop
// takes over.
void Pellum::KeepHoldClips()
{
    if (m_pBody && m_pBody->GetCurrentAnim() == BaseMesh::kNoAnim)
        m_pBody->PlayAnim(m_aHeldClip[kBodyUtilityHold], BaseMesh::kModeLoop, false, 1.0f, 0);
    if (m_pHeld && m_pHeld->GetCurrentAnim() == BaseMesh::kNoAnim)
        m_pHeld->PlayAnim(m_aHeldClip[kHeldHold], BaseMesh::kModeLoop, false, 1.0f, 0);
}

// Draws the cursor and aims the camera each tick, then lays a girder on a new press of fire.
// Cursor, camera and stamp share one position, so the girder lands where it is shown.
void Pellum::UpdatePlacingGirder()
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    SetResting(true);
    KeepHoldClips();
    const float* g = r.m_vGirderPos.v.v;
    const PadState& pad = r.m_Pad.v;
    if (XSpriteSetInstance* cursor = g_pPellumMan ? g_pPellumMan->GetGirderCursor() : nullptr) {
        if (XMath::XCoord3f* at = cursor->GetPositionArray()) *at = {g[0], g[1], g[2]};
        if (uint8_t* frame = cursor->GetFrameNumberArray()) frame[0] = uint8_t(r.m_nGirderShape.v);
        if (XMath::XColor4ub* colour = cursor->GetColorArray()) {
            // Red for a place where it cannot go comes before white for dragging, and the team's
            // colour is used only when neither applies.
            if (!(r.m_uFlags.v & PF_GIRDER_VALID))
                *colour = {0xFF, 0, 0, 0xFF};
            else if (pad.uHeld & kPadGirderDrag)
                *colour = {0xFF, 0xFF, 0xFF, 0xFF};
            else if (g_pGameDataMan && r.m_nTeam.v >= 0)
                *colour = g_pGameDataMan->GetTeamColour(uint32_t(r.m_nTeam.v));
        }
    }
    if (Camera* camera = Camera::GetInstance()) {
        camera->SetTarget(g);
        camera->m_uFollowFlags |= kCameraFollow;
    }
    // Fire must be down now without the held flag set, so one long press does not lay a row of
    // girders.
    if (!(pad.uHeld & kPadFire) || (r.m_uFlags.v & PF_FIRE_HELD)) return;
    if (!(r.m_uFlags.v & PF_GIRDER_VALID)) {
        PlayMiscSound(kSoundSpring, 1);
        return;
    }
    const uint8_t shape = uint8_t(r.m_nGirderShape.v);
    if (g_pGameDataMan) g_pGameDataMan->StampGirder(shape, false, g[0], g[1]);
    if (TurnLogic* turn = TurnLogic::GetInstance()) turn->QueueGirder(shape, g[0], g[1]);
    if (!IsAIControlled()) Analytics::LogEventWithParameter("Weapon", "Utility", "Girder", false);
    const bool kit = r.m_nUtilityKind.v == K::BridgeKit;
    // A bridge kit is charged once, while its count still stands at 5, and its other girders are
    // free. A single girder is charged each time.
    if (!kit || r.m_nGirdersLeft.v == 5) {
        if (g_pWeaponMan) g_pWeaponMan->UseAmmo(kit ? K::BridgeKit : K::Girder);
        if (g_pStatsMan) {
            g_pStatsMan->TurnStats()[kGirderStatA] += 10;
            g_pStatsMan->TurnStats()[kGirderStatB] += 3;
        }
    }
    // Counted down after the charge above, which reads the old value. The last girder closes the
    // placing, and for a phantom the used-up flag is left unset.
    if (--r.m_nGirdersLeft.v == 0) {
        if (!IsPhantom()) r.m_uFlags.v |= PF_GIRDERS_USED;
        FinishGirder();
    }
    PlayMiscSound(kSoundCrateImpact, 1);
    if (!IsPhantom())
        if (Vibration* v = Vibration::GetInstance()) v->Vibrate();
}

void Pellum::FinishGirder()
{
    GetState().gravityScale.v = 1.0f;
    SetState(PELLUM_STATE_IDLE);
    StopBodyClip();
    if (g_pPellumMan) g_pPellumMan->HideGirderCursor();
    if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
    if (HudMan* hud = HudMan::GetInstance()) hud->HideElement(kHudGirder);
}

// Step 1 holds the drill until fire is held. Step 2 bites at intervals, damages what it meets and
// lowers the creature into the hole.
void Pellum::UpdateDrilling()
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    if (r.m_nStateStep.v == 1) {
        RemoveActivity();
        KeepHoldClips();
        if (r.m_uFlags.v & PF_FIRE_HELD) StartDrill();
        return;
    }
    if (r.m_nStateStep.v != 2) return;
    SetResting(false);
    GetState().bounce.v = 0.1f;
    ClearCollisionFlags(2);
    const WeaponMan* weapons = g_pWeaponMan;
    // Sets how many ticks pass between bites. A parameter of 3 gives 6, so the seventh tick bites;
    // without a weapon manager it is every third.
    const uint32_t every = weapons ? uint32_t(std::max(0, 2 * weapons->m_nDrillParamA)) : 2u;
    if (++r.m_nDrillTicks.v <= every) return;
    r.m_nDrillTicks.v = 0;
    // Tested only on biting ticks, so the drill can run a few ticks past its deadline.
    if (r.m_uNow.v >= r.m_uStateTime.v) {
        EndDrill();
        return;
    }
    const float radius = weapons ? weapons->m_fDrillParamC : 3.5f;
    const int32_t bite = weapons ? weapons->m_nDrillParamB : 2;
    // Shifts the bite sideways by up to half the radius. At radius 3.5 a draw of 0 gives -1.75 and
    // a draw of 0.5 gives 0.
    const float jitter = radius * LogicRandomFloat("DrillBite") - radius / 2.0f;
    const float* at = GetPosition();
    // The centre lies half a radius above the creature's position, so the cut reaches half a
    // radius below it, which is the distance a grounded creature is lowered further down.
    const float b[3] = {at[0] + jitter, at[1] + radius / 2.0f, 0};
    if (BaseLandscape* land = Land()) land->CutCircle(b[0], b[1], radius);
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan ? g_pCollisionMan->FindEntitiesInSphere(b, this, &count, 0, radius) : nullptr;
    for (int32_t i = 0; i < count; ++i) DrillInto(found[i], bite);
    if (r.m_uFlags.v & PF_ON_GROUND) {
        const float* p = GetPosition();
        const float down[3] = {p[0], p[1] - radius / 2.0f, p[2]};
        SetPosition(down, true);
    }
    const float* v = GetVelocity();
    // Copied before SnapToGround and put back after it, so that touching ground does not cost the
    // drill its speed.
    const float before[3] = {v[0], v[1], v[2]};
    BaseParticleEffect* dust = IsPhantom() ? nullptr : m_apEffects[kDrill].get();
    if (SnapToGround(false, false, false, true)) {
        if (dust) {
            dust->ArmStopTimers();
            const float* p = GetPosition();
            dust->SetPosition(p[0], p[1], p[2]);
        }
        SetVelocity(before);
    } else if (dust) {
        dust->CancelStopTimers();
    }
}

// Collects a crate instead of harming it; anything else takes damage up to the cap and, when
// nearly still, a push.
void Pellum::DrillInto(CollidableEntity* pOther, int32_t bite)
{
    const uint32_t type = pOther->GetCollisionType();
    if (type == kCollideCrate) {
        CollectCrate(static_cast<Crate*>(pOther), true);
        return;
    }
    const int32_t pending = pOther->GetPendingDamage();
    // With 49 pending and a bite of 2 only 1 is added, and at 50 nothing. Damage already above the
    // cap from elsewhere is left as it is.
    if (pending + bite <= kDrillDamageCap)
        pOther->AddDamage(bite, 0);
    else if (pending < kDrillDamageCap)
        pOther->AddDamage(kDrillDamageCap - pending, 0);
    const float* ov = pOther->GetVelocity();
    // Only targets slower than 2 are pushed, so one already flying off is not pushed again at each
    // bite.
    if (Length2(ov[0], ov[1]) + ov[2] * ov[2] >= 4.0f) return;
    const float* mine = GetVelocity();
    float impulse[3] = {mine[0], mine[1], mine[2]};
    // A driller that hardly moves has no speed to pass on, so the target is thrown up at 40 with a
    // random sideways part; a draw of 0 gives 10, a draw of 1 gives -10.
    if (Length2(mine[0], mine[1]) + mine[2] * mine[2] < 1.0f) {
        impulse[0] = LogicRandomFloat("DrillPush") * -20.0f + 10.0f;
        impulse[1] = 40.0f;
        impulse[2] = 0;
    }
    if (type == kCollideCreature || type == kCollidePhantom) {
        Pellum* p = static_cast<Pellum*>(pOther);
        if (p->GetStateWord() != PELLUM_STATE_BLASTED) p->Blast(impulse, true);
    } else {
        pOther->AddVelocity(impulse);
    }
}

// Handles closing first, then landing, and only then steering, fall brake and wind. The closing
// flag keeps the later parts from running while the end clip plays.
void Pellum::UpdateParachute()
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    if (r.m_uFlags.v & PF_CHUTE_CLOSING) {
        if (m_pHeld && m_aHeldClip[kHeldChuteEnd] >= 0 && m_pHeld->GetCurrentAnim() == m_aHeldClip[kHeldChuteEnd]) return;
        r.m_uFlags.v &= ~PF_CHUTE_CLOSING;
        if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
        StopBodyClip();
        SnapToGround(true, false, false, true);
        // The ground may have gone while the canopy folded, so the snap just before decides
        // between idle and falling.
        SetState(r.m_uFlags.v & PF_ON_GROUND ? PELLUM_STATE_IDLE : PELLUM_STATE_FALLING);
        if (g_pWeaponMan && !g_pWeaponMan->CanUseWeapon(K::Parachute)) EndUtility(-1);
        return;
    }
    SetResting(false);
    if (!IsPhantom()) {
        // No current clip means the opening has finished, and the loop takes over for both canopy
        // and body.
        if (m_pHeld && m_pHeld->GetCurrentAnim() == BaseMesh::kNoAnim) {
            m_pHeld->PlayAnim(m_aHeldClip[kHeldChuteLoop], BaseMesh::kModeLoop, false, 1.0f, 0);
            PlayBodyClip(kAnimParachuteLoop, true, 1.0f);
        }
    }
    const float* p = GetPosition();
    const float* prev = GetPreviousPosition();
    // A creature that has not moved on any axis since the last position is taken as landed, even
    // if the ground snap finds nothing.
    const bool still = p[0] == prev[0] && p[1] == prev[1] && p[2] == prev[2];
    if (SnapToGround(false, false, false, true) || still || IsResting()) {
        r.m_uFlags.v |= PF_ON_GROUND;
        r.m_fFallStartY.v = 0;
        CloseParachute(false);
        return;
    }
    const float* steer = r.m_vChuteSteer.v.v;
    if (Length2(steer[0], steer[1]) + steer[2] * steer[2] > kEps) AddVelocity(steer);
    const float limit = steer[1] < 0 ? kChuteFallSteered : kChuteFall;
    const float fall = -GetVelocity()[1];
    if (fall > limit) {
        // Takes off 4 percent of the excess each tick. Falling at 13 with a limit of 3 gives an
        // upward 0.4, so the descent slows smoothly.
        const float brake[3] = {0, (fall - limit) * 2.0f * 0.02f, 0};
        AddVelocity(brake);
    }
    const float wind = MatchLink::GetWind() * 150.0f * 0.1f;
    const float vx = GetVelocity()[0];
    // The wind draws the sideways speed towards its own by 4 percent of the gap each tick, but
    // only while the player does not steer sideways.
    if (std::fabs(steer[0]) < kEps && std::fabs(wind - vx) > kEps) {
        const float drift[3] = {(wind - vx) * 2.0f * 0.02f, 0, 0};
        AddVelocity(drift);
    }
    const float* v = GetVelocity();
    // Comes last, so that steering and drift are both bounded to 12 around the wind's speed. A
    // wind of 0.4 becomes 6 and allows -6 to 18.
    const float clamped[3] = {std::clamp(v[0], wind - kChuteWindDrift, wind + kChuteWindDrift), v[1], v[2]};
    SetVelocity(clamped);
}
