/*
 * Runs a scripted lesson as a chain of steps, one method each. A step does its work and names its
 * follower with SetStep; a waiting step returns without doing so and is entered again until its
 * condition holds. Timed steps share the single m_uDeadline, set by After and tested by Due, so
 * only one wait can be pending. Steps open and close the input the player may use, and the two
 * demonstration shots are made with forced buttons.
 */
#include "game/hud/Tutorial1.h"

#include <cmath>

#include "game/framework/input/PadState.h"
#include "game/hud/HudMan.h"
#include "game/world/Camera.h"

QIM_DEFINE_GUID(CLSID_Tutorial1, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x26);

QIM_BEGIN_INTERFACE_MAP(Tutorial1)
QIM_CHAIN_ENTRY(BaseTutorial)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Tutorial1, BaseTutorial, &CLSID_Tutorial1)

namespace {

// The pad bits of the demonstration shots: the direction buttons and the cross.
constexpr uint32_t kBitUp = 22, kBitRight = 23, kBitLeft = 25, kBitCross = 29;
// Must agree with the After(9500) in StartClock, since RunClock takes the displayed time from that
// deadline.
constexpr float kClockSeconds = 9.5f;
constexpr float kClockTicking = 6.5f;
constexpr float kMinPanSquared = 5.0f;

void ShowElements(bool shown, std::initializer_list<uint32_t> ids)
{
    HudMan* hud = HudMan::GetInstance();
    for (uint32_t id : ids)
        if (hud && shown)
            hud->ShowElement(id);
        else if (hud)
            hud->HideElement(id);
}

}  // namespace

Tutorial1::Tutorial1() { SetStep(&Tutorial1::Welcome); }

void Tutorial1::Welcome()
{
    LoadTexts(1);
    ShowMessage("TUTText.1.Head");
    SetStep(&Tutorial1::WaitWelcome);
}

void Tutorial1::WaitWelcome()
{
    FocusPellum(0, true);
    if (TakeMessageResult() != 1) return;
    PlaySound("Misc", kSampleSelect);
    RemoveMessage();
    SetStep(&Tutorial1::StartPan);
}

void Tutorial1::StartPan()
{
    ShowText(0);
    SetAllowedAnalog(0xFFFF);
    // The camera drags the view only while the pan bit is held.
    SetAllowedButtons(kPadPan);
    if (const Camera* camera = GetCamera()) m_vSavedPan[0] = camera->m_vPan.x, m_vSavedPan[1] = camera->m_vPan.y;
    // The four seconds start here but are tested only in WaitPanTime, so even a quick pan does not
    // bring up the next text early.
    After(4000);
    SetStep(&Tutorial1::WaitPan);
}

void Tutorial1::WaitPan()
{
    const Camera* camera = GetCamera();
    if (!camera) return;
    const float dx = camera->m_vPan.x - m_vSavedPan[0], dy = camera->m_vPan.y - m_vSavedPan[1];
    // Compares squared distances: a pan by 1 and 2 units gives 5 and just passes.
    if (dx * dx + dy * dy >= kMinPanSquared) SetStep(&Tutorial1::WaitPanTime);
}

void Tutorial1::WaitPanTime()
{
    if (!Due()) return;
    ShowText(1);
    SetStep(&Tutorial1::WaitConfirm);
}

void Tutorial1::WaitConfirm()
{
    if (!(GetPad().uReleased & kPadX)) return;
    PlaySound("Misc", kSampleSelect);
    SetAllowedAnalog(0);
    SetAllowedButtons(0);
    if (Camera* camera = GetCamera()) camera->m_vPan.x = camera->m_vPan.y = 0.0f;
    SetStep(&Tutorial1::StartZoom);
}

void Tutorial1::StartZoom()
{
    ShowText(2);
    SetAllowedButtons(GetAllowedButtons() | kPadWindBar);
    m_nRememberedZoom = 1;
    m_uZoomMarks = 0;
    if (Camera* camera = GetCamera()) camera->SetZoomLevel(2);
    SetStep(&Tutorial1::WaitZoom);
}

// Ends once the level has been both above and below the remembered one. Level 2 against 1 shows
// text 3 and sets bit 1; a later 0 shows text 6 and sets bit 0, which makes 3. In the other order
// the texts are 4 and then 5.
void Tutorial1::WaitZoom()
{
    const Camera* camera = GetCamera();
    const int32_t z = camera ? static_cast<int32_t>(camera->m_uZoomLevel) : m_nRememberedZoom;
    if (z > m_nRememberedZoom) {
        ShowText(m_uZoomMarks & 1 ? 5 : 3);
        m_uZoomMarks |= 2;
    } else if (z < m_nRememberedZoom) {
        ShowText(m_uZoomMarks & 2 ? 6 : 4);
        m_uZoomMarks |= 1;
        // From here on level 1 already counts as a rise.
        m_nRememberedZoom = 0;
    }
    if (m_uZoomMarks == 3) SetStep(&Tutorial1::EndZoom);
}

void Tutorial1::EndZoom()
{
    PlaySound("Misc", kSampleSelect);
    if (Camera* camera = GetCamera()) camera->SetZoomLevel(0);
    SetAllowedButtons(0);
    SetStep(&Tutorial1::StartClock);
}

void Tutorial1::StartClock()
{
    ShowText(7);
    ShowElements(true, {kHudElementClocks, kHudElementArrow});
    After(9500);
    SetTurnTimeLeft(kClockSeconds);
    SetStep(&Tutorial1::RunClock);
}

