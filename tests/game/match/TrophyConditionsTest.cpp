// The conditions of the achievements earned by match events, on a small two-team match: each
// hook called as its caller calls it, the achievement wanted (handed to the game service's
// glue) or not.
#include <gtest/gtest.h>

#include <optional>

#include "game/actors/weapon/animals/ConcreteDonkeyRound.h"
#include "game/data/TrophyData.h"
#include "game/framework/ReplayLink.h"
#include "game/framework/SaveStore.h"
#include "game/match/MatchLink.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/match/TrophiesThread.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "net/session/tNetPlayer.h"
#include "tests/game/data/GameDataTest.h"
#include "tests/game/logic/TurnTestMatch.h"
#include "tests/support/DebugCapture.h"

namespace {

// Runs the static hooks against a TrophyData record the test can read. A trophy counts as earned
// when TrophiesThread wants to unlock it, so the tests check both the counters in m_data and the
// wanted trophies.
class TrophyConditionsTest : public TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        SaveStore::Reset();
        // A challenge against the computer, so that the Dodeda Zaziru can skip it.
        Data().SetCurrentChallenge(4);
        // Two teams of two creatures, the second played by the computer. Tests that compare the
        // living computer creatures rely on that count of 2.
        Start({{2}, {2, 0, true}}, kLogicTypeChallenge);
        m_data = NewData<TrophyData>();
        // The hooks take no record as an argument; they work on the one cached here, so it must be
        // in place before any of them is called.
        NetiPhoneTrophies::CacheTrophyData(m_data);
        NetiPhoneTrophies::LoadFlags();
        Fresh();
    }
    void TearDown() override
    {
        // The cached record is withdrawn before the test lets go of its reference, so that the
        // hooks aren't left with it.
        NetiPhoneTrophies::CacheTrophyData(nullptr);
        m_data = nullptr;
        // The thread object is a singleton that outlives the test, so its wanted trophies are
        // cleared here too.
        TrophiesThread::getInstance()->init();
        TurnTest::TearDown();
        SaveStore::Reset();
    }
    // A new match and turn with nothing wanted yet.
    void Fresh()
    {
        TrophiesThread::getInstance()->init();
        NetiPhoneTrophies::OnMatchStart(0);
        NetiPhoneTrophies::OnTurnStart();
    }
    static bool Wanted(uint32_t n) { return TrophiesThread::getInstance()->WantsToUnlock(n); }
    // The match run into its first turn, which selects the creature whose weapon counts.
    void ToFirstTurn()
    {
        // The limit ends the loop if no creature is ever selected. The assertion then fails, but
        // it returns only from this helper and not from the calling test.
        for (int i = 0; i < 2000 && !PellumMan::GetCurrentPellum(); ++i) Tick();
        ASSERT_TRUE(PellumMan::GetCurrentPellum());
    }
    // A ranked match: the network match open with two players, the current turn local or not.
    struct Ranked {
        // The match is ranked for as long as this object lives, so a test limits it with a block
        // or an optional. The turn's player takes the current player's number and the other one
        // the next number.
        explicit Ranked(bool bLocalTurn)
        {
            const uint8_t current = static_cast<uint8_t>(TeamLogic::GetInstance()->GetCurrentPlayerId());
            // A bare braced list can't be an operand of ?:, so both branches name the list type;
            // the empty one makes a player who isn't local.
            turn.SetForTests(current, bLocalTurn ? std::initializer_list<uint32_t>{kNetPlayerLocal}
                                                 : std::initializer_list<uint32_t>{});
            other.SetForTests(static_cast<uint8_t>(current + 1), {});
            net.SetPlayersForTests({&turn, &other});
            net.SetFlagsForTests({kNetworkMatchOpen});
        }
        NetworkMan net;
        tNetPlayer turn, other;
    };

    QimPtr<TrophyData> m_data;
};

TEST_F(TrophyConditionsTest, ExactlySixtyNineDamageEarnsTrophy1)
{
    // Only the exact value counts: one less, one more, the negative and zero all leave the trophy
    // alone.
    for (const int32_t damage : {68, 70, -69, 0}) {
        NetiPhoneTrophies::OnDamageTaken(0, damage);
        EXPECT_FALSE(Wanted(1)) << damage;
    }
    NetiPhoneTrophies::OnDamageTaken(0, 69);
    EXPECT_TRUE(Wanted(1));
    // Earning the trophy also leaves a mark in the save store.
    EXPECT_EQ(SaveStore::GetInstance()->GetUInt("AchievementId_1"), 1u);
}

