// The how-to-play pages: registered with its class id and record; its page is a bare screen so
// far. While it is up it counts as an open in-match menu.
#pragma once
#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_HelpScreen);

class HelpScreen : public BaseScreen {
    QIM_DECLARE_CLASS(HelpScreen)
public:
    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_HelpScreen, "HelpScreen", show); }

    // The bare screen, then the in-match menu level opened.
    void Init() override;
    // The in-match menu level closed.
    void Shutdown() override;
};
