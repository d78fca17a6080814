// The held weapon: arming and the aim's clamp, charging to full power, the fire delay of the
// kinds that do not charge, the launch along the aim and the facing with the charged speed,
// the start points, the two shots of a turn, the kinds with no record, one speech draw per
// released round, the mark for death, the drops from above, the shots from a movement utility,
// and the raw snapshot block with its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

using K = WeaponKind;

// Drives the held weapon by hand: a test arms it, sets the button or a target, then steps Update
// with its own clock. Rounds are not updated here, so a launched round keeps its start position
// and speed until the test reads them or takes it out of play.
class HeldWeaponTest : public WeaponTest {
protected:
    Weapon& H() { return *W().m_pWeapon; }
    // Arms the kind at the origin, facing right or left, with the record's firing rhythm.
    void Arm(int32_t kind, int32_t facing, float powerUp, float delay)
    {
        // Kinds without a record have nothing to fill in, so the null check lets them be armed as
        // well.
        if (WeaponInfo* info = W().GetWeaponInfo(kind)) {
            info->m_fPowerUpTime = powerUp;
            info->m_fFireDelay = delay;
            info->m_fMinShotPower = 10.0f;
            info->m_fMaxShotPower = 200.0f;
            // This range leaves the aims used by the callers unclamped, for example 30 or 40
            // degrees.
            info->m_fMinAimAngle = -90.0f;
            info->m_fMaxAimAngle = 90.0f;
        }
        // The record must be complete before this call, since arming clamps the aim to the
        // record's limits and copies its shot counters.
        H().SetWeaponKind(kind);
        H().SetFacing(facing);
        const float origin[3] = {20.0f, 30.0f, 0.0f};
        H().SetFireOrigin(origin);
    }
    // The clock moves before the update, so the first tick of a test runs at 1020, not 1000.
    void Tick() { H().Update(m_now += 20); }
    // In milliseconds. It runs on through the cases of one test, so due times build on the last
    // tick and not on 1000.
    uint32_t m_now = 1000;
};

TEST_F(HeldWeaponTest, ArmingClampsTheAimAndTakesTheShotsCountersFromTheRecord)
{
    WeaponInfo& info = *W().GetWeaponInfo(K::Shotgun);
    info.m_fMinAimAngle = -40.0f, info.m_fMaxAimAngle = 60.0f;
    info.m_nShotsPerTurn = 2, info.m_nRoundsPerShot = 1;
    // There is no record yet to give limits, so 80 stays although the shotgun's maximum is 60.
    // Arming below then pulls it down to 60.
    H().SetAimAngle(80.0f);
    EXPECT_EQ(H().m_fAimAngle, 80.0f) << "unarmed: not clamped";
    // Leftovers of an earlier shot, set so that the checks below can tell a reset from a value
    // that was 0 or false already.
    H().m_nLiveRounds = 3;
    H().m_bHasFired = true;
    H().SetWeaponKind(K::Shotgun);
    EXPECT_EQ(H().m_fAimAngle, 60.0f);
    // The setter returns the angle it really stored: -50 is raised to the minimum of -40.
    EXPECT_EQ(H().SetAimAngle(-50.0f), -40.0f);
    EXPECT_EQ(H().m_nFireState, kWeaponReady);
    EXPECT_EQ(H().m_nShotsLeft, 2);
    EXPECT_EQ(H().m_nRoundsLeft, 1);
    EXPECT_EQ(H().m_nLiveRounds, 0);
    EXPECT_FALSE(H().m_bHasFired);
    H().SetSingleShot();
    EXPECT_EQ(H().m_nShotsLeft, 1);
    // SetState returns the state it replaces, here ready, although the weapon is now firing.
    EXPECT_EQ(H().SetState(kWeaponFiring), kWeaponReady);
    H().ResetState();
    EXPECT_EQ(H().m_nFireState, kWeaponUnarmed);
}

