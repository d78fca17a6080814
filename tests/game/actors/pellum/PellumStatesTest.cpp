// The per-tick handlers of the weapon and movement-utility states over the weapon fixture (a
// 64 x 64 unit landscape with a floor below y 8, the weapon manager with its pools): the fire
// punch's blows and its roof, the blow torch's flame, the drill's bites, the parachute's fall
// limits and landing, the jet pack's push, brake and fuel gauge, a weapon going off and the
// kamikaze ride's end; and, in the actor world, the girders and their ammunition.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AStarMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/hud/HudMan.h"
#include "game/match/StatsMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "src/core/math/XMath.h"
#include "tests/game/actors/ActorTest.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

using K = WeaponKind;

class PellumStatesTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        m_pellums.emplace();
        for (int32_t i = 0; i < 3; ++i) AddTestPellum(*m_pellums, 0);
        m_pellums->SelectPellum(0);
        for (uint32_t i = 0; i < 3; ++i) P(i).m_Rec.m_uNow.v = m_now;
    }
    void TearDown() override
    {
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        WeaponTest::TearDown();
    }
    Pellum& P(uint32_t n = 0) { return *m_pellums->GetPellum(n); }
    void Tick(uint32_t n = 0)
    {
        m_now += 20;
        P(n).Update(m_now);
    }
    // Still at (x, y), weightless and without drag, so that a tick's velocity is the handler's.
    void Place(Pellum& p, float x, float y, uint32_t state)
    {
        p.SetPositionXY(true, x, y);
        const float still[3] = {0, 0, 0};
        p.SetVelocity(still);
        p.SetState(state);
        p.GetState().gravityScale.v = 0;
        p.GetState().drag.v = 0;
    }

    std::optional<PellumMan> m_pellums;
    HudMan m_hud;
    uint32_t m_now = 1000;
};

// Both creatures in front of the fist: the first gets the push with x halved and y x 1.5, the
// second the push changed twice; each the whole damage.
TEST_F(PellumStatesTest, AFirePunchPushesTheSecondCreatureWithThePushChangedTwice)
{
    WeaponInfo& info = *W().GetWeaponInfo(K::FirePunch);
    info.m_Round.m_fMinPush = 30, info.m_Round.m_fMaxPush = 80, info.m_Round.m_fMaxDamage = 30.75f;
    Place(P(0), 20, 8, PELLUM_STATE_IDLE);
    P(0).m_Rec.m_nFacing.v = 1;
    Place(P(1), 22, 8, PELLUM_STATE_IDLE);
    Place(P(2), 23, 8, PELLUM_STATE_IDLE);
    P(0).StartFirePunch();
    EXPECT_EQ(P(0).GetVelocity()[1], 100.0f);
    EXPECT_EQ(P(0).GetStateWord(), PELLUM_STATE_FIRE_PUNCH);
    Tick();
    float s, c;
    XMath::SinCos(3.14159265f / 4.0f, s, c);
    const float* v1 = P(1).GetVelocity();
    const float* v2 = P(2).GetVelocity();
    EXPECT_NEAR(v1[0], c * 80.0f * 0.5f * 0.68f, 1e-4f);
    EXPECT_NEAR(v2[0], c * 80.0f * 0.25f * 0.68f, 1e-4f);
    EXPECT_NEAR(v2[1] - v1[1], s * 80.0f * (2.25f - 1.5f) * 0.68f, 1e-3f) << "the same gravity on both";
    EXPECT_EQ(P(1).GetStateWord(), PELLUM_STATE_BLASTED);
    EXPECT_EQ(P(1).GetPendingDamage(), 30);
    EXPECT_EQ(P(2).GetPendingDamage(), 30);
}

