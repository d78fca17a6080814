// The quick game's difficulty choice (layout 61): beginner, intermediate and professional in the
// layout's "Difficulty" list, each setting up a match against the computer with the profile's
// second scheme and starting it; the back button.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "game/data/GameDataEnums.h"

QIM_DECLARE_GUID(CLSID_QuickStartScreen);

class QuickStartScreen : public BaseScreen {
    QIM_DECLARE_CLASS(QuickStartScreen)
public:
    static constexpr int32_t kLayout = 61;
    static constexpr uint32_t kQuickGameScheme = 1;

    QuickStartScreen() { m_nLayout = kLayout; }
    static void ScreenStackPush(bool show = true);

    void Init() override;

    void OnBeginner() { Start(kGameBeginner, "easy"); }
    void OnIntermediate() { Start(kGameIntermediate, "normal"); }
    void OnProfessional() { Start(kGamePro, "hard"); }

private:
    // Nothing starts without a scheme in the profile; a profile with one uses that one.
    void Start(GameDifficultyEnum difficulty, const char* pLabel);
};
