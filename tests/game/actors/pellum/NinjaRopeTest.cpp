// The rope on a landscape 64 units wide and 128 high (0.5 units a pixel, column 2x, row 255 -
// 2y), painted by each test: the hook's flight and catch, the climb limits, kicks and contact
// bounces, the pendulum step, wrapping round a block and unwrapping, the re-fire angle, the
// simulation rope's silence, a long swing over jagged ground and the saved block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/actors/pellum/NinjaRope.h"
#include "game/hud/HudMan.h"
#include "tests/game/physics/PhysicsTest.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

class NinjaRopeTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_landMan.reset();
        Make(128, 256);
        m_landMan = std::make_unique<LandscapeMan>(&m_land);
    }
    void TearDown() override
    {
        m_rope = nullptr;
        PhysicsTest::TearDown();
    }
    // Solid from world x0 to x1 and y0 to y1 (multiples of 0.5).
    void Solid(float x0, float y0, float x1, float y1)
    {
        const int32_t left = int32_t(x0 * 2), right = int32_t(x1 * 2);
        const int32_t top = 255 - int32_t(y1 * 2) + 1, bottom = 255 - int32_t(y0 * 2);
        Paint(left, top, right - left, bottom - top + 1, 255);
        m_land.FlushCellChanges();
    }
    NinjaRope& Rope(bool simulation = false)
    {
        m_rope = static_cast<NinjaRope*>(CreateTaskObject(CLSID_NinjaRope));
        m_rope->SetSimulation(simulation);
        m_rope->Init();
        return *m_rope;
    }
    // Caught with the hook at (hx, hy), the end at (ex, ey) and the swing velocity v.
    NinjaRope& Hanging(float hx, float hy, float ex, float ey, float vx = 0, float vy = 0)
    {
        NinjaRope& rope = Rope();
        rope.Fire(ex, ey, -kHalfPi);
        NinjaRope::Block& b = rope.m_Block;
        b.m_nState = NINJAROPE_ATTACHED;
        b.m_aPoints[63] = {hx, hy};
        b.m_fLength = b.m_fRadius = std::hypot(ex - hx, ey - hy);
        b.m_fAngle = std::atan2(ey - hy, ex - hx);
        b.m_vSwingVel[0] = vx, b.m_vSwingVel[1] = vy;
        return rope;
    }

    QimPtr<NinjaRope> m_rope;
    HudMan m_hud;
};

// Straight up from 50 below a ceiling (solid from y 118): the tip reaches 17, 29, 41, then 53
// and passes the ceiling on the 4th tick; the last free pixel is at y 117.5, so the rope is
// 49.5 long; the hook sits 0.75 (1.5 pixels) back toward the creature, which at rest (there is
// no current creature) gives no swing.
TEST_F(NinjaRopeTest, AVerticalShotCatchesOnTheFourthTickAtTheCeiling)
{
    Solid(0, 118, 64, 128);
    NinjaRope& rope = Rope();
    rope.Fire(32, 68, -kHalfPi);
    EXPECT_EQ(rope.GetRopeState(), NINJAROPE_FLYING);
    for (int tick = 1; tick <= 3; ++tick) {
        rope.Update(20);
        EXPECT_EQ(rope.GetRopeState(), NINJAROPE_FLYING) << tick;
        EXPECT_FLOAT_EQ(rope.m_Block.m_fLength, 5.0f + 12.0f * float(tick)) << tick;
    }
    rope.Update(20);
    ASSERT_EQ(rope.GetRopeState(), NINJAROPE_ATTACHED);
    EXPECT_FLOAT_EQ(rope.m_Block.m_fRadius, 49.5f);
    float hx, hy, vx, vy;
    rope.GetLastPoint(&hx, &hy);
    EXPECT_NEAR(hx, 32.0f, 1e-5f);
    EXPECT_FLOAT_EQ(hy, 116.75f);
    rope.GetSwingState(&vx, &vy);
    EXPECT_EQ(vx, 0.0f);
    EXPECT_EQ(vy, 0.0f);
    // The drawn rope runs from the moved hook to the end.
    EXPECT_NEAR(rope.m_Block.m_fLength, 48.75f, 1e-4f);
}

