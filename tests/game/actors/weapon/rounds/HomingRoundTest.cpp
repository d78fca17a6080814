// The homing missile: a shell that hits a wall in its first second, the homing on a target
// behind the firer with its limited turn, pull and top speed, the end of the homing after ten
// seconds with the fuse that never sets it off, the silent end in the water, and its block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/actors/weapon/rounds/HomingRound.h"
#include "game/framework/TaskMan.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

// Headings lie in a range open at minus pi and closed at pi, so each direction has just one value.
constexpr float kPi = 3.1415927f;

// The tests fire the weapon manager's single homing round and step it at times they choose,
// sometimes with a jump of a whole second, since the phases of its flight depend on the game time
// since the launch.
class HomingRoundTest : public WeaponTest {
protected:
    HomingRound& H() { return static_cast<HomingRound&>(*W().m_pHomingRound); }
    // Launched at the time from (x, y) with the velocity at the target point, weightless until
    // it homes so that it keeps its height.
    void Fire(uint32_t time, float x, float y, float vx, float vy, float tx, float ty)
    {
        const float target[3] = {tx, ty, 0}, at[3] = {x, y, 0}, v[3] = {vx, vy, 0};
        // The target must be marked before the launch, because the launch takes the mark and
        // clears it.
        W().SetTarget(target);
        g_pTaskMan->m_uGameTime = time;
        H().Launch(time, at, false, false);
        H().SetVelocity(v);
        // Written after the launch so that it holds through the shell phase; the end of the homing
        // puts the scale back to 1.
        H().GetState().gravityScale.v = 0;
    }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }
};

TEST_F(HomingRoundTest, AWallWithinTheFirstSecondTakesItAsAShell)
{
    // At 150 a second it covers 3 units an update, so it meets the wall long before the homing
    // could start at 2000.
    Fire(1000, 34, 12, 150, 0, 0, 60);
    EXPECT_FALSE(W().IsTargetSet()) << "the mark is taken";
    EXPECT_EQ(H().GetHomingState().m_vTarget[1], 60.0f);
    EXPECT_EQ(H().GetRoundState().m_uFuseTime.v, 11000u);
    uint32_t t = 1000;
    while (H().IsInPlay() && t < 2000) Step(H(), t += 20);
    EXPECT_LT(t, 1200u);
    EXPECT_FALSE(H().IsInPlay());
    EXPECT_EQ(Explosions(), 1u);
    EXPECT_FALSE(H().GetHomingState().m_bHoming);
}

TEST_F(HomingRoundTest, BehindTheFirerItBendsRoundWithALimitedTurnAndTopSpeed)
{
    // Fired right along y 40 with the target behind it to the left.
    Fire(1000, 20, 40, 100, 0, -30, 40);
    // The heading is that of the previous homing update. The second value is the lowest horizontal
    // velocity seen, not a position.
    float heading = 0, leftmost = 0;
    bool first = true;
    for (uint32_t t = 1020; t <= 4000; t += 20) {
        const float* v = H().GetVelocity();
        // Copied out before the step, since the pointer may show the new velocity afterwards.
        const float before[2] = {v[0], v[1]};
        // Taken before the step: the update at 2000 starts the homing and has no earlier heading
        // to compare with, so turns are checked from 2020 on.
        const bool homing = H().GetHomingState().m_bHoming;
        Step(H(), t);
        ASSERT_TRUE(H().IsInPlay()) << t;
        const HomingRound::State& h = H().GetHomingState();
        EXPECT_GT(h.m_fHeading, -kPi);
        EXPECT_LE(h.m_fHeading, kPi);
        if (t < 2000) {
            EXPECT_FALSE(h.m_bHoming) << "a shell for a second";
            EXPECT_FALSE(H().GetRoundFlags() & RF_TRAIL);
            continue;
        }
        ASSERT_TRUE(h.m_bHoming);
        EXPECT_TRUE(H().GetRoundFlags() & RF_TRAIL);
        EXPECT_EQ(H().GetState().gravityScale.v, 0.0f);
        const float* now = H().GetVelocity();
        // Squares are compared, so 40000 is a top speed of 200; the factor leaves room for
        // rounding.
        EXPECT_LE(now[0] * now[0] + now[1] * now[1], 40000.0f * 1.0001f) << t;
        if (homing) {
            float turn = h.m_fHeading - heading;
            // Brings the difference back to the short way round. From 3.1 to -3.1 the plain
            // difference is -6.2, which becomes about 0.083 once a full turn is added.
            if (turn > kPi) turn -= 2 * kPi;
            if (turn < -kPi) turn += 2 * kPi;
            EXPECT_LE(std::fabs(turn), HomingRound::kMaxTurn * 1.0001f) << t;
            EXPECT_EQ(H().GetOrientation()[2], h.m_fHeading);
            if (first) {
                // The first pull: 10 straight at the target, behind (and the air's drag).
                EXPECT_NEAR(now[0] - before[0], -10.0f, 0.5f);
                EXPECT_NEAR(now[1] - before[1], 0.0f, 0.02f);
                first = false;
            }
        }
        heading = h.m_fHeading;
        leftmost = std::min(leftmost, now[0]);
    }
    // Launched at +100, it must have turned right back and gained speed the other way.
    EXPECT_LT(leftmost, -100.0f) << "it came round";
}

