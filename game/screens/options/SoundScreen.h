// The music and effects volumes in five steps (0, 0.25, 0.5, 0.75 and 1), from the
// "FrontEnd/OptionsSoundGFX.txt" layout: a step plays at once, Accept stores the levels in the
// profile and saves it (during a match it only goes back), and back after a change asks whether
// to discard it, which restores the volumes in effect when the screen opened. Nothing of the
// game pushes it; while it is up it counts as an open in-match menu.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_SoundScreen);

class SaveGameData;

class SoundScreen : public BaseScreen {
    QIM_DECLARE_CLASS(SoundScreen)
public:
    static constexpr int32_t kLayout = 50;
    static constexpr int32_t kTopLevel = 4;

    SoundScreen();
    ~SoundScreen();
    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_SoundScreen, "SoundScreen", show); }
    // A volume as a level: four times it, truncated, within 0 to 4.
    static int32_t LevelOf(float volume);
    static float VolumeOf(int32_t level) { return static_cast<float>(level) * 0.25f; }

    // A profile whose volumes changed meanwhile becomes the one to return to. 20.
    uint32_t Update(uint32_t clock) override;
    // The layout, the two volume rows and Accept; the profile's copy; the in-match menu level.
    void Init() override;
    // The in-match menu level closed.
    void Shutdown() override;

    void OnVolumeChanged();
    void OnAccept();
    void OnBack();
    void OnDiscard();

    BaseWindow* m_pVolumeList = nullptr;  // a window of the layout
    // The levels the volume rows step (0 to 4).
    int32_t m_uMusicLevel = 0;
    int32_t m_uSfxLevel = 0;
    QimPtr<SaveGameData> m_pSavedProfile;

private:
    void TakeLevelsFrom(const SaveGameData& profile);
};
