/*
 * Runs a movement lesson as a chain of steps: one that must wait returns without calling SetStep
 * and so runs again, and a finished one names its successor. Drop steps bring a crate down, the
 * Start steps of the crate exercises show a text and open input, and their Wait steps poll the
 * crate count and the creature. Leaving the area goes through TeleportBack, which stores the step
 * to resume and hands over to three teleport steps. The timed steps share m_uDeadline, so only one
 * deadline can run at a time.
 */
#include "game/hud/Tutorial2.h"

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/hud/HudMan.h"
#include "game/world/Camera.h"
#include "game/world/WaterMan.h"

QIM_DEFINE_GUID(CLSID_Tutorial2, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x27);

QIM_BEGIN_INTERFACE_MAP(Tutorial2)
QIM_CHAIN_ENTRY(BaseTutorial)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Tutorial2, BaseTutorial, &CLSID_Tutorial2)

namespace {

constexpr int32_t kWeaponCrate = 0;
constexpr int32_t kTeleport = 40;
// Below this height in the jump step, or right of this column in the flip step, the creature
// has left the lesson's area.
constexpr float kLowest = 140.0f, kRightmost = 475.0f;
// The creature moves with the walk and jump buttons and drags the view; the zoom toggle and
// every analogue byte pass too.
constexpr uint32_t kMoveButtons = kPadLeft | kPadRight | kPadJump | kPadPan | kPadWindBar;

const Pellum* Current() { return PellumMan::GetCurrentPellum(); }

bool CurrentInState(uint32_t state)
{
    const Pellum* p = Current();
    return p && (p->GetStateWord() & state) != 0;
}

void ShowLabel(bool shown)
{
    if (HudMan* hud = HudMan::GetInstance()) {
        if (shown)
            hud->ShowCreatureElement(kHudCreatureLabel, 0);
        else
            hud->HideCreatureElement(kHudCreatureLabel, 0);
    }
}

}  // namespace

Tutorial2::Tutorial2() { SetStep(&Tutorial2::Welcome); }

uint32_t Tutorial2::Crates()
{
    // A missing crate manager counts as no crates, which the steps waiting for a crate to go read
    // as collected.
    const CrateMan* crates = CrateMan::GetInstance();
    return crates ? crates->m_State.m_anInPlay.v[kWeaponCrate].v : 0;
}

void Tutorial2::OpenInput()
{
    SetAllowedButtons(kMoveButtons);
    SetAllowedAnalog(0xFFFF);
}

void Tutorial2::BlockInput()
{
    SetAllowedButtons(0);
    SetAllowedAnalog(0);
}

void Tutorial2::TeleportBack(float x, float y, void (Tutorial2::*resume)())
{
    // Target and return step are stored before the step changes, because the teleport steps read
    // them several runs later.
    m_vTeleportTarget[0] = x, m_vTeleportTarget[1] = y, m_vTeleportTarget[2] = 0.0f;
    m_pReturnStep = static_cast<Step>(resume);
    SetStep(&Tutorial2::WaitTeleport);
}

void Tutorial2::Welcome()
{
    LoadTexts(2);
    ShowMessage("TUTText.2.Head");
    SetStep(&Tutorial2::WaitWelcome);
}

void Tutorial2::WaitWelcome()
{
    FocusPellum(0, true);
    if (TakeMessageResult() != 1) return;
    PlaySound("Misc", kSampleSelect);
    RemoveMessage();
    SetStep(&Tutorial2::DropFirst);
}

void Tutorial2::DropFirst()
{
    if (DropCrate(kWeaponCrate, 320.0f, 300.0f)) SetStep(&Tutorial2::DropSecond);
}

void Tutorial2::DropSecond()
{
    if (DropCrate(kWeaponCrate, 360.0f, 300.0f)) SetStep(&Tutorial2::StartWalk);
}

void Tutorial2::StartWalk()
{
    if (!IsSettled()) return;
    ShowText(0);
    FocusPellum(0, true);
    OpenInput();
    SetStep(&Tutorial2::WaitFirstCrate);
}

void Tutorial2::WaitFirstCrate()
{
    FocusPellum(0, false);
    // The test is for the exact count on entry, so two crates taken at once also move on: a count
    // of 0 passes here and then passes the next step's test for 1.
    if (Crates() == 2) return;
    ShowText(1);
    SetStep(&Tutorial2::WaitSecondCrate);
}

void Tutorial2::WaitSecondCrate()
{
    FocusPellum(0, false);
    if (Crates() == 1) return;
    BlockInput();
    ShowText(-1);
    SetStep(&Tutorial2::DropThird);
}

void Tutorial2::DropThird()
{
    if (DropCrate(kWeaponCrate, 410.0f, 300.0f)) SetStep(&Tutorial2::StartJump);
}

void Tutorial2::StartJump()
{
    if (!IsSettled()) return;
    ShowText(2);
    FocusPellum(0, true);
    OpenInput();
    SetStep(&Tutorial2::WaitThirdCrate);
}

void Tutorial2::WaitThirdCrate()
{
    FocusPellum(0, false);
    // Position comes before the crate count: a creature below 140 is sent back even if it has just
    // taken the crate, and the resumed exercise then finds no crate and moves on. From height
    // 139.5 it goes to (380, 153), 13 above the limit.
    if (const Pellum* p = Current(); p && p->GetPosition()[1] < kLowest) {
        TeleportBack(380.0f, 153.0f, &Tutorial2::StartJump);
        return;
    }
    if (Crates() == 1) return;
    BlockInput();
    ShowText(-1);
    SetStep(&Tutorial2::DropFourth);
}

