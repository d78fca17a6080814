// Survival: a human team and one of seven locations, the location's best score since the game
// started and its best ever, and Start. The location chosen last is kept in the save store
// ("SurvivalTheme"); a stored value that names no location opens on the first and stays until
// the player changes the location.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/StringList.h"
#include "game/screens/modes/HumanTeamChoice.h"

QIM_DECLARE_GUID(CLSID_SurvivalScreen);

class OptionMenuItem;

class SurvivalScreen : public BaseScreen {
    QIM_DECLARE_CLASS(SurvivalScreen)
public:
    static constexpr uint32_t kLocations = 7;
    static constexpr const char* kThemeKey = "SurvivalTheme";
    struct Location {
        const char* pTextKey;
        uint32_t uTheme;  // of the match
        const char* pAnalyticsName;
    };
    // By id: also the leaderboard and the digit of the score keys.
    static const Location kLocationTable[kLocations];

    SurvivalScreen();

    static void ScreenStackPush(bool show = true);

    // Boxes, team and location choosers, the scores and Start.
    void Init() override;
    // The two lists go.
    void Shutdown() override;

    void OnLocationChanged();
    void OnTeamChanged();
    void OnStart();
    // The "Detail" box: the location's two scores.
    void RefreshScores();
    // The id of the location shown.
    uint32_t GetLocation() const;

    QimPtr<ListBox> m_pTeamBox, m_pLocationBox, m_pDetailBox;
    OptionMenuItem* m_pLocationItem = nullptr;  // the tree holds the rows
    OptionMenuItem* m_pTeamItem = nullptr;
    QimPtr<StaticText> m_pStart;
    std::unique_ptr<StringList> m_pLocations;
    int32_t m_nLocation = 0;
    HumanTeamChoice m_Team;
};
