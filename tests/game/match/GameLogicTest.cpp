/*
 * Checks the match's top-level task: its saved block, the network player records, the welcome
 * texts, the time and wind getters, and the restart. The fixture makes one GameLogic and runs its
 * Init, so tests begin in the state that waits for the landscape. Restart tests then step it by
 * calling Update by hand, changing the network's flags between calls to play the part of the
 * peers. Player tests call Join to set the session and SettleNetPlayers to sort it into the four
 * records in m_State, which a second call works on again.
 */
#include <gtest/gtest.h>

#include <deque>

#include "game/app/GameLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/hud/BaseTutorial.h"
#include "net/NetworkMan.h"
#include "src/app/particles/ParticleService.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "tests/game/GameTestTasks.h"

namespace {

// The players live in m_players while m_net is handed only pointers to them, so Join must run
// again whenever the session changes.
class GameLogicTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_logic = static_cast<GameLogic*>(CreateTaskObject(CLSID_GameLogic));
        ASSERT_TRUE(m_logic);
        // Making the task also sets the global pointer, and TearDown expects it to be null once
        // m_logic is let go.
        ASSERT_EQ(g_pGameLogic, m_logic.get());
        m_logic->Init();
    }
    void TearDown() override
    {
        // The task must go before the base fixture is torn down. The null check after it also
        // shows that no test left another reference behind.
        m_logic = nullptr;
        EXPECT_EQ(g_pGameLogic, nullptr);
        GameTest::TearDown();
    }
    // Players in session order (ids), all taking part.
    void Join(std::initializer_list<uint32_t> ids)
    {
        m_players.clear();
        std::vector<tNetPlayer*> players;
        for (uint32_t id : ids) {
            // A deque keeps its elements in place as it grows at the end; in a vector, the
            // pointers collected here would go stale.
            m_players.emplace_back().SetForTests(static_cast<uint8_t>(id), {kNetPlayerJoined});
            players.push_back(&m_players.back());
        }
        m_net.SetPlayersForTests(players);
    }
    // Returns all four records, so unused ones appear as 0.
    std::vector<uint32_t> RecordIds() const
    {
        std::vector<uint32_t> ids;
        for (const GameLogicNetPlayer& r : m_logic->m_State.m_NetPlayers) ids.push_back(r.uId);
        return ids;
    }

    QimPtr<GameLogic> m_logic;
    NetworkMan m_net;
    std::deque<tNetPlayer> m_players;
};

TEST_F(GameLogicTest, StateBlockAndItsCheck)
{
    EXPECT_EQ(m_logic->GetStateSize(), 165u);
    uint8_t buf[165];
    ASSERT_EQ(m_logic->SaveState(buf), 165u);
    // 41 words are the 164 bytes before the suspended byte: five leading words, then four player
    // records of nine words each, 5 + 36 = 41. The last two words of a record are guards.
    uint32_t w[41];
    std::memcpy(w, buf, 164);
    EXPECT_EQ(w[0], kStateGuardWord);
    EXPECT_EQ(w[1], uint32_t{kGameLogicWaitLandscape}) << "the world is made at once";
    EXPECT_EQ(w[2], 0u) << "the placement salt";
    EXPECT_EQ(w[3], kStateGuardWord);
    EXPECT_EQ(w[4], kStateGuardWord);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(w[5 + 9 * r + k], 0u);
        EXPECT_EQ(w[5 + 9 * r + 7], kStateGuardWord);
        EXPECT_EQ(w[5 + 9 * r + 8], kStateGuardWord);
    }
    EXPECT_TRUE(m_logic->CheckState(buf));
    // State 7 is the highest one taken.
    for (uint32_t state : {7u, 8u, 0xFFFFFFFFu}) {
        std::memcpy(buf + 4, &state, 4);
        EXPECT_EQ(m_logic->CheckState(buf), state <= 7) << state;
    }
    // The loop left 0xFFFFFFFF in the state word, so a valid state has to be written before the
    // block is loaded.
    const uint32_t running = kGameLogicRunning;
    std::memcpy(buf + 4, &running, 4);
    ASSERT_EQ(m_logic->LoadState(buf), 165u);
    EXPECT_TRUE(m_logic->IsInStateSeven());
}

