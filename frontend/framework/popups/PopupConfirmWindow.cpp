/*
 * Builds pop-ups whose answers are child labels instead of the window's own confirm and cancel.
 * The public Show routines go through Open, which notes and clears the current highlight and calls
 * Create; Create adds the window to the overlay, which builds the look, and only then lays out the
 * labels against it. Callbacks go on the labels, wrapped by Closing so that the pop-up leaves the
 * tree first. The arrangement decides both the room reserved beyond the text and the slots the
 * labels land in, so the two choices must stay in step.
 */
#include "frontend/framework/popups/PopupConfirmWindow.h"

#include <algorithm>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/RootWindow.h"
#include "src/qimhelp/ResourceShortcuts.h"

// Must differ from the ids of PopupWindow and SWKeyboard2, which match it in all but the last
// byte, because Create makes the window by this id.
QIM_DEFINE_GUID(CLSID_PopupConfirmWindow, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x42);

QIM_BEGIN_INTERFACE_MAP(PopupConfirmWindow)
QIM_CHAIN_ENTRY(PopupWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PopupConfirmWindow, PopupWindow, &CLSID_PopupConfirmWindow)

namespace {

// Centred on the position, half a unit raised.
constexpr int32_t kCentred = 0;
constexpr int32_t kRightAligned = 0x8;
// A blank, three breaks and a blank: four lines of room for a notice's picture.
constexpr const char* kPictureRoom = " \\n\\n\\n ";
constexpr float kTitleMaxWidth = 350.0f;
// Half extents: the picture covers 308 by 144 units.
constexpr XMath::XVector2f kPictureHalfSize = {154.0f, 72.0f};
constexpr float kQuestionTextSize = 20.0f;
constexpr float kQuestionButtonSize = 25.0f;
constexpr float kMessageButtonSize = 30.0f;
constexpr float kMessageTitleSpace = 30.0f;

// Room the look must leave for the buttons, from the text size a and the button size b: one b for
// a side-by-side row, one b for each stacked label. With a 20 and b 25 that gives 51 for yes/no,
// 76 for two buttons and 101 for three; a message with b 30 needs 54. An arrangement out of range
// falls to the one-row case.
float ButtonSpace(int32_t arrangement, float a, float b)
{
    switch (arrangement) {
    case PopupConfirmWindow::kMessage:
    case PopupConfirmWindow::kNotice: return 1.2f * a + b;
    case PopupConfirmWindow::kThreeButtons: return 1.3f * a + 3.0f * b;
    case PopupConfirmWindow::kTwoButtons: return 1.3f * a + 2.0f * b;
    default: return 1.3f * a + b;
    }
}

}  // namespace

PopupConfirmWindow::PopupConfirmWindow() = default;
PopupConfirmWindow::~PopupConfirmWindow() = default;

QimPtr<PopupConfirmWindow> PopupConfirmWindow::Create(const char* pId, const XMath::XVector3f& position,
                                                      const char* pText, int32_t arrangement, BaseWindow* pParent,
                                                      const char* pKey1, const char* pKey2, const char* pKey3, float a,
                                                      float b, float titleSpace, uint8_t colourStyle)
{
    QimPtr<PopupConfirmWindow> window = static_cast<PopupConfirmWindow*>(CreateTaskObject(CLSID_PopupConfirmWindow));
    if (!window) return nullptr;
    const bool notice = arrangement == kNotice;
    // A notice has no text of its own, so the look is sized by the blank lines and pText is kept
    // for AddPicture.
    window->SetUp(pId, position, notice ? kPictureRoom : pText);
    window->m_fTextSize = a;
    window->m_fTitleSpace = titleSpace;
    window->m_uColourStyle = colourStyle;
    // Replaced before ButtonSpace and AddButtons, so that both work with the same button size.
    if (b == 0.0f) b = a;
    window->m_fButtonSpace = ButtonSpace(arrangement, a, b);
    // Joining the tree runs Init, which reads the sizes and colour set above, so they cannot move
    // below this line. AddButtons and AddPicture need the pop-up that Init makes; without a parent
    // there is none and both return at once.
    if (pParent) pParent->AddChild(window);
    window->AddButtons(arrangement, pKey1, pKey2, pKey3, a, b);
    if (notice) window->AddPicture(pText);
    return window;
}

