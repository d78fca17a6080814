// The current creature's aiming, fire button and choice of weapon or utility: the pad turns
// the aim, the fire button starts the held weapon, and a chosen kind is armed, drawn and put
// away with the utility it may replace.
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/direct/BlowTorchRound.h"
#include "game/hud/HudMan.h"
#include "game/world/BaseMesh.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/math/XMath.h"

namespace {

using K = WeaponKind;

// The creature's own pad bits beside the shared buttons.
constexpr uint32_t kPadTouchAim = kPadAim;

// Angles are in degrees. A kamikaze turn of 45 is shown in steps of 5, so it takes nine ticks to
// catch up before the aim buttons are read again.
constexpr float kAimStep = 3.0f, kKamikazeStep = 45.0f, kKamikazeShownStep = 5.0f;
constexpr float kRaisedMuzzle = 2.5f;
constexpr float kRopeAimMax = 130.0f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr int32_t kDefaultFuse = 3;
// HUD elements: the aiming and power display and girder placement.
constexpr uint32_t kHudWeaponAim = 4, kHudPowerBar = 5, kHudGirder = 16;
constexpr uint32_t kCollideAll = 0xFFFF;

// Kinds that need a target point first.
constexpr uint64_t kTargetingKinds = K::Set({K::HomingMissile, K::AirStrike, K::ConcreteDonkey, K::BunkerBuster,
                                             K::SuperBunkerBuster, K::GasStrike, K::MarkedForDeath, K::Steal,
                                             K::NapalmStrike});
// Kinds the creature does not choose again by itself.
constexpr uint64_t kNotRemembered = kTargetingKinds | K::Set({K::Girder, K::Teleport, K::LightningStrike, K::BridgeKit});
// Kinds chosen on the rope, the jet pack or the parachute without leaving it; the parachute
// itself is only queued there, so it keeps the utility too.
constexpr uint64_t kKeepsMovementUtility =
    K::Set({K::Bazooka, K::Grenade, K::ClusterBomb, K::BananaBomb, K::Dynamite, K::Mine, K::Sheep, K::HolyHandGrenade,
            K::SentryGun, K::Totem, K::Boomerang, K::PetrolBomb, K::BuffaloOfLies, K::Electromagnet, K::Parachute,
            K::PneumaticDrill});
// Kinds fired from above the shoulder although their record does not say so.
constexpr uint64_t kLobbedKinds = K::Set({K::Grenade, K::ClusterBomb, K::BananaBomb, K::HolyHandGrenade, K::PetrolBomb});

// Null without a manager or without a current weapon, so callers test the result. The pointer is
// borrowed from the manager's own holder and must not be deleted.
Weapon* HeldWeapon() { return g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr; }

void ShowHud(uint32_t n)
{
    if (HudMan* hud = HudMan::GetInstance()) hud->ShowElement(n);
}

void HideHud(uint32_t n)
{
    if (HudMan* hud = HudMan::GetInstance()) hud->HideElement(n);
}

// A touch position of the pad from the signed byte across the screen's extent.
float TouchSpan(int8_t b, float extent) { return (float(b) / 127.0f * 0.5f + 0.5f) * extent; }

}  // namespace

