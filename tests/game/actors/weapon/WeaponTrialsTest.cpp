// The computer player's trial shots through the weapon manager: a trial ends where the real
// round of the same shot explodes, a strike's trial runs its five bombs, the match's fuse
// setting and target come back, kinds without a trial round and full groups end at once, and
// a finished or abandoned trial leaves its round ready for a real shot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/actors/weapon/rounds/BunkerBusterRound.h"
#include "game/actors/weapon/rounds/MineRound.h"
#include "game/actors/weapon/animals/SheepRound.h"
#include "game/ai/AIShotTrial.h"
#include "src/core/math/XMath.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

using K = WeaponKind;

// Helpers for describing a shot, running it as a trial and reading back what the explosion manager
// recorded.
class WeaponTrialsTest : public WeaponTest {
protected:
    // Each shot starts at (10, 20) facing right, with the target at (30, 8); only kind, angle in
    // degrees, power as a fraction and fuse vary.
    static AIShotTrial Shot(int32_t kind, float angle, float power, int32_t fuse = 0)
    {
        AIShotTrial t;
        t.m_vOrigin = {10.0f, 20.0f, 0.0f};
        t.m_vTarget = {30.0f, 8.0f, 0.0f};
        t.m_nKind = kind;
        t.m_fAngle = angle;
        t.m_fPower = power;
        t.m_nFacing = 1;
        t.m_nFuse = fuse;
        return t;
    }
    // Steps the trial to its end (at most the limit); the calls it took.
    int RunTrial(AIShotTrial& t, int limit = 2000)
    {
        // The count starts at 1 because the condition itself makes the first call. A trial that
        // ends at once gives 1, and one that never ends gives the limit, so a result below the
        // limit proves that it finished.
        int n = 1;
        while (W().SimulateShot(t) == 0 && n < limit) ++n;
        return n;
    }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }
    // Needs at least one recorded explosion: with a count of 0 the unsigned index would wrap
    // around.
    const float* LastExplosion() const { return m_explosions->GetState().table[Explosions() - 1].v.tracked.vPosition; }
};

// The real round of the same shot, fired as the held weapon fires it, ticked from time 0 until it
// leaves play: its explosion lies where the trial round exploded, after as many ticks.
TEST_F(WeaponTrialsTest, ABazookaAndAGrenadeTrialEndWhereTheRealRoundExplodes)
{
    struct Case {
        int32_t kind;
        float angle, power;
        int32_t fuse;
    };
    // The shell covers an explosion with no fuse set, the grenade one with a fuse setting of 1.
    for (const Case& c : {Case{K::Bazooka, -10.0f, 0.6f, 0}, Case{K::Grenade, 45.0f, 0.2f, 1}}) {
        AIShotTrial t = Shot(c.kind, c.angle, c.power, c.fuse);
        const int calls = RunTrial(t);
        ASSERT_LT(calls, 2000) << c.kind;
        Round& round = c.kind == K::Bazooka ? *W().m_pBazookaRound : *W().m_pGrenadeRound;
        float trialAt[2];
        // Copied now, because the real shot below reuses this same round object and overwrites its
        // position.
        std::memcpy(trialAt, round.GetPreviousPosition(), sizeof trialAt);
        EXPECT_FALSE(round.IsInPlay());
        EXPECT_FALSE(round.GetRoundFlags() & RF_SIMULATED);
        EXPECT_EQ(Explosions(), 0u) << "a trial only scores its blast";

        const WeaponInfo& info = *W().GetWeaponInfo(c.kind);
        // The real launch takes its fuse from the manager's setting, whereas the trial carried its
        // own in m_nFuse. It must be in place before Launch and is cleared again after the shot.
        W().m_State.m_nFuseSetting = c.fuse;
        const float start[3] = {10.0f, 20.0f, 0.0f};
        round.Launch(0, start, true, false);
        // Degrees to radians plus half a turn. The speed below is negative, which undoes the half
        // turn: at 45 degrees both cosine and sine of the turned angle are negative, and the
        // products point right and up.
        const float a = c.angle * 0.017453292f + 3.1415927f;
        const float orientation[3] = {0, 0, a};
        round.SetOrientation(orientation, false, false);
        // Power runs linearly between the weapon's limits, so 0.6 lies three fifths of the way
        // from minimum to maximum.
        const float p = -(info.m_fMinShotPower + (info.m_fMaxShotPower - info.m_fMinShotPower) * c.power);
        float s, co;
        XMath::SinCos(a, s, co);
        const float v[3] = {p * co, p * s, 0};
        round.SetVelocity(v);
        W().m_State.m_nFuseSetting = 0;
        int ticks = 0;
        // Time advances by 20 per tick, the same step that the elapsed time of the trial is
        // checked against below.
        for (uint32_t time = 0; round.IsInPlay() && ticks < 2000; time += 20, ++ticks) Step(round, time);
        ASSERT_EQ(Explosions(), 1u) << c.kind;
        EXPECT_EQ(ticks, calls) << c.kind;
        EXPECT_EQ(t.m_nElapsed, 20 * calls);
        // Compared exactly, without a tolerance: trial and real shot have to follow the same
        // arithmetic step for step.
        EXPECT_EQ(LastExplosion()[0], trialAt[0]) << c.kind;
        EXPECT_EQ(LastExplosion()[1], trialAt[1]) << c.kind;
        // Resets the explosion count, as the next case again expects 0 after its trial and 1 after
        // its real shot.
        m_explosions->Init();
    }
}