void Tutorial2::DropFourth()
{
    if (DropCrate(kWeaponCrate, 460.0f, 300.0f)) SetStep(&Tutorial2::StartFlip);
}

void Tutorial2::StartFlip()
{
    ShowText(3);
    FocusPellum(0, true);
    OpenInput();
    SetStep(&Tutorial2::WaitFourthCrate);
}

void Tutorial2::WaitFourthCrate()
{
    FocusPellum(0, false);
    const Pellum* p = Current();
    if (Crates() == 1) {
        // The column matters only while the crate stands: at x 480 the creature goes back to x
        // 433, left of the 475 limit, but once the crate is gone its column is not tested.
        if (p && p->GetPosition()[0] > kRightmost) TeleportBack(433.0f, 163.0f, &Tutorial2::StartFlip);
        return;
    }
    // Collected: no more input until the creature rests.
    BlockInput();
    // A missing creature counts as at rest, or the lesson would stop here.
    if (p && !p->IsResting()) return;
    ShowText(-1);
    SetStep(&Tutorial2::DropFifth);
}

void Tutorial2::DropFifth()
{
    if (DropCrate(kWeaponCrate, 500.0f, 300.0f)) SetStep(&Tutorial2::StartFall);
}

void Tutorial2::StartFall()
{
    if (!IsSettled()) return;
    ShowText(4);
    FocusPellum(0, true);
    ShowLabel(true);
    OpenInput();
    SetStep(&Tutorial2::WaitFifthCrate);
}

void Tutorial2::WaitFifthCrate()
{
    FocusPellum(0, false);
    // Falling is tested first, so a crate taken in mid-air still goes through the landing and its
    // damage; StartFall then leads back here, where the count of 0 ends the exercise.
    if (CurrentInState(PELLUM_STATE_FALLING)) {
        BlockInput();
        SetStep(&Tutorial2::WaitLanding);
    } else if (Crates() == 0) {
        BlockInput();
        SetStep(&Tutorial2::WaitCratesSettled);
    }
}

void Tutorial2::WaitLanding()
{
    FocusPellum(0, false);
    // No creature left to land (drowned): on with the lesson.
    if (Current() && !CurrentInState(PELLUM_STATE_IDLE)) return;
    if (PellumMan* pellums = PellumMan::GetInstance()) pellums->ApplyPendingDamage();
    SetStep(&Tutorial2::StartFall);
}

void Tutorial2::WaitCratesSettled()
{
    FocusPellum(0, false);
    if (!IsSettled()) return;
    ShowText(-1);
    BlockInput();
    ShowLabel(false);
    SetStep(&Tutorial2::StartWater);
}

void Tutorial2::StartWater()
{
    BlockInput();
    ShowText(5);
    FocusPellum(0, true);
    if (Camera* camera = GetCamera()) camera->SetZoomLevel(2);
    if (WaterMan* water = WaterMan::GetInstance()) water->RaiseWater();
    SetStep(&Tutorial2::WaitWater);
}

void Tutorial2::WaitWater()
{
    if (!IsSettled()) return;
    // The step changes in this same call, so the deadline is set once per rise and runs from the
    // moment the world rests. It may wrap: from clock 0xFFFFFF00 it becomes 0x00000AB8, and the
    // signed difference in Due is still -3000, not yet due.
    m_uDeadline = GetClock() + 3000;
    const Pellum* p = Current();
    if (p && p->GetHealth() > 0)
        SetStep(&Tutorial2::RaiseAgain);
    else
        SetStep(&Tutorial2::WaitDrowned);
}

void Tutorial2::RaiseAgain()
{
    if (!Due()) return;
    if (WaterMan* water = WaterMan::GetInstance()) water->RaiseWater();
    SetStep(&Tutorial2::WaitWater);
}

void Tutorial2::WaitDrowned()
{
    if (IsSettled() && Due()) SetStep(&Tutorial2::StartGoodbye);
}

void Tutorial2::StartGoodbye()
{
    ShowText(-1);
    m_uDeadline = GetClock() + 1000;
    SetStep(&Tutorial2::WaitGoodbye);
}

void Tutorial2::WaitGoodbye()
{
    if (!Due()) return;
    ShowMessage("TUTText.2.End");
    SetStep(&Tutorial2::Goodbye);
}

void Tutorial2::Goodbye()
{
    // No next step is set, so the lesson stays here after its last message.
    if (TakeMessageResult() == 1) RemoveMessage();
}

void Tutorial2::WaitTeleport()
{
    FocusPellum(0, true);
    ShowText(6);
    BlockInput();
    if (!IsSettled()) return;
    ShowLabel(false);
    SelectWeapon(kTeleport);
    m_uDeadline = GetClock() + 2000;
    SetStep(&Tutorial2::WaitTarget);
}

void Tutorial2::WaitTarget()
{
    if (!Due()) return;
    if (WeaponMan* weapons = WeaponMan::GetInstance()) weapons->SetTarget(m_vTeleportTarget);
    SetStep(&Tutorial2::WaitArrival);
}

void Tutorial2::WaitArrival()
{
    FocusPellum(0, true);
    if (!IsSettled()) return;
    if (Pellum* p = PellumMan::GetCurrentPellum()) {
        // The teleport is replaced and put away before the exercise resumes and opens input again.
        p->SelectWeapon(0);
        p->PutAwayWeapon();
    }
    SetStep(m_pReturnStep);
}