TEST_F(TrophyConditionsTest, SixDistinctEnemiesInOneTurnEarnTrophy2)
{
    // The hooks are given the address as the creature's identity. The values are all 0 and play no
    // part, and distinct elements count as distinct victims.
    const int victims[24] = {};
    for (int i = 0; i < 5; ++i) NetiPhoneTrophies::OnKill(0, &victims[i]);
    // Killed and then drowned: counted once; a drowning within the turn's own team not at all.
    NetiPhoneTrophies::OnPellumDrowned(0, 1, &victims[4]);
    NetiPhoneTrophies::OnPellumDrowned(1, 1, &victims[5]);
    EXPECT_EQ(m_data->m_uKillThisTurn, 5u);
    EXPECT_FALSE(Wanted(2));
    // The drowning of victims[4] counts as a water kill although it was no new kill. The one
    // within the turn's own team adds to neither count.
    EXPECT_EQ(m_data->m_uTotalWaterKills, 1u);
    // The count restarts each turn.
    NetiPhoneTrophies::OnTurnStart();
    NetiPhoneTrophies::OnKill(0, &victims[5]);
    EXPECT_EQ(m_data->m_uKillThisTurn, 1u);
    EXPECT_FALSE(Wanted(2));
    // Five more victims join victims[5], making six in this turn.
    for (int i = 6; i < 11; ++i) NetiPhoneTrophies::OnKill(0, &victims[i]);
    EXPECT_TRUE(Wanted(2));
    // A 17th kill in one turn writes nothing past the list.
    for (int i = 11; i < 24; ++i) NetiPhoneTrophies::OnPellumDrowned(0, 1, &victims[i]);
    // Six kills and 13 drownings offer 19 victims, but the turn's list stops at 16.
    EXPECT_EQ(m_data->m_uKillThisTurn, 16u);
    // The total runs on across turns, 5 from the first and 16 from the second; the three victims
    // refused by the full list aren't in it.
    EXPECT_EQ(m_data->m_uTotalKills, 5u + 16u);
}

TEST_F(TrophyConditionsTest, EveryKindButThePresetNineEarnsTrophy4)
{
    // Nine of the 49 kinds count as used from the start, which leaves 40 to be used.
    const uint64_t preset = (1ull << 20) | (1ull << 24) | (1ull << 25) | (1ull << 26) | (1ull << 27) | (1ull << 32) |
                            (1ull << 42) | (1ull << 43) | (1ull << 47);
    std::vector<uint32_t> others;
    for (uint32_t k = 0; k <= 48; ++k)
        if (!(preset >> k & 1)) others.push_back(k);
    ASSERT_EQ(others.size(), 40u);
    NetiPhoneTrophies::WeaponUsed(0, others[0]);
    // The used kinds are one bit each over two 32-bit halves, kind 32 being the lowest bit of the
    // high half. others[0] is kind 0, so the first use gives the preset bits and bit 0.
    EXPECT_EQ((uint64_t{m_data->m_uWeaponUtilitiesUsedHi} << 32) | m_data->m_uWeaponUtilitiesUsedLo, preset | 1);
    // The loop stops one short, so kind 48 is the single bit still missing.
    for (size_t i = 1; i + 1 < others.size(); ++i) NetiPhoneTrophies::WeaponUsed(0, others[i]);
    EXPECT_FALSE(Wanted(4));
    // Kinds of 49 or more change nothing.
    for (const uint32_t kind : {49u, 63u, 64u, 1000u}) NetiPhoneTrophies::WeaponUsed(0, kind);
    const uint64_t before = (uint64_t{m_data->m_uWeaponUtilitiesUsedHi} << 32) | m_data->m_uWeaponUtilitiesUsedLo;
    // The constant has bits 0 to 48 set, one for each kind. Shifting a 64-bit value by 64 or more
    // is undefined in C++, so kinds such as 64 and 1000 have to be turned away before their bit is
    // formed.
    EXPECT_EQ(before, 0x1FFFFFFFFFFFFull & ~(1ull << others.back()));
    EXPECT_FALSE(Wanted(4));
    NetiPhoneTrophies::WeaponUsed(0, others.back());
    EXPECT_TRUE(Wanted(4));
}

