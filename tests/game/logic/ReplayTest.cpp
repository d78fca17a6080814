// The instant replay: which turns get one, its steps at reduced speed, cutting it short by
// touching the screen, and the end of the turn put back exactly as it was.
#include <cstring>
#include <memory>
#include <vector>

#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/match/GameSnapshot.h"
#include "game/match/StatsMan.h"
#include "game/match/input/ReplayMan.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "tests/game/logic/TurnTestMatch.h"

namespace {

class ReplayTest : public TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        Start({{4}, {4}});
        m_stats = static_cast<StatsMan*>(CreateTaskObject(CLSID_StatsMan));
        m_stats->Init();
        g_pTaskMan->AddTask(m_turn.get(), m_stats.get());
        m_replay = static_cast<ReplayMan*>(CreateTaskObject(CLSID_ReplayMan));
        m_replay->Init();
        g_pTaskMan->AddTask(m_turn.get(), m_replay.get());
        Tick(2);
        g_bTouchActive = false;
        // The application whose frame step the replay slows down.
        m_app = std::make_unique<PellumsPSPApp>();
        g_pApp = m_app.get();
    }
    void TearDown() override
    {
        g_bTouchActive = false;
        g_pApp = nullptr;
        m_app = nullptr;
        m_turn->m_ReplaySnapshot.Free();
        m_replay = nullptr;
        m_stats = nullptr;
        TurnTest::TearDown();
    }
    uint32_t* Stats() { return g_pStatsMan->TurnStats(); }
    static float TimeScale()
    {
        const float scale = g_pApp->SetTimeScale(1.0f);
        g_pApp->SetTimeScale(scale);
        return scale;
    }
    void SetTurn(uint32_t kills, uint32_t damage, int32_t kind)
    {
        std::memset(Stats(), 0, StatsMan::kTurnStatCount * 4);
        Stats()[1] = kills;
        Stats()[0] = damage;
        Held().SetWeaponKind(kind);
        S().uFlags |= kTurnReplayRecording;
    }
    // The weapon was fired N ticks ago: the replay's start and its recorded pads.
    void RecordTurn(uint32_t ticks)
    {
        ASSERT_EQ(m_replay->CaptureSnapshot(1), S_OK);
        Tick();
        m_replay->StartRecording();
        for (uint32_t t = 0; t < ticks; ++t) m_replay->RecordPad(t, RawPadState{});
        S().uState = kTurnReplay;
    }
    std::vector<uint8_t> TurnBlock()
    {
        std::vector<uint8_t> block(m_turn->GetStateSize());
        m_turn->SaveState(block.data());
        return block;
    }

    QimPtr<StatsMan> m_stats;
    QimPtr<ReplayMan> m_replay;
    std::unique_ptr<PellumsPSPApp> m_app;
    GameFlow m_flow;
};

TEST_F(ReplayTest, RestoringASnapshotPutsTheTimeScaleBack)
{
    struct Case {
        uint32_t slot;
        bool playing;
        float scale;
    };
    const Case cases[] = {{0, false, 1.0f}, {0, true, 1.0f}, {1, false, 0.25f}, {1, true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.playing);
        ASSERT_EQ(m_replay->CaptureSnapshot(c.slot), S_OK);
        Tick();
        if (c.playing) m_replay->StartReplay();
        g_pApp->SetTimeScale(0.25f);
        m_replay->RestoreSnapshot(c.slot);
        Tick();
        EXPECT_EQ(TimeScale(), c.scale);
        m_replay->StopReplay();
    }
}

TEST_F(ReplayTest, DecisionTable)
{
    const struct {
        uint32_t uKills, uDamage;
        int32_t nKind;
        uint32_t uHits, uFlight, uSelfDamage, uSelfKills;
        bool bWanted;
    } rows[] = {
        {3, 0, 2, 0, 0, 0, 0, true},        // three kills
        {2, 10, 2, 0, 0, 0, 0, false},      // two kills and little damage
        {0, 300, 2, 0, 0, 0, 0, false},     // 8 alive: more than 300 needed
        {0, 301, 2, 0, 0, 0, 0, true},
        {0, 301, 0, 0, 0, 0, 0, true},      // a Bazooka turn needs more than 300 too
        {0, 350, 5, 0, 0, 0, 0, false},     // Dynamite: more than 350
        {0, 351, 5, 0, 0, 0, 0, true},
        {0, 351, 18, 0, 0, 0, 0, true},     // Holy Hand Grenade
        {0, 340, 14, 0, 0, 0, 0, false},    // Sheep
        {0, 0, 2, 30, 0, 0, 0, true},       // thirty hits
        {0, 0, 2, 29, 0, 0, 0, false},
        {0, 26, 0, 0, 3001, 0, 0, true},    // a long Bazooka shot
        {0, 26, 0, 0, 4999, 0, 0, true},
        {0, 26, 0, 0, 3000, 0, 0, false},
        {0, 26, 0, 0, 5000, 0, 0, false},
        {0, 26, 0, 0, 4000, 1, 0, false},   // 25 left after its own damage
        {1, 0, 0, 0, 4000, 0, 0, true},     // a kill and no death of its own
        {1, 0, 0, 0, 4000, 0, 1, false},
        {0, 100, 1, 0, 4000, 0, 0, false},  // the long-shot rule is the Bazooka's only
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.uKills << " kills, " << r.uDamage << " damage, kind " << r.nKind);
        SetTurn(r.uKills, r.uDamage, r.nKind);
        Stats()[18] = r.uHits;
        Stats()[19] = r.uFlight;
        Stats()[7] = r.uSelfDamage;
        Stats()[12] = r.uSelfKills;
        EXPECT_EQ(Turn().WantsReplay(), r.bWanted);
    }
    SetTurn(3, 0, 2);
    S().uFlags &= ~kTurnReplayRecording;
    EXPECT_FALSE(Turn().WantsReplay()) << "no recording this turn";

    // Never in survival, the firing range, a network or a turn-based match.
    SetTurn(3, 0, 2);
    for (LogicType type : {kLogicTypeFireingRange, kLogicTypeSurvival}) {
        Data().SetLogicType(type);
        EXPECT_FALSE(Turn().WantsReplay()) << type;
    }
    Data().SetLogicType(kLogicTypeTurn);
    {
        NetworkMan network;
        network.SetFlagsForTests({kNetworkMatchOpen});
        EXPECT_FALSE(Turn().WantsReplay());
    }
    {
        AsyncMatchScope match;
        match.PlayAsActive(true);
        EXPECT_FALSE(Turn().WantsReplay());
    }
    EXPECT_TRUE(Turn().WantsReplay());

    // Not wanted: the turn goes on.
    SetTurn(0, 0, 2);
    S().uState = kTurnReplay;
    Tick();
    EXPECT_EQ(Turn().m_uReplayStep, 0u);
    EXPECT_NE(S().uState, static_cast<uint32_t>(kTurnReplay));
}

