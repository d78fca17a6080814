/*
 * Plans a ninja rope crossing for the computer player and then plays it by working the creature's
 * pad. StartSearch refuses hopeless cases from the shape of the land, then UpdateSearch rehearses
 * the move on the phantom, one 20 ms step a call, until the plan runs empty (found) or the attempt
 * fails. StorePath keeps the parameters of the search, and RestorePlan rebuilds the same plan from
 * them for UpdatePlan to play on the current creature. Rehearsal and real move share ExecuteStep,
 * which acts on the code at the top of the plan stack and pops or pushes codes, so both take the
 * same decisions from the rope's state.
 */
#include "game/ai/AIRopeMan.h"

#include <algorithm>
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/NinjaRope.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIDebugPrintf.h"
#include "game/framework/input/PadState.h"
#include "game/world/LandscapeMan.h"

AIRopeMan* g_pAIRopeMan = nullptr;

namespace {

// Time is counted in calls: each executed step adds this much to the step timer, and each search
// update adds it to the search clock, whatever time has really passed.
constexpr int32_t kStepMs = 20;
constexpr int32_t kFallMs = 50;
// A saved step timer beyond this is no plan's: it would run off its 32 bits.
constexpr int32_t kLongestSavedMs = 1 << 30;
constexpr int32_t kRopeKind = 37;
constexpr float kStraightUp = 90.0f;
constexpr float kHangingDown = -1.5707964f;
constexpr float kHangTolerance = 0.01f;
constexpr float kOverTarget = 1.0f;
constexpr float kNearTarget = 10.0f;
constexpr float kFastSwing = 10.0f, kSlowSwing = 1.0f;
constexpr float kSwingDamping = 0.9f;
// Tried in this order: the middle of the channel, then a little above it, then a little below.
constexpr float kSwingFractions[] = {0.5f, 0.618f, 0.382f};

// The creature reads its rope stick as a held tap with the stick's x and y in analogue 4 and 5:
// right and up (the climb) positive.
constexpr uint32_t kPadStick = kPadTap;
constexpr int8_t kStickFull = 127;

void HoldStick(PadState& pad, int8_t x, int8_t y)
{
    pad.uHeld |= kPadStick;
    pad.aAnalogue[4] = x, pad.aAnalogue[5] = y;
}

void ReleaseStick(PadState& pad)
{
    pad.uHeld &= ~kPadStick;
    pad.aAnalogue[4] = pad.aAnalogue[5] = 0;
}

// Touches only what is held; the pressed and released edges come from the comparison at the end of
// ExecuteStep.
void ClearHeld(PadState& pad)
{
    pad.uHeld = 0;
    std::fill(std::begin(pad.aAnalogue), std::end(pad.aAnalogue), int8_t{0});
}

// The underside of the first land above the point within the reach, in world y; false for none
// (and for a point off the image: nothing lies above a point over the image or beside it).
bool FindRoof(const BaseLandscape& land, float x, float y, float reach, float* pRoof)
{
    // A NaN would pass every range comparison below and reach the integer casts, so it is refused
    // first.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const double column = std::trunc(double{x} * land.GetPixelsPerUnitX());
    // Image rows count down from the top while world y counts up. With 100 rows and one pixel per
    // unit, y = 30.7 gives row 69, and land found at row 40 gives a roof at y = 59. The range is
    // tested in double because casting a value that does not fit an int32_t is undefined.
    const double row = double(land.GetHeightPixels() - 1) - std::trunc(double{y} * land.GetPixelsPerUnitY());
    if (column < 0 || column >= land.GetWidthPixels() || row < 0 || row >= land.GetHeightPixels()) return false;
    const uint32_t budget = static_cast<uint32_t>(reach * land.GetPixelsPerUnitY());
    const int32_t found = land.FindSolidAbove(static_cast<int32_t>(column), static_cast<int32_t>(row), budget);
    if (found < 0) return false;
    *pRoof = static_cast<float>(land.GetHeightPixels() - 1 - found) * land.GetUnitsPerPixelY();
    return true;
}

}  // namespace

AIRopeMan::AIRopeMan()
{
    Reset();
    g_pAIRopeMan = this;
}

AIRopeMan* AIRopeMan::GetInstance()
{
    if (!g_pAIRopeMan) new AIRopeMan;  // it stores itself
    return g_pAIRopeMan;
}

