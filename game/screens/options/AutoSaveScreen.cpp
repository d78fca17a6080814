/*
 * Runs one save and then gets out of the way. Init starts the storage service, FrameUpdate steps
 * it and marks the save done, and Update acts on that mark by asking for the front end or going
 * back. During a match g_bAutoSaveStayInMatch decides between the two, and it stays set until the
 * hand-back.
 */
#include "game/screens/options/AutoSaveScreen.h"

#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "game/framework/GameFlowLink.h"

QIM_DEFINE_GUID(CLSID_AutoSaveScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x11);

QIM_BEGIN_INTERFACE_MAP(AutoSaveScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(AutoSaveScreen, BaseScreen, &CLSID_AutoSaveScreen)

namespace {

bool IsMatchRunning() { return g_pFlowLink && g_pFlowLink->m_eState == kGameFlowMatch; }

}  // namespace

AutoSaveScreen::AutoSaveScreen()
{
    s_pInstance = this;
    m_bScreenButtonsEnabled = 0;
}

AutoSaveScreen::~AutoSaveScreen()
{
    // A newer screen may have taken the pointer already; clearing it then would hide the live one.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void AutoSaveScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_AutoSaveScreen, "AutoSaveScreen", show);
}

void AutoSaveScreen::ScreenStackPushStay()
{
    g_bAutoSaveStayInMatch = true;
    ScreenStackPush();
}

void AutoSaveScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_bMenuOpened = IsMatchRunning() ? 1 : 0;
    if (m_bMenuOpened) PauseScreen::PauseGame(true);
    // Set anew on activation, before the request, so a screen activated again waits for this save
    // and not the last one.
    m_eSaveState = kSaveStateSaving;
    if (SaveGameUI* storage = SaveGameUI::GetInstance()) storage->Start(this, SaveGameUI::kRequestSave);
}

void AutoSaveScreen::Shutdown()
{
    BaseScreen::Shutdown();
    if (m_bMenuOpened) PauseScreen::PauseGame(false);
    m_bMenuOpened = 0;
}

uint32_t AutoSaveScreen::FrameUpdate(uint32_t)
{
    SaveGameUI* storage = SaveGameUI::GetInstance();
    // Stepped before the check, so a save that finishes in this step is seen in the same frame.
    // The check takes a true IsBusy(kIdleBit) as idle, not as busy.
    if (storage) storage->Update();
    // Without the service there is nothing to wait for.
    if ((!storage || SaveGameUI::IsBusy(SaveGameUI::kIdleBit)) && m_eSaveState == kSaveStateSaving)
        m_eSaveState = kSaveStateDone;
    return 0;
}

uint32_t AutoSaveScreen::Update(uint32_t)
{
    if (m_eSaveState != kSaveStateDone) return 20;
    if (IsMatchRunning() && !g_bAutoSaveStayInMatch) {
        // Asked again every tick until the flow leaves the match.
        if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->ReturnToFrontEnd();
        return 20;
    }
    g_bAutoSaveStayInMatch = false;
    // Back removes this screen: the hold keeps it alive to the end of its own tick.
    QimPtr<AutoSaveScreen> hold(this);
    Back();
    return 20;
}
