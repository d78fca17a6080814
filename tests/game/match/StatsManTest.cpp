#include <gtest/gtest.h>

#include <optional>

#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/screens/StackedScreens.h"
#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TextMan.h"
#include "game/hud/HudMan.h"
#include "game/match/StatsMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "net/NetworkMan.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/TestTeams.h"
#include "tests/support/StorageTestFolders.h"

namespace {

using Stats = std::array<uint32_t, kPellumStatCount>;

// Three creatures: a and b in team 0, c in team 1. The expected awards below are worked out
// by hand from these statistics.
const Stats kA = {100, 2, 4, 1, 30, 1, 0, 10, 0, 0, 60, 2, 0, 0, 0, 0, 0, 0, 0, 0};
const Stats kB = {0, 0, 2, 3, 40, 0, 10, 0, 5, 1, 0, 0, 0, 20, 0, 0, 2, 0, 0, 0};
const Stats kC = {50, 1, 0, 0, 10, 2, 5, 0, 0, 0, 50, 1, 1, 0, 0, 0, 0, 0, 0, 0};

// The first two entries of the store's team colour table, packed R, G, B, A.
constexpr uint32_t kRed = 0xFF8080FFu, kBlue = 0x8080FFFFu;

class StatsManTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The results screen is handed its callbacks, made in the pool.
        m_pool = CreateTask(CLSID_CallbackPool);
        TaskBirthMessage birth(1);
        ASSERT_EQ(m_pool->HandleMessage(&birth), S_OK);
        m_stats = static_cast<StatsMan*>(CreateTaskObject(CLSID_StatsMan));
        ASSERT_TRUE(m_stats);
        ASSERT_EQ(g_pStatsMan, m_stats.get());
        m_stats->Init();
        const char* names[] = {"Ada", "Bo", "Cy"};
        for (int i = 0; i < 3; ++i) {
            AddTestPellum(*m_man, 0).m_sName = names[i];
        }
        m_teams.emplace();
        SetTestTeams(*m_teams, {{0, 1}, {2}});
        // A fresh set-up of two teams, renamed; allied group 0 gives each its own colour.
        SaveLocationTable::Reset();
        SaveStore::Reset();
        m_data.CreateDefaultData();
        for (const char* name : {"Reds", "Blues"}) {
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetTeamName(name);
            team->SetAlliedGroup(0);
            m_data.GetGameData()->m_Team.Append(team.get());
        }
    }
    void TearDown() override
    {
        // The results screen and its record's callbacks go before the live counts are checked.
        m_frontend.ClearCurrentScreen();
        m_frontend.ClearScreenStack();
        m_pool = nullptr;
        m_stats = nullptr;
        EXPECT_EQ(g_pStatsMan, nullptr);
        m_man.reset();
        m_store.reset();  // its set-up goes before the live counts are checked
        SaveStore::Reset();
        SaveLocationTable::Reset();
        GameTest::TearDown();
    }
    void SetStats(const Stats& a, const Stats& b, const Stats& c)
    {
        const Stats* all[] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) std::copy(all[i]->begin(), all[i]->end(), P(i).Stats());
    }
    // (category, index, value, score) of a list.
    static std::vector<std::array<uint32_t, 4>> List(const StatAward* p, uint32_t n)
    {
        std::vector<std::array<uint32_t, 4>> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back({p[i].category, p[i].index, p[i].value, p[i].score});
        return out;
    }
    std::vector<std::pair<std::string, uint32_t>> Rows() const
    {
        std::vector<std::pair<std::string, uint32_t>> out;
        // The results screen's record keeps the rows it was given.
        const auto* record = static_cast<const StatsRecord*>(m_frontend.GetTopScreen());
        if (!record) return out;
        for (const FrontendMan::Stat& s : record->rows) out.emplace_back(s.text, s.uColour);
        return out;
    }

    StorageTestFolders m_folders;
    QimPtr<StatsMan> m_stats;
    Pellum& P(uint32_t i) { return *m_man->GetPellum(i); }
    std::optional<PellumMan> m_man{std::in_place};
    std::optional<TeamLogic> m_teams;
    std::optional<GameDataMan> m_store{std::in_place};
    GameDataMan& m_data = *m_store;
    QimPtr<BaseTask> m_pool;
    FrontendMan m_frontend;
};

