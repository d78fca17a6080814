// The game's on/off options: the heads-up display, music, sound effects, hints, vibration (on
// an iPhone) and, in the front end only, the graphics level. Each switch takes effect at once
// and goes into the profile (the graphics level into the save store's "bLowGFX"); closing the
// screen reports the changed options and saves the profile through the auto-save screen, which
// then shows the screen below (the options menu, or the pause menu during a match). While it is
// up it counts as an open in-match menu.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_GameOptionsScreen);

class YesNoMenuItem;

class GameOptionsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(GameOptionsScreen)
public:
    // The options in the order of their start values and of the close's report.
    enum Option : uint32_t { kHud, kMusic, kVibrate, kSfx, kHints, kGraphics, kOptionCount };
    static constexpr const char* kMessageId = "GameOptionsScreen";
    // The switches' width: the widest label plus this, within the limits.
    static constexpr float kWidthMargin = 40.0f;
    static constexpr float kMinWidth = 210.0f;
    static constexpr float kMaxWidth = 410.0f;

    static void ScreenStackPush(bool show = true)
    {
        BaseScreen::ScreenStackPushT(CLSID_GameOptionsScreen, "GameOptionsScreen", show);
    }
    // The profile saved through the auto-save screen (also as the application terminates).
    static void RequestAutoSave();
    // The save store's "bLowGFX".
    static bool GetLowGraphics();

    // The warning confirmed: it goes and the message queue is suspended again. 20.
    uint32_t Update(uint32_t clock) override;
    // The switches, the match's HUD hidden, and the in-match menu level opened.
    void Init() override;
    // The in-match menu level closed.
    void Shutdown() override;

    void OnHud();
    void OnMusic();
    void OnSfx();
    void OnHints();
    void OnVibrate();
    void OnGraphics();
    // Reports the changes, saves the profile and goes back below.
    void OnClose();
    void ShowHudWarning();
    void ShowGraphicsWarning();

    YesNoMenuItem* m_pHudItem = nullptr;  // the rows belong to the list box
    YesNoMenuItem* m_pMusicItem = nullptr;
    YesNoMenuItem* m_pVibrateItem = nullptr;
    YesNoMenuItem* m_pSfxItem = nullptr;
    YesNoMenuItem* m_pHintsItem = nullptr;
    YesNoMenuItem* m_pGraphicsItem = nullptr;
    uint8_t m_abInitial[kOptionCount] = {};
    uint8_t m_bMessagePending = 0;

private:
    YesNoMenuItem* Item(Option option) const;
    // The option's stored value.
    static bool Stored(Option option);
    // Flips the item and stores its new value; the new value.
    bool Flip(Option option);
    void ShowWarning(const char* pTextKey);
};