void Tutorial1::RunClock()
{
    // The signed cast turns a passed deadline into a negative time instead of a huge one.
    float t = static_cast<float>(static_cast<int32_t>(m_uDeadline - GetClock())) / 1000.0f;
    const float shown = std::floor(GetTurnTimeLeft());
    if (t >= 0.0f) {
        FocusPellum(0, true);
        // Compares whole seconds with the time displayed before: going from 6.02 to 5.99 ticks,
        // while 7.01 to 6.99 is silent because it is still above 6.5.
        if (t < kClockTicking && std::floor(t) != shown) PlaySound("Misc", kSampleTick);
    } else {
        FocusPellum(1, true);
        t = 0.0f;
        if (shown != 0.0f) PlaySound("Misc", kSampleTick);
    }
    SetTurnTimeLeft(t);
    // Text 7 came up together with the clock, so the zero stays for about half a second after the
    // 9.5 seconds. The deadline may be set anew only on leaving, as t is computed from it.
    if (GetTimeSinceText() < 10000) return;
    ShowElements(false, {kHudElementClocks});
    After(4000);
    SetStep(&Tutorial1::WaitArrow);
}

void Tutorial1::WaitArrow()
{
    if (!Due()) return;
    ShowElements(false, {kHudElementArrow});
    SetStep(&Tutorial1::GiveGrenade);
}

void Tutorial1::GiveGrenade()
{
    SelectWeapon(2);
    SetStep(&Tutorial1::ChooseBazooka);
}

void Tutorial1::ChooseBazooka()
{
    FocusPellum(1, true);
    ShowText(IsWeaponPanelOpen() ? 9 : 8);
    SetAllowedButtons(0);
    if (WeaponPanelStep(0) != 1) return;
    SetAllowedButtons(0);
    SetStep(&Tutorial1::StartWind);
}

void Tutorial1::StartWind()
{
    ShowText(10);
    SetStep(&Tutorial1::ShowWind);
}

void Tutorial1::ShowWind()
{
    const uint32_t t = GetTimeSinceText();
    // Blinks the bar, hidden in the first half of each second and shown in the second half. A last
    // tick between 4500 and 4999 leaves it shown until WaitShotAgain hides it.
    if (t < 5000) ShowElements(t % 1000 > 499, {kHudElementWindBarAgain, kHudElementWindBar});
    SetWind(t < 10000 ? 1.0f : -1.0f);
    if (t < 15000) return;
    ShowText(11);
    SetForcedButton(kBitLeft, true);
    After(250);
    SetStep(&Tutorial1::PressUp);
}

void Tutorial1::PressUp()
{
    if (!Due()) return;
    // A forced button is let go by a later step: left is held for 250 ms here, then up for one
    // second.
    SetForcedButton(kBitLeft, false);
    SetForcedButton(kBitUp, true);
    After(1000);
    SetStep(&Tutorial1::ReleaseUp);
}

void Tutorial1::ReleaseUp()
{
    if (!Due()) return;
    SetForcedButton(kBitUp, false);
    After(1000);
    SetStep(&Tutorial1::PressFire);
}

void Tutorial1::PressFire()
{
    if (!Due()) return;
    SetForcedButton(kBitCross, true);
    After(1000);
    SetStep(&Tutorial1::ReleaseFire);
}

void Tutorial1::ReleaseFire()
{
    if (!Due()) return;
    After(2000);
    SetForcedButton(kBitCross, false);
    SetStep(&Tutorial1::WaitShot);
}

void Tutorial1::WaitShot()
{
    // Both are needed: a match that already reads as settled still waits out the two seconds since
    // the fire button was let go.
    if (!IsSettled() || !Due()) return;
    SelectWeapon(0);
    ShowText(12);
    After(4000);
    SetStep(&Tutorial1::PressRight);
}

void Tutorial1::PressRight()
{
    FocusPellum(1, true);
    if (!Due()) return;
    SetForcedButton(kBitRight, true);
    After(250);
    SetStep(&Tutorial1::ReleaseRight);
}

void Tutorial1::ReleaseRight()
{
    if (!Due()) return;
    SetForcedButton(kBitRight, false);
    After(1000);
    SetStep(&Tutorial1::PressFireAgain);
}

void Tutorial1::PressFireAgain()
{
    if (!Due()) return;
    SetForcedButton(kBitCross, true);
    After(1000);
    SetStep(&Tutorial1::ReleaseFireAgain);
}

void Tutorial1::ReleaseFireAgain()
{
    if (!Due()) return;
    After(2000);
    SetForcedButton(kBitCross, false);
    SetStep(&Tutorial1::WaitShotAgain);
}

void Tutorial1::WaitShotAgain()
{
    FocusPellum(1, true);
    if (!IsSettled() || !Due()) return;
    ShowElements(false, {kHudElementWindBarAgain, kHudElementWindBar});
    ShowText(-1);
    SetStep(&Tutorial1::StartGoodbye);
}

void Tutorial1::StartGoodbye()
{
    After(1000);
    SetStep(&Tutorial1::WaitGoodbye);
}

void Tutorial1::WaitGoodbye()
{
    FocusPellum(1, true);
    if (!Due()) return;
    ShowMessage("TUTText.1.End");
    SetStep(&Tutorial1::Goodbye);
}

// The last step names no follower, so it keeps focusing creature 0 and takes the message away when
// its result is 1.
void Tutorial1::Goodbye()
{
    FocusPellum(0, true);
    if (TakeMessageResult() == 1) RemoveMessage();
}
