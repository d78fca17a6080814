// The sheep: its walk at 0.4 a tick with the feet 1.001 pixel sizes above the ground, the hop
// over a step of 1.5 ahead, the random choice before a rise too steep to climb, the hop off a
// cliff, the sinking without an explosion, the super sheep's three presses and its steering,
// the trial that gives up, and the snapshot block with its generator shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "game/ai/AIMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/animals/SheepRound.h"
#include "game/data/logic/TeamLogic.h"
#include "game/world/WaterMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/animals/AnimalTest.h"

namespace {

class SheepRoundTest : public AnimalTest {
protected:
    // A walking sheep on the floor at x, without its first hop and without gravity, so that a
    // hop's impulse is the velocity.
    SheepRound& Walker(float x, int32_t facing)
    {
        SheepRound& s = Release<SheepRound>(WeaponMan::kSheep, facing, x, kFeet + 3.5f);
        s.EditBlock().m_uSheepFlags &= ~SF_HOP_REQUEST;
        s.GetState().gravityScale.v = 0;
        s.SetPositionXY(true, x, kFeet);
        return s;
    }
    // The block turned into a wall from the top of the landscape down, x 40 to 42, with the
    // floor beyond it.
    void MakeWall()
    {
        Clear(80, 96, 16, 16);
        Fill(80, 0, 4, 112);
    }
    // A seed whose first draw falls in [low, high).
    static uint32_t SeedDrawing(float low, float high)
    {
        for (uint32_t seed = 1;; ++seed) {
            XRandom r;
            r.Seed(seed);
            const float v = r.NextFloat();
            if (v >= low && v < high) return seed;
        }
    }
};

TEST_F(SheepRoundTest, OnFlatGroundItWalksPointFourATickWithItsFeetJustAboveTheSurface)
{
    for (const int32_t facing : {1, 0}) {
        SCOPED_TRACE(facing);
        SheepRound& s = Walker(20, facing);
        EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepWalking);
        EXPECT_EQ(s.GetBlock().m_vLaunchPos[1], (kFeet + 3.5f) - 3.5f) << "launched 3.5 lower";
        Run(s, 1020, 10);
        EXPECT_NEAR(s.GetPosition()[0], 20.0f + (facing ? 4.0f : -4.0f), 1e-4f);
        EXPECT_EQ(s.GetPosition()[1], kFeet);
        EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepWalking);
        EXPECT_TRUE(s.GetBlock().m_uSheepFlags & SF_ON_GROUND);
        s.Finish();
    }
}

TEST_F(SheepRoundTest, AStepOfOneAndAHalfAheadMakesItHopAndLessDoesNot)
{
    // The step is the top of a barrel-type box 8 to 10 units ahead (the probes reach 8.4 to
    // 9.9 of the start), at the feet's height plus the rise; a drop is a pit in the floor.
    const struct {
        const char* what;
        float rise;
        int32_t pitRows;
        bool hops;
    } cases[] = {
        {"1.5 up", 1.5f, 0, true},
        {"1.4 up", 1.4f, 0, false},
        {"1.5005 down", 0, 2, true},
        {"1.0005 down", 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pitRows) Clear(54, 112, 8, c.pitRows);
        RecordingBody* box = c.rise > 0 ? Body(kCollideBarrel, 0, 28.0f, kFeet + c.rise - 1.0f, 1.0f, 1.0f) : nullptr;
        SheepRound& s = Walker(19, 1);
        Run(s, 1020, 1);
        EXPECT_EQ(s.GetBlock().m_eSheepState, c.hops ? eSheepHopping : eSheepWalking);
        EXPECT_EQ(s.GetVelocity()[0], c.hops ? 30.0f : 0.0f);
        EXPECT_EQ(s.GetVelocity()[1], c.hops ? 80.0f : 0.0f);
        s.Finish();
        if (box) box->SetCollisionEnabled(false);
        if (c.pitRows) Fill(54, 112, 8, c.pitRows);
    }
    // Walking left the hop goes left.
    Clear(38, 112, 4, 2);
    SheepRound& s = Walker(29, 0);
    Run(s, 1020, 1);
    EXPECT_EQ(s.GetVelocity()[0], -30.0f);
    EXPECT_EQ(s.GetVelocity()[1], 80.0f);
}

