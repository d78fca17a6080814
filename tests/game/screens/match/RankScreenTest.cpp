// Rank names by record, and the rank screen over a match set-up built in code: its chooser of
// the human-controlled teams, the rows from a team's record or from the match logic's (in a
// network match, or for a team without one), and Continue to the statistics screen with its
// rows and callbacks; the faults: more results than games, and no human team.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/GameData.h"
#include "game/data/RankData.h"
#include "game/data/TeamData.h"
#include "game/match/MatchLink.h"
#include "game/screens/match/RankScreen.h"
#include "game/screens/match/StatsScreen.h"
#include "net/NetworkMan.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// The score is twice the wins plus the draws. The cases sit on both sides of a threshold where
// they can: 2 wins score 4 and are still Beginner, one draw more makes 5 and Fledgling Pellumer;
// 109 wins and a draw score 219, 110 wins score 220 and reach the top.
TEST(RankNames, AWinCountsAsTwoDrawsAndTheHighestThresholdReachedNamesTheRank)
{
    const std::tuple<int32_t, int32_t, const char*> cases[] = {
        {0, 0, "Rank.AbsoluteBeginner"},  {0, 1, "Rank.Beginner"},       {2, 0, "Rank.Beginner"},
        {2, 1, "Rank.FledglingPellumer"}, {3, 1, "Rank.FledglingPellumer"}, {10, 0, "Rank.Rookie"},
        {7, 11, "Rank.Novice"},           {109, 1, "Rank.CorvaneCream"}, {110, 0, "Rank.CorvaneElite"},
        {500, 0, "Rank.CorvaneElite"},    {-3, 2, "Rank.AbsoluteBeginner"}, {0x7FFFFFFF, 0x7FFFFFFF, "Rank.CorvaneElite"},
    };
    for (auto [won, drawn, key] : cases) {
        SCOPED_TRACE(std::to_string(won) + " won, " + std::to_string(drawn) + " drawn");
        EXPECT_STREQ(RankScreen::GetRankNameKey(won, drawn), key);
    }
}

// The least that makes a match exist. The tests fill its m_TeamStats, the record the rank screen
// uses in a network match or for a team that has none.
class TestMatch : public MatchLink {
public:
    uint32_t GetPlacementSalt() const override { return 0; }
};