// A blast ends the fire punch's rise and the blow torch it catches the creature in; a creature
// blasted out of anything else leaves them in play.
TEST_F(PellumStatesTest, ABlastStopsTheFirePunchAndTheBlowTorchItCatches)
{
    const struct {
        uint32_t pool, state;
        bool stops;
    } cases[] = {
        {WeaponMan::kFirePunch, PELLUM_STATE_FIRE_PUNCH, true},
        {WeaponMan::kBlowTorch, PELLUM_STATE_BLOWTORCH, true},
        {WeaponMan::kFirePunch, PELLUM_STATE_IDLE, false},
        {WeaponMan::kBlowTorch, PELLUM_STATE_WALKING, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pool << " " << c.state);
        Place(P(0), 20, 8, PELLUM_STATE_IDLE);
        Round& round = *W().GetPoolRound(c.pool);
        const float at[3] = {20, 10, 0};
        round.Launch(m_now, at, true, false);
        P(0).SetState(c.state);
        ASSERT_TRUE(round.IsInPlay());
        const float push[3] = {5, 5, 0};
        P(0).Blast(push, false);
        EXPECT_EQ(P(0).GetStateWord(), PELLUM_STATE_BLASTED);
        EXPECT_EQ(round.IsInPlay(), !c.stops);
        if (round.IsInPlay()) round.RemoveFromPlay();
    }
}

struct RoofCase {
    float y;
    bool rises;
};
// A cavern 64 high: the roof test is y + 2 >= 64 - 6 (body size 1).
const RoofCase kRoofCases[] = {{56.0f, false}, {55.5f, true}, {30.0f, true}};

TEST_F(PellumStatesTest, AFirePunchAtACavernsRoofDoesNotRiseAndEndsTheNextTick)
{
    m_land.SetFlags(m_land.GetFlags() | LANDSCAPE_CAVERN);
    for (const RoofCase& c : kRoofCases) {
        Place(P(0), 20, c.y, PELLUM_STATE_IDLE);
        P(0).StartFirePunch();
        EXPECT_EQ(P(0).GetVelocity()[1], c.rises ? 100.0f : 0.0f) << c.y;
        Tick();
        // Risen by 2, the fist 4 higher: only far from the roof does it go on.
        EXPECT_EQ(P(0).GetStateWord(), c.y < 50 ? PELLUM_STATE_FIRE_PUNCH : PELLUM_STATE_FALLING) << c.y;
    }
}

struct TorchCase {
    float aim, used;
};
// Upwards aims shrink by a sixth, downwards ones grow by 0.37777779.
const TorchCase kTorchCases[] = {{30.0f, 25.0f}, {-30.0f, -41.333334f}, {0.0f, 0.0f}};

TEST_F(PellumStatesTest, TheBlowTorchFlameFollowsTheScaledAim)
{
    for (const TorchCase& c : kTorchCases) {
        Place(P(0), 20, 8, PELLUM_STATE_IDLE);
        P(0).m_Rec.m_nFacing.v = 1;
        P(0).StartBlowTorch();
        P(0).m_Rec.m_fAimAngle.v = c.aim;
        Tick();
        float s, cs;
        XMath::SinCos(c.used * 0.017453292f, s, cs);
        const float* flame = W().GetPoolRound(WeaponMan::kBlowTorch)->GetPosition();
        // A ramp of 0.1 after the first tick.
        EXPECT_NEAR(flame[0] - 20.0f, 0.1f * 3.5f * (cs - s), 1e-4f) << c.aim;
        EXPECT_NEAR(flame[1] - 8.0f, 0.1f * 3.5f * (cs + s) + 0.9f * 3.5f, 1e-4f) << c.aim;
        P(0).EndBlowTorch();
    }
}

struct DrillCase {
    int32_t pending, after;
};
// A bite of 2 never lifts pending damage above 50.
const DrillCase kDrillCases[] = {{0, 2}, {48, 50}, {49, 50}, {50, 50}, {60, 60}};

