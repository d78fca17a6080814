// What a finished match records: the series statistics, campaign progress and team ranks.
#include <gtest/gtest.h>

#include "game/app/GameLogic.h"
#include "game/framework/SaveStore.h"
#include "tests/game/logic/TurnTestMatch.h"

namespace {

class EndMatchTest : public TurnTest {
protected:
    // The game logic is a task that has to exist before a match ends, since the series statistics
    // checked here are kept in it.
    void SetUp() override
    {
        TurnTest::SetUp();
        m_logic = static_cast<GameLogic*>(CreateTaskObject(CLSID_GameLogic));
        // EndMatch is not handed m_logic, so the global has to be this very object; otherwise
        // Stats would read an array the match never wrote.
        ASSERT_EQ(g_pGameLogic, m_logic.get());
    }
    void TearDown() override
    {
        m_logic = nullptr;
        TurnTest::TearDown();
    }
    // Kills every creature of the teams named, then the results are recorded.
    void Finish(std::initializer_list<uint32_t> deadTeams)
    {
        for (uint32_t t : deadTeams)
            for (uint32_t j = 0; j < Teams().GetNumPellums(t); ++j) Creature(Teams().GetPellumIndex(t, j)).SetHealth(0);
        // The status is refreshed between the kills and EndMatch, so that the results come from
        // the teams as the kills left them.
        Teams().UpdateTeamStatus();
        Turn().EndMatch();
    }
    TeamData& Team(uint32_t t) { return *Data().m_Team[t]; }
    const GameLogic::TeamStats& Stats(uint32_t t) { return m_logic->m_TeamStats[t]; }

    QimPtr<GameLogic> m_logic;
};

// A win moves the team's level to the mission plus one, but not past 35, and the stored key stops
// at mission 34. Mission 40 therefore still sets its own bit 40, while level and key stay at 35
// and 34. Mission 64 has no bit in a 64-bit mask, so none is set.
TEST_F(EndMatchTest, WarZoneLevelsStopAt35AndTheKeyAt34)
{
    const struct {
        uint32_t mission;
        uint32_t level;
        uint64_t bits;
        const char* key;
    } cases[] = {{3, 4, 1ull << 3, "warzone_team0_mission3"},
                 {34, 35, 1ull << 34, "warzone_team0_mission34"},
                 {40, 35, 1ull << 40, "warzone_team0_mission34"},
                 {64, 35, 0, "warzone_team0_mission34"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        Restart();
        // The last three rows expect the same key, so without the reset the second row's entry
        // would satisfy the two after it.
        SaveStore::Reset();
        Data().SetCurrentWarZone(c.mission);
        Start({{1}, {1, 0, true}}, kLogicTypeWarZone);
        Team(1).SetControl(2);
        Finish({1});
        EXPECT_EQ(Team(0).GetCurrentWarZone(), c.level);
        EXPECT_EQ(Team(0).GetWarZoneCompleted(), c.bits);
        EXPECT_TRUE(SaveStore::GetInstance()->GetBool(c.key));
        EXPECT_EQ(Team(1).GetCurrentWarZone(), 0u) << "only the winning team";
    }
}

TEST_F(EndMatchTest, ChallengeTwentyNineSetsLockFlagThreeAndTheMessageSurvives)
{
    m_store.Init();  // the feedback record comes with the store's start-up
    Data().SetScheme(m_scheme);
    Restart();  // without the start-up's own teams
    // Cleared first, so that finding the flag set afterwards shows that this match did it.
    m_store.ClearLockFlag(3);
    Data().SetCurrentChallenge(29);
    Start({{1}, {1, 0, true}}, kLogicTypeChallenge);
    Team(0).SetTeamName("Hero");  // no profile team has the name: the match's record is kept
    Team(1).SetControl(1);
    Finish({1});
    EXPECT_TRUE(m_store.GetLockFlag(3));
    EXPECT_EQ(Team(0).GetCurrentChallenge(), 30u);
    EXPECT_EQ(Team(0).GetChallengesCompleted(), 1ull << 29);
    ASSERT_TRUE(m_store.GetFeedbackData());
    EXPECT_TRUE(m_store.GetFeedbackData()->GetShowChallengeMessage()) << "it survives the end of the match";
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uChallengesCompleted, 1u);
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uLastChallenge, 29u);
}

