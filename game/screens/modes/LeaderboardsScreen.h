// The front end's own leaderboards screen, opened by class id: an empty page whose back button
// leaves it. The game service's own leaderboard view is what the player normally sees.
#pragma once
#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_LeaderboardsScreen);

class LeaderboardsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(LeaderboardsScreen)
public:
    // The screen's record ("LeaderboardsScreen"), shown at once when asked.
    static void ScreenStackPush(bool show = true);

    // The back button.
    void Init() override;
};
