// The standings of the player's own teams in matches played on this device: the current league
// on page 0 and the team history on page 1, each a five-column table (team, games won, games
// lost, pellums killed, pellums lost) of the five best teams, by won - lost, then killed - lost
// pellums, then name. Page 0 can restart the league; a column's header explains it; leaving
// saves the profile.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_OfflineStatsScreen);

class RankData;
class TeamData;
class TextMenuItem;

class OfflineStatsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(OfflineStatsScreen)
public:
    static constexpr uint32_t kColumns = 5;
    static constexpr uint32_t kPages = 2;
    static constexpr uint32_t kShown = 5;
    static constexpr float kTableWidth = 420.0f;

    // One listed team.
    struct Row {
        std::string name;
        uint32_t won = 0, lost = 0, killed = 0, lostPellums = 0;
    };
    // A column's place: its box centre x and width, its text width and offset, its header's x.
    struct Column {
        float centre, boxWidth, textWidth, header;
    };

    OfflineStatsScreen();
    ~OfflineStatsScreen();

    // The screen's record ("OfflineStatsScreen"), shown at once.
    static void ScreenStackPush();

    uint32_t Update(uint32_t now) override;
    // Both pages' titles, columns and rows, the reset picture and the back button.
    void Init() override;

    // The page's rank record of a team (league: the total-match record, history: the
    // death-match one), or null.
    static RankData* PageRecord(TeamData* pTeam, uint32_t page);
    // The rows of a page: the player's own human teams that have the page's record, best first.
    static std::vector<Row> BuildRows(const std::vector<TeamData*>& teams, uint32_t page);
    // Whether a ranks before b.
    static bool Ranks(const Row& a, const Row& b);
    static Column ColumnAt(uint32_t column);
    // The rows of a page shown again from the profile.
    void FillTable(uint32_t page);

    void OnBack();
    void OnResetLeague();
    void OnConfirmResetLeague();
    void OnClosePopup();
    void OnShowColumnHelp(uint32_t column);

    QimPtr<ListBox> m_pColumns[kPages][kColumns];
    uint32_t m_uRowCount[kPages] = {};
    TextMenuItem* m_pTitle[kPages] = {};  // the tree holds the rows
    TextMenuItem* m_pStartDate[kPages] = {};
    QimPtr<StaticGraphics> m_pResetButton;

private:
    void BuildTitle(uint32_t page, const char* pTitleKey);
    void ShowStartDate(uint32_t page, const std::string& date);
    void BuildColumns(uint32_t page);
    void AddRow(uint32_t page, const Row& row);
};
