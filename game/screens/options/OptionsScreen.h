// The options hub of the front end, built from the "FrontEnd/Options.txt" layout: team settings
// and game styles in an upper list, the game options and the how-to-play help in a lower one,
// and, outside a match, a credits button in the corner. Two pellum models stand on either side
// of the upper list and play random idle clips, "Breathe" about two draws in three.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_OptionsScreen);

class BaseMesh;

class OptionsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(OptionsScreen)
public:
    static constexpr int32_t kLayout = 46;
    static constexpr uint32_t kClipCount = 14;
    // The idle clips by index; "LookPlayer" fills two slots, so it is drawn twice as often.
    static constexpr const char* kClipNames[kClipCount] = {
        "Breathe",     "Talk",     "LookFwdDown", "ScratchHead", "Taunt", "InflateHead", "Daft",
        "LookPlayer",  "LookPlayer", "Moustache", "Sneeze",      "Doh",   "LookFwdUp",   "Wave"};

    OptionsScreen();
    ~OptionsScreen();
    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_OptionsScreen, "OptionsScreen", show); }

    // A model whose clip ended starts the next one; then the base's tick. 20.
    uint32_t Update(uint32_t clock) override;
    // The layout, the two lists, the credits button and the models.
    void Init() override;
    // The base's, then the background's logos hidden.
    void Shutdown() override;

    // The team settings, or the create-team question while the profile holds default teams only.
    void OnManageTeams();

    QimPtr<BaseMesh> m_apModel[2];
    int32_t m_aAnimClip[kClipCount];
    uint8_t m_bHasUserTeam = 0;

private:
    void PlayClip(BaseMesh* pModel, uint32_t index);
};
