// The creature's side of the utilities it uses itself: the jet pack's start, flight controls,
// end and drawn wobble; the drill; the parachute; the girder cursor; the team utilities
// (invisibility, the emergency teleport) and what a lightning bolt does to what it strikes.
#include <cmath>
#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/direct/ElectromagnetRound.h"
#include "game/actors/weapon/rounds/MineRound.h"
#include "game/actors/weapon/direct/SentryGun.h"
#include "game/actors/weapon/animals/SheepRound.h"
#include "game/actors/weapon/direct/TotemRound.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/services/Analytics.h"
#include "game/hud/HudMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/Vibration.h"
#include "game/world/landscape/BaseLandscape.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "game/match/NetiPhoneTrophies.h"
#include "src/app/TaskManager.h"
#include "src/app/input/InputService.h"
#include "src/app/input/XInputDeviceManagerIPhone.h"

namespace {

using K = WeaponKind;

constexpr uint32_t kCollideAll = 0xFFFF;
// The pad bits the utilities read beside the shared ones; the girder's set is in the released
// word.
constexpr uint32_t kPadUtilityFire = kPadFuse, kPadThrustUp = kPadTwoFingers, kPadChuteUp = kPadUp,
                   kPadChuteDown = kPadDown, kPadGirderDrag = kPadGirder, kPadGirderSet = kPadAnyTouch;
// HUD elements: a utility's fire control and the jet pack's.
constexpr uint32_t kHudUtilityFire = 15, kHudJetPack = 18;
constexpr float kJetStep = 0.4f, kJetMaxX = 8.0f;
constexpr int32_t kFullFuel = 300;
// Misc sounds.
constexpr int32_t kSoundEmergencyTeleport = 109;
// The touch modes of the screen while flying and after.
constexpr uint32_t kGestureFlight = 0, kGestureNormal = 4;

void ShowHud(uint32_t n)
{
    if (HudMan* hud = HudMan::GetInstance()) hud->ShowElement(n);
}

void HideHud(uint32_t n)
{
    if (HudMan* hud = HudMan::GetInstance()) hud->HideElement(n);
}

void SetGestureMode(uint32_t mode)
{
    IXInputDeviceManager* devices = g_pInputService ? g_pInputService->GetDeviceManager() : nullptr;
    if (devices && devices->GetClass() == XInputDeviceManagerIPhone::GetClassObject())
        static_cast<XInputDeviceManagerIPhone*>(devices)->SetGestureMode(mode);
}

bool CanUse(int32_t kind) { return !g_pWeaponMan || g_pWeaponMan->CanUseWeapon(kind); }

// The sheep in play takes the fire press of the jet pack and the parachute.
SheepRound* SheepInPlay()
{
    Round* sheep = g_pWeaponMan ? g_pWeaponMan->GetPoolRound(WeaponMan::kSheep) : nullptr;
    return sheep && sheep->IsInPlay() ? static_cast<SheepRound*>(sheep) : nullptr;
}

// Upper halves of a float in two pad bytes.
float TouchFloat(int8_t high, int8_t low)
{
    const uint32_t bits = uint32_t(uint8_t(high)) << 24 | uint32_t(uint8_t(low)) << 16;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// One axis of the girder cursor's drag.
bool DragAxis(float e, float& speed, float& coordinate)
{
    if (std::fabs(e) <= 0.1f) {
        speed = 0;
        return false;
    }
    e += e > 0 ? -0.1f : 0.1f;
    speed = e * 7.5f * 0.5f + speed * 0.5f;
    coordinate += speed;
    return true;
}

}  // namespace

void Pellum::LogUtility(const char* pName) const
{
    if (!IsAIControlled() && !IsPhantom()) Analytics::LogEventWithParameter("Weapon", "Utility", pName, false);
}

void Pellum::HoldDropWeapon()
{
    for (int32_t kind : {K::Dynamite, K::Mine, K::Bazooka}) {
        if (!CanUse(kind)) continue;
        if (g_pWeaponMan) g_pWeaponMan->SelectWeaponKind(kind);
        SetWeaponAnims(kind);
        return;
    }
}

int32_t Pellum::JetpackFire()
{
    Record& r = m_Rec;
    if (!(r.m_Pad.v.uHeld & kPadFire)) return 0;
    if (r.m_uState.v == PELLUM_STATE_JETPACK) {
        EndJetpack();
    } else if (SheepRound* sheep = SheepInPlay()) {
        sheep->Trigger(true);
    } else if (r.m_nJetFuel.v > 0 && CanUse(K::JetPack)) {
        StartJetpack();
        HoldDropWeapon();
        LogUtility("JetPack");
    }
    return 1;
}

void Pellum::StartJetpack()
{
    Record& r = m_Rec;
    UseTeamAmmo(K::JetPack);
    r.m_nJetFuel.v = kFullFuel;
    r.m_bFuelTick.v.v = 1;
    GetState().gravityScale.v = 0.6f;
    GetState().bounce.v = 0.25f;
    PutAwayHeldWeapon();
    if (m_pHeld) {
        m_pHeld->LoadMesh();
        ColourHands(m_pHeld->GetInstance());
        m_pHeld->PlayAnim(m_aHeldClip[kHeldDraw], 0, false, 1.0f, 0);
    }
    PlayBodyClip(kAnimFireJetpack, false, 1.0f);
    SetState(PELLUM_STATE_JETPACK);
    if (IsAIControlled()) {
        r.m_fJetWobble.v = 0;
        ClearCollisionFlags(kCollideAll);
    } else if (!IsPhantom()) {
        if (Vibration* v = Vibration::GetInstance()) v->Vibrate();
        ShowHud(kHudUtilityFire);
        ShowHud(kHudJetPack);
    }
    SetGestureMode(kGestureFlight);
    // A creature standing in a dent can lift off.
    if (const CollisionRecord* own = GetCollisionRecord())
        if (BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr)
            land->CutCircle(own->vCentre[0], own->vCentre[1], 4.5f);
}

void Pellum::EndJetpack()
{
    Record& r = m_Rec;
    GetState().gravityScale.v = 1.0f;
    GetState().bounce.v = PellumMan::Tweaks().fPellumRestitution;
    if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
    StopBodyClip();
    if (g_pPellumMan) g_pPellumMan->HideCountdown();
    PlayBodyClip(kAnimFall3, true, 1.0f);
    r.m_uFlags.v |= PF_MOVE_CLIP;
    m_bJetFlame = false;
    if (m_apSounds[kJetLoop]) m_apSounds[kJetLoop]->Stop();
    r.m_nJetFuel.v = kFullFuel;
    r.m_bFuelTick.v.v = 1;
    SetState(PELLUM_STATE_FALLING);
    SetResting(false);
    // The fall is judged at rest afresh, not by the quiet ticks of the hover.
    GetState().quietTicks.v = 0;
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (teams && r.m_nTeam.v >= 0 && teams->GetAmmo(uint32_t(r.m_nTeam.v), uint32_t(K::JetPack)) == 0) {
        // The jet pack is used up: it leaves the selection.
        SelectWeapon(r.m_nWeaponKind.v);
        SetState(PELLUM_STATE_FALLING);
        PutAwayHeldWeapon();
        if (IsAIControlled()) AddCollisionFlags(kCollideAll);
    }
    r.m_fFallStartY.v = 0;
    HideHud(kHudUtilityFire);
    HideHud(kHudJetPack);
    SetGestureMode(kGestureNormal);
}

void Pellum::HandleJetpackInput()
{
    Record& r = m_Rec;
    if (HandleFireButton()) return;
    const uint32_t held = r.m_Pad.v.uHeld;
    uint32_t& flags = r.m_uFlags.v;
    const bool left = (held & kPadLeft) != 0, right = (held & kPadRight) != 0;
    auto countFuel = [&r] {
        if (r.m_bFuelTick.v.v) {
            --r.m_nJetFuel.v;
            r.m_bFuelTick.v.v = 0;
        } else {
            r.m_bFuelTick.v.v = 1;
        }
    };
    auto turn = [this, &r](int32_t facing, int32_t step) {
        if (r.m_nFacing.v != facing || r.m_nStateStep.v == 2 || r.m_nStateStep.v == 3) return;
        PlayBodyClip(kAnimTurnJetpack, false, 1.0f);
        r.m_uStateTime.v = r.m_uNow.v + m_uJetTurnTime;
        r.m_nStateStep.v = step;
    };
    if (left) {
        flags |= PF_MOVED | PF_INPUT_USED;
        turn(1, 2);
        r.m_fJetThrustX.v = std::fmax(r.m_fJetThrustX.v - kJetStep, -kJetMaxX);
    } else if (right) {
        flags |= PF_MOVED | PF_INPUT_USED;
        turn(0, 3);
        r.m_fJetThrustX.v = std::fmin(r.m_fJetThrustX.v + kJetStep, kJetMaxX);
    } else {
        r.m_fJetThrustX.v = 0;
    }
    if (left || right) countFuel();
    if (left || right || (held & kPadThrustUp)) {
        flags |= PF_MOVED | PF_INPUT_USED;
        float& y = r.m_fJetThrustY.v;
        if (left && right)
            y = std::fmin(std::fmax(y, 4.0f) + 2.0f, 12.0f);
        else
            y = std::fmin(std::fmax(y, 2.0f) + 1.0f, 6.0f);
        countFuel();
    } else {
        r.m_fJetThrustY.v = 0;
    }
    const bool utilityFire = (held & kPadUtilityFire) != 0;
    if (utilityFire == ((flags & PF_UTILITY_FIRE_HELD) != 0)) return;
    if (utilityFire)
        flags |= PF_UTILITY_FIRE_HELD;
    else
        flags &= ~PF_UTILITY_FIRE_HELD;
    if (r.m_nLastWeaponKind.v == K::PneumaticDrill) {
        EndJetpack();
        SelectWeapon(K::PneumaticDrill);
        StartDrill();
        return;
    }
    FireFromMovementUtility(utilityFire, false);
}

void Pellum::FireFromMovementUtility(bool pressed, bool chute)
{
    Weapon* w = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    if (!w) return;
    HideHud(kHudUtilityFire);
    if (chute)
        w->FireFromChute(pressed);
    else
        w->FireFromJetpack(pressed);
    if (EndsInvisibility(w->m_nKind)) EndInvisibility();
    if (!IsAIControlled()) NetiPhoneTrophies::SetHumanFiredFlag();
}

float Pellum::JetNoise(int32_t n)
{
    const uint32_t m = uint32_t(n) ^ (uint32_t(n) << 13);
    const uint32_t v = (m * (m * m * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
    return 1.0f - float(v) / 1073741824.0f;
}

float Pellum::JetSmooth(float u)
{
    const float whole = std::floor(u);
    const float f = u - whole;
    const int32_t i = int32_t(whole);
    constexpr float kPi = 3.14159265f;
    const float x = f < 0.5f ? kPi * f : kPi * (1.0f - f);
    const float c0 = 1.0f + x * x * (0.03705f * x * x - 0.4967f);
    const float c = f < 0.5f ? c0 : -c0;
    const float w = (1.0f - c) / 2.0f;
    return JetNoise(i + 1) * w + JetNoise(i) * (1.0f - w);
}

void Pellum::GetJetWobble(uint32_t clock, float* pX, float* pY) const
{
    *pX = *pY = 0;
    if (m_Rec.m_uState.v != PELLUM_STATE_JETPACK || !IsAIControlled()) return;
    const float a = m_Rec.m_fJetWobble.v;
    const float t = std::fabs(float(clock) / 1000.0f);
    const float t2 = std::fabs(float(clock) / 1000.0f + 10.0f);
    *pX = 3.0f * a * JetSmooth(t) + 1.5f * a * JetSmooth(2.0f * t);
    *pY = 4.0f * a * JetSmooth(t2) + 2.0f * a * JetSmooth(2.0f * t2);
}

uint32_t Pellum::EngineClock() { return g_pTaskManager ? g_pTaskManager->GetCurrentTime() : 0; }

int32_t Pellum::DrillFire()
{
    Record& r = m_Rec;
    if (!(r.m_Pad.v.uHeld & kPadFire)) return 0;
    if (r.m_uState.v == PELLUM_STATE_DRILLING) {
        if (r.m_nStateStep.v == 1) {
            EndInvisibility();
            StartDrill();
            LogUtility("Drill");
        } else {
            EndDrill();
        }
    } else if (CanUse(K::PneumaticDrill)) {
        GetState().gravityScale.v = 1.0f;
        r.m_nDrillTicks.v = 0;
        SetState(PELLUM_STATE_DRILLING);
        StartDrill();
    }
    return 1;
}

void Pellum::StartDrill()
{
    Record& r = m_Rec;
    m_Steps.Add("StartDrill");
    r.m_nStateStep.v = 2;
    UseTeamAmmo(K::PneumaticDrill);
    r.m_uStateTime.v = r.m_uNow.v + uint32_t(g_pWeaponMan ? g_pWeaponMan->m_nDrillTime : 4000);
    if (m_pHeld) m_pHeld->PlayAnim(m_aHeldClip[kHeldFire], BaseMesh::kModeLoop, false, 1.0f, 0);
    StopBodyClip();
    PlayBodyClip(kAnimFireDrill, true, 1.0f);
    if (!IsPhantom()) {
        if (BaseParticleEffect* dust = m_apEffects[kDrill].get()) {
            const float* p = GetPosition();
            dust->SetPosition(p[0], p[1], p[2]);
            dust->Start(1);
        }
        if (m_apSounds[kDrillLoop]) m_apSounds[kDrillLoop]->Play();
    }
}

void Pellum::EndDrill()
{
    Record& r = m_Rec;
    // Dug in: the turn is over.
    if (r.m_nStateStep.v == 2) {
        CheckCrowding();
        if (!IsPhantom()) r.m_uFlags.v |= PF_TURN_SPOILED;
    }
    GetState().bounce.v = PellumMan::Tweaks().fPellumRestitution;
    GetState().gravityScale.v = 1.0f;
    SetState(PELLUM_STATE_IDLE);
    r.m_fFallStartY.v = 0;
    r.m_uFlags.v &= ~PF_FALLING_FAR;
    if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
    StopBodyClip();
    if (m_apEffects[kDrill] && m_apEffects[kDrill]->IsAlive()) m_apEffects[kDrill]->Stop(0, true);
    if (m_apSounds[kDrillLoop]) m_apSounds[kDrillLoop]->Stop();
}

bool Pellum::CheckCrowding()
{
    m_Steps.Add("CheckCrowding");
    const float* p = GetPosition();
    const float size = m_Rec.m_fSize.v;
    const float centre = p[1] + 2.5f * size;
    int32_t count = 0;
    Pellum** near = g_pPellumMan ? g_pPellumMan->FindPellumsInRange(p, &count, this, 6.0f) : nullptr;
    bool crowded = false;
    for (int32_t i = 0; i < count; ++i) {
        Pellum* other = near[i];
        const float* q = other->GetPosition();
        const float otherCentre = q[1] + 2.5f * other->GetSize();
        if (q[0] < p[0] - 2.0f * size || q[0] > p[0] + 2.0f * size || std::fabs(otherCentre - centre) > 5.0f * size)
            continue;
        other->SetFlags(PF_CROWDED);
        other->ClearCollisionFlags(kCollideCreature);
        crowded = true;
    }
    if (crowded) {
        m_Rec.m_uFlags.v |= PF_CROWDED;
        ClearCollisionFlags(kCollideCreature);
    } else {
        m_Rec.m_uFlags.v &= ~PF_CROWDED;
        AddCollisionFlags(kCollideCreature);
    }
    return crowded;
}

int32_t Pellum::ChuteFire()
{
    Record& r = m_Rec;
    if (!(r.m_Pad.v.uHeld & kPadFire)) return 0;
    if (r.m_uState.v == PELLUM_STATE_PARACHUTE) {
        CloseParachute(false);
        r.m_uFlags.v |= PF_CHUTE_CLOSED_BY_FIRE;
    } else if (SheepRound* sheep = SheepInPlay()) {
        sheep->Trigger(true);
    } else if (!(r.m_uFlags.v & PF_ON_GROUND)) {
        OpenParachute();
        HoldDropWeapon();
        LogUtility("Parachute");
    }
    return 1;
}

void Pellum::OpenParachute()
{
    Record& r = m_Rec;
    m_Steps.Add("OpenParachute");
    GetState().gravityScale.v = 0.1f;
    GetState().windFactor.v = 0.1f;
    const float* v = GetVelocity();
    const float slowed[3] = {v[0] * 0.25f, v[1] > 0 ? 0.0f : v[1] * 0.25f, v[2] * 0.25f};
    SetVelocity(slowed);
    r.m_vChuteSteer.v = {{0, 0, 0}};
    r.m_fFallStartY.v = 0;
    r.m_uFlags.v &= ~(PF_CHUTE_CLOSING | PF_CHUTE_CLOSED_BY_FIRE);
    if (!IsPhantom()) {
        UseTeamAmmo(K::Parachute);
        if (m_pHeld) {
            m_pHeld->LoadMesh();
            m_pHeld->PlayAnim(m_aHeldClip[kHeldChuteStart], 0, false, 1.0f, 0);
            ColourHands(m_pHeld->GetInstance());
        }
        StopBodyClip();
        PlayBodyClip(kAnimParachuteStart, false, 1.0f);
        ShowHud(kHudUtilityFire);
    }
    SetState(PELLUM_STATE_PARACHUTE);
}

void Pellum::CloseParachute(bool immediately)
{
    Record& r = m_Rec;
    HideHud(kHudUtilityFire);
    GetState().gravityScale.v = 1.0f;
    GetState().windFactor.v = 0;
    r.m_fFallStartY.v = GetPosition()[1];
    if (IsPhantom() || immediately) {
        if (!IsPhantom() && m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
        SetState(r.m_uFlags.v & PF_ON_GROUND ? PELLUM_STATE_IDLE : PELLUM_STATE_FALLING);
        if (!CanUse(K::Parachute)) EndUtility(-1);
    } else {
        PlayBodyClip(kAnimParachuteEnd, false, 1.0f);
        if (m_pHeld) m_pHeld->PlayAnim(m_aHeldClip[kHeldChuteEnd], 0, false, 1.0f, 0);
        r.m_uFlags.v |= PF_CHUTE_CLOSING;
    }
    r.m_uFlags.v &= ~PF_CHUTE_CLOSED_BY_FIRE;
}

void Pellum::HandleChuteInput()
{
    Record& r = m_Rec;
    if (HandleFireButton()) return;
    const uint32_t held = r.m_Pad.v.uHeld;
    uint32_t& flags = r.m_uFlags.v;
    Vec3& steer = r.m_vChuteSteer.v;
    steer = {{0, 0, 0}};
    if (held & (kPadLeft | kPadRight)) {
        steer.v[0] = held & kPadLeft ? -0.8f : 0.8f;
        flags |= PF_MOVED | PF_INPUT_USED;
    }
    if (held & kPadChuteUp) {
        steer.v[1] = 0.3f;
        flags |= PF_MOVED | PF_INPUT_USED;
    } else if (held & kPadChuteDown) {
        steer.v[1] = -0.3f;
    }
    const bool utilityFire = (held & kPadUtilityFire) != 0;
    uint32_t& flags2 = r.m_uFlags2.v;
    if (utilityFire == ((flags2 & PF2_CHUTE_FIRE_HELD) != 0)) return;
    if (utilityFire)
        flags2 |= PF2_CHUTE_FIRE_HELD;
    else
        flags2 &= ~PF2_CHUTE_FIRE_HELD;
    if (r.m_nLastWeaponKind.v == K::PneumaticDrill) {
        CloseParachute(true);
        SelectWeapon(K::PneumaticDrill);
        StartDrill();
        return;
    }
    FireFromMovementUtility(utilityFire, true);
}

void Pellum::HandleGirderInput()
{
    Record& r = m_Rec;
    const PadState& pad = r.m_Pad.v;
    uint32_t& flags = r.m_uFlags.v;
    float* cursor = r.m_vGirderPos.v.v;
    float* drag = r.m_vGirderDrag.v.v;
    const int8_t* a = pad.aAnalogue;
    if (pad.uHeld & kPadGirderDrag) {
        const float ex = (float(a[4]) + 127.0f) / 256.0f - float(a[11]) / 127.0f;
        const float ey = (float(a[5]) + 127.0f) / 256.0f - float(a[12]) / 127.0f;
        for (const bool moved : {DragAxis(ex, drag[0], cursor[0]), DragAxis(ey, drag[1], cursor[1])})
            if (moved) {
                flags |= PF_INPUT_USED;
                r.m_bGirderTap.v.v = 0;
            }
    } else if (pad.uReleased & kPadGirderSet) {
        drag[0] = drag[1] = 0;
        // A touch that is no point (from a hostile peer) leaves the cursor where it is.
        const float x = TouchFloat(a[6], a[2]), y = TouchFloat(a[7], a[3]);
        if (std::isfinite(x) && std::isfinite(y)) cursor[0] = x, cursor[1] = y;
    }
    const bool heldNow = (pad.uHeld & (kPadUtilityFire | kPadGirderDrag)) != 0;
    if ((pad.uHeld & kPadUtilityFire) || ((pad.uHeld & kPadGirderDrag) != 0) != ((flags & PF_GIRDER_HELD) != 0)) {
        if (heldNow) {
            r.m_bGirderTap.v.v = 1;
            flags |= PF_GIRDER_HELD | PF_INPUT_USED;
        } else {
            flags &= ~PF_GIRDER_HELD;
            if (r.m_bGirderTap.v.v) r.m_nGirderShape.v = (r.m_nGirderShape.v + 1) % 8;
        }
    }
    bool valid = false;
    if (g_pGameDataMan) {
        const uint32_t shape = uint32_t(r.m_nGirderShape.v);
        float x = cursor[0], y = cursor[1];
        valid = g_pGameDataMan->CanPlaceGirder(shape, &x, &y, cursor[0], cursor[1]);
        if (x != cursor[0] || y != cursor[1]) {
            cursor[0] = x, cursor[1] = y;
            valid = g_pGameDataMan->CanPlaceGirder(shape, &x, &y, cursor[0], cursor[1]);
        }
    }
    if (valid)
        flags |= PF_GIRDER_VALID;
    else
        flags &= ~PF_GIRDER_VALID;
}

int32_t Pellum::InvisibilityFire()
{
    Record& r = m_Rec;
    if (!(r.m_Pad.v.uHeld & kPadFire)) return 0;
    UseTeamAmmo(K::Invisibility);
    // The manager plays the vanishing sound once for the team.
    if (g_pPellumMan) g_pPellumMan->MakeTeamInvisible(r.m_nTeam.v);
    if (!IsPhantom())
        if (HudMan* hud = HudMan::GetInstance()) {
            const XString text = g_pTextMan ? g_pTextMan->GetText("FEText.Comm.Invisibility.Fired") : XString();
            const XString team = g_pGameDataMan && r.m_nTeam.v >= 0 ? g_pGameDataMan->GetTeamNameId(uint32_t(r.m_nTeam.v))
                                                                    : XString();
            hud->ShowMessage(TextMan::ReplaceParam(text.c_str(), "TeamName", team.c_str()).c_str());
        }
    LogUtility("Invisibility");
    return 1;
}

int32_t Pellum::EmergencyTeleportFire()
{
    Record& r = m_Rec;
    if (!(r.m_Pad.v.uHeld & kPadFire)) return 0;
    UseTeamAmmo(K::EmergencyTeleport);
    if (g_pPellumMan) g_pPellumMan->EmergencyTeleportTeam(r.m_nTeam.v);
    if (!IsPhantom()) PlayMiscSound(kSoundEmergencyTeleport, 0);
    LogUtility("Emergency Teleport");
    return 1;
}

void Pellum::LightningHit(CollidableEntity* pEntity)
{
    switch (pEntity->GetCollisionType()) {
    case kCollideCreature: pEntity->AddDamage(-30, 0); break;
    case kCollideCrate:
    case kCollideBarrel: pEntity->AddDamage(100, 0); break;
    case kCollideGravestone: ReviveFromGravestone(static_cast<Gravestone*>(pEntity)); break;
    default:
        // Electromagnets, mines, sentry guns and totems react by their own rules.
        OnLightningStruck(pEntity);
        break;
    }
}

void Pellum::OnLightningStruck(CollidableEntity* pEntity)
{
    const uint32_t type = pEntity->GetCollisionType();
    // A bolt sets a mine off as a creature coming near it would.
    if (type == kCollideMine) {
        if (auto* mine = dynamic_cast<MineRound*>(pEntity)) mine->SetOff(m_Rec.m_uNow.v, nullptr);
        return;
    }
    // A bolt on an enemy gun wins it over; one on a totem destroys it.
    if (type == kCollideSentryGun) {
        if (SentryGun* gun = dynamic_cast<SentryGun*>(pEntity); gun && gun->GetTeam() != GetTeam()) gun->SetTeam(GetTeam(), true);
        return;
    }
    if (type == kCollideTotem) {
        if (TotemRound* totem = dynamic_cast<TotemRound*>(pEntity)) totem->Destroy();
        return;
    }
    ElectromagnetRound* magnet = type == kCollideMagnet ? dynamic_cast<ElectromagnetRound*>(pEntity) : nullptr;
    if (!magnet) return;
    // A bolt on a magnet runs it for another five turns.
    if (magnet) magnet->Recharge();
    ++m_nStrikeHooks;
    m_uLastStrikeHook = type;
}

void Pellum::ReviveFromGravestone(Gravestone* pGrave)
{
    Pellum* owner = g_pPellumMan ? g_pPellumMan->GetPellum(pGrave->GetOwnerIndex()) : nullptr;
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (!owner || !teams || owner->GetTeam() < 0 || teams->GetTeamHealth(uint32_t(owner->GetTeam())) == 0) return;
    float at[3];
    std::memcpy(at, pGrave->GetPosition(), sizeof at);
    pGrave->Remove();
    if (!owner->IsActive()) owner->SetActive(true);
    owner->SetPosition(at, true);
    owner->GetState().health.v = 0;
    owner->AddDamage(-30, 0);
    owner->ResetTurnState();
    owner->SetState(PELLUM_STATE_IDLE);
    owner->AddCollisionFlags(kCollideAll);
    owner->SnapToGround(true, false, false, true);
}
