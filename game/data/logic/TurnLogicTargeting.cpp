// The Targeting state: the target point of the targeted weapons placed by dragging the reticule
// or touching the landscape, checked against the weapon's rules and confirmed into the weapon
// manager; and the markers that show it.
#include <bit>
#include <cmath>
#include <cstring>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/CameraLevelBox.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/framework/AppLink.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "src/app/AppRandom.h"

namespace {

constexpr int32_t kAirStrike = 6;
constexpr int32_t kGasStrike = 21;
constexpr int32_t kMarkedForDeath = 26;
constexpr int32_t kSteal = 32;
constexpr int32_t kNapalmStrike = 35;
constexpr int32_t kTeleport = 40;
constexpr int32_t kLightningStrike = 45;
constexpr uint32_t kCrateType = 8;
constexpr float kMarkRange = 10.0f;
constexpr float kTeleportClearance = 3.0f;
constexpr uint32_t kPanButtons = kPadLeft | kPadRight | kPadUp | kPadDown;

bool IsStrike(int32_t kind) { return kind == kAirStrike || kind == kGasStrike || kind == kLightningStrike || kind == kNapalmStrike; }

// Without a pellum manager the kind is -1, which matches no special weapon and so falls under the
// default rules.
int32_t CurrentWeaponKind()
{
    const PellumMan* pm = PellumMan::GetInstance();
    return pm ? pm->GetCurrentWeaponKind() : -1;
}

bool IsTargetable(const Pellum* p) { return p && (p->GetFlags() & PF_ACTIVE) && p->IsShown(); }

// A targetable creature within the mark range of the point, of another team than the thief's
// when one is given.
bool IsCreatureNear(const float* pPoint, const Pellum* pThief)
{
    const PellumMan* pm = PellumMan::GetInstance();
    for (uint32_t i = 0; pm && i < pm->GetNumPellums(); ++i) {
        const Pellum* p = pm->GetPellum(i);
        if (!IsTargetable(p) || (pThief && p->GetTeam() == pThief->GetTeam())) continue;
        // Only x and y count, and the edge is included: a creature 6 across and 8 up is exactly 10
        // away and still qualifies. With no thief given, the current pellum itself can be the
        // match.
        const float dx = p->GetPosition()[0] - pPoint[0], dy = p->GetPosition()[1] - pPoint[1];
        if (dx * dx + dy * dy <= kMarkRange * kMarkRange) return true;
    }
    return false;
}

// Pads carry a world coordinate as the two upper bytes of its float.
float TouchCoordinate(const int8_t* pAnalogue, uint32_t low, uint32_t high)
{
    // The casts to unsigned stop a negative byte from spreading its sign over the other bits. High
    // 0x42 and low 0x48 give 0x42480000, which is 50.0; with the lower mantissa bits gone, values
    // between 32 and 64 come in steps of 0.25.
    const uint32_t bits = uint32_t{static_cast<uint8_t>(pAnalogue[high])} << 24 | uint32_t{static_cast<uint8_t>(pAnalogue[low])} << 16;
    return std::bit_cast<float>(bits);
}

// One axis of the steering: the touch's distance from the reticule on the screen, less a dead
// zone, eases the pan speed, which moves the coordinate within the level. Whether it moved.
bool Steer(float offset, float deadZone, float& speed, float& coordinate, int axis)
{
    if (!(std::fabs(offset) > deadZone)) {
        speed = 0.0f;
        return false;
    }
    // Taking the dead zone off makes the speed start from zero at its edge. An offset of 0.25 with
    // a zone of 0.05 leaves 0.2: the speed is 1.125 on the first call, 1.6875 on the second, and
    // settles towards 2.25.
    offset += offset > 0.0f ? -deadZone : deadZone;
    speed = offset * 11.25f * 0.5f + speed * 0.5f;
    coordinate += speed;
    LevelBox box;
    // At the level's edge the coordinate stays put, yet the call still reports a move, so pushing
    // against the edge counts as a drag.
    if (GetLevelBox(Camera::GetInstance(), &box)) coordinate = box.Clamp(axis, coordinate);
    return true;
}

}  // namespace

void PlayMiscSample(int32_t sample) { AppLink::PlaySample(SoundBankMan::FindBank("Misc"), sample); }

