// The land mine: the arming time that a thrown mine holds the turn for and a laid one does not,
// the trigger by a creature in reach (in the very update it arms), the fuse to the blast, the
// dud that fizzles and stays, the blast after 900 moving updates, the armed mine that sinks,
// the phantom that only trial mines see, the roll back upright, the trial mine's activity and
// its snapshot block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "game/actors/weapon/rounds/MineRound.h"
#include "game/framework/TaskMan.h"
#include "game/world/WaterMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

// Drives a pooled mine by hand from launch to blast and compares its state, fuse time, activities
// and the explosion count at chosen times. Put sets the game time and launches the mine, then Run
// or Step advances it in 20 ms updates; Lift and KeepMoving give a mine that cannot settle. The
// same pool entry serves successive cases, so a case has to end with the mine out of play before
// the next launch. Explosions and creatures add up within a test, so cases compare with an earlier
// count and move their creature away.
class MineRoundTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        W().GetWeaponInfo(WeaponKind::Mine)->m_Round.m_fFuseTime = 3.0f;
        // The mine keeps its own copy of the fuse in seconds, so the changed tuning reaches it
        // through this call. With 3 seconds, a launch at 1000 arms at 4000 and a trigger at 4000
        // blows at 7000; the times in the tests below rest on that.
        M().ResetFuseTime();
    }
    void TearDown() override
    {
        // The creatures are removed while their manager still exists, and both are gone before the
        // base fixture tears down.
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        WeaponTest::TearDown();
    }
    MineRound& M() { return static_cast<MineRound&>(*W().GetMine(0)); }
    // Thrown (or laid) at the time, standing on the floor at x.
    void Put(uint32_t time, float x, bool laid = false)
    {
        const float at[3] = {x, 9, 0}, still[3] = {0, 0, 0};
        g_pTaskMan->m_uGameTime = time;
        M().Launch(time, at, false, false);
        M().SetVelocity(still);
        // Marking follows the launch: the mine starts as a thrown one, and the mark then drops its
        // hold on the turn while the arming time stays the same.
        if (laid) M().MarkLaid(false);
    }
    // Ticked every 20 ms from after `from` to `to`.
    void Run(uint32_t from, uint32_t to)
    {
        // Run(1000, 3980) makes 149 updates, from 1020 to 3980, and leaves the one at 4000 to the
        // caller.
        for (uint32_t t = from + 20; t <= to; t += 20) Step(M(), t);
    }
    // Up in the air and weightless, to be kept moving.
    void Lift()
    {
        M().SetPositionXY(true, 20, 40);
        // The scale stays at 0 until somebody changes it, so a test that wants the mine back on
        // the floor sets it to 1 itself.
        M().GetState().gravityScale.v = 0;
    }
    // Swinging to and fro, so that it never comes to rest.
    void KeepMoving(uint32_t t)
    {
        M().SetResting(false);
        // The sign flips from one update to the next: 1020 / 20 = 51 is odd and gives +5, 1040 /
        // 20 = 52 gives -5. The mine therefore moves without drifting away.
        M().SetVelocityXY((t / 20) % 2 ? 5.0f : -5.0f, 0);
    }
    Pellum& Creature(float x)
    {
        // A further creature joins at each call and stays until TearDown, so one left near the
        // mine would also act on later cases.
        Pellum& p = AddTestPellum(*m_pellums, 0);
        p.SetPositionXY(true, x, 9);
        return p;
    }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }
    int32_t Activities() const { return int32_t(m_activities->GetActivityCount()); }

    // Held in an optional so that TearDown can destroy the manager ahead of the base fixture; a
    // plain member would live until the fixture's destructor.
    std::optional<PellumMan> m_pellums{std::in_place};
};

