// The termites on a mask of the test's own (rock below world y 40, open sky above): where they
// may start, the 30 sniffing ticks, paths of at most 100 steps kept longest first, one tunnel
// step a tick until the longest path ends, the 2000 ms finish, the same seed and mask giving
// the same paths and holes, a nest without rock, and the restores refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/actors/weapon/animals/TermiteRound.h"
#include "game/framework/TaskMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

class TermiteRoundTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        Repaint();
    }
    // Rock in rows 48-127: world y below 40.
    void Repaint()
    {
        m_land.Paint(0, 0, 128, 128, 0);
        m_land.Paint(0, 48, 128, 80, 255);
        m_land.FlushCellChanges();
    }
    TermiteRound& T() { return static_cast<TermiteRound&>(*W().GetPoolRound(WeaponMan::kTermite)); }
    void Launch(float x, float y)
    {
        const float at[3] = {x, y, 0};
        g_pTaskMan->m_uGameTime = 1000;
        T().Launch(1000, at, false, false);
    }
    // Runs the round out of play; the time it left.
    uint32_t Run(uint32_t limit = 20000)
    {
        uint32_t t = 1000;
        while (T().IsInPlay() && t < limit) Step(T(), t += 20);
        return t;
    }
    uint64_t MaskHash()
    {
        uint64_t h = 1469598103934665603ull;
        for (int32_t row = 0; row < 128; ++row)
            for (int32_t column = 0; column < 128; ++column) {
                h ^= m_land.Pixel(column, row) >> 24;
                h *= 1099511628211ull;
            }
        return h;
    }
    std::vector<uint8_t> Block()
    {
        std::vector<uint8_t> b(sizeof(TermiteRound::State));
        std::memcpy(b.data(), &T().GetTermiteState(), b.size());
        return b;
    }
};

TEST_F(TermiteRoundTest, TheyMayStartInsideRockButNotInTheOpenSky)
{
    struct Case {
        float x, y;
        bool start;
    } cases[] = {{32, 20, true}, {32, 60, false}, {32, 55, false}, {32, 40, true}, {2, 20, true}};
    for (const Case& c : cases) {
        const float at[3] = {c.x, c.y, 0};
        EXPECT_EQ(TermiteRound::CanStart(at), c.start) << c.x << " " << c.y;
    }
    // A rock point needs the whole disc of 16 pixels (8 units) about it solid.
    // The disc's top row (16 above the centre) holds no set byte.
    EXPECT_TRUE(TermiteRound::IsRock(32, 32.5f));
    EXPECT_FALSE(TermiteRound::IsRock(32, 33.0f));
}

TEST_F(TermiteRoundTest, ALaunchStartsEverySlotAtTheNestWithNoPath)
{
    T().GetTermiteState().m_anScore[1] = 77;
    T().GetTermiteState().m_afTurns[2][24] = 5.0f;
    Launch(32, 20);
    const TermiteRound::State& s = T().GetTermiteState();
    EXPECT_EQ(s.m_nState, TermiteRound::eSniffing);
    EXPECT_EQ(s.m_nStep, 0);
    for (int32_t k = 0; k < TermiteRound::kTermites; ++k) {
        EXPECT_EQ(s.m_anScore[k], 0);
        EXPECT_EQ(s.m_afHeading[k], 0.0f);
        EXPECT_EQ(s.m_avPos[k][0], 32.0f);
        EXPECT_EQ(s.m_avPos[k][1], 20.0f);
        for (float turn : s.m_afTurns[k]) EXPECT_EQ(turn, 0.0f);
    }
}

