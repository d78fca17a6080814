// The war zone: the 30 missions on five pages with no padlocks, over the war-zone backdrop on
// every page (set once, which drops the other themes' bundles).
#pragma once
#include <cstdint>

#include "game/screens/modes/ChallengePagesScreen.h"

QIM_DECLARE_GUID(CLSID_WarzoneScreen);

class WarzoneScreen : public ChallengePagesScreen {
    QIM_DECLARE_CLASS(WarzoneScreen)
public:
    // The set-up store's table has more; the screen offers these.
    static constexpr uint32_t kMissions = 30;

    WarzoneScreen();

    static void ScreenStackPush(bool show = true);

    // The highlight pulse; 20.
    uint32_t Update(uint32_t clock) override;
    void Init() override;

protected:
    void Start(uint32_t i) override;
};
