// The download-content panel: an empty box of 150 by 150 units over the overlay page, with the
// back button; while it is up it counts as an open in-match menu.
#pragma once
#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_DownloadContentScreen);

class DownloadContentScreen : public BaseScreen {
    QIM_DECLARE_CLASS(DownloadContentScreen)
public:
    static constexpr float kBoxSize = 150.0f;

    static void ScreenStackPush(bool show = true);

    // The box with its one hidden spacer, then the in-match menu level opened.
    void Init() override;
    // The in-match menu level closed.
    void Shutdown() override;

    QimPtr<ListBox> m_pListBox;
};
