/*
 * Shows the pause menu and keeps the bookkeeping that halts and resumes the game behind it.
 * PauseGame is static and shared: Init and Shutdown call it as a pair here, and other option
 * screens do the same, so the overlay count belongs to no single screen. Init records how it found
 * the weapon panel and the screen's darkness, and Resume uses those flags to put things back.
 * Resume does not close the page itself but starts a countdown that Update finishes, whereas Quit
 * closes at once and then leaves the game.
 */
#include "frontend/framework/PauseScreen.h"

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/EditMenuItem.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TextMan.h"
#include "game/hud/HudMan.h"
#include "game/hud/ScreenDarken.h"
#include "game/screens/match/GenericScreen.h"
#include "game/world/audio/SoundInstanceList.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"

QIM_DEFINE_GUID(CLSID_PauseScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x31);

QIM_BEGIN_INTERFACE_MAP(PauseScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PauseScreen, BaseScreen, &CLSID_PauseScreen)

namespace {

using Action = GenericCallback::ZeroParam<PauseScreen>;

// The flow's requests from the front end to a match and to leave.
constexpr uint32_t kRequestToMatch = 2;
constexpr uint32_t kRequestLeave = 5;
constexpr float kRowHeight = 30.0f;
constexpr float kMenuWidth = 300.0f;
constexpr float kClockRowHeight = 15.0f;

bool IsNetworkMatchOpen() { return NetworkMan::IsMatchOpen(); }

// The tick sounds while a match starts, runs or is left, or is about to start or be left.
bool PlaysPauseTick(const GameFlowLink& flow)
{
    return flow.m_eState == kGameFlowToMatch || flow.m_eState == kGameFlowMatch || flow.m_eState == kGameFlowLeave ||
           flow.m_eRequest == kRequestToMatch || flow.m_eRequest == kRequestLeave;
}

// In a turn-based match the local player may not quit in the middle of their own turn.
bool HasQuitRows()
{
    // The quit row stays when there is no active turn-based match, when the current pellum is not
    // local or when there is no turn logic. Otherwise only the three states below allow it. Init
    // asks once while building the menu, so the row does not come or go while the page is up.
    const AsyncMatchMan* async = AsyncMatchMan::GetActive();
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (!async || !async->IsCurrentPellumLocal() || !turn) return true;
    const uint32_t state = turn->GetState();
    return state == kTurnPreTurn || state == kTurnHotSeat || state == kTurnAsyncObserve;
}

}  // namespace

PauseScreen::PauseScreen()
{
    s_pInstance = this;
    s_bGamePaused = false;
    // No back and forward buttons: the back callback stays, as the resume.
    m_bScreenButtonsEnabled = 0;
}