// The winner stands between two losers to show where the recording stops. With challenge 4 won, a
// level of 0 rises to 5, and team 2, behind the winner, gets neither a round nor a loss. A level
// of 10 is already higher and stays, and team 2 is counted.
TEST_F(EndMatchTest, ARaisedLevelEndsTheStatisticsAtTheWinner)
{
    for (bool raised : {true, false}) {
        SCOPED_TRACE(raised);
        Restart();
        m_logic->m_TeamStats[0] = m_logic->m_TeamStats[1] = m_logic->m_TeamStats[2] = {};
        Data().SetCurrentChallenge(4);
        Start({{1, 0, true}, {1}, {1, 0, true}}, kLogicTypeChallenge);
        Team(0).SetControl(1);
        Team(2).SetControl(1);
        Team(1).SetCurrentChallenge(raised ? 0 : 10);
        Creature(0).Stats()[kPellumStatKills] = 2;
        Finish({0, 2});
        EXPECT_EQ(Teams().GetWinner(), 1);
        EXPECT_EQ(Stats(0).uRoundsPlayed, 1u);
        EXPECT_EQ(Stats(0).uKills, 2u);
        EXPECT_EQ(Stats(0).uLosses, 1u);
        EXPECT_EQ(Stats(1).uWins, 1u);
        EXPECT_EQ(Stats(2).uRoundsPlayed, raised ? 0u : 1u);
        EXPECT_EQ(Stats(2).uLosses, raised ? 0u : 1u);
        EXPECT_EQ(Team(1).GetCurrentChallenge(), raised ? 5u : 10u);
    }
}

TEST_F(EndMatchTest, ADrawCountsForEveryTeamAndDecidesNoSeries)
{
    Start({{1}, {1}});
    QimPtr<RankData> rank = CreateDataObject<RankData>();
    Team(0).SetDeathMatchRank(rank);
    m_store.DetermineRankType();
    // Rank type 1 is needed because type 0 records no ranks whatever the result, and the last
    // check would then say nothing about draws.
    ASSERT_EQ(m_store.GetRankType(), 1u);
    Finish({0, 1});
    EXPECT_EQ(Stats(0).uDraws, 1u);
    EXPECT_EQ(Stats(1).uDraws, 1u);
    EXPECT_EQ(Stats(0).uWins + Stats(1).uWins, 0u);
    EXPECT_EQ(rank->GetGamesPlayed(), 0u) << "no series decided, no ranks";
}

TEST_F(EndMatchTest, RanksOfADecidedSeriesByRankType)
{
    for (bool computerTeam : {false, true}) {
        SCOPED_TRACE(computerTeam);
        Restart();
        m_logic->m_TeamStats[0] = m_logic->m_TeamStats[1] = {};
        Start({{2}, {1}});
        // The profile's team of the same name gets the ranks, and the match's record a copy.
        QimPtr<TeamData> profile = CreateDataObject<TeamData>();
        profile->SetTeamName("Alpha");
        QimPtr<RankData> death = CreateDataObject<RankData>(), total = CreateDataObject<RankData>();
        profile->SetDeathMatchRank(death);
        profile->SetTotalMatchRank(total);
        // Starting from four tells a copy from a separate count: the match's own record, new and
        // empty, ends at 5 and not at 1.
        death->SetGamesPlayed(4);
        m_store.GetSaveGameData()->m_Team.Append(profile.get());
        Team(0).SetTeamName("Alpha");
        QimPtr<RankData> matchDeath = CreateDataObject<RankData>();
        Team(0).SetDeathMatchRank(matchDeath);
        Team(1).SetControl(computerTeam ? 3 : 0);
        // This has to follow SetControl, because the rank type depends on who controls the teams:
        // control 3 for team 1 gives type 0.
        m_store.DetermineRankType();
        Creature(0).Stats()[kPellumStatKills] = 1;
        // The second creature of team 0 dies, yet its kills still count: 1 + 2 gives the 3
        // expected below, and its death the one lost.
        Creature(1).Stats()[kPellumStatKills] = 2;
        Creature(1).SetHealth(0);
        Finish({1});
        if (computerTeam) {
            EXPECT_EQ(death->GetGamesPlayed(), 4u) << "rank type 0 records no ranks";
        } else {
            EXPECT_EQ(death->GetGamesPlayed(), 5u);
            EXPECT_EQ(death->GetGamesWon(), 1u);
            EXPECT_EQ(death->GetPellumsKilled(), 3u);
            EXPECT_EQ(death->GetPellumsLost(), 1u);
            EXPECT_EQ(total->GetGamesPlayed(), 1u);
            EXPECT_EQ(matchDeath->GetGamesPlayed(), 5u) << "copied into the match's record";
        }
        // The profile was appended last and is taken off again, so that the next pass does not
        // find two teams called Alpha.
        m_store.GetSaveGameData()->m_Team.Remove(m_store.GetSaveGameData()->m_Team.GetCount() - 1, 1);
    }
}

}  // namespace