// Turns the record's angles from the pad and does not touch the weapon. No limit is applied here:
// UpdateAim clamps the angle for the rope, and otherwise stores back what the weapon's SetAimAngle
// returns.
void Pellum::HandleAimInput()
{
    Record& r = m_Rec;
    if (r.m_uState.v & (PELLUM_STATE_JETPACK | PELLUM_STATE_ON_ROPE | PELLUM_STATE_PLACING_GIRDER)) return;
    float step = kAimStep;
    float& aim = r.m_fAimAngle.v;
    float& shown = r.m_fAimShown.v;
    if (r.m_nWeaponKind.v == K::Kamikaze && r.m_nUtilityKind.v != K::Rope) {
        // The kamikaze turns in eighths of a circle; what is shown catches up first.
        float& prev = r.m_fAimPrev.v;
        // m_fAimPrev chases the aim and input is ignored until they are less than 5 degrees apart.
        // With prev 0 and aim 45 it goes 5, 10 and so on up to 45, and the tick after that accepts
        // a new turn.
        if (std::fabs(prev - aim) >= kKamikazeShownStep) {
            prev += prev < aim ? kKamikazeShownStep : -kKamikazeShownStep;
            return;
        }
        step = kKamikazeStep;
    }
    // Drops any remainder under 5 degrees, and gives the next kamikaze turn its starting point
    // before the aim is changed below.
    r.m_fAimPrev.v = aim;
    const PadState& pad = r.m_Pad.v;
    uint32_t& flags = r.m_uFlags.v;
    const bool onGround = (flags & PF_ON_GROUND) != 0;
    if ((pad.uHeld & kPadTouchAim) && onGround) {
        const int8_t* a = pad.aAnalogue;
        // The two bytes are scaled differently: a[9] of 127 gives 480, while a[4] runs from -127
        // to 127 over 0 to 480, so 0 is the middle, 240. That pair gives a dx of 240.
        float dx = float(a[9]) * 480.0f / 127.0f - TouchSpan(a[4], 480.0f);
        // Mirrored for this facing, so that the angle is measured from the direction the creature
        // faces and not from a fixed side of the screen.
        if (r.m_nFacing.v == 1) dx = -dx;
        // The aim settles at minus the angle of (dx, dy). With dx 100 and dy -100 that angle is
        // -45, so an aim of 0 becomes 22.5, then 33.75, and closes in on 45.
        const float dy = float(a[10]) * 280.0f / 127.0f - TouchSpan(a[5], 280.0f);
        // Half way to the touched direction each tick, so that a held touch converges.
        aim = aim * 0.5f - XMath::Atan2(dy, dx) * kRadiansToDegrees * 0.5f;
        shown = aim;
        flags |= PF_INPUT_USED;
        r.m_bTouchAim.v.v = 1;
    } else {
        r.m_bTouchAim.v.v = 0;
    }
    // The buttons are not an alternative to touch: a step is added on top of a touched aim, and up
    // and down held together cancel out. Both angles move by the same step, so a gap between them
    // is kept.
    if ((pad.uHeld & kPadAimUp) && onGround) {
        flags |= PF_INPUT_USED;
        aim += step, shown += step;
    }
    if ((pad.uHeld & kPadAimDown) && onGround) {
        flags |= PF_INPUT_USED;
        aim -= step, shown -= step;
    }
}

// Passes position, facing and aim from the creature to the held weapon. Without a weapon nothing
// changes, not even the stored aim.
void Pellum::UpdateAim()
{
    Weapon* w = HeldWeapon();
    if (!w) return;
    Record& r = m_Rec;
    const float* p = GetPosition();
    // A weapon whose own record asks for a raised muzzle gets it unless it is the kamikaze; the
    // others get it only if they are in the lobbed set.
    const bool raised = w->IsRaisedMuzzle() ? w->m_nKind != K::Kamikaze : K::InSet(kLobbedKinds, w->m_nKind);
    const float origin[3] = {p[0], raised ? p[1] + kRaisedMuzzle : p[1], p[2]};
    w->SetFireOrigin(origin);
    // A phantom still needs the fire origin set above, but leaves the weapon's facing and aim and
    // its own record alone.
    if (IsPhantom()) return;
    w->SetFacing(r.m_nFacing.v == 1 ? 1 : 0);
    const float* o = GetOrientation();
    r.m_vHeldOrient.v = {{o[0], o[1], o[2]}};
    // On the rope the flow is reversed: the shown angle is the source, is held to 0 to 130 and
    // overwrites the aim. A step of 3 from 130 gives 133, which comes back to 130.
    if (r.m_nUtilityKind.v == K::Rope) {
        float& shown = r.m_fAimShown.v;
        shown = shown < 0.0f ? 0.0f : shown > kRopeAimMax ? kRopeAimMax : shown;
        r.m_fAimAngle.v = shown;
        w->SetAimAngle(shown);
    } else {
        // The weapon has the last word on the angle. Its answer is stored, so that the record does
        // not drift away from what the weapon uses.
        r.m_fAimAngle.v = w->SetAimAngle(r.m_fAimAngle.v);
    }
}