PauseScreen::~PauseScreen()
{
    // Only the current owner clears the pointer: if a newer screen has already registered itself,
    // an older one destroyed later must not wipe that entry.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Opens or closes one overlay level, so each call with true needs a later one with false. The
// overlay count, the suspended flag and the sound pause apply to any kind of match; halting the
// flow is a separate step with its own condition.
void PauseScreen::PauseGame(bool open)
{
    GameFlowLink* flow = g_pFlowLink;
    GenericScreen::SetSuspended(open);
    if (open) {
        if (flow) ++flow->m_nOverlayCount;
        // A network or turn-based match is not halted by the menu. The flag also stops a second
        // level from pausing the flow again.
        if (!s_bGamePaused && !IsNetworkMatchOpen() && !AsyncMatchMan::IsActive()) {
            s_bGamePaused = true;
            if (flow) {
                // Read before Pause, because the tick belongs to the first pause only: if
                // something else already holds the flow paused, the count is above 0 and no sample
                // plays.
                const uint32_t pauses = flow->m_nPauseCount;
                flow->Pause(false);
                if (pauses == 0 && PlaysPauseTick(*flow)) AppLink::PlaySample(flow->m_hMiscBank, kPauseTickSample);
            }
        }
    } else {
        // Resume is called only to answer a Pause made above; closing the menu of a network match
        // leaves the flow's pause count alone.
        if (s_bGamePaused) {
            s_bGamePaused = false;
            if (flow) flow->Resume();
        }
        // The test keeps the count from dropping below zero when a close has no counted open, such
        // as when the flow link was missing at the time.
        if (flow && flow->m_nOverlayCount > 0) --flow->m_nOverlayCount;
    }
    SoundInstanceList::GetInstance()->SetPaused(open);
}

void PauseScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    if (HudMan* hud = HudMan::GetInstance()) {
        // Recorded before the panel is closed, since afterwards the HUD could no longer tell.
        // Resume and Update both go by this flag.
        s_bWeaponPanelWasOpen = hud->m_bWeaponPanelOpen;
        if (s_bWeaponPanelWasOpen) hud->CloseWeaponPanelForPause();
    }
    if (m_pPageRoot) m_pPageRoot->m_bSelectable = 0;

    m_pListBox = AddListBox(-1, "PauseMenu", 0.0f, 15.0f, 0.0f, kMenuWidth, 0.0f, FrontEndPalette[0], FrontEndPalette[2],
                            FrontEndPalette[1], 0, -1);
    // Cleared first, so that FrameUpdate finds null and skips the clock row if the list or its
    // menu is missing.
    m_pTimeAndDate = nullptr;
    if (m_pListBox && m_pListBox->m_pMenu) {
        m_pListBox->m_fHorizontalInset = 10.0f;
        m_pListBox->m_fVerticalInset = 2.0f;
        ScrolledMenu* menu = m_pListBox->m_pMenu;
        menu->AddSpacer("Pad", 10.0f);
        menu->AddTextItem("Continue", "Text.Continue", Action::Make(this, &PauseScreen::Resume), kRowHeight);
        menu->AddSpacer("Pad", 4.0f);
        FrontendMan* frontend = FrontendMan::GetInstance();
        menu->AddTextItem("Settings", "Text.Options",
                          frontend ? GenericCallback::ZeroParam<FrontendMan>::Make(frontend, &FrontendMan::GotoGameOptions)
                                   : QimPtr<FrontEndCallback>(),
                          kRowHeight);
        menu->AddSpacer("Pad", 4.0f);
        if (HasQuitRows()) {
            menu->AddSpacer("Pad", 1.0f);
            menu->AddTextItem("Quit", "Text.Quit", Action::Make(this, &PauseScreen::AskQuit), kRowHeight);
        }
        menu->AddSpacer("Pad", 5.0f);
        menu->AddSpacer("Pad", 1.0f);
        // The date is passed first and the time second; FrameUpdate later renews them as display
        // text and value text.
        m_pTimeAndDate = menu->AddEditItem("TimeandDate", GetLocalDateString().c_str(), GetLocalTimeString().c_str(),
                                           QimPtr<FrontEndCallback>(), kMenuWidth, kClockRowHeight);
        menu->AddSpacer("Pad", 5.0f);
    }
    SetBackCallback(Action::Make(this, &PauseScreen::Resume));
    m_nClockRefresh = 1;
    m_uReferenceClock = 0;

    PauseGame(true);
    // The flag stays set until the pause ends. If Init runs again before that, the darkness made
    // by the pause itself is not mistaken for one that was there before, which would leave the
    // screen dark after Resume.
    if (!s_bDarkenedByPause) {
        ScreenDarken& darken = ScreenDarken::Get();
        darken.Load();
        s_bScreenWasDark = darken.IsDark();
        if (!s_bScreenWasDark) darken.Darken();
        s_bDarkenedByPause = true;
    }
    // Zero means that no close is pending.
    m_nCloseCountdown = 0;
}

void PauseScreen::Shutdown()
{
    PauseGame(false);
    BaseScreen::Shutdown();
}