// No hold in open air: the tip reaches 197 on the 16th tick, the 17th reaches 209 and fails,
// hiding the rope's HUD elements; the simulation rope leaves the HUD alone.
TEST_F(NinjaRopeTest, AShotWithoutHoldFailsOnTheSeventeenthTick)
{
    for (bool simulation : {false, true}) {
        NinjaRope& rope = Rope(simulation);
        m_hud.ShowElement(15);
        m_hud.ShowElement(17);
        rope.Fire(32, 2, -kHalfPi);
        for (int tick = 1; tick <= 16; ++tick) rope.Update(20);
        EXPECT_EQ(rope.GetRopeState(), NINJAROPE_FLYING) << simulation;
        EXPECT_NEAR(rope.m_Block.m_fLength, 197.0f, 1e-4f) << simulation;
        EXPECT_TRUE(m_hud.IsShown(15) && m_hud.IsShown(17)) << simulation;
        rope.Update(20);
        EXPECT_EQ(rope.GetRopeState(), NINJAROPE_IDLE) << simulation;
        EXPECT_EQ(m_hud.IsShown(15), simulation);
        EXPECT_EQ(m_hud.IsShown(17), simulation);
    }
}

struct ClimbCase {
    int32_t kind;
    float length, radius;
    float radiusAfter, pending;
};
// Extending needs length + 1.5 <= 200; shortening a free segment above 5 and length - 1.5 >= 5.
const ClimbCase kClimbCases[] = {
    {NINJAROPE_EXTEND, 199.0f, 20.0f, 20.0f, 0.0f},   {NINJAROPE_EXTEND, 198.5f, 20.0f, 21.5f, 1.5f},
    {NINJAROPE_SHORTEN, 30.0f, 5.0f, 5.0f, 0.0f},     {NINJAROPE_SHORTEN, 30.0f, 6.5f, 5.0f, -1.5f},
    {NINJAROPE_SHORTEN, 6.0f, 6.0f, 6.0f, 0.0f},      {NINJAROPE_SHORTEN, 6.5f, 6.0f, 4.5f, -1.5f},
    {NINJAROPE_NO_CONTROL, 30.0f, 20.0f, 20.0f, 0.0f},
};

TEST_F(NinjaRopeTest, ClimbingStopsAtTheLongestRopeAndTheShortestSegment)
{
    for (const ClimbCase& c : kClimbCases) {
        NinjaRope& rope = Hanging(32, 100, 32, 80);
        rope.m_Block.m_fLength = c.length;
        rope.m_Block.m_fRadius = c.radius;
        rope.Control(c.kind);
        EXPECT_FLOAT_EQ(rope.m_Block.m_fRadius, c.radiusAfter) << c.kind << " " << c.length << " " << c.radius;
        EXPECT_FLOAT_EQ(rope.m_Block.m_fPendingChange, c.pending) << c.kind << " " << c.length;
        EXPECT_EQ(rope.m_Block.m_nControl, c.kind);
        EXPECT_EQ(rope.m_Block.m_bKicked, 0);
    }
}

// 0.1 x (70 / 100 x 0.9 + 0.1) = 0.073 on x to the kick's side and off y.
TEST_F(NinjaRopeTest, AKickWithoutContactOnlyAddsToTheSwing)
{
    for (int32_t kind : {NINJAROPE_KICK_LEFT, NINJAROPE_KICK_RIGHT}) {
        NinjaRope& rope = Hanging(32, 100, 32, 80, 0.5f, 0.25f);
        rope.Control(kind);
        float vx, vy;
        rope.GetSwingState(&vx, &vy);
        EXPECT_FLOAT_EQ(vx, kind == NINJAROPE_KICK_LEFT ? 0.5f - 0.073f : 0.5f + 0.073f);
        EXPECT_FLOAT_EQ(vy, 0.25f - 0.073f);
        EXPECT_EQ(rope.m_Block.m_bKicked, 1);
        EXPECT_FLOAT_EQ(rope.m_Block.m_fRadius, 20.0f);
    }
}

struct BounceCase {
    bool kicked;
    float vx, vy, outX, outY;
};
// Plain contacts bounce at -0.492 (0.6 x 0.82); kicked ones at -0.984, a slow one lifted to
// speed 2; both clamped to 4.2975 (4.5 x 0.955).
const BounceCase kBounceCases[] = {
    {false, 1.0f, 2.0f, -0.492f, -0.984f}, {true, 0.5f, 0.0f, -2.0f, 0.0f},
    {true, 0.3f, 0.4f, -1.2f, -1.6f},      {true, 2.0f, 1.0f, -1.968f, -0.984f},
    {false, 10.0f, -10.0f, -4.2975f, 4.2975f}, {true, 5.0f, 0.0f, -4.2975f, 0.0f},
};

