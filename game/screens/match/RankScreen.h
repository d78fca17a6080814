// A team's rank, and the record page of the human-controlled teams of the match just played.
// The rank is the name of the highest of 30 ranks whose threshold the record reaches, scoring
// a win as two draws. The page chooses a team and shows six read-only rows in its colour
// (games won, lost and drawn, creatures killed and lost, rank), from the team's record or, in
// a network match or for a team without one, from the match logic's record of the team.
// Continue hands the statistics rows and callbacks of its record on to the statistics screen.
#pragma once
#include <cstdint>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/StatsRecord.h"

QIM_DECLARE_GUID(CLSID_RankScreen);

class ListBox;
class TeamData;

class RankScreen : public BaseScreen {
    QIM_DECLARE_CLASS(RankScreen)
public:
    static constexpr uint32_t kRanks = 30;

    RankScreen();
    ~RankScreen();

    // The text key of the rank of the record.
    static const char* GetRankNameKey(int32_t gamesWon, int32_t gamesDrawn);

    // The record with the rows (at most nine kept) and the callbacks, pushed and shown.
    static void ScreenStackPush(const FrontendMan::Stat* pRows, uint32_t count,
                                const QimPtr<FrontEndCallback>& pNextRound, const QimPtr<FrontEndCallback>& pPlayAgain,
                                const QimPtr<FrontEndCallback>& pQuit)
    {
        StatsRecord::Push("RankScreen", pRows, count, pNextRound, pPlayAgain, pQuit);
    }
    // The screen while one is built and up, else null.
    static RankScreen* GetInstance() { return s_pInstance; }

    // One team's counts.
    struct Record {
        uint32_t played = 0, won = 0, drawn = 0, killed = 0, lost = 0;
    };
    // Of the match set-up's team n: its own record, or the match logic's in a network match or
    // when it has none (all 0 without a match logic).
    static Record GetRecord(uint32_t team);

    void Init() override;
    void Shutdown() override;

    // The rows of the chosen team, the choice first brought within the listed teams.
    void RefreshRows();
    void OnContinue();
    // Pad steps between the team menu and Continue.
    void OnUpFromContinue();
    void OnDownFromList();

    std::vector<FrontendMan::Stat> m_Rows;
    QimPtr<FrontEndCallback> m_pCallbacks[StatsRecord::kCallbacks];
    QimPtr<ListBox> m_pListBox;
    QimPtr<StaticText> m_pContinue;
    // The match set-up's indices of its human-controlled teams, and their names.
    std::vector<uint32_t> m_Teams;
    std::vector<XString> m_Names;
    int32_t m_nSelectedTeam = 0;

private:
    void ListTeams();
    void BuildChooser();

    static inline RankScreen* s_pInstance = nullptr;
};