TEST_F(TrophyConditionsTest, TheThousandthRopeEarnsTrophy13InLocalTurnsOnly)
{
    // Starting at 998 lets two counted uses of kind 37 reach the limit: the first gives 999 and
    // earns nothing.
    m_data->m_uNinjaRopesUsed = 998;
    NetiPhoneTrophies::WeaponUsed(0, 37);
    EXPECT_FALSE(Wanted(13));
    {
        // In a ranked match a use in a turn that isn't local leaves the count at 999. Once the
        // block ends, the next use counts again, so the rope needs no ranked match.
        Ranked ranked(false);
        NetiPhoneTrophies::WeaponUsed(0, 37);
        EXPECT_EQ(m_data->m_uNinjaRopesUsed, 999u) << "the opponent's network turn";
    }
    NetiPhoneTrophies::WeaponUsed(0, 37);
    EXPECT_EQ(m_data->m_uNinjaRopesUsed, 1000u);
    EXPECT_TRUE(Wanted(13));
}

TEST_F(TrophyConditionsTest, GoldSpentPast1000EarnsTrophy8)
{
    // 600 and 400 make exactly 1000, which isn't enough; the sum has to go over it, as 1001 does.
    NetiPhoneTrophies::AddCashSpent(600);
    NetiPhoneTrophies::AddCashSpent(400);
    EXPECT_FALSE(Wanted(8));
    NetiPhoneTrophies::AddCashSpent(1);
    EXPECT_TRUE(Wanted(8));
    EXPECT_EQ(m_data->m_uCashSpent, 1001u);
}

TEST_F(TrophyConditionsTest, RankedMinesAndCratesInLocalTurns)
{
    // Not ranked: nothing counts.
    for (int i = 0; i < 5; ++i) NetiPhoneTrophies::OnMineUsed(0);
    EXPECT_FALSE(Wanted(9));
    Ranked ranked(true);
    EXPECT_TRUE(NetiPhoneTrophies::IsGameRanked());
    // The turn is begun again inside the ranked match, so that the mines below count from zero.
    NetiPhoneTrophies::OnTurnStart();
    NetiPhoneTrophies::OnMineUsed(0);
    NetiPhoneTrophies::OnMineUsed(0);
    EXPECT_FALSE(Wanted(9));
    // The third mine of a turn earns trophy 9 and the fifth earns 19; the fourth adds no new
    // trophy.
    NetiPhoneTrophies::OnMineUsed(0);
    EXPECT_TRUE(Wanted(9));
    NetiPhoneTrophies::OnMineUsed(0);
    EXPECT_FALSE(Wanted(19));
    // This clears what is wanted but not the mine count, so the next mine is the fifth. As the
    // count is past three, trophy 9 is wanted again with it.
    TrophiesThread::getInstance()->init();
    NetiPhoneTrophies::OnMineUsed(0);
    EXPECT_TRUE(Wanted(19));
    EXPECT_TRUE(Wanted(9)) << "and 9 again";
    // The mines restart each turn.
    TrophiesThread::getInstance()->init();
    NetiPhoneTrophies::OnTurnStart();
    NetiPhoneTrophies::OnMineUsed(0);
    NetiPhoneTrophies::OnMineUsed(0);
    EXPECT_FALSE(Wanted(9));

    // Nine crates of kind 0, five of kind 2 and nine of kind 1 earn neither trophy. The tenth of
    // kind 0 and the sixth of kind 2 then bring both.
    for (int i = 0; i < 9; ++i) NetiPhoneTrophies::OnCratePickedUp(0, 0);
    for (int i = 0; i < 5; ++i) NetiPhoneTrophies::OnCratePickedUp(0, 2);
    for (int i = 0; i < 9; ++i) NetiPhoneTrophies::OnCratePickedUp(0, 1);
    EXPECT_FALSE(Wanted(6));
    EXPECT_FALSE(Wanted(7));
    NetiPhoneTrophies::OnCratePickedUp(0, 0);
    NetiPhoneTrophies::OnCratePickedUp(0, 2);
    EXPECT_TRUE(Wanted(6));
    EXPECT_TRUE(Wanted(7));
    // A new match starts the crates again.
    TrophiesThread::getInstance()->init();
    NetiPhoneTrophies::OnMatchStart(0);
    NetiPhoneTrophies::OnCratePickedUp(0, 0);
    EXPECT_FALSE(Wanted(6));
}