// Places the labels relative to the text already laid out in the pop-up. A label that cannot be
// made ends the work early and can leave slots null, which is why the callers test a slot before
// using it.
void PopupConfirmWindow::AddButtons(int32_t arrangement, const char* pKey1, const char* pKey2, const char* pKey3,
                                    float a, float b)
{
    PopUp* popUp = GetPopUp();
    if (!popUp || arrangement < kYesNo || arrangement > kNotice) return;
    const uint8_t layer = static_cast<uint8_t>(popUp->m_iLayerBase + PopUp::kFirstLayer + 2);
    const uint32_t lines = GetVisibleLineCount();
    // The last visible line anchors the bottom row; with no lines the index stays 0 instead of
    // wrapping below zero.
    const float q = GetLinePosition(lines ? lines - 1 : 0).y;
    // Distance from that line down to the row: a 20 and b 25 give 52.5.
    const float d = 2.0f * a + b / 2.0f;
    const float boxWidth = popUp->m_fBoxWidth;
    auto label = [&](const char* pId, const char* pKey, int32_t justification, float size, float maxWidth) {
        QimPtr<StaticText> made = StaticText::CreateSized(pId, pKey, {0.0f, 0.0f, 0.0f}, 1, justification, this, layer,
                                                          0, size, 0.0f, maxWidth);
        return made.get();
    };
    constexpr float kMaxWidth = 460.0f;
    switch (arrangement) {
    case kYesNo:
    case kOkCancel: {
        const bool yesNo = arrangement == kYesNo;
        m_pButtons[0] = label(yesNo ? "Yes" : "Ok", yesNo ? "Prompt.Yes" : "Prompt.Ok", kCentred, b, kMaxWidth);
        m_pButtons[1] = label(yesNo ? "No" : "Cancel", yesNo ? "Prompt.No" : "Prompt.Cancel", kCentred, b, kMaxWidth);
        if (!m_pButtons[0] || !m_pButtons[1]) return;
        // Both labels take the wider one's width plus 8, so that the pair stays symmetrical
        // whatever the length of the words.
        const float k = std::max(m_pButtons[0]->m_fWidth, m_pButtons[1]->m_fWidth) + 8.0f;
        for (StaticText* button : {m_pButtons[0], m_pButtons[1]}) {
            button->m_fMinWidth = k;
            button->FitText();
        }
        // For yes/no the free width is split into three equal gaps: a box of 300 with k 90 has 120
        // free, so x is 45 + 20 = 65, leaving 40 between the labels and 40 on either side.
        const float x = yesNo ? k / 2.0f + (boxWidth - 2.0f * k) / 6.0f : k + (boxWidth - k) / 6.0f;
        m_pButtons[0]->m_Position = {-x, q - d, 0.0f};
        m_pButtons[1]->m_Position = {x, q - d, 0.0f};
        // The refusing answer starts with the highlight.
        m_pButtons[1]->Highlight();
        break;
    }
    case kTwoButtons:
    case kThreeButtons: {
        const char* keys[3] = {pKey1, pKey2, pKey3};
        const char* ids[3] = {"Ok", "Cancel", "Third"};
        const uint32_t count = arrangement == kTwoButtons ? 2 : 3;
        float widest = 0.0f;
        for (uint32_t i = 0; i < count; ++i) {
            m_pButtons[i] = label(ids[i], keys[i] ? keys[i] : "", kCentred, b, kMaxWidth);
            if (!m_pButtons[i]) return;
            // Stacked downwards from the window's origin, one b apart: 0, -25 and -50 for b 25.
            m_pButtons[i]->m_Position = {0.0f, -b * static_cast<float>(i), 0.0f};
            widest = std::max(widest, m_pButtons[i]->m_fWidth);
        }
        m_pButtons[count - 1]->Highlight();
        // The box was sized for its text, so it is widened here when the widest label plus a fifth
        // needs more.
        popUp->SetMinWidth(1.2f * widest);
        break;
    }
    default: {
        // Slot 0 holds the title and slot 1 the exit label; ShowTitled relies on this when it
        // gives slot 1 the callback.
        m_pButtons[0] = label("Title", pKey1 ? pKey1 : "", kCentred, b, kTitleMaxWidth);
        m_pButtons[1] = label("No", "Text.Exit", kRightAligned, b - 5.0f, kMaxWidth);
        if (!m_pButtons[0] || !m_pButtons[1]) return;
        // With b 30 the title sits 46 above the first line of text.
        m_pButtons[0]->m_Position = {0.0f, GetLinePosition(0).y + 1.2f * b + 10.0f, 0.0f};
        m_pButtons[1]->m_Position = {popUp->m_fContentWidth / 2.0f - b / 3.0f, q - d + 10.0f, 0.0f};
        m_pButtons[1]->Highlight();
        break;
    }
    }
}

