// A pop-up with label buttons in one of six arrangements: 0 yes/no and 1 ok/cancel side by
// side, 2 and 3 two or three buttons of the caller's keys stacked, 4 a titled message and 5 a
// titled notice with a picture, both with an exit button at the bottom right. The screen's
// touch drags its text.
#pragma once
#include <cstdint>

#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/StaticText.h"

QIM_DECLARE_GUID(CLSID_PopupConfirmWindow);

class PopupConfirmWindow : public PopupWindow {
    QIM_DECLARE_CLASS(PopupConfirmWindow)
public:
    static constexpr int32_t kYesNo = 0;
    static constexpr int32_t kOkCancel = 1;
    static constexpr int32_t kTwoButtons = 2;
    static constexpr int32_t kThreeButtons = 3;
    static constexpr int32_t kMessage = 4;
    static constexpr int32_t kNotice = 5;

    PopupConfirmWindow();
    ~PopupConfirmWindow();

    // Made by class id and added to the parent, with the arrangement's buttons; for a notice
    // the text names the picture. Text size a, button size b (a when 0). Null when it cannot be
    // made.
    static QimPtr<PopupConfirmWindow> Create(const char* pId, const XMath::XVector3f& position, const char* pText,
                                             int32_t arrangement, BaseWindow* pParent, const char* pKey1,
                                             const char* pKey2, const char* pKey3, float a, float b, float titleSpace,
                                             uint8_t colourStyle);
    // A question over the screen: the first button closes and confirms, the second closes and
    // cancels (either only closes without its callback). An arrangement outside 0 to 5 has no
    // buttons to give callbacks. Null without a screen.
    static QimPtr<PopupConfirmWindow> ShowQuestion(const char* pId, const char* pText, int32_t arrangement,
                                                   BaseScreen* pScreen, const QimPtr<FrontEndCallback>& pConfirm,
                                                   const QimPtr<FrontEndCallback>& pCancel, bool closeOnButton);
    // A titled message (or a notice showing the named picture) whose exit button closes it
    // and runs the callback.
    static QimPtr<PopupConfirmWindow> ShowMessage(const char* pId, const char* pTitleKey, const char* pText,
                                                  uint8_t colourStyle, BaseScreen* pScreen,
                                                  const QimPtr<FrontEndCallback>& pCallback);
    static QimPtr<PopupConfirmWindow> ShowNotice(const char* pId, const char* pTitleKey, const char* pPicture,
                                                 uint8_t colourStyle, BaseScreen* pScreen,
                                                 const QimPtr<FrontEndCallback>& pCallback);

    // The pop-up window's tick, then the screen's touch drags the text; 20.
    uint32_t Update(uint32_t clock) override;

    StaticText* GetButton(uint32_t n) const { return n < 3 ? m_pButtons[n] : nullptr; }
    XSpriteSetInstance* GetPicture() const { return m_pPicture.get(); }

private:
    void AddButtons(int32_t arrangement, const char* pKey1, const char* pKey2, const char* pKey3, float a, float b);
    void AddPicture(const char* pName);
    // The question's set-up over the screen, shared by the three Show routines.
    static QimPtr<PopupConfirmWindow> Open(const char* pId, const XMath::XVector3f& position, const char* pText,
                                           int32_t arrangement, BaseScreen* pScreen, const char* pKey1, float b,
                                           float titleSpace, uint8_t colourStyle);
    // A message or a notice: only the exit button has a callback.
    static QimPtr<PopupConfirmWindow> ShowTitled(const char* pId, const XMath::XVector3f& position, const char* pText,
                                                 int32_t arrangement, const char* pTitleKey, uint8_t colourStyle,
                                                 BaseScreen* pScreen, const QimPtr<FrontEndCallback>& pCallback);
    // Close first, then the caller's callback (only the close without one).
    QimPtr<FrontEndCallback> Closing(const QimPtr<FrontEndCallback>& pThen);

    StaticText* m_pButtons[3] = {};  // the window tree holds them
    QimPtr<XSpriteSetInstance> m_pPicture;
};