TEST_F(TrophyConditionsTest, ABigHitAfterAnExplodedBarrelEarnsTrophy20)
{
    // A hit before the barrel isn't credited later: the 200 here has no effect once a barrel has
    // exploded.
    NetiPhoneTrophies::OnBigHit(true, 200);
    EXPECT_FALSE(Wanted(20)) << "no barrel";
    NetiPhoneTrophies::OnBarrelExploded(0);
    // After the barrel 149 is one short of the limit, and a hit passed with false doesn't count
    // even at 300. Neither uses up the barrel, so the 150 still earns the trophy.
    NetiPhoneTrophies::OnBigHit(true, 149);
    NetiPhoneTrophies::OnBigHit(false, 300);
    EXPECT_FALSE(Wanted(20));
    NetiPhoneTrophies::OnBigHit(true, 150);
    EXPECT_TRUE(Wanted(20));
}

TEST_F(TrophyConditionsTest, FullDamageHitsInRankedMatches)
{
    NetiPhoneTrophies::MaxDamageInflicted(50);
    EXPECT_FALSE(Wanted(16)) << "not ranked";
    {
        // A full hit in the opponent's turn earns nothing by itself but is remembered. The local
        // player's hit that follows earns 16 for itself and 21 for coming right after it.
        Ranked theirs(false);
        NetiPhoneTrophies::MaxDamageInflicted(50);
        EXPECT_FALSE(Wanted(16));
    }
    Ranked ours(true);
    NetiPhoneTrophies::MaxDamageInflicted(50);
    EXPECT_TRUE(Wanted(16));
    EXPECT_TRUE(Wanted(21)) << "right after the opponent's";
}

TEST_F(TrophyConditionsTest, ASkipIsRatedByTheComputersHealth)
{
    SaveStore* store = SaveStore::GetInstance();
    // This flag makes the turn count as skipped with the donkey, so ChallengeCompleted rates the
    // skip instead of recording a time.
    S().uFlags |= kTurnGoldenDonkeyUsed;
    ASSERT_TRUE(Turn().HasSkippedWithGoldenDonkey());
    auto& computer = Teams().m_State.teams[1];
    const struct {
        // The rating follows the share of health lost. Of 400, losing 100 gives 1, losing 120
        // gives 2, losing 360 gives 4, and even losing 399 stays at 4, as 5 needs all of it gone.
        // Health that rose gives 0, and an initial health of 0 gives 5.
        uint32_t initial, final, rating;
    } cases[] = {{400, 100, 3}, {400, 0, 5},   {400, 400, 0}, {400, 500, 0}, {400, 399, 0}, {400, 300, 1},
                 {400, 299, 1}, {400, 280, 2}, {400, 40, 4},  {400, 1, 4},   {0, 50, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial << " to " << c.final);
        Teams().m_State.uInitialComputerHealth = c.initial;
        computer.uHealth = c.final;
        // A stored 999 acts as no best yet: each rating in the table replaces it, even 0, whereas
        // the stored 4 further down stands against a 3.
        store->SetUInt("BestDonkeyRatingChal3", 999);
        TrophiesThread::getInstance()->init();
        NetiPhoneTrophies::ChallengeCompleted(3, nullptr);
        EXPECT_EQ(store->GetInt("CurrentDonkeyRating"), static_cast<int32_t>(c.rating));
        EXPECT_EQ(store->GetUInt("BestDonkeyRatingChal3"), c.rating);
        EXPECT_EQ(Wanted(25), c.rating == 5);
    }
    // The best stays unless beaten.
    Teams().m_State.uInitialComputerHealth = 400;
    // Losing 300 of 400 rates 3, as in the first row of the table.
    computer.uHealth = 100;
    store->SetUInt("BestDonkeyRatingChal3", 4);
    NetiPhoneTrophies::ChallengeCompleted(3, nullptr);
    EXPECT_EQ(store->GetUInt("BestDonkeyRatingChal3"), 4u);
    // This holds the challenge's number and not a count: challenge 3 has been completed twelve
    // times by now.
    EXPECT_EQ(m_data->m_uChallengesCompleted, 3u);
    // The time list may still be empty after a skip, so its count is tested before the entry is
    // read.
    EXPECT_TRUE(m_data->m_ChallengeTimes.GetCount() == 0 || m_data->m_ChallengeTimes[3] == 0) << "no time for a skip";
    // All 35 best ratings 5 earn trophy 24.
    computer.uHealth = 0;
    // Each best is 5 except that of challenge 34. Completing 3 again therefore leaves one short,
    // and completing 34 with the computer at 0 health raises the last 4 to 5.
    for (uint32_t i = 0; i < 35; ++i) store->SetUInt(("BestDonkeyRatingChal" + std::to_string(i)).c_str(), i == 34 ? 4 : 5);
    TrophiesThread::getInstance()->init();
    NetiPhoneTrophies::ChallengeCompleted(3, nullptr);
    EXPECT_FALSE(Wanted(24));
    NetiPhoneTrophies::ChallengeCompleted(34, nullptr);
    EXPECT_TRUE(Wanted(24));
}

