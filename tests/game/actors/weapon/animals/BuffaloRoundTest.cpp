// The buffalo: its recoil from an impact, the six charges, the one impact a second by the game
// time, the rise it climbs and the one it runs into, the ledge it runs off, the sinking, the
// snort draw every second, and its snapshot block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/actors/weapon/animals/BuffaloRound.h"
#include "game/world/WaterMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/weapon/animals/AnimalTest.h"

namespace {

class BuffaloRoundTest : public AnimalTest {
protected:
    // A buffalo running on the floor at x, still, its last step given.
    BuffaloRound& Runner(float x, int32_t facing, float stepX = 0, float stepY = 0)
    {
        BuffaloRound& b = Release<BuffaloRound>(WeaponMan::kBuffalo, facing, x, kFeet + 3.5f);
        b.SetPositionXY(true, x, kFeet);
        b.SetVelocityXY(0, 0);
        b.GetState().gravityScale.v = 0;  // as running sets it
        BuffaloRound::Block& k = b.EditBlock();
        k.m_eBuffaloState = eBuffaloRunning;
        k.m_vLastStep[0] = stepX, k.m_vLastStep[1] = stepY;
        return b;
    }
    // A landscape contact while running.
    static void HitWall(BuffaloRound& b)
    {
        const float v[3] = {20, 0, 0};
        b.OnCollide(nullptr, v);
    }
};

TEST_F(BuffaloRoundTest, AnImpactExplodesAndRecoilsBackAndUpFromTheLastStep)
{
    const struct {
        const char* what;
        int32_t facing;
        float stepX, stepY, vx, vy;
    } cases[] = {
        {"running right", 1, 0.4f, 0, -80, 40},
        {"running left", 0, -0.4f, 0, 80, 40},
        {"up a slope of 3 in 4", 1, 0.4f, 0.3f, -88, -16},
        {"no step, facing right", 1, 0, 0, -80, 40},
        {"no step, facing left", 0, 0, 0, 80, 40},
    };
    uint32_t explosions = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuffaloRound& b = Runner(20, c.facing, c.stepX, c.stepY);
        HitWall(b);
        EXPECT_EQ(Explosions(), ++explosions);
        EXPECT_TRUE(b.IsInPlay());
        EXPECT_EQ(b.GetBlock().m_eBuffaloState, eBuffaloAirborne);
        EXPECT_NEAR(b.GetVelocity()[0], c.vx, 1e-4f);
        EXPECT_NEAR(b.GetVelocity()[1], c.vy, 1e-4f);
        EXPECT_EQ(b.GetBlock().m_nChargesLeft, 5);
        // Airborne, a contact is no impact.
        HitWall(b);
        EXPECT_EQ(Explosions(), explosions);
        b.Finish();
    }
}

TEST_F(BuffaloRoundTest, TheSixthImpactEndsItAndImpactsWithinASecondOfGameTimeCountOnce)
{
    // The blasts leave the floor whole, so that it runs on where it stood.
    W().GetWeaponInfo(WeaponKind::BuffaloOfLies)->m_Round.m_fLandscapeCutRadius = 0;
    BuffaloRound& b = Runner(20, 1, 0.4f, 0);
    uint32_t time = 2000;
    for (int32_t k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        b.EditBlock().m_eBuffaloState = eBuffaloRunning;
        b.SetPositionXY(true, 20, kFeet);
        b.SetVelocityXY(0, 0);
        // The game time given to the update gates, whatever the task clock says.
        g_pTaskMan->m_uGameTime = time / 2 + 1;
        b.Update(time);
        HitWall(b);
        EXPECT_EQ(Explosions(), uint32_t(k));
        EXPECT_EQ(b.GetBlock().m_nChargesLeft, 6 - k);
        EXPECT_EQ(b.IsInPlay(), k < 6);
        if (k == 1) {
            b.EditBlock().m_eBuffaloState = eBuffaloRunning;
            b.SetVelocityXY(0, 0);
            g_pTaskMan->m_uGameTime = time + 1000;
            b.Update(time + 980);
            HitWall(b);
            EXPECT_EQ(Explosions(), 1u) << "within the second";
            EXPECT_EQ(b.GetBlock().m_nChargesLeft, 5);
        }
        time += 1000;
    }
    EXPECT_EQ(b.GetBlock().m_eBuffaloState, eBuffaloIdle);
}

TEST_F(BuffaloRoundTest, ARiseOfAtMostFourIsClimbedAndAHigherOneIsAnImpact)
{
    // The rise is a body the buffalo stands on once clear of its launcher but never touches,
    // from x 40 on; from 38.2 the next step's footprint reaches it.
    Clear(80, 96, 16, 16);
    const struct {
        float rise;
        bool climbs;
    } cases[] = {{3.95f, true}, {4.05f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rise);
        RecordingBody* step = Body(kCollideCreature, 0, 46, kFloor + c.rise - 2.0f, 6, 2);
        BuffaloRound& b = Runner(38.2f, 1, 0.4f, 0);
        b.EditBlock().m_uBuffaloFlags &= ~BF_NEAR_LAUNCH;
        Run(b, 2000, 1);
        EXPECT_EQ(Explosions(), c.climbs ? 0u : 1u);
        if (c.climbs) {
            EXPECT_NEAR(b.GetPosition()[0], 38.6f, 1e-5f);
            EXPECT_EQ(b.GetPosition()[1], kFloor + c.rise + 1.001f * 0.5f);
            EXPECT_NEAR(b.GetBlock().m_vLastStep[1], c.rise, 1e-5f);
        } else {
            EXPECT_EQ(b.GetPosition()[0], 38.2f) << "back where it stood";
        }
        b.Finish();
        step->SetCollisionEnabled(false);
    }
}