// Records the id of every run.
class Recorder : public FrontEndCallback {
public:
    explicit Recorder(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    void execute() override { m_pLog->emplace_back(GetId().c_str()); }
    // Not tied to any task object, so it answers no for whichever one it is asked about.
    bool IsAimedAt(const TaskObject*) const override { return false; }

private:
    std::vector<std::string>* m_pLog;
};

class RankScreenTest : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        // Rows shows the texts as the player would read them, so every label and every rank name
        // that the screen tests expect has to be registered here. A test that reaches another rank
        // needs its name added.
        const std::pair<const char*, const char*> bank[] = {
            {"Rank.FledglingPellumer", "Fledgling Pellumer"}, {"Rank.Beginner", "Beginner"},
            {"Rank.AbsoluteBeginner", "Absolute Beginner"},    {"Text.GamesWon", "Won"},
            {"Text.GamesLost", "Lost"},                        {"Text.GamesDrawn", "Drawn"},
            {"Text.PellumsKilled", "Killed"},                  {"Text.PellumsLost", "Pellums lost"},
            {"Text.Rank", "Rank"},                             {"Text.Team", "Team"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        m_match.emplace();
        m_callback = new Recorder(&m_log);
    }
    void TearDown() override
    {
        // The screens are cleared while the match and the callback still exist, because an open
        // rank screen may use both. Only then is the match destroyed, and the base fixture goes
        // last.
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
        m_match.reset();
        m_callback = nullptr;
        InMatchMenuTest::TearDown();
    }
    static GameData& Game() { return *g_pGameDataMan->GetGameData(); }
    // Teams by name and control, with a record of (played, won, drawn, killed, lost) unless
    // played is negative.
    void SetTeams(const std::vector<std::tuple<const char*, uint32_t, std::array<int32_t, 5>>>& teams)
    {
        // Replaces the whole list, so a second call within one test starts again from index 0.
        // Those indices matter: they are what the screen keeps in m_Teams and what m_TeamStats is
        // indexed by.
        Game().m_Team.Remove(0, Game().m_Team.GetCount());
        for (const auto& [name, control, record] : teams) {
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetTeamName(name);
            team->SetControl(control);
            if (record[0] >= 0) {
                QimPtr<RankData> rank = CreateDataObject<RankData>();
                rank->SetGamesPlayed(static_cast<uint32_t>(record[0]));
                rank->SetGamesWon(static_cast<uint32_t>(record[1]));
                rank->SetGamesDrawn(static_cast<uint32_t>(record[2]));
                rank->SetPellumsKilled(static_cast<uint32_t>(record[3]));
                rank->SetPellumsLost(static_cast<uint32_t>(record[4]));
                // This is the record the rank screen reads. The league record, a separate one on
                // the same team, is not set here.
                team->SetDeathMatchRank(rank.get());
            } else {
                // Cleared explicitly, so the case without a record does not depend on what a new
                // TeamData starts with.
                team->SetDeathMatchRank(nullptr);
            }
            Game().m_Team.Append(team.get());
        }
    }
    RankScreen* Open(const std::vector<FrontendMan::Stat>& rows = {})
    {
        // The same callback fills all three places, which lets a test compare each of them with
        // m_callback later. The result is null if the screen did not open, so callers check it
        // before use.
        RankScreen::ScreenStackPush(rows.data(), static_cast<uint32_t>(rows.size()), m_callback, m_callback, m_callback);
        return RankScreen::GetInstance();
    }
    // The rows as label and value, in order.
    static std::vector<std::string> Rows(const RankScreen& s)
    {
        std::vector<std::string> rows;
        ScrolledMenu* menu = s.m_pListBox->m_pMenu;
        for (uint32_t i = 0; i < menu->GetItemCount(); ++i) {
            auto* item = dynamic_cast<EditMenuItem*>(menu->GetItem(i));
            // The team chooser at the top is left out, along with anything that is not an edit
            // row. Index 0 is therefore the games won and index 1 the games lost.
            if (!item || item->m_Id == "Team") continue;
            rows.push_back(std::string(item->m_pLabel->m_Text.c_str()) + " " + item->m_pValueText->m_Text.c_str());
        }
        return rows;
    }

    // Optional, so that SetUp and TearDown decide exactly when the match exists, and not the
    // fixture's construction.
    std::optional<TestMatch> m_match;
    std::vector<std::string> m_log;
    QimPtr<FrontEndCallback> m_callback;
};

TEST_F(RankScreenTest, TheHumanTeamsRowsComeFromTheirRecordOrTheMatchLogicsInTheirColour)
{
    // Bot has control 2 and is not human, so the chooser holds the list indices 1 and 2. Reds lost
    // 10 - 3 - 1 = 6 games and score 2 * 3 + 1 = 7.
    SetTeams({{"Bot", 2, {9, 9, 0, 9, 9}}, {"Reds", 0, {10, 3, 1, 7, 4}}, {"Blues", 0, {-1, 0, 0, 0, 0}}});
    // Ordered as played, won, drawn, killed, lost, and stored at the team's index in the game's
    // list, not its place in the chooser. Blues lost 5 - 2 - 1 = 2 games and score exactly 5, the
    // lowest Fledgling Pellumer score.
    m_match->m_TeamStats[2] = {5, 2, 1, 6, 3};
    RankScreen* s = Open();
    ASSERT_TRUE(s && s->m_pListBox && s->m_pContinue);
    EXPECT_EQ(s->m_Teams, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Rows(*s), (std::vector<std::string>{"Won 3", "Lost 6", "Drawn 1", "Killed 7", "Pellums lost 4",
                                                   "Rank Fledgling Pellumer"}));
    const XMath::XColor4ub red = g_pGameDataMan->GetTeamColour(1);
    // Starts at 1 to pass over the chooser. The rows are only for reading, so they are disabled,
    // and that is why the team's colour has to be in the disabled colour to be seen.
    for (uint32_t i = 1; i < s->m_pListBox->m_pMenu->GetItemCount(); ++i) {
        BaseMenuItem* row = s->m_pListBox->m_pMenu->GetItem(i);
        EXPECT_FALSE(row->m_bEnabled);
        EXPECT_EQ(row->m_DisabledColour.r, red.r);
        EXPECT_EQ(row->m_DisabledColour.b, red.b);
    }
    EXPECT_EQ(s->m_pListBox->m_fHeight, 160.0f);
    // The next team: no record of its own, so the match logic's.
    auto* team = dynamic_cast<OptionMenuItem*>(s->m_pListBox->m_pMenu->GetItem(0));
    ASSERT_TRUE(team);
    team->OnRight();
    // The new rows are checked only after an update has followed the step.
    frontend->Update(0);
    // This counts within m_Teams, so 1 stands for the team at index 2.
    EXPECT_EQ(s->m_nSelectedTeam, 1);
    EXPECT_EQ(Rows(*s), (std::vector<std::string>{"Won 2", "Lost 2", "Drawn 1", "Killed 6", "Pellums lost 3",
                                                   "Rank Fledgling Pellumer"}));
}

TEST_F(RankScreenTest, ANetworkMatchCountsTheMatchLogicsRecordAndAMissingPlayerHasTheStandInName)
{
    NetworkMan net;
    net.SetFlagsForTests({kNetworkMatchOpen});
    SetTeams({{"Reds", 0, {10, 3, 1, 7, 4}}});
    // Differs from the team's own record in every count, so the rows show which of the two was
    // used. One draw scores 1, enough for Beginner, and 1 - 0 - 1 leaves no game lost.
    m_match->m_TeamStats[0] = {1, 0, 1, 2, 3};
    RankScreen* s = Open();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->m_Names.size(), 1u);
    EXPECT_EQ(s->m_Names[0], "Punch in the Crotch");
    EXPECT_EQ(Rows(*s), (std::vector<std::string>{"Won 0", "Lost 0", "Drawn 1", "Killed 2", "Pellums lost 3",
                                                   "Rank Beginner"}));
    // The screen has to go while the network manager still exists, as net is a local and ends with
    // the test.
    frontend->ClearCurrentScreen();
    net.SetFlagsForTests({});
}

