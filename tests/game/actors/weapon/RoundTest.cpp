// The round base: a flight that detonates on touching the floor at the tick's starting point,
// cuts its hole, parks and sleeps once its effect is over; the fuse; the firer's grace; the
// computer's wide bazooka; one water entry; the HUD countdown; the simulated mode and its
// scoring; the freeze's own mark; the orientation modes; the contact step-backs; the per-kind
// explosion; the guarded block.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/rounds/ProjectileRound.h"
#include "game/actors/weapon/direct/TotemRound.h"
#include "tests/game/actors/weapon/rounds/LitFlames.h"
#include "game/ai/AIShotTrial.h"
#include "game/data/logic/TeamLogic.h"
#include "game/world/WaterMan.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

using RoundTest = WeaponTest;

TEST_F(RoundTest, ABazookaShellFliesDetonatesOnTheFloorAtItsTicksStartParksAndSleepsAfterItsEffect)
{
    W().GetWeaponInfo(WeaponKind::Bazooka)->m_Round.m_fLandscapeCutRadius = 5;
    TestRound& r = MakeRound(WeaponKind::Bazooka);
    const float start[3] = {20, 14, 0};
    r.Launch(1000, start, false, false);
    r.SetVelocityXY(0, -150);
    EXPECT_TRUE(r.IsInPlay());
    EXPECT_NE(r.GetActivityId(), -1);
    EXPECT_EQ(W().GetActiveRound(), nullptr) << "a test round is no pool member";
    float before[2] = {};
    uint32_t t = 1000;
    while (r.IsInPlay() && t < 2000) {
        before[0] = r.GetPosition()[0], before[1] = r.GetPosition()[1];
        Step(r, t += 20);
    }
    ASSERT_FALSE(r.IsInPlay());
    const ExplosionMan::State& e = m_explosions->GetState();
    ASSERT_EQ(e.count.v, 1u);
    EXPECT_EQ(e.table[0].v.tracked.vPosition[0], before[0]);
    EXPECT_EQ(e.table[0].v.tracked.vPosition[1], before[1]) << "where the tick started, not the touching point";
    EXPECT_GT(before[1], 8.0f);
    // The hole: the floor's top pixel under the blast is clear.
    EXPECT_EQ(m_land.Pixel(int32_t(before[0] * 2), 112) >> 24, 0u);
    EXPECT_EQ(m_land.Pixel(10, 112) >> 24, 255u) << "away from it the floor stands";
    EXPECT_EQ(r.GetPosition()[0], -999.0f);
    EXPECT_EQ(r.GetPosition()[1], -999.0f);
    EXPECT_FALSE(r.GetCollisionRecord()->bEnabled);
    EXPECT_TRUE(r.IsResting());
    EXPECT_EQ(r.GetActivityId(), -1);
    EXPECT_FALSE(m_activities->HasActivity(0) && m_activities->GetActivityCount() > 1);
    const uint32_t end = r.GetRoundState().m_uEffectEndTime.v;
    EXPECT_EQ(end, t + 2000);
    Step(r, end);
    EXPECT_EQ(r.m_bSuspended, 0) << "asleep only after the effect's end";
    Step(r, end + 1);
    EXPECT_EQ(r.m_bSuspended, 1);
}

TEST_F(RoundTest, AFuseEqualToTheTimeFiresAndTheFuseSettingReplacesItForTheFuseWeapons)
{
    TestRound& grenade = MakeRound(WeaponKind::Grenade);
    const float high[3] = {20, 40, 0};
    grenade.Launch(500, high, false, false);
    EXPECT_EQ(grenade.GetRoundState().m_uFuseTime.v, 3500u) << "3 s of its own";
    grenade.GetState().gravityScale.v = 0;
    Step(grenade, 3499);
    EXPECT_TRUE(grenade.m_Fuses.empty());
    Step(grenade, 3500);
    EXPECT_EQ(grenade.m_Fuses, std::vector<uint32_t>{3500});
    EXPECT_EQ(grenade.GetRoundState().m_uFuseTime.v, 0u);
    Step(grenade, 9000);
    EXPECT_EQ(grenade.m_Fuses.size(), 1u) << "a fuse of 0 never fires";
    // The player's setting, for a weapon that takes it; a subround keeps its block's.
    W().m_State.m_nFuseSetting = 2;
    grenade.Launch(100, high, false, false);
    EXPECT_EQ(grenade.GetRoundState().m_uFuseTime.v, 2100u);
    TestRound& holy = MakeRound(WeaponKind::HolyHandGrenade);
    holy.Launch(100, high, false, false);
    EXPECT_EQ(holy.GetRoundState().m_uFuseTime.v, 0u) << "no fuse setting, no fuse of its own";
    TestRound& cluster = MakeRound(WeaponKind::ClusterBomb);
    cluster.Launch(100, high, false, true);
    EXPECT_EQ(cluster.GetRoundState().m_uFuseTime.v, 3100u);
}