uint32_t PauseScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    // A panel that was open before the pause gets its ticks from here while the menu is up, until
    // Resume clears the flag.
    if (s_bWeaponPanelWasOpen)
        if (HudMan* hud = HudMan::GetInstance()) hud->UpdateWeaponPanel(clock);
    // Runs out once per Resume: from 2, the first tick leaves 1 and does nothing, the second
    // reaches 0 and closes. At 0 the first test fails, so the close is not repeated.
    if (m_nCloseCountdown > 0 && --m_nCloseCountdown == 0) {
        // The close removes this screen: the hold keeps it alive to the end of its own tick.
        QimPtr<PauseScreen> hold(this);
        if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->ClosePauseScreen();
    }
    return 20;
}

uint32_t PauseScreen::FrameUpdate(uint32_t clock)
{
    // The first frame only takes the reference; a later frame with a greater clock rewrites both
    // texts.
    if (m_uReferenceClock == 0) m_uReferenceClock = clock;
    else if (clock > m_uReferenceClock && m_pTimeAndDate) {
        m_pTimeAndDate->SetValueText(GetLocalTimeString().c_str());
        m_pTimeAndDate->SetDisplayText(GetLocalDateString().c_str());
    }
    return BaseScreen::FrameUpdate(clock);
}

// Writes one byte of its own ahead of the base's data and returns the size of both. LoadState has
// to read in the same order.
uint32_t PauseScreen::SaveState(uint8_t* pBuffer)
{
    pBuffer[0] = m_uState;
    return 1 + BaseScreen::SaveState(pBuffer + 1);
}

uint32_t PauseScreen::LoadState(const uint8_t* pBuffer)
{
    m_uState = pBuffer[0];
    return 1 + BaseScreen::LoadState(pBuffer + 1);
}

void PauseScreen::Resume()
{
    // Three cases: an open panel is reopened; otherwise a screen that was light is lightened
    // again; otherwise the screen was dark before the pause and stays dark.
    if (s_bWeaponPanelWasOpen) {
        if (HudMan* hud = HudMan::GetInstance()) hud->ReopenWeaponPanel();
    } else if (!s_bScreenWasDark) {
        ScreenDarken::Get().Lighten(false);
    }
    s_bWeaponPanelWasOpen = false;
    s_bDarkenedByPause = false;
    // The page stays up for these ticks; Update does the actual closing.
    m_nCloseCountdown = kCloseTicks;
}

void PauseScreen::AskQuit()
{
    // The network match is tested first, so its wording wins if both kinds are active. Without a
    // text manager the key itself is shown.
    const char* key = IsNetworkMatchOpen()         ? "FEText.LeaveGame"
                      : AsyncMatchMan::IsActive() ? "Prompt.AsyncQuit"
                                                  : "Prompt.Quit";
    const XString question = g_pTextMan ? g_pTextMan->GetText(key) : XString(key);
    FrontendMan* frontend = FrontendMan::GetInstance();
    PopupConfirmWindow::ShowQuestion(
        "Quit", question.c_str(), PopupConfirmWindow::kYesNo, this, Action::Make(this, &PauseScreen::Quit),
        frontend ? GenericCallback::ZeroParam<FrontendMan>::Make(frontend, &FrontendMan::PlayPopSound)
                 : QimPtr<FrontEndCallback>(),
        true);
}

void PauseScreen::Quit()
{
    if (g_pGameDataMan) g_pGameDataMan->SetShowChallengeMessage(false);
    FrontendMan* frontend = FrontendMan::GetInstance();
    // The close removes this screen (nothing of it is touched after it) and clears the
    // darkened-by-pause flag.
    if (frontend) frontend->ClosePauseScreen();
    // Asked before LeaveGame below, while the match can still count as open. From here on only
    // globals and locals are used, because the screen may already be gone.
    if (IsNetworkMatchOpen() && g_pGameDataMan) {
        g_pGameDataMan->SetUIScreen(kPlayerReview);
        g_pGameDataMan->CopyUIScreenToFeedback();
    }
    if (frontend) frontend->RequestAutoSave();
    if (NetworkMan* net = NetworkMan::GetInstance()) net->LeaveGame();
}
