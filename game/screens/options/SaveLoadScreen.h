// Loading or saving the profile by hand: Load and Save in a small box; the back button opens a
// new options menu on top. A load or save that works hides the page; a load that fails keeps
// the profile in memory and the page, and a save that fails shows the access-error prompt.
// Nothing of the game pushes it, and it opens no in-match menu level.
#pragma once
#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_SaveLoadScreen);

class SaveLoadScreen : public BaseScreen {
    QIM_DECLARE_CLASS(SaveLoadScreen)
public:
    static constexpr const char* kPromptId = "SaveLoadError";

    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_SaveLoadScreen, "SaveLoadScreen", show); }

    uint32_t Update(uint32_t) override { return 20; }
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    // The box with its two rows.
    void Init() override;

    void OnLoad();
    void OnSave();

    QimPtr<ListBox> m_pListBox;

private:
    // The page hidden after a profile access that worked.
    void HidePage();
    void CloseErrorPrompt();
};