// Shows one sprite with the whole image of the named resource. m_pPicture stays null without a
// pop-up or a name, or when the resource cannot be made or is no sprite set; the kind is tested
// because the static cast below would not notice a wrong one.
void PopupConfirmWindow::AddPicture(const char* pName)
{
    PopUp* popUp = GetPopUp();
    QimPtr<IXResourceInstance> made;
    if (!popUp || !pName ||
        QIM_FAILED(QimHelp::CreateResourceInstance(
            pName, made.Receive(), static_cast<uint8_t>(popUp->m_iLayerBase + PopUp::kFirstLayer + 2), 0)) ||
        !made || made->GetKind() != kResourceSpriteSet)
        return;
    m_pPicture = static_cast<XSpriteSetInstance*>(made.get());
    m_pPicture->SetSpriteCount(1);
    m_pPicture->SetFrameCount(1);
    m_pPicture->GetFrameCoordArray()[0] = {0.0f, 0.0f};
    m_pPicture->GetFrameSizeArray()[0] = {1.0f, 1.0f};
    m_pPicture->GetEnableArray()[0] = 1;
    m_pPicture->GetFrameNumberArray()[0] = 0;
    m_pPicture->GetRotationArray()[0] = 0.0f;
    m_pPicture->GetPositionArray()[0] = {0.0f, 0.0f, 0.0f};
    m_pPicture->GetSizeArray()[0] = kPictureHalfSize;
    m_pPicture->GetColorArray()[0] = {255, 255, 255, 255};
    if (IXResourceInstance* node = GetMeshNode()) node->AttachChild(m_pPicture.get(), nullptr);
}

// RemoveFromParent is virtual, so the pointer to BaseWindow's member still ends in PopupWindow's
// version, which gives the highlight back and frees the modal slot. As that runs first, pThen can
// already put up another pop-up on the same screen.
QimPtr<FrontEndCallback> PopupConfirmWindow::Closing(const QimPtr<FrontEndCallback>& pThen)
{
    QimPtr<FrontEndCallback> close = GenericCallback::ZeroParam<BaseWindow>::Make(this, &BaseWindow::RemoveFromParent);
    return pThen ? GenericCallback::TwinCallback::Make(close, pThen) : close;
}

QimPtr<PopupConfirmWindow> PopupConfirmWindow::Open(const char* pId, const XMath::XVector3f& position,
                                                    const char* pText, int32_t arrangement, BaseScreen* pScreen,
                                                    const char* pKey1, float b, float titleSpace, uint8_t colourStyle)
{
    if (!pScreen || !pScreen->m_pOverlayRoot) return nullptr;
    BaseWindow* overlay = pScreen->m_pOverlayRoot.get();
    // Read before UnhighlightAll, after which there would be no highlight left to find.
    BaseWindow* previous = overlay->FindHighlightedOrSelf();
    overlay->UnhighlightAll();
    QimPtr<PopupConfirmWindow> window = Create(pId, position, pText, arrangement, overlay, pKey1, "", "",
                                               kQuestionTextSize, b, titleSpace, colourStyle);
    if (!window) return nullptr;
    window->TakeScreen(pScreen);
    // Set after Create, because Init clears the remembered highlight.
    window->SetPreviousHighlight(previous);
    return window;
}

