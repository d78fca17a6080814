// The choice of one of the 35 challenges and of the team that plays it (layout 56: the windows
// "SelectChallenge", "SelectTeam" and "Detail"). The detail shows the challenge's computer
// teams; for a challenge the chosen team has completed it alternates with its best time (3 s
// the time, 2 s the teams, the completed stamp over the teams). Start sets the challenge up for
// the team and opens the match; the Team row's square and triangle open the team editor or
// team creation, once. Without a human-controlled team nothing can start or be edited.
#pragma once
#include <cstdint>
#include <vector>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_ChallengesScreen);

class ListBox;
class OptionMenuItem;
class StaticGraphics;
class TeamData;

class ChallengesScreen : public BaseScreen {
    QIM_DECLARE_CLASS(ChallengesScreen)
public:
    static constexpr int32_t kLayout = 56;
    static constexpr uint32_t kChallenges = 35;
    // Beyond its current challenge a team is offered this many after a change of team.
    static constexpr uint32_t kChallengesAhead = 3;
    static constexpr int32_t kBestTimeMs = 3000;
    static constexpr int32_t kEnemiesMs = 2000;

    ChallengesScreen() { m_nLayout = kLayout; }
    static void ScreenStackPush(bool show = true)
    {
        BaseScreen::ScreenStackPushT(CLSID_ChallengesScreen, "ChallengesScreen", show);
    }

    // The base's tick, then the stamp and the detail's timer. 20.
    uint32_t Update(uint32_t clock) override;
    void Init() override;

    void OnStart();
    void OnTeamChanged();
    void OnChallengeChanged();
    void OnEditTeam();
    void OnCreateTeam();

    // Whether the current team has completed the chosen challenge.
    bool IsCompleted() const;

    ListBox* m_pSelectChallenge = nullptr;  // the page holds the windows
    ListBox* m_pSelectTeam = nullptr;
    ListBox* m_pDetail = nullptr;
    QimPtr<StaticText> m_pStart;
    QimPtr<StaticGraphics> m_pStamp;
    std::vector<XString> m_TeamNames;
    int32_t m_nTeamListPos = 0;
    int32_t m_nCurrentTeamIndex = -1;  // in the profile's teams; -1 without a human team
    QimPtr<TeamData> m_pCurrentTeam;
    int32_t m_nChallenge = 0;
    OptionMenuItem* m_pTeamItem = nullptr;  // rows of the menus: the tree holds them
    OptionMenuItem* m_pChallengeItem = nullptr;
    uint8_t m_bShowBestTime = 1;
    uint32_t m_uDetailStart = 0;  // ms; 0: the next tick takes its clock
    int32_t m_nDetailDelay = -1;  // ms; -1 off
    uint8_t m_bTeamScreensAllowed = 0;

private:
    void BuildTeamList();
    void BuildSelectors();
    // The team at the list position becomes the current team, stored in the profile.
    void TakeListedTeam();
    void RefreshDetail();
    void ShowBestTime(float width);
    void ShowEnemies(float width, float height);
    void RestartDetail();
};