TEST_F(RoundTest, TheFirerIsSparedUntilTwoUpdatesFindTheRoundClear)
{
    PellumMan pellums;
    Pellum& firer = AddTestPellum(pellums, 0);
    firer.SetPositionXY(true, 20, 20);
    pellums.SelectPellum(0);
    TestRound& r = MakeRound(WeaponKind::Bazooka);
    const float at[3] = {20, 20, 0};
    r.Launch(0, at, true, false);
    r.GetState().gravityScale.v = 0;
    r.SetVelocityXY(0, 0);
    const float reach = firer.GetBoundingRadius() + 0.25f;
    // Touching the firer does nothing while the grace lasts.
    r.OnCollide(&firer, r.GetVelocity());
    EXPECT_TRUE(r.IsInPlay());
    r.SetPositionXY(true, 20 + reach + 0.01f, 20);
    Step(r, 20);
    EXPECT_TRUE(r.GetRoundFlags() & RF_IGNORE_FIRER) << "one clear update";
    Step(r, 40);
    EXPECT_FALSE(r.GetRoundFlags() & RF_IGNORE_FIRER) << "the second";
    r.OnCollide(&firer, r.GetVelocity());
    EXPECT_FALSE(r.IsInPlay()) << "now it hits";
    RemoveTestPellums(pellums);
}

TEST_F(RoundTest, AComputerCreaturesBazookaShotIsFiveTimesAsWide)
{
    TeamLogic teams;
    teams.m_State.teamCount.uValue = 2;
    teams.m_State.teams[0].bComputer = 0;
    teams.m_State.teams[1].bComputer = 1;
    PellumMan pellums;
    AddTestPellum(pellums, 0);
    AddTestPellum(pellums, 1);
    const float at[3] = {20, 40, 0};
    struct Case {
        int32_t team, kind;
        bool sub;
        float radius;
    } cases[] = {{0, 0, false, 0.25f}, {1, 0, false, 1.25f}, {1, 0, true, 0}, {1, 2, false, 1}};
    for (const Case& c : cases) {
        pellums.SelectPellum(c.team);
        TestRound& r = MakeRound(c.kind);
        r.Launch(0, at, false, c.sub);
        EXPECT_NEAR(r.GetCollisionRecord()->fHalfWidth, c.radius * 0.70710677f, 1e-6f) << c.team << " " << c.kind;
        EXPECT_NEAR(r.GetCollisionRecord()->fRadius, c.radius, 1e-6f);
    }
    RemoveTestPellums(pellums);
}

TEST_F(RoundTest, OneWaterEntryPerLaunchWithOneDrawAndNoneWhenSimulated)
{
    WaterMan water;  // the level at 45
    TestRound& r = MakeRound(WeaponKind::Grenade);
    const float above[3] = {20, 46, 0};
    r.Launch(0, above, false, false);
    r.GetState().gravityScale.v = 0;
    const uint32_t draws = GetLogicRandom().GetCount();
    r.SetPositionXY(true, 20, 44);
    Step(r, 20);
    r.SetPositionXY(true, 20, 46);
    Step(r, 40);
    r.SetPositionXY(true, 20, 44);
    Step(r, 60);
    EXPECT_EQ(r.m_nWaterEntries, 1);
    EXPECT_TRUE(r.GetRoundFlags() & RF_IN_WATER);
    EXPECT_EQ(GetLogicRandom().GetCount(), draws + 1);
    r.SetRoundFlags(RF_SIMULATED);
    r.Launch(0, above, false, false);
    r.SetPositionXY(true, 20, 44);
    Step(r, 80);
    EXPECT_EQ(r.m_nWaterEntries, 2) << "the hook is called";
    EXPECT_EQ(GetLogicRandom().GetCount(), draws + 1) << "but draws nothing";
}

