/*
 * Keeps a small queue of message windows and one quit question, both drawn over the game by a
 * single instance. Callers add a message under an id, poll for its result with that id and remove
 * it themselves; an answer alone does not close anything. Update creates the window for the newest
 * entry, and HandleInput turns touches and buttons into the result. Each queued message and an
 * open question hold one count in the flow link's overlay counter, so every path that drops one
 * must lower it.
 */
#include "game/screens/match/GenericScreen.h"

#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/popups/PopUp.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/screens/menus/AttractScreen.h"
#include "game/screens/match/LandscapeScreen.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_GenericScreen, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x2B);

QIM_BEGIN_INTERFACE_MAP(GenericScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GenericScreen, BaseScreen, &CLSID_GenericScreen)

namespace {

using Action = GenericCallback::ZeroParam<GenericScreen>;

void RaiseOpenMenus()
{
    if (g_pFlowLink) ++g_pFlowLink->m_nOverlayCount;
}
// Stops at zero, so a lower without a matching raise cannot make the count negative.
void LowerOpenMenus()
{
    if (g_pFlowLink && g_pFlowLink->m_nOverlayCount > 0) --g_pFlowLink->m_nOverlayCount;
}
bool IsNetworkMatchOpen()
{
    const NetworkMan* net = NetworkMan::GetInstance();
    return net && net->TestFlag(kNetworkMatchOpen);
}

}  // namespace

GenericScreen::GenericScreen()
{
    s_pInstance = this;
    m_bScreenButtonsEnabled = 0;
}

GenericScreen::~GenericScreen()
{
    // Every queued message and an open question give their open menus back.
    for (; m_nCount > 0; --m_nCount) LowerOpenMenus();
    if (m_pQuitPrompt) LowerOpenMenus();
    // Cleared only when it still points here, so destroying an older object does not drop a newer
    // instance.
    if (s_pInstance == this) s_pInstance = nullptr;
    m_pMessageWindow = nullptr;
    m_pQuitPrompt = nullptr;
}

// The constructor sets s_pInstance, which is why the last line can return it after creation. Null
// comes back while there is no task manager or root task, so callers must check.
GenericScreen* GenericScreen::GetOrCreate()
{
    if (s_pInstance || !g_pTaskMan || !g_pTaskMan->m_pRoot) return s_pInstance;
    if (TaskObject* made = CreateTaskObject(CLSID_GenericScreen)) {
        QimPtr<TaskObject> hold(made);
        made->Init();
        g_pTaskMan->AddTask(g_pTaskMan->m_pRoot, made);
    }
    return s_pInstance;
}

void GenericScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_nTouchResult = 0;
    m_bQuitPending = false;
    if (m_pPageRoot) m_pPageRoot->m_bSelectable = 0;
}

void GenericScreen::AddMessage(const char* pId, const char* pText, const XMath::XVector3f& offset, bool busy)
{
    // A refused message raises no count and its id is never stored, so a later RemoveMessage with
    // that id finds nothing and lowers nothing.
    if (m_nCount >= kMaxMessages) {
        WriteDebugOutputF("GenericScreen::AddMessage: %d messages are queued; \"%s\" (%s) is refused\n", m_nCount,
                          pText ? pText : "", pId ? pId : "");
        return;
    }
    m_WindowPosition = {offset.x + kCentreX, offset.y + kCentreY, offset.z};
    m_Ids[m_nCount] = pId ? pId : "";
    m_Texts[m_nCount] = pText ? pText : "";
    m_bBusy[m_nCount] = busy;
    ++m_nCount;
    m_nTouchResult = 0;
    // A touch release is ignored until HandleInput has read a held finger after this point.
    m_bWaitForTouch = true;
    RaiseOpenMenus();
}

// Removes the oldest entry with this id; an unknown id changes nothing. With A, B, C queued,
// removing A leaves a count of 2, moves B to slot 0 and C to slot 1, and empties slot 2.
void GenericScreen::RemoveMessage(const char* pId)
{
    const std::string id = pId ? pId : "";
    int32_t at = 0;
    while (at < m_nCount && m_Ids[at] != id) ++at;
    if (at == m_nCount) return;
    LowerOpenMenus();
    const bool newest = at == m_nCount - 1;
    --m_nCount;
    if (newest) TearDownWindow();
    for (int32_t i = at; i < m_nCount; ++i) {
        m_Ids[i] = std::move(m_Ids[i + 1]);
        m_Texts[i] = std::move(m_Texts[i + 1]);
        m_bBusy[i] = m_bBusy[i + 1];
    }
    m_Ids[m_nCount].clear();
    m_Texts[m_nCount].clear();
    m_bBusy[m_nCount] = false;
}

int32_t GenericScreen::TakeResult(const char* pId)
{
    if (m_nCount == 0 || !pId || m_Ids[m_nCount - 1] != pId) return 0;
    // Reading resets the result to 0, so each answer is delivered once.
    return std::exchange(m_nTouchResult, 0);
}

bool GenericScreen::IsShowingMessage() const { return m_pQuitPrompt || (m_nCount > 0 && !s_bSuspended); }

// Works without an instance because the flag is static. The queue is kept, and the next Update
// after resuming builds the window again.
void GenericScreen::SetSuspended(bool suspended)
{
    s_bSuspended = suspended;
    if (suspended && s_pInstance && s_pInstance->m_pMessageWindow) s_pInstance->TearDownWindow();
}

