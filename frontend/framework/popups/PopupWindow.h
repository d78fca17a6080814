// The window-tree side of a pop-up: a child of the screen's overlay root that owns its PopUp,
// takes the highlight from the screen (remembering who held it), answers IsInPopup, and turns
// confirm and cancel into the caller's callbacks and its own closing. The screen keeps it as
// its modal window, so touches go to it first. Closing gives the highlight back, hides and
// lets go of the look, and removes the window.
#pragma once
#include <cstdint>

#include "frontend/framework/windows/BaseWindow.h"
#include "frontend/framework/popups/PopUp.h"

QIM_DECLARE_GUID(CLSID_PopupWindow);

class PopupWindow : public BaseWindow {
    QIM_DECLARE_CLASS(PopupWindow)
public:
    static constexpr float kMaxTextHeight = 220.0f;
    static constexpr float kTitleSpaceScale = 1.3f;

    PopupWindow();
    ~PopupWindow();

    // Made by class id with the id, position and text, not selectable, added to the parent
    // (which activates it); null when it cannot be made.
    static QimPtr<PopupWindow> Create(const char* pId, const XMath::XVector3f& position, const char* pText,
                                      BaseWindow* pParent);
    // A pop-up over the screen that a tap anywhere confirms (or cancels, when only cancelling
    // is possible; with neither callback there is no tap area). Null without a screen.
    static QimPtr<PopupWindow> Show(const char* pId, const char* pText, BaseScreen* pScreen,
                                    const QimPtr<FrontEndCallback>& pConfirm, const QimPtr<FrontEndCallback>& pCancel,
                                    bool closeOnButton);
    // Closes the screen's pop-up of that id: its modal window when that has the id, else the
    // first under the overlay root.
    static void Close(const char* pId, BaseScreen* pScreen);

    uint32_t Update(uint32_t) override { return 20; }
    // The pop-up shows while the window is visible.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The look, at the window's display position, hung under the parent's mesh node.
    void Init() override;
    // The window's deactivation; the screen's modal window is cleared when it is this one.
    void Shutdown() override;
    // Closing.
    void RemoveFromParent() override;
    // The pop-up's frame, so that buttons and pictures hang under the box.
    IXResourceInstance* GetMeshNode() override;
    bool IsInPopup() override { return true; }
    // The callback when there is one; then, with close on button, the pop-up closes.
    void OnCircle() override;
    void OnCross() override;

    XMath::XVector3f GetLinePosition(uint32_t n) const;
    uint32_t GetVisibleLineCount() const;
    PopUp* GetPopUp() const { return m_pPopUp.get(); }
    BaseScreen* GetScreen() const { return m_pScreen; }

    uint8_t m_uColourStyle = 0;
    XString m_Text;
    uint8_t m_bCloseOnButton = 0;
    uint8_t m_bHasCancel = 0;
    uint8_t m_bHasConfirm = 0;
    float m_fButtonSpace = 0.0f;
    float m_fTitleSpace = 0.0f;
    float m_fTextSize = 13.0f;

protected:
    // The screen's modal window becomes this one, which answers for the screen.
    void TakeScreen(BaseScreen* pScreen);
    // Who held the highlight before; held, so that it can be given back even when it has left
    // the tree meanwhile.
    void SetPreviousHighlight(BaseWindow* pPrevious) { m_pPreviousHighlight = pPrevious; }
    // Clears the screen's modal window when it is this one.
    void LeaveScreen();
    void SetUp(const char* pId, const XMath::XVector3f& position, const char* pText);

private:
    void Answer(WindowCallback which, bool given);

    QimPtr<PopUp> m_pPopUp;
    QimPtr<BaseWindow> m_pPreviousHighlight;
    BaseScreen* m_pScreen = nullptr;
};