TEST_F(TrophyConditionsTest, ASkipThatKillsOneComputerCreatureEarnsTrophy26)
{
    SaveStore* store = SaveStore::GetInstance();
    S().uFlags |= kTurnGoldenDonkeyUsed;
    const uint32_t living = Teams().GetNumLivingAIPellums();
    ASSERT_EQ(living, 2u);
    // Two computer creatures are alive, so these stored counts mean none killed, two killed and
    // fewer before than now. Only a difference of exactly one earns the trophy, as 3 does below.
    for (const uint32_t before : {2u, 4u, 1u}) {
        store->SetUInt("PreGoldenDonkeyNumAI", before);
        TrophiesThread::getInstance()->init();
        NetiPhoneTrophies::CheckGoldenDonkeyTrophies();
        EXPECT_FALSE(Wanted(26)) << before;
    }
    store->SetUInt("PreGoldenDonkeyNumAI", 3);
    NetiPhoneTrophies::CheckGoldenDonkeyTrophies();
    EXPECT_TRUE(Wanted(26));
}

TEST_F(TrophyConditionsTest, TimesKeepTheBestAndPostCompleteGroups)
{
    SaveStore* store = SaveStore::GetInstance();
    QimPtr<TeamData> team = CreateDataObject<TeamData>();
    team->SetTeamName("Aces");
    int32_t* times = m_data->m_ChallengeTimes.MakeWritable(35);
    // A time of 0 marks a challenge not yet done and keeps its group from being posted.
    for (uint32_t i = 0; i < 35; ++i) times[i] = 0;
    // Challenges 0 to 4 done; 5 has a stored best of -3, which is replaced.
    for (uint32_t i = 0; i < 5; ++i) times[i] = 1000 * static_cast<int32_t>(i + 1);
    times[5] = -3;
    // The fraction is cut off, not rounded: 2500.9 is kept as 2500.
    S().fElapsedTime = 2500.9f;
    NetiPhoneTrophies::ChallengeCompleted(5, team);
    EXPECT_EQ(m_data->m_ChallengeTimes[5], 2500);
    EXPECT_EQ(store->GetUInt("YourChallengeTime"), 2500u);
    // The store's best is the value from before this run, so the replaced -3 appears here and not
    // 2500.
    EXPECT_EQ(store->GetInt("BestChallengeTime"), -3);
    EXPECT_EQ(store->GetString("BestTeamChallenge5"), "Aces");
    // 1000 + 2000 + 3000 + 4000 + 5000 + 2500.
    EXPECT_TRUE(TrophiesThread::getInstance()->GetLeaderboard(7).bDirty);
    EXPECT_EQ(store->GetUInt("leaderboard_7_score"), 17500u);
    EXPECT_FALSE(store->Has("leaderboard_12_score"));
    // A slower time keeps the best, and the complete group is posted again.
    store->SetUInt("leaderboard_7_score", 0);
    team->SetTeamName("Slow");
    S().fElapsedTime = 9000.0f;
    NetiPhoneTrophies::ChallengeCompleted(5, team);
    EXPECT_EQ(m_data->m_ChallengeTimes[5], 2500);
    EXPECT_EQ(store->GetString("BestTeamChallenge5"), "Aces");
    EXPECT_EQ(store->GetUInt("leaderboard_7_score"), 17500u);
    // Leaderboard 12 needs challenges 30 to 34.
    for (uint32_t i = 30; i < 34; ++i) times[i] = 100;
    // Challenge 34 still has no time, so the group stays unposted. With 50 for it the sum is 4 *
    // 100 + 50 = 450.
    NetiPhoneTrophies::ChallengeCompleted(33, team);
    EXPECT_FALSE(store->Has("leaderboard_12_score"));
    S().fElapsedTime = 50.0f;
    NetiPhoneTrophies::ChallengeCompleted(34, team);
    EXPECT_EQ(store->GetUInt("leaderboard_12_score"), 450u);
    EXPECT_EQ(m_data->m_uChallengesCompleted, 34u);
    // War-zone missions: 30 entries, leaderboards 13 to 15.
    int32_t* missions = m_data->m_WarZoneTimes.MakeWritable(30);
    // Missions 0 to 9 have 10 each, which makes 100 for leaderboard 13. It is posted although the
    // finished mission 12 lies outside that group, whose own leaderboard still lacks times.
    for (uint32_t i = 0; i < 30; ++i) missions[i] = i < 10 ? 10 : 0;
    NetiPhoneTrophies::WarzoneCompleted(12, team);
    EXPECT_EQ(store->GetUInt("leaderboard_13_score"), 100u);
    EXPECT_FALSE(store->Has("leaderboard_14_score"));
    EXPECT_EQ(m_data->m_WarZoneTimes.GetCount(), 30u);
}