TEST_F(NinjaRopeTest, AContactBouncesTheSwingHarderInAKickedTick)
{
    for (const BounceCase& c : kBounceCases) {
        NinjaRope& rope = Hanging(32, 100, 32, 80, c.vx, c.vy);
        rope.m_Block.m_bKicked = c.kicked ? 1 : 0;
        rope.m_Block.m_vEndShift[0] = 3;
        rope.SetEndPoint(33, 80, true);
        float vx, vy;
        rope.GetSwingState(&vx, &vy);
        EXPECT_NEAR(vx, c.outX, 1e-5f) << c.kicked << " " << c.vx << " " << c.vy;
        EXPECT_NEAR(vy, c.outY, 1e-5f) << c.kicked << " " << c.vx << " " << c.vy;
        EXPECT_EQ(rope.m_Block.m_bKicked, 0);
        EXPECT_EQ(rope.m_Block.m_vEndShift[0], 0.0f);
        // The angle follows the new end: atan2(-20, 1).
        EXPECT_NEAR(rope.GetAngle(), std::atan2(-20.0f, 1.0f), 1e-6f);
    }
}

TEST_F(NinjaRopeTest, AContactUndoesOnlyThatTicksClimbStep)
{
    NinjaRope& rope = Hanging(32, 100, 32, 80);
    rope.Control(NINJAROPE_EXTEND);
    EXPECT_FLOAT_EQ(rope.m_Block.m_fRadius, 21.5f);
    rope.SetEndPoint(32, 78.5f, true);
    EXPECT_FLOAT_EQ(rope.m_Block.m_fRadius, 20.0f);
    EXPECT_EQ(rope.m_Block.m_fPendingChange, 0.0f);
    rope.SetEndPoint(32, 80, true);
    EXPECT_FLOAT_EQ(rope.m_Block.m_fRadius, 20.0f);
}

// Hanging 10 under a pivot at (32, 100) with vx 1: vy -0.055, both x 0.9925, w = 0.9925, the
// angle grows by w / 10; the end and the tangential velocity follow (worked in single
// precision by hand, with the engine's table sine and cosine).
TEST_F(NinjaRopeTest, ASwingStepMovesTheEndAlongTheCircle)
{
    NinjaRope& rope = Hanging(32, 100, 32, 90, 1.0f, 0.0f);
    rope.m_Block.m_fAngle = -kHalfPi;
    rope.Swing();
    EXPECT_NEAR(rope.GetAngle(), -1.4715464f, 2e-6f);
    float x, y, vx, vy;
    rope.GetSwingPoint(&x, &y);
    EXPECT_NEAR(x, 32.981350f, 2e-5f);
    EXPECT_NEAR(y, 90.050682f, 2e-5f);
    rope.GetSwingState(&vx, &vy);
    EXPECT_NEAR(vx, 0.98746997f, 2e-6f);
    EXPECT_NEAR(vy, 0.09739886f, 2e-6f);
    EXPECT_NEAR(rope.m_Block.m_vEndShift[0], 32.981350f - 32.0f, 2e-5f);
    EXPECT_NEAR(rope.m_Block.m_vEndShift[1], 90.050682f - 90.0f, 2e-5f);
}

// A block from (30, 60) to (40, 70) between the hook at (20, 100) and an end swinging down and
// left to (45, 55): one corner just off the block's top right corner, on side 1 (the swing's
// side), the end one slot lower. Back at (60, 60), past the straight line, the corner goes
// when the line to the hook is clear, and stays while a post on that line blocks it.
TEST_F(NinjaRopeTest, SwingingRoundABlockWrapsAndSwingingBackUnwrapsOnlyWithAClearLine)
{
    Solid(30, 60, 40, 70);
    for (bool post : {false, true}) {
        if (post) Solid(49, 69, 51, 71);
        NinjaRope& rope = Hanging(20, 100, 45, 55, -1.0f, -0.5f);
        rope.m_Block.m_vEndShift[0] = -1.0f, rope.m_Block.m_vEndShift[1] = -0.5f;
        rope.UpdateWrap();
        const NinjaRope::Block& b = rope.m_Block;
        ASSERT_EQ(b.m_nEndIndex, 61) << post;
        EXPECT_EQ(b.m_aWrapSide[62], 1);
        EXPECT_EQ(b.m_aWrapSide[61], 0);
        const NinjaRope::Point corner = b.m_aPoints[62];
        EXPECT_NEAR(corner.x, 40.5f, 1.5f);
        EXPECT_NEAR(corner.y, 70.5f, 1.5f);
        EXPECT_FALSE(m_land.IsSolid(corner.x, corner.y));
        EXPECT_EQ(b.m_aPoints[61].x, 45.0f);
        EXPECT_EQ(b.m_aPoints[61].y, 55.0f);
        EXPECT_FLOAT_EQ(b.m_fRadius, std::hypot(45.0f - corner.x, 55.0f - corner.y));
        rope.SetEndPoint(60, 60, false);
        rope.UpdateWrap();
        if (post) {
            EXPECT_EQ(b.m_nEndIndex, 61);
            continue;
        }
        EXPECT_EQ(b.m_nEndIndex, 62);
        EXPECT_EQ(b.m_aWrapSide[62], 0);
        EXPECT_EQ(b.m_aPoints[61].x, 0.0f);
        EXPECT_FLOAT_EQ(b.m_fRadius, 56.568542f);
        EXPECT_NEAR(rope.GetAngle(), std::atan2(-40.0f, 40.0f), 1e-6f);
    }
}

