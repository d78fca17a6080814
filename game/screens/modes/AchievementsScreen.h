// The front end's own achievements list, built in code and opened by class id: a titled box
// with an empty list, two page arrows that only log their taps, and three achievement icons
// whose taps explain their achievement in a pop-up. It shows the same three icons whatever the
// player has earned; the game service's own views are what the player normally sees.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/ScrolledMenu.h"

QIM_DECLARE_GUID(CLSID_AchievementsScreen);

class AchievementsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(AchievementsScreen)
public:
    static constexpr uint32_t kIcons = 3;
    // One icon: its sprite set (a whole 64 x 64 picture) and its pop-up's title and text keys.
    struct Icon {
        const char* pSprite;
        const char* pTitleKey;
        const char* pTextKey;
    };
    static constexpr Icon kIconTable[kIcons] = {
        {"NewFame", "FEText.AchievementName1", "FEText.AchievementDesc1"},
        {"AnyWayUp", "FEText.AchievementName2", "FEText.AchievementDesc2"},
        {"SixPest", "FEText.AchievementName3", "FEText.AchievementDesc3"},
    };
    static constexpr float kIconSpacing = 72.0f;
    static constexpr float kArrowX = 167.5f;

    AchievementsScreen();
    ~AchievementsScreen();
    // The screen's record ("AchievementsScreen"), shown at once when asked.
    static void ScreenStackPush(bool show = true);

    // The box with its list, the arrows, the icons and the back button.
    void Init() override;

    void OnPreviousPage();
    void OnNextPage();
    // The pop-up of icon n's achievement; nothing for n past the table.
    void OnIcon(uint32_t n);
    void OnClosePopup();

    QimPtr<ScrolledMenu> m_pList;
    QimPtr<StaticGraphics> m_pLeftArrow;
    QimPtr<StaticGraphics> m_pRightArrow;
    QimPtr<StaticGraphics> m_pIcon[kIcons];
};
