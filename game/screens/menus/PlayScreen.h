// The play menu, until the single-player modes build it: the single-player entry and the local
// multiplayer entry in one list box, with the back button.
#pragma once
#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_PlayScreen);

class PlayScreen : public BaseScreen {
    QIM_DECLARE_CLASS(PlayScreen)
public:
    static void ScreenStackPush(bool show = true);
    void Init() override;
    // The platform chooser of local multiplayer.
    void ChooseMultiplayerPlatform();

    QimPtr<ListBox> m_pListBox;
};