struct RefireCase {
    float angle, refire;
};
// atan2(-|sin a|, -cos a) clamped to -pi/2 -+ pi/10, with the engine's table sine and cosine.
const RefireCase kRefireCases[] = {
    {0.0f, -1.8849556f}, {3.1415927f, -1.2566371f}, {-kHalfPi, -kHalfPi}, {-1.4f, -1.7404239f}, {-2.0f, -1.2566371f},
};

TEST_F(NinjaRopeTest, LettingGoLevelRightOfThePivotRefiresUpAndRight)
{
    for (const RefireCase& c : kRefireCases)
        EXPECT_NEAR(NinjaRope::GetRefireAngle(c.angle), c.refire, 1e-6f) << c.angle;
    NinjaRope& rope = Hanging(20, 100, 40, 100);
    EXPECT_NEAR(rope.GetAngle(), 0.0f, 1e-6f);
    rope.Detach();
    EXPECT_EQ(rope.GetRopeState(), NINJAROPE_IDLE);
    EXPECT_NEAR(rope.GetRecordedRefireAngle(), -0.6f * 3.1415927f, 1e-6f);
    // Letting go of a flying hook keeps the angle recorded before.
    rope.Fire(40, 100, 0.5f);
    rope.Detach();
    EXPECT_NEAR(rope.GetRecordedRefireAngle(), -0.6f * 3.1415927f, 1e-6f);
}

// The computer player's rope: a miss, a catch, swings and a release touch no HUD element and
// make no graphics.
TEST_F(NinjaRopeTest, TheSimulationRopeRunsATrialWithoutGraphicsOrHud)
{
    Solid(0, 118, 64, 128);
    NinjaRope& rope = Rope(true);
    EXPECT_FALSE(rope.GetSections());
    EXPECT_FALSE(rope.GetHook());
    m_hud.ShowElement(15);
    m_hud.ShowElement(17);
    rope.ResetForSimulation();
    rope.Fire(32, 2, 0.0f);  // level to the left: nothing to catch
    for (int tick = 0; tick < 17; ++tick) rope.StepSimulation();
    EXPECT_EQ(rope.GetRopeState(), NINJAROPE_IDLE);
    rope.Fire(32, 80, -kHalfPi);
    for (int tick = 0; tick < 4; ++tick) rope.StepSimulation();
    ASSERT_EQ(rope.GetRopeState(), NINJAROPE_ATTACHED);
    rope.m_Block.m_vSwingVel[0] = 1.0f;
    for (int tick = 0; tick < 20; ++tick) {
        rope.Swing();
        rope.UpdateWrap();
        rope.StepSimulation();
    }
    rope.Detach();
    EXPECT_EQ(rope.GetRopeState(), NINJAROPE_IDLE);
    EXPECT_EQ(rope.m_Block.m_uClock, 41u * 20u);
    EXPECT_TRUE(m_hud.IsShown(15) && m_hud.IsShown(17));
}

// A free segment of nothing never divides: the end stays on the pivot.
TEST_F(NinjaRopeTest, ASwingOnAZeroSegmentStaysFinite)
{
    NinjaRope& rope = Hanging(32, 100, 32, 100, 1.0f, 1.0f);
    rope.m_Block.m_fRadius = 0;
    rope.Swing();
    float x, y;
    rope.GetSwingPoint(&x, &y);
    EXPECT_TRUE(std::isfinite(rope.GetAngle()));
    EXPECT_EQ(x, 32.0f);
    EXPECT_EQ(y, 100.0f);
}