TEST_F(StatsManTest, StateIsTheCountersBetweenGuards)
{
    EXPECT_EQ(m_stats->GetStateSize(), 89u);
    for (uint32_t i = 0; i < StatsMan::kTurnStatCount; ++i) m_stats->TurnStats()[i] = 0x01010101u * (i + 1);
    m_stats->m_bSuspended = 1;
    uint8_t buf[89];
    ASSERT_EQ(m_stats->SaveState(buf), 89u);
    const uint8_t guard[4] = {0x0C, 0xE1, 0x1E, 0xC0};
    EXPECT_EQ(std::memcmp(buf, guard, 4), 0);
    EXPECT_EQ(std::memcmp(buf + 84, guard, 4), 0);
    EXPECT_EQ(buf[4], 1);
    EXPECT_EQ(buf[4 + 4 * 19], 20);
    EXPECT_EQ(buf[88], 1);

    QimPtr<StatsMan> other = static_cast<StatsMan*>(CreateTaskObject(CLSID_StatsMan));
    other->Init();
    ASSERT_EQ(other->LoadState(buf), 89u);
    uint8_t again[89];
    other->SaveState(again);
    EXPECT_EQ(std::memcmp(buf, again, 89), 0);
    other = nullptr;
    m_stats = nullptr;  // the last one gone clears the global
    EXPECT_EQ(g_pStatsMan, nullptr);
}

// Every damage added to a body is a hit, one that takes nothing and one with a push alike;
// the count wraps as the other counters do and folds into the current creature.
TEST_F(StatsManTest, EveryDamageAddedIsAHitOfTheTurn)
{
    QimPtr<CollidableEntity> body(static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity)));
    ASSERT_TRUE(body);
    body->Init();
    uint32_t* turn = m_stats->TurnStats();
    const float push[3] = {0, 5, 0};
    body->AddDamage(0);
    body->AddDamage(7);
    body->AddDamageAndImpulse(0, push);
    body->AddDamageAndImpulse(4, push);
    EXPECT_EQ(turn[18], 4u);
    EXPECT_EQ(body->GetState().pendingDamage.v, 11);
    EXPECT_EQ(body->GetVelocity()[1], 10.0f);
    for (uint32_t i = 0; i < StatsMan::kTurnStatCount; ++i)
        if (i != 18) {
            EXPECT_EQ(turn[i], 0u) << i;
        }

    Pellum& a = P(0);
    a.Stats()[18] = 3;
    m_man->SelectPellum(0);
    m_stats->EndTurn();
    EXPECT_EQ(a.Stats()[18], 7u);
    EXPECT_EQ(P(1).Stats()[18], 0u);

    turn[18] = 0xFFFFFFFFu;
    body->AddDamage(1);
    EXPECT_EQ(turn[18], 0u);

    // Without the statistics manager the damage is still added.
    m_stats = nullptr;
    ASSERT_EQ(g_pStatsMan, nullptr);
    body->AddDamage(2);
    EXPECT_EQ(body->GetState().pendingDamage.v, 14);
}