// UpdatePostMatch takes no argument, so a test keeps one of these alive and fills its m_TeamStats
// to say who won.
struct TestMatchLink : MatchLink {
    uint32_t GetPlacementSalt() const override { return 0; }
};

TEST_F(TrophyConditionsTest, RankedWinsAtTheEndOfTheMatch)
{
    // Team 0's player and the current one are both of this device.
    const uint8_t ours = static_cast<uint8_t>(Teams().GetTeamPlayerId(0)),
                  current = static_cast<uint8_t>(Teams().GetCurrentPlayerId());
    // The two numbers must differ for the network match to have two separate players, one for team
    // 0 and one for the current turn.
    ASSERT_NE(ours, current);
    tNetPlayer team0, turn;
    team0.SetForTests(ours, {kNetPlayerLocal});
    turn.SetForTests(current, {kNetPlayerLocal});
    TestMatchLink match;
    // Trophy 10 needs a ranked win without kind 37, and trophy 11 a ranked win in sudden death.
    // The third and fourth rows each take away one need, the win or the ranking.
    const struct {
        bool ranked, won, rope, suddenDeath;
        bool lob, inYourOwnTime;
    } cases[] = {
        {true, true, false, false, true, false},  {true, true, true, false, false, false},
        {true, false, false, false, false, false}, {false, true, false, false, false, false},
        {true, true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ranked << c.won << c.rope << c.suddenDeath);
        // The network manager exists only for the ranked rows and is gone at the end of each pass,
        // so the unranked row really runs without one.
        std::optional<NetworkMan> net;
        if (c.ranked) {
            net.emplace();
            net->SetPlayersForTests({&team0, &turn});
            net->SetFlagsForTests({kNetworkMatchOpen});
        }
        // Starting a new match forgets the weapons used in the previous row, above all the rope,
        // which would otherwise deny trophy 10.
        Fresh();
        NetiPhoneTrophies::WeaponUsed(0, 2);
        NetiPhoneTrophies::WeaponUsed(0, 2);
        if (c.rope) NetiPhoneTrophies::WeaponUsed(0, 37);
        match.m_TeamStats[0].uWins = c.won ? 1 : 0;
        // The turn's state carries over from row to row, so the flag is cleared explicitly when it
        // isn't wanted.
        if (c.suddenDeath) S().uFlags |= kTurnSuddenDeath;
        else S().uFlags &= ~kTurnSuddenDeath;
        NetiPhoneTrophies::UpdatePostMatch();
        EXPECT_EQ(Wanted(10), c.lob);
        EXPECT_EQ(Wanted(11), c.inYourOwnTime);
        EXPECT_FALSE(Wanted(14)) << "no bazooka";
    }
}