TEST_F(MineRoundTest, AThrownMineHoldsTheTurnForItsArmingAndALaidOneHoldsNothing)
{
    for (bool laid : {false, true}) {
        SCOPED_TRACE(laid);
        Put(1000, 20, laid);
        EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineArming);
        // While the mine arms, the round's fuse time holds the moment of arming and not of a
        // blast: 1000 + 3 x 1000 = 4000.
        EXPECT_EQ(M().GetRoundState().m_uFuseTime.v, 4000u);
        EXPECT_FALSE(M().GetRoundFlags() & RF_COUNTDOWN) << "no countdown above a mine";
        // The low 16 bits are set except for 0x100 and 0x40, which makes 0xFEBF.
        EXPECT_EQ(M().GetCollisionRecord()->uFlags & 0xFFFF, 0xFFFFu & ~0x140u);
        EXPECT_EQ(M().GetCollisionType(), kCollideMine);
        Run(1000, 3980);
        EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineArming);
        // One update before arming, the thrown mine still holds its activity and the laid one has
        // none.
        EXPECT_EQ(M().GetActivityId() != -1, !laid);
        Step(M(), 4000);
        EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineArmed);
        EXPECT_EQ(M().GetActivityId(), -1);
        EXPECT_TRUE(M().IsResting());
        EXPECT_EQ(M().GetMineState().m_nMovingActivity, -1);
        EXPECT_FALSE(M().GetState().flags.v & kBodyFlatNormal) << "only the first fall lands flat";
        M().RemoveFromPlay();
    }
}

TEST_F(MineRoundTest, ACreatureInReachTriggersItAsItArmsAndTheBlastComesThreeSecondsLater)
{
    // The mine lies at 20, so the distances are 6, 9.5 and 16: the reach ends somewhere between
    // the last two.
    struct Case {
        float x;
        bool triggers;
    } cases[] = {{26, true}, {29.5f, true}, {36, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Pellum& p = Creature(c.x);
        Put(1000, 20);
        Run(1000, 4000);
        // Earlier cases have already exploded, so the count is taken anew and only the difference
        // is tested.
        const uint32_t before = Explosions();
        if (!c.triggers) {
            EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineArmed);
            // Runs past 7000, the time at which a mine triggered on arming would have blown.
            Run(4000, 8000);
            EXPECT_TRUE(M().IsInPlay());
            EXPECT_EQ(Explosions(), before);
            M().RemoveFromPlay();
        } else {
            EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineTriggered) << "in the arming update";
            // The same field now holds the time of the blast: triggered at 4000, plus 3000.
            EXPECT_EQ(M().GetRoundState().m_uFuseTime.v, 7000u);
            EXPECT_NE(M().GetActivityId(), -1) << "the trigger holds the turn";
            EXPECT_EQ(W().GetActiveRound(), &M());
            Run(4000, 6980);
            EXPECT_TRUE(M().IsInPlay());
            Step(M(), 7000);
            EXPECT_FALSE(M().IsInPlay());
            EXPECT_EQ(Explosions(), before + 1);
            EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineIdle);
            EXPECT_EQ(M().GetActivityId(), -1);
            EXPECT_EQ(W().GetActiveRound(), nullptr);
        }
        // Creatures outlive their case. Left at 26, this one would trigger the mine that the case
        // at 36 expects to stay quiet.
        p.SetPositionXY(true, 200, 9);
    }
}

TEST_F(MineRoundTest, RealMinesIgnoreThePhantomAndTrialMinesReactToIt)
{
    Pellum& phantom = Creature(25);
    phantom.SetPhantom(true);
    for (bool simulated : {false, true}) {
        SCOPED_TRACE(simulated);
        // Set before the launch, so that the mine is a trial one from its first update. The real
        // mine takes the first pass because the loop never clears the flag itself.
        if (simulated) M().SetRoundFlags(RF_SIMULATED);
        const int32_t activities = Activities();
        Put(1000, 20);
        Run(1000, 4000);
        EXPECT_EQ(M().GetMineState().m_eMineState, simulated ? MineRound::eMineTriggered : MineRound::eMineArmed);
        if (simulated) {
            EXPECT_EQ(Activities(), activities) << "a trial adds no activity";
        }
        M().RemoveFromPlay();
    }
}