TEST_F(HomingRoundTest, AfterTenSecondsItFallsAsAShellAndTheFuseNeverSetsItOff)
{
    // The target is the launch point itself and the clock starts at 0, so the homing begins at
    // 1000 and the fuse time is 10000.
    Fire(0, 30, 50, 0, 0, 30, 50);
    Step(H(), 1000);
    ASSERT_TRUE(H().GetHomingState().m_bHoming);
    // Held in place until the end of the homing.
    for (uint32_t t = 9960; t <= 10040; t += 20) {
        // Repeated before each step, so that neither the pull nor a fall carries it into a contact
        // that would end the flight early.
        H().SetPositionXY(true, 30, 50);
        H().SetVelocityXY(0, 0);
        Step(H(), t);
    }
    const HomingRound::State& h = H().GetHomingState();
    EXPECT_FALSE(h.m_bHoming);
    // The first second is still long past at this point, so time alone could not tell a spent
    // missile from one due to start homing; this flag does.
    EXPECT_TRUE(h.m_bHomingOver);
    EXPECT_EQ(H().GetState().gravityScale.v, 1.0f);
    EXPECT_FALSE(H().GetRoundFlags() & RF_TRAIL);
    EXPECT_TRUE(H().IsInPlay());
    EXPECT_EQ(H().GetRoundState().m_uFuseTime.v, 10000u) << "kept, so that it comes every update";
    const float fell = H().GetPosition()[1];
    for (uint32_t t = 10060; t <= 10200; t += 20) Step(H(), t);
    EXPECT_LT(H().GetPosition()[1], fell);
    EXPECT_FALSE(H().GetHomingState().m_bHoming) << "it does not home again";
    EXPECT_EQ(Explosions(), 0u);
}

TEST_F(HomingRoundTest, InTheWaterAContactTakesItOutSilently)
{
    Fire(0, 30, 40, 50, 0, 0, 0);
    // Set by hand, so no water is needed, and the contact is made by a direct call.
    H().SetRoundFlags(RF_IN_WATER);
    H().OnCollide(nullptr, nullptr);
    EXPECT_FALSE(H().IsInPlay());
    EXPECT_EQ(Explosions(), 0u);
    // The same round is fired again. The launch has to drop the water flag, or this contact would
    // be silent too.
    Fire(0, 30, 40, 50, 0, 0, 0);
    H().OnCollide(nullptr, nullptr);
    EXPECT_EQ(Explosions(), 1u) << "out of the water it explodes";
}

TEST_F(HomingRoundTest, TheBlockIsRawAndRefusesWhatNoMissileHolds)
{
    // The homing state is the first 24 bytes, and every offset changed below lies within it.
    EXPECT_EQ(H().GetStateSize(), 24u + 4u + 116u + 284u + 1u);
    Fire(0, 30, 40, 50, 0, 10, 20);
    Step(H(), 20);
    std::vector<uint8_t> good(H().GetStateSize());
    H().SaveState(good.data());
    ASSERT_TRUE(H().CheckState(good.data()));
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The heading at offset 4 is refused when it is not a number, above pi, or exactly minus pi;
    // the other three floats must be finite.
    const struct {
        size_t offset;
        float value;
    } floats[] = {{4, nan}, {4, 3.5f}, {4, -kPi}, {8, inf}, {12, nan}, {16, -inf}};
    for (const auto& f : floats) {
        SCOPED_TRACE(f.offset * 100 + f.value);
        std::vector<uint8_t> block = good;
        // Copied as bytes, because the block is a plain byte buffer and not an array of floats.
        std::memcpy(block.data() + f.offset, &f.value, 4);
        EXPECT_FALSE(H().CheckState(block.data()));
    }
    for (size_t offset : {20u, 21u, 22u, 23u}) {
        SCOPED_TRACE(offset);
        std::vector<uint8_t> block = good;
        // These four bytes each refuse a 2, tried one at a time on a fresh copy.
        block[offset] = 2;
        EXPECT_FALSE(H().CheckState(block.data()));
    }
    std::vector<uint8_t> block = good;
    const float edge = kPi;
    std::memcpy(block.data() + 4, &edge, 4);
    EXPECT_TRUE(H().CheckState(block.data())) << "pi itself is a heading";
    // Loading and saving again must give back the same bytes throughout, not merely equal fields.
    H().LoadState(good.data());
    std::vector<uint8_t> again(good.size());
    H().SaveState(again.data());
    EXPECT_EQ(again, good);
}

}  // namespace