TEST_F(ReplayTest, StepsPlayAtReducedSpeedAndPutTheTurnBack)
{
    RecordTurn(10);
    SetTurn(3, 0, 2);
    const uint32_t turnCount = Turn().GetTurnCount();
    Tick();  // the decision
    EXPECT_EQ(Turn().m_uReplayStep, 1u);
    Tick();  // the fade and the end-of-turn snapshot
    EXPECT_EQ(Turn().m_uReplayStep, 2u);
    EXPECT_EQ(m_flow.m_nLastFade, 1);
    EXPECT_EQ(m_flow.m_fLastFadeDuration, 4.0f);
    ASSERT_TRUE(Turn().m_ReplaySnapshot.IsComplete());
    const std::vector<uint8_t> before = TurnBlock();
    const uint32_t crcBefore = SnapshotCrc32(before.data(), before.size());
    const LogicRandomState randomBefore = GetLogicRandomState();
    const uint32_t timeBefore = g_pTaskMan->m_uGameTime;

    Tick();  // the fire-time snapshot is restored and playback starts
    EXPECT_EQ(Turn().m_uReplayStep, 3u);
    EXPECT_TRUE(m_replay->IsPlaying());
    Tick();
    EXPECT_EQ(Turn().m_uReplayStep, 4u);
    EXPECT_EQ(TimeScale(), 0.6f);
    EXPECT_TRUE(m_hud.IsHiddenAll());
    EXPECT_TRUE(m_camera.m_bSnap);
    EXPECT_EQ(m_flow.m_nLastFade, 2);
    int ticks = 0;
    while (Turn().m_uReplayStep == 4 && ticks < 100) Tick(), ++ticks;
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 12);
    ASSERT_EQ(Turn().m_uReplayStep, 5u);
    m_camera.m_bSnap = false;
    m_pellums->m_State.m_uLastSpeechTime.v = 1;
    Tick();  // the end of the turn is put back at the end of this tick
    EXPECT_EQ(Turn().m_uReplayStep, 6u);
    EXPECT_FALSE(m_replay->IsPlaying());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(m_hud.IsHiddenAll());
    EXPECT_TRUE(m_camera.m_bSnap);
    EXPECT_EQ(m_pellums->GetLastSpeechTime(), 0u) << "the speech stopped";
    const std::vector<uint8_t> after = TurnBlock();
    EXPECT_EQ(SnapshotCrc32(after.data(), after.size()), crcBefore);
    const LogicRandomState randomAfter = GetLogicRandomState();
    EXPECT_EQ(std::memcmp(&randomBefore, &randomAfter, sizeof randomBefore), 0);
    EXPECT_EQ(g_pTaskMan->m_uGameTime, timeBefore);
    Tick();
    // PostTurn, whose tick in the same update hands the turn over.
    EXPECT_EQ(Turn().m_uReplayStep, 0u);
    EXPECT_EQ(S().uState, static_cast<uint32_t>(kTurnHandingOver));
    EXPECT_EQ(Turn().GetTurnCount(), turnCount);
    EXPECT_EQ(m_flow.m_nFades, 4);
}

TEST_F(ReplayTest, FourTouchedTicksCutItShortAndAPauseResetsTheCount)
{
    RecordTurn(200);
    SetTurn(3, 0, 2);
    for (int i = 0; i < 4; ++i) Tick();
    ASSERT_EQ(Turn().m_uReplayStep, 4u);
    Tick(5);
    EXPECT_EQ(Turn().m_uReplayStep, 4u) << "untouched ticks change nothing";
    g_bTouchActive = true;
    Tick(3);
    EXPECT_EQ(Turn().m_uReplayStep, 4u);
    m_flow.m_nPauseCount = 1;
    Tick(2);
    EXPECT_EQ(Turn().m_uReplayStep, 4u) << "paused";
    m_flow.m_nPauseCount = 0;
    Tick(3);
    EXPECT_EQ(Turn().m_uReplayStep, 4u);
    EXPECT_TRUE(m_replay->IsPlaying());
    Tick();
    EXPECT_EQ(Turn().m_uReplayStep, 5u);
    EXPECT_EQ(S().uState, static_cast<uint32_t>(kTurnReplay));
    g_bTouchActive = false;
    Tick(2);
    EXPECT_EQ(Turn().m_uReplayStep, 0u);
    EXPECT_EQ(S().uState, static_cast<uint32_t>(kTurnHandingOver));
}

}  // namespace
