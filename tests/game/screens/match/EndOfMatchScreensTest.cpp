// The end-of-match screens over a finished match: the results screen's headline, lines, wins
// required and creatures for a winner, alliances, a draw and a round before the last; its
// Continue to the statistics screen with the same rows and callbacks; the statistics screen's
// buttons, its mission verdict, gold award and record animation on a virtual clock, the
// play-again count; the player review; the open-menu count of both; and the faults: rows past
// nine, names typed with format characters, double taps and the logic generator left alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/framework/windows/LimitedSizeText.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/EditMenuItem.h"
#include "frontend/framework/items/MultiTextMenuItem.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameData.h"
#include "game/data/SchemeData.h"
#include "game/data/TeamData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/SaveStore.h"
#include "game/match/MatchLink.h"
#include "game/screens/match/PlayerReview.h"
#include "game/screens/match/ResultsScreen.h"
#include "game/screens/match/StatsScreen.h"
#include "net/NetworkMan.h"
#include "net/session/tNetPlayer.h"
#include "src/app/AppRandom.h"
#include "tests/game/TestTeams.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// Records the id of every run.
class Recorder : public FrontEndCallback {
public:
    // The log belongs to the fixture and is only pointed to here, so it must outlive the callback.
    // TearDown drops the callbacks while m_log still exists.
    explicit Recorder(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    void execute() override { m_pLog->emplace_back(GetId().c_str()); }
    bool IsAimedAt(const TaskObject*) const override { return false; }

private:
    std::vector<std::string>* m_pLog;
};

// A match with its salt fixed at 0. The fixture uses it for m_TeamStats, where SetWins puts the
// rounds won by each team.
class TestMatch : public MatchLink {
public:
    uint32_t GetPlacementSalt() const override { return 0; }
};

class EndOfMatch : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and the texts are registered before a screen is opened,
        // since the screens' headlines and labels are compared with them word for word.
        InMatchMenuTest::SetUp();
        const std::pair<const char*, const char*> bank[] = {
            {"Text.Results", "Results"},
            {"Text.MatchWinner", "%TeamName% wins the match!"},
            {"Text.RoundWinner", "%TeamName% wins the round!"},
            {"Text.Draw", "Draw!"},
            {"FEText.RedTeam", "Red Team"},
            {"FEText.BueTeam", "Blue Team"},
            {"Number_Wins_Required", "Wins Required"},
            {"Text.ContinueReal", "Continue"},
            {"Text.PlayAgain", "Play Again"},
            {"Text.Exit", "Exit"},
            {"FEText.WinGold", "Gold Won"},
            {"FEText.Gold", "Gold"},
            {"FEText.BonusGold", "Bonus Gold"},
            {"FEText.Time", "Time"},
            {"FEText.BestTime", "Best Time"},
            {"FEText.NewRecord", "New Record!"},
            {"Text.ChalComp30", "Thirty done"},
            {"Text.ChalFail30", "Thirty failed"},
            {"Text.PellumsKilled", "Killed"},
            {"Text.PellumsLost", "Lost"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        // Stored challenge times decide what a won mission shows, so the store is emptied here and
        // again in TearDown to keep one test's times out of the next.
        SaveStore::Reset();
        for (int i = 0; i < 3; ++i) m_callbacks[i] = new Recorder(&m_log);
        NewPellums();
        m_teams = static_cast<TeamLogic*>(CreateTaskObject(CLSID_TeamLogic));
        ASSERT_TRUE(m_teams);
        m_match.emplace();
        Game()->SetLogicType(kLogicTypeTurn);
        // With two rounds to win, wins of {1, 0} are a round before the last and {2, 0} a finished
        // match. The tests choose between the two by these numbers.
        Game()->GetScheme()->SetRoundsToWin(2);
    }
    void TearDown() override
    {
        // The screens go first, while the callbacks, the match and the team logic they were opened
        // over still exist. The play-again count is static and outlasts a screen, so it needs a
        // reset of its own.
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
        frontend->Update(0);
        for (auto& c : m_callbacks) c = nullptr;
        m_match.reset();
        m_teams = nullptr;
        m_man = nullptr;
        SaveStore::Reset();
        StatsScreen::ResetPlayAgainCount();
        InMatchMenuTest::TearDown();
    }
    // A creature manager of its own, the last one gone first.
    void NewPellums()
    {
        m_man = nullptr;
        m_man = static_cast<PellumMan*>(CreateTaskObject(CLSID_PellumMan));
        ASSERT_TRUE(m_man);
    }
    static GameData* Game() { return g_pGameDataMan->GetGameData(); }
    // Teams by name, control and allied group, each with one creature of the health.
    void SetTeams(std::vector<std::tuple<const char*, uint32_t, uint32_t, int32_t>> teams)
    {
        // The match teams are replaced as a whole, but the creatures are added to whatever m_man
        // already holds. A test that calls this more than once therefore calls NewPellums before
        // each further call.
        Game()->m_Team.Remove(0, Game()->m_Team.GetCount());
        TeamLogic::State& s = m_teams->m_State;
        s = {};
        for (uint32_t t = 0; t < teams.size(); ++t) {
            auto [name, control, group, health] = teams[t];
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetTeamName(name);
            team->SetControl(control);
            team->SetAlliedGroup(group);
            Game()->m_Team.Append(team.get());
            AddTestPellum(*m_man, static_cast<int32_t>(t)).SetHealth(health);
        }
        // The logic's records are filled by hand to agree with the team data made above. Creature
        // t belongs to team t, which holds only when the manager was empty before the first loop.
        for (uint32_t t = 0; t < teams.size(); ++t) {
            TeamLogic::TeamRecord& r = s.teams[t];
            r.uCount = 1;
            r.auPellums[0] = t;
            // The player id equals the team index, so in a network match team 0 is matched to the
            // player with id 0 and team 1 to the one with id 1.
            r.uPlayerId = t;
            r.uAlliedGroup = std::get<2>(teams[t]);
            r.bComputer = std::get<1>(teams[t]) != 0;
            // Each team is appended to its group's list. Groups 1, 0, 1, 0 give alliance 1 the
            // teams 0 and 2, and alliance 0 the teams 1 and 3.
            s.alliances[r.uAlliedGroup].auTeams[s.alliances[r.uAlliedGroup].uCount++] = t;
        }
        s.teamCount.uValue = static_cast<uint32_t>(teams.size());
        // There are as many slots as teams, even if fewer groups are in use, so a group number has
        // to stay below the number of teams.
        s.allianceSlots.uValue = static_cast<uint32_t>(teams.size());
        // This comes last because it works from the records, alliances and health set up above. A
        // team whose creature has health 0 is out.
        m_teams->UpdateTeamStatus();
    }
    void SetWins(std::vector<uint32_t> wins)
    {
        // Only the teams listed are written. The match lives for the whole test, so a team past
        // the end of the list keeps the wins it was given before.
        for (uint32_t t = 0; t < wins.size(); ++t) m_match->m_TeamStats[t].uWins = wins[t];
    }
    void PushResults(const std::vector<FrontendMan::Stat>& rows)
    {
        ResultsScreen::ScreenStackPush(rows.data(), static_cast<uint32_t>(rows.size()), m_callbacks[0], m_callbacks[1],
                                       m_callbacks[2]);
    }
    void PushStats(const std::vector<FrontendMan::Stat>& rows)
    {
        StatsScreen::ScreenStackPush(rows.data(), static_cast<uint32_t>(rows.size()), m_callbacks[0], m_callbacks[1],
                                     m_callbacks[2]);
    }
    static std::vector<float> NameYs(const ResultsScreen& s)
    {
        std::vector<float> ys;
        // An empty slot gives -1 and keeps its place, so the positions stay in step with the
        // lines. Names does the same with an empty text.
        for (const auto& n : s.m_Names) ys.push_back(n ? n->m_Position.y : -1.0f);
        return ys;
    }
    static std::vector<std::string> Names(const ResultsScreen& s)
    {
        std::vector<std::string> names;
        for (const auto& n : s.m_Names) names.emplace_back(n ? n->m_Text.c_str() : "");
        return names;
    }
    static std::vector<std::string> MenuIds(const StatsScreen& s)
    {
        std::vector<std::string> ids;
        // A screen without a list box or menu gives an empty list, so a test can compare the
        // result without checking for either first.
        if (s.m_pListBox && s.m_pListBox->m_pMenu)
            for (uint32_t i = 0; i < s.m_pListBox->m_pMenu->GetItemCount(); ++i)
                ids.emplace_back(s.m_pListBox->m_pMenu->GetItem(i)->m_Id.c_str());
        return ids;
    }
    static std::vector<std::string> StatTexts(const StatsScreen& s)
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; s.m_pListBox && i < s.m_pListBox->m_pMenu->GetItemCount(); ++i)
            if (auto* item = dynamic_cast<TextMenuItem*>(s.m_pListBox->m_pMenu->GetItem(i)); item && item->m_Id == "Stat")
                texts.emplace_back(item->m_Text.c_str());
        return texts;
    }
    // A challenge of the index played to its end: won or lost by the human team 0.
    void PlayChallenge(uint32_t index, bool won)
    {
        Game()->SetLogicType(kLogicTypeChallenge);
        Game()->SetCurrentChallenge(index);
        // Health and wins tell the same story: the winner's creature has 100 and its team one win,
        // the loser 0 and none. The human is team 0 in group 0 and the computer team 1 in group 1,
        // so they are never allies.
        SetTeams({{"Reds", 0, 0, won ? 100 : 0}, {"CPU", 1, 1, won ? 0 : 100}});
        SetWins({won ? 1u : 0u, won ? 0u : 1u});
    }

    QimPtr<PellumMan> m_man;
    QimPtr<TeamLogic> m_teams;
    std::optional<TestMatch> m_match;
    std::vector<std::string> m_log;
    QimPtr<FrontEndCallback> m_callbacks[3];
};