TEST_F(PellumStatesTest, TheDrillBitesEveryThirdTickAndStopsPendingDamageAt50)
{
    W().m_nDrillParamA = 1, W().m_nDrillParamB = 2, W().m_fDrillParamC = 3.5f;
    Pellum& driller = P(0);
    Pellum& next = P(1);
    for (const DrillCase& c : kDrillCases) {
        Place(driller, 20, 8, PELLUM_STATE_DRILLING);
        driller.SetState(PELLUM_STATE_DRILLING, 2);
        driller.m_Rec.m_uStateTime.v = m_now + 100000;
        driller.m_Rec.m_nDrillTicks.v = 0;
        Place(next, 21, 8, PELLUM_STATE_IDLE);
        next.GetState().pendingDamage.v = c.pending;
        Tick();
        Tick();
        EXPECT_EQ(next.GetPendingDamage(), c.pending) << "no bite yet " << c.pending;
        Tick();
        EXPECT_EQ(next.GetPendingDamage(), c.after) << c.pending;
        EXPECT_EQ(driller.m_Rec.m_nDrillTicks.v, 0u);
    }
}

struct ChuteCase {
    float steerY, vy, vyAfter;
};
// Steered down the limit is 6, else 3; the excess is braked at 2 x 0.02 a tick (after the
// steering's own push).
const ChuteCase kChuteCases[] = {
    {0.0f, -10.0f, -10.0f + 7.0f * 0.04f},
    {-0.3f, -10.0f, -10.3f + 4.3f * 0.04f},
    {0.3f, -2.0f, -1.7f},
};

TEST_F(PellumStatesTest, TheParachuteLimitsTheFallAndClosesAfterAStillTick)
{
    for (const ChuteCase& c : kChuteCases) {
        Place(P(0), 20, 40, PELLUM_STATE_PARACHUTE);
        const float v[3] = {0, c.vy, 0};
        P(0).SetVelocity(v);
        P(0).m_Rec.m_vChuteSteer.v = {{0, c.steerY, 0}};
        Tick();
        EXPECT_EQ(P(0).GetStateWord(), PELLUM_STATE_PARACHUTE) << c.steerY;
        EXPECT_NEAR(P(0).GetVelocity()[1], c.vyAfter, 1e-4f) << c.steerY;
    }
    Place(P(0), 20, 40, PELLUM_STATE_PARACHUTE);
    P(0).m_Rec.m_vChuteSteer.v = {{0, 0, 0}};
    P(0).SetResting(false);
    Tick();
    EXPECT_TRUE(P(0).GetFlags() & PF_ON_GROUND);
    // The closing clip first; the tick after it the parachute is gone.
    EXPECT_TRUE(P(0).GetFlags() & PF_CHUTE_CLOSING);
    Tick();
    EXPECT_NE(P(0).GetStateWord(), PELLUM_STATE_PARACHUTE);
}

// On the ground the jet pack pushes up to 20; in the air with no thrust x it brakes vx by 2 %;
// thrust that would pass 70 is not given; the gauge shows 99 and less.
TEST_F(PellumStatesTest, TheJetPackPushesBrakesAndShowsItsFuel)
{
    Place(P(0), 20, 8, PELLUM_STATE_JETPACK);
    P(0).m_Rec.m_nJetFuel.v = 99;
    Tick();
    EXPECT_FLOAT_EQ(P(0).GetVelocity()[1], 20.0f);
    EXPECT_TRUE(m_pellums->IsCountdownShown());
    EXPECT_EQ(m_pellums->m_State.m_nCountdownValue.v, 99);

    Place(P(0), 20, 40, PELLUM_STATE_JETPACK);
    P(0).m_Rec.m_nJetFuel.v = 100;
    const float v[3] = {10, 69.5f, 0};
    P(0).SetVelocity(v);
    P(0).m_Rec.m_fJetThrustX.v = 0, P(0).m_Rec.m_fJetThrustY.v = 1.0f;
    Tick();
    EXPECT_FLOAT_EQ(P(0).GetVelocity()[0], 9.8f);
    EXPECT_FLOAT_EQ(P(0).GetVelocity()[1], 69.5f);
    EXPECT_FALSE(m_pellums->IsCountdownShown());

    const float slower[3] = {0, 60, 0};
    P(0).SetVelocity(slower);
    // The pad with no button held took the thrust away after the tick before.
    P(0).m_Rec.m_fJetThrustX.v = 2.0f, P(0).m_Rec.m_fJetThrustY.v = 1.0f;
    Tick();
    EXPECT_FLOAT_EQ(P(0).GetVelocity()[0], 2.0f);
    EXPECT_FLOAT_EQ(P(0).GetVelocity()[1], 61.0f);

    P(0).m_Rec.m_nJetFuel.v = 0;
    Tick();
    EXPECT_EQ(P(0).GetStateWord(), PELLUM_STATE_FALLING);
}