void AIRopeMan::ResetCounters()
{
    // No plan code equals -1, so the first step sees a change of code and starts its timer at 0.
    m_nPrevious = -1;
    m_nStepTimer = m_nSearchClock = 0;
    m_fPreviousSpeed = 0;
}

void AIRopeMan::Reset()
{
    m_Plan.Reset();
    m_bRehearsing = false;
    ResetCounters();
}

// Pushed so that it runs: select, aim up, fire, wait for the hold, reel in, swing, reel out,
// let go.
void AIRopeMan::PushInitialPlan()
{
    m_Plan.Reset();
    m_Plan.Push(ROPE_CANCEL, "ROPE_CANCEL");
    m_Plan.Push(ROPE_REEL_OUT, "ROPE_REEL_OUT");
    m_Plan.Push(ROPE_SWING, "ROPE_SWING");
    m_Plan.Push(ROPE_REEL_IN, "ROPE_REEL_IN");
    m_Plan.Push(ROPE_EXTEND, "ROPE_EXTEND");
    m_Plan.Push(ROPE_FIRE, "ROPE_FIRE");
    m_Plan.Push(ROPE_AIM, "ROPE_AIM");
    m_Plan.Push(ROPE_SELECT, "ROPE_SELECT");
}

// Needs a roof within rope length over both ends and a clear horizontal line between them. On
// success it leaves the roof over the target and the swing height in m_Params, which the aim point
// and the reeling in rely on.
bool AIRopeMan::QuickTest(float startX, float startY, float targetX, float targetY)
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    const float reach = NinjaRope::GetMaxLength();
    float overCreature = 0, overTarget = 0;
    if (!land || !FindRoof(*land, startX, startY, reach, &overCreature)) {
        AIDebugPrintf("ROPE: Quick Test FAIL:- No roof over pellum\n");
        return false;
    }
    if (!FindRoof(*land, targetX, targetY, reach, &overTarget)) {
        AIDebugPrintf("ROPE: Quick Test FAIL:- No roof over target\n");
        return false;
    }
    m_Params.fRoofHeight = overTarget;
    const float floor = std::max(startY, targetY);
    // The channel runs from the higher of the two standing points to the lower of the two roofs.
    // Start y 20 and target y 30 under roofs at 90 and 110 give 90 - 30 = 60; a roof below the
    // higher point gives a negative channel, refused next.
    const float channel = std::min(overTarget, overCreature) - floor;
    if (!(channel >= kNarrowestChannel)) {
        AIDebugPrintf("ROPE: Quick Test FAIL:- Channel not wide enough\n");
        return false;
    }
    for (float fraction : kSwingFractions) {
        // With floor 30 and channel 60 the heights tried are 60, 67.08 and 52.92; the first one
        // whose ray meets no land is taken.
        const float height = floor + fraction * channel;
        XMath::XVector2f to{targetX, height};
        if (land->RayCast({startX, height}, to)) continue;
        m_Params.fSwingHeight = height;
        AIDebugPrintf("ROPE: Quick Test SUCCESS:- channel=%.3f\n", double{fraction});
        return true;
    }
    AIDebugPrintf("ROPE: Quick Test FAIL:- No free channel\n");
    return false;
}

// True means the search is already over without a route; false means a rehearsal is under way and
// UpdateSearch must be called on.
bool AIRopeMan::StartSearch(float startX, float startY, float targetX, float targetY)
{
    m_Params.fStartX = startX, m_Params.fStartY = startY;
    m_Params.fTargetX = targetX, m_Params.fTargetY = targetY;
    if (!QuickTest(startX, startY, targetX, targetY)) return true;
    PellumMan* man = PellumMan::GetInstance();
    Pellum* phantom = man ? man->GetPhantom() : nullptr;
    if (!phantom) return true;
    const float start[3] = {startX, startY, 0.0f};
    man->BeginRopeSimulation(start);
    // The phantom must not begin with buttons left from an earlier run, as the steps change only
    // the bits they need.
    PadState::Clear(&phantom->m_Rec.m_Pad.v);
    ResetCounters();
    PushInitialPlan();
    m_bRehearsing = true;
    return false;
}

// Ends a rehearsal with either result. m_Params stays as it is, so StorePath can still copy it
// after a success.
void AIRopeMan::FinishRehearsal()
{
    PellumMan* man = PellumMan::GetInstance();
    if (man) {
        man->ResetSimulation();
        if (Pellum* phantom = man->GetPhantom()) PadState::Clear(&phantom->m_Rec.m_Pad.v);
    }
    m_Plan.Reset();
    m_bRehearsing = false;
}