TEST_F(SheepRoundTest, ARiseOverFourIsNeverClimbedTheOwnGeneratorTurnsHopsOrWaits)
{
    // The rise is a body the sheep stands on once clear of its launcher but never touches:
    // x 40 to 44, up to 16. From x 38.2 the next step's footprint reaches it; the floor
    // beyond it is no step.
    Clear(80, 96, 16, 16);
    Body(kCollideCreature, 0, 42, 11.75f, 2, 4.25f);
    const struct {
        const char* what;
        float low, high;
        int32_t direction;
        SheepState state;
    } cases[] = {
        {"turns", 0.75f, 1.0f, 0, eSheepWalking},
        {"hops", 0.25f, 0.75f, 1, eSheepHopping},
        {"waits", 0.0f, 0.25f, 1, eSheepWalking},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SheepRound& s = Walker(38.2f, 1);
        s.EditBlock().m_uSheepFlags &= ~SF_NEAR_LAUNCH;
        s.SeedRandom(SeedDrawing(c.low, c.high));
        Run(s, 1020, 1);
        EXPECT_EQ(s.GetPosition()[0], 38.2f) << "back where it stood";
        EXPECT_EQ(s.GetPosition()[1], kFeet);
        EXPECT_EQ(s.GetBlock().m_nDirection, c.direction);
        EXPECT_EQ(s.GetBlock().m_eSheepState, c.state);
        EXPECT_EQ(s.GetBlock().m_RandomShadow.uCount, 1u) << "one draw, and the shadow follows it";
        s.Finish();
    }
    // A generator of fixed output hops.
    SheepRound& s = Walker(38.2f, 1);
    s.EditBlock().m_uSheepFlags &= ~SF_NEAR_LAUNCH;
    s.GetRandom().SetFixedOutput(true);
    Run(s, 1020, 1);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepHopping);
    s.GetRandom().SetFixedOutput(false);
}

TEST_F(SheepRoundTest, AtACliffEdgeItHopsOffInsteadOfWalkingIntoTheAir)
{
    // No floor right of x 20.
    Clear(40, 112, 88, 16);
    SheepRound& s = Walker(21.3f, 1);
    Run(s, 1020, 1);
    EXPECT_EQ(s.GetPosition()[0], 21.3f);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepHopping);
    EXPECT_FALSE(s.GetBlock().m_uSheepFlags & SF_ON_GROUND);
    EXPECT_EQ(s.GetVelocity()[0], 30.0f);
}

