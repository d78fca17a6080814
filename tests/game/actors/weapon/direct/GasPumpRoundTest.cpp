// The gas pump: the nozzle puff along the aim, 120 slots four ticks apart, every puff six units
// from its parent and none closer than five to another, at most 100, the user spared only by
// the first puff, the 51-tick fade and the exit 480 + 52 ticks after the first puff, a restore
// in the middle of the fade that ends on the same tick, and the restores refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "game/actors/weapon/direct/GasPumpRound.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

class GasPumpRoundTest : public WeaponTest {
protected:
    void TearDown() override
    {
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        WeaponTest::TearDown();
    }
    GasPumpRound& G() { return static_cast<GasPumpRound&>(*W().GetPoolRound(WeaponMan::kGasPump)); }
    // Pumped from (x, y), aimed level to the right.
    void Pump(float x, float y)
    {
        Weapon& held = *W().m_pWeapon;
        const float at[3] = {x, y, 0};
        held.SetFireOrigin(at);
        held.m_fAimAngle = 0;
        held.m_nFacing = 1;
        g_pTaskMan->m_uGameTime = 1000;
        G().Launch(1000, at, false, false);
    }
    static float Distance(const GasPumpRound::Vec& a, const GasPumpRound::Vec& b)
    {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }
    bool Poisoned(const Pellum& p) const { return (p.m_Rec.m_uFlags2.v & PF2_POISONED) != 0; }

    std::optional<PellumMan> m_pellums{std::in_place};
};

TEST_F(GasPumpRoundTest, TheCloudGrowsFromTheNozzleAndLeavesPlay532TicksAfterTheFirstPuff)
{
    SeedLogicRandom(19);
    Pump(20, 30);
    uint32_t t = 1020;
    Step(G(), t);
    const GasPumpRound::State& g = G().GetGasState();
    ASSERT_EQ(g.m_nPuffCount, 1);
    // Six to the right of the round and three up, drifting right at 2.
    EXPECT_NEAR(g.m_avPuffPos[0].x, 26.0f, 1e-3f);
    EXPECT_NEAR(g.m_avPuffPos[0].y, 33.0f, 1e-3f);
    EXPECT_NEAR(g.m_avPuffDrift[0].x, 2.0f, 1e-3f);
    EXPECT_EQ(m_activities->GetActivityCount(), 3) << "the round's and the cloud's two";
    int32_t slots = 0, ticks = 0;
    while (G().IsInPlay() && ticks < 1000) {
        const int32_t left = g.m_nPuffsLeft;
        Step(G(), t += 20);
        ++ticks;
        if (g.m_nPuffsLeft != left) {
            ++slots;
            EXPECT_EQ(ticks, 4 * slots) << "a slot every fourth tick";
        }
    }
    EXPECT_EQ(slots, 120);
    EXPECT_EQ(ticks, 480 + 52);
    EXPECT_EQ(m_activities->GetActivityCount(), 0);
    ASSERT_GT(g.m_nPuffCount, 20);
    EXPECT_LE(g.m_nPuffCount, 100);
    for (int32_t n = 1; n < g.m_nPuffCount; ++n) {
        bool fromParent = false;
        for (int32_t m = 0; m < n; ++m) {
            const float d = Distance(g.m_avPuffPos[n], g.m_avPuffPos[m]);
            EXPECT_GE(d, 5.0f) << n << " " << m;
            fromParent |= std::fabs(d - 6.0f) < 1e-3f;
        }
        EXPECT_TRUE(fromParent) << n;
    }
}

// The two activities report the cloud's corners: the round's own record the box minimum, the
// far corner's record the maximum, each as it was before the tick's puff.
TEST_F(GasPumpRoundTest, TheCloudsActivitiesReportBothCornersOfItsBox)
{
    SeedLogicRandom(19);
    Pump(20, 30);
    uint32_t t = 1020;
    for (int32_t tick = 0; tick < 200; ++tick) Step(G(), t += 20);
    const GasPumpRound::State& g = G().GetGasState();
    ASSERT_GT(g.m_nPuffCount, 5);
    const GasPumpRound::Vec low = g.m_vBoxMin, high = g.m_vBoxMax;
    ASSERT_LT(low.x, high.x);
    Step(G(), t += 20);
    const float* near = TrackedObjectRegistry::LookupPoint(G().GetTrackedId());
    const float* far = TrackedObjectRegistry::LookupPoint(g.m_BoxTracker.nId);
    ASSERT_TRUE(near && far);
    EXPECT_EQ(near[0], low.x);
    EXPECT_EQ(near[1], low.y);
    EXPECT_EQ(far[0], high.x);
    EXPECT_EQ(far[1], high.y);
    int32_t owners = 0;
    for (int32_t i = 0; i < m_activities->GetState().m_nActivities; ++i) {
        const int32_t id = m_activities->GetState().m_Activities[i].iOwnerId;
        owners += id == G().GetTrackedId() || id == g.m_BoxTracker.nId;
    }
    EXPECT_GE(owners, 2);
}

