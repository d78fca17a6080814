// The shot search's aiming: the ballistic solution against values worked out by hand (the facing
// turned and the angle negated where the solution flies the other way, none where no time of
// flight or no speed in the weapon's range reaches the target, none for angles or points that
// are no numbers), the straight aim folded into -90 to 90, and the personality's aim error.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/ai/AIShotSearch.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

class AIShotSearchTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        Coll().GetGravity()[1] = -200.0f;
        for (int32_t kind : {0, 7}) {
            WeaponInfo& info = *W().GetWeaponInfo(kind);
            info.m_fGravityFactor = 1.0f;
            info.m_fWindFactor = 1.0f;
            info.m_fMinShotPower = 0.0f;
            info.m_fMaxShotPower = 200.0f;
            info.m_fMinAimAngle = -90.0f;
            info.m_fMaxAimAngle = 90.0f;
        }
    }
    static AIShot Shot(int32_t kind, float tx, float ty, float angle, int32_t facing)
    {
        AIShot s;
        s.m_nKind = kind;
        s.m_fTargetX = tx, s.m_fTargetY = ty;
        s.m_fAngle = angle;
        s.m_nFacing = facing;
        return s;
    }
};

// From (0, 0) with gravity -200 and no wind: T^2 = 2 (dy - dx k) / (-200), vx = dx / T, vy = k vx,
// speed |v| over the range 0 to 200 gives the power (worked out in Python).
TEST_F(AIShotSearchTest, SolveBallisticMatchesTheHandWorkedFlights)
{
    struct Case {
        const char* what;
        float tx, ty, angle;
        int32_t facing;
        bool solved;
        int32_t facingOut;
        float angleOut, vx, vy, power;
    } cases[] = {
        {"45 right to level ground: T 1", 100, 0, 45, 1, true, 1, 45, 100, 100, 0.70710678f},
        {"45 left to level ground", -100, 0, 45, 0, true, 0, 45, -100, 100, 0.70710678f},
        {"-45 right at a point behind: the facing flips, the angle turns", -100, 0, -45, 1, true, 0, 45, -100, 100,
         0.70710678f},
        {"40 up: T^2 0.6", 100, 40, 45, 1, true, 1, 45, 129.099445f, 129.099445f, 0.91287093f},
        {"45 left at a point to the right: T^2 below 0", 100, 0, 45, 0, false, 0, 0, 0, 0, 0},
        {"on the line of the aim: T^2 0", 100, 100, 45, 1, false, 0, 0, 0, 0, 0},
        {"straight up: cos a 0", 100, 0, 90, 1, false, 0, 0, 0, 0, 0},
        {"beyond full power", 300, 0, 45, 1, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AIShot s = Shot(0, c.tx, c.ty, c.angle, c.facing);
        s.m_fPower = -1.0f;
        ASSERT_EQ(AIShotSearch::SolveBallistic(&s), c.solved) << c.what;
        if (!c.solved) {
            EXPECT_EQ(s.m_fPower, -1.0f) << c.what;
            continue;
        }
        EXPECT_EQ(s.m_nFacing, c.facingOut) << c.what;
        EXPECT_EQ(s.m_fAngle, c.angleOut) << c.what;
        // The logic's table sine is good to a few parts in 10,000.
        EXPECT_NEAR(s.m_fVelocityX, c.vx, 0.1f) << c.what;
        EXPECT_NEAR(s.m_fVelocityY, c.vy, 0.1f) << c.what;
        EXPECT_NEAR(s.m_fPower, c.power, 1e-3f) << c.what;
    }
}

TEST_F(AIShotSearchTest, SolveBallisticRefusesWhatIsNoNumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (AIShot s : {Shot(0, nan, 0, 45, 1), Shot(0, 100, inf, 45, 1), Shot(0, 100, 0, nan, 1), Shot(0, inf, inf, 30, 0)}) {
        s.m_fPower = 0.25f;
        EXPECT_FALSE(AIShotSearch::SolveBallistic(&s));
        EXPECT_EQ(s.m_fPower, 0.25f);
    }
    // A weapon whose speed range is no number passes nothing.
    W().GetWeaponInfo(0)->m_fMaxShotPower = nan;
    AIShot s = Shot(0, 100, 0, 45, 1);
    EXPECT_FALSE(AIShotSearch::SolveBallistic(&s));
    AIShot none = Shot(-1, 100, 0, 45, 1);
    EXPECT_FALSE(AIShotSearch::SolveBallistic(&none)) << "no weapon";
}

TEST_F(AIShotSearchTest, AimStraightFoldsTheAngleIntoTheFacing)
{
    struct Case {
        float tx, ty;
        float angle;
        int32_t facing;
    } cases[] = {
        {10, 10, 45, 1}, {-10, 10, 45, 0}, {-10, -10, -45, 0}, {10, -10, -45, 1}, {0, -10, -90, 1}, {-10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AIShot s = Shot(7, c.tx, c.ty, 0, 1 - c.facing);
        EXPECT_TRUE(AIShotSearch::AimStraight(&s)) << c.tx << " " << c.ty;
        EXPECT_NEAR(s.m_fAngle, c.angle, 1e-3f) << c.tx << " " << c.ty;
        EXPECT_EQ(s.m_nFacing, c.facing) << c.tx << " " << c.ty;
    }
    W().GetWeaponInfo(7)->m_fMaxAimAngle = 30.0f;
    AIShot high = Shot(7, 10, 10, 0, 1);
    EXPECT_FALSE(AIShotSearch::AimStraight(&high)) << "above the weapon's aim";
}

// Default personality: MinAimError 0, MaxAimError 2; the error is (1 - d / 1000) x 2r at most.
TEST_F(AIShotSearchTest, TheAimErrorShrinksWithDistanceAndStaysInTheAimRange)
{
    AIShotSearch* search = AIShotSearch::GetInstance();
    struct Case {
        int32_t kind;
        float distance;
        int32_t bounces;
        float angle, maxError;
    } cases[] = {
        {2, 0, 0, 30, 0},      // thrown: no error
        {7, 0, 0, 30, 0},      // shotgun: no error
        {0, 1500, 0, 30, 0},   // beyond 1,000: the minimum, 0
        {0, 200, 2, 30, 0},    // after a bounce: the minimum
        {0, 0, 0, 30, 2},      // close: up to 2
        {0, 500, 0, 30, 1},    // half way: up to 1
    };
    for (const Case& c : cases)
        for (int n = 0; n < 20; ++n) {
            AIShot s = Shot(c.kind, 0, 0, c.angle, 1);
            s.m_fDistance = c.distance;
            s.m_nBounces = c.bounces;
            search->ApplyAimError(&s);
            EXPECT_LE(std::fabs(s.m_fAngle - c.angle), c.maxError) << c.kind << " " << c.distance;
        }
    for (int n = 0; n < 20; ++n) {
        AIShot s = Shot(0, 0, 0, 89.5f, 1);
        search->ApplyAimError(&s);
        EXPECT_LE(s.m_fAngle, 90.0f) << "clamped into the aim range";
    }
}

}  // namespace
