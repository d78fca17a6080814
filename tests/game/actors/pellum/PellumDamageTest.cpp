// Damage, healing and death in the actor world (two teams of two, creatures 0 and 1 against
// 2 and 3): the multipliers and the healing ceiling, the speech and its draws, the kills and
// their commentary, the phantom that leaves no trace, the fall statistic, and the death with
// its explosion and gravestone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/actors/pellum/Gravestone.h"
#include "game/data/GameData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/match/StatsMan.h"
#include "game/world/audio/Haptics.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/audio/Vibration.h"
#include "game/match/NetiPhoneTrophies.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/ActorTest.h"

namespace {

class PellumDamageTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(256, 128);
        Paint(0, 100, 256, 28, 255);
        m_land.FlushCellChanges();
        Start(m_config);
        NetiPhoneTrophies::ClearRecorded();
    }
    void TearDown() override
    {
        Haptics::SetVibrator(nullptr);
        AppLink::s_pfnStartSample = nullptr;
        ActorTest::TearDown();
    }
    Pellum& P(uint32_t n) { return *m_world->Pellums().GetPellum(n); }
    void Current(uint32_t n) { m_world->Pellums().SelectPellum(int32_t(n)); }
    uint32_t Draws() const { return GetLogicRandomState().uCount; }
    ActorWorldConfig m_config;
    uint32_t* TurnStats() { return g_pStatsMan->TurnStats(); }
    // A placed stone's record collides; the model itself is not in the tests' bundles.
    static bool Dropped(Gravestone& grave)
    {
        const CollisionRecord* r = grave.GetCollisionRecord();
        return r && r->bEnabled;
    }
};

TEST_F(PellumDamageTest, MarksMultiplyAndHealingStopsAt250)
{
    struct Case {
        const char* name;
        int32_t stage, health, amount, pending, stageAfter;
    } cases[] = {
        {"stage 2: 30 takes 60", 2, 100, 30, 60, 3},
        {"stage 3: 7 takes 14", 3, 100, 7, 14, 3},
        {"healing 20 at 245 gives 5", 0, 245, -20, -5, 0},
        {"healing at 250 gives none", 0, 250, -20, 0, 0},
        {"-1 stays -1", 0, 100, -1, -1, 0},
        {"1 is 1", 0, 100, 1, 1, 0},
        {"marks do not double healing", 3, 100, -10, -10, 3},
    };
    Current(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pellum& p = P(2);
        p.SetMarkedStage(c.stage);
        p.SetHealth(c.health);
        p.GetState().pendingDamage.v = 0;
        p.AddDamage(c.amount, 0);
        EXPECT_EQ(p.GetPendingDamage(), c.pending);
        EXPECT_EQ(p.GetMarkedStage(), c.stageAfter);
    }
}

// Between enemies four numbers are drawn on every hit, whatever is said; between mates, 6 or
// more draws one of three blame lines, less one of six pain lines.
TEST_F(PellumDamageTest, TheSpeechOfAHitAndItsDraws)
{
    Current(0);
    uint32_t before = Draws();
    P(2).AddDamage(10, 0);
    EXPECT_EQ(Draws(), before + 4);
    EXPECT_EQ(m_world->Turn().m_State.nHealthCounter, 10);

    // With speech playing nothing is said, and the draws are made all the same.
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_SoundInstance);
    static SoundInstance* s_pPlaying;
    s_pPlaying = static_cast<SoundInstance*>(static_cast<IXSerializable*>(made.get()));
    ASSERT_TRUE(s_pPlaying);
    s_pPlaying->SetFlag(SoundInstance::kFlagPlaying, true);
    AppLink::s_pfnStartSample = [](int32_t, int32_t) -> SoundInstance* {
        s_pPlaying->AddRef();
        return s_pPlaying;
    };
    m_world->m_pellums.PlaySpeech(0, 1, true);
    ASSERT_TRUE(m_world->m_pellums.IsSpeechPlaying());
    const int32_t spoken = P(2).m_nSpeeches + P(0).m_nSpeeches;
    before = Draws();
    P(2).AddDamage(10, 0);
    EXPECT_EQ(Draws(), before + 4);
    EXPECT_EQ(P(2).m_nSpeeches + P(0).m_nSpeeches, spoken);
    m_world->m_pellums.StopSpeech();
    s_pPlaying->SetFlag(SoundInstance::kFlagPlaying, false);

    for (int32_t amount : {6, 5}) {
        SCOPED_TRACE(amount);
        before = Draws();
        P(1).AddDamage(amount, 0);
        EXPECT_EQ(Draws(), before + 1);
        const int32_t said = P(1).m_nLastSpeech;
        if (amount == 6)
            EXPECT_TRUE(said == 46 || said == 48 || said == 33) << said;
        else
            EXPECT_TRUE(said == 34 || said == 35 || said == 36 || said == 40 || said == 41 || said == 42) << said;
    }
    EXPECT_EQ(m_world->Turn().m_State.nSecondHealthCounter, 11);
}