TEST_F(EndOfMatch, TwoTeamsOneWinnerStandsLeftDancingTheLoserRight)
{
    SetTeams({{"Reds", 0, 0, 100}, {"Blues", 0, 1, 0}});
    SetWins({2, 0});
    PushResults({{"Row", 0xFFFFFFFFu}});
    auto* s = ResultsScreen::GetInstance();
    ASSERT_TRUE(s);
    EXPECT_EQ(CurrentName(), "ResultsScreen");
    // The height is 145 plus 20 for each team, so 185 for two. The names stand 20 apart at 27.5
    // and 7.5, and the line of wins required follows 30 below the last of them.
    EXPECT_EQ(s->m_fHeight, 185.0f);
    ASSERT_TRUE(s->m_pWindow);
    EXPECT_EQ(s->m_pWindow->m_fHeight, 185.0f);
    EXPECT_EQ(s->m_ResultText, "Reds wins the match!");
    EXPECT_EQ(Names(*s), (std::vector<std::string>{"Reds", "Blues", "Wins Required"}));
    EXPECT_EQ(NameYs(*s), (std::vector<float>{27.5f, 7.5f, -22.5f}));
    EXPECT_EQ(s->m_Winners, std::vector<uint32_t>{0});
    EXPECT_EQ(s->m_Losers, std::vector<uint32_t>{1});
    EXPECT_EQ(s->m_uModelCount, 2u);
    EXPECT_EQ(s->m_Models[1].uDelay, 150u) << "starts staggered by team";
    EXPECT_EQ(s->m_Models[1].nRepeats, 1);
    ASSERT_TRUE(s->m_pContinue);
    // Measured from the bottom edge of a window centred on 0: half of 185 is 92.5, and the button
    // sits 20 above that.
    EXPECT_EQ(s->m_pContinue->m_Position.y, 20.0f - 92.5f);
    EXPECT_EQ(OpenMenus(), 1u);
    // Clearing the current screen must both take back its open-menu count and end the instance, or
    // the next screen would start with a count too high.
    frontend->ClearCurrentScreen();
    EXPECT_EQ(OpenMenus(), 0u);
    EXPECT_EQ(ResultsScreen::GetInstance(), nullptr);
}