void SetTeamColour(TargetMarker& marker, const Pellum* p)
{
    const XMath::XColor4ub c = g_pGameDataMan && p ? g_pGameDataMan->GetTeamColour(p->GetTeam()) : XMath::XColor4ub{255, 255, 255, 255};
    marker.SetColour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

void TurnLogic::ReleaseMarkers()
{
    m_Reticule.Release();
    m_Reticle.Release();
    m_Bombs.Release();
}

// Enters the Targeting state with the point on the current pellum, or on an enemy for the steal
// weapon, and sets up the markers there. With no pellum at all the previous point is kept.
void TurnLogic::StartTargeting()
{
    State& s = m_State;
    Enter(kTurnTargeting, 0);
    m_Reticule.Load();
    Pellum* current = PellumMan::GetCurrentPellum();
    const Pellum* target = current;
    const int32_t kind = CurrentWeaponKind();
    const PellumMan* pm = PellumMan::GetInstance();
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (kind == kSteal && pm && pm->GetNumPellums() != 0) {
        const uint32_t n = pm->GetNumPellums();
        // The search begins at a random pellum and wraps round, so each is tried at most once: of
        // 8 with a start of 6 the order is 6, 7, 0 up to 5. If no enemy is targetable, the current
        // pellum remains the target.
        const uint32_t start = LogicRandomU32() % n;
        for (uint32_t i = 0; i < n; ++i) {
            const Pellum* p = pm->GetPellum((start + i) % n);
            if (IsTargetable(p) && teams && teams->AreEnemies(current, p)) {
                target = p;
                break;
            }
        }
    }
    if (target) std::memcpy(s.vTarget, target->GetPosition(), sizeof s.vTarget);
    float screen[3];
    AppLink::WorldToScreen(s.vTarget, screen);
    m_Reticule.Place(screen);
    if (GameDataMan::IsIPad())
        m_Reticule.SetScale(6.006f, 4.62f, 7.0f);
    else
        m_Reticule.SetScale(7.7f, 7.0f, 7.0f);
    m_Reticule.Show(!(current && current->m_bHideReticle));
    if (IsStrike(kind)) {
        m_Bombs.Load();
        m_Bombs.Place(screen);
        m_Bombs.SetScale(7.7f, 7.0f, 7.0f);
        m_Bombs.Show(true);
        // Has to follow the load, because it does nothing while the bombs marker is not loaded.
        ShowBombDirection();
    }
    // Removes the marker that an earlier confirmation left on its chosen point.
    m_Reticle.Release();
    if (Camera* camera = Camera::GetInstance()) camera->ResetPan();
    s.fReticleScale = 1.0f;
    // Left over from the last drag, or never set in the first targeting of a match (the
    // block's fill reads as -6.5e35), they would fling the point at the first touch.
    s.fPanSpeedX = s.fPanSpeedY = 0.0f;
}

void TurnLogic::ShowBombDirection()
{
    if (!m_Bombs.bLoaded) return;
    const WeaponMan* wm = WeaponMan::GetInstance();
    m_Bombs.PlayClip(wm && wm->m_State.m_bStrikeDirection ? "BombLeft" : "BombRight", 1.0f, true);
}

void TurnLogic::TargetingTick()
{
    State& s = m_State;
    float screen[3];
    AppLink::WorldToScreen(s.vTarget, screen);
    m_Reticule.Place(screen);
    if (m_Bombs.bLoaded) {
        // The offset is added in the world and then projected, so the gap on the screen follows
        // the camera's view.
        const float beside[3] = {s.vTarget[0] + 20.0f, s.vTarget[1], s.vTarget[2]};
        AppLink::WorldToScreen(beside, screen);
        m_Bombs.Place(screen);
    }
    if (Camera* camera = Camera::GetInstance()) {
        // The camera leaves a point on either axis out of its view box.
        float follow[3] = {s.vTarget[0], s.vTarget[1], s.vTarget[2]};
        if (follow[1] == 0.0f)
            follow[1] = 0.01f;
        else if (follow[0] == 0.0f)
            follow[0] = 0.01f;
        camera->SetTarget(follow);
        camera->m_uFollowFlags |= kCameraFollow;
    }
    CheckTurnEnd();
    // The turn may have ended in the check above; the timers and HUD elements of Targeting must
    // not then be touched.
    if (s.uState != kTurnTargeting) return;
    UpdateTimers();
    Show({12, 11, 19});
}

// Only three weapons restrict their point: two need a creature close by, the teleport needs free
// room, and any other kind accepts every point.
bool TurnLogic::IsTargetValid(const float* pTarget) const
{
    switch (CurrentWeaponKind()) {
    case kMarkedForDeath: return IsCreatureNear(pTarget, nullptr);
    case kSteal: {
        const Pellum* thief = PellumMan::GetCurrentPellum();
        return thief && IsCreatureNear(pTarget, thief);
    }
    case kTeleport: {
        const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
        float hitX, hitY;
        // The landscape must leave the box around the point clear, and no crate may lie within 3
        // units. A missing landscape or collision manager simply skips its own test.
        if (land && !land->IsBoxClear(&hitX, &hitY, pTarget[0], pTarget[1], 2.0f, 3.0f)) return false;
        int32_t nearby = 0;
        if (g_pCollisionMan) g_pCollisionMan->FindEntitiesInSphere(pTarget, nullptr, &nearby, kCrateType, kTeleportClearance);
        return nearby == 0;
    }
    default: return true;
    }
}

void TurnLogic::SetTargetFromTouch(const int8_t* pAnalogue)
{
    float x = TouchCoordinate(pAnalogue, 2, 6), y = TouchCoordinate(pAnalogue, 3, 7);
    // A peer's pad may carry any bytes: a point that is no number is not taken.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    LevelBox box;
    // Clamping keeps a touch outside the level from placing the point there; z is left as it was.
    if (GetLevelBox(Camera::GetInstance(), &box)) x = box.Clamp(0, x), y = box.Clamp(1, y);
    m_State.vTarget[0] = x;
    m_State.vTarget[1] = y;
}

// Turns one pad state into steering, confirmation or a way out of Targeting. The flags from the
// previous call are compared first and updated at the end, which is how it recognises a new touch
// and a tap.
void TurnLogic::HandleTargetingInput()
{
    State& s = m_State;
    const PadState& pad = m_Pads[0];
    Camera* camera = Camera::GetInstance();
    if ((pad.uHeld & kPanButtons) && camera) camera->ResetPan();

    const bool valid = IsTargetValid(s.vTarget);
    const bool held = (pad.uHeld & kPadTarget) != 0;
    const Pellum* p = PellumMan::GetCurrentPellum();
    if (!valid)
        m_Reticule.SetColour(1.0f, 0.0f, 0.0f, 1.0f);
    else if (held)
        m_Reticule.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    else
        SetTeamColour(m_Reticule, p);
    // Sounds only when validity changes, not on every call.
    if (valid != (s.bTargetValid != 0)) PlayMiscSample(valid ? kSampleFeToggle : kSampleFeNegative);
    s.bTargetValid = valid;
    if (held && !s.bTouchHeld) m_Reticule.PlayClip("Touch", 5.0f, false);

    bool moved = false;
    if (held) {
        const int8_t* a = pad.aAnalogue;
        // Both positions are brought to a scale of about 0 to 1 before subtracting. A touch byte
        // of 1 gives 128 / 256 = 0.5, and against a reticule byte of 0 the offset is 0.5, which
        // steers towards the touch.
        const float dx = (static_cast<float>(a[4]) + 127.0f) / 256.0f - static_cast<float>(a[11]) / 127.0f;
        const float dy = (static_cast<float>(a[5]) + 127.0f) / 256.0f - static_cast<float>(a[12]) / 127.0f;
        // Each axis is steered into its own variable first; joined directly by ||, a move in x
        // would skip the steering in y.
        const bool movedX = Steer(dx, 0.05f, s.fPanSpeedX, s.vTarget[0], 0);
        const bool movedY = Steer(dy, 0.1f, s.fPanSpeedY, s.vTarget[1], 1);
        moved = movedX || movedY;
    } else if (pad.uReleased & kPadAnyTouch) {
        // The next drag starts from rest, and the point jumps to where the touch was released.
        s.fPanSpeedX = s.fPanSpeedY = 0.0f;
        SetTargetFromTouch(pad.aAnalogue);
    }
    if (moved) {
        // A touch that has steered is no longer a tap, so its release will not flip the strike
        // direction.
        s.bTapFlag = 0;
        // The scale takes about 50 moving calls to climb from 1 to 2.25 but only 5 still ones to
        // fall back.
        s.fReticleScale = std::fmin(s.fReticleScale + 0.025f, 2.25f);
    } else {
        s.fReticleScale = std::fmax(s.fReticleScale - 0.25f, 1.0f);
    }

    if (pad.uReleased & kPadFire) {
        if (valid) {
            s.uFlags |= kTurnTargetConfirmed;
            InTurn();
            // This also releases the marker of the chosen point, so that one is loaded afterwards.
            ReleaseMarkers();
            m_Reticle.Load();
            float screen[3];
            AppLink::WorldToScreen(s.vTarget, screen);
            m_Reticle.Place(screen);
            m_Reticle.Show(true);
            SetTeamColour(m_Reticle, p);
            m_Reticle.PlayClip("RetTarget", 1.0f, false);
            if (WeaponMan* wm = WeaponMan::GetInstance()) wm->SetTarget(s.vTarget);
        } else {
            // A refused shot leaves the state unchanged and the player can go on aiming.
            PlayMiscSample(kSamplePellumSpring);
        }
    }
    if (pad.uReleased & kPadWeaponPanel) {
        InTurn();
        OpenWeaponPanel(kPanelOwnTeam);
    }
    if ((pad.uReleased & kPadGoldenDonkey) && IsGoldenDonkeyMode() && IsGoldenDonkeyCharged(nullptr) && !(s.uFlags & kTurnGoldenDonkeyArmed)) {
        InTurn();
        ArmGoldenDonkey();
    }
    // Must run before the flag is set again below: on the release call the touch is no longer
    // held, and every drag would otherwise pass for a tap.
    if ((pad.uReleased & kPadTarget) && s.bTapFlag) {
        if (WeaponMan* wm = WeaponMan::GetInstance()) wm->m_State.m_bStrikeDirection ^= 1;
        ShowBombDirection();
    }
    if (!held) s.bTapFlag = 1;
    s.bTouchHeld = held;
}