TEST_F(RoundTest, TheCountdownShowsWholeSecondsRoundedUpAtMostNinetyNine)
{
    TestRound& r = MakeRound(WeaponKind::Grenade);
    const float high[3] = {20, 40, 0};
    r.Launch(0, high, false, false);
    r.GetState().gravityScale.v = 0;
    struct Case {
        uint32_t fuse, now;
        int32_t shown;
    } cases[] = {{3000, 500, 3}, {3000, 1000, 3}, {3000, 1001, 2}, {3000, 2999, 1}, {200000, 0, 99}, {99000, 1000, 99}};
    for (const Case& c : cases) {
        r.GetRoundState().m_uFuseTime.v = c.fuse;
        Step(r, c.now);
        EXPECT_TRUE(W().m_State.m_bCountdownShown);
        EXPECT_EQ(W().m_State.m_nCountdownValue, c.shown) << c.fuse << " " << c.now;
        EXPECT_EQ(W().m_State.m_vCountdownPos[1], r.GetPosition()[1] + 10);
    }
    // Without a fuse it is hidden, but a mine or a magnet leaves another round's countdown alone.
    r.GetRoundState().m_uFuseTime.v = 0;
    Step(r, 3100);
    EXPECT_FALSE(W().m_State.m_bCountdownShown);
    W().ShowCountdown();
    for (int32_t kind : {WeaponKind::Mine, WeaponKind::Electromagnet}) {
        TestRound& quiet = MakeRound(kind);
        quiet.Launch(0, high, false, false);
        W().ShowCountdown();
        quiet.GetState().gravityScale.v = 0;
        quiet.GetRoundState().m_uFuseTime.v = 0;
        Step(quiet, 3200);
        EXPECT_TRUE(W().m_State.m_bCountdownShown) << kind;
    }
    // A bomblet shows none.
    TestRound& bomblet = MakeRound(WeaponKind::ClusterBomb);
    W().HideCountdown();
    bomblet.Launch(0, high, false, true);
    Step(bomblet, 20);
    EXPECT_FALSE(W().m_State.m_bCountdownShown);
}

TEST_F(RoundTest, ASimulatedRoundChangesNothingButItsTrialRecord)
{
    // Two bodies in reach of the blast and a third beyond it.
    RecordingBody* nearBody = Body(kCollideCreature, 0xFFFF, 24, 20);
    RecordingBody* farBody = Body(kCollideCreature, 0xFFFF, 60, 60);
    TestRound& r = MakeRound(WeaponKind::Dynamite);
    AIShotTrial trial;
    r.SetRoundFlags(RF_SIMULATED);
    r.SeedRandom(7);
    const float at[3] = {20, 20, 0};
    W().m_State.m_nActiveKind = 22;
    r.Launch(0, at, true, false);
    r.SetSimulationRecord(&trial);
    EXPECT_EQ(r.GetActivityId(), -1);
    EXPECT_EQ(W().m_State.m_nActiveKind, 22) << "no active round";
    EXPECT_FALSE(r.GetRoundFlags() & RF_MODEL_SHOWN);
    EXPECT_STREQ(r.m_Name.c_str(), " (simulated)");
    r.Launch(0, at, true, false);
    EXPECT_STREQ(r.m_Name.c_str(), " (simulated)") << "the suffix once";
    r.SetSimulationRecord(&trial);
    W().HideCountdown();
    Step(r, 20);
    EXPECT_FALSE(W().m_State.m_bCountdownShown) << "no HUD countdown";
    const uint32_t draws = GetLogicRandom().GetCount();
    const int32_t activities = m_activities->GetActivityCount();
    W().m_pWeapon->m_nLiveRounds = 1;
    r.GetState().previous.v = {{20, 20, 0}};
    r.Detonate();
    r.Detonate();
    EXPECT_EQ(m_explosions->GetState().count.v, 0u);
    EXPECT_EQ(m_activities->GetActivityCount(), activities);
    EXPECT_EQ(GetLogicRandom().GetCount(), draws);
    EXPECT_TRUE(LitFlames(W()).empty()) << "a trial lights no fires";
    ASSERT_EQ(trial.m_aHits[0].pEntity, nearBody);
    EXPECT_EQ(trial.m_aHits[1].pEntity, nullptr) << "one slot for the body, whatever the blasts";
    // The blast at (20, 20) on a body 4 away: inner 7, so the full 70 twice and the push of
    // the second.
    EXPECT_EQ(trial.m_aHits[0].fDamage, 140.0f);
    EXPECT_GT(trial.m_aHits[0].vPush.x, 0.0f);
    (void)farBody;
    EXPECT_EQ(nearBody->GetPendingDamage(), 0);
    EXPECT_EQ(r.GetRoundState().m_uEffectEndTime.v, 0u) << "no effect";
    // Leaving play: the end point, the done mark, the live count untouched.
    r.SetPositionXY(true, 21, 22);
    EXPECT_TRUE(r.SimulateStep(20));
    EXPECT_FALSE(r.IsInPlay());
    EXPECT_EQ(trial.m_vEnd.x, 21.0f);
    EXPECT_EQ(trial.m_vEnd.y, 22.0f);
    EXPECT_TRUE(r.GetRoundFlags() & RF_SIM_DONE);
    EXPECT_FALSE(r.GetRoundFlags() & RF_SIMULATED) << "no member stays in play simulated";
    EXPECT_EQ(W().m_pWeapon->m_nLiveRounds, 1);
    EXPECT_EQ(W().m_State.m_nActiveKind, 22);
}

