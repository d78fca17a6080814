// The credits in a framed box: the text of "FEXText.Credits" in the current language, which
// rolls up by itself and can be dragged, followed by one line with the build's date, time and
// version. The back button reports the whole seconds spent on it and goes back.
#pragma once
#include <cstdint>
#include <string>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/TextLayout.h"

QIM_DECLARE_GUID(CLSID_CreditsScreen);

class CreditsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(CreditsScreen)
public:
    static constexpr float kVersion = 1.5f;

    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_CreditsScreen, "CreditsScreen", show); }
    // The build's date and time as the version line shows them (the compile time unless set).
    static void SetBuildStamp(const char* pDate, const char* pTime);
    // "<date> <time> - Ver 1.500 [<bundle version>] (F)".
    static std::string GetVersionLine();

    // The base's tick, the touch to the text, and the text's step. 20.
    uint32_t Update(uint32_t clock) override;
    // The base's frame, and the spacer kept hidden. 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The box, its spacer and the text; the opening time.
    void Init() override;

    // Reports the seconds spent here and goes back.
    void OnBack();

    QimPtr<BaseWindow> m_pSpacer;
    QimPtr<ListBox> m_pListBox;
    TextLayout m_Text;
    uint32_t m_uOpenTime = 0;
};
