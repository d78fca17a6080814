// The smaller in-match menu: how to play and the settings, in one list box over the overlay
// page; while it is up it counts as an open in-match menu. Made by its class id; nothing of
// the game pushes it.
#pragma once
#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_InGameOptionsScreen);

class InGameOptionsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(InGameOptionsScreen)
public:
    static void ScreenStackPush(bool show = true);

    // The menu, then the in-match menu level opened.
    void Init() override;
    // The in-match menu level closed.
    void Shutdown() override;
};