// Returns true when the search is over, with pFound telling whether the plan ran to its end.
bool AIRopeMan::UpdateSearch(bool* pFound)
{
    *pFound = false;
    PellumMan* man = PellumMan::GetInstance();
    Pellum* phantom = man ? man->GetPhantom() : nullptr;
    if (!phantom) {
        m_Plan.Reset();
        m_bRehearsing = false;
        return true;
    }
    m_nSearchClock += kStepMs;
    if (m_nSearchClock > kSearchLimitMs) {
        AIDebugPrintf("ROPE: Search FAIL:- Timeout @ %d\n", m_nSearchClock);
        FinishRehearsal();
        return true;
    }
    // The phantom and the simulation rope are in place only while the step runs; both are switched
    // back before any result is looked at, so no return leaves them active.
    man->SwitchToPhantom();
    man->UseSimulationRope();
    const bool ended = ExecuteStep(phantom, man->GetNinjaRope());
    man->UseGameRope();
    man->SwitchToOriginal();
    // Tested before ended, because an empty plan is the success, while ended with codes left is a
    // failure.
    if (m_Plan.IsEmpty()) {
        *pFound = true;
        AIDebugPrintf("ROPE: Search SUCCESS:- Time=%d\n", m_nSearchClock);
        FinishRehearsal();
        return true;
    }
    if (ended) {
        // The real move would end here too: the hook did not hold in time.
        AIDebugPrintf("ROPE: Search FAIL:- No hold @ %d\n", m_nSearchClock);
        FinishRehearsal();
        return true;
    }
    // The simulation moves after the step, so it acts on the pad just set, and the drowning and
    // collision checks see the result of that same step.
    man->StepRopeSimulation();
    if (phantom->GetStateWord() & PELLUM_STATE_DROWNING) {
        AIDebugPrintf("ROPE: Search FAIL:- Pellum drowned\n");
        FinishRehearsal();
        return true;
    }
    if (phantom->GetFlags() & PF_ROPE_TOUCHED) {
        AIDebugPrintf("ROPE: Search FAIL:- Pellum collided while tarzaning\n");
        FinishRehearsal();
        return true;
    }
    return false;
}

bool AIRopeMan::StorePath()
{
    // A separate copy, since the next StartSearch overwrites m_Params even when it fails.
    m_Kept = m_Params;
    return true;
}

void AIRopeMan::RestorePlan()
{
    m_Params = m_Kept;
    ResetCounters();
    PushInitialPlan();
    m_bRehearsing = false;
}

// Returns true when the move is over, finished or given up. Giving up drops the remaining codes
// and lets go of the pad, so no button or stick stays held after the plan.
bool AIRopeMan::UpdatePlan()
{
    PellumMan* man = PellumMan::GetInstance();
    Pellum* p = PellumMan::GetCurrentPellum();
    const bool ended = ExecuteStep(p, man ? man->GetNinjaRope() : nullptr);
    if (ended && !m_Plan.IsEmpty()) {
        m_Plan.Reset();
        if (p) ClearHeld(p->m_Rec.m_Pad.v);
    }
    return ended || m_Plan.IsEmpty();
}

AIRopeMan::Snapshot AIRopeMan::Save() const
{
    return {m_Plan, m_nPrevious, m_nStepTimer, m_nSearchClock, m_fPreviousSpeed, m_Params, m_Kept, m_bRehearsing ? 1 : 0};
}

// Copies the values as they come; IsValid is the test for a snapshot that may be out of range.
void AIRopeMan::Restore(const Snapshot& s)
{
    m_Plan = s.m_Plan;
    m_nPrevious = s.m_nPrevious, m_nStepTimer = s.m_nStepTimer, m_nSearchClock = s.m_nSearchClock;
    m_fPreviousSpeed = s.m_fPreviousSpeed;
    m_Params = s.m_Params, m_Kept = s.m_Kept;
    m_bRehearsing = s.m_nRehearsing != 0;
}

