// The main menu (layout 45, no screen buttons): "Play", the turn-based matches when the game
// service offers them, the options cog, the gold shop, the gold label and the more-games icon.
// Each activation gives a new profile its one gift of 50 gold, leaves any network game still
// open and clears the last match's extra weapons; an active turn-based match opens the
// matchmaker at once.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_StartScreen);

class ScrolledMenu;
class TextMenuItem;

class StartScreen : public BaseScreen {
    QIM_DECLARE_CLASS(StartScreen)
public:
    static constexpr int32_t kLayout = 45;
    static constexpr int32_t kLockFlagGoldGift = 41;
    static constexpr uint32_t kGoldGift = 50;

    StartScreen();

    // The screen's own record ("StartScreen"), shown at once.
    static void ScreenStackPush();

    // Names the main menu's advert location on the first tick, keeps the turn-based row's
    // attention on the sign-in, polls the more-games page and returns 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;
    void Shutdown() override;

    // The play screen, then the "Level Start" interstitial, or the studio's own advert when
    // none was shown and one is ready.
    void OnPlay();
    void OpenTurnBasedMatches();
    void OnOptions();
    void OnMoreGames();

    // The "MainMenu" list of the layout, or null (the tree holds it).
    ScrolledMenu* m_pMenu = nullptr;
    // The advert location has been named since the activation.
    uint8_t m_bAdvertLocationRequested = 0;
    uint8_t m_bTurnBasedItem = 0;
    TextMenuItem* m_pTurnBasedItem = nullptr;
    QimPtr<StaticGraphics> m_pMoreGamesIcon;
    uint8_t m_bMoreGamesCached = 0;

private:
    void BuildMenu();
};
