// The players of the network match that has just ended, each with the creatures they killed
// and lost, from the network manager's review table (at most four). The screen goes again on
// its first tick: every tick goes back, which pops its record and shows the screen below.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_PlayerReview);

class PlayerReview : public BaseScreen {
    QIM_DECLARE_CLASS(PlayerReview)
public:
    static constexpr float kRowWidth = 380.0f;
    static constexpr float kRowHeight = 11.0f;

    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_PlayerReview, "PlayerReview", show); }

    // The base's tick, then back. 20.
    uint32_t Update(uint32_t clock) override;
    // The list of the players.
    void Init() override;

    QimPtr<ListBox> m_pListBox;
};