TEST_F(WeaponTrialsTest, AnAirStrikeTrialEndsAfterItsFifthBomb)
{
    AIShotTrial t = Shot(K::AirStrike, 0, 0);
    std::vector<int32_t> atBombEnds;
    // The call limit keeps a trial that stalls from hanging the test; the size check below then
    // fails.
    for (int n = 0; n < 5000 && atBombEnds.size() < 5; ++n) {
        const int32_t done = t.m_nRoundsDone;
        const int32_t result = W().SimulateShot(t);
        // Records the result of just those calls in which a bomb finished, so the list shows that
        // the first four leave the trial running and the fifth ends it.
        if (t.m_nRoundsDone != done) atBombEnds.push_back(result);
    }
    EXPECT_EQ(atBombEnds, (std::vector<int32_t>{0, 0, 0, 0, 1}));
    EXPECT_EQ(W().GetTrialRound(), nullptr);
    for (uint32_t n = 0; n < WeaponMan::kMaxAirStrikes; ++n) EXPECT_FALSE(W().GetPoolRound(WeaponMan::kAirStrikes + n)->IsInPlay());
}

TEST_F(WeaponTrialsTest, ATrialLeavesTheFuseSettingAndTheTargetAsTheyWere)
{
    W().m_State.m_nFuseSetting = 2;
    const float target[3] = {5.0f, 6.0f, 0.0f};
    W().SetTarget(target);
    AIShotTrial t = Shot(K::Grenade, 30.0f, 0.5f, 5);
    // Checked after every call and not only at the end, because a trial spans many calls and the
    // match may read its settings between them.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(W().SimulateShot(t), 0);
        EXPECT_EQ(W().m_State.m_nFuseSetting, 2);
        EXPECT_TRUE(W().IsTargetSet());
        EXPECT_EQ(W().m_State.m_vTarget[0], 5.0f);
        EXPECT_EQ(W().m_State.m_vTarget[1], 6.0f);
    }
    // The grenade's fuse is the trial's 5 s.
    EXPECT_EQ(W().m_pGrenadeRound->GetRoundState().m_uFuseTime.v, 5000u);
    // The second half repeats the trial with no target set: a trial must not leave its own target
    // behind either.
    W().EndSimulationShot();
    W().ClearTarget();
    for (int i = 0; i < 2; ++i) W().SimulateShot(t);
    EXPECT_FALSE(W().IsTargetSet());
}

