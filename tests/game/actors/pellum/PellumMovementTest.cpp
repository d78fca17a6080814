// The creature on the ground: held on the surface, walking against walls, steps and other
// creatures, jumping and its gestures, the fall into a fall, slides and their end, and the fall
// damage of a landing.
#include <gtest/gtest.h>

#include "game/data/SchemeData.h"
#include "game/data/setup/GameDataMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/pellum/PellumGroundTest.h"

namespace {

using PellumMovementTest = PellumGroundTest;

TEST_F(PellumMovementTest, HeightZeroIsNoGroundAndBelowZeroIsPutOnIt)
{
    Ready();
    Pellum& p = Stand(10);
    p.SetPositionXY(true, 10, 0);
    EXPECT_FALSE(p.SnapToGround(true, false, false, false));
    EXPECT_EQ(p.GetPosition()[1], 0.0f);
    p.SetPositionXY(true, 10, -0.5f);
    p.SetVelocityXY(3, -4);
    EXPECT_TRUE(p.SnapToGround(true, false, false, false));
    EXPECT_EQ(p.GetPosition()[1], 0.0f);
    EXPECT_EQ(p.GetVelocity()[0], 0.0f);
    // Above the floor the highest probe wins and the feet stand 1.001 pixels over its pixel.
    p.SetPositionXY(true, 10, 6.5f);
    EXPECT_TRUE(p.SnapToGround(true, false, false, false));
    EXPECT_FLOAT_EQ(p.GetPosition()[1], kFloor);
    EXPECT_TRUE(p.IsResting());
}

// The current creature walks right from x 10 for 40 ticks at 0.2 a tick into what stands at 13.
TEST_F(PellumMovementTest, WallsStepsAndOtherCreaturesAlongTheWay)
{
    struct Case {
        const char* name;
        float stepHeight;  // a block from x 13 on, 0 none
        float slant;       // the block's face leans back this much per unit of height
        bool other, crowded;
        float xBelow, y;   // the walker ends left of x (0: beyond 15) at height y
    } cases[] = {
        {"a sheer wall blocks", 8.0f, 0, false, false, 11.0f, kFloor},
        {"5 up over 0.8 is steeper than 80 degrees", 8.0f, 0.16f, false, false, 12.0f, kFloor},
        {"a step of 6.0 is climbed", 6.0f, 0, false, false, 0, 10.9f + 0.1001f},
        {"a step of 6.3 is refused", 6.3f, 0, false, false, 13.0f, kFloor},
        {"another creature's body is refused", 0, 0, true, false, 12.0f, kFloor},
        {"a crowded mark on a creature apart goes at its next check", 0, 0, true, true, 12.0f, kFloor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        if (c.stepHeight > 0)
            for (int32_t row = 0; row < int32_t(std::lround(c.stepHeight * 10)); ++row) {
                const float y = 5.0f + 0.1f * float(row);
                Block(13.0f + std::round(c.slant * (y - 5.0f) * 10) / 10, 38.4f, y, y + 0.1f);
            }
        Ready();
        Pellum& walker = Stand(10);
        if (c.other) Stand(13);
        if (c.crowded) walker.SetFlags(PF_CROWDED);
        MakeCurrent(walker);
        Tick(walker, 40, kPadRight);
        const float* at = walker.GetPosition();
        if (c.xBelow > 0)
            EXPECT_LT(at[0], c.xBelow);
        else
            EXPECT_GT(at[0], 15.0f);
        EXPECT_NEAR(at[1], c.y, 1e-4f);
        EXPECT_EQ(walker.GetStateWord(), uint32_t(PELLUM_STATE_WALKING));
    }
}

TEST_F(PellumMovementTest, TurningRoundComesBeforeWalkingTheOtherWay)
{
    Ready();
    Pellum& p = Stand(10, 1);
    MakeCurrent(p);
    Tick(p, 1, kPadLeft);
    EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_TURNING));
    EXPECT_EQ(p.GetPosition()[0], 10.0f);
    // Without the body's clips the turn takes no time: the next tick faces left, idles and
    // walks on in the same tick.
    Tick(p, 1, kPadLeft);
    EXPECT_EQ(p.GetFacing(), 0);
    EXPECT_EQ(p.GetPrevState(), uint32_t(PELLUM_STATE_IDLE));
    EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_WALKING));
    Tick(p, 5, kPadLeft);
    EXPECT_LT(p.GetPosition()[0], 10.0f);
    EXPECT_EQ(p.GetWalkSpeed(), -10.0f);
}

