/*
 * Shows that a turn is being sent and then how that went. Init builds the box, the figure, the
 * message and two buttons, which ResetDisplay hides. SetResult merely stores the result; Update
 * brings it up through ShowResult once the delay since the first update has passed. Exit and Retry
 * leave their press in m_uButtonState for others to act on, and Retry also puts the display back
 * to sending, where it waits for the next SetResult.
 */
#include "game/screens/match/AsyncSendingScreen.h"

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/framework/GameFlowLink.h"
#include "game/screens/match/AsyncScreenBox.h"
#include "game/screens/match/ResultsPellum.h"

QIM_DEFINE_GUID(CLSID_AsyncSendingScreen, 0x3C4A7E15, 0x6A01, 0x4D13, 0xA2, 0x5E, 0x13, 0x8F, 0x02, 0x7D, 0x61, 0x21);

QIM_BEGIN_INTERFACE_MAP(AsyncSendingScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(AsyncSendingScreen, BaseScreen, &CLSID_AsyncSendingScreen)

namespace {

using Tap = GenericCallback::ZeroParam<AsyncSendingScreen>;

constexpr float kBoxWidth = 380.0f, kBoxHeight = 190.0f;
constexpr XMath::XVector3f kSendingAt = {0.0f, -20.0f, 0.0f};
constexpr XMath::XVector3f kResultAt = {0.0f, -30.0f, 0.0f};
// The buttons grow inwards from the box's edges: Exit from its left end, Retry from its right.
constexpr int32_t kAlignLeft = 0x4, kAlignRight = 0x8;
// Exit reaches from -173 to at most -173 + 155 = -18 and Retry from 18 to 173, so a gap of 36
// stays between them, and 17 to each edge of the 380 wide box.
constexpr float kButtonX = 173.0f, kButtonY = -79.0f, kButtonWidth = 155.0f;

void ShowButton(StaticText* pButton, bool shown)
{
    if (!pButton) return;
    // Both flags change together, so that a hidden button is not left enabled.
    pButton->m_bVisible = shown ? 1 : 0;
    pButton->m_bEnabled = shown ? 1 : 0;
}

void PlaceMessage(StaticText* pMessage, const char* pKey, const XMath::XVector3f& at)
{
    if (!pMessage) return;
    pMessage->m_Position = at;
    pMessage->SetText(pKey);
}

}  // namespace

AsyncSendingScreen::AsyncSendingScreen() { m_nLayout = -1; }

AsyncSendingScreen::~AsyncSendingScreen()
{
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

void AsyncSendingScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_AsyncSendingScreen, "AsyncSendingScreen", show);
}