TEST_F(WeaponTrialsTest, KindsWithoutATrialRoundAndFullGroupsEndAtOnceTouchingNothing)
{
    // A result of 1 on the first call with no time elapsed shows that the trial ended before any
    // step was run.
    for (int32_t kind : {K::GasPump, K::SentryGun, K::Ferret, K::MarkedForDeath, K::Termite, K::Steal, K::Vorsheen}) {
        AIShotTrial t = Shot(kind, 0, 0);
        EXPECT_EQ(W().SimulateShot(t), 1) << kind;
        EXPECT_EQ(W().GetTrialRound(), nullptr);
        EXPECT_EQ(W().m_State.m_nTrialKind, -1);
        EXPECT_EQ(t.m_nElapsed, 0);
    }
    EXPECT_FALSE(W().GetPoolRound(WeaponMan::kGasPump)->IsInPlay());
    // Every cluster bomb and every mine in play: no trial takes one of them.
    const float at[3] = {20.0f, 30.0f, 0.0f};
    for (uint32_t n = 0; n < WeaponMan::kMaxClusters; ++n) W().GetPoolRound(WeaponMan::kClusters + n)->Launch(0, at, false, false);
    // Each mine gets its own launch time, 100 for the first, 101 for the next, so that a mine
    // relaunched by a trial would show up in the check below.
    for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n) W().GetMine(n)->Launch(100 + n, at, false, false);
    for (int32_t kind : {K::ClusterBomb, K::Mine}) {
        AIShotTrial t = Shot(kind, 0, 0.5f);
        EXPECT_EQ(W().SimulateShot(t), 1) << kind;
    }
    for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n) {
        const MineRound* mine = static_cast<const MineRound*>(W().GetMine(n));
        EXPECT_TRUE(mine->IsInPlay()) << n;
        EXPECT_EQ(mine->GetMineState().m_uLaunchTime, 100 + n);
        EXPECT_FALSE(mine->GetRoundFlags() & RF_SIMULATED);
    }
    for (uint32_t n = 0; n < WeaponMan::kMaxClusters; ++n)
        EXPECT_FALSE(W().GetPoolRound(WeaponMan::kClusters + n)->GetRoundFlags() & RF_SIMULATED);
}

TEST_F(WeaponTrialsTest, AnAbandonedTrialLeavesItsRoundOutOfPlaySoTheNextRealShotHoldsTheTurn)
{
    // One call returning 0 leaves the trial under way, with the round still in play.
    AIShotTrial t = Shot(K::Bazooka, 30.0f, 0.8f);
    EXPECT_EQ(W().SimulateShot(t), 0);
    Round& round = *W().m_pBazookaRound;
    EXPECT_TRUE(round.IsInPlay());
    EXPECT_TRUE(round.m_bSuspended) << "asleep between steps";
    EXPECT_EQ(round.GetActivityId(), -1) << "a trial holds no turn";
    // Ending the trial has to take the round out of play and drop its simulated flag, since the
    // launch below uses the same object.
    W().EndSimulationShot();
    EXPECT_FALSE(round.IsInPlay());
    EXPECT_FALSE(round.GetRoundFlags() & RF_SIMULATED);
    EXPECT_EQ(W().GetTrialRound(), nullptr);
    const float at[3] = {10.0f, 20.0f, 0.0f}, v[3] = {60.0f, 0.0f, 0.0f};
    round.Launch(0, at, false, false);
    round.SetVelocity(v);
    EXPECT_NE(round.GetActivityId(), -1);
    // Launched at 0, so the first tick is at 20; the time limit stops the loop if the shell never
    // explodes.
    for (uint32_t time = 20; round.IsInPlay() && time < 10000; time += 20) Step(round, time);
    EXPECT_EQ(Explosions(), 1u) << "a real blast";
}

TEST_F(WeaponTrialsTest, TheSuperKindsTryTheirRoundsWithTheSuperMarkAndThePlainOnesClearIt)
{
    const SheepRound& sheep = *static_cast<SheepRound*>(W().GetPoolRound(WeaponMan::kSheep));
    const BunkerBusterRound& buster = *static_cast<BunkerBusterRound*>(W().GetPoolRound(WeaponMan::kBunkerBuster));
    // The super kind comes first on purpose: both kinds share one pool round, so the plain kind
    // must clear a mark that is really set.
    W().TakeRound(K::SuperSheep);
    EXPECT_EQ(W().GetTrialRound(), &sheep);
    EXPECT_TRUE(sheep.GetBlock().m_uSheepFlags & SF_SUPER);
    W().TakeRound(K::Sheep);
    EXPECT_FALSE(sheep.GetBlock().m_uSheepFlags & SF_SUPER);
    W().TakeRound(K::SuperBunkerBuster);
    EXPECT_EQ(W().GetTrialRound(), &buster);
    EXPECT_EQ(buster.GetBusterState().m_bSuper, 1);
    W().TakeRound(K::BunkerBuster);
    EXPECT_EQ(buster.GetBusterState().m_bSuper, 0);
    EXPECT_EQ(W().m_State.m_nTrialKind, K::BunkerBuster);
}

}  // namespace