TEST_F(TermiteRoundTest, TheySniff30TicksThenTunnelTheirPathsAndFinishAfter2000Ms)
{
    SeedLogicRandom(97);
    Launch(32, 20);
    uint32_t t = 1000;
    for (int32_t tick = 1; tick <= 29; ++tick) {
        Step(T(), t += 20);
        EXPECT_EQ(T().GetTermiteState().m_nState, TermiteRound::eSniffing);
        EXPECT_EQ(T().GetTermiteState().m_nStep, tick);
    }
    Step(T(), t += 20);
    const TermiteRound::State plan = T().GetTermiteState();
    ASSERT_EQ(plan.m_nState, TermiteRound::eTunnelling);
    EXPECT_EQ(plan.m_nStep, 0);
    for (int32_t k = 0; k < TermiteRound::kTermites; ++k) {
        EXPECT_GE(plan.m_anScore[k], 1) << k;
        EXPECT_LE(plan.m_anScore[k], TermiteRound::kMaxSteps) << k;
        if (k > 0) {
            EXPECT_LE(plan.m_anScore[k], plan.m_anScore[k - 1]) << "longest first";
        }
        // Each starts 10 units from the nest, as near as the logic's fast sine and cosine go.
        EXPECT_NEAR(std::hypot(plan.m_avPos[k][0] - 32, plan.m_avPos[k][1] - 20), 10.0f, 0.01f);
        for (float turn : plan.m_afTurns[k]) EXPECT_LE(std::fabs(turn), 0.25f);
    }
    // One step a tick until the longest path is done; the tick after it finds none moving.
    int32_t ticks = 0;
    while (T().GetTermiteState().m_nState == TermiteRound::eTunnelling) {
        Step(T(), t += 20);
        ++ticks;
    }
    EXPECT_EQ(ticks, plan.m_anScore[0] + 1);
    EXPECT_EQ(T().GetTermiteState().m_nState, TermiteRound::eFinishing);
    const uint32_t finished = t;
    EXPECT_EQ(T().GetRoundState().m_uFuseTime.v, finished + 2000);
    // Every termite ends where its path took it, in its tunnel of radius 4.48.
    for (int32_t k = 0; k < TermiteRound::kTermites; ++k) {
        const float* at = T().GetTermiteState().m_avPos[k];
        EXPECT_EQ(m_land.Pixel(int32_t(2 * at[0]), 127 - int32_t(2 * at[1])) >> 24, 0u) << k;
    }
    Step(T(), finished + 2000);
    EXPECT_TRUE(T().IsInPlay());
    Step(T(), finished + 2020);
    EXPECT_FALSE(T().IsInPlay());
}

TEST_F(TermiteRoundTest, TheSameSeedAndMaskGiveTheSamePathsAndHoles)
{
    std::vector<uint8_t> plans[3];
    uint64_t holes[3] = {};
    const uint32_t seeds[3] = {2026, 2026, 2027};
    for (int run = 0; run < 3; ++run) {
        Repaint();
        SeedLogicRandom(seeds[run]);
        Launch(32, 20);
        for (uint32_t t = 1020; t <= 1600; t += 20) Step(T(), t);
        plans[run] = Block();
        Run();
        holes[run] = MaskHash();
        EXPECT_FALSE(T().IsInPlay());
    }
    EXPECT_EQ(plans[0], plans[1]);
    EXPECT_EQ(holes[0], holes[1]);
    EXPECT_NE(plans[0], plans[2]);
    EXPECT_NE(holes[0], holes[2]);
}

TEST_F(TermiteRoundTest, ANestWithoutRockEndsOnItsFirstTickAndLeavesOnTheNext)
{
    const uint64_t before = MaskHash();
    Launch(32, 60);
    Step(T(), 1020);
    EXPECT_EQ(T().GetTermiteState().m_nState, TermiteRound::eDone);
    EXPECT_TRUE(T().IsInPlay());
    Step(T(), 1040);
    EXPECT_FALSE(T().IsInPlay());
    EXPECT_EQ(MaskHash(), before);
}

TEST_F(TermiteRoundTest, ARestoreRefusesUnknownStatesScoresStepsAndAngles)
{
    Launch(32, 20);
    std::vector<uint8_t> block(T().GetStateSize());
    ASSERT_EQ(T().SaveState(block.data()), block.size());
    EXPECT_TRUE(T().CheckState(block.data()));
    const float nan = std::nanf("");
    struct Case {
        size_t offset;
        uint32_t word;
    } cases[] = {
        {0, 4},   {0, 0xFFFFFFFFu},  // the state
        {16, 101}, {24, 0x80000000u},  // a score
        {364, 101}, {364, 0xFFFFFFFFu},  // the step
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = block;
        std::memcpy(bad.data() + c.offset, &c.word, 4);
        EXPECT_FALSE(T().CheckState(bad.data())) << c.offset << " " << c.word;
    }
    for (size_t offset : {size_t(4), size_t(28 + 4 * 30), size_t(28 + 300 + 8)}) {
        std::vector<uint8_t> bad = block;
        std::memcpy(bad.data() + offset, &nan, 4);
        EXPECT_FALSE(T().CheckState(bad.data())) << offset;
    }
}

}  // namespace