TEST_F(SheepRoundTest, InTheWaterItSinksEndsItsClipAndIsRemovedWithoutExploding)
{
    WaterMan water;  // level 45: the sheep is under it
    SheepRound& s = Walker(20, 1);
    Run(s, 1020, 1);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepSinking);
    EXPECT_EQ(s.GetRoundState().m_uFuseTime.v, 1020u + 3000u);
    EXPECT_FALSE(s.GetRoundFlags() & RF_COUNTDOWN) << "no countdown while sinking";
    // A press only takes an ordinary sinking sheep out of play.
    Run(s, 1040, 148);
    EXPECT_TRUE(s.IsInPlay());
    Run(s, 4020, 1);
    EXPECT_FALSE(s.IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
    SheepRound& t = Walker(20, 1);
    Run(t, 1020, 1);
    t.Trigger(true);
    EXPECT_FALSE(t.IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
}

TEST_F(SheepRoundTest, TheCountdownShowsInTheLastFiveSecondsOfTheFuse)
{
    SheepRound& s = Walker(20, 1);
    const uint32_t fuse = s.GetRoundState().m_uFuseTime.v;
    ASSERT_GT(fuse, 6000u);
    for (const auto& [time, shown] : {std::pair{fuse - 5001, false}, std::pair{fuse - 4999, true}}) {
        s.SetPositionXY(true, 20, kFeet);
        Step(s, time);
        EXPECT_EQ((s.GetRoundFlags() & RF_COUNTDOWN) != 0, shown) << time;
    }
}

TEST_F(SheepRoundTest, ASuperSheepTakesOffDropsAndExplodesOnTheThirdPress)
{
    SheepRound& s = Walker(20, 1);
    s.SetSuper(true);
    s.Trigger(false);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepWalking) << "no press, nothing";
    s.Trigger(true);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepFlying);
    EXPECT_EQ(s.GetBlock().m_fHeading, -3.14159265f / 2);
    EXPECT_EQ(s.GetBlock().m_nDirection, 0);
    EXPECT_EQ(s.GetBlock().m_nCapeNode, -1) << "no model, no cape";
    Run(s, 1020, 1);
    EXPECT_NEAR(s.GetVelocity()[0], 0.0f, 1e-4f);
    EXPECT_NEAR(s.GetVelocity()[1], 100.0f, 1e-4f) << "straight up at 100";
    s.Trigger(true);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepFalling);
    EXPECT_EQ(Explosions(), 0u);
    s.Trigger(true);
    EXPECT_FALSE(s.IsInPlay());
    EXPECT_EQ(Explosions(), 1u);
    // Flying, any contact but a crate's explodes it.
    SheepRound& t = Release<SheepRound>(WeaponMan::kSheep, 1, 20, 30);
    t.SetSuper(true);
    t.Trigger(true);
    const float v[3] = {0, 100, 0};
    t.OnCollide(nullptr, v);
    EXPECT_FALSE(t.IsInPlay());
    EXPECT_EQ(Explosions(), 2u);
}

TEST_F(SheepRoundTest, ThePlayerTurnsTheFlightByThePadAndTheHeadingStaysWithinPi)
{
    const float step = 0.09424778f;
    const struct {
        uint32_t held;
        float from, to;
    } cases[] = {
        {kPadLeft, 0.5f, 0.5f + step},
        {kPadRight, 0.5f, 0.5f - step},
        {kPadLeft | kPadRight, 0.5f, 0.5f},
        {kPadLeft, 3.1f, 3.1f + step - 6.2831853f},
        {kPadRight, -3.1f, -3.1f - step + 6.2831853f},
    };
    SheepRound& s = Walker(20, 1);
    s.SetSuper(true);
    s.Trigger(true);
    uint32_t time = 1020;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        s.SetPositionXY(true, 20, 30);
        s.EditBlock().m_fHeading = c.from;
        s.EditBlock().m_Pad.uHeld = c.held;
        Step(s, time += 20);
        EXPECT_NEAR(s.GetBlock().m_fHeading, c.to, 1e-6f);
        EXPECT_LE(std::fabs(s.GetBlock().m_fHeading), 3.14159265f);
    }
}

TEST_F(SheepRoundTest, ItsBlockRefusesWhatNoSheepCanHold)
{
    SheepRound& s = Walker(20, 1);
    Run(s, 1020, 3);
    EXPECT_EQ(s.GetStateSize(), 573u);
    const std::vector<uint8_t> good = Saved(s);
    ASSERT_TRUE(s.CheckState(good.data()));
    uint32_t guard;
    std::memcpy(&guard, good.data() + 8, 4);
    EXPECT_EQ(guard, 0xC01EE10Cu);
    const auto put = [](std::vector<uint8_t>& b, size_t at, auto v) { std::memcpy(b.data() + at, &v, sizeof(v)); };
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"a guard", 0, 0},
        {"another guard", 156, 1},
        {"state 6", 4, 6},
        {"direction 2", 16, 2},
        {"cape frame 3", 72, 3},
        {"cape node -2", 60, 0xFFFFFFFEu},
        {"a NaN launch point", 32, 0x7FC00000u},
        {"a heading beyond pi", 48, 0x40490FDCu},
        {"an infinite turn step", 168, 0x7F800000u},
        {"an unknown flag", 164, 0x10},
        {"bank 4", 88, 4},
        {"rept 65", 90, 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        if (c.at == 88 || c.at == 90)
            put(bad, c.at, uint16_t(c.value));
        else
            put(bad, c.at, c.value);
        EXPECT_FALSE(s.CheckState(bad.data()));
        EXPECT_EQ(Saved(s), good) << "nothing changed";
    }
    // The turn step's word is no guard any more.
    std::vector<uint8_t> turned = good;
    put(turned, 168, 0.25f);
    EXPECT_TRUE(s.CheckState(turned.data()));
}

