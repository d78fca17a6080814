// The play menu behind the start screen's play button: single player, multiplayer, the game
// service's leaderboards and achievements where the device has the service (greyed and deaf to
// taps while the player is signed out), and the continuation of a suspended match when one is
// saved. The fewer rows, the larger their text and the wider their spacing.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_PlayScreen);

class TextMenuItem;

class PlayScreen : public BaseScreen {
    QIM_DECLARE_CLASS(PlayScreen)
public:
    static constexpr int32_t kMultiplayerAdvertLocation = 5;
    struct Spacing {
        float fTextHeight, fPad;
    };
    // By the game service's availability and a suspended match.
    static Spacing GetSpacing(bool service, bool suspended);
    // A suspended match is saved: its seed is not 0.
    static bool HasSuspendedMatch();

    static void ScreenStackPush(bool show = true);

    // The service rows follow the sign-in; 20.
    uint32_t Update(uint32_t clock) override;
    void Init() override;
    void Shutdown() override;

    void OnSinglePlayer();
    void OnMultiplayer();
    void OnLeaderboards();
    void OnAchievements();
    void OnResume();

    QimPtr<ListBox> m_pListBox;
    QimPtr<TextMenuItem> m_pLeaderboard;  // null while the service rows are not shown
    QimPtr<TextMenuItem> m_pAchievements;
};