TEST_F(RoundTest, FiveScoredSlotsAtMost)
{
    std::vector<RecordingBody*> bodies;
    for (int i = 0; i < 6; ++i) bodies.push_back(Body(kCollideCreature, 0xFFFF, 16 + 2.0f * float(i), 30));
    TestRound& r = MakeRound(WeaponKind::Grenade);
    AIShotTrial trial;
    r.SetRoundFlags(RF_SIMULATED);
    const float at[3] = {20, 30, 0};
    r.Launch(0, at, true, false);
    r.SetSimulationRecord(&trial);
    r.Explode();
    for (const AIShotTrial::Hit& h : trial.m_aHits) EXPECT_NE(h.pEntity, nullptr);
    r.RemoveFromPlay();
}

TEST_F(RoundTest, TheFreezeWakesOnlyWhatItPutToSleep)
{
    TestRound& awake = MakeRound(WeaponKind::Mine);
    TestRound& asleep = MakeRound(WeaponKind::Mine);
    awake.Wake();
    asleep.Sleep();
    for (TestRound* r : {&awake, &asleep}) r->Freeze();
    EXPECT_EQ(awake.m_bSuspended, 1);
    EXPECT_EQ(awake.GetRoundState().m_bFrozen.v.v, 1);
    EXPECT_EQ(asleep.GetRoundState().m_bFrozen.v.v, 0);
    awake.Freeze();
    EXPECT_EQ(awake.GetRoundState().m_bFrozen.v.v, 1) << "a second freeze keeps the mark";
    for (TestRound* r : {&awake, &asleep}) r->Unfreeze();
    EXPECT_EQ(awake.m_bSuspended, 0);
    EXPECT_EQ(awake.GetRoundState().m_bFrozen.v.v, 0);
    EXPECT_EQ(asleep.m_bSuspended, 1);
}

TEST_F(RoundTest, TheOrientationModes)
{
    struct Case {
        int32_t kind;  // its block's mode: Dynamite 0, Grenade 2, Bazooka 3
        float vx, vy, startAngle, dx;
        float angle;
    } cases[] = {
        {WeaponKind::Dynamite, 10, 0, 1.0f, 1, 0},
        // Rolling: 0.5 x 18.849556 x 0.02 = 0.18849556 a unit; right turns it down.
        {WeaponKind::Grenade, 10, 0, 1.0f, 2, 1.0f - 2 * 0.18849556f},
        {WeaponKind::Grenade, -10, 0, 1.0f, 2, 1.0f + 2 * 0.18849556f},
        {WeaponKind::Grenade, 10, 0, -3.1f, 1, -3.1f - 0.18849556f + 6.2831855f},
        {WeaponKind::Grenade, -10, 0, 3.1f, 1, 3.1f + 0.18849556f - 6.2831855f},
        {WeaponKind::Grenade, 0, 0, 1.0f, 1, 1.0f},
        // Along the velocity: facing (-cos a, -sin a) points along v.
        {WeaponKind::Bazooka, -10, 0, 1.0f, 1, 0},
        {WeaponKind::Bazooka, 0, -10, 1.0f, 1, 1.5707964f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.vx << " " << c.startAngle);
        TestRound& r = MakeRound(c.kind);
        const float at[3] = {20, 30, 0};
        r.Launch(0, at, false, false);
        r.GetState().previous.v = {{20, 30, 0}};
        r.SetPositionXY(true, 20 + c.dx, 30);
        r.SetOrientationXYZ(false, 0, 0, c.startAngle);
        r.SetVelocityXY(c.vx, c.vy);
        r.UpdateOrientation();
        EXPECT_NEAR(r.GetOrientation()[2], c.angle, 2e-3f);
        if (c.kind == WeaponKind::Bazooka) {
            float s, co;
            XMath::SinCos(r.GetOrientation()[2], s, co);
            const float len = std::sqrt(c.vx * c.vx + c.vy * c.vy);
            EXPECT_NEAR(-co, c.vx / len, 3e-3f);
            EXPECT_NEAR(-s, c.vy / len, 3e-3f);
        }
    }
}