TEST_F(SheepRoundTest, ARestoreMidWalkCarriesOnAsTheUninterruptedRunAndNeverRepeatsADraw)
{
    // Walking into the wall and back: the steep rise draws from the own generator.
    MakeWall();
    SheepRound& s = Walker(30, 1);
    s.SeedRandom(7);
    uint32_t time = Run(s, 1020, 40);
    ASSERT_GE(s.GetBlock().m_RandomShadow.uCount, 1u) << "a draw before the snapshot";
    const std::vector<uint8_t> snapshot = Saved(s);
    std::vector<std::vector<uint8_t>> straight;
    for (uint32_t t = 0; t < 60; ++t) {
        Step(s, time + 20 * t);
        straight.push_back(Saved(s));
    }
    const float next = s.GetRandom().NextFloat();
    s.LoadState(snapshot.data());
    s.PostRestore();
    for (uint32_t t = 0; t < 60; ++t) {
        Step(s, time + 20 * t);
        ASSERT_EQ(Saved(s), straight[t]) << "tick " << t;
    }
    EXPECT_EQ(s.GetRandom().NextFloat(), next) << "the generator is where the uninterrupted one was";
}

TEST_F(SheepRoundTest, TheShadowEqualsTheGeneratorAfterEveryDraw)
{
    MakeWall();
    SheepRound& s = Walker(38.2f, 1);
    s.SeedRandom(3);
    Run(s, 1020, 1);
    XRandom reference;
    reference.Seed(3);
    reference.NextFloat();
    const LogicRandomState& shadow = s.GetBlock().m_RandomShadow;
    EXPECT_EQ(shadow.uCount, reference.GetCount());
    EXPECT_EQ(shadow.iBank, reference.GetBank());
    EXPECT_EQ(shadow.iRept, reference.GetRept());
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(shadow.auWords[i], reference.GetWord(i));
    // Restored, the next draw is the generator's next, not the one already used.
    const std::vector<uint8_t> block = Saved(s);
    s.GetRandom().Seed(99);
    s.LoadState(block.data());
    s.PostRestore();
    EXPECT_EQ(s.GetRandom().NextFloat(), reference.NextFloat());
}

TEST_F(SheepRoundTest, APressOnTheHeldWeaponWhileTheSheepRunsIsTheSheepsPress)
{
    SheepRound& s = Walker(20, 1);
    s.SetSuper(true);
    ASSERT_EQ(W().GetActiveRound(), &s);
    Weapon& held = *W().m_pWeapon;
    held.SetFireHeld(true);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepFlying) << "the second press takes off";
    held.SetFireHeld(true);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepFlying) << "held on is no new press";
    held.SetFireHeld(false);
    held.SetFireHeld(true);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepFalling);
    held.SetFireHeld(false);
    held.SetFireHeld(true);
    EXPECT_FALSE(s.IsInPlay());
    EXPECT_EQ(Explosions(), 1u);
}

// Team 0 a player's, team 1 the computer's; creature n of team n.
class SheepTeamsTest : public SheepRoundTest {
protected:
    void SetUp() override
    {
        SheepRoundTest::SetUp();
        m_teams.m_State.teamCount.uValue = 2;
        for (uint32_t t = 0; t < 2; ++t) {
            m_teams.m_State.teams[t].bComputer = uint8_t(t);
            m_teams.m_State.teams[t].uAlliedGroup = t;
        }
        m_pellums.emplace();
        AddTestPellum(*m_pellums, 0);
        AddTestPellum(*m_pellums, 1);
    }
    void TearDown() override
    {
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        SheepRoundTest::TearDown();
    }
    TeamLogic m_teams;
    std::optional<PellumMan> m_pellums;
};

