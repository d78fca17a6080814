// The idle behaviour of a creature whose turn it is not, over the ground fixture's floor and
// without a model (clips of no length): the scores of the modes, the full choice and its
// draws, the reactions shown once, the think bubble's spacing, and a restore in the middle of
// idling that goes on as the uninterrupted run.
#include <gtest/gtest.h>

#include <vector>

#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/framework/TaskMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/pellum/PellumGroundTest.h"

namespace {

class PellumIdleTest : public PellumGroundTest {
protected:
    // The idler at x 10 and the creature in action, current, at x 40.
    Pellum& Idler()
    {
        Ready();
        Pellum& idler = Stand(10);
        Pellum& active = Stand(40);
        MakeCurrent(active);
        return idler;
    }
    Pellum& Active() { return *m_pellums->GetPellum(1); }
};

using PellumIdleRound = ActorTest;

TEST_F(PellumIdleTest, ScoresOfTheModes)
{
    Pellum& p = Idler();
    Pellum::Record& r = p.m_Rec;
    r.m_uNow.v = 100000;
    const struct Case {
        const char* name;
        int32_t health;
        uint32_t hurtAgo, missAgo, mateAgo;  // ms before now, 0 never
        float mateDist;
        int32_t mode;
        float score;
    } cases[] = {
        {"rest", 100, 0, 0, 0, 0, Pellum::kIdleRest, 0.5f},
        {"weak at 24", 24, 0, 0, 0, 0, Pellum::kIdleWeak, 1.0f},
        {"not weak at 25", 25, 0, 0, 0, 0, Pellum::kIdleWeak, 0.0f},
        // 0.1 x 0.9 + 0.5 x 0.9
        {"hurt 4.9 s and missed 4.5 s ago", 100, 4900, 4500, 0, 0, Pellum::kIdleDismay, 0.54f},
        {"hurt 5 s ago is over", 100, 5000, 0, 0, 0, Pellum::kIdleDismay, 0.0f},
        {"hurt just now", 100, 1, 0, 0, 0, Pellum::kIdleDismay, 0.9f},
        // min(50 - 10, 1) x 0.9 - 500000 / 1000000
        {"a mate died 10 s ago half far", 100, 0, 0, 10000, 500000, Pellum::kIdleGrief, 0.4f},
        {"a mate died 49.5 s ago", 100, 0, 0, 49500, 0, Pellum::kIdleGrief, 0.45f},
        {"look is never scored", 100, 0, 0, 0, 0, Pellum::kIdleLook, 0.0f},
        {"no victory without the turn logic", 100, 0, 0, 0, 0, Pellum::kIdleVictory, 0.0f},
        {"no round in flight", 100, 0, 0, 0, 0, Pellum::kIdleWatchRound, 0.0f},
        {"no round close by", 100, 0, 0, 0, 0, Pellum::kIdleAlarm, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.SetHealth(c.health);
        r.m_uHurtTime.v = c.hurtAgo ? r.m_uNow.v - c.hurtAgo : 0;
        r.m_uMissTime.v = c.missAgo ? r.m_uNow.v - c.missAgo : 0;
        r.m_uMateDiedTime.v = c.mateAgo ? r.m_uNow.v - c.mateAgo : 0;
        r.m_fMateDiedDist.v = c.mateDist;
        EXPECT_NEAR(p.ScoreIdleMode(c.mode), c.score, 1e-6f);
    }
}

// The bazooka's shell in flight, 30, 20 and 10 units from an idler in the armed world: watching
// it scores 1 - d^2 / 40,000 beyond 20 units, the alarm 1 - d^2 / 400 within.
TEST_F(PellumIdleRound, WatchingARoundInFlightAndTheAlarmWhenItIsClose)
{
    ActorWorld& world = StartArmedOnGround(100);
    WeaponMan& weapons = *WeaponMan::GetInstance();
    ASSERT_TRUE(weapons.m_pBazookaRound);
    Pellum& idler = *world.Pellums().GetPellum(0);
    weapons.m_State.m_nActiveKind = WeaponKind::Bazooka;
    ASSERT_EQ(weapons.GetActiveRound(), weapons.m_pBazookaRound.get());
    const struct Case {
        float dx;
        float watch, alarm;
    } cases[] = {{30, 0.9775f, 0}, {20, 0, 0}, {10, 0, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        const float at[3] = {idler.GetPosition()[0] + c.dx, idler.GetPosition()[1], idler.GetPosition()[2]};
        weapons.m_pBazookaRound->SetPosition(at, true);
        EXPECT_NEAR(idler.ScoreIdleMode(Pellum::kIdleWatchRound), c.watch, 1e-6f);
        EXPECT_NEAR(idler.ScoreIdleMode(Pellum::kIdleAlarm), c.alarm, 1e-6f);
    }
    weapons.m_State.m_nActiveKind = -1;
}

// The creature in action 30 units away, busy 2999 ms ago: 1 - 900 / 2500; at 3000 ms, nothing.
TEST_F(PellumIdleTest, WatchingTheCreatureInActionWhileItIsBusy)
{
    Pellum& p = Idler();
    p.m_Rec.m_uNow.v = 50000;
    p.SetPositionXY(true, 10, kFloor);
    Active().SetPositionXY(true, 40, kFloor);
    Active().m_Rec.m_uLastBusyTime.v = 50000 - 2999;
    EXPECT_NEAR(p.ScoreIdleMode(Pellum::kIdleWatchCreature), 1.0f - 900.0f / 2500.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p.GetLookAngle(Pellum::kIdleWatchCreature), 0.0f);
    Active().SetPositionXY(true, 10, kFloor + 30);
    EXPECT_FLOAT_EQ(p.GetLookAngle(Pellum::kIdleWatchCreature), 90.0f);
    Active().m_Rec.m_uLastBusyTime.v = 50000 - 3000;
    EXPECT_EQ(p.ScoreIdleMode(Pellum::kIdleWatchCreature), 0.0f);
}

// Fidgeting draws at every scoring; a full choice from rest moves to it exactly when the draw
// times 0.6 beats 0.5, and a kept mode restarts nothing.
TEST_F(PellumIdleTest, AFullChoiceFromRestFidgetsOnlyOnAHighDraw)
{
    Pellum& p = Idler();
    const LogicRandomState before = GetLogicRandomState();
    p.ScoreIdleMode(Pellum::kIdleFidget);
    EXPECT_NE(GetLogicRandomState().uCount, before.uCount) << "one draw";
    int fidgets = 0, rests = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedLogicRandom(seed);
        const LogicRandomState seeded = GetLogicRandomState();
        const bool fidget = LogicRandomFloat() * 0.6f > 0.5f;
        SetLogicRandomState(seeded);
        Pellum::Record& r = p.m_Rec;
        r.m_nIdleMode.v = Pellum::kIdleRest;
        r.m_uIdleStart.v = 9800;  // within the look re-check's 500 ms
        r.m_uIdleEnd.v = 0;
        r.m_uNow.v = 10000;  // the creature in action idle for 10 s
        p.UpdateIdleBehaviour();
        EXPECT_EQ(p.GetIdleMode(), fidget ? Pellum::kIdleFidget : Pellum::kIdleRest);
        EXPECT_EQ(r.m_uIdleStart.v, fidget ? 10000u : 9800u);
        (fidget ? fidgets : rests)++;
    }
    EXPECT_GT(fidgets, 0);
    EXPECT_GT(rests, 0);
}

// Weak health wins over all but dismay; ties keep the mode in play; a started reaction
// consumes its times and reads as mode 0.
TEST_F(PellumIdleTest, WeakHealthWinsAndAReactionIsShownOnce)
{
    Pellum& p = Idler();
    Pellum::Record& r = p.m_Rec;
    p.SetHealth(24);
    r.m_uNow.v = 300;
    r.m_uIdleStart.v = r.m_uIdleEnd.v = 0;
    p.UpdateIdleBehaviour();
    EXPECT_EQ(p.GetIdleMode(), Pellum::kIdleWeak);
    // Without clip lengths the mode is due again at once and keeps itself on the tie.
    r.m_uNow.v = 320;
    p.UpdateIdleBehaviour();
    EXPECT_EQ(p.GetIdleMode(), Pellum::kIdleWeak);
    EXPECT_EQ(r.m_uIdleStart.v, 300u);
    // Hurt just now and a miss: 0.9 + 0.9 beats 1.0.
    r.m_uNow.v = 10000;
    r.m_uHurtTime.v = r.m_uMissTime.v = 9990;
    r.m_uIdleEnd.v = 0;
    p.UpdateIdleBehaviour();
    EXPECT_EQ(p.GetIdleMode(), 0);
    EXPECT_EQ(r.m_uHurtTime.v, 0u);
    EXPECT_EQ(r.m_uMissTime.v, 0u);
    EXPECT_EQ(r.m_uIdleStart.v, 10000u);
}

// The rest and each spell of the victory dance last 1000 + the draw mod 100.
TEST_F(PellumIdleTest, TheRestLastsAboutASecond)
{
    Pellum& p = Idler();
    for (int32_t mode : {int32_t(Pellum::kIdleRest), int32_t(Pellum::kIdleVictory)})
        for (uint32_t seed : {3u, 11u, 12345u}) {
            SCOPED_TRACE(mode);
            SeedLogicRandom(seed);
            const LogicRandomState seeded = GetLogicRandomState();
            const uint32_t want = 1000 + LogicRandomU32() % 100;
            SetLogicRandomState(seeded);
            EXPECT_EQ(p.StartIdleMode(mode), want);
            EXPECT_EQ(GetLogicRandomState().uCount, seeded.uCount + 1) << "one draw";
        }
    EXPECT_EQ(p.StartIdleMode(Pellum::kIdleWatchRound), 1000u);
    EXPECT_EQ(p.StartIdleMode(Pellum::kIdleLook), 0u) << "no clip: no time, not a wrapped one";
}

// A thought 1999 ms after the last is refused and draws nothing; at 2000 it is shown.
TEST_F(PellumIdleTest, ThoughtsComeAtMostEveryTwoSeconds)
{
    Pellum& p = Idler();
    g_pTaskMan->m_uGameTime = 10000;
    LogicRandomState state = GetLogicRandomState();
    const uint32_t first = LogicRandomU32();
    SetLogicRandomState(state);
    EXPECT_EQ(p.ShowThought(5), first);
    EXPECT_EQ(p.GetFlags() & (PF_THINKING | PF_KEEP_THINKING), PF_THINKING | PF_KEEP_THINKING);
    g_pTaskMan->m_uGameTime = 11999;
    state = GetLogicRandomState();
    EXPECT_EQ(p.ShowThought(6), 0u);
    EXPECT_EQ(GetLogicRandomState().uCount, state.uCount);
    g_pTaskMan->m_uGameTime = 12000;
    const uint32_t second = LogicRandomU32();
    SetLogicRandomState(state);
    EXPECT_EQ(p.ShowThought(99), second) << "a kind past the table shows the bubble alone";
}

// Saved at tick 60 of 200 idle ticks and restored: the rest of the run, its draws and blocks,
// is the uninterrupted one.
TEST_F(PellumIdleTest, ARestoreInTheMiddleOfIdlingGoesOnAlike)
{
    Pellum& p = Idler();
    p.SetHealth(24);
    p.m_Rec.m_uHurtTime.v = 1500;
    std::vector<uint8_t> saved(p.GetStateSize()), end(saved.size()), again(saved.size());
    LogicRandomState savedRandom{};
    uint32_t now = m_uNow;
    for (uint32_t t = 0; t < 200; ++t) {
        if (t == 60) {
            p.SaveState(saved.data());
            savedRandom = GetLogicRandomState();
            now = m_uNow;
        }
        Tick(p, 1);
    }
    p.SaveState(end.data());
    const LogicRandomState endRandom = GetLogicRandomState();
    ASSERT_TRUE(p.CheckState(saved.data()));
    p.LoadState(saved.data());
    p.PostRestore();
    SetLogicRandomState(savedRandom);
    m_uNow = now;
    Tick(p, 140);
    p.SaveState(again.data());
    EXPECT_EQ(again, end);
    EXPECT_EQ(GetLogicRandomState().uCount, endRandom.uCount);
}

}  // namespace

namespace {

// The slope measure is -0.8 x (rear - ground height): no rear ground counts as 1 below, a
// missing ground ahead raises the rear by 20; the walk smooths it 0.4 : 0.6; the phantom has none.
TEST_F(PellumIdleTest, TheSlopeUnderTheCreatureAndItsSmoothingForTheWalk)
{
    Pellum& p = Idler();
    const struct {
        const char* name;
        bool noGroundAhead;
        float ground, rear, slope;
    } cases[] = {
        {"rear 1 above", false, 10, 11, -0.8f},
        {"rear 2 below", false, 10, 8, 1.6f},
        {"no rear ground", false, 10, -1, 0.8f},
        {"no ground ahead", true, 10, 11, -16.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.ClearFlags2(PF2_NO_GROUND_AHEAD);
        if (c.noGroundAhead) p.SetFlags2(PF2_NO_GROUND_AHEAD);
        p.TiltToSlope(c.ground, c.rear, -1);
        EXPECT_FLOAT_EQ(p.GetGroundSlope(), c.slope);
    }
    p.ClearFlags2(PF2_NO_GROUND_AHEAD);
    p.TiltToSlope(10, 11, -1);
    p.m_Rec.m_fWalkSlope.v = 1.0f;
    p.PlayWalkClip();
    EXPECT_FLOAT_EQ(p.GetWalkSlope(), 0.4f * -0.8f + 0.6f * 1.0f);
    Pellum& phantom = *m_pellums->GetPhantom();
    phantom.TiltToSlope(10, 11, -1);
    phantom.PlayWalkClip();
    EXPECT_EQ(phantom.GetGroundSlope(), 0.0f);
    EXPECT_EQ(phantom.GetWalkSlope(), 0.0f);
}

}  // namespace
