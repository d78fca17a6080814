// The network menu of two items, Join or Host: the join screen or the name entry of a game to
// host. Coming up it leaves any open network session (which also clears a failure left by the
// last one); its items act only while the network manager is idle.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_WifiHostJoin);

class WifiHostJoin : public BaseScreen {
    QIM_DECLARE_CLASS(WifiHostJoin)
public:
    WifiHostJoin();
    ~WifiHostJoin();

    // The screen's record ("WifiHostJoin"), shown at once.
    static void ScreenStackPush();

    // Found games: the games list; a failed session: left, and back when a screen lies below;
    // 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;

    void OnJoin();
    void OnHost();

    QimPtr<ListBox> m_pListBox;
};