TEST_F(EndOfMatch, TheHeadlineByResult)
{
    // A team is given as name, control, allied group and health, and the wins and winners go by
    // team index. The headline depends on the wins against the two required, and on who is left
    // alive.
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, uint32_t, uint32_t, int32_t>> teams;
        std::vector<uint32_t> wins;
        std::string headline;
        std::vector<std::string> names;
        std::vector<uint32_t> winners;
    };
    const Case cases[] = {
        {"a round before the last", {{"Reds", 0, 0, 100}, {"Blues", 0, 1, 0}}, {1, 0}, "Reds wins the round!",
         {"Reds", "Blues", "Wins Required"}, {0}},
        {"two alliances of two",
         {{"A", 0, 1, 0}, {"B", 0, 0, 0}, {"C", 0, 1, 100}, {"D", 0, 0, 0}},
         {0, 0, 2, 0},
         "Blue Team wins the match!",
         {"Red Team", "Blue Team", "Wins Required"},
         {0, 2}},
        {"typed formats stay", {{"%s%n%TeamName%", 0, 0, 100}, {"B", 0, 1, 0}}, {2, 0},
         "%s%n%TeamName% wins the match!", {"%s%n%TeamName%", "B", "Wins Required"}, {0}},
        {"no one left", {{"A", 0, 0, 0}, {"B", 0, 1, 0}}, {0, 0}, "Draw!", {"A", "B", "Wins Required"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with creatures of its own, because SetTeams takes creature t to be team
        // t's.
        NewPellums();
        SetTeams(c.teams);
        SetWins(c.wins);
        PushResults({});
        auto* s = ResultsScreen::GetInstance();
        ASSERT_TRUE(s);
        EXPECT_EQ(std::string(s->m_ResultText.c_str()), c.headline);
        EXPECT_EQ(Names(*s), c.names);
        // Winning goes by alliance. In the case of two alliances C alone is alive, yet A wins with
        // it, being in the same group, so the winners are 0 and 2.
        EXPECT_EQ(s->m_Winners, c.winners);
        // The screen is taken down before the next case, so that GetInstance finds the one pushed
        // there and not this one.
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

// In a network match the lines and the headline take the players' display names, as typed; a
// team whose player has gone has no line, and a departed winner gives the draw text.
TEST_F(EndOfMatch, ANetworkMatchShowsDisplayNamesAndADepartedWinnerADraw)
{
    // The manager is declared before the players, so they are destroyed before it. That is why its
    // player list is emptied at the end of the test.
    NetworkMan net;
    tNetPlayer first, second;
    // The name holds format characters and the headline's own placeholder. It has to come out as
    // typed, neither read as a format nor replaced a second time.
    first.SetForTests(0, {kNetPlayerLocal}, "%s%n%TeamName%");
    second.SetForTests(1, {}, "Bo");
    net.SetFlagsForTests({kNetworkMatchOpen});
    SetTeams({{"Reds", 0, 0, 100}, {"Blues", 0, 1, 0}});
    SetWins({2, 0});
    net.SetPlayersForTests({&first, &second});
    PushResults({});
    auto* s = ResultsScreen::GetInstance();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_ResultText, "%s%n%TeamName% wins the match!");
    EXPECT_EQ(Names(*s), (std::vector<std::string>{"%s%n%TeamName%", "Bo", "Wins Required"}));
    frontend->ClearScreenStack();
    frontend->ClearCurrentScreen();

    // Player 0 is gone, though team 0 still has its two wins and its living creature. With no name
    // left for the winner, the headline falls back to the draw text.
    net.SetPlayersForTests({&second});
    PushResults({});
    s = ResultsScreen::GetInstance();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_ResultText, "Draw!");
    EXPECT_EQ(Names(*s), (std::vector<std::string>{"Bo", "Wins Required"}));
    // Two teams still count for 145 + 2 * 20 = 185, although one team line is shown.
    EXPECT_EQ(s->m_fHeight, 145.0f + 40.0f) << "the window counts every team's line";
    net.SetPlayersForTests({});
}

TEST_F(EndOfMatch, ADrawSplitsTheTeamsOneAndOneTwoAndOneTwoAndTwo)
{
    for (uint32_t n : {2u, 3u, 4u}) {
        SCOPED_TRACE(n);
        NewPellums();
        std::vector<std::tuple<const char*, uint32_t, uint32_t, int32_t>> teams;
        // Each team is in a group of its own and has health 0, so no one is left to win, however
        // many teams there are.
        for (uint32_t t = 0; t < n; ++t) teams.emplace_back("T", 0, t, 0);
        SetTeams(teams);
        PushResults({});
        auto* s = ResultsScreen::GetInstance();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_ResultText, "Draw!");
        // Both sides of the split are counted together, so every team has a model. The height
        // grows with them: 185, 205 and 225 for two, three and four teams.
        EXPECT_EQ(s->m_uModelCount, n);
        EXPECT_EQ(s->m_fHeight, 145.0f + 20.0f * static_cast<float>(n));
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(EndOfMatch, ContinueHandsTheSameRowsAndCallbacksToTheStatisticsScreen)
{
    SetTeams({{"Reds", 0, 0, 100}, {"Blues", 0, 1, 0}});
    SetWins({2, 0});
    std::vector<FrontendMan::Stat> rows;
    // Eleven rows are two more than are kept. The cut takes them from the end, so "Row 8" is the
    // last that remains.
    for (uint32_t i = 0; i < 11; ++i) rows.push_back({"Row " + std::to_string(i), 0xFF0000FFu});
    PushResults(rows);
    auto* results = ResultsScreen::GetInstance();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->m_Rows.size(), 9u) << "cut to nine";
    Fire(results->m_pContinue.get());
    EXPECT_EQ(CurrentName(), "StatsScreen");
    // The results screen must be gone once its Continue has run. If it stayed, the open-menu count
    // below would be 2.
    EXPECT_EQ(ResultsScreen::GetInstance(), nullptr);
    auto* stats = StatsScreen::GetInstance();
    ASSERT_TRUE(stats);
    ASSERT_EQ(stats->m_Rows.size(), 9u);
    EXPECT_EQ(stats->m_Rows[8].text, "Row 8");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stats->m_pCallbacks[i], m_callbacks[i]);
    EXPECT_EQ(OpenMenus(), 1u) << "one screen up at a time";
    EXPECT_EQ(StatTexts(*stats).size(), 9u);
}

