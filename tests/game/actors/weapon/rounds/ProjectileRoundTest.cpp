// The projectiles: the grenade that stops and sinks in the water and never explodes there, the
// rocket that skims off the water at a shallow angle and sinks otherwise, the bomblets' fan and
// grace, the one rest speech of a launch, the trial's bounces, and the blocks' refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/rounds/ProjectileRound.h"
#include "game/ai/AIShotTrial.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

class ProjectileRoundTest : public WeaponTest {
protected:
    // The round launched at (x, y) with the velocity, not firing from a creature.
    void Launch(Round& r, float x, float y, float vx, float vy)
    {
        const float at[3] = {x, y, 0}, v[3] = {vx, vy, 0};
        r.Launch(1000, at, false, false);
        r.SetVelocity(v);
    }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }
};

TEST_F(ProjectileRoundTest, AGrenadeInTheWaterStopsSinksAtHalfGravityAndNeverExplodes)
{
    Round& g = *W().m_pGrenadeRound;
    Launch(g, 20, 30, 30, -40);
    g.SetRoundFlags(RF_IN_WATER);
    g.OnEnterWater();
    EXPECT_EQ(g.GetVelocity()[0], 0.0f);
    EXPECT_EQ(g.GetVelocity()[1], 0.0f);
    EXPECT_EQ(g.GetState().gravityScale.v, 0.5f);
    g.OnFuseExpired(4000);
    EXPECT_FALSE(g.IsInPlay()) << "the fuse only takes it out of play";
    EXPECT_EQ(Explosions(), 0u);
    // Out of the water it explodes as ever.
    Launch(g, 20, 30, 0, 0);
    g.OnFuseExpired(4000);
    EXPECT_EQ(Explosions(), 1u);
}

TEST_F(ProjectileRoundTest, ARocketSkimsAboveOneAndAHalfAndSinksOtherwise)
{
    BazookaRound& r = static_cast<BazookaRound&>(*W().m_pBazookaRound);
    const struct {
        float vx, vy;
        bool skims;
        float outX, outY, gravity;
    } cases[] = {
        {60, -30, true, 60, 30, 1.0f},
        {-45, -30, false, -9, -0.6f, 0.5f},  // exactly 1.5: sinks
        {10, -30, false, 2, -0.6f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vx);
        Launch(r, 20, 30, c.vx, c.vy);
        r.SetRoundFlags(RF_IN_WATER);
        r.OnEnterWater();
        EXPECT_EQ(r.HasSkimmed(), c.skims);
        EXPECT_NEAR(r.GetVelocity()[0], c.outX, 1e-4f);
        EXPECT_NEAR(r.GetVelocity()[1], c.outY, 1e-4f);
        EXPECT_EQ(r.GetState().gravityScale.v, c.gravity);
        if (!c.skims) {
            EXPECT_EQ(r.GetState().windFactor.v, 0.0f);
        }
        // A sunk rocket does not explode; a skimmed one still can.
        const uint32_t before = Explosions();
        r.Detonate();
        EXPECT_EQ(Explosions(), before + (c.skims ? 1u : 0u));
        r.RemoveFromPlay();
    }
}

TEST_F(ProjectileRoundTest, BombletsFanOutUpwardsWithTwoDrawsEachAndPassThroughAtFirst)
{
    WeaponInfo& info = *W().GetWeaponInfo(WeaponKind::ClusterBomb);
    info.m_nNumSubrounds = 3;
    info.m_fSubroundMinSpeed = info.m_fSubroundMaxSpeed = 50.0f;
    // The bomb's own blast pushes nothing, so that the bomblets keep their launch.
    info.m_Round.m_fMaxPush = info.m_Round.m_fMinPush = 0;
    Weapon& held = *W().m_pWeapon;
    Round& bomb = *W().GetFreeClusterRound();
    Launch(bomb, 20, 30, 0, 0);
    held.m_nLiveRounds = 1;
    SeedLogicRandom(77);
    bomb.OnFuseExpired(2000);
    EXPECT_FALSE(bomb.IsInPlay());
    EXPECT_EQ(held.m_nLiveRounds, 3) << "the bomb left, three bomblets came";
    // Replayed: each bomblet a speed draw, then an angle draw, in pool order.
    SeedLogicRandom(77);
    for (uint32_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        ClusterRound& b = static_cast<ClusterRound&>(*W().GetPoolRound(WeaponMan::kClusters + k));
        ASSERT_TRUE(b.IsInPlay());
        EXPECT_TRUE(b.GetRoundFlags() & RF_SUBROUND);
        EXPECT_EQ(b.GetContactGrace(), 2);
        LogicRandomFloat();
        const float degrees = LogicRandomFloat() * 60.0f + 60.0f;
        const float* v = b.GetVelocity();
        EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1]), 50.0f, 0.1f);
        EXPECT_NEAR(std::atan2(v[1], v[0]) * 57.29578f, degrees, 0.2f);
        EXPECT_GE(degrees, 60.0f);
        EXPECT_LE(degrees, 120.0f);
    }
    EXPECT_FALSE(W().GetPoolRound(WeaponMan::kClusters + 4)->IsInPlay());
    // The grace runs out in two updates; a bomblet does not burst into more.
    Round& first = *W().GetPoolRound(WeaponMan::kClusters + 1);
    first.Update(2020);
    EXPECT_EQ(static_cast<ClusterRound&>(first).GetContactGrace(), 1);
    first.Update(2040);
    EXPECT_EQ(static_cast<ClusterRound&>(first).GetContactGrace(), 0);
    first.OnFuseExpired(2060);
    EXPECT_EQ(held.m_nLiveRounds, 2);

    // With every entry in play no bomblet flies and none is counted.
    for (uint32_t k = 0; k < WeaponMan::kMaxClusters; ++k) Launch(*W().GetPoolRound(WeaponMan::kClusters + k), 20, 30, 0, 0);
    held.m_nLiveRounds = 8;
    W().GetPoolRound(WeaponMan::kClusters)->OnFuseExpired(3000);
    EXPECT_EQ(held.m_nLiveRounds, 7);
}