bool AIRopeMan::IsValid(const Snapshot& s)
{
    const int32_t count = s.m_Plan.GetCount();
    if (count < 0 || count > AIStateStack::kCapacity) return false;
    // Peek counts down from 0 at the top, so three codes are read at 0, -1 and -2; the count is
    // checked first to keep this within the stack.
    for (int32_t at = 0; at > -count; --at) {
        const int32_t code = *s.m_Plan.Peek(at);
        if (code < ROPE_CANCEL || code > ROPE_TARZAN) return false;
    }
    if (s.m_nPrevious < -1 || s.m_nPrevious > ROPE_TARZAN) return false;
    if (s.m_nStepTimer < 0 || s.m_nStepTimer > kLongestSavedMs) return false;
    // The clock is advanced before it is compared with the limit, so it can stand up to one step
    // beyond it.
    if (s.m_nSearchClock < 0 || s.m_nSearchClock > kSearchLimitMs + kStepMs) return false;
    if (s.m_nRehearsing != 0 && s.m_nRehearsing != 1) return false;
    const float values[] = {s.m_fPreviousSpeed,  s.m_Params.fSwingHeight, s.m_Params.fRoofHeight, s.m_Params.fStartX,
                            s.m_Params.fStartY,  s.m_Params.fTargetX,     s.m_Params.fTargetY,    s.m_Kept.fSwingHeight,
                            s.m_Kept.fRoofHeight, s.m_Kept.fStartX,       s.m_Kept.fStartY,       s.m_Kept.fTargetX,
                            s.m_Kept.fTargetY};
    return std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); });
}

// The point is the roof straight above the target, written even when the result is false. True
// means the target is close enough to aim there, by the same nearness test that makes Swing let
// go.
bool AIRopeMan::GetRopeAimPoint(float* pX, float* pY) const
{
    *pX = m_Params.fTargetX;
    *pY = m_Params.fRoofHeight;
    const PellumMan* man = PellumMan::GetInstance();
    const NinjaRope* rope = man ? man->GetNinjaRope() : nullptr;
    if (m_Plan.IsEmpty() || !rope) return false;
    float sx, sy, lx, ly;
    rope->GetSwingPoint(&sx, &sy);
    rope->GetLastPoint(&lx, &ly);
    const float d = std::fabs(m_Params.fTargetX - sx);
    return d < kNearTarget || d < std::fabs(lx - sx);
}

// Lets go (true) near the target or once the swing is fast or past its peak; else kicks on
// towards the target.
bool AIRopeMan::Swing(PadState& pad, NinjaRope& rope)
{
    float sx, sy, lx, ly, speed, vy;
    rope.GetSwingPoint(&sx, &sy);
    rope.GetLastPoint(&lx, &ly);
    rope.GetSwingState(&speed, &vy);
    const float target = m_Params.fTargetX;
    const float d = std::fabs(target - sx);
    // Near is within 10 units, or closer in x than the rope's last point is to the swing point.
    const bool near = d < kNearTarget || d < std::fabs(lx - sx);
    bool fast = std::fabs(speed) > kFastSwing;
    const bool right = target > sx;
    // On the first step of a swing the previous speed belongs to another code, so the peak test
    // waits. Swinging right, a speed falling from 1.4 to 0.8 is past the peak and lets go;
    // swinging left, the signs are mirrored.
    if (m_nStepTimer != 0) {
        if (right && m_fPreviousSpeed > speed) fast = fast || speed < kSlowSwing;
        if (!right && m_fPreviousSpeed < speed) fast = fast || speed > -kSlowSwing;
    }
    if (near || fast) return true;
    HoldStick(pad, right ? kStickFull : -kStickFull, 0);
    return false;
}