TEST_F(StatsManTest, EndTurnFoldsTheTurnIntoTheCreature)
{
    Pellum& a = P(0);
    Pellum& b = P(1);
    P(2).SetHealth(0);
    a.Stats()[10] = 50;
    a.Stats()[11] = 1;
    a.SetState(PELLUM_STATE_ROPE_FALLING);
    uint32_t* turn = m_stats->TurnStats();

    // A damaging turn of a: a new best damage (60 over 50) and kills (2 over 1).
    m_man->SelectPellum(0);
    turn[0] = 60, turn[1] = 2, turn[2] = 3, turn[4] = 12, turn[5] = 1;
    m_stats->EndTurn();
    EXPECT_EQ(turn[16], 1u);
    EXPECT_EQ(turn[10], 60u);
    EXPECT_EQ(turn[11], 2u);
    EXPECT_EQ(a.m_nLastSpeech, StatsMan::kFirstDamageSpeech);
    const Stats afterFirst = {60, 2, 3, 0, 24, 1, 0, 0, 0, 0, 60, 2, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(std::equal(afterFirst.begin(), afterFirst.end(), a.Stats()));
    EXPECT_EQ(b.Stats()[4], 12u);
    EXPECT_EQ(P(2).Stats()[4], 0u);  // the dead gain no time

    // A calm turn of b: its stamp is kept and the calm turn counted.
    m_stats->ResetTurnStats();
    m_man->SelectPellum(1);
    b.m_Stamp[0] = 7, b.m_Stamp[1] = 8, b.m_Stamp[2] = 9;
    turn[4] = 5;
    m_stats->EndTurn();
    EXPECT_EQ(b.m_CalmTurnStamp[0], 7u);
    EXPECT_EQ(b.m_CalmTurnStamp[2], 9u);
    EXPECT_EQ(b.Stats()[3], 1u);
    EXPECT_EQ(b.Stats()[4], 22u);
    EXPECT_EQ(a.Stats()[4], 29u);
    EXPECT_EQ(b.m_nSpeeches, 0);

    // A second damaging turn of a: no speech again, and 10 does not beat the best 60.
    m_stats->ResetTurnStats();
    m_man->SelectPellum(0);
    a.SetState(0);
    turn[0] = 10;
    m_stats->EndTurn();
    EXPECT_EQ(a.m_nSpeeches, 1);
    EXPECT_EQ(turn[10], 0u);
    EXPECT_EQ(a.Stats()[10], 60u);
    EXPECT_EQ(a.Stats()[0], 70u);
    EXPECT_EQ(a.Stats()[16], 1u);
}

TEST_F(StatsManTest, EndTurnWithoutCurrentCreatureStillCountsTurnTime)
{
    uint32_t* turn = m_stats->TurnStats();
    turn[0] = 5, turn[4] = 7;
    P(1).SetHealth(0);
    m_stats->EndTurn();
    EXPECT_EQ(P(0).Stats()[4], 7u);
    EXPECT_EQ(P(1).Stats()[4], 0u);
    EXPECT_EQ(P(2).Stats()[4], 7u);
    EXPECT_EQ(P(0).Stats()[0], 0u);
    EXPECT_EQ(turn[3], 0u);
    EXPECT_EQ(m_stats->m_uFlags, 0u);
}

TEST_F(StatsManTest, AwardsAreFoundRemovedScoredAndSorted)
{
    SetStats(kA, kB, kC);
    m_stats->ComputeAwards();
    EXPECT_EQ(m_stats->m_uFlags, StatsMan::kFlagComputed);
    // Category 2 (b) is dropped for b's category 3; category 6 never has a winner; 11 and 12
    // are never fed. Equal scores 10 (categories 8 and 14) keep the sort's own order.
    const std::vector<std::array<uint32_t, 4>> creatures = {
        {0, 0, 5400, 540}, {15, 2, 1, 200}, {1, 0, 120, 120}, {16, 1, 20, 80}, {4, 1, 25, 75},
        {13, 1, 60, 60},   {9, 1, 40, 40},  {10, 1, 1, 30},   {3, 1, 28, 28},  {7, 0, 25, 25},
        {8, 0, 10, 10},    {14, 2, 10, 10}, {5, 2, 2, 2}};
    EXPECT_EQ(List(m_stats->m_CreatureAwards, m_stats->m_NumCreatureAwards), creatures);
    // Team category 0 (team 0) is dropped for team 0's category 1.
    const std::vector<std::array<uint32_t, 4>> teams = {{1, 0, 800, 800}, {4, 0, 25, 25}, {3, 1, 10, 10}, {2, 1, 2, 2}};
    EXPECT_EQ(List(m_stats->m_TeamAwards, m_stats->m_NumTeamAwards), teams);
    EXPECT_EQ(m_stats->m_Awards[2].category, StatsMan::kNoStat);
    EXPECT_EQ(m_stats->m_Awards[6].index, StatsMan::kNoStat);
    EXPECT_EQ(m_stats->m_Awards[17].index, StatsMan::kNoStat);
}

TEST_F(StatsManTest, RemovalAndTieRules)
{
    struct Case {
        const char* what;
        int pellum, stat;
        uint32_t value;
        uint32_t award;  // entry of m_Awards
        uint32_t index;  // its winner afterwards
    };
    const Case cases[] = {
        {"the team of category 1 loses the fewest-kind category 3", 2, 4, 100, 17 + 3, StatsMan::kNoStat},
        {"the lower index keeps a tie", 1, 7, 10, 8, 0},
        {"a higher value wins", 1, 7, 11, 8, 1},
        {"category 2 goes to a creature of neither 0 nor 3", 2, 6, 11, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStats(kA, kB, kC);
        P(c.pellum).Stats()[c.stat] = c.value;
        m_stats->Init();
        m_stats->ComputeAwards();
        EXPECT_EQ(m_stats->m_Awards[c.award].index, c.index);
    }
}

TEST_F(StatsManTest, ComputedAwardsMustBeBeaten)
{
    SetStats(kA, kB, kC);
    m_stats->ComputeAwards();
    P(0).Stats()[4] = 35;  // b's 40 stays the survivor
    m_stats->ComputeAwards();
    EXPECT_EQ(m_stats->m_Awards[9].index, 1u);
    P(0).Stats()[4] = 45;
    m_stats->ComputeAwards();
    EXPECT_EQ(m_stats->m_Awards[9].index, 0u);
    EXPECT_EQ(m_stats->m_Awards[9].value, 45u);
    // A restore works them out afresh.
    P(0).Stats()[4] = 30;
    m_stats->PostRestore();
    EXPECT_EQ(m_stats->m_Awards[9].index, 1u);
}

TEST_F(StatsManTest, WithoutTeamLogicNothingIsScored)
{
    SetStats(kA, kB, kC);
    m_teams.reset();
    m_stats->ComputeAwards();
    EXPECT_EQ(m_stats->m_uFlags, 0u);
    EXPECT_EQ(m_stats->m_NumCreatureAwards, 0u);
    EXPECT_EQ(m_stats->m_Awards[0].index, StatsMan::kNoStat);
    EXPECT_EQ(m_stats->m_Awards[20].value, StatsMan::kFewestStart);
}

TEST_F(StatsManTest, ScoresPassThroughSingleFloats)
{
    // Category 0 weighs 0.1; team values lose their low bits past 2^24.
    Stats a = kA;
    a[0] = 16777217 + 10;  // s0 - s7 = 16777217
    a[1] = 1, a[2] = 1, a[4] = 1;
    Stats c = kC;
    c[0] = 16777217, c[1] = 1, c[2] = 1;
    SetStats(a, kB, c);
    m_stats->ComputeAwards();
    EXPECT_EQ(m_stats->m_Awards[0].value, 16777217u);
    EXPECT_EQ(m_stats->m_Awards[0].score, 1677721u);  // float(16777216) * 0.1f = 1677721.625
    EXPECT_EQ(m_stats->m_Awards[17 + 1].index, 0u);
    EXPECT_EQ(m_stats->m_Awards[17 + 1].value, 16777227u);
    EXPECT_EQ(m_stats->m_Awards[17 + 1].score, 16777228u);  // the nearest float
}

TEST_F(StatsManTest, ResultRowsKeepTheTopFourAndThree)
{
    SetStats(kA, kB, kC);
    m_stats->ShowEndOfMatchStats();
    EXPECT_EQ(m_stats->m_NumCreatureAwards, 4u);
    EXPECT_EQ(m_stats->m_NumTeamAwards, 3u);
    EXPECT_EQ(m_stats->m_uFlags, StatsMan::kFlagComputed | StatsMan::kFlagShown);
    const std::vector<std::pair<std::string, uint32_t>> rows = {
        {"Stat.Pellum.Match", kRed}, {"Stat.Pellum.Liability", kBlue}, {"Stat.Pellum.BestShot", kRed},
        {"Stat.Pellum.Tressaly", kRed}, {"", 0}, {"Stat.Team.Exciting", kRed}, {"Stat.Team.Accurate", kRed},
        {"Stat.Team.Useless", kBlue}};
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(m_frontend.GetScreenCount(), 1u);
    m_stats->ShowEndOfMatchStats();
    EXPECT_EQ(m_frontend.GetScreenCount(), 1u);
}

TEST_F(StatsManTest, SeparatorLeadsWithoutCreatureAwards)
{
    // Nothing happened: only the fewest-kind team category has a winner (team 0, sum 0).
    m_stats->ShowEndOfMatchStats();
    const std::vector<std::pair<std::string, uint32_t>> rows = {{"", 0}, {"Stat.Team.Useless", kRed}};
    EXPECT_EQ(Rows(), rows);
}

TEST_F(StatsManTest, DismissalAfter300msInDemoOrCheatMatches)
{
    struct Case {
        uint8_t demo;
        uint32_t cheats;
        bool dismissed;
    };
    for (const Case c : {Case{0, 0, false}, Case{0, 1u << 13, true}, Case{0, 1u << 12, false}}) {
        m_stats->Init();
        m_data.m_bDemoMatch = c.demo;
        m_data.GetGameData()->SetCheatMask(static_cast<CheatEnum>(c.cheats));
        m_stats->ShowEndOfMatchStats();
        ASSERT_TRUE(m_stats->m_uFlags & StatsMan::kFlagShown);
        m_stats->HandleInput(5000, 0, 0);  // not yet stamped
        EXPECT_EQ(m_stats->Update(1000), 20u);
        EXPECT_EQ(m_stats->m_uShownTime, 1000u);
        m_stats->Update(1100);
        EXPECT_EQ(m_stats->m_uShownTime, 1000u);
        m_stats->HandleInput(1299, 0, 0);
        EXPECT_TRUE(m_stats->m_uFlags & StatsMan::kFlagShown);
        m_stats->HandleInput(1300, 0, 0);
        EXPECT_EQ((m_stats->m_uFlags & (StatsMan::kFlagShown | StatsMan::kFlagDismissed)),
                  c.dismissed ? StatsMan::kFlagDismissed : StatsMan::kFlagShown);
    }
    // In a demo match nothing is shown, so nothing is dismissed by the statistics either.
    m_stats->Init();
    m_data.m_bDemoMatch = 1;
    m_stats->ShowEndOfMatchStats();
    m_stats->Update(1000);
    m_stats->HandleInput(2000, 0, 0);
    EXPECT_EQ(m_stats->m_uFlags, 0u);
}

// Result rows with the texts of the text service: names, and the network's players.
class StatsManTextTest : public StatsManTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        StatsManTest::QueueTestClasses();
    }
    void SetUp() override
    {
        StatsManTest::SetUp();
        m_text = CreateTask(CLSID_TextMan);
        m_drm = GetDataResourceManager();
        ASSERT_NE(m_drm, nullptr);
        const std::pair<const char*, const char*> strings[] = {
            {"Stat.Pellum.Match", "%PellumName% won"}, {"Stat.Pellum.Liability", "%PellumName% hurt itself"},
            {"Stat.Pellum.BestShot", "Best: %PellumName%"}, {"Stat.Pellum.Tressaly", "%PellumName% healed"},
            {"Stat.Team.Exciting", "%TeamName% thrilled"}, {"Stat.Team.Accurate", "%TeamName% aimed"},
            {"Stat.Team.Useless", "%TeamName% idled"}};
        for (auto [k, v] : strings) ASSERT_EQ(m_drm->RegisterString(k, v, TextMan::kGameGroup, 0x20), S_OK);
        SetStats(kA, kB, kC);
    }
    void TearDown() override
    {
        m_drm->ResetGroup(0);
        m_text = nullptr;
        if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        StatsManTest::TearDown();
    }

    QimPtr<BaseTask> m_text;
    XDataResourceManager* m_drm = nullptr;
};

