// The bunker buster: the plain bomb that drills its ticks of 0.4 units in a straight line into
// flat ground and explodes at the end, the cave it falls through to drill on below, the object
// that sets it off at once, the give-up time, the super bomb's nine blasts over 65 ticks out
// to 68 units either side with its record's subround block, and its snapshot block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/actors/weapon/rounds/BunkerBusterRound.h"
#include "game/framework/TaskMan.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

// Each test drops the single pooled bomb, advances it by hand in 20 ms steps and reads the drill
// state, the land's pixels and the explosion table. The stepping loops carry a limit, so a bomb
// that never ends fails a check instead of hanging the run.
class BunkerBusterRoundTest : public WeaponTest {
protected:
    BunkerBusterRound& B() { return static_cast<BunkerBusterRound&>(*W().GetPoolRound(WeaponMan::kBunkerBuster)); }
    // Dropped from (x, y) straight down; out of play only by its own end.
    void Drop(float x, float y, bool super = false)
    {
        // The form is chosen before the launch, so that the launch already runs as the plain or
        // the super bomb. The same pooled object serves repeated drops, so the flag is written on
        // every call, false included.
        B().SetSuper(super);
        const float at[3] = {x, y, 0}, v[3] = {0, -20, 0};
        g_pTaskMan->m_uGameTime = 1000;
        B().Launch(1000, at, false, false);
        B().SetVelocity(v);
        // Written after the launch and far below the floor, so that sinking low cannot end the
        // round before the drill, contact or timeout under test does.
        B().GetRoundState().m_fOutOfPlayHeight.v = -1000.0f;
    }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }
    // The x of every explosion so far, in order.
    std::vector<float> BlastXs() const
    {
        std::vector<float> xs;
        const auto& s = m_explosions->GetState();
        // The walk stops at the table's size as well as at the count, so a count larger than the
        // table cannot lead it past the last slot.
        for (uint32_t i = 0; i < s.count.v && i < uint32_t(ExplosionMan::kMaxExplosions); ++i)
            xs.push_back(s.table[i].v.tracked.vPosition[0]);
        return xs;
    }
};

TEST_F(BunkerBusterRoundTest, APlainBombDrillsItsTicksOf04StraightAndExplodesAtTheEnd)
{
    // 10 ticks (4 units) fit in the fixture's floor of 8; the game's 200 make 80.
    EXPECT_EQ(W().m_nBunkerBusterParamB, 200);
    EXPECT_EQ(W().m_fBunkerBusterParamA, 20.0f);
    W().m_nBunkerBusterParamB = 10;
    Drop(20, 12);
    uint32_t t = 1000, drilled = 0;
    float firstY = 0, lastY = 0;
    while (B().IsInPlay() && t < 20000) {
        // The count is read before the step, so a step that leaves it unchanged is known to be
        // part of the fall and is skipped.
        const int32_t left = B().GetBusterState().m_nDrillTicksLeft;
        Step(B(), t += 20);
        if (B().GetBusterState().m_nDrillTicksLeft == left) continue;
        ++drilled;
        // The tenth drilling tick explodes and takes the bomb out of play, so its position is not
        // read and lastY stays that of the ninth.
        if (!B().IsInPlay()) break;
        EXPECT_EQ(B().GetPosition()[0], 20.0f) << "straight " << t;
        if (drilled == 1) firstY = B().GetPosition()[1];
        lastY = B().GetPosition()[1];
    }
    EXPECT_EQ(drilled, 10u);
    EXPECT_FALSE(B().IsInPlay());
    EXPECT_EQ(Explosions(), 1u);
    // Nine positions are read, after ticks 1 to 9, with eight moves between them: 8 x 0.4 = 3.2
    // units.
    EXPECT_NEAR(firstY - lastY, 8 * 0.4f, 1e-4f) << "0.4 a tick, the last tick's move ends in the blast";
    EXPECT_EQ(B().GetBusterState().m_nDrillTicksLeft, 0);
    // The tunnel is cut: the floor under the drop point is open.
    EXPECT_EQ(m_land.Pixel(40, 127 - 8) >> 24, 0u);
}