// Charging counts updates, not milliseconds: 27 ticks of 20 ms are 540 ms, yet the power is
// exactly half because one second stands for 54 updates.
TEST_F(HeldWeaponTest, AChargedBazookaLeavesAlongTheAimWithTheReachedPower)
{
    // One second of charging: full power after 54 updates; released after 27 it has half.
    // Facing right at +30 degrees: (cos 30, sin 30) x (10 + 190 x 0.5) = (90.93, 52.5).
    Arm(K::Bazooka, 1, 1.0f, 0.0f);
    H().SetAimAngle(30.0f);
    H().SetFireHeld(true);
    // This update only enters the charging state and adds no power, so the 27 ticks of the loop
    // alone make up the half.
    Tick();
    ASSERT_EQ(H().m_nFireState, kWeaponPoweringUp);
    for (int i = 0; i < 27; ++i) Tick();
    EXPECT_NEAR(H().m_fPower, 0.5f, 1e-5f);
    EXPECT_EQ(H().m_nFireState, kWeaponPoweringUp);
    H().SetFireHeld(false);
    // Letting go takes two updates even with a delay of 0: this one enters the firing state, the
    // next one launches.
    Tick();
    ASSERT_EQ(H().m_nFireState, kWeaponFiring);
    Tick();
    Round& r = *W().m_pBazookaRound;
    ASSERT_TRUE(r.IsInPlay());
    EXPECT_EQ(H().m_nLiveRounds, 1);
    EXPECT_TRUE(H().m_bHasFired);
    EXPECT_EQ(H().m_nFireState, kWeaponLastShotDone);
    EXPECT_NEAR(r.GetVelocity()[0], 90.93f, 0.3f);
    EXPECT_NEAR(r.GetVelocity()[1], 52.5f, 0.3f);
    EXPECT_EQ(r.GetPosition()[0], 20.0f);
    EXPECT_EQ(r.GetPosition()[1], 30.0f);
    // Its leaving play lowers the count, and the weapon is done for the turn.
    r.RemoveFromPlay();
    // The round lowers the weapon's count itself as it leaves play. The weapon notices only at its
    // next update, hence the tick before the state is checked.
    EXPECT_EQ(H().m_nLiveRounds, 0);
    Tick();
    EXPECT_EQ(H().m_nFireState, kWeaponUnarmed);
}

TEST_F(HeldWeaponTest, PowerIsFullAfterFiftyFourPowerUpsAndNeverMore)
{
    // The float steps of 1 / 27 and 1 / 54 sum to a hair below 1 (2.4e-7 and 4.2e-7 short);
    // full power comes with the last of them all the same.
    for (const auto& [powerUp, want] : {std::pair{1.0f, 54}, std::pair{3.0f, 162}}) {
        SCOPED_TRACE(powerUp);
        Arm(K::Bazooka, 0, powerUp, 0.0f);
        // The button is never let go here, so it is the full charge alone that ends the charging.
        H().SetFireHeld(true);
        // Enters the charging state without adding power, so it stays out of the count.
        Tick();
        int updates = 0;
        while (H().m_nFireState == kWeaponPoweringUp && updates < 200) Tick(), ++updates;
        // The count includes the update that reaches full power and leaves the charging state, 3 s
        // x 54 = 162 for the second case.
        EXPECT_EQ(updates, want);
        EXPECT_EQ(H().m_fPower, 1.0f);
        // Drops the charged shot before the update that would launch it, so the next case starts
        // with no rocket in play.
        H().SetState(kWeaponUnarmed);
    }
    Arm(K::Grenade, 0, 0.5f, 0.0f);  // 27 updates
    H().SetFireHeld(true);
    Tick();
    int updates = 0;
    while (H().m_nFireState == kWeaponPoweringUp && updates < 100) Tick(), ++updates;
    EXPECT_EQ(updates, 27);
    EXPECT_EQ(H().m_fPower, 1.0f);
    // Facing left, level: straight left at full power.
    Tick();
    // Full power gives 10 + 190 x 1 = 200, negative in x because facing 0 is left.
    EXPECT_NEAR(W().m_pGrenadeRound->GetVelocity()[0], -200.0f, 0.3f);
    EXPECT_NEAR(W().m_pGrenadeRound->GetVelocity()[1], 0.0f, 0.3f);
}