// Acts on a change of the button, not on its level: nothing happens while it agrees with
// PF_FIRE_HELD, which is read here but not updated. Returns 1 when the change reached the weapon,
// 0 when nothing took it, or the answer of the utility in use.
int32_t Pellum::HandleFireButton()
{
    Record& r = m_Rec;
    uint32_t& flags = r.m_uFlags.v;
    const bool fire = (r.m_Pad.v.uHeld & kPadFire) != 0;
    if (fire == ((flags & PF_FIRE_HELD) != 0)) return 0;
    // A press counts as input and a release does not. This comes before the spoiled turn test, so
    // a press is noted even when it fires nothing.
    if (fire) flags |= PF_INPUT_USED;
    if (flags & PF_TURN_SPOILED) return 0;
    // A utility in use takes the button by its own rules.
    switch (r.m_nUtilityKind.v) {
    case -1: break;
    case K::Rope: return RopeFire();
    case K::JetPack: return JetpackFire();
    case K::Parachute: return ChuteFire();
    case K::PneumaticDrill: return DrillFire();
    case K::Invisibility: return InvisibilityFire();
    case K::EmergencyTeleport: return EmergencyTeleportFire();
    default: return 0;
    }
    Weapon* w = HeldWeapon();
    if (r.m_nWeaponKind.v == -1 || !w) return 0;
    if (EndsInvisibility(w->m_nKind)) EndInvisibility();
    // A weapon that is chosen but not drawn, for example after being put away, is armed again
    // through SelectWeapon, which also draws it.
    if ((flags & PF_WEAPON_CHOSEN) && !(flags & (PF_WEAPON_DRAWN | PF_TURN_SPOILED))) SelectWeapon(r.m_nLastWeaponKind.v);
    // A jump goes on: the weapon is fired in the air.
    if (r.m_uState.v != PELLUM_STATE_JUMPING) SetState(PELLUM_STATE_USING_WEAPON);
    // Both edges are passed on: true on the press and false on the release, so the weapon can tell
    // how long the button was held.
    w->SetFireHeld(fire);
    return 1;
}

// Aim comes before fire, so a press in the same tick finds the record's angle already turned.
void Pellum::HandleTargetingInput()
{
    HandleAimInput();
    HandleFireButton();
}

// Undoes the torch's hold on the body: collisions, full gravity, and no speed left over to carry
// the creature on once it is idle. The pool may hold no torch, and the body is restored all the
// same.
void Pellum::EndBlowTorch()
{
    if (BlowTorchRound* torch = BlowTorchRound::InPool()) torch->Stop();
    StopBodyClip();
    AddCollisionFlags(kCollideAll);
    GetState().gravityScale.v = 1.0f;
    const float still[3] = {0, 0, 0};
    SetVelocity(still);
    m_Rec.m_fWalkSpeed.v = 0;
    SetState(PELLUM_STATE_IDLE);
}

