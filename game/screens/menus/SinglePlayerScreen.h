// The single-player menu: quick game, firing range, survival, campaign and war zone in one list
// box, with the back button. One item runs per activation: a second tap that lands in the same
// tick (before the next screen replaces this one) is ignored.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_SinglePlayerScreen);

// The game modes the front end offers, as the front-end manager carries them out.
enum GameSelection : int32_t {
    kSelectQuickGame = 0,
    kSelectPractice,
    kSelectSurvival,
    kSelectCampaign,
    kSelectWarZone,
    kSelectGameSetUp,
    kSelectGameName,
    kSelectBluetoothJoin,
};

class SinglePlayerScreen : public BaseScreen {
    QIM_DECLARE_CLASS(SinglePlayerScreen)
public:
    static void ScreenStackPush(bool show = true);

    void Init() override;
    void Shutdown() override;
    // The item's mode, unless an item has run in this activation.
    void OnItem(int32_t selection);

    QimPtr<ListBox> m_pListBox;
    uint8_t m_bItemRun = 0;
};