TEST_F(StatsManTextTest, LocalNames)
{
    m_stats->ShowEndOfMatchStats();
    const std::vector<std::pair<std::string, uint32_t>> rows = {
        {"Ada won", kRed},     {"Cy hurt itself", kBlue}, {"Best: Ada", kRed},    {"Bo healed", kRed}, {"", 0},
        {"Reds thrilled", kRed}, {"Reds aimed", kRed},    {"Blues idled", kBlue}};
    EXPECT_EQ(Rows(), rows);
}

TEST_F(StatsManTextTest, NetworkNamesAndColours)
{
    NetworkMan net;
    net.SetFlagsForTests({kNetworkMatchOpen});
    HudMan hud;
    tNetPlayer alice;
    alice.SetForTests(0, {}, "Alice");
    alice.m_nColourIndex = 0;
    alice.m_uSlotColour = 0x11223344u;
    net.SetPlayersForTests({&alice});
    m_stats->ShowEndOfMatchStats();
    // Team 1 has no network player: its creature is shown by index, the team by number.
    const std::vector<std::pair<std::string, uint32_t>> rows = {
        {"Ada won", 0x11223344u}, {"Pellum  2 hurt itself", kBlue}, {"Best: Ada", 0x11223344u},
        {"Bo healed", 0x11223344u}, {"", 0}, {"Alice thrilled", 0x11223344u}, {"Alice aimed", 0x11223344u},
        {"Team  2 idled", kBlue}};
    EXPECT_EQ(Rows(), rows);

    // The display may forbid remote names.
    hud.m_bShowRemoteNames = false;
    m_stats->Init();
    m_stats->ShowEndOfMatchStats();
    EXPECT_EQ(Rows()[0].first, "Pellum  0 won");
}

}  // namespace