// A bolt sets an armed mine off at the striking creature's time, as a creature in reach would
// (without counting it as the creature's mine); an arming or ticking mine it leaves alone.
TEST_F(MineRoundTest, ALightningBoltSetsAnArmedMineOffAndLeavesOthersAlone)
{
    // At 200 the caller is far out of reach of the mine at 20, so that a trigger can only come
    // from the bolt.
    Pellum& caller = Creature(200);
    struct Case {
        uint32_t strikeAt;
        int32_t stateBefore;
        uint32_t fuseAfter;
    } cases[] = {{2000, MineRound::eMineArming, 4000}, {5000, MineRound::eMineArmed, 8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strikeAt);
        // A laid mine holds no activity while it arms, so one found after the strike belongs to
        // the fuse that the bolt started.
        Put(1000, 20, true);
        Run(1000, c.strikeAt);
        ASSERT_EQ(M().GetMineState().m_eMineState, c.stateBefore);
        // The bolt takes its time from the creature's own clock, which is set by hand here: 5000 +
        // 3000 gives the fuse of 8000.
        caller.m_Rec.m_uNow.v = c.strikeAt;
        caller.LightningHit(&M());
        EXPECT_EQ(M().GetRoundState().m_uFuseTime.v, c.fuseAfter);
        if (c.stateBefore == MineRound::eMineArming) {
            EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineArming);
            EXPECT_EQ(M().GetActivityId(), -1);
            M().RemoveFromPlay();
            continue;
        }
        EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineTriggered);
        EXPECT_NE(M().GetActivityId(), -1) << "the fuse holds the turn";
        EXPECT_EQ(W().GetActiveRound(), &M());
        // A second bolt while it ticks changes nothing; the blast comes at its fuse.
        caller.m_Rec.m_uNow.v = c.strikeAt + 1000;
        caller.LightningHit(&M());
        EXPECT_EQ(M().GetRoundState().m_uFuseTime.v, c.fuseAfter);
        const uint32_t before = Explosions();
        // The second bolt did not advance the mine, so its updates go on from the first strike,
        // from 5020 up to the blast at 8000.
        Run(c.strikeAt, c.fuseAfter);
        EXPECT_FALSE(M().IsInPlay());
        EXPECT_EQ(Explosions(), before + 1);
    }
}

TEST_F(MineRoundTest, ADudFizzlesStaysAndStillBlowsAfter901MovingUpdates)
{
    Creature(25);
    Put(1000, 20);
    // Set after the launch, so that the outcome does not depend on what the launch left in the
    // field. The creature at 25 still triggers the mine at 4000, and the fuse runs out at 7000.
    M().GetMineState().m_bDud = 1;
    Run(1000, 7000);
    EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineDud);
    EXPECT_TRUE(M().IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
    EXPECT_EQ(M().GetActivityId(), -1);
    EXPECT_EQ(W().GetActiveRound(), nullptr);
    uint32_t t = 7000;
    Lift();
    // 900 updates of 20 ms take the clock from 7000 to 25000. The mine must be set moving again
    // before each step, or it could come to rest and lose its count.
    for (int i = 0; i < 900; ++i) {
        KeepMoving(t += 20);
        Step(M(), t);
    }
    EXPECT_EQ(M().GetMineState().m_uMovingTicks, 900u);
    EXPECT_NE(M().GetMineState().m_nMovingActivity, -1) << "the turn waits while it rolls";
    EXPECT_TRUE(M().IsInPlay());
    // The count may reach 900; the next moving update, at 25020, is the one that blows, and being
    // a dud does not prevent it.
    KeepMoving(t += 20);
    Step(M(), t);
    EXPECT_FALSE(M().IsInPlay());
    EXPECT_EQ(Explosions(), 1u);
    EXPECT_EQ(M().GetMineState().m_nMovingActivity, -1);
    EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineIdle);
}