// Teeth of every height along a floor and a roof; a creature's loop of swing, contact or wrap,
// kicks and climbs for 1,000 ticks keeps every point finite and the indices in range.
TEST_F(NinjaRopeTest, AThousandTicksOverJaggedGroundStayFinite)
{
    Solid(0, 0, 64, 10);
    Solid(0, 124, 64, 128);
    for (int32_t k = 0; k < 16; ++k) {
        const float x = 2.0f + 4.0f * float(k);
        Solid(x, 10, x + 1.5f, 11 + float((k * 7) % 11) * 3.0f);
        Solid(x + 1.0f, 123 - float((k * 5) % 9) * 4.0f, x + 2.0f, 124);
    }
    NinjaRope& rope = Hanging(32, 123.5f, 12, 60, 3.0f, 0.0f);
    for (uint32_t tick = 0; tick < 1000; ++tick) {
        rope.ClearKicked();
        rope.Swing();
        float x, y;
        rope.GetSwingPoint(&x, &y);
        if (m_land.IsSolid(x, y)) {
            rope.SetEndPoint(x, y, true);
        } else {
            rope.UpdateWrap();
        }
        rope.Control(int32_t(tick / 37 % 5));
        rope.Update(20);
        const NinjaRope::Block& b = rope.m_Block;
        ASSERT_TRUE(b.m_nEndIndex >= 0 && b.m_nEndIndex <= 62) << tick;
        for (int32_t i = b.m_nEndIndex; i <= 63; ++i)
            ASSERT_TRUE(std::isfinite(b.m_aPoints[i].x) && std::isfinite(b.m_aPoints[i].y)) << tick << " " << i;
        ASSERT_TRUE(std::isfinite(b.m_fRadius) && std::isfinite(b.m_fAngle) && std::isfinite(b.m_vSwingVel[0]) &&
                    std::isfinite(b.m_vSwingVel[1]))
            << tick;
    }
}

// 644 bytes of fields and the task's byte; what would break the rope is refused and a refused
// block changes nothing.
TEST_F(NinjaRopeTest, TheBlockIsRawAndItsCheckRefusesWhatWouldBreakTheRope)
{
    NinjaRope& rope = Hanging(20, 100, 45, 55, -1.0f, -0.5f);
    EXPECT_EQ(rope.GetStateSize(), 645u);
    std::vector<uint8_t> block(rope.GetStateSize());
    ASSERT_EQ(rope.SaveState(block.data()), 645u);
    EXPECT_EQ(std::memcmp(block.data(), &rope.m_Block, sizeof(NinjaRope::Block)), 0);
    EXPECT_TRUE(rope.CheckState(block.data()));
    using B = NinjaRope::Block;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Fault {
        const char* pWhat;
        void (*pBreak)(B&, float, float);
    };
    const Fault kFaults[] = {
        {"state 3", [](B& b, float, float) { b.m_nState = 3; }},
        {"state -1", [](B& b, float, float) { b.m_nState = -1; }},
        {"hook 62", [](B& b, float, float) { b.m_nHookIndex = 62; }},
        {"hook -1 while out", [](B& b, float, float) { b.m_nHookIndex = -1; }},
        {"end 63", [](B& b, float, float) { b.m_nEndIndex = 63; }},
        {"end -2", [](B& b, float, float) { b.m_nEndIndex = -2; }},
        {"side 3", [](B& b, float, float) { b.m_aWrapSide[40] = 3; }},
        {"radius nan", [](B& b, float n, float) { b.m_fRadius = n; }},
        {"angle inf", [](B& b, float, float i) { b.m_fAngle = i; }},
        {"point nan", [](B& b, float n, float) { b.m_aPoints[5].y = n; }},
        {"swing inf", [](B& b, float, float i) { b.m_vSwingVel[1] = -i; }},
        {"shift nan", [](B& b, float n, float) { b.m_vEndShift[2] = n; }},
    };
    const B before = rope.m_Block;
    for (const Fault& f : kFaults) {
        B broken = before;
        f.pBreak(broken, nan, inf);
        std::vector<uint8_t> bad = block;
        std::memcpy(bad.data(), &broken, sizeof broken);
        EXPECT_FALSE(rope.CheckState(bad.data())) << f.pWhat;
        EXPECT_EQ(std::memcmp(&rope.m_Block, &before, sizeof before), 0) << f.pWhat;
    }
    // An idle rope of a fresh Init: no hook, no end.
    NinjaRope& idle = Rope();
    std::vector<uint8_t> fresh(idle.GetStateSize());
    idle.SaveState(fresh.data());
    EXPECT_TRUE(idle.CheckState(fresh.data()));
    // A round trip restores the rope exactly.
    ASSERT_EQ(idle.LoadState(block.data()), 645u);
    EXPECT_EQ(std::memcmp(&idle.m_Block, &before, sizeof before), 0);
}

}  // namespace