TEST_F(EndOfMatch, ATurnMatchNotOverOffersContinueAndExitAsksAFinishedOneExitAlone)
{
    // With two rounds to win, {1, 0} leaves a next round to go on to and {2, 0} does not, so
    // Continue exists in the first case alone.
    struct Case {
        std::vector<uint32_t> wins;
        bool next;
    };
    for (const Case& c : {Case{{1, 0}, true}, Case{{2, 0}, false}}) {
        SCOPED_TRACE(c.next);
        NewPellums();
        m_log.clear();
        SetTeams({{"Reds", 0, 0, 100}, {"Blues", 0, 1, 0}});
        SetWins(c.wins);
        // The row with an empty text is a gap. In a match it is left out and the rows after it
        // stay; a won mission stops at it instead.
        PushStats({{"A", 0xFFFFFFFFu}, {"", 0}, {"B", 0xFFFFFFFFu}});
        auto* s = StatsScreen::GetInstance();
        ASSERT_TRUE(s);
        EXPECT_EQ(StatTexts(*s), (std::vector<std::string>{"A", "B"})) << "a match keeps the rows past a gap";
        EXPECT_EQ(s->m_pContinue != nullptr, c.next);
        if (c.next) {
            EXPECT_TRUE(s->m_pContinue->m_bHighlighted);
            // Leaving a match in progress asks first, and nothing may be logged until the question
            // is answered. Answer 0 is the one that quits. A finished match has nothing to lose,
            // so its Exit runs at once.
            Fire(s->m_pExit.get());
            ASSERT_TRUE(Question()) << "asks first";
            EXPECT_TRUE(m_log.empty());
            Answer(0);
            frontend->Update(0);
            EXPECT_EQ(m_log, std::vector<std::string>{"QuitGame"});
        } else {
            EXPECT_TRUE(s->m_pExit->m_bHighlighted);
            Fire(s->m_pExit.get());
            EXPECT_EQ(m_log, std::vector<std::string>{"QuitGame"});
        }
        EXPECT_EQ(frontend->GetScreenCount(), 0u) << "the stack is emptied";
        frontend->ClearCurrentScreen();
        EXPECT_EQ(OpenMenus(), 0u);
    }
}