// Bytes 4 and 5 against 9 and 10: dx = (b4 + 127) / 256 - b9 / 127, likewise dy.
TEST_F(PellumMovementTest, ASwipeOrADoubleTapChoosesTheBackflip)
{
    struct Case {
        const char* name;
        int32_t facing;
        int8_t b4, b5, b9, b10;
        bool backflip;
    } cases[] = {
        {"dx 0.199 facing left", 0, -76, -127, 0, 0, true},
        {"dx 0.199 facing right", 1, -76, -127, 0, 0, false},
        {"dx -0.197 facing right", 1, -127, -127, 25, 0, true},
        {"dx 0.145 facing left", 0, -90, -127, 0, 0, false},
        {"dy 0.273", 1, -127, -57, 0, 0, true},
        {"dy 0.266", 1, -127, -59, 0, 0, false},
    };
    Ready();
    Pellum& p = Stand(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.m_Rec.m_nFacing.v = c.facing;
        p.SetState(PELLUM_STATE_JUMPING, 1);
        PadState& pad = p.m_Rec.m_Pad.v;
        pad.uHeld = kPadJump;
        pad.aAnalogue[4] = c.b4, pad.aAnalogue[5] = c.b5, pad.aAnalogue[9] = c.b9, pad.aAnalogue[10] = c.b10;
        p.HandleJumpInput();
        EXPECT_EQ(p.GetStateStep(), c.backflip ? 4 : 1);
    }
    // Let go, then touch again.
    PadState::Clear(&p.m_Rec.m_Pad.v);
    p.SetState(PELLUM_STATE_JUMPING, 1);
    p.HandleJumpInput();
    EXPECT_EQ(p.GetStateStep(), 2);
    p.HandleJumpInput();
    EXPECT_EQ(p.GetStateStep(), 2);
    p.m_Rec.m_Pad.v.uHeld = kPadJump;
    p.HandleJumpInput();
    EXPECT_EQ(p.GetStateStep(), 4);
}

TEST_F(PellumMovementTest, AJumpLeavesAfterTheTakeOffAndLandsWithoutDamage)
{
    Ready();
    for (bool phantom : {false, true}) {
        SCOPED_TRACE(phantom ? "the phantom" : "a creature");
        // Each jumps about 22 forwards.
        Pellum& p = phantom ? *m_pellums->GetPhantom() : Stand(5);
        if (phantom) {
            p.Wake();
            p.SetActive(true);
            p.SetPositionXY(true, 5, kFloor);
            p.SetState(PELLUM_STATE_IDLE);
            p.SetFlags(PF_ON_GROUND);
            p.SetResting(true);
            p.m_Rec.m_nFacing.v = 1;
        }
        m_pellums->SetPhantomOriginal(phantom ? m_pellums->GetPellum(0) : nullptr);
        MakeCurrent(*m_pellums->GetPellum(0));
        ASSERT_TRUE(PellumMan::IsCurrentPellum(&p));
        Tick(p, 1, kPadJump);
        EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_JUMPING));
        EXPECT_EQ(p.GetStateStep(), 1);
        // The take-off lasts 100 ms without the body's clips; the phantom leaves at once.
        Tick(p, 1);
        EXPECT_EQ(p.GetStateStep(), phantom ? 5 : 2);
        Tick(p, 5);
        EXPECT_EQ(p.GetStateStep(), 5);
        EXPECT_GT(p.GetVelocity()[0], 0.0f) << "forwards";
        uint32_t ticks = 0;
        while (p.GetStateWord() == PELLUM_STATE_JUMPING && ++ticks < 200) Tick(p, 1);
        EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
        EXPECT_EQ(p.GetPendingDamage(), 0);
        EXPECT_NEAR(p.GetPosition()[1], kFloor, 1e-4f);
        EXPECT_FALSE(p.GetFlags2() & PF2_BACKFLIP);
        if (phantom) p.Sleep();
    }
}

TEST_F(PellumMovementTest, AJumpThatDropsFortyBelowItsApexBecomesAFall)
{
    Ready();
    Pellum& p = Stand(10);
    p.SetPositionXY(true, 10, 60);
    p.ClearFlags(PF_ON_GROUND);
    p.SetState(PELLUM_STATE_JUMPING, 5);
    p.SetFallStartY(60);
    p.GetState().gravityScale.v = 1.0f;
    p.SetResting(false);
    uint32_t ticks = 0;
    while (p.GetStateWord() == PELLUM_STATE_JUMPING && ++ticks < 200) Tick(p, 1);
    EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_FALLING));
    EXPECT_EQ(p.GetFallStartY(), 60.0f);
    EXPECT_GT(60.0f - p.GetPosition()[1], 40.0f);
    EXPECT_LT(60.0f - p.GetPosition()[1], 43.0f) << "within a tick of it";
}