struct WeaponUseCase {
    int32_t fireState, kind;
    uint32_t stateAfter;
    bool chosenAfter;
};
const WeaponUseCase kWeaponUseCases[] = {
    {kWeaponFiring, K::Bazooka, PELLUM_STATE_USING_WEAPON, true},
    {kWeaponPoweringUp, K::Bazooka, PELLUM_STATE_USING_WEAPON, true},
    {kWeaponLastShotDone, K::Bazooka, PELLUM_STATE_IDLE, true},
    {kWeaponLastShotDone, K::Sheep, PELLUM_STATE_IDLE, false},
    {kWeaponLastShotDone, K::SuperSheep, PELLUM_STATE_IDLE, false},
    {kWeaponLastShotDone, K::BuffaloOfLies, PELLUM_STATE_IDLE, false},
};

TEST_F(PellumStatesTest, UsingAWeaponReturnsToIdleWhenTheWeaponIsDone)
{
    for (const WeaponUseCase& c : kWeaponUseCases) {
        Place(P(0), 20, 8, PELLUM_STATE_USING_WEAPON);
        P(0).SetFlags(PF_WEAPON_CHOSEN);
        P(0).ClearFlags(PF_WEAPON_ANIM);
        W().m_pWeapon->m_nFireState = c.fireState;
        W().m_pWeapon->m_nKind = c.kind;
        Tick();
        EXPECT_EQ(P(0).GetStateWord(), c.stateAfter) << c.fireState << " " << c.kind;
        EXPECT_EQ((P(0).GetFlags() & PF_WEAPON_CHOSEN) != 0, c.chosenAfter) << c.kind;
        EXPECT_EQ((P(0).GetFlags() & PF_WEAPON_ANIM) != 0, c.fireState == kWeaponFiring) << c.kind;
    }
}

// Without its round in play the ride ends at once: out of play, no health, no gravestone.
TEST_F(PellumStatesTest, TheKamikazeRiderLeavesWithoutExplosionOrGravestone)
{
    Place(P(0), 20, 8, PELLUM_STATE_IDLE);
    P(0).StartKamikaze();
    EXPECT_EQ(P(0).GetStateWord(), PELLUM_STATE_KAMIKAZE);
    Tick();
    EXPECT_FALSE(P(0).IsActive());
    EXPECT_EQ(P(0).GetHealth(), 0);
    EXPECT_EQ(P(0).GetPendingDamage(), 0);
    EXPECT_EQ(P(0).GetStateWord(), PELLUM_STATE_IDLE);
    const CollisionRecord* grave = P(0).GetGravestone()->GetCollisionRecord();
    EXPECT_FALSE(grave && grave->bEnabled);
}