TEST_F(TrophyConditionsTest, AsynchronousMatchesCountNoKillWeaponOrDamage)
{
    // The manager is a singleton, so the mode is switched off again before the checks and doesn't
    // reach other tests. The calls in between would earn trophies 1, 2 and 20 in an ordinary
    // match.
    AsyncMatchMan::GetInstance()->SetActive(true);
    const int victims[6] = {};
    for (const int& v : victims) NetiPhoneTrophies::OnKill(0, &v);
    NetiPhoneTrophies::OnDamageTaken(0, 69);
    NetiPhoneTrophies::WeaponUsed(0, 37);
    NetiPhoneTrophies::OnBarrelExploded(0);
    NetiPhoneTrophies::OnBigHit(true, 200);
    AsyncMatchMan::GetInstance()->SetActive(false);
    EXPECT_EQ(m_data->m_uKillThisTurn, 0u);
    EXPECT_EQ(m_data->m_uNinjaRopesUsed, 0u);
    for (const uint32_t n : {1u, 2u, 20u}) EXPECT_FALSE(Wanted(n)) << n;
}

TEST_F(TrophyConditionsTest, IndicesPastTheTablesAreRefused)
{
    DebugCapture log;
    // The tables hold 35 challenges and 30 missions, so 35 and 30 are the first indices past them.
    // Each is reported and changes no counter.
    NetiPhoneTrophies::ChallengeCompleted(35, nullptr);
    NetiPhoneTrophies::WarzoneCompleted(30, nullptr);
    EXPECT_EQ(log.Text(), "NetiPhoneTrophies: no challenge 35\nNetiPhoneTrophies: no mission 30\n");
    EXPECT_EQ(m_data->m_uChallengesCompleted, 0u);
    EXPECT_EQ(m_data->m_uWarzonesCompleted, 0u);
}

TEST_F(TrophyConditionsTest, ASkipThatKillsNoneAfterTenDonkeyImpactsEarnsTrophy27)
{
    SaveStore* store = SaveStore::GetInstance();
    ASSERT_EQ(Teams().GetNumLivingAIPellums(), 2u);
    // The cast gives null if the pool's round is of another class, and the assertion stops the
    // test before its block is edited.
    auto* donkey = dynamic_cast<ConcreteDonkeyRound*>(m_weapons.GetPoolRound(WeaponMan::kConcreteDonkey));
    ASSERT_TRUE(donkey);
    // With two computer creatures alive, trophy 27 needs a count of 2 before and at least 10
    // impacts: 9 fail, 10 and 26 pass. One kill (3 before) earns 26 instead, whatever the impacts,
    // and the rows with 4 and 1 earn neither.
    const struct {
        uint32_t before;
        int32_t impacts;
        bool dodging, singledOut;
    } cases[] = {{2, 0, false, false},  {2, 9, false, false}, {2, 10, true, false}, {2, 26, true, false},
                 {3, 10, false, true},  {4, 12, false, false}, {1, 12, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " before, " << c.impacts << " impacts");
        store->SetUInt("PreGoldenDonkeyNumAI", c.before);
        // The impacts are written straight into the round, so no donkey has to be dropped.
        donkey->EditBlock().m_nImpactCount = c.impacts;
        TrophiesThread::getInstance()->init();
        NetiPhoneTrophies::CheckGoldenDonkeyTrophies();
        EXPECT_EQ(Wanted(27), c.dodging);
        EXPECT_EQ(Wanted(26), c.singledOut);
    }
}

struct TestMatchEnd : MatchLink {
    uint32_t GetPlacementSalt() const override { return 0; }
};

TEST_F(TrophyConditionsTest, AWinWhileTheCurrentCreatureHoldsTheProdEarnsTrophy3InAnyMatch)
{
    TestMatchEnd match;
    // Weapons are chosen for the current creature, so there has to be one first.
    ToFirstTurn();
    // Either team's win will do, even the computer's, and no network match is needed. No winner,
    // another weapon or an asynchronous match each lose the trophy.
    const struct {
        int32_t weapon;
        int32_t winner;  // -1 none
        bool async;
        bool earned;
    } cases[] = {{11, 0, false, true},  {11, 1, false, true},   {11, -1, false, false},
                 {2, 0, false, false},  {11, 0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weapon << " held, winner " << c.winner << (c.async ? ", async" : ""));
        ChooseWeapon(c.weapon);
        ASSERT_EQ(ChosenWeapon(), c.weapon);
        // Both teams are written each time, which removes the previous row's winner.
        for (uint32_t t = 0; t < 2; ++t) match.m_TeamStats[t].uWins = static_cast<int32_t>(t) == c.winner ? 1 : 0;
        AsyncMatchMan::GetInstance()->SetActive(c.async);
        Fresh();
        NetiPhoneTrophies::UpdatePostMatch();
        AsyncMatchMan::GetInstance()->SetActive(false);
        EXPECT_EQ(Wanted(3), c.earned);
    }
}