TEST_F(RoundTest, AContactStepsBackToTheTouchingPoint)
{
    // Against a body: quarter steps along the velocity until the records overlap, then one back.
    RecordingBody* wall = Body(kCollideCrate, 0xFFFF, 30, 30, 1, 1);
    TestRound& r = MakeRound(WeaponKind::Grenade);  // radius 1, no impact
    const float at[3] = {25, 30, 0};
    r.Launch(0, at, false, false);
    const float v[3] = {10, 0, 0};
    r.OnCollide(wall, v);
    // The records touch when the centres are 1 + 1.4142135 apart: 30 - 2.4142135 = 27.586,
    // reached on the 11th quarter step (27.75), so the round stands at 27.5.
    EXPECT_EQ(r.GetPosition()[0], 27.5f);
    EXPECT_EQ(r.GetPosition()[1], 30.0f);
    // No step overlaps: it stays where it was.
    r.SetPositionXY(true, 10, 30);
    const float up[3] = {0, 1, 0};
    r.OnCollide(wall, up);
    EXPECT_EQ(r.GetPosition()[0], 10.0f);
    EXPECT_EQ(r.GetPosition()[1], 30.0f);
    // Against the landscape, in steps of the smaller cell side (16 pixels x 0.5 = 8 units): from
    // y 30 moving down 1000 a second (20 units this tick), the third step reaches the floor's
    // top at 8 and the round stands one step back at 14.
    r.SetPositionXY(true, 20, 30);
    const float down[3] = {0, -1000, 0};
    r.OnCollide(nullptr, down);
    EXPECT_EQ(r.GetPosition()[0], 20.0f);
    EXPECT_EQ(r.GetPosition()[1], 14.0f);
    // Too slow for a step: nothing moves.
    const float slow[3] = {0, -100, 0};
    r.OnCollide(nullptr, slow);
    EXPECT_EQ(r.GetPosition()[1], 14.0f);
    // A velocity no number gives takes no steps and does not stall.
    const float wild[3] = {std::numeric_limits<float>::quiet_NaN(), 1e30f, 0};
    r.OnCollide(wall, wild);
    r.OnCollide(nullptr, wild);
    EXPECT_TRUE(std::isfinite(r.GetPosition()[0]));
}

