/*
 * Joins a pop-up's look to the window tree and to the screen's modal slot. Show creates the window
 * under the overlay root, where Init builds the look, then claims the screen and stores the
 * callbacks; a press arrives at OnCross or OnCircle, and Answer runs the callback and may close.
 * Removal gives the highlight back, drops the look and clears the slot. Settings the look is built
 * from must be in place before the window joins its parent, and those that Init resets must be set
 * after.
 */
#include "frontend/framework/popups/PopupWindow.h"

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/RootWindow.h"
#include "game/framework/TaskMan.h"

QIM_DEFINE_GUID(CLSID_PopupWindow, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x41);

QIM_BEGIN_INTERFACE_MAP(PopupWindow)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PopupWindow, BaseWindow, &CLSID_PopupWindow)

namespace {

constexpr float kScreenWidth = 480.0f;
constexpr float kScreenHeight = 272.0f;

}  // namespace

PopupWindow::PopupWindow() = default;
PopupWindow::~PopupWindow() = default;

// Only stores the values. Init reads them when the look is made, so calling this later does not
// alter a look that already exists.
void PopupWindow::SetUp(const char* pId, const XMath::XVector3f& position, const char* pText)
{
    m_Position = position;
    m_Text = pText;
    m_Id = pId;
    m_bSelectable = 0;
}

QimPtr<PopupWindow> PopupWindow::Create(const char* pId, const XMath::XVector3f& position, const char* pText,
                                        BaseWindow* pParent)
{
    QimPtr<PopupWindow> window = static_cast<PopupWindow*>(CreateTaskObject(CLSID_PopupWindow));
    if (!window) return nullptr;
    window->SetUp(pId, position, pText);
    if (pParent) pParent->AddChild(window);
    return window;
}

void PopupWindow::Init()
{
    BaseWindow::Init();
    // This and the next line are defaults for a fresh activation; the Show routines overwrite them
    // once the window has joined its parent.
    m_pPreviousHighlight = nullptr;
    m_bCloseOnButton = 1;
    // The title space is scaled on the way: 30 is passed on as 39.
    m_pPopUp = PopUp::Create(GetDisplayPosition(), m_Text.c_str(), this, m_uColourStyle, false, m_fTextSize,
                             m_fButtonSpace, kTitleSpaceScale * m_fTitleSpace, kMaxTextHeight);
    // The parent's node is asked for, because this window's own GetMeshNode now answers with the
    // frame of the very look being attached.
    IXResourceInstance* node = GetParentWindow() ? GetParentWindow()->GetMeshNode() : nullptr;
    if (m_pPopUp && node && m_pPopUp->GetRootNode()) node->AttachChild(m_pPopUp->GetRootNode(), nullptr);
}

uint32_t PopupWindow::FrameUpdate(uint32_t clock)
{
    BaseWindow::FrameUpdate(clock);
    if (m_pPopUp) m_pPopUp->m_bVisible = IsVisible() ? 1 : 0;
    return 0;
}

IXResourceInstance* PopupWindow::GetMeshNode()
{
    if (m_pPopUp && m_pPopUp->GetFrame()) return m_pPopUp->GetFrame();
    return BaseWindow::GetMeshNode();
}

void PopupWindow::TakeScreen(BaseScreen* pScreen)
{
    m_pScreen = pScreen;
    if (pScreen) pScreen->m_pModalWindow = this;
}

void PopupWindow::LeaveScreen()
{
    // Another window may have taken the slot since, and must keep it.
    if (m_pScreen && m_pScreen->m_pModalWindow == this) m_pScreen->m_pModalWindow = nullptr;
}

void PopupWindow::Shutdown()
{
    LeaveScreen();
    BaseWindow::Shutdown();
}