void GenericScreen::Answer(const char* pId, int32_t result)
{
    if (m_nCount > 0 && pId && m_Ids[m_nCount - 1] == pId) m_nTouchResult = result;
}

void GenericScreen::TearDownWindow()
{
    // Only the message's own window goes: the quit question in the overlay root stays working.
    if (m_pMessageWindow) {
        if (g_pTaskMan) {
            g_pTaskMan->RemoveTask(this, m_pMessageWindow.get());
            g_pTaskMan->m_bTreeChanged = 1;
        }
        m_pMessageWindow = nullptr;
    }
    // A result given to the closed window must not be taken as the answer to the next message.
    m_nTouchResult = 0;
}

uint32_t GenericScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    if (m_pMessageWindow)
        m_pMessageWindow->GetTextBlock().HandleTouch(m_bDragging, m_fTouchX, m_fTouchY);
    // A confirmed quit waits here, checked on each update, until the landscape reports that it is
    // stable.
    if (m_bQuitPending) {
        const LandscapeScreen* landscape = LandscapeScreen::GetInstance();
        if (landscape && landscape->IsStable()) {
            m_bQuitPending = false;
            Quit();
            return 20;
        }
    }
    // If creating the window fails, the pointer stays null and the next update tries again.
    if (m_pMessageWindow || s_bSuspended || m_nCount == 0) return 20;
    const int32_t newest = m_nCount - 1;
    m_pMessageWindow = PopUp::Create(m_WindowPosition, m_Texts[newest].c_str(), this, 0, m_bBusy[newest], 20.0f,
                                     0.0f, 0.0f, 220.0f);
    if (m_pMessageWindow) m_pMessageWindow->m_bVisible = 1;
    m_nTouchResult = 0;
    return 20;
}

void GenericScreen::HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra)
{
    m_bDragging = false;
    if (!m_pQuitPrompt && (m_nCount == 0 || s_bSuspended)) return;
    FrontendGame::Get().ReadMenuPad(&m_Pad, kPadReadNormal, extra);
    m_fTouchX = static_cast<float>(m_Pad.aAnalogue[4]) * 1.875f;
    m_fTouchY = static_cast<float>(m_Pad.aAnalogue[5]) * 1.0625f;
    // A release takes precedence over the circle button and a held finger in the same read.
    // Releasing after dragging the text is scrolling, not an answer.
    if (m_Pad.uReleased & kTouchReleased) {
        const bool textDragged = m_pMessageWindow && m_pMessageWindow->GetTextBlock().IsVisible() &&
                                 m_pMessageWindow->GetTextBlock().IsDragging();
        if (!m_bWaitForTouch && !textDragged) m_nTouchResult = 1;
    } else if (m_Pad.uReleased & kCircleButton) {
        m_nTouchResult = 2;
    } else if (m_Pad.uHeld & kFingerButton) {
        m_bDragging = true;
        m_bWaitForTouch = false;
    }
    // While the attract screen exists, the result is forced to 2, the same as the circle button
    // gives.
    if (AttractScreen::GetInstance()) m_nTouchResult = 2;
    // The base class gets input only while the quit question is open; plain messages are answered
    // by the code above.
    if (m_pQuitPrompt) BaseScreen::HandleInput(gameTime, flags, extra);
}

void GenericScreen::ShowQuitPrompt()
{
    const char* key = IsNetworkMatchOpen() ? "FEText.LeaveGame" : "Prompt.Quit";
    const XString question = g_pTextMan ? g_pTextMan->GetText(key) : XString(key);
    const bool replacing = m_pQuitPrompt != nullptr;
    if (replacing) PopupWindow::Close("Quit", this);
    m_pQuitPrompt = PopupConfirmWindow::ShowQuestion("Quit", question.c_str(), PopupConfirmWindow::kYesNo, this,
                                                     Action::Make(this, &GenericScreen::OnQuitConfirmed),
                                                     Action::Make(this, &GenericScreen::OnQuitCancelled), true);
    // One open menu for the question, however often it is asked.
    if (m_pQuitPrompt && !replacing) RaiseOpenMenus();
    // The old question was closed but no new one opened, so the count it held is given back.
    if (!m_pQuitPrompt && replacing) LowerOpenMenus();
}

// Can be called repeatedly: the count is lowered only while the pointer is set, and the pointer is
// cleared afterwards.
void GenericScreen::ClosePrompt()
{
    PopupWindow::Close("Quit", this);
    if (m_pQuitPrompt) LowerOpenMenus();
    m_pQuitPrompt = nullptr;
}

void GenericScreen::OnQuitConfirmed()
{
    ClosePrompt();
    const LandscapeScreen* landscape = LandscapeScreen::GetInstance();
    // Only an open network match with an unstable landscape delays the quit; otherwise it happens
    // at once.
    if (IsNetworkMatchOpen() && landscape && !landscape->IsStable()) {
        m_bQuitPending = true;
        return;
    }
    Quit();
}

void GenericScreen::OnQuitCancelled() { ClosePrompt(); }

// Every manager is optional here, so a missing one skips only its own step. The transition is
// requested last, after the network game is left and the pause screen closed.
void GenericScreen::Quit()
{
    if (g_pGameDataMan) g_pGameDataMan->SetShowChallengeMessage(false);
    if (NetworkMan* net = NetworkMan::GetInstance()) net->LeaveGame();
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->ClosePauseScreen();
    if (g_pFlowLink) g_pFlowLink->RequestTransition(1);
}