QimPtr<PopupConfirmWindow> PopupConfirmWindow::ShowQuestion(const char* pId, const char* pText, int32_t arrangement,
                                                            BaseScreen* pScreen,
                                                            const QimPtr<FrontEndCallback>& pConfirm,
                                                            const QimPtr<FrontEndCallback>& pCancel, bool closeOnButton)
{
    QimPtr<PopupConfirmWindow> window =
        Open(pId, {0.0f, 0.0f, 0.0f}, pText, arrangement, pScreen, "", kQuestionButtonSize, 0.0f, 0);
    if (!window) return nullptr;
    // The window's own confirm and cancel flags are not set here, so its OnCross and OnCircle do
    // nothing; the labels carry the answers.
    if (window->m_pButtons[0]) window->m_pButtons[0]->SetCrossCallback(window->Closing(pConfirm));
    if (window->m_pButtons[1]) window->m_pButtons[1]->SetCrossCallback(window->Closing(pCancel));
    // Qualified, because PopupWindow's static Show hides the inherited one.
    window->BaseWindow::Show();
    // Init sets this to 1, so the caller's choice has to come afterwards.
    window->m_bCloseOnButton = closeOnButton ? 1 : 0;
    return window;
}

QimPtr<PopupConfirmWindow> PopupConfirmWindow::ShowTitled(const char* pId, const XMath::XVector3f& position,
                                                          const char* pText, int32_t arrangement,
                                                          const char* pTitleKey, uint8_t colourStyle,
                                                          BaseScreen* pScreen,
                                                          const QimPtr<FrontEndCallback>& pCallback)
{
    QimPtr<PopupConfirmWindow> window = Open(pId, position, pText, arrangement, pScreen, pTitleKey, kMessageButtonSize,
                                             kMessageTitleSpace, colourStyle);
    if (!window) return nullptr;
    if (window->m_pButtons[1]) window->m_pButtons[1]->SetCrossCallback(window->Closing(pCallback));
    window->BaseWindow::Show();
    window->m_bCloseOnButton = 1;
    return window;
}

QimPtr<PopupConfirmWindow> PopupConfirmWindow::ShowMessage(const char* pId, const char* pTitleKey, const char* pText,
                                                           uint8_t colourStyle, BaseScreen* pScreen,
                                                           const QimPtr<FrontEndCallback>& pCallback)
{
    return ShowTitled(pId, {0.0f, 15.0f, 0.0f}, pText, kMessage, pTitleKey, colourStyle, pScreen, pCallback);
}

QimPtr<PopupConfirmWindow> PopupConfirmWindow::ShowNotice(const char* pId, const char* pTitleKey, const char* pPicture,
                                                          uint8_t colourStyle, BaseScreen* pScreen,
                                                          const QimPtr<FrontEndCallback>& pCallback)
{
    // The picture's name travels in the text argument until Create tells the two apart.
    return ShowTitled(pId, {0.0f, 0.0f, 0.0f}, pPicture, kNotice, pTitleKey, colourStyle, pScreen, pCallback);
}

uint32_t PopupConfirmWindow::Update(uint32_t clock)
{
    PopupWindow::Update(clock);
    BaseScreen* screen = GetScreen();
    // Both tests are needed: a window made by Create alone has no screen, and a closed one has no
    // look.
    if (screen && GetPopUp()) GetPopUp()->GetTextBlock().HandleTouch(screen->m_bTouchFree != 0, screen->m_fTouchX,
                                                                      screen->m_fTouchY);
    return 20;
}