// The damage cap of each kind's explosions: a body at the blast's centre that has the cap less
// one pending ends at the cap; without a cap it takes the kind's full damage.
TEST_F(RoundTest, TheExplosionOfEachKindAndItsFires)
{
    struct Case {
        int32_t kind;
        int32_t pendingBefore, pendingAfter;
    } cases[] = {{3, 49, 50}, {4, 149, 150}, {6, 49, 50}, {35, 49, 50}, {20, 29, 30}, {21, 9, 10}, {0, 0, 30}, {17, 29, 89}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RecordingBody* body = Body(kCollideCreature, 0xFFFF, 20, 20);
        body->AddDamage(c.pendingBefore);
        TestRound& r = MakeRound(c.kind);
        const float at[3] = {20, 20, 0};
        r.Launch(0, at, false, false);
        r.GetState().previous.v = {{20, 20, 0}};
        r.Detonate();
        EXPECT_EQ(body->GetPendingDamage(), c.pendingAfter);
        body->Shutdown();
    }
    // The cluster and banana bombs push nothing already as fast as their round's and subround's
    // pushes together (10 + 10, 80 + 20).
    for (auto [kind, limit] : {std::pair{WeaponKind::ClusterBomb, 20.0f}, std::pair{WeaponKind::BananaBomb, 100.0f}}) {
        for (float speed : {limit - 1, limit}) {
            RecordingBody* body = Body(kCollideCreature, 0xFFFF, 22, 20);
            body->GetState().velocity.v = {{0, speed, 0}};
            TestRound& r = MakeRound(kind);
            const float at[3] = {20, 20, 0};
            r.Launch(0, at, false, false);
            r.GetState().previous.v = {{20, 20, 0}};
            r.Detonate();
            EXPECT_EQ(body->GetVelocity()[0] == 0.0f, speed >= limit) << kind << " at " << speed;
            body->Shutdown();
        }
    }
    // Of the kinds above only the napalm strike lit fires: its 3 of lifespan 1 (no turn
    // logic: the turn counter is 0).
    const std::vector<Flame*> napalm = LitFlames(W());
    ASSERT_EQ(napalm.size(), 3u);
    for (const Flame* f : napalm) EXPECT_EQ(f->GetFlameBlock().m_uLastTurn, 1u);
    for (Flame* f : napalm) f->Extinguish();
    // The petrol bomb lights its 6 fires with the round block's code 105, also for its
    // subround, on a fifth of its velocity: the first 60 - 120 / 7 degrees right of straight up.
    TestRound& petrol = MakeRound(WeaponKind::PetrolBomb);
    const float at[3] = {20, 20, 0};
    petrol.Launch(0, at, false, true);
    petrol.SetVelocityXY(10, -20);
    petrol.Explode();
    const std::vector<Flame*> lit = LitFlames(W());
    ASSERT_EQ(lit.size(), 6u);
    std::vector<uint32_t> turns;
    for (const Flame* f : lit) turns.push_back(f->GetFlameBlock().m_uLastTurn);
    EXPECT_EQ(turns, (std::vector<uint32_t>{2, 5, 5, 2, 5, 5}));
    const float* v = lit[0]->GetVelocity();
    EXPECT_NEAR(std::atan2(v[1] + 4.0f, v[0] - 2.0f) * 57.29578f, 90.0f - 60.0f + 120.0f / 7.0f, 0.05f);
}

TEST_F(RoundTest, MinesAndTotemsAreNeverSleptByTheBase)
{
    for (int32_t kind : {WeaponKind::Mine, WeaponKind::Totem, WeaponKind::Grenade}) {
        TestRound& r = MakeRound(kind);
        const float at[3] = {20, 30, 0};
        r.Launch(0, at, false, false);
        r.RemoveFromPlay();
        Step(r, 20);
        EXPECT_EQ(r.m_bSuspended, kind == WeaponKind::Grenade ? 1 : 0) << kind;
    }
}

TEST_F(RoundTest, TheGuardedBlockRoundTripsAndABadOneIsRefused)
{
    TestRound& r = MakeRound(WeaponKind::Grenade);
    const float at[3] = {20, 30, 0};
    r.Launch(1234, at, true, false);
    const uint32_t size = r.GetStateSize();
    EXPECT_EQ(size, 116u + 284u + 1u);
    std::vector<uint8_t> a(size), b(size);
    ASSERT_EQ(r.SaveState(a.data()), size);
    // Hand-read: the launch point between its guards, the fuse at 20 + 4, the flags at 104 + 4.
    uint32_t word;
    std::memcpy(&word, a.data(), 4);
    EXPECT_EQ(word, 0xC01EE10Cu);
    float x;
    std::memcpy(&x, a.data() + 4, 4);
    EXPECT_EQ(x, 20.0f);
    std::memcpy(&word, a.data() + 24, 4);
    EXPECT_EQ(word, 1234u + 3000u);
    std::memcpy(&word, a.data() + 108, 4);
    EXPECT_EQ(word, RF_IN_PLAY | RF_IGNORE_FIRER | RF_COUNTDOWN | RF_MODEL_SHOWN);
    TestRound& other = MakeRound(WeaponKind::Grenade);
    EXPECT_TRUE(other.CheckState(a.data()));
    EXPECT_EQ(r.LoadState(a.data()), size);
    ASSERT_EQ(r.SaveState(b.data()), size);
    EXPECT_EQ(a, b);

    struct Case {
        const char* what;
        uint32_t offset, value;
    } cases[] = {
        {"a guard", 16, 0},
        {"an unknown flag bit", 108, RF_IN_PLAY | 0x200},
        {"a freeze mark of 2", 96, 2},
        {"a firer clear count of 3", 72, 3},
        {"a launch point not a number", 8, 0x7FC00000u},
        {"an out-of-play height at infinity", 84, 0x7F800000u},
        {"a collision index past the table", 116 + 252, 320},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = a;
        std::memcpy(bad.data() + c.offset, &c.value, 4);
        EXPECT_FALSE(other.CheckState(bad.data())) << c.what;
    }
}

}  // namespace