TEST_F(BunkerBusterRoundTest, ItBreaksIntoACaveFallsThroughItAndDrillsOnBelow)
{
    // Ground up to y 50 with a cave 30 deep from y 40 down to y 10 (rows 47 to 106).
    m_land.Paint(0, 27, 128, 101, 255);
    // Two pixels make a unit and rows count downwards from 127, so row 47 is y 40, and 60 rows are
    // 30 units.
    m_land.Paint(0, 47, 128, 60, 0);
    m_land.FlushCellChanges();
    Drop(20, 55);
    uint32_t t = 1000;
    bool fellInCave = false, drilledBelow = false;
    while (B().IsInPlay() && t < 20000) {
        Step(B(), t += 20);
        const float y = B().GetPosition()[1];
        const int32_t state = B().GetBusterState().m_eBusterState;
        // The window keeps 2 units clear of the cave's roof at 40 and its floor at 10, so a bomb
        // still breaking in or already at the floor does not count as falling through.
        if (state == BunkerBusterRound::eBusterFalling && y < 38 && y > 12) fellInCave = true;
        // Drilling under y 9 is more than a unit into the cave's floor, which the first tunnel
        // above the cave cannot satisfy.
        if (state == BunkerBusterRound::eBusterDrilling && y < 9) drilledBelow = true;
        if (B().IsInPlay()) {
            EXPECT_EQ(B().GetPosition()[0], 20.0f) << "straight " << t;
        }
    }
    EXPECT_TRUE(fellInCave);
    EXPECT_TRUE(drilledBelow);
    EXPECT_EQ(Explosions(), 1u);
    // Tunnels above and below the cave.
    EXPECT_EQ(m_land.Pixel(40, 127 - 90) >> 24, 0u);
    // Column 40 is x 20, the drop line, and row 127 - 14 is y 7, below the cave. The check after
    // it looks 10 units to the side, where the ground must still stand.
    EXPECT_EQ(m_land.Pixel(40, 127 - 14) >> 24, 0u);
    EXPECT_NE(m_land.Pixel(60, 127 - 14) >> 24, 0u) << "beside the tunnel";
}

TEST_F(BunkerBusterRoundTest, AnObjectSetsItOffAtOnceAndOtherwiseItGivesUpAfter16Seconds)
{
    Body(kCollideCrate, 0xFFFF, 20, 9);
    Drop(20, 30);
    uint32_t t = 1000;
    while (B().IsInPlay() && t < 20000) Step(B(), t += 20);
    EXPECT_EQ(Explosions(), 1u);
    EXPECT_NE(B().GetBusterState().m_eBusterState, BunkerBusterRound::eBusterDrilling) << "it never drilled";
    // Less than two seconds after the launch at 1000, so the contact ended it and not the give-up
    // time.
    EXPECT_LT(t, 3000u);

    // At 20 ms a tick, 100000 drill ticks would last 2000 seconds, so the drill count cannot run
    // out before the give-up time.
    W().m_nBunkerBusterParamB = 100000;
    W().m_fBunkerBusterParamA = 0;
    // Dropped at x 10, away from the crate body that still stands at x 20.
    Drop(10, 12);
    t = 1000;
    while (B().IsInPlay() && t < 30000) Step(B(), t += 20);
    // The launch at 1000 plus 16000 ms. Equality also proves that the bomb was still in play on
    // the step at 16980.
    EXPECT_EQ(t, 17000u);
    // The count runs on through the test: one blast from the crate drop and one from this timeout.
    EXPECT_EQ(Explosions(), 2u);
}