TEST_F(EndOfMatch, TwoTapsInATickRunTheCallbackOnce)
{
    SetTeams({{"Reds", 0, 0, 100}, {"Blues", 0, 1, 0}});
    SetWins({1, 0});
    PushStats({});
    auto* s = StatsScreen::GetInstance();
    ASSERT_TRUE(s && s->m_pContinue && s->m_pExit);
    // The hot spots are triggered directly, with no update between the taps, so all three arrive
    // in the same tick. The first one decides: "NextRound" is logged once, and the second Continue
    // and the Exit add nothing.
    WindowHotSpot* next = s->m_pContinue->FindHotSpot(kMainHotSpot);
    WindowHotSpot* exit = s->m_pExit->FindHotSpot(kMainHotSpot);
    next->pCallback->Trigger("Continue", -1);
    next->pCallback->Trigger("Continue", -1);
    exit->pCallback->Trigger("Exit", -1);
    frontend->Update(0);
    frontend->Update(0);
    EXPECT_EQ(m_log, std::vector<std::string>{"NextRound"});
}

TEST_F(EndOfMatch, ALostMissionOffersPlayAgainAndCountsEachChoice)
{
    // The count is kept across screens, so the second lost mission brings it to 2, although the
    // screen and the creatures are new each time.
    for (uint32_t round = 1; round <= 2; ++round) {
        NewPellums();
        PlayChallenge(29, false);
        PushStats({{"A", 0xFFFFFFFFu}, {"", 0}, {"B", 0xFFFFFFFFu}});
        auto* s = StatsScreen::GetInstance();
        ASSERT_TRUE(s && s->m_pContinue);
        EXPECT_EQ(MenuIds(*s).front(), "Title");
        EXPECT_EQ(StatTexts(*s), (std::vector<std::string>{"A", "B"})) << "a lost mission keeps the rows past a gap";
        EXPECT_EQ(s->m_pContinue->m_Text, "Play Again");
        Fire(s->m_pContinue.get());
        EXPECT_EQ(StatsScreen::GetPlayAgainCount(), round);
        frontend->ClearCurrentScreen();
    }
    EXPECT_EQ(m_log, (std::vector<std::string>{"PlayAgain", "PlayAgain"}));
    // A won mission sets the count back.
    NewPellums();
    PlayChallenge(29, true);
    SaveStore::GetInstance()->SetInt("BestChallengeTime", 90000);
    PushStats({});
    // The count is back at 0 as soon as the screen of the won mission opens, before a button is
    // pressed.
    EXPECT_EQ(StatsScreen::GetPlayAgainCount(), 0u);
}

