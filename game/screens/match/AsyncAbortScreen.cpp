/*
 * Shows the signed-out notice over a match and remembers a tap on Exit. Init makes the screen
 * current, pauses the game and builds the box with its text and button. The button's callback does
 * no more than set m_bExit, which IsExitPressed reports, so leaving the match is up to the reader
 * of that flag. Shutdown clears the current pointer and lifts the pause.
 */
#include "game/screens/match/AsyncAbortScreen.h"

#include "frontend/framework/PauseScreen.h"
#include "game/screens/match/AsyncScreenBox.h"

QIM_DEFINE_GUID(CLSID_AsyncAbortScreen, 0x3C4A7E15, 0x6A01, 0x4D13, 0xA2, 0x5E, 0x13, 0x8F, 0x02, 0x7D, 0x61, 0x23);

QIM_BEGIN_INTERFACE_MAP(AsyncAbortScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(AsyncAbortScreen, BaseScreen, &CLSID_AsyncAbortScreen)

namespace {

constexpr float kBoxWidth = 338.0f, kBoxHeight = 130.0f;

}  // namespace

AsyncAbortScreen::AsyncAbortScreen() { m_nLayout = -1; }

AsyncAbortScreen::~AsyncAbortScreen()
{
    // Cleared only by the screen it points to, so that destroying an older screen does not hide a
    // newer one.
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

void AsyncAbortScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_AsyncAbortScreen, "AsyncAbortScreen", show);
}

void AsyncAbortScreen::Init()
{
    s_pCurrent = this;
    BaseScreen::Init();
    PauseScreen::PauseGame(true);
    m_pListBox = AsyncScreenBox::Add(this, "AbortInfoBox", 16.0f, kBoxWidth, kBoxHeight, &m_pSpacer);
    if (m_pListBox) {
        m_Text.Init(0.0f, 48.0f, kSceneLayer, 1, 1, 0xFFFAFAFAu, 0xFF000000u, 1, 18.0f, 2.0f, 80.0f);
        m_Text.SetOwner(m_pListBox->GetMeshNode(), this);
        XString text = "FEText.AsyncSignedOut";
        m_Text.SetText(text, m_uLastFrameClock, 326.0f);
        m_pExitButton = StaticText::CreateSized("Exit", "Text.Exit", {0.0f, -49.0f, 0.0f}, 1, 0, m_pListBox.get(),
                                                kSceneLayer, 0, 25.0f, 0.0f, 288.0f);
        if (m_pExitButton)
            m_pExitButton->SetCrossCallback(GenericCallback::ZeroParam<AsyncAbortScreen>::Make(this, &AsyncAbortScreen::OnExit));
    }
    // Each activation starts without a press, even if the same screen was left by a tap on Exit.
    m_bExit = 0;
}

void AsyncAbortScreen::Shutdown()
{
    if (s_pCurrent == this) s_pCurrent = nullptr;
    BaseScreen::Shutdown();
    PauseScreen::PauseGame(false);
}

uint32_t AsyncAbortScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    return 20;
}

uint32_t AsyncAbortScreen::FrameUpdate(uint32_t clock)
{
    BaseScreen::FrameUpdate(clock);
    m_Text.HandleTouch(m_bTouchFree != 0, m_fTouchX, m_fTouchY);
    m_Text.Update(clock, false);
    return 0;
}