TEST_F(SheepTeamsTest, AComputersSuperSheepTakesOffUnderAnOpenSkyAndSteersAtTheTarget)
{
    m_pellums->SelectPellum(1);
    ASSERT_TRUE(PellumMan::GetCurrentPellum()->IsAIControlled());
    // Under a slab over x 15 to 25 it walks on; in the open it takes off.
    Fill(30, 60, 20, 4);
    SheepRound& covered = Walker(20, 1);
    covered.SetSuper(true);
    Run(covered, 1020, 1);
    EXPECT_EQ(covered.GetBlock().m_eSheepState, eSheepWalking);
    covered.Finish();
    SheepRound& s = Walker(5, 1);
    s.SetSuper(true);
    s.EditBlock().m_fSheepAITurn = 0.5f;
    Run(s, 1020, 1);
    EXPECT_EQ(s.GetBlock().m_eSheepState, eSheepFlying);
    EXPECT_EQ(s.GetBlock().m_fSheepAITurn, 0.0f);

    // Flying up with the target to its right: turn right by a twenty-fifth of a step, or by a
    // thousandth when the slab stands in the way.
    const float pi = 3.14159265f, step = 0.09424778f;
    const struct {
        const char* what;
        float tx, ty, gain;
    } cases[] = {{"in the open", 60, 42, 0.04f}, {"behind the slab", 44, 12, 0.001f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float target[3] = {c.tx, c.ty, 0};
        W().SetTarget(target);
        s.SetPositionXY(true, 5, 40);
        s.SetVelocityXY(0, 100);
        s.EditBlock().m_fHeading = -pi / 2;
        s.EditBlock().m_fSheepAITurn = 0;
        Step(s, 1040);
        EXPECT_NEAR(s.GetBlock().m_fSheepAITurn, -c.gain * step, 1e-8f);
        EXPECT_NEAR(s.GetBlock().m_fHeading, -pi / 2 - c.gain * step, 1e-6f);
    }
    // The restored block keeps the smoothed step.
    const std::vector<uint8_t> block = Saved(s);
    s.EditBlock().m_fSheepAITurn = 0;
    s.LoadState(block.data());
    EXPECT_NEAR(s.GetBlock().m_fSheepAITurn, -0.001f * step, 1e-8f);
}

TEST_F(SheepTeamsTest, ATrialSheepBetweenAnEnemyAndAFriendGivesUpAt5001)
{
    AIMan ai;
    m_pellums->SelectPellum(1);  // the computer controls the selected creature
    // A friend of the computer's team and an enemy, both beside the sheep.
    Pellum& friendly = AddTestPellum(*m_pellums, 1);
    Pellum& enemy = *m_pellums->GetPellum(0);
    friendly.SetPositionXY(true, 22, 9);
    enemy.SetPositionXY(true, 18, 9);
    m_pellums->GetPellum(1)->SetPositionXY(true, 60, 9);
    SheepRound& s = *static_cast<SheepRound*>(W().GetPoolRound(WeaponMan::kSheep));
    s.SetRoundFlags(RF_SIMULATED);
    s.SetSuper(false);
    const float at[3] = {20, kFeet + 3.5f, 0};
    s.Launch(0, at, false, false);
    s.EditBlock().m_uSheepFlags &= ~SF_HOP_REQUEST;
    s.GetState().gravityScale.v = 0;
    // Standing still between the two.
    s.EditBlock().m_eSheepState = eSheepIdle;
    EXPECT_FALSE(s.SimulateStep(4980));
    EXPECT_TRUE(s.IsInPlay());
    EXPECT_TRUE(s.SimulateStep(5001));
    EXPECT_FALSE(s.IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
    // With the friend gone the enemy's side wins: it explodes.
    friendly.SetPositionXY(true, 60, 30);
    s.SetRoundFlags(RF_SIMULATED);
    s.Launch(0, at, false, false);
    s.EditBlock().m_eSheepState = eSheepIdle;
    EXPECT_TRUE(s.SimulateStep(20));
    EXPECT_FALSE(s.IsInPlay());
}

}  // namespace