TEST_F(GameLogicTest, NetworkPlayersByDescendingId)
{
    Join({5, 9, 7, 3});
    // Index 3 is the player with id 3. Without the joined flag it gets neither a team nor a
    // record, though it is in the session.
    m_players[3].SetForTests(m_players[3].GetId(), {});  // not in this match
    std::vector<std::string> names;
    for (tNetPlayer* p : m_logic->SettleNetPlayers(m_net)) names.push_back(GameLogic::GetNetTeamName(*p));
    EXPECT_EQ(names, (std::vector<std::string>{"Team 9", "Team 7", "Team 5"}));
    EXPECT_EQ(RecordIds(), (std::vector<uint32_t>{9, 7, 5, 0}));
}

TEST_F(GameLogicTest, MoreThanFourPlayersAreCapped)
{
    // The ids rise in session order, so cutting to four before sorting would keep 4, 3, 2, 1. The
    // expected 6, 5, 4, 3 shows that the sort comes first.
    Join({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(m_logic->SettleNetPlayers(m_net).size(), 4u);
    EXPECT_EQ(RecordIds(), (std::vector<uint32_t>{6, 5, 4, 3}));
}

TEST_F(GameLogicTest, RestartKeepsTheRecordsOfPlayersStillThere)
{
    Join({5, 9, 7});
    m_logic->SettleNetPlayers(m_net);
    GameLogicNetPlayer* r = m_logic->m_State.m_NetPlayers;
    // Marks each record so that moves can be followed: id 9 gets 100 and 200, id 7 gets 101 and
    // 201, id 5 gets 102 and 202.
    for (uint32_t k = 0; k < 3; ++k) r[k].aReserved[0] = 100 + k, r[k].aReservedFloats[0] = 200 + k;
    // The second player (id 7) leaves.
    Join({5, 9});
    m_logic->SettleNetPlayers(m_net);
    // Id 5 moves from the third record to the second. The third is not cleared, so the id appears
    // twice, and only the first two records count.
    EXPECT_EQ(RecordIds(), (std::vector<uint32_t>{9, 5, 5, 0}));
    EXPECT_EQ(r[0].aReserved[0], 100u);
    EXPECT_EQ(r[1].aReserved[0], 102u);  // moved up with its id
    EXPECT_EQ(r[1].aReservedFloats[0], 201u);  // the float stays
    EXPECT_EQ(r[2].aReserved[0], 102u);  // stale
}

TEST_F(GameLogicTest, WelcomeKeys)
{
    // Only 0, 6, 12, 18 and 24 have a key. Other challenges give null, which callers must expect.
    const std::pair<uint32_t, const char*> table[] = {
        {0, "FEText.ManhattanWelcome"}, {6, "FEText.MedievalWelcome"},     {12, "FEText.SportsWelcome"},
        {18, "FEText.ConstructionWelcome"}, {24, "FEText.CheeseWelcome"}, {1, nullptr},
        {7, nullptr},                   {30, nullptr}};
    for (auto [challenge, key] : table) {
        const char* got = GameLogic::GetWelcomeKey(challenge);
        // Null is turned into "-" because a std::string must not be built from a null pointer.
        EXPECT_EQ(got ? std::string(got) : "-", key ? std::string(key) : "-") << challenge;
    }
    // The doubled backslashes stand for a literal backslash and n in the text, not for line
    // breaks.
    EXPECT_EQ(GameLogic::GetWelcomeText("FEText.MedievalWelcome"), "FEText.MedievalWelcome\\n\\nFEText.BeginGame");
}

TEST_F(GameLogicTest, GettersAskTurnLogicThenTutorial)
{
    EXPECT_EQ(GameLogic::GetWind(), 0.0f);
    EXPECT_EQ(GameLogic::GetTurnTimeLeft(), 0.0f);
    EXPECT_EQ(GameLogic::GetRoundTimeLeft(), 0.0f);
    {
        BaseTutorial tutorial;
        tutorial.m_fWind = -0.5f, tutorial.m_fTurnTimeLeft = 12, tutorial.m_fRoundTimeLeft = 3000;
        EXPECT_EQ(GameLogic::GetWind(), -0.5f);
        EXPECT_EQ(GameLogic::GetTurnTimeLeft(), 12.0f);
        EXPECT_EQ(GameLogic::GetRoundTimeLeft(), 3000.0f);
        // With only a tutorial there, the elapsed time stays 0.
        EXPECT_EQ(GameLogic::GetElapsedTime(), 0.0f);
        // The tutorial is still alive here, so these results show that the turn logic is asked
        // first.
        TurnLogic turn;
        turn.m_State.fWind = 0.25f, turn.m_State.uTurnTime = 4500, turn.m_State.fRoundTime = 60000, turn.m_State.fElapsedTime = 777;
        EXPECT_EQ(GameLogic::GetWind(), 0.25f);
        // 4500 ms give 4 whole seconds, plus 1 makes 5. The tutorial's 12 above came back
        // unchanged, and the round time is passed on unconverted.
        EXPECT_EQ(GameLogic::GetTurnTimeLeft(), 5.0f);  // 4 whole seconds plus 1
        EXPECT_EQ(GameLogic::GetRoundTimeLeft(), 60000.0f);
        EXPECT_EQ(GameLogic::GetElapsedTime(), 777.0f);
    }
}

TEST_F(GameLogicTest, RestartWaitsForTheNetworkThenClearsTheMatch)
{
    // Stands in for the tasks of a match; it must stay attached until the restart really clears
    // them.
    TestGameTask* child = Make("child");
    ASSERT_EQ(Man().AddTask(m_logic.get(), child), S_OK);
    m_net.SetFlagsForTests({kNetworkMatchOpen});
    m_logic->RestartMatch();
    EXPECT_EQ(m_logic->GetState(), uint32_t{kGameLogicRestartWait});
    EXPECT_EQ(m_net.GetRequestedAction(), kNetActionEndMatch);
    EXPECT_TRUE(m_net.TestFlag(kNetworkBusy));
    m_logic->Update(0);
    EXPECT_EQ(m_logic->GetState(), uint32_t{kGameLogicRestartWait});
    // Setting the flags anew drops kNetworkBusy, as if the network had finished ending the match.
    // Only then does the restart go on and ask for a new start.
    m_net.SetFlagsForTests({kNetworkMatchOpen});
    m_logic->Update(0);
    EXPECT_EQ(m_logic->GetState(), uint32_t{kGameLogicRestartClear});
    EXPECT_EQ(m_net.GetRequestedAction(), kNetActionStart);
    m_net.SetFlagsForTests({kNetworkMatchOpen});
    m_logic->Update(0);  // the peers have not allowed it yet
    EXPECT_EQ(child->GetParent(), m_logic.get());
    // kNetworkLoading is the peers' go-ahead. The same Update that sees it removes the child and
    // moves on to making the world.
    m_net.SetFlagsForTests({kNetworkMatchOpen, kNetworkLoading});
    m_logic->Update(0);
    EXPECT_EQ(m_logic->GetState(), uint32_t{kGameLogicCreateWorld});
    EXPECT_EQ(m_logic->GetFirstChild(), nullptr);
}

TEST_F(GameLogicTest, RestartLetsGoOfEveryParticleEmitterAtOnce)
{
    QimPtr<ParticleService> service = static_cast<ParticleService*>(CreateTask(CLSID_ParticleService));
    ASSERT_TRUE(service);
    QimPtr<XBasicEmitter> description = QimNewContainer<XBasicEmitter>();
    description->SetLifeSpan(-1.0f);  // would run for ever
    // The test keeps its own references so that the emitters can still be examined after the
    // service has let them go.
    QimPtr<XEmitterEntity> held[2];
    for (QimPtr<XEmitterEntity>& e : held) {
        e.Attach(service->CreateEmitter(description, nullptr, nullptr, 255));
        ASSERT_TRUE(e);
    }
    service->Update(100);
    ASSERT_EQ(held[0]->GetRefCount(), 2u) << "ours and the service's";
    m_logic->RestartMatch();
    m_logic->Update(0);  // no network to wait for
    EXPECT_EQ(m_logic->GetState(), uint32_t{kGameLogicRestartClear});
    EXPECT_EQ(held[0]->GetRefCount(), 2u) << "not before the match tasks go";
    // This second Update clears the match, and the emitters go with it in the same call; the test
    // never updates the service itself again.
    m_logic->Update(0);
    EXPECT_EQ(m_logic->GetState(), uint32_t{kGameLogicCreateWorld});
    for (const QimPtr<XEmitterEntity>& e : held) {
        EXPECT_TRUE(e->GetKillRequested());
        EXPECT_EQ(e->GetRefCount(), 1u) << "the service let go in its update at time 0";
    }
    for (QimPtr<XEmitterEntity>& e : held) e = nullptr;
    service = nullptr;
}

}  // namespace