void PopupWindow::RemoveFromParent()
{
    // Keeps the object alive to the end of the function, even when the parent held the last
    // reference.
    const QimPtr<BaseWindow> hold(this);
    m_bVisible = 0;
    if (m_pPopUp) m_pPopUp->m_bVisible = 0;
    Unhighlight();
    if (m_pPreviousHighlight) m_pPreviousHighlight->Highlight();
    // Cleared, so that a second removal does not move the highlight again.
    m_pPreviousHighlight = nullptr;
    // Init hung the look under the parent's node, so it is hidden here instead of counting on the
    // release below to take it off the screen.
    if (m_pPopUp && m_pPopUp->GetFrame()) m_pPopUp->GetFrame()->SetVisible(false);
    m_pPopUp = nullptr;
    LeaveScreen();
    BaseWindow::RemoveFromParent();
}

// Without a callback for the key nothing happens, not even closing. The hold is needed because the
// callback may itself remove the window before m_bCloseOnButton is read.
void PopupWindow::Answer(WindowCallback which, bool given)
{
    if (!given) return;
    const QimPtr<BaseWindow> hold(this);
    TriggerCallback(which);
    // Always removed, the highlight going back only when one was recorded: a pop-up that
    // merely hid would stay the screen's modal window, taking every touch unseen.
    if (m_bCloseOnButton) RemoveFromParent();
}

void PopupWindow::OnCross() { Answer(kCrossCallback, m_bHasConfirm != 0); }
void PopupWindow::OnCircle() { Answer(kCircleCallback, m_bHasCancel != 0); }

XMath::XVector3f PopupWindow::GetLinePosition(uint32_t n) const
{
    return m_pPopUp ? m_pPopUp->GetLinePosition(n) : XMath::XVector3f{0.0f, 0.0f, 0.0f};
}

uint32_t PopupWindow::GetVisibleLineCount() const { return m_pPopUp ? m_pPopUp->GetVisibleLineCount() : 0; }

QimPtr<PopupWindow> PopupWindow::Show(const char* pId, const char* pText, BaseScreen* pScreen,
                                      const QimPtr<FrontEndCallback>& pConfirm, const QimPtr<FrontEndCallback>& pCancel,
                                      bool closeOnButton)
{
    if (!pScreen || !pScreen->m_pOverlayRoot) return nullptr;
    BaseWindow* overlay = pScreen->m_pOverlayRoot.get();
    // The window itself that holds the highlight, so that it is the one that gets it back.
    BaseWindow* previous = overlay->FindHighlightedOrSelf();
    overlay->UnhighlightAll();
    QimPtr<PopupWindow> window = Create(pId, {0.0f, 0.0f, 0.0f}, pText, overlay);
    if (!window) return nullptr;
    window->TakeScreen(pScreen);
    window->SetCrossCallback(pConfirm);
    window->m_bHasConfirm = pConfirm ? 1 : 0;
    window->SetCircleCallback(pCancel);
    window->m_bHasCancel = pCancel ? 1 : 0;
    window->Highlight();
    window->SetPreviousHighlight(previous);
    window->BaseWindow::Show();
    window->m_bCloseOnButton = closeOnButton ? 1 : 0;
    if (pConfirm || pCancel) {
        PopupWindow* w = window.get();
        // The member functions are virtual, so the tap reaches this class's handlers and their
        // flag checks. Confirm wins when both callbacks are given.
        window->AddHotSpot(kMainHotSpot, true,
                           GenericCallback::ZeroParam<BaseWindow>::Make(
                               w, pConfirm ? &BaseWindow::OnCross : &BaseWindow::OnCircle),
                           0.0f, 0.0f, kScreenWidth, kScreenHeight);
    }
    return window;
}

void PopupWindow::Close(const char* pId, BaseScreen* pScreen)
{
    if (!pScreen || !pScreen->m_pOverlayRoot) return;
    BaseWindow* found = pScreen->m_pModalWindow && pScreen->m_pModalWindow->m_Id == pId
                            ? pScreen->m_pModalWindow
                            : pScreen->m_pOverlayRoot->FindWindow(pId);
    if (!found) return;
    const QimPtr<BaseWindow> hold(found);
    found->RemoveFromParent();
    // A PopupWindow has already cleared the slot by now; this covers another kind of window found
    // under the id. The hold keeps the pointer valid for the comparison.
    if (pScreen->m_pModalWindow == found) pScreen->m_pModalWindow = nullptr;
}
