// The ferret: its fall and latch, two pixels a tick on a floor and two diagonal steps on a
// 45-degree staircase, the climb up a wall and the run along a ceiling, the explosion when
// buried or on touching anything but the current creature, the jump across a tunnel, the
// sinking, the angle smoothing and its snapshot block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/animals/FerretRound.h"
#include "game/world/WaterMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/animals/AnimalTest.h"

namespace {

// Releases a ferret above the floor and follows it by the landscape pixel it clings to, which its
// block holds as column and row. Crawler brings it to the crawling state, and each test then
// changes the ground, the bodies or the water around it and steps on from there.
class FerretRoundTest : public AnimalTest {
protected:
    // A ferret dropped at the point, run until it has latched on.
    FerretRound& Crawler(float x, float y, int32_t facing, uint32_t& time)
    {
        FerretRound& f = Release<FerretRound>(WeaponMan::kFerrets, facing, x, y, time);
        // The time is the caller's own variable and ends at the last tick stepped, so callers add
        // 20 before their next step. The limit of 100 ticks keeps a ferret that never lands from
        // hanging the test.
        for (uint32_t t = 0; t < 100 && f.GetBlock().m_eFerretState == eFerretFalling; ++t) Step(f, time += 20);
        EXPECT_EQ(f.GetBlock().m_eFerretState, eFerretCrawling);
        return f;
    }
    int32_t X(const FerretRound& f) const { return f.GetBlock().m_nPixelX; }
    // Rows count downwards from the top: row 112 is world height 0.5 * (127 - 112) = 7.5.
    int32_t Y(const FerretRound& f) const { return f.GetBlock().m_nPixelY; }
};

TEST_F(FerretRoundTest, ItLatchesOntoTheFloorAndRunsTwoPixelsATick)
{
    for (const int32_t facing : {1, 0}) {
        SCOPED_TRACE(facing);
        uint32_t time = 1000;
        FerretRound& f = Crawler(20, 12, facing, time);
        EXPECT_EQ(f.GetVelocity()[1], 0.0f);
        EXPECT_EQ(f.GetState().gravityScale.v, 0.0f);
        Step(f, time += 20);
        const int32_t x = X(f);
        for (int32_t t = 1; t <= 5; ++t) {
            Step(f, time += 20);
            // Two pixels are one world unit, so the ferret covers a unit a tick. Facing 1 runs
            // right and 0 left.
            EXPECT_EQ(X(f), x + (facing ? 2 : -2) * t);
            EXPECT_EQ(Y(f), 112) << "on the floor's top pixels";
        }
        // The world position is its pixel's.
        EXPECT_EQ(f.GetPosition()[0], 0.5f * float(X(f)));
        EXPECT_EQ(f.GetPosition()[1], 0.5f * float(127 - 112));
        EXPECT_EQ(f.GetBlock().m_fSurfaceAngle, facing ? 0.0f : 3.14159265f);
        f.Finish();
    }
}

TEST_F(FerretRoundTest, OnAFortyFiveDegreeStaircaseATickIsADiagonalAndOneMoreStep)
{
    // Columns 30 to 79 rise one row a column from row 111.
    Clear(80, 96, 16, 16);
    // Column 30 gets one pixel at row 111, and column 79 gets 50 from row 62 down to 111, so the
    // stairs rest on the floor at row 112 without a gap.
    for (int32_t c = 30; c < 80; ++c) Fill(c, 111 - (c - 30), 1, c - 29);
    uint32_t time = 1000;
    FerretRound& f = Crawler(10, 12, 1, time);
    for (uint32_t t = 0; t < 40 && X(f) < 40; ++t) Step(f, time += 20);
    // Column 40 is well past the foot of the stairs at 30, and the five measured ticks add ten
    // columns, far short of the top at 79.
    ASSERT_GE(X(f), 40);
    for (int32_t t = 0; t < 5; ++t) {
        const int32_t x = X(f), y = Y(f);
        Step(f, time += 20);
        EXPECT_EQ(X(f) - x, 2);
        EXPECT_EQ(Y(f) - y, -2) << "both steps diagonal on the staircase";
        EXPECT_EQ(f.GetBlock().m_nStepDir, 0);
    }
}

TEST_F(FerretRoundTest, ItClimbsAWallAndRunsAlongACeilingUpsideDown)
{
    // A wall at columns 100 to 103 from row 40 down and a ceiling at rows 40 to 43 from
    // column 60 to it; the floor's block taken away.
    Clear(80, 96, 16, 16);
    // The wall reaches down to row 111 and so meets the floor; the ceiling shares its top four
    // rows, leaving one unbroken surface from floor to ceiling.
    Fill(100, 40, 4, 72);
    Fill(60, 40, 44, 4);
    uint32_t time = 1000;
    FerretRound& f = Crawler(40, 12, 1, time);
    bool climbed = false, ceiling = false;
    int32_t lastX = 0;
    for (uint32_t t = 0; t < 200 && f.IsInPlay(); ++t) {
        Step(f, time += 20);
        // Column 100 is the wall's left face: the ferret's pixel is the solid one it clings to,
        // not the free one beside it. A row under 100 is more than 12 pixels up.
        if (X(f) == 99 + 1 && Y(f) < 100) climbed = true;
        // Row 43 is the ceiling's underside, and the column limit leaves out the corner and the
        // wall itself.
        if (Y(f) == 43 && X(f) < 96) {
            // The first tick under the ceiling has no earlier column to compare with and only
            // records its own.
            if (ceiling) {
                EXPECT_LT(X(f), lastX) << "leftwards under the ceiling";
            }
            ceiling = true;
            lastX = X(f);
        }
    }
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(ceiling);
    EXPECT_TRUE(f.IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
}

TEST_F(FerretRoundTest, BuriedItExplodes)
{
    uint32_t time = 1000;
    FerretRound& f = Crawler(20, 12, 1, time);
    // Row 120 is eight pixels below the floor's top row, with solid ground all round.
    f.EditBlock().m_nPixelY = 120;
    Step(f, time += 20);
    EXPECT_FALSE(f.IsInPlay());
    EXPECT_EQ(Explosions(), 1u);
    EXPECT_EQ(f.GetBlock().m_eFerretState, eFerretIdle);
}

TEST_F(FerretRoundTest, TheCurrentCreatureNeverSetsItOffOthersBarrelsAndTotemsDo)
{
    PellumMan pellums;
    Pellum& current = AddTestPellum(pellums, 0);
    pellums.SelectPellum(0);
    // The exemption hangs on which creature is selected, so the test is pointless unless the
    // selection worked.
    ASSERT_EQ(PellumMan::GetCurrentPellum(), &current);
    uint32_t time = 1000;
    FerretRound& f = Crawler(20, 12, 1, time);
    current.SetPositionXY(true, f.GetPosition()[0] + 1.0f, f.GetPosition()[1]);
    Step(f, time += 20);
    EXPECT_TRUE(f.IsInPlay()) << "the current creature";
    f.Finish();
    const struct {
        const char* what;
        uint32_t type;
        bool explodes;
    } cases[] = {
        {"another creature", kCollideCreature, true},
        {"a barrel", kCollideBarrel, true},
        {"a totem", kCollideTotem, true},
        {"a gravestone", kCollideGravestone, false},
    };
    // A running total, as the counter is not reset between cases. Starting from 0 also proves that
    // the current creature caused no explosion.
    uint32_t explosions = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FerretRound& g = Crawler(20, 12, 1, time);
        // The box lies 2 to 3 units ahead and 0.5 to 1.5 above the ferret's pixel.
        RecordingBody* other = Body(c.type, 0, g.GetPosition()[0] + 2.5f, g.GetPosition()[1] + 1.0f, 0.5f, 0.5f);
        Step(g, time += 20);
        explosions += c.explodes ? 1 : 0;
        EXPECT_EQ(g.IsInPlay(), !c.explodes);
        EXPECT_EQ(Explosions(), explosions);
        // Every case starts at the same spot, so a body left colliding would set off the next
        // ferret.
        other->SetCollisionEnabled(false);
        g.Finish();
    }
    RemoveTestPellums(pellums);
}

TEST_F(FerretRoundTest, InATunnelItDrawsOnceATickAndJumpsAcrossReversing)
{
    // A ceiling 7.5 units above the floor's top pixels, the block taken away.
    Clear(80, 96, 16, 16);
    // The ceiling fills rows 90 to 97 and leaves 14 free rows above the floor. The ferret is
    // released at row 103, already inside the tunnel.
    Fill(10, 90, 118, 8);
    SeedLogicRandom(11);
    uint32_t time = 1000;
    FerretRound& f = Crawler(8, 12, 1, time);
    Step(f, time += 20);
    ASSERT_EQ(Y(f), 112);
    bool jumped = false;
    for (uint32_t t = 0; t < 50 && !jumped; ++t) {
        // Both values are read before the step, so the checks see what this one tick changed.
        const uint32_t draws = GetLogicRandomState().uCount;
        const float chance = f.GetBlock().m_fJumpChance;
        Step(f, time += 20);
        EXPECT_EQ(GetLogicRandomState().uCount - draws, 1u) << "one draw a tick facing the ceiling";
        jumped = f.GetBlock().m_nDirection == 0;
        // The jumping tick resets the chance, so its growth is checked only on the others.
        if (!jumped) {
            EXPECT_NEAR(f.GetBlock().m_fJumpChance, std::min(0.1f, chance + 0.005f), 1e-6f);
        }
    }
    ASSERT_TRUE(jumped);
    // A negative start delays the next jump: at 0.005 a tick it takes ten ticks to get back to 0.
    EXPECT_EQ(f.GetBlock().m_fJumpChance, -0.05f);
    EXPECT_EQ(Y(f), 98) << "the last free pixel under the ceiling";
    EXPECT_EQ(Explosions(), 0u);
}

TEST_F(FerretRoundTest, ExplosionsNeverPushItAndInTheWaterItIsRemovedWithoutExploding)
{
    uint32_t time = 1000;
    FerretRound& f = Crawler(20, 12, 1, time);
    const float push[3] = {100, 100, 0};
    f.AddVelocity(push);
    EXPECT_EQ(f.GetVelocity()[0], 0.0f);
    // The water is made only once the ferret has latched, so the fall stays dry. The ferret, at
    // height 7.5, is far below the level.
    WaterMan water;  // level 45
    Step(f, time += 20);
    EXPECT_EQ(f.GetBlock().m_eFerretState, eFerretSinking);
    EXPECT_EQ(f.GetRoundState().m_uFuseTime.v, time + 3000);
    // 150 ticks of 20 ms end exactly on the fuse time, 3000 ms after the tick that began the
    // sinking.
    Run(f, time + 20, 150);
    EXPECT_FALSE(f.IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
}

TEST_F(FerretRoundTest, TheShownAngleApproachesByEightTenthsAtMostAQuarterTurn)
{
    const float pi = 3.14159265f;
    const struct {
        // A step is 0.8 of the way to the target, at most pi / 4. From 0 to 0.5 it is 0.4; from 0
        // to 2 it would be 1.6 and is cut to 0.785.
        float angle, target, after;
    } cases[] = {
        {0, 0.5f, 0.4f},
        {0, 2.0f, pi / 4},
        {0.1f, -1.0f, 0.1f - pi / 4},
        {3.0f, -3.0f, 3.0f + 0.8f * (2 * pi - 6.0f)},  // the short way round
        {7.0f, 0.5f, (7.0f - 2 * pi) * 0.2f + 0.4f},   // reduced by a whole turn first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        float angle = c.angle;
        const float change = ApproachAngle(angle, c.target, 0.8f, pi / 4);
        EXPECT_NEAR(angle, c.after, 1e-5f);
        // The angle is changed in place and the signed change returned. The whole turn taken off
        // first is not part of it: 7 becomes 0.717, then 0.543, a change of -0.173.
        EXPECT_NEAR(change, c.after - (c.angle > 2 * pi ? c.angle - 2 * pi : c.angle), 1e-5f);
    }
}

TEST_F(FerretRoundTest, ItsBlockRefusesWhatNoFerretCanHoldAndARestoreRunsOnAlike)
{
    uint32_t time = 1000;
    FerretRound& f = Crawler(20, 12, 1, time);
    time = Run(f, time + 20, 5);
    EXPECT_EQ(f.GetStateSize(), 541u);
    const std::vector<uint8_t> good = Saved(f);
    ASSERT_TRUE(f.CheckState(good.data()));
    // The highest accepted step is 7, and a chance of 1 is far above the 0.1 it can grow to. These
    // fields are all four-byte words, so one copy serves every case.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"a guard", 136, 0},        {"state 4", 4, 4},        {"direction 2", 16, 2},
        {"step 8", 28, 8},          {"step -1", 28, ~0u},     {"run clip 11", 40, 11},
        {"a far pixel", 64, 1u << 21}, {"a NaN angle", 96, 0x7FC00000u}, {"a jump chance of 1", 120, 0x3F800000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + c.at, &c.value, 4);
        EXPECT_FALSE(f.CheckState(bad.data()));
        EXPECT_EQ(Saved(f), good);
    }
    std::vector<std::vector<uint8_t>> straight;
    // At two pixels a tick the 40 ticks are enough to reach the block at column 80 and climb it,
    // so the replay covers more than flat ground.
    for (uint32_t t = 0; t < 40; ++t) {
        Step(f, time + 20 * t);
        straight.push_back(Saved(f));
    }
    // The logic generator is not put back here, so the runs match only as long as no draw affects
    // the ferret's path.
    f.LoadState(good.data());
    f.PostRestore();
    for (uint32_t t = 0; t < 40; ++t) {
        Step(f, time + 20 * t);
        ASSERT_EQ(Saved(f), straight[t]) << "tick " << t;
    }
}

}  // namespace