void AsyncSendingScreen::Init()
{
    s_pCurrent = this;
    BaseScreen::Init();
    m_pListBox = AsyncScreenBox::Add(this, "SendingInfoBox", 35.0f, kBoxWidth, kBoxHeight, &m_pSpacer);
    if (m_pListBox) {
        m_pFigure = ResultsPellum::MakeModel("AsyncSend", this, m_pListBox->GetMeshNode(), kSceneLayer,
                                             {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 2.5f);
        m_pMessage = StaticText::CreateSized("Message", "FEText.AsyncSending", kSendingAt, 0, 0, m_pListBox.get(),
                                             kSceneLayer, 0, 22.0f, 0.0f, 330.0f);
        m_pExitButton = StaticText::CreateSized("Button1", "Text.Exit", {-kButtonX, kButtonY, 0.0f}, 1, kAlignLeft,
                                                m_pListBox.get(), kSceneLayer, 0, 25.0f, 0.0f, kButtonWidth);
        if (m_pExitButton) m_pExitButton->SetCrossCallback(Tap::Make(this, &AsyncSendingScreen::OnExit));
        m_pRetryButton = StaticText::CreateSized("Button2", "FEText.Retry", {kButtonX, kButtonY, 0.0f}, 1, kAlignRight,
                                                 m_pListBox.get(), kSceneLayer, 0, 25.0f, 0.0f, kButtonWidth);
        if (m_pRetryButton) m_pRetryButton->SetCrossCallback(Tap::Make(this, &AsyncSendingScreen::OnRetry));
        if (m_pExitButton && m_pRetryButton) StaticText::MatchTextSizes(m_pExitButton.get(), m_pRetryButton.get());
    }
    // Comes after the widgets are built, since it places the message, starts the clip and hides
    // both buttons. Without a box the null tests skip those steps, and the result is still
    // cleared.
    ResetDisplay();
    m_uButtonState = 0;
    if (g_pFlowLink) ++g_pFlowLink->m_nOverlayCount;
}

void AsyncSendingScreen::Shutdown()
{
    if (s_pCurrent == this) s_pCurrent = nullptr;
    if (g_pFlowLink && g_pFlowLink->m_nOverlayCount > 0) --g_pFlowLink->m_nOverlayCount;
    // The model is released before the pointer is dropped and before the base shuts down, as the
    // call needs both the model and this screen.
    ResultsPellum::ReleaseModel(this, m_pFigure.get());
    m_pFigure = nullptr;
    BaseScreen::Shutdown();
}

void AsyncSendingScreen::PlayFigure(const char* pClip, bool loop)
{
    // The clip is looked up by name on each call; the sending clip loops while the wait lasts, the
    // tick and the cross are played without the loop mode.
    if (m_pFigure) m_pFigure->PlayAnim(m_pFigure->FindAnim(pClip), loop ? BaseMesh::kModeLoop : 0, false, 1.0f, 0.0f);
}

void AsyncSendingScreen::ResetDisplay()
{
    m_bDone = 0;
    // Zero means that no result has come yet, which keeps Update from calling ShowResult.
    m_nResult = 0;
    PlayFigure("ASyncSendInformation", true);
    PlaceMessage(m_pMessage.get(), "FEText.AsyncSending", kSendingAt);
    ShowButton(m_pExitButton.get(), false);
    ShowButton(m_pRetryButton.get(), false);
}

void AsyncSendingScreen::SetResult(int32_t result)
{
    m_nResult = result;
    // A press made before this result belongs to the earlier attempt and is dropped.
    m_uButtonState = 0;
}

void AsyncSendingScreen::OnExit() { m_uButtonState = kExitPressed; }

void AsyncSendingScreen::OnRetry()
{
    // Clears the failed result first; otherwise the next Update could show the same failure again.
    // The press is stored afterwards and survives, because ResetDisplay does not touch the button
    // state.
    ResetDisplay();
    m_uButtonState = kRetryPressed;
}

void AsyncSendingScreen::ShowResult()
{
    // 2 is the failure; any other result that gets here is shown as a success.
    const bool failed = m_nResult == 2;
    PlaceMessage(m_pMessage.get(), failed ? "FEText.AsyncSendFailed" : "FEText.AsyncSendSuccess", kResultAt);
    PlayFigure(failed ? "ASyncCross" : "ASyncTick", false);
    ShowButton(m_pExitButton.get(), true);
    // Retry is offered after a failure only; after a success it stays hidden as ResetDisplay left
    // it.
    if (failed) ShowButton(m_pRetryButton.get(), true);
    m_bDone = 1;
}

uint32_t AsyncSendingScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    if (!m_bStarted) {
        m_bStarted = 1;
        // The delay counts from the first update, since Init is given no clock.
        m_uStartTime = clock;
    }
    // A result that arrives early waits for the delay, so the sending display does not just flash
    // by. m_bDone lets ShowResult run once per result instead of restarting its clip on every
    // tick. The unsigned difference also holds when the clock wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32.
    if (!m_bDone && m_nResult != 0 && clock - m_uStartTime >= kResultDelayMs) ShowResult();
    return 20;
}