TEST_F(BunkerBusterRoundTest, TheSuperBombBlastsNineTimesOver65TicksOutTo68EitherSide)
{
    RoundParams& sub = W().GetWeaponInfo(WeaponKind::SuperBunkerBuster)->m_Subround;
    sub.m_fMaxDamage = 40, sub.m_fOuterDamageRadius = 10;
    Drop(32, 12, true);
    uint32_t t = 1000;
    while (B().GetBusterState().m_eBusterState != BunkerBusterRound::eBusterBlasting && t < 20000) Step(B(), t += 20);
    ASSERT_TRUE(B().IsInPlay());
    const float anchor = B().GetBusterState().m_vAnchor[0];
    EXPECT_EQ(anchor, 32.0f);
    int ticks = 0;
    while (B().IsInPlay() && ticks < 100) {
        Step(B(), t += 20);
        ++ticks;
    }
    // The step that enters the blasting state is not counted here; the ticks after it run blast
    // steps 0 to 65, which makes 66.
    EXPECT_EQ(ticks, 66) << "blast steps 0 to 65";
    EXPECT_EQ(Explosions(), 9u);
    // Sorted because the test fixes where the blasts fall, not the order in which the two sides go
    // off.
    std::vector<float> xs = BlastXs();
    std::sort(xs.begin(), xs.end());
    // Four blasts each side, 17 units apart, end at 4 x 17 = 68. With the anchor at 32 they run
    // from -36 to 100, whole numbers that floats hold exactly, so plain equality works.
    const std::vector<float> expected = {anchor - 68, anchor - 51, anchor - 34, anchor - 17, anchor,
                                         anchor + 17, anchor + 34, anchor + 51, anchor + 68};
    EXPECT_EQ(xs, expected);
}

TEST_F(BunkerBusterRoundTest, UntunedSideBlastsOfTheSuperBombAreItsMainBlast)
{
    const WeaponInfo& super = *W().GetWeaponInfo(WeaponKind::SuperBunkerBuster);
    EXPECT_TRUE(super.m_Subround == super.m_Round);
    // Two records full of zeros would also compare equal, so the damage is checked on its own.
    EXPECT_GT(super.m_Subround.m_fMaxDamage, 0.0f) << "the side blasts damage";
    EXPECT_FALSE(W().GetWeaponInfo(WeaponKind::BunkerBuster)->m_Subround == W().GetWeaponInfo(WeaponKind::BunkerBuster)->m_Round)
        << "only the super form";
}

TEST_F(BunkerBusterRoundTest, TheSnapshotBlockRoundTripsAndRefusesBadValues)
{
    Drop(20, 30, true);
    std::vector<uint8_t> saved(B().GetStateSize());
    ASSERT_EQ(B().SaveState(saved.data()), saved.size());
    ASSERT_TRUE(B().CheckState(saved.data()));
    BunkerBusterRound::State s;
    // The bomb's own state lies at the front of the saved block, so it can be copied out, spoiled
    // and copied back without touching the rest.
    std::memcpy(&s, saved.data(), sizeof s);
    // No step has run since the drop, so these are the launch values: 1000 + 16000, the full 200
    // ticks and a nose pointing straight down.
    EXPECT_EQ(s.m_uGiveUpTime, 17000u);
    EXPECT_EQ(s.m_nDrillTicksLeft, 200);
    EXPECT_EQ(s.m_vNose[1], -1.0f);
    struct Case {
        const char* what;
        void (*spoil)(BunkerBusterRound::State&);
    } cases[] = {
        {"state 4", [](BunkerBusterRound::State& b) { b.m_eBusterState = 4; }},
        {"super 2", [](BunkerBusterRound::State& b) { b.m_bSuper = 2; }},
        {"pad", [](BunkerBusterRound::State& b) { b.uPad[0] = 1; }},
        {"blast step 67", [](BunkerBusterRound::State& b) { b.m_nBlastStep = 67; }},
        {"drill ticks -5", [](BunkerBusterRound::State& b) { b.m_nDrillTicksLeft = -5; }},
        {"nose NaN", [](BunkerBusterRound::State& b) { b.m_vNose[0] = std::numeric_limits<float>::quiet_NaN(); }},
        {"anchor infinite", [](BunkerBusterRound::State& b) { b.m_vAnchor[1] = std::numeric_limits<float>::infinity(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the good state, so a refusal can come only from the one
        // field it spoils.
        BunkerBusterRound::State bad = s;
        c.spoil(bad);
        std::vector<uint8_t> block = saved;
        std::memcpy(block.data(), &bad, sizeof bad);
        EXPECT_FALSE(B().CheckState(block.data()));
    }
    // Switched to the plain form first, so that the super kind seen after the load can come only
    // from the block.
    B().SetSuper(false);
    EXPECT_EQ(B().LoadState(saved.data()), saved.size());
    EXPECT_EQ(B().GetKind(), WeaponKind::SuperBunkerBuster) << "the form comes back with its record";
    B().RemoveFromPlay();
}

}  // namespace