TEST_F(HeldWeaponTest, AKindThatDoesNotChargeFiresAfterItsDelayAtMinimumPower)
{
    // A power-up time of 0 is what makes a kind skip charging, even the bazooka.
    Arm(K::Bazooka, 0, 0.0f, 0.1f);
    H().SetFireHeld(true);
    Tick();  // 1020: firing, due at 1120
    ASSERT_EQ(H().m_nFireState, kWeaponFiring);
    EXPECT_EQ(H().m_uNextTime, 1120u);
    // Four ticks reach 1100, still 20 ms short. The fifth lands on 1120 exactly, so a due time
    // equal to the clock already fires.
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_FALSE(W().m_pBazookaRound->IsInPlay()) << "before the delay";
    Tick();  // 1120
    ASSERT_TRUE(W().m_pBazookaRound->IsInPlay());
    // Without a charge the power is 0 and the speed is the record's minimum of 10, to the left.
    EXPECT_NEAR(W().m_pBazookaRound->GetVelocity()[0], -10.0f, 0.05f);
}

TEST_F(HeldWeaponTest, StartPointsOfTheKindsThatAreLaidForward)
{
    const struct {
        int32_t kind, facing;
        // The expected start: the origin's x of 20, moved 2 units the way the weapon faces for the
        // kinds laid forward. The holy hand grenade starts at the origin itself.
        float x;
    } cases[] = {
        {K::Dynamite, 1, 22.0f}, {K::Dynamite, 0, 18.0f}, {K::Mine, 0, 18.0f},
        {K::Electromagnet, 1, 22.0f}, {K::HolyHandGrenade, 1, 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Arm(c.kind, c.facing, 0.0f, 0.0f);
        H().SetFireHeld(true);
        // One update for the press and one for the release, as the delay is 0.
        Tick();
        Tick();
        ASSERT_EQ(H().m_nLiveRounds, 1);
        const Round* r = nullptr;
        // The table names no pool entry, so the round is found by its kind among those in play.
        for (uint32_t i = 0; i < WeaponMan::kPoolSize && !r; ++i)
            if (const Round* m = W().GetPoolRound(i); m && m->IsInPlay() && m->GetKind() == c.kind) r = m;
        ASSERT_TRUE(r);
        EXPECT_EQ(r->GetPosition()[0], c.x);
        EXPECT_EQ(r->GetPosition()[1], 30.0f);
        // Dynamite comes twice. Left in play, the first stick at x 22 could be found again in the
        // second case, which expects 18.
        const_cast<Round*>(r)->RemoveFromPlay();
    }
}

TEST_F(HeldWeaponTest, TwoShotsWaitForTheIntervalAndTheRoundAndUseTheirCountersOnce)
{
    WeaponInfo& info = *W().GetWeaponInfo(K::Shotgun);
    // The interval of 0.1 s is 100 ms, so after the first shot at 1040 it ends at 1140.
    info.m_nShotsPerTurn = 2, info.m_nRoundsPerShot = 1, info.m_fShotInterval = 0.1f;
    Arm(K::Shotgun, 1, 0.0f, 0.0f);
    H().SetFireHeld(true);
    Tick();
    Tick();  // 1040: the first barrel
    ASSERT_EQ(H().m_nFireState, kWeaponBetweenShots);
    EXPECT_EQ(H().m_nShotsLeft, 1);
    // The first shot used its single round, and the count has been refilled for the second.
    EXPECT_EQ(H().m_nRoundsLeft, 1);
    Round& r = *W().GetPoolRound(WeaponMan::kShotgun);
    ASSERT_TRUE(r.IsInPlay());
    for (int i = 0; i < 10; ++i) Tick();  // 1240: the interval is over, the round still flies
    // Two conditions hold back the second shot: the interval and the round in flight. Here only
    // the round is left.
    EXPECT_EQ(H().m_nFireState, kWeaponBetweenShots);
    // A time of 0 marks the interval as used up, so the wait now depends on the round alone.
    EXPECT_EQ(H().m_uNextTime, 0u);
    r.RemoveFromPlay();
    Tick();
    EXPECT_EQ(H().m_nFireState, kWeaponReady);
    // The second shot is pressed for anew and takes the same two updates as the first.
    H().SetFireHeld(true);
    Tick();
    Tick();
    EXPECT_EQ(H().m_nFireState, kWeaponLastShotDone);
    EXPECT_EQ(H().m_nShotsLeft, 0);
}

TEST_F(HeldWeaponTest, KindsWithoutARecordLaunchNothing)
{
    for (int32_t kind : {-1, static_cast<int32_t>(K::Girder), static_cast<int32_t>(K::Parachute)}) {
        SCOPED_TRACE(kind);
        H().SetWeaponKind(kind);
        EXPECT_EQ(H().GetInfo(), nullptr);
        H().SetFireHeld(true);
        // The draw count is compared as well as the rounds, since a shot that launched nothing
        // could still advance the logic's random sequence.
        const uint32_t draws = GetLogicRandomState().uCount;
        // Ten updates with the button held are far more than the two a launch needs without a
        // delay.
        for (int i = 0; i < 10; ++i) Tick();
        EXPECT_EQ(H().m_nLiveRounds, 0);
        EXPECT_EQ(GetLogicRandomState().uCount, draws);
        for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i) {
            const Round* m = W().GetPoolRound(i);
            EXPECT_FALSE(m && m->IsInPlay()) << i;
        }
        // The bazooka's round is reached by a pointer of its own, so it is checked apart from the
        // pool scan.
        EXPECT_FALSE(W().m_pBazookaRound->IsInPlay());
    }
}