// The actor world: teams, turn logic and statistics.
class PellumGirderTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(256, 128);
        Paint(0, 100, 256, 28, 255);
        m_land.FlushCellChanges();
        Start();
        m_world->m_pellums.SelectPellum(0);
    }
    Pellum& P() { return *m_world->m_pellums.GetPellum(0); }
    // One coloured girder shape of 8 x 2 pixels, anchored in its middle.
    void OneGirderShape()
    {
        std::vector<uint8_t> bytes;
        for (uint32_t w : {1u, 0u, 8u, 2u, 4u, 1u})
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
        bytes.insert(bytes.end(), 16 * 3, 0x80);
        bytes.insert(bytes.end(), 16, 255);
        m_store->GetGirderShapes().Read(bytes.data(), bytes.size(), true);
    }
    int32_t& Ammo(int32_t kind) { return TeamLogic::GetInstance()->m_State.teams[0].anAmmo[kind]; }
    void Lay()
    {
        P().SetFlags(PF_GIRDER_VALID);
        P().m_Rec.m_Pad.v.uHeld = kPadFire;
        P().Update(m_now += 20);
        P().m_Rec.m_Pad.v.uHeld = 0;
        P().Update(m_now += 20);
    }
    uint32_t m_now = 1000;
};

// A bridge kit's five girders use one kit; five single girders five; each girder is queued for
// the restore's stamping, and the weapon panel opens only before a kit's first girder.
TEST_F(PellumGirderTest, ABridgeKitsFiveGirdersUseOneKitAndFiveSingleGirdersFive)
{
    Ammo(K::BridgeKit) = 2;
    Ammo(K::Girder) = 9;
    const uint32_t* stats = g_pStatsMan->TurnStats();
    const uint32_t a = stats[5], b = stats[6];
    const uint8_t queued = m_world->Turn().m_State.uStampCount;
    OneGirderShape();
    const uint32_t regions = m_land.GetStoredRegionCount();
    P().SetHeldModel(K::BridgeKit);
    P().StartGirder(5);
    EXPECT_EQ(P().GetGirdersLeft(), 5);
    for (int32_t g = 0; g < 5; ++g) {
        P().m_Rec.m_vGirderPos.v = {{20.0f + 8.0f * float(g), 40.0f, 0}};
        Lay();
        EXPECT_EQ(P().GetGirdersLeft(), 4 - g);
        // Stamped: the landscape under it kept for the stamp behind the landscape.
        EXPECT_EQ(m_land.GetStoredRegionCount(), regions + uint32_t(g) + 1) << g;
    }
    EXPECT_EQ(Ammo(K::BridgeKit), 1);
    EXPECT_EQ(stats[5], a + 10);
    EXPECT_EQ(stats[6], b + 3);
    EXPECT_NE(P().GetStateWord(), PELLUM_STATE_PLACING_GIRDER);
    EXPECT_TRUE(P().GetFlags() & PF_GIRDERS_USED);
    EXPECT_EQ(m_world->Turn().m_State.uStampCount, queued + 5);

    P().SetHeldModel(K::Girder);
    for (int32_t g = 0; g < 5; ++g) {
        P().StartGirder(1);
        P().m_Rec.m_vGirderPos.v = {{20.0f + 8.0f * float(g), 30.0f, 0}};
        Lay();
    }
    EXPECT_EQ(Ammo(K::Girder), 4);
    EXPECT_EQ(stats[5], a + 60);
    EXPECT_EQ(stats[6], b + 18);
}

// No girder where it does not fit: the spring sound, nothing laid.
TEST_F(PellumGirderTest, AnInvalidPlaceLaysNothing)
{
    Ammo(K::Girder) = 9;
    P().SetHeldModel(K::Girder);
    P().StartGirder(1);
    P().ClearFlags(PF_GIRDER_VALID);
    P().m_Rec.m_Pad.v.uHeld = kPadFire;
    P().Update(m_now += 20);
    EXPECT_EQ(P().GetGirdersLeft(), 1);
    EXPECT_EQ(Ammo(K::Girder), 9);
    EXPECT_EQ(P().m_nLastSpeech, 73);  // "pellumspring"
}