// Returns 0 if the kind is refused and 1 if it is taken. The running utility is dealt with first;
// kinds below kWeapons are then armed as weapons, and the rest start a state of their own or wait
// in idle.
int32_t Pellum::SelectWeapon(int32_t kind)
{
    // Without a weapon manager there is nothing to refuse or to arm.
    WeaponMan* weapons = g_pWeaponMan;
    if (kind == -1 || (weapons && !weapons->CanUseWeapon(kind))) return 0;
    Record& r = m_Rec;
    // Read before anything is ended, because a queued parachute or drill has to put this value
    // back further down.
    const int32_t previousUtility = r.m_nUtilityKind.v;
    const int32_t ended = EndUtility(kind);
    // When EndUtility kept the movement utility (0), the remembered kind is left alone. Kinds
    // above BridgeKit skip the set test and are remembered.
    if (ended == 1 && (kind > K::BridgeKit || !K::InSet(kNotRemembered, kind))) r.m_nLastWeaponKind.v = kind;
    if (kind < K::kWeapons) {
        r.m_nPrevWeaponKind.v = r.m_nWeaponKind.v;
        // Choosing the same kind again keeps the player's fuse. A new kind resets the record and
        // the manager together, so the two do not disagree.
        if (r.m_nPrevWeaponKind.v != kind) {
            r.m_nFuseSetting.v = kDefaultFuse;
            if (weapons) weapons->m_State.m_nFuseSetting = kDefaultFuse;
        }
        // Must follow the copy to m_nPrevWeaponKind, since it overwrites m_nWeaponKind. Off a
        // movement utility it also clears PF_WEAPON_DRAWN, without which DrawWeapon below would
        // return at once.
        SetWeaponAnims(kind);
        if (kind == K::Kamikaze) {
            // Snapped to the nearest eighth of a circle.
            float& aim = r.m_fAimAngle.v;
            // An aim of 50 gives fmod(72.5, 45) - 22.5 = 5 and becomes 45; 30 gives -15 and also
            // becomes 45. The negative branch mirrors this, because fmod keeps the sign of its
            // first argument: -50 becomes -45.
            aim -= aim >= 0.0f ? std::fmod(aim + 22.5f, 45.0f) - 22.5f : std::fmod(aim - 22.5f, 45.0f) + 22.5f;
        }
        if (weapons) weapons->SelectWeaponKind(r.m_nWeaponKind.v);
        if (r.m_uFlags.v & PF_WEAPON_CHOSEN) DrawWeapon();
        const int32_t utility = r.m_nUtilityKind.v;
        // Changing between targeting kinds keeps the step already reached; coming from another
        // state starts at step 0.
        if (K::InSet(kTargetingKinds, kind))
            SetState(PELLUM_STATE_TARGETING, r.m_uState.v == PELLUM_STATE_TARGETING ? r.m_nStateStep.v : 0);
        else if (utility == K::Rope || utility == K::JetPack || utility == K::Parachute)
            r.m_nLastWeaponKind.v = utility;
        else
            SetState(PELLUM_STATE_IDLE);
        return 1;
    }
    // Clears PF_WEAPON_DRAWN, so that the DrawWeapon calls below can act, and comes before the new
    // model is set.
    PutAwayHeldWeapon();
    // Read only after EndUtility, which may have left the old state. A bit still set here means
    // the creature is still busy with that movement, so its held model stays.
    const uint32_t state = r.m_uState.v;
    const bool inUtilityMove = (state & (PELLUM_STATE_ON_ROPE | PELLUM_STATE_DRILLING | PELLUM_STATE_PARACHUTE)) != 0;
    if (!inUtilityMove) SetHeldModel(kind);
    if (weapons) weapons->ResetWeaponState();
    const float still[3] = {0, 0, 0};
    switch (kind) {
    case K::Rope:
        if (r.m_uFlags.v & PF_WEAPON_CHOSEN) DrawWeapon();
        SetState(PELLUM_STATE_IDLE);
        break;
    case K::Girder: StartGirder(1); break;
    case K::BridgeKit: StartGirder(5); break;
    case K::Teleport:
        r.m_uFlags.v |= PF_VISIBLE;
        r.m_uStateTime.v = 0;
        // Without gravity and speed the body stays where it is while the teleport is pending.
        GetState().gravityScale.v = 0;
        SetVelocity(still);
        SetState(PELLUM_STATE_TELEPORTING, 1);
        break;
    case K::Parachute:
    case K::PneumaticDrill:
        if (inUtilityMove) {
            // Queued: the next utility fire switches over.
            r.m_nUtilityKind.v = previousUtility;
            // The wish is kept as the last kind while the old utility goes on working, and no
            // weapon kind stays armed beside it.
            r.m_nLastWeaponKind.v = kind;
            r.m_nWeaponKind.v = -1;
        } else if (kind == K::Parachute) {
            SetState(PELLUM_STATE_IDLE);
        } else {
            if (r.m_uFlags.v & PF_WEAPON_CHOSEN) DrawWeapon();
            // Teleport, girder and lightning set the gravity to 0; the drill needs it back to move
            // down.
            GetState().gravityScale.v = 1.0f;
            r.m_nDrillTicks.v = 0;
            SetState(PELLUM_STATE_DRILLING, 1);
        }
        break;
    case K::SkipGo:
    case K::Surrender:
        GetState().gravityScale.v = 0;
        SetResting(true);
        SetState(kind == K::SkipGo ? PELLUM_STATE_SKIPPING : PELLUM_STATE_SURRENDERING);
        break;
    case K::LightningStrike:
        GetState().gravityScale.v = 0;
        SetVelocity(still);
        SetState(PELLUM_STATE_LIGHTNING, 1);
        break;
    default:  // the jet pack, invisibility and the emergency teleport wait for the fire button
        SetState(PELLUM_STATE_IDLE);
        break;
    }
    return 1;
}