TEST_F(PellumDamageTest, TwoKillsAreCommentedFiveThenSixAndAMateKillNotAtAll)
{
    Current(0);
    uint32_t* stats = TurnStats();
    for (uint32_t victim : {2u, 3u}) {
        P(victim).AddDamage(150, 0);
        P(victim).ApplyPendingDamage();
        EXPECT_EQ(P(victim).GetHealth(), 0);
        EXPECT_EQ(m_world->m_hud.m_nLastCommentary, int32_t(victim + 3));
        EXPECT_EQ(P(0).m_nLastSpeech, 43) << "perfect";
    }
    EXPECT_EQ(stats[1], 2u);
    EXPECT_EQ(stats[0], 300u) << "damage dealt";
    const int32_t commentaries = m_world->m_hud.m_nCommentaries;
    P(1).AddDamage(150, 0);
    P(1).ApplyPendingDamage();
    EXPECT_EQ(P(1).GetHealth(), 0);
    EXPECT_EQ(m_world->m_hud.m_nCommentaries, commentaries);
    EXPECT_EQ(stats[1], 2u);
    // The current creature's own fall: its pain and its death counted, nothing more.
    P(0).AddDamage(150, 0);
    P(0).ApplyPendingDamage();
    EXPECT_EQ(stats[7], 150u);
    EXPECT_EQ(stats[12], 1u);
    EXPECT_EQ(m_world->m_hud.m_uDamageShown, 4u);
}

// The match's own creature manager, with its phantom.
class PellumTrialDamageTest : public PellumDamageTest {
protected:
    PellumTrialDamageTest() { m_config.bRealPellums = true; }
};

// A trial hurts and kills through the phantom: the same rules, but no vibration, no turn
// totals, statistics, HUD, trophies or team reports.
TEST_F(PellumTrialDamageTest, ATrialLeavesTheTurnTotalsAndLogsUntouched)
{
    static int s_vibrations;
    s_vibrations = 0;
    Haptics::SetVibrator([](Haptics::Done done) {
        ++s_vibrations;
        done();
    });
    Vibration::GetInstance()->SetEnabled(true);
    PellumMan& man = m_world->Pellums();
    Pellum& phantom = *man.GetPhantom();
    phantom.Wake();
    phantom.SetActive(true);
    phantom.SetTeam(0);
    man.SetPhantomOriginal(&P(0));
    Current(0);
    ASSERT_EQ(PellumMan::GetCurrentPellum(), &phantom);
    const TurnLogic::State turn = m_world->Turn().m_State;
    std::vector<uint32_t> stats(TurnStats(), TurnStats() + StatsMan::kTurnStatCount);
    const uint32_t shown = m_world->m_hud.m_uDamageShown;
    const int32_t commentaries = m_world->m_hud.m_nCommentaries;

    phantom.AddDamage(30, 0);
    EXPECT_EQ(phantom.GetPendingDamage(), 30);
    phantom.ApplyPendingDamage();
    EXPECT_EQ(phantom.GetHealth(), 70);
    P(2).AddDamage(200, 0);
    P(2).ApplyPendingDamage();
    EXPECT_EQ(P(2).GetHealth(), 0);

    EXPECT_EQ(s_vibrations, 0);
    EXPECT_EQ(m_world->Turn().m_State.nHealthCounter, turn.nHealthCounter);
    EXPECT_EQ(m_world->Turn().m_State.nSecondHealthCounter, turn.nSecondHealthCounter);
    EXPECT_EQ(std::vector<uint32_t>(TurnStats(), TurnStats() + StatsMan::kTurnStatCount), stats);
    EXPECT_EQ(m_world->m_hud.m_uDamageShown, shown);
    EXPECT_EQ(m_world->m_hud.m_nCommentaries, commentaries);
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uDamageReceived, 0u);
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uKills, 0u);
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uBigHits, 0u);

    // The creature itself, hit the same way, shakes the device and counts.
    man.SetPhantomOriginal(nullptr);
    phantom.Sleep();
    P(0).AddDamage(30, 0);
    EXPECT_EQ(s_vibrations, 1);
    EXPECT_TRUE(P(0).GetFlags() & PF_TURN_SPOILED);
    P(0).ApplyPendingDamage();
    EXPECT_EQ(TurnStats()[0], stats[0] + 30);
    EXPECT_EQ(m_world->m_hud.m_uDamageShown, shown + 1);
    Vibration::GetInstance()->SetEnabled(false);
}