TEST_F(EndOfMatch, TheFirstWinOfTheThirtiethChallengeCountsFortyThenTheBonusThenTheRecord)
{
    PlayChallenge(29, true);
    // Gold starts at 500 and the first win adds 40 and a bonus of 120, which makes 660.
    g_pGameDataMan->GetSaveGameData()->SetGold(500);
    SaveStore::GetInstance()->SetInt("YourChallengeTime", 65000);
    PushStats({{"A", 0xFFFFFFFFu}, {"", 0}, {"B", 0xFFFFFFFFu}});
    auto* s = StatsScreen::GetInstance();
    ASSERT_TRUE(s && s->m_pGoldItem && s->m_pWonGoldItem && s->m_pBestTimeItem);
    // The whole sum is in the save data when the screen opens. The counting below only moves the
    // number shown, so leaving early costs the player nothing.
    EXPECT_EQ(g_pGameDataMan->GetSaveGameData()->GetGold(), 660u) << "all of it at once";
    EXPECT_EQ(MenuIds(*s), (std::vector<std::string>{"Title", "Pad", "Pad", "ChallengeGold", "YourGold", "Pad", "Pad",
                                                      "Level", "Level"}));
    EXPECT_TRUE(StatTexts(*s).empty()) << "no rows beside the gold";
    EXPECT_EQ(s->m_pWonGoldItem->m_Value, "40");
    // No best time is stored yet, so dashes stand in its place until the record phase fills it in.
    EXPECT_EQ(s->m_pBestTimeItem->m_Value, "---");
    EXPECT_EQ(s->m_pContinue, nullptr) << "won: Exit alone";
    // Frame clock: the first frame at 1000 starts the wait of 2000 ms.
    // Each gap of a second counts from the end of the phase before.
    struct Step {
        uint32_t clock;
        const char* gold;
        const char* wonLabel;
        int32_t delay;
    };
    const Step steps[] = {
        {1000, "500", "Gold Won", 2000},   {3000, "500", "Gold Won", 2000},   {3001, "500", "Gold Won", 0},
        {3701, "520", "Gold Won", 0},      {4401, "540", "Gold Won", 0},      {4402, "540", "Gold Won", 1000},
        {5402, "540", "Gold Won", 1000},   {5403, "540", "Gold Won", 0},      {6404, "540", "Bonus Gold", 1000},
        {7405, "540", "Bonus Gold", 0},    {8105, "600", "Bonus Gold", 0},    {8806, "660", "Bonus Gold", 1000},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.clock);
        s->FrameUpdate(st.clock);
        EXPECT_EQ(s->m_pGoldItem->m_Value, st.gold);
        EXPECT_EQ(std::string(s->m_pWonGoldItem->m_pLabel->m_Text.c_str()), st.wonLabel);
        EXPECT_EQ(s->m_nPhaseDelay, st.delay);
    }
    EXPECT_EQ(s->m_pWonGoldItem->m_Value, "120");
    // No sound may have played during the counting, so that the one sample checked below is known
    // to come with the record.
    EXPECT_TRUE(samples.empty());
    s->FrameUpdate(9807);
    s->FrameUpdate(9808);
    EXPECT_EQ(s->m_pBestTimeItem->m_pLabel->m_Text, "New Record!");
    // The time is in milliseconds: 65000 is one minute and five seconds.
    EXPECT_EQ(s->m_pBestTimeItem->m_Value, "0:01:05");
    EXPECT_EQ(samples, std::vector<int32_t>{8}) << "the crowd";
    // A delay of -1 means that no phase is left to run. The screen opened for the repeated win
    // below has it from the start.
    EXPECT_EQ(s->m_nPhaseDelay, -1);

    // Won again: no gold, the rows up to the first gap.
    frontend->ClearCurrentScreen();
    // With a best time equal to the time just played there is no record to announce. The gold must
    // stay at 660, and the statistics rows take the place of the gold rows.
    SaveStore::GetInstance()->SetInt("BestChallengeTime", 65000);
    PushStats({{"A", 0xFFFFFFFFu}, {"", 0}, {"B", 0xFFFFFFFFu}});
    s = StatsScreen::GetInstance();
    ASSERT_TRUE(s);
    EXPECT_EQ(g_pGameDataMan->GetSaveGameData()->GetGold(), 660u);
    EXPECT_EQ(s->m_pGoldItem, nullptr);
    EXPECT_EQ(StatTexts(*s), std::vector<std::string>{"A"});
    EXPECT_EQ(s->m_pBestTimeItem->m_Value, "0:01:05");
    EXPECT_EQ(s->m_nPhaseDelay, -1) << "no record: no animation";
}