TEST_F(MineRoundTest, ASingleRestingUpdateRestartsTheMovingCount)
{
    Put(1000, 20, true);
    uint32_t t = 1000;
    Lift();
    // Two runs of 600 make 1200 moving updates, well over the limit of 900, so the mine survives
    // only if the rest between them clears the count.
    for (int i = 0; i < 600; ++i) {
        KeepMoving(t += 20);
        Step(M(), t);
    }
    // Undoes Lift completely: floor height, no velocity, normal gravity and the resting mark, so
    // that the single update finds the mine at rest.
    M().SetPositionXY(true, 20, 9);
    M().SetVelocityXY(0, 0);
    M().GetState().gravityScale.v = 1;
    M().SetResting(true);
    Step(M(), t += 20);
    EXPECT_EQ(M().GetMineState().m_uMovingTicks, 0u);
    Lift();
    for (int i = 0; i < 600; ++i) {
        KeepMoving(t += 20);
        Step(M(), t);
    }
    EXPECT_TRUE(M().IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
}

TEST_F(MineRoundTest, AnArmedMineUnderTheWaterBlowsOnItsNextUpdate)
{
    WaterMan water;
    // Heights are set relative to the level, so the test does not depend on where the water
    // stands.
    const float level = WaterMan::GetLevel();
    Put(1000, 20, true);
    // Hung without weight 5 above the water, the mine stays dry while it arms. Arming goes by the
    // clock and does not wait for the mine to rest.
    M().SetPositionXY(true, 20, level + 5);
    M().GetState().gravityScale.v = 0;
    Run(1000, 4000);
    ASSERT_EQ(M().GetMineState().m_eMineState, MineRound::eMineArmed);
    EXPECT_TRUE(M().IsInPlay());
    M().SetPositionXY(true, 20, level - 1);
    Step(M(), 4020);
    EXPECT_FALSE(M().IsInPlay());
    EXPECT_EQ(Explosions(), 1u);
}

TEST_F(MineRoundTest, AStandingMineRollsBackUprightWithin34UpdatesWithoutOvershooting)
{
    // 34 updates for half a turn put the step between 3.1416 / 34 = 0.0924 and 3.1416 / 33 =
    // 0.0952 radians. A roll of 0.2 thus takes two full steps and a short third one.
    struct Case {
        float roll;
        int ticks;
    } cases[] = {{3.1415927f, 34}, {-3.1f, 33}, {0.2f, 3}, {-0.05f, 1}, {0.000005f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        Put(1000, 20, true);
        uint32_t t = 1000;
        // Ten updates let the mine settle, and t is left at 1200 for the loop below to go on from.
        Run(1000, t += 200);
        ASSERT_TRUE(M().IsResting());
        M().SetOrientationXYZ(false, 0, 0, c.roll);
        int ticks = 0;
        float last = c.roll;
        // The limit of 40 lies above the longest case, so a mine that never comes upright fails
        // the count instead of hanging the test.
        while (M().GetOrientation()[2] != 0 && ticks < 40) {
            Step(M(), t += 20);
            const float roll = M().GetOrientation()[2];
            // An update that changes nothing ends the loop uncounted, which is how a roll too
            // small to be righted comes to 0 ticks.
            if (roll == last) break;
            EXPECT_GE(roll * c.roll, 0.0f) << "never past upright";
            // The roll shrinks by one full step, except in the update that reaches zero, which
            // takes whatever was left.
            EXPECT_NEAR(std::fabs(last) - std::fabs(roll), roll == 0 ? std::fabs(last) : MineRound::kRightingStep, 1e-5f);
            last = roll;
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        M().RemoveFromPlay();
    }
}

TEST_F(MineRoundTest, ATrialMineHoldsNoTurnAndEndsItsTrialWhenItRestsArmed)
{
    M().SetRoundFlags(RF_SIMULATED);
    const int32_t activities = Activities();
    Put(1000, 20);
    uint32_t t = 1000;
    Lift();
    // 50 updates end at 2000, halfway through the arming, so the trial has no reason to finish
    // yet.
    for (int i = 0; i < 50; ++i) {
        KeepMoving(t += 20);
        EXPECT_FALSE(M().SimulateStep(t));
    }
    EXPECT_EQ(M().GetMineState().m_nMovingActivity, -1);
    EXPECT_EQ(Activities(), activities);
    M().SetPositionXY(true, 20, 9);
    M().GetState().gravityScale.v = 1;
    M().SetVelocityXY(0, 0);
    // The loop stops at 8000 even if the trial never reports its end, and the check on done then
    // fails.
    bool done = false;
    while (!done && t < 8000) done = M().SimulateStep(t += 20);
    EXPECT_TRUE(done);
    EXPECT_GE(t, 4000u) << "armed first";
    EXPECT_FALSE(M().IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
}

TEST_F(MineRoundTest, LeavingPlayLetsGoOfTheMovingActivity)
{
    // A laid mine has no arming activity, so the one gained below can only be for its moving.
    Put(1000, 20, true);
    Lift();
    KeepMoving(1020);
    Step(M(), 1020);
    ASSERT_NE(M().GetMineState().m_nMovingActivity, -1);
    const int32_t activities = Activities();
    M().RemoveFromPlay();
    // Both the handle and the count are checked after this further update of a mine already out of
    // play; exactly one activity must have gone.
    Step(M(), 1040);
    EXPECT_EQ(M().GetMineState().m_nMovingActivity, -1);
    EXPECT_EQ(Activities(), activities - 1);
}

TEST_F(MineRoundTest, TheSnapshotRestoresTheMineAndRefusesBlocksOutOfRange)
{
    Put(1000, 20);
    // An unusual count, so that finding 17 after the load proves that it came from the block.
    M().GetMineState().m_uMovingTicks = 17;
    std::vector<uint8_t> saved(M().GetStateSize());
    ASSERT_EQ(M().SaveState(saved.data()), saved.size());
    ASSERT_TRUE(M().CheckState(saved.data()));
    MineRound::State s;
    // The mine's own state lies at the very start of the block, ahead of what its base classes
    // save.
    std::memcpy(&s, saved.data(), sizeof s);
    EXPECT_EQ(s.m_eMineState, MineRound::eMineArming);
    EXPECT_EQ(s.m_uLaunchTime, 1000u);
    EXPECT_EQ(s.m_fFuseSeconds, 3.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below convert to it because they capture nothing.
        void (*spoil)(MineRound::State&);
    } cases[] = {
        {"state 5", [](MineRound::State& b) { b.m_eMineState = 5; }},
        {"state -1", [](MineRound::State& b) { b.m_eMineState = -1; }},
        {"placed 2", [](MineRound::State& b) { b.m_bPlaced = 2; }},
        {"dud 255", [](MineRound::State& b) { b.m_bDud = 255; }},
        {"pad", [](MineRound::State& b) { b.uPad[1] = 1; }},
        {"activity -2", [](MineRound::State& b) { b.m_nMovingActivity = -2; }},
        {"902 moving updates", [](MineRound::State& b) { b.m_uMovingTicks = 902; }},
        {"negative fuse", [](MineRound::State& b) { b.m_fFuseSeconds = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MineRound::State bad = s;
        c.spoil(bad);
        // Starts from the good block again, so that the one spoilt field alone can cause the
        // refusal.
        std::vector<uint8_t> block = saved;
        std::memcpy(block.data(), &bad, sizeof bad);
        EXPECT_FALSE(M().CheckState(block.data()));
    }
    // The value varies with the loop, which a lambda without captures could not take in, so the
    // bytes are written straight into the field.
    for (float fuse : {nan, inf, -inf}) {
        std::vector<uint8_t> block = saved;
        std::memcpy(block.data() + offsetof(MineRound::State, m_fFuseSeconds), &fuse, sizeof fuse);
        EXPECT_FALSE(M().CheckState(block.data())) << fuse;
    }
    // Moves the mine on to another state first; otherwise the load could do nothing and still
    // pass.
    Run(1000, 4000);
    ASSERT_EQ(M().GetMineState().m_eMineState, MineRound::eMineArmed);
    EXPECT_EQ(M().LoadState(saved.data()), saved.size());
    EXPECT_EQ(M().GetMineState().m_eMineState, MineRound::eMineArming);
    EXPECT_EQ(M().GetMineState().m_uMovingTicks, 17u);
    EXPECT_EQ(M().GetRoundState().m_uFuseTime.v, 4000u);
    M().RemoveFromPlay();
}

TEST_F(MineRoundTest, TheFuseFromTheTuningIsKeptWithinNoTimeAndADay)
{
    // Negative and NaN tunings become 0, and huge ones stop at 24 x 3600 = 86400 seconds. NaN
    // fails every ordered comparison, so a clamp has to be written with it in mind.
    struct Case {
        float tuned, kept;
    } cases[] = {{2.5f, 2.5f}, {-4, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, 86400.0f}};
    for (const Case& c : cases) {
        W().GetWeaponInfo(WeaponKind::Mine)->m_Round.m_fFuseTime = c.tuned;
        M().ResetFuseTime();
        EXPECT_EQ(M().GetMineState().m_fFuseSeconds, c.kept) << c.tuned;
    }
}

TEST_F(MineRoundTest, AFullPoolGivesUpTheMineLaunchedLongestAgo)
{
    const float at[3] = {20, 9, 0};
    // Entry 7 is launched at 10 and the others from 100 on, so the oldest mine is neither first
    // nor last in the pool and a choice by position would be caught.
    for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n)
        static_cast<MineRound*>(W().GetMine(n))->Launch(n == 7 ? 10 : 100 + n, at, false, false);
    EXPECT_EQ(W().TakeMine(), W().GetMine(7));
    for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n) W().GetMine(n)->RemoveFromPlay();
}

}  // namespace