TEST_F(RankScreenTest, MoreResultsThanGamesLoseNoneAndNoHumanTeamShowsNoRows)
{
    // 2 - 3 - 1 would be -2, and the screen shows 0 instead.
    SetTeams({{"Reds", 0, {2, 3, 1, 0, 0}}});
    RankScreen* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(Rows(*s)[1], "Lost 0");
    frontend->ClearCurrentScreen();
    // Control 1 is not human either. The list of teams is then empty, and the screen must still
    // open without a team to show.
    SetTeams({{"Bot", 1, {2, 3, 1, 0, 0}}});
    s = Open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->m_Teams.empty());
    EXPECT_TRUE(Rows(*s).empty());
    EXPECT_EQ(s->m_pListBox->m_pMenu->GetItemCount(), 1u) << "the chooser alone";
}

TEST_F(RankScreenTest, ContinueHandsItsRowsAndCallbacksToTheStatisticsScreen)
{
    SetTeams({{"Reds", 0, {1, 1, 0, 0, 0}}});
    Game().SetLogicType(kLogicTypeTurn);
    // The rank screen has no use for these rows itself. It keeps them, with the callbacks, until
    // Continue passes them on in the same order.
    RankScreen* s = Open({{"Row A", 0xFFFFFFFFu}, {"Row B", 0xFF0000FFu}});
    ASSERT_TRUE(s && s->m_pContinue);
    Fire(s->m_pContinue.get());
    EXPECT_EQ(CurrentName(), "StatsScreen");
    // The statistics screen takes the rank screen's place and does not open on top of it.
    EXPECT_EQ(RankScreen::GetInstance(), nullptr);
    StatsScreen* stats = StatsScreen::GetInstance();
    ASSERT_TRUE(stats);
    ASSERT_EQ(stats->m_Rows.size(), 2u);
    EXPECT_EQ(stats->m_Rows[1].text, "Row B");
    for (const auto& c : stats->m_pCallbacks) EXPECT_EQ(c, m_callback);
}

TEST_F(RankScreenTest, PadStepsMoveTheHighlightFromTheTeamMenuToContinue)
{
    SetTeams({{"Reds", 0, {1, 1, 0, 0, 0}}});
    RankScreen* s = Open();
    ASSERT_TRUE(s && s->m_pListBox && s->m_pListBox->m_pMenu && s->m_pContinue);
    EXPECT_TRUE(s->m_pContinue->IsHighlighted());
    // The highlight starts on Continue, so it is moved to the menu by hand to give the step down
    // somewhere to start from.
    s->m_pContinue->Unhighlight();
    s->m_pListBox->m_pMenu->Highlight();
    // Sent to the list box, which passes the highlight on to Continue; the result is checked after
    // an update.
    s->m_pListBox->OnDown();
    frontend->Update(0);
    EXPECT_FALSE(s->m_pListBox->m_pMenu->IsHighlighted());
    EXPECT_TRUE(s->m_pContinue->IsHighlighted());
    // Up from Continue asks for the menu's default selection, which a touch device ignores.
    s->m_pContinue->OnUp();
    frontend->Update(0);
    EXPECT_TRUE(s->m_pContinue->IsHighlighted());
}

}  // namespace