// Draws of fixed output cancel nothing but a parent without drift: the direction has no length,
// and the attempt is refused rather than placing a puff at no number.
TEST_F(GasPumpRoundTest, AnAttemptWithoutADirectionIsRefused)
{
    SeedLogicRandom(5);
    Pump(20, 30);
    uint32_t t = 1020;
    Step(G(), t);
    GasPumpRound::State& g = G().GetGasState();
    ASSERT_EQ(g.m_nPuffCount, 1);
    g.m_avPuffDrift[0] = {0, 0, 0};
    GetLogicRandom().SetFixedOutput(true);
    for (int32_t tick = 0; tick < 40; ++tick) Step(G(), t += 20);
    GetLogicRandom().SetFixedOutput(false);
    EXPECT_EQ(g.m_nPuffCount, 1);
    EXPECT_EQ(g.m_nPuffsLeft, 110);
    float weight = 1.0f;
    for (int32_t slot = 0; slot < 10; ++slot) weight *= 0.7f;
    EXPECT_FLOAT_EQ(g.m_fDriftWeight, weight) << "each slot passes without a puff";
    for (const GasPumpRound::Vec& v : {g.m_vBoxMin, g.m_vBoxMax})
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(GasPumpRoundTest, TheUserIsSparedByTheFirstPuffOnly)
{
    Pellum& user = AddTestPellum(*m_pellums, 0);
    Pellum& other = AddTestPellum(*m_pellums, 1);
    user.SetPositionXY(true, 26, 33);
    other.SetPositionXY(true, 27, 33);
    m_pellums->SelectPellum(0);
    SeedLogicRandom(3);
    Pump(20, 30);
    Step(G(), 1020);
    EXPECT_FALSE(Poisoned(user));
    EXPECT_TRUE(Poisoned(other));
    // The next puff is six from the first: within 7 of the user, who stands in the first.
    for (uint32_t t = 1040; G().GetGasState().m_nPuffCount < 2 && t < 1200; t += 20) Step(G(), t);
    ASSERT_EQ(G().GetGasState().m_nPuffCount, 2);
    EXPECT_TRUE(Poisoned(user));
}

TEST_F(GasPumpRoundTest, ARestoreInTheMiddleOfTheFadeEndsOnTheSameTick)
{
    SeedLogicRandom(41);
    Pump(20, 30);
    uint32_t t = 1000;
    while (G().GetGasState().m_nPuffsLeft > 0) Step(G(), t += 20);
    for (int i = 0; i < 20; ++i) Step(G(), t += 20);
    EXPECT_EQ(G().GetGasState().m_nPuffTimer, 31);
    EXPECT_EQ(G().GetAlpha(), 155);
    std::vector<uint8_t> block(G().GetStateSize());
    ASSERT_EQ(G().SaveState(block.data()), block.size());
    const uint32_t saved = t;
    auto end = [&](uint32_t from) {
        uint32_t at = from;
        while (G().IsInPlay() && at < from + 2000) Step(G(), at += 20);
        return at;
    };
    const uint32_t uninterrupted = end(saved);
    ASSERT_TRUE(G().CheckState(block.data()));
    EXPECT_EQ(G().LoadState(block.data()), block.size());
    G().PostRestore();
    EXPECT_TRUE(G().IsInPlay());
    EXPECT_EQ(end(saved), uninterrupted);
    EXPECT_EQ(uninterrupted, saved + 32 * 20) << "31 fading ticks left, then out";
}

TEST_F(GasPumpRoundTest, ARestoreRefusesCountsOutOfRangeAndNonFiniteNumbers)
{
    Pump(20, 30);
    Step(G(), 1020);
    std::vector<uint8_t> block(G().GetStateSize());
    ASSERT_EQ(G().SaveState(block.data()), block.size());
    EXPECT_TRUE(G().CheckState(block.data()));
    const uint32_t nan = 0x7FC00000u, inf = 0x7F800000u;
    struct Case {
        size_t offset;
        uint32_t word;
    } cases[] = {
        {0, 121}, {0, 0xFFFFFFFFu},  // slots
        {4, 52},  {4, 0xFFFFFFFFu},  // the timer
        {8, 101}, {8, 0xFFFFFFFFu},  // puffs
        {12, nan}, {12, inf},        // the drift weight
        {16, nan}, {16 + 2400 + 4, inf}, {4816 + 4, nan}, {4840 + 8, inf},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = block;
        std::memcpy(bad.data() + c.offset, &c.word, 4);
        EXPECT_FALSE(G().CheckState(bad.data())) << c.offset << " " << c.word;
    }
}

}  // namespace