// Decides by the current state, not by the utility kind, what has to be ended. Returns 0 if the
// new kind may be used while the movement goes on, otherwise 1. On the rope an air strike releases
// it, since that kind is not in the keeping set.
int32_t Pellum::EndUtility(int32_t kind)
{
    Record& r = m_Rec;
    int32_t result = 1;
    switch (r.m_uState.v) {
    case PELLUM_STATE_JETPACK:
    case PELLUM_STATE_ON_ROPE:
    case PELLUM_STATE_PARACHUTE:
        if (kind < K::LightningStrike && K::InSet(kKeepsMovementUtility, kind)) {
            result = 0;
        } else if (r.m_uState.v == PELLUM_STATE_JETPACK) {
            EndJetpack();
        } else if (r.m_uState.v == PELLUM_STATE_ON_ROPE) {
            ReleaseRope();
        } else {
            CloseParachute(true);
        }
        break;
    case PELLUM_STATE_DRILLING: EndDrill(); break;
    case PELLUM_STATE_TELEPORTING:
    case PELLUM_STATE_EMERGENCY_TELEPORT: EndTeleport(); break;
    case PELLUM_STATE_LIGHTNING: EndLightning(); break;
    case PELLUM_STATE_SKIPPING:
    case PELLUM_STATE_SURRENDERING: ReturnToIdle(); break;
    case PELLUM_STATE_PLACING_GIRDER: FinishGirder(); break;
    default: break;
    }
    // The utility goes with its model, but a raised white flag stays up.
    if (result == 1) SetHeldModel(-1);
    // A hook still flying goes with the utility.
    if (r.m_uFlags.v & PF_ROPE_OUT) {
        // Cleared before the release, so the flag is already down while ReleaseRope runs.
        r.m_uFlags.v &= ~PF_ROPE_OUT;
        ReleaseRope();
    }
    return result;
}

void Pellum::SetWeaponAnims(int32_t kind)
{
    Record& r = m_Rec;
    // The kind is recorded even on a movement utility, where the clips, the model and the drawn
    // flag are then left as they are.
    r.m_nWeaponKind.v = kind;
    if (IsOnMovementUtility()) return;
    SetHeldModel(-1);
    // The body is stopped only if it plays a clip of the old weapon; a walk, say, goes on. This
    // has to come before the clip table is cleared, or the old clip could no longer be recognised.
    const int32_t playing = m_pBody ? m_pBody->GetCurrentAnim() : BaseMesh::kNoAnim;
    if (playing != BaseMesh::kNoAnim)
        for (int32_t clip : m_aWeaponClip)
            if (clip == playing) {
                StopBodyClip();
                break;
            }
    // Cleared first, so that a kind without a record, or a body not yet loaded, leaves -1 in the
    // slots and not the clips of the previous weapon.
    for (int32_t& clip : m_aWeaponClip) clip = -1;
    const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(kind) : nullptr;
    if (info && m_pBody && m_pBody->IsLoaded()) {
        auto find = [this](const XString& name) { return name.IsEmpty() ? -1 : m_pBody->FindAnim(name.c_str()); };
        m_aWeaponClip[kWeaponDrawClip] = find(info->m_strDrawAnim);
        m_aWeaponClip[kWeaponAimClip] = find(info->m_strAimAnim);
        // The hold clip stands in for a missing aim clip; when there is an aim clip, its slot
        // stays -1.
        if (m_aWeaponClip[kWeaponAimClip] == -1) m_aWeaponClip[kWeaponHoldClip] = find(info->m_strHoldAnim);
        m_aWeaponClip[kWeaponFireClip] = find(info->m_strFireAnim);
        if (m_pBody->GetCurrentAnim() == BaseMesh::kNoAnim) m_pBody->PlayAnim(m_aWeaponClip[kWeaponDrawClip], 0, false, 1.0f, 0);
    }
    r.m_uFlags.v &= ~PF_WEAPON_DRAWN;
}