// The computer's flight: 30 a second on each axis towards the top node of its path, 0 on an
// axis within 0.6 of it; a node reached on both is popped and the next one taken in the same
// tick; with the path done it falls again. Crates on the way are collected.
TEST_F(PellumGirderTest, TheComputersJetPackFliesAt30ToEachNodeAndPopsItWithin06)
{
    TeamLogic::GetInstance()->m_State.teams[0].bComputer = 1;
    AStarMan* finder = AStarMan::GetInstance();
    AIStateStack& path = finder->m_Path;
    path.Reset();
    const int32_t first = 40, second = 45;
    float fx, fy, sx, sy;
    ASSERT_TRUE(finder->GetNodePosition(first, &fx, &fy) && finder->GetNodePosition(second, &sx, &sy));
    ASSERT_TRUE(path.Push(second) && path.Push(first));
    Pellum& p = P();
    p.SetState(PELLUM_STATE_JETPACK);
    p.m_Rec.m_nJetFuel.v = 200;
    p.GetState().gravityScale.v = 0;
    const struct {
        float dx, dy;
        int32_t top;
    } cases[] = {{-5.0f, 0.61f, first}, {3.0f, -0.59f, first}, {0.59f, -0.59f, second}};
    for (const auto& c : cases) {
        p.SetPositionXY(true, fx + c.dx, fy + c.dy);
        const float still[3] = {0, 0, 0};
        p.SetVelocity(still);
        p.Update(m_now += 20);
        const float tx = c.top == first ? fx : sx, ty = c.top == first ? fy : sy;
        const float* at = p.GetPosition();
        const float* v = p.GetVelocity();
        EXPECT_EQ(*path.Peek(0), c.top) << c.dx;
        EXPECT_EQ(v[0], std::fabs(tx - at[0]) < 0.6f ? 0.0f : std::copysign(30.0f, tx - at[0])) << c.dx;
        EXPECT_EQ(v[1], std::fabs(ty - at[1]) < 0.6f ? 0.0f : std::copysign(30.0f, ty - at[1])) << c.dx;
        EXPECT_EQ(p.GetState().gravityScale.v, 0.0f);
    }
    // At the last node the path is done.
    p.SetPositionXY(true, sx, sy);
    p.Update(m_now += 20);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(p.GetState().gravityScale.v, 1.0f);

    // A crate where the flight passes is collected (while the turn is on).
    m_world->Turn().m_State.uState = 4;
    CrateMan& crates = m_world->Crates();
    ASSERT_TRUE(crates.DropCrates(kCrateHealth, 1, false, 60.0f, 8.0f, 30.0f));
    Crate& crate = *crates.GetCrate(kCrateHealth, crates.m_State.m_nDropSlot.v);
    ASSERT_EQ(crate.GetCrateFlags() & 0xD, 1u);
    const float* c = crate.GetPosition();
    ASSERT_TRUE(path.Push(second));
    p.SetPositionXY(true, c[0], c[1]);
    p.Update(m_now += 20);
    EXPECT_NE(crate.GetCrateFlags() & 0xD, 1u);
    path.Reset();
    TeamLogic::GetInstance()->m_State.teams[0].bComputer = 0;
}

// The rider's health leaves the turn's health total as it goes; the phantom's trial ride
// changes no total.
TEST_F(PellumGirderTest, TheKamikazeRidersHealthLeavesTheTurnTotalButThePhantomsDoesNot)
{
    TurnLogic& turn = m_world->Turn();
    Pellum& p = P();
    p.GetState().health.v = 80;
    p.GetState().pendingDamage.v = 5;
    const int32_t before = turn.m_State.nHealthCounter;
    p.EndKamikaze();
    EXPECT_EQ(turn.m_State.nHealthCounter, before + 75);
    EXPECT_EQ(p.GetHealth(), 0);

    Pellum& other = *m_world->m_pellums.GetPellum(1);
    other.SetPhantom(true);
    other.GetState().health.v = 60;
    other.EndKamikaze();
    EXPECT_EQ(turn.m_State.nHealthCounter, before + 75);
    EXPECT_FALSE(other.IsActive());
    other.SetPhantom(false);
}

}  // namespace