TEST_F(TrophyConditionsTest, ARankedDrowningWhileTheCurrentCreatureHoldsAMineEarnsTrophy17)
{
    const int victim = 0;
    ToFirstTurn();
    // Each later row differs from the first in one thing: not ranked, another weapon, a victim of
    // the turn's own team, or a turn that isn't local.
    const struct {
        bool ranked, local;
        int32_t weapon;
        uint32_t turnTeam, team;
        bool earned;
    } cases[] = {{true, true, 13, 0, 1, true},   {false, true, 13, 0, 1, false}, {true, true, 2, 0, 1, false},
                 {true, true, 13, 1, 1, false},  {true, false, 13, 0, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ranked << c.local << " " << c.weapon << " " << c.turnTeam << c.team);
        ChooseWeapon(c.weapon);
        ASSERT_EQ(ChosenWeapon(), c.weapon);
        std::optional<Ranked> ranked;
        if (c.ranked) ranked.emplace(c.local);
        // The new turn empties the list of victims, so the same address counts as a fresh one in
        // each row.
        Fresh();
        NetiPhoneTrophies::OnPellumDrowned(c.turnTeam, c.team, &victim);
        EXPECT_EQ(Wanted(17), c.earned);
    }
}

// The instant replay playing a turn back, while it lives.
struct PlayingReplay : ReplayLink {
    PlayingReplay() { m_uState = kPlaying; }
};

TEST_F(TrophyConditionsTest, AReplayedTurnCountsNoDamageKillOrDrowning)
{
    const int victims[6] = {};
    ToFirstTurn();
    // Weapon 13 is held throughout, so a drowning in a ranked local turn could earn trophy 17 and
    // only the replay prevents it.
    ChooseWeapon(13);
    ASSERT_EQ(ChosenWeapon(), 13);
    {
        // The block ends the replay and its ranked match together, before the same calls are made
        // again as a live turn.
        PlayingReplay replay;
        ASSERT_TRUE(ReplayLink::IsReplayPlaying());
        Ranked ranked(true);
        Fresh();
        NetiPhoneTrophies::OnDamageTaken(0, 69);
        for (const int& v : victims) NetiPhoneTrophies::OnKill(0, &v);
        NetiPhoneTrophies::OnPellumDrowned(0, 1, &victims[0]);
        NetiPhoneTrophies::OnBarrelExploded(0);
        NetiPhoneTrophies::OnBigHit(true, 200);
        EXPECT_EQ(m_data->m_uKillThisTurn, 0u);
        EXPECT_EQ(m_data->m_uTotalKills, 0u);
        EXPECT_EQ(m_data->m_uTotalWaterKills, 0u);
        for (const uint32_t n : {1u, 2u, 17u, 20u}) EXPECT_FALSE(Wanted(n)) << n;
    }
    // The same turn played: every one counts.
    ASSERT_FALSE(ReplayLink::IsReplayPlaying());
    Ranked ranked(true);
    Fresh();
    NetiPhoneTrophies::OnDamageTaken(0, 69);
    for (const int& v : victims) NetiPhoneTrophies::OnKill(0, &v);
    NetiPhoneTrophies::OnPellumDrowned(0, 1, &victims[0]);
    NetiPhoneTrophies::OnBarrelExploded(0);
    NetiPhoneTrophies::OnBigHit(true, 200);
    EXPECT_EQ(m_data->m_uTotalKills, 6u) << "the drowned creature was killed already";
    // The drowned creature is no seventh kill, but its drowning is still counted.
    EXPECT_EQ(m_data->m_uTotalWaterKills, 1u);
    for (const uint32_t n : {1u, 2u, 17u, 20u}) EXPECT_TRUE(Wanted(n)) << n;
}

}  // namespace