// Fall damage is ceiling(min(1, (h - 40) / 80) x 30); a creature that is not current says a
// landing line, which draws one number.
TEST_F(PellumMovementTest, FallDamageByHeightSchemeAndFirePunch)
{
    struct Case {
        const char* name;
        float height;
        bool fallDamage;
        uint32_t previous;
        int32_t damage;
        bool spoiled;
    } cases[] = {
        {"40 costs nothing", 40, true, PELLUM_STATE_FALLING, 0, false},
        {"80 costs 15", 80, true, PELLUM_STATE_FALLING, 15, true},
        {"120 costs 30", 120, true, PELLUM_STATE_FALLING, 30, true},
        {"240 costs 30 too", 240, true, PELLUM_STATE_FALLING, 30, true},
        {"41 costs 1", 41, true, PELLUM_STATE_FALLING, 1, true},
        {"switched off: none, the turn still spoiled", 80, false, PELLUM_STATE_FALLING, 0, true},
        {"after a fire punch: nothing", 80, true, PELLUM_STATE_FIRE_PUNCH, 0, false},
    };
    m_store->CreateDefaultData();
    QimPtr<SchemeData> scheme = CreateDataObject<SchemeData>();
    m_store->GetGameData()->SetScheme(scheme);
    Ready();
    Pellum& p = Stand(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scheme->SetFallDamage(c.fallDamage);
        p.SetState(c.previous);
        p.SetState(PELLUM_STATE_IDLE);
        p.ClearFlags(PF_TURN_SPOILED);
        p.SetFlags(PF_FALLING_FAR);
        p.GetState().pendingDamage.v = 0;
        p.SetFallStartY(kFloor + c.height);
        const uint32_t draws = GetLogicRandomState().uCount;
        p.CheckFallDamage();
        EXPECT_EQ(p.GetPendingDamage(), c.damage);
        EXPECT_EQ((p.GetFlags() & PF_TURN_SPOILED) != 0, c.spoiled);
        EXPECT_EQ(p.GetFallStartY(), 0.0f);
        EXPECT_FALSE(p.GetFlags() & PF_FALLING_FAR);
        EXPECT_EQ(GetLogicRandomState().uCount, draws + 1) << "the landing line";
    }
    // The phantom never draws its landing line.
    Pellum& phantom = *m_pellums->GetPhantom();
    phantom.SetFallStartY(phantom.GetPosition()[1] + 80);
    const uint32_t draws = GetLogicRandomState().uCount;
    phantom.CheckFallDamage();
    EXPECT_EQ(GetLogicRandomState().uCount, draws);
    EXPECT_EQ(phantom.GetPendingDamage(), 15);
}

// A creature out of turn slides between two walls; speed 100 loses 0.4 a tick, so only the
// tick count ends it.
TEST_F(PellumMovementTest, ASlideEndsAfter150TicksAndBouncesOffWalls)
{
    Block(0, 2, 5, 20);
    Block(36, 38.4f, 5, 20);
    Ready();
    Pellum& p = Stand(10);
    p.StartSlide(100);
    EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_SLIDING));
    bool bounced = false;
    for (uint32_t t = 1; t <= 150; ++t) {
        Tick(p, 1);
        bounced = bounced || p.GetWalkSpeed() < 0;
        ASSERT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_SLIDING)) << t;
    }
    EXPECT_TRUE(bounced);
    EXPECT_NEAR(std::fabs(p.GetWalkSpeed()), 40.0f, 1e-3f);
    Tick(p, 1);
    EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
    EXPECT_GT(p.GetPosition()[0], 2.0f);
    EXPECT_LT(p.GetPosition()[0], 36.0f);
}

// Sliding at 10 (0.2 a tick) onto a step: 0.5 up is a climb of 2.5, taken; 2.0 up is 10,
// steeper than tan 80 degrees, and bounces back from where the slide was.
TEST_F(PellumMovementTest, ASlideBouncesOffAClimbSteeperThanEightyDegrees)
{
    for (float step : {0.5f, 2.0f}) {
        SCOPED_TRACE(step);
        Clear();
        Block(12, 38.4f, 5, 5 + step);
        Ready();
        Pellum& p = Stand(10);
        p.StartSlide(10);
        Tick(p, 20);
        if (step < 1) {
            EXPECT_GT(p.GetPosition()[0], 12.0f);
            EXPECT_NEAR(p.GetPosition()[1], kFloor + step, 1e-4f);
        } else {
            EXPECT_LT(p.GetPosition()[0], 12.0f);
            EXPECT_NEAR(p.GetPosition()[1], kFloor, 1e-4f);
            EXPECT_LT(p.GetWalkSpeed(), 0.0f);
        }
    }
}

TEST_F(PellumMovementTest, WalkingOffALedgeFallsAndLands)
{
    Block(0, 14, 5, 15);
    Ready();
    Pellum& p = Stand(10);
    p.SetPositionXY(true, 10, 15.0001f);
    MakeCurrent(p);
    uint32_t ticks = 0;
    while (p.GetStateWord() != PELLUM_STATE_FALLING && ++ticks < 100) Tick(p, 1, kPadRight);
    EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_FALLING));
    EXPECT_FALSE(p.GetFlags() & PF_ON_GROUND);
    EXPECT_GT(p.GetPosition()[0], 14.0f);
    while (p.GetStateWord() != PELLUM_STATE_IDLE && ++ticks < 300) Tick(p, 1);
    EXPECT_NEAR(p.GetPosition()[1], kFloor, 1e-4f) << "landed below the ledge";
    EXPECT_EQ(p.GetPendingDamage(), 0) << "a drop of 10";
}

}  // namespace