TEST_F(BuffaloRoundTest, AtALedgeItRunsOffAtTwentyAndFalls)
{
    Clear(40, 112, 88, 16);
    BuffaloRound& b = Runner(21.3f, 1, 0.4f, 0);
    Run(b, 2000, 1);
    EXPECT_EQ(b.GetBlock().m_eBuffaloState, eBuffaloAirborne);
    EXPECT_EQ(b.GetVelocity()[0], 20.0f);
    EXPECT_EQ(b.GetVelocity()[1], 0.0f);
    EXPECT_EQ(b.GetBlock().m_vLastStep[0], 0.0f);
}

TEST_F(BuffaloRoundTest, ExplosionsNeverPushIt)
{
    BuffaloRound& b = Runner(20, 1);
    const float push[3] = {100, 100, 0};
    b.AddVelocity(push);
    EXPECT_EQ(b.GetVelocity()[0], 0.0f);
    EXPECT_EQ(b.GetVelocity()[1], 0.0f);
}

TEST_F(BuffaloRoundTest, InTheWaterItSinksAndIsRemovedWithoutExploding)
{
    WaterMan water;  // level 45
    BuffaloRound& b = Runner(20, 1);
    Run(b, 2000, 1);
    EXPECT_EQ(b.GetBlock().m_eBuffaloState, eBuffaloSinking);
    EXPECT_EQ(b.GetRoundState().m_uFuseTime.v, 5000u);
    Run(b, 2020, 149);
    EXPECT_TRUE(b.IsInPlay());
    Run(b, 5000, 1);
    EXPECT_FALSE(b.IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
}

TEST_F(BuffaloRoundTest, OneLogicDrawASecondInPlayAndInTrials)
{
    for (const bool trial : {false, true}) {
        SCOPED_TRACE(trial);
        BuffaloRound& b = *static_cast<BuffaloRound*>(W().GetPoolRound(WeaponMan::kBuffalo));
        if (trial) b.SetRoundFlags(RF_SIMULATED);
        W().m_pWeapon->SetFacing(1);
        const float at[3] = {5, kFeet + 3.5f, 0};
        b.Launch(1000, at, false, false);
        const uint32_t before = GetLogicRandomState().uCount;
        Run(b, 1020, 60);  // 1020 to 2200: draws at 1020 and 2020
        EXPECT_TRUE(b.IsInPlay());
        EXPECT_EQ(GetLogicRandomState().uCount - before, 2u);
        EXPECT_EQ(b.GetBlock().m_uNextSnortTime, 3020u);
        b.Finish();
    }
}

TEST_F(BuffaloRoundTest, ItsBlockRefusesWhatNoBuffaloCanHoldAndARestoreRunsOnAlike)
{
    BuffaloRound& b = Runner(5, 1, 0.4f, 0);
    uint32_t time = Run(b, 1020, 30);
    EXPECT_EQ(b.GetStateSize(), 501u);
    const std::vector<uint8_t> good = Saved(b);
    ASSERT_TRUE(b.CheckState(good.data()));
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"a guard", 84, 0},      {"state 4", 4, 4},           {"direction 2", 16, 2},
        {"7 charges", 68, 7},    {"-1 charges", 68, ~0u},    {"an unknown flag", 92, 2},
        {"a NaN step", 52, 0x7FC00000u}, {"an infinite launch point", 28, 0x7F800000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + c.at, &c.value, 4);
        EXPECT_FALSE(b.CheckState(bad.data()));
        EXPECT_EQ(Saved(b), good);
    }
    uint32_t snort;
    std::memcpy(&snort, good.data() + 96, 4);
    EXPECT_EQ(snort, b.GetBlock().m_uNextSnortTime) << "the last word holds the next snort";

    // From the snapshot on, across a snort draw, the restored run is the uninterrupted one.
    const LogicRandomState random = GetLogicRandomState();
    std::vector<std::vector<uint8_t>> straight;
    for (uint32_t t = 0; t < 40; ++t) {
        Step(b, time + 20 * t);
        straight.push_back(Saved(b));
    }
    const uint32_t draws = GetLogicRandomState().uCount - random.uCount;
    EXPECT_EQ(draws, 1u);
    b.LoadState(good.data());
    b.PostRestore();
    ASSERT_EQ(SetLogicRandomState(random), S_OK);
    for (uint32_t t = 0; t < 40; ++t) {
        Step(b, time + 20 * t);
        ASSERT_EQ(Saved(b), straight[t]) << "tick " << t;
    }
}

}  // namespace