TEST_F(HeldWeaponTest, EachReleasedRoundDrawsOnceForItsSpeechButTheDragonBall)
{
    for (const auto& [kind, draws] : {std::pair{int32_t(K::Bazooka), 1u}, std::pair{int32_t(K::DragonBall), 0u}}) {
        SCOPED_TRACE(kind);
        Arm(kind, 1, 0.0f, 0.0f);
        H().SetFireHeld(true);
        Tick();
        // Taken after the press, so that the difference covers just the update that releases the
        // round.
        const uint32_t before = GetLogicRandomState().uCount;
        Tick();
        // Still 1 in the second case, although the rocket of the first is in play, because arming
        // sets the count back to 0.
        EXPECT_EQ(H().m_nLiveRounds, 1);
        EXPECT_EQ(GetLogicRandomState().uCount - before, draws);
    }
}

TEST_F(HeldWeaponTest, TheStrikeStartsWhereItsBombsFallOntoTheTarget)
{
    // Gravity (0, -200, 0), the target at x 100: the first fall time from 3.2 s down in tenths
    // whose start lies below 600, x moved back by the plane's flight and the row's half width.
    const struct {
        const char* name;
        // The target's height and the share of gravity that acts on the bombs.
        float y, gravityFactor;
        int32_t rounds;
        uint8_t direction;
        // The expected start. With factor 1 a fall of 2.4 s covers 0.5 x 200 x 2.4 x 2.4 = 576,
        // while 2.5 s would need 625 and pass 600. The plane's 50 units a second for 2.4 s give
        // the 120 in x. Five bombs 15 apart reach 30 to each side of the middle.
        float x, h;
    } cases[] = {
        {"factor 1: 2.4 s", 0.0f, 1.0f, 1, 0, 100.0f - 120.0f, 576.0f},
        {"factor 0.5: 3.2 s, five bombs", 0.0f, 0.5f, 5, 0, 100.0f - 160.0f - 30.0f, 512.0f},
        {"from the right", 0.0f, 1.0f, 1, 1, 100.0f + 120.0f, 576.0f},
        {"a high target: 0.3 s", 590.0f, 1.0f, 1, 0, 100.0f - 15.0f, 599.0f},
        {"at 600 no time is short enough: 0.1 s", 600.0f, 1.0f, 1, 0, 100.0f - 5.0f, 601.0f},
        {"far above", 5000.0f, 1.0f, 2, 0, 100.0f - 5.0f - 7.5f, 5001.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so the changes of one case stay out of the manager's record. The start point is
        // computed from the record passed in.
        WeaponInfo info = *W().GetWeaponInfo(K::AirStrike);
        info.m_fGravityFactor = c.gravityFactor;
        info.m_nRoundsPerShot = c.rounds;
        // 0 flies to the right and starts left of the target, 1 starts right of it.
        W().m_State.m_bStrikeDirection = c.direction;
        const float target[3] = {100.0f, c.y, 0.0f};
        float start[3];
        H().GetStrikeStartPoint(target, info, start);
        EXPECT_NEAR(start[0], c.x, 1e-3f);
        EXPECT_NEAR(start[1], c.h, 1e-3f);
        EXPECT_EQ(start[2], 0.0f);
    }
}

TEST_F(HeldWeaponTest, FiveBombs50MsAnd15UnitsApartCentredOnTheTarget)
{
    WeaponInfo& info = *W().GetWeaponInfo(K::AirStrike);
    info.m_nShotsPerTurn = 1, info.m_nRoundsPerShot = 5, info.m_fRoundInterval = 0.05f;
    info.m_fFireDelay = 0.0f, info.m_fGravityFactor = 1.0f;
    H().SetWeaponKind(K::AirStrike);
    const float target[3] = {30.0f, 0.0f, 0.0f};
    W().SetTarget(target);
    // The target alone starts the strike: the fire button is not pressed in this test. This update
    // only enters the firing state, and the first bomb follows in the loop at the same time of
    // 1000.
    H().Update(1000);
    ASSERT_EQ(H().m_nFireState, kWeaponFiring);
    std::vector<float> xs;
    // Steps of 10 ms are finer than the 50 ms between bombs, so a bomb that came early or late
    // would show. The fifth is due at 1000 + 4 x 50 = 1200, the last step.
    for (uint32_t t = 1000; t <= 1200; t += 10) {
        H().Update(t);
        // A count above the bombs noted so far means that this update released one, and xs.size()
        // is still its index.
        if (static_cast<size_t>(H().m_nLiveRounds) > xs.size()) {
            EXPECT_EQ(t, 1000 + 50 * xs.size());
            // With the whole row free, the bombs take its entries in order.
            Round& bomb = *W().GetPoolRound(WeaponMan::kAirStrikes + static_cast<uint32_t>(xs.size()));
            ASSERT_TRUE(bomb.IsInPlay());
            EXPECT_NEAR(bomb.GetPosition()[1], 576.0f, 1e-3f);
            // The plane's speed, which over 2.4 s of fall makes the 120 units checked below.
            EXPECT_EQ(bomb.GetVelocity()[0], 50.0f);
            xs.push_back(bomb.GetPosition()[0]);
        }
    }
    ASSERT_EQ(xs.size(), 5u);
    // The row runs from -120 to -60 in x, with the third bomb at -90.
    for (size_t n = 1; n < xs.size(); ++n) EXPECT_NEAR(xs[n] - xs[n - 1], 15.0f, 1e-4f);
    // The row's middle bomb starts the plane's 2.4 s of flight before the target.
    EXPECT_NEAR(xs[2], 30.0f - 120.0f, 1e-3f);
    // The strike uses up its target, so the next one needs a new target.
    EXPECT_FALSE(W().IsTargetSet());
    EXPECT_EQ(H().m_nFireState, kWeaponLastShotDone);
}

TEST_F(HeldWeaponTest, AStrikeWithNoFreeBombStillEndsItsShot)
{
    const float away[3] = {0.0f, 40.0f, 0.0f};
    // Puts every bomb of the pool in play, so that the weapon finds none to release.
    for (uint32_t n = 0; n < WeaponMan::kMaxAirStrikes; ++n) W().GetPoolRound(WeaponMan::kAirStrikes + n)->Launch(900, away, false, false);
    WeaponInfo& info = *W().GetWeaponInfo(K::AirStrike);
    info.m_nShotsPerTurn = 1, info.m_nRoundsPerShot = 5, info.m_fRoundInterval = 0.05f, info.m_fFireDelay = 0.0f;
    H().SetWeaponKind(K::AirStrike);
    const float target[3] = {30.0f, 0.0f, 0.0f};
    W().SetTarget(target);
    // Runs past 1200, when the fifth bomb would be due, to leave time for the shot to end.
    for (uint32_t t = 1000; t <= 1300; t += 10) H().Update(t);
    EXPECT_EQ(H().m_nLiveRounds, 0);
    // With no live round to wait for, the weapon goes on to unarmed instead of staying at the last
    // shot.
    EXPECT_EQ(H().m_nFireState, kWeaponUnarmed);
}

TEST_F(HeldWeaponTest, MarkedForDeathTakesTheNearestUnmarkedCreatureStrictlyWithinTwelve)
{
    PellumMan pellums;
    Pellum& exactly = AddTestPellum(pellums, 0);
    Pellum& within = AddTestPellum(pellums, 1);
    Pellum& marked = AddTestPellum(pellums, 1);
    const float target[3] = {30.0f, 20.0f, 0.0f};
    exactly.SetPositionXY(true, 42.0f, 20.0f);  // 12 units: not closer than 12
    // 31.9 - 20 = 11.9 units away, just inside the reach.
    within.SetPositionXY(true, 30.0f, 31.9f);
    marked.SetPositionXY(true, 30.0f, 21.0f);
    // This one is only 1 unit away, but it carries a mark already and must be passed over for a
    // farther one.
    marked.m_Rec.m_nMarkedStage.v = 2;
    pellums.SelectPellum(0);
    H().SetWeaponKind(K::MarkedForDeath);
    H().SetFireHeld(true);
    Tick();
    EXPECT_EQ(H().m_nFireState, kWeaponReady) << "nothing without a target, held or not";
    W().SetTarget(target);
    // One update marks the creature, spends the shot and clears the target, with no firing state
    // in between.
    Tick();
    EXPECT_EQ(within.GetMarkedStage(), 1);
    EXPECT_EQ(exactly.GetMarkedStage(), 0);
    EXPECT_EQ(marked.GetMarkedStage(), 2);
    EXPECT_EQ(H().m_nFireState, kWeaponLastShotDone);
    EXPECT_EQ(H().m_nShotsLeft, 0);
    EXPECT_TRUE(H().m_bHasFired);
    EXPECT_FALSE(W().IsTargetSet());
    Tick();
    EXPECT_FALSE(W().m_pBazookaRound->IsInPlay()) << "the held button fires nothing";
    // Takes the creatures out while their local manager still exists.
    RemoveTestPellums(pellums);
}

TEST_F(HeldWeaponTest, TheDonkeyAndTheBunkerBusterFallFromAHundredAboveTheTop)
{
    // The landscape is 64 units high.
    for (const auto& [kind, entry] : {std::pair{int32_t(K::ConcreteDonkey), WeaponMan::kConcreteDonkey},
                                      std::pair{int32_t(K::BunkerBuster), WeaponMan::kBunkerBuster},
                                      std::pair{int32_t(K::SuperBunkerBuster), WeaponMan::kBunkerBuster}}) {
        SCOPED_TRACE(kind);
        // 100 ms, which separates the update that takes the target from the one that drops the
        // round.
        W().GetWeaponInfo(kind)->m_fFireDelay = 0.1f;
        H().SetWeaponKind(kind);
        const float target[3] = {30.0f, 5.0f, 0.0f};
        W().SetTarget(target);
        Tick();
        ASSERT_EQ(H().m_nFireState, kWeaponFiring);
        EXPECT_EQ(H().m_vStrikeStart[0], 30.0f);
        // 64 + 100. The target's own height of 5 plays no part, only its x is taken over.
        EXPECT_EQ(H().m_vStrikeStart[1], 164.0f);
        // Five ticks of 20 ms end exactly on the due time.
        for (int i = 0; i < 5; ++i) Tick();
        Round& r = *W().GetPoolRound(entry);
        ASSERT_TRUE(r.IsInPlay());
        EXPECT_EQ(r.GetPosition()[1], 164.0f);
        EXPECT_EQ(r.GetVelocity()[0], 0.0f);
        EXPECT_EQ(r.GetVelocity()[1], 0.0f);
        EXPECT_EQ(H().m_nLiveRounds, 1);
        EXPECT_FALSE(W().IsTargetSet());
        // Both bunker busters share one pool entry, so it must be free again before the next kind
        // is fired.
        r.RemoveFromPlay();
    }
}

TEST_F(HeldWeaponTest, FromAMovementUtilityOnlyItsKindsFireLevelAndAtOnce)
{
    for (const auto& [kind, fires] : {std::pair{int32_t(K::Grenade), true}, std::pair{int32_t(K::SuperSheep), true},
                                      std::pair{int32_t(K::Uzi), false}, std::pair{int32_t(K::Totem), false}}) {
        SCOPED_TRACE(kind);
        Arm(kind, 1, 1.0f, 0.0f);
        // An earlier case may have left the mark set, which would hide a kind that is refused.
        H().m_bInAirShot = false;
        // An aim other than 0, so that the levelling shows: an accepted kind ends at 0, a refused
        // one keeps 40.
        H().SetAimAngle(40.0f);
        H().FireFromRope(true);
        EXPECT_EQ(H().m_bFireHeld, fires);
        EXPECT_EQ(H().m_bInAirShot, fires);
        EXPECT_EQ(H().m_fAimAngle, fires ? 0.0f : 40.0f);
        // Letting go is tried through the other two utilities and must clear the button whichever
        // one pressed it.
        H().FireFromJetpack(false);
        H().FireFromChute(false);
        EXPECT_FALSE(H().m_bFireHeld);
    }
    // In flight the shot does not charge.
    Arm(K::Grenade, 1, 1.0f, 0.0f);
    H().FireFromJetpack(true);
    // The record asks for one second of charging, yet this update goes straight to firing.
    Tick();
    EXPECT_EQ(H().m_nFireState, kWeaponFiring);
    H().FireInAir(true);
    EXPECT_TRUE(H().m_bFireAtOnce);
}

TEST_F(HeldWeaponTest, TheBlockIsSeventyThreeBytesRoundTripsAndRefusesWhatCannotBe)
{
    ASSERT_EQ(H().GetStateSize(), 73u);
    Arm(K::Grenade, 1, 1.0f, 0.0f);
    H().SetAimAngle(12.5f);
    H().SetFireHeld(true);
    Tick();
    // The first update enters charging and this one adds a step, so the saved block holds a power
    // other than 0.
    Tick();
    std::vector<uint8_t> saved(73), again(73);
    ASSERT_EQ(H().SaveState(saved.data()), 73u);
    Weapon::State s;
    // Copied out, since a byte buffer need not be aligned for the struct.
    std::memcpy(&s, saved.data(), sizeof(s));
    EXPECT_EQ(s.nKind, K::Grenade);
    EXPECT_EQ(s.nFireState, kWeaponPoweringUp);
    EXPECT_EQ(s.fAimAngle, 12.5f);
    EXPECT_EQ(s.nFacing, 1);
    EXPECT_EQ(s.bFireHeld, 1);
    // Padding is part of the format: it is written as 0, and a block with a pad byte set is
    // refused below.
    EXPECT_EQ(s.aPad[0] | s.aPad[1] | s.aPad[2], 0);
    EXPECT_TRUE(H().CheckState(saved.data()));
    // Another kind is armed first, so that the load has to bring the grenade back.
    H().SetWeaponKind(K::Bazooka);
    ASSERT_EQ(H().LoadState(saved.data()), 73u);
    H().PostRestore();
    // The record in use after the restore must be that of the loaded kind, not the bazooka's.
    EXPECT_EQ(H().GetInfo(), W().GetWeaponInfo(K::Grenade));
    H().SaveState(again.data());
    // Saving again must give the same bytes, so no field is lost or altered on the way.
    EXPECT_EQ(again, saved);

    const struct {
        const char* name;
        // Breaks one field of an otherwise good block, so a refusal can only come from that field.
        void (*spoil)(Weapon::State&);
    } cases[] = {
        {"kind -2", [](Weapon::State& b) { b.nKind = -2; }},
        {"kind 49", [](Weapon::State& b) { b.nKind = 49; }},
        {"state -1", [](Weapon::State& b) { b.nFireState = -1; }},
        {"state 6", [](Weapon::State& b) { b.nFireState = 6; }},
        {"power below 0", [](Weapon::State& b) { b.fPower = -0.01f; }},
        {"power above 1", [](Weapon::State& b) { b.fPower = 1.01f; }},
        {"live rounds -1", [](Weapon::State& b) { b.nLiveRounds = -1; }},
        {"live rounds 193", [](Weapon::State& b) { b.nLiveRounds = 193; }},
        {"a mark of 2", [](Weapon::State& b) { b.bInAirShot = 2; }},
        {"a mark of 255", [](Weapon::State& b) { b.bDrawn = 255; }},
        {"a pad byte set", [](Weapon::State& b) { b.aPad[2] = 0x80; }},
        {"NaN aim", [](Weapon::State& b) { b.fAimAngle = std::numeric_limits<float>::quiet_NaN(); }},
        {"NaN power", [](Weapon::State& b) { b.fPower = std::numeric_limits<float>::quiet_NaN(); }},
        {"infinite origin", [](Weapon::State& b) { b.vFireOrigin[1] = std::numeric_limits<float>::infinity(); }},
        {"infinite strike start", [](Weapon::State& b) { b.vStrikeStart[2] = -std::numeric_limits<float>::infinity(); }},
        {"NaN power step", [](Weapon::State& b) { b.fPowerStep = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, as the damage would otherwise add up.
        Weapon::State b = s;
        c.spoil(b);
        std::vector<uint8_t> block = saved;
        std::memcpy(block.data(), &b, sizeof(b));
        EXPECT_FALSE(H().CheckState(block.data()));
    }
    // The bounds themselves pass.
    for (auto edge : {+[](Weapon::State& b) { b.nKind = -1, b.fPower = 0.0f, b.nLiveRounds = 0; },
                      +[](Weapon::State& b) { b.nKind = 48, b.nFireState = 5, b.fPower = 1.0f, b.nLiveRounds = 192; }}) {
        Weapon::State b = s;
        // A plain function pointer: the unary plus gives the two lambdas, each of its own type,
        // one common type for the list.
        edge(b);
        std::vector<uint8_t> block = saved;
        std::memcpy(block.data(), &b, sizeof(b));
        // The accepted ranges include both ends: kind -1 to 48, power 0 to 1, live rounds 0 to
        // 192, and a fire state of up to 5.
        EXPECT_TRUE(H().CheckState(block.data()));
    }
}

}  // namespace

namespace {

TEST_F(HeldWeaponTest, TheTermitesFireOnlyFromAnOriginWithRockNearIt)
{
    // Rock below world y 40: from (32, 20) some direction meets it 10 units away, from the sky
    // none does.
    m_land.Paint(0, 48, 128, 80, 255);
    // The painted rock is flushed before the weapon is asked to look for it.
    m_land.FlushCellChanges();
    struct Case {
        float x, y;
        // The state after one update with the button held: ready if the shot is refused, firing if
        // it is taken.
        int32_t state;
    } cases[] = {{32, 60, kWeaponReady}, {32, 20, kWeaponFiring}};
    for (const Case& c : cases) {
        Arm(K::Termite, 1, 0.0f, 0.1f);
        const float origin[3] = {c.x, c.y, 0};
        // Has to follow Arm, which sets an origin of its own at (20, 30).
        H().SetFireOrigin(origin);
        H().m_nFireState = kWeaponReady;
        H().SetFireHeld(true);
        // The delay of 0.1 s keeps an accepted shot in the firing state here, so one update is
        // enough to tell the two cases apart.
        Tick();
        EXPECT_EQ(H().m_nFireState, c.state) << c.y;
    }
}

}  // namespace