TEST_F(ProjectileRoundTest, ARoundAtRestMakesTheNearerCreatureSpeakOnceALaunch)
{
    PellumMan pellums;
    Pellum& nearer = AddTestPellum(pellums, 0);
    Pellum& farther = AddTestPellum(pellums, 1);
    nearer.SetPositionXY(true, 24, 8);
    farther.SetPositionXY(true, 40, 20);
    Round& g = *W().m_pGrenadeRound;
    Launch(g, 20, 9, 0, 0);
    g.SetResting(true);
    SeedLogicRandom(5);
    g.Update(1020);
    SeedLogicRandom(5);
    const int32_t said[4] = {45, 47, 53, 49};
    EXPECT_EQ(nearer.m_nLastSpeech, said[LogicRandomBelow(4)]);
    EXPECT_EQ(farther.m_nSpeeches, 0);
    const int32_t speeches = nearer.m_nSpeeches;
    EXPECT_TRUE(static_cast<ProjectileRound&>(g).GetProjectileFlags() & PRF_REST_SPOKEN);
    g.Update(1040);
    EXPECT_EQ(nearer.m_nSpeeches, speeches) << "said once";
    Launch(g, 20, 9, 0, 0);
    EXPECT_EQ(static_cast<ProjectileRound&>(g).GetProjectileFlags(), 0u) << "a new launch may speak again";
    g.RemoveFromPlay();
    RemoveTestPellums(pellums);
}

TEST_F(ProjectileRoundTest, ATrialCountsABounceOnlyFiftyUnitsAfterTheLast)
{
    Round& g = *W().m_pGrenadeRound;
    AIShotTrial trial;
    g.SetRoundFlags(RF_SIMULATED);
    Launch(g, 20, 30, 0, 0);
    g.SetSimulationRecord(&trial);
    const float v[3] = {0, -10, 0};
    for (const auto& [since, bounces] : {std::pair{49.0f, 0}, std::pair{50.0f, 0}, std::pair{50.5f, 1}}) {
        trial.m_fDistanceSinceBounce = since;
        trial.m_nBounces = 0;
        g.OnCollide(nullptr, v);
        EXPECT_EQ(trial.m_nBounces, bounces) << since;
        EXPECT_EQ(trial.m_fDistanceSinceBounce, bounces ? 0.0f : since);
    }
    // A step adds |dx| + |dy| to both distances.
    trial.m_fDistance = trial.m_fDistanceSinceBounce = 0;
    const float fall[3] = {30, 40, 0};
    g.SetVelocity(fall);
    g.Update(1020);
    const float* p = g.GetPosition();
    const float* q = g.GetPreviousPosition();
    EXPECT_NEAR(trial.m_fDistance, std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]), 1e-5f);
    EXPECT_GT(trial.m_fDistance, 1.0f);
    EXPECT_EQ(trial.m_fDistanceSinceBounce, trial.m_fDistance);
}

TEST_F(ProjectileRoundTest, TheBlocksWriteTheirOwnFieldsFirstAndRefuseWhatTheyNeverHold)
{
    // Own block, the projectile flags, the round's 116, the body's 284 and the task byte.
    Round& cluster = *W().GetFreeClusterRound();
    Round& rocket = *W().m_pBazookaRound;
    Round& grenade = *W().m_pGrenadeRound;
    EXPECT_EQ(cluster.GetStateSize(), 4u + 4u + 116u + 284u + 1u);
    EXPECT_EQ(rocket.GetStateSize(), 1u + 4u + 116u + 284u + 1u);
    EXPECT_EQ(grenade.GetStateSize(), 4u + 116u + 284u + 1u);
    const float at[3] = {20, 30, 0};
    cluster.Launch(1000, at, false, true);
    std::vector<uint8_t> a(cluster.GetStateSize());
    cluster.SaveState(a.data());
    int32_t grace;
    std::memcpy(&grace, a.data(), 4);
    EXPECT_EQ(grace, 2);
    EXPECT_TRUE(cluster.CheckState(a.data()));
    const struct {
        const char* what;
        Round* round;
        uint32_t offset, value;
        size_t size;
    } cases[] = {
        {"a contact grace of 3", &cluster, 0, 3, 4},
        {"a contact grace below 0", &cluster, 0, 0xFFFFFFFFu, 4},
        {"an unknown projectile flag", &cluster, 4, 2, 4},
        {"a skim mark of 2", &rocket, 0, 2, 1},
        {"a firer clear count of 3", &grenade, 4 + 72, 3, 1},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> block(c.round->GetStateSize());
        c.round->SaveState(block.data());
        ASSERT_TRUE(c.round->CheckState(block.data())) << c.what;
        std::memcpy(block.data() + c.offset, &c.value, c.size);
        EXPECT_FALSE(c.round->CheckState(block.data())) << c.what;
    }
}

}  // namespace