// Falling speed adds to statistic 17 once a tick, truncated by the engine's one conversion:
// 2^32 and more, and infinity, saturate; nothing while standing or jumping.
TEST_F(PellumDamageTest, TheFallStatisticTruncatesAndSaturates)
{
    struct Case {
        float vy;
        uint32_t state;
        bool onGround;
        uint32_t added;
    } cases[] = {
        {-30.75f, PELLUM_STATE_FALLING, false, 30},
        {-0.5f, PELLUM_STATE_BLASTED, false, 0},
        {-4294967296.0f, PELLUM_STATE_FALLING, false, 0xFFFFFFFFu},
        {-std::numeric_limits<float>::infinity(), PELLUM_STATE_FALLING, false, 0xFFFFFFFFu},
        {-30.75f, PELLUM_STATE_JUMPING, false, 0},
        {-30.75f, PELLUM_STATE_FALLING, true, 0},
        {30.75f, PELLUM_STATE_FALLING, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy);
        Pellum& p = P(0);
        p.SetState(c.state);
        if (c.onGround)
            p.SetFlags(PF_ON_GROUND);
        else
            p.ClearFlags(PF_ON_GROUND);
        p.GetState().gravityScale.v = 0;
        p.GetState().drag.v = 0;
        // However far it goes, it stays in the world.
        p.GetState().minHeight.v = -std::numeric_limits<float>::infinity();
        p.SetPositionXY(false, 40, 40);
        p.SetVelocityXY(0, c.vy);
        p.Stats()[17] = 0;
        p.Integrate(0);
        EXPECT_EQ(p.Stats()[17], c.added);
    }
}

// Dying lasts 2 s, then the explosion (damage 22/4/25/1, push 20/10/60/1) hurts and throws a
// neighbour 4 to the right: its reference point, 2.5 above its feet, lies 4.717 from the
// centre, so f = 1 - 0.717 / 18 and the damage 1 + 24 f = 24.04, truncated 24; the push is 60.
TEST_F(PellumDamageTest, TheDeathExplodesAfterTwoSecondsAndLeavesTheGravestone)
{
    Pellum& dead = P(0);
    Pellum& neighbour = P(2);
    // On the floor, whose top pixel row spans y 13.5 to 14.
    dead.SetPositionXY(true, 40, 14.0005f);
    neighbour.SetPositionXY(true, 44, 14.0005f);
    dead.SetResting(true);
    neighbour.SetResting(true);
    neighbour.SetCollisionEnabled(true);
    neighbour.SetHealth(20);
    dead.SetHealth(0);
    Current(1);
    g_pTaskMan->m_uGameTime = 5000;
    dead.Update(5000);
    EXPECT_EQ(m_world->m_pellums.FindNextToDie(), 0);
    dead.StartDying();
    EXPECT_EQ(dead.GetStateWord(), uint32_t(PELLUM_STATE_DYING));
    EXPECT_NE(dead.m_Rec.m_nActivity.v, -1) << "dying pellum";
    EXPECT_EQ(P(1).m_Rec.m_uMateDiedTime.v, 5000u);
    EXPECT_FLOAT_EQ(dead.m_Rec.m_fMateDiedDist.v, 0);
    EXPECT_EQ(m_world->m_pellums.FindNextToDie(), -1);
    for (uint32_t t = 5020; t < 7000; t += 20) dead.Update(t);
    EXPECT_EQ(neighbour.GetPendingDamage(), 0);
    EXPECT_FALSE(Dropped(*dead.GetGravestone()));
    dead.Update(7000);
    EXPECT_FALSE(dead.IsActive());
    EXPECT_EQ(dead.m_Rec.m_nActivity.v, -1);
    EXPECT_EQ(neighbour.GetPendingDamage(), 24);
    EXPECT_EQ(neighbour.GetStateWord(), uint32_t(PELLUM_STATE_BLASTED));
    const float* v = neighbour.GetVelocity();
    EXPECT_NEAR(std::hypot(v[0], v[1]), 60.0f, 0.1f);
    EXPECT_GT(v[0], 0.0f);
    Gravestone& grave = *dead.GetGravestone();
    EXPECT_TRUE(Dropped(grave));
    EXPECT_EQ(grave.GetPosition()[0], 40.0f);
    EXPECT_EQ(grave.GetPosition()[1], 14.0005f);
    EXPECT_EQ(grave.GetOwnerIndex(), 0u);
    // The second death it caused is the next the turn logic finds.
    m_world->m_pellums.ApplyPendingDamage();
    EXPECT_EQ(neighbour.GetHealth(), 0);
    EXPECT_EQ(m_world->m_pellums.FindNextToDie(), 2);
}

TEST_F(PellumDamageTest, InSurvivalADeadComputerCreatureLeavesNoGravestone)
{
    g_pGameDataMan->GetGameData()->SetLogicType(kLogicTypeSurvival);
    TeamLogic::GetInstance()->m_State.teams[1].bComputer = 1;
    Pellum& dead = P(2);
    dead.SetPositionXY(true, 40, 14.0005f);
    dead.SetResting(true);
    dead.SetHealth(0);
    dead.Update(5000);
    dead.StartDying();
    EXPECT_EQ(P(3).m_Rec.m_uMateDiedTime.v, 0u);
    dead.Update(7000);
    EXPECT_FALSE(dead.IsActive());
    EXPECT_FALSE(Dropped(*dead.GetGravestone()));
    g_pGameDataMan->GetGameData()->SetLogicType(kLogicTypeTurn);
}

}  // namespace