// Does nothing if already drawn, so it may be called repeatedly. The rope and the drill are shown
// through the creature's held mesh, other kinds through the weapon object.
void Pellum::DrawWeapon()
{
    Record& r = m_Rec;
    uint32_t& flags = r.m_uFlags.v;
    if (flags & PF_WEAPON_DRAWN) return;
    const int32_t utility = r.m_nUtilityKind.v;
    const uint32_t state = r.m_uState.v;
    if (utility == K::PneumaticDrill || utility == K::Rope) {
        flags |= PF_WEAPON_DRAWN;
        // The flag is set in any case, but a phantom shows nothing, and a rope already hanging is
        // not drawn a second time.
        const bool play = !IsPhantom() && (utility == K::PneumaticDrill || state != PELLUM_STATE_ON_ROPE);
        if (play) {
            if (m_pBody && m_pBody->GetCurrentAnim() == BaseMesh::kNoAnim)
                m_pBody->PlayAnim(m_aHeldClip[kBodyUtilityDraw], 0, false, 1.0f, 0);
            if (m_pHeld && m_pHeld->GetInstance()) {
                m_pHeld->GetInstance()->SetVisible(true);
                m_pHeld->PlayAnim(m_aHeldClip[kHeldDraw], 0, false, 1.0f, 0);
            }
        }
        if (utility == K::Rope) {
            r.m_fRopeAimBlend.v = 1.0f;
            ShowHud(kHudPowerBar);
        }
        return;
    }
    Weapon* w = HeldWeapon();
    // With no weapon, or with the creature busy on a utility, the flag stays down so that a later
    // call can still draw.
    if (!w || (state & (PELLUM_STATE_ON_ROPE | PELLUM_STATE_DRILLING | PELLUM_STATE_PARACHUTE))) {
        flags &= ~PF_WEAPON_DRAWN;
        return;
    }
    flags |= PF_WEAPON_DRAWN;
    if (IsPhantom()) return;
    w->Draw();
    if (m_pBody && m_pBody->GetCurrentAnim() == BaseMesh::kNoAnim)
        m_pBody->PlayAnim(m_aWeaponClip[kWeaponDrawClip], 0, false, 1.0f, 0);
}

// The reverse of DrawWeapon, with the same split by utility kind, so that kind must still be the
// one that was drawn.
void Pellum::PutAwayHeldWeapon()
{
    // Comes before the drawn test, so the power bar goes even when no weapon is out.
    if (!IsPhantom()) HideHud(kHudPowerBar);
    uint32_t& flags = m_Rec.m_uFlags.v;
    if (!(flags & PF_WEAPON_DRAWN)) return;
    flags &= ~PF_WEAPON_DRAWN;
    if (IsPhantom()) return;
    const int32_t utility = m_Rec.m_nUtilityKind.v;
    if (utility == K::Rope || utility == K::PneumaticDrill) {
        if (m_pHeld) {
            m_pHeld->StopAnim(true);
            if (XMeshInstance* instance = m_pHeld->GetInstance()) instance->SetVisible(false);
        }
    } else if (Weapon* w = HeldWeapon()) {
        w->PutAway();
    }
    const int32_t playing = m_pBody ? m_pBody->GetCurrentAnim() : BaseMesh::kNoAnim;
    bool held = false;
    // The body is stopped only for a weapon or utility clip, so other movement is not cut short.
    // The test against kNoAnim keeps a body that plays nothing from matching an empty slot.
    for (int32_t clip : {m_aWeaponClip[kWeaponDrawClip], m_aWeaponClip[kWeaponAimClip], m_aWeaponClip[kWeaponHoldClip],
                         m_aWeaponClip[kWeaponFireClip], m_aHeldClip[kBodyUtilityDraw], m_aHeldClip[kBodyUtilityHold]})
        held = held || (playing != BaseMesh::kNoAnim && clip == playing);
    if (held) StopBodyClip();
    HideHud(kHudWeaponAim);
}

// Holds the creature still and starts placement with count pieces, 1 for a girder and 5 for a
// bridge kit. The first position is 10 units above the creature.
void Pellum::StartGirder(int32_t count)
{
    Record& r = m_Rec;
    GetState().gravityScale.v = 0;
    SetResting(true);
    SetState(PELLUM_STATE_PLACING_GIRDER);
    const float* p = GetPosition();
    r.m_vGirderPos.v = {{p[0], p[1] + 10.0f, p[2]}};
    r.m_nGirderShape.v = 0;
    r.m_nGirdersLeft.v = count;
    r.m_uFlags.v &= ~PF_GIRDER_HELD;
    // The cursor is optional, and so is each of its arrays. Its first sprite gets the same start
    // position and shape as the record, so that what is shown matches what would be placed.
    if (XSpriteSetInstance* cursor = g_pPellumMan ? g_pPellumMan->GetGirderCursor() : nullptr) {
        if (uint8_t* enable = cursor->GetEnableArray()) enable[0] = 1;
        if (XMath::XCoord3f* at = cursor->GetPositionArray()) *at = {p[0], p[1] + 10.0f, p[2]};
        if (uint8_t* frame = cursor->GetFrameNumberArray()) frame[0] = 0;
        if (XMath::XColor4ub* colour = cursor->GetColorArray()) *colour = {0xFF, 0xFF, 0xFF, 0xFF};
    }
    ShowHud(kHudGirder);
}