// Carries out one step of the top code. True means nothing can be carried out or the hook did not
// hold in time; finishing the plan is seen by its being empty.
bool AIRopeMan::ExecuteStep(Pellum* pPellum, NinjaRope* pRope)
{
    if (m_Plan.IsEmpty() || !pPellum || !pRope) return true;
    const int32_t code = *m_Plan.Peek(0);
    if (code != m_nPrevious) m_nStepTimer = 0;
    PadState& pad = pPellum->m_Rec.m_Pad.v;
    const uint32_t before = pad.uHeld;
    float sx, sy, speed, vy;
    pRope->GetSwingPoint(&sx, &sy);
    pRope->GetSwingState(&speed, &vy);
    bool ended = false;
    switch (code) {
    case ROPE_CANCEL:
    case ROPE_FIRE:
        m_Plan.Pop(1);
        // Pushed in reverse, so the press runs on the next step and the release on the one after:
        // one tap of fire, which serves both for firing and for letting go.
        m_Plan.Push(ROPE_RELEASE_CROSS, "ROPE_RELEASE_CROSS");
        m_Plan.Push(ROPE_PRESS_CROSS, "ROPE_PRESS_CROSS");
        break;
    case ROPE_REEL_OUT:
        // Already at or below the target's height, this code ends at once without touching the
        // reel.
        if (sy <= m_Params.fTargetY) {
            ReleaseStick(pad);
            m_Plan.Pop(1);
        } else {
            HoldStick(pad, 0, -kStickFull);
        }
        break;
    case ROPE_SWING: {
        float lx, ly;
        pRope->GetLastPoint(&lx, &ly);
        if (std::fabs(lx - m_Params.fTargetX) < kOverTarget) {
            // The hook is over the target: hang still below it.
            float* v = pRope->m_Block.m_vSwingVel;
            // Each step keeps nine tenths of the swing, about 35% after ten steps, until the rope
            // hangs within 0.01 radians of straight down; the rest is then zeroed so that reeling
            // out starts from rest.
            v[0] *= kSwingDamping, v[1] *= kSwingDamping;
            if (std::fabs(pRope->GetAngle() - kHangingDown) < kHangTolerance) {
                ClearHeld(pad);
                m_Plan.Pop(1);
                v[0] = v[1] = 0;
            }
        } else if (Swing(pad, *pRope)) {
            ClearHeld(pad);
            m_Plan.Pop(1);
            m_Plan.Push(ROPE_TARZAN, "ROPE_TARZAN");
        }
        break;
    }
    case ROPE_REEL_IN:
        if (sy >= m_Params.fSwingHeight) {
            ReleaseStick(pad);
            m_Plan.Pop(1);
        } else {
            HoldStick(pad, 0, kStickFull);
        }
        break;
    case ROPE_SELECT:
        m_Plan.Pop(1);
        if (PellumMan* man = PellumMan::GetInstance()) {
            man->SetSelectedWeapon(kRopeKind);
            man->SelectWeapon();
        }
        break;
    case ROPE_AIM: {
        const float aim = g_pWeaponMan ? g_pWeaponMan->GetAimAngle() : pPellum->GetAimAngle();
        if (aim < kStraightUp) {
            pad.uHeld |= kPadAimUp;
        } else {
            // Holding aim up can overshoot, so the angle is set to exactly 90 before the button is
            // let go.
            pPellum->m_Rec.m_fAimAngle.v = pPellum->m_Rec.m_fAimShown.v = kStraightUp;
            pad.uHeld &= ~kPadAimUp;
            m_Plan.Pop(1);
        }
        break;
    }
    case ROPE_PRESS_CROSS:
        pad.uHeld |= kPadFire;
        m_Plan.Pop(1);
        break;
    case ROPE_RELEASE_CROSS:
        pad.uHeld &= ~kPadFire;
        m_Plan.Pop(1);
        break;
    case ROPE_EXTEND:
        // The timer starts afresh whenever the code changes, so each throw gets the full waiting
        // time.
        if (pRope->GetRopeState() == NINJAROPE_ATTACHED) m_Plan.Pop(1);
        else if (m_nStepTimer > kHoldWaitMs) ended = true;
        break;
    case ROPE_FALL:
        // The timer reads 0, 20, 40 and 60 on successive steps, so the fall ends on the fourth.
        if (m_nStepTimer >= kFallMs) m_Plan.Pop(1);
        break;
    case ROPE_TARZAN:
        m_Plan.Pop(1);
        // Lets go, falls briefly, fires again, waits for the hold and swings on. ROPE_SWING may
        // push ROPE_TARZAN again, so the crossing takes as many throws as it needs, while the
        // codes below stay waiting on the stack.
        m_Plan.Push(ROPE_SWING, "ROPE_SWING");
        m_Plan.Push(ROPE_EXTEND, "ROPE_EXTEND");
        m_Plan.Push(ROPE_FIRE, "ROPE_FIRE");
        m_Plan.Push(ROPE_FALL, "ROPE_FALL");
        m_Plan.Push(ROPE_CANCEL, "ROPE_CANCEL");
        break;
    default:
        // No rope code: nothing to carry out.
        m_Plan.Pop(1);
        break;
    }
    // The edges of the buttons the step changed, as a pad read makes them.
    pad.uPrevHeld = before;
    pad.uPressed = pad.uHeld & ~before;
    pad.uReleased = before & ~pad.uHeld;
    // A press stays latched while its button is held and drops out on the step that releases it.
    pad.uLatch = (pad.uLatch | pad.uPressed) & pad.uHeld;
    m_nStepTimer += kStepMs;
    m_nPrevious = code;
    // Swing compares against this on the next step, so it is stored after the code has run.
    m_fPreviousSpeed = speed;
    return ended;
}
