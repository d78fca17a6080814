// The text page that explains the controls: "FEText.ControllerScreen" in a box, rolling up by
// itself (it takes no touches). Nothing of the game pushes it; while it is up it counts as an
// open in-match menu.
#pragma once
#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/TextLayout.h"

QIM_DECLARE_GUID(CLSID_ControllScreen);

class ControllScreen : public BaseScreen {
    QIM_DECLARE_CLASS(ControllScreen)
public:
    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_ControllScreen, "ControllScreen", show); }

    // The base's tick and the text's step. 20.
    uint32_t Update(uint32_t clock) override;
    // The base's frame, and the spacer kept hidden. 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The box, its spacer and the text; the in-match menu level opened.
    void Init() override;
    // The in-match menu level closed.
    void Shutdown() override;

    QimPtr<BaseWindow> m_pSpacer;
    QimPtr<ListBox> m_pListBox;
    TextLayout m_Text;
};