TEST_F(EndOfMatch, WithoutTeamLogicAMissionHasNoTitleAndCountsAsLost)
{
    PlayChallenge(3, false);
    // The logic is dropped only after PlayChallenge, which writes the teams into its state.
    // Without it the result cannot be read, and the mission is treated as a lost one.
    m_teams = nullptr;
    PushStats({});
    auto* s = StatsScreen::GetInstance();
    ASSERT_TRUE(s && s->m_pContinue && s->m_pListBox);
    EXPECT_TRUE(MenuIds(*s).empty());
    EXPECT_EQ(s->m_pContinue->m_Text, "Play Again");
    EXPECT_EQ(s->m_pListBox->m_fHeight, 205.0f);
    // The exit's place is 20 - 77.5 - 27 = -84.5, which is checked here because the list box is
    // empty and has nothing else to show.
    EXPECT_EQ(s->m_pExit->m_Position.y, 20.0f - 77.5f - 27.0f);
}

TEST_F(EndOfMatch, TheScreensTicksDrawNothingFromTheLogicGenerator)
{
    SetTeams({{"Reds", 0, 0, 100}, {"Blues", 0, 1, 0}});
    SetWins({1, 0});
    PushResults({});
    // Taken after the results screen has opened, so draws made on its opening are not counted. The
    // opening of the statistics screen falls between the two readings and is covered.
    const LogicRandomState before = GetLogicRandomState();
    for (uint32_t t = 20; t <= 2000; t += 20) Step(t);
    Fire(ResultsScreen::GetInstance()->m_pContinue.get());
    // The clock goes on from where the first loop stopped, so the second screen sees steady steps
    // of 20 and no jump back in time.
    for (uint32_t t = 2020; t <= 4000; t += 20) Step(t);
    const LogicRandomState after = GetLogicRandomState();
    EXPECT_EQ(after.uCount, before.uCount);
}

