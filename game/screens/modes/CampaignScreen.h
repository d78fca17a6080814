// The campaign: the 35 challenges on six pages, the five bonus challenges (30 to 34) behind
// the padlocks that the gold shop opens, and a backdrop theme for each page: the first five
// pages' themes in order, and on the last a random one of them that differs from the one
// shown before. Dragging the pages shows the backdrop of the page being dragged in.
#pragma once
#include <cstdint>

#include "game/screens/modes/ChallengePagesScreen.h"

QIM_DECLARE_GUID(CLSID_CampaignScreen);

class CampaignScreen : public ChallengePagesScreen {
    QIM_DECLARE_CLASS(CampaignScreen)
public:
    static constexpr uint32_t kChallenges = 35;
    static constexpr uint32_t kPageThemes = 5;
    static constexpr const char* kThemes[kPageThemes] = {"Manhattan", "Medieval", "Sport", "Construction", "Cheese"};
    // The drag, in units, past which the neighbouring page's backdrop shows.
    static constexpr float kDragShowNeighbour = 250.0f;
    static constexpr float kDragShowCurrent = 150.0f;
    static constexpr int32_t kAdvertLocation = 4;

    CampaignScreen();

    static void ScreenStackPush(bool show = true);

    // The backdrops and the highlight pulse; 20.
    uint32_t Update(uint32_t clock) override;
    // The bundles of the first six themes, then the pages.
    void Init() override;
    // All theme bundles but the current one go.
    void Shutdown() override;

    // The page's backdrop, unless it is the one shown.
    void ShowBackground(uint32_t page);

    // The theme on show (-1: none yet).
    int32_t m_nShownTheme = -1;

protected:
    void Start(uint32_t i) override;
};