TEST_F(EndOfMatch, ThePlayerReviewListsAtMostFourAndGoesOnItsFirstTick)
{
    QimPtr<BaseTask> net = CreateTask(CLSID_NetworkMan);
    ASSERT_TRUE(NetworkMan::GetInstance());
    // After the name, the third value is the number killed and the fourth the number lost:
    // {"%s%n", 0, 3, 1} is shown as "Killed 3 Lost 1".
    const NetworkMan::PlayerResult results[4] = {
        {"%s%n", 0, 3, 1}, {"Bo", 0, 0, 2}, {"Cy", 0, 1, 0}, {"Di", 0, 2, 2}};
    for (uint32_t count : {0u, 4u, 200u}) {
        SCOPED_TRACE(count);
        // The count reported is separate from the four results supplied. With 200 the review must
        // stop at four and not read on past them.
        NetworkMan::GetInstance()->SetPlayerResultsForTests(count, results, 4);
        // A screen is put underneath first, so that there is one to come back to when the review
        // leaves.
        ShowHolder();
        PlayerReview::ScreenStackPush();
        auto* review = dynamic_cast<PlayerReview*>(Current());
        ASSERT_TRUE(review && review->m_pListBox);
        ScrolledMenu* menu = review->m_pListBox->m_pMenu;
        const uint32_t shown = count < 4 ? count : 4;
        ASSERT_EQ(menu->GetItemCount(), shown);
        if (shown) {
            auto* first = dynamic_cast<MultiTextMenuItem*>(menu->GetItem(0));
            ASSERT_TRUE(first);
            EXPECT_EQ(first->m_Id, "Player1");
            EXPECT_EQ(first->m_pTexts[0]->m_Text, "%s%n");
            EXPECT_EQ(first->m_pTexts[1]->m_Text, "Killed 3 Lost 1");
            EXPECT_EQ(menu->GetItem(3)->m_Id, "Player4");
        }
        // A single tick is enough for the review to go, without any input, and the holder is
        // current again.
        Step(20);
        EXPECT_EQ(CurrentName(), "Holder");
        frontend->ClearScreenStack();
    }
}

}  // namespace
