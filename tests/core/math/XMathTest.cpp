#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "src/core/math/XMath.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/XUnit.h"
#include "tests/support/TestEngine.h"

namespace {

// Golden bit patterns below were computed once by an independent single-precision model of
// the table construction, the inverse square root and the sine and cosine.

using XMath::InvSqrt;
using XMath::SinCos;

class XMathTest : public EngineTest {};

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
float FromBits(uint32_t b) { return std::bit_cast<float>(b); }

TEST_F(XMathTest, InvSqrtTableIsBuiltAtStartAndFreedAtShutdown)
{
    const uint8_t expected[128] = {
        0x6A, 0x67, 0x64, 0x62, 0x5F, 0x5C, 0x5A, 0x57, 0x55, 0x53, 0x50, 0x4E, 0x4C, 0x4A, 0x48, 0x46,
        0x44, 0x42, 0x40, 0x3E, 0x3C, 0x3A, 0x38, 0x36, 0x34, 0x33, 0x31, 0x2F, 0x2E, 0x2C, 0x2A, 0x29,
        0x27, 0x26, 0x24, 0x23, 0x21, 0x20, 0x1F, 0x1D, 0x1C, 0x1A, 0x19, 0x18, 0x16, 0x15, 0x14, 0x13,
        0x11, 0x10, 0x0F, 0x0E, 0x0D, 0x0C, 0x0A, 0x09, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
        0xFF, 0xFC, 0xF8, 0xF4, 0xF0, 0xED, 0xE9, 0xE6, 0xE2, 0xDF, 0xDC, 0xD9, 0xD6, 0xD3, 0xD0, 0xCD,
        0xCA, 0xC7, 0xC4, 0xC1, 0xBF, 0xBC, 0xB9, 0xB7, 0xB4, 0xB2, 0xB0, 0xAD, 0xAB, 0xA8, 0xA6, 0xA4,
        0xA2, 0xA0, 0x9E, 0x9B, 0x99, 0x97, 0x95, 0x93, 0x91, 0x8F, 0x8E, 0x8C, 0x8A, 0x88, 0x86, 0x85,
        0x83, 0x81, 0x7F, 0x7E, 0x7C, 0x7A, 0x79, 0x77, 0x76, 0x74, 0x73, 0x71, 0x70, 0x6E, 0x6D, 0x6B,
    };
    ASSERT_NE(g_XMathUnit.pHooks, nullptr);
    EXPECT_STREQ(g_XMathUnit.pHooks->pName, "InvSqrt");
    EXPECT_EQ(g_XMathUnit.pHooks->iPriority, 32);
    EXPECT_TRUE(g_XMathUnit.bStarted);
    const uint8_t* table = XMath::GetInvSqrtTable();
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 128; ++i) EXPECT_EQ(table[i], expected[i]) << "entry " << i;

    StopTestEngine();
    EXPECT_EQ(XMath::GetInvSqrtTable(), nullptr);
    // Outside the unit's life InvSqrt builds the table itself: same bits, no empty table.
    EXPECT_EQ(Bits(XMath::InvSqrt(4.0f)), Bits(0.5f));
    EXPECT_EQ(XMath::GetInvSqrtTable()[0], expected[0]);
    XMath::FreeInvSqrtTable();
    StartTestEngine();
    ASSERT_NE(XMath::GetInvSqrtTable(), nullptr);
}

TEST_F(XMathTest, InvSqrtGoldenBits)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x3F800000, 0x3F800000},  // 1 -> 1
        {0x40800000, 0x3F000000},  // 4 -> 0.5
        {0x40000000, 0x3F3504F3},  // 2
        {0x3F000000, 0x3FB504F3},  // 0.5
        {0x3E800000, 0x40000000},  // 0.25
        {0x40400000, 0x3F13CD3A},  // 3
        {0x41200000, 0x3EA1E89B},  // 10
        {0x42C80000, 0x3DCCCCCD},  // 100
        {0x3A83126F, 0x41FCFB71},  // 0.001
        {0x1E3CE508, 0x501502F9},  // 1e-20
        {0x60AD78EC, 0x2EDBE6FF},  // 1e20
        {0x47F12065, 0x3B3A84CB},  // 123456.789
        {0x3F350481, 0x3F983820},  // 0.7071
        {0x3FC00000, 0x3F5105EB},  // 1.5
        {0x3FFFFFFF, 0x3F3504F4},  // just below 2
        {0x00800000, 0x5F000000},  // smallest normal
        {0x7F7FFFFF, 0x1F800000},  // largest finite
        {0x40E00000, 0x3EC1848F},  // 7
        {0x47800000, 0x3B800000},  // 65536
    };
    for (auto [in, out] : cases) EXPECT_EQ(Bits(InvSqrt(FromBits(in))), out) << std::hex << in;
    EXPECT_NEAR(InvSqrt(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(InvSqrt(4.0f), 0.5f, 1e-6f);
}

TEST_F(XMathTest, InvSqrtOutsideThePositiveNormalsIsDefined)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    EXPECT_EQ(InvSqrt(0.0f), kMax);
    EXPECT_EQ(InvSqrt(-0.0f), kMax);
    EXPECT_EQ(InvSqrt(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_TRUE(std::isnan(InvSqrt(-1.0f)));
    EXPECT_TRUE(std::isnan(InvSqrt(-std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(InvSqrt(std::numeric_limits<float>::quiet_NaN())));
    // Subnormals are scaled by 2^24 and the result by 2^12: exact powers of two stay exact.
    EXPECT_EQ(Bits(InvSqrt(FromBits(0x00000001))), Bits(InvSqrt(std::ldexp(1.0f, -125)) * 4096.0f));
    EXPECT_EQ(InvSqrt(std::ldexp(1.0f, -140)), std::ldexp(1.0f, 70));
    EXPECT_EQ(Bits(InvSqrt(std::ldexp(1.0f, -135))), Bits(InvSqrt(std::ldexp(1.0f, -111)) * 4096.0f));
}

struct SinCosCase {
    uint32_t angle, sine, cosine;
};

TEST_F(XMathTest, SinCosGoldenBits)
{
    const SinCosCase cases[] = {
        {0x00000000, 0x00000000, 0x3F800000},  // 0
        {0x3F000000, 0x3EF57C86, 0x3F60CE64},  // 0.5
        {0xBF000000, 0xBEF5878D, 0x3F60CB64},  // -0.5
        {0x3F800000, 0x3F576F31, 0x3F0A5663},  // 1
        {0x3FC90FDB, 0x3F800000, 0x80000000},  // pi / 2
        {0xBFC90FDB, 0xBF800000, 0x80000000},  // -pi / 2
        {0x40000000, 0x3F68E7D4, 0xBED50DA1},  // 2
        {0x40400000, 0x3E0F62F0, 0xBF7D654E},  // 3
        {0x40490FDB, 0xB6A00000, 0xBF7FFFD9},  // pi
        {0xC0490FDB, 0xB6A00000, 0xBF7FFFD9},  // -pi
        {0x40800000, 0xBF41E752, 0xBF275EBF},  // 4
        {0x40C90FDB, 0x00000000, 0x3F800000},  // 2 pi
        {0xC0C90FDB, 0x00000000, 0x3F800000},  // -2 pi
        {0x41200000, 0xBF0B4504, 0xBF56D605},  // 10
        {0xC2C80000, 0x3F01A9E8, 0x3F5CE53C},  // -100
        {0x447A1000, 0x3F70B482, 0x3EADCC3A},  // 1000.25
        {0x38D1B717, 0x38C90FDB, 0x3F800000},  // 0.0001: one step
    };
    for (const SinCosCase& c : cases) {
        float s = 0, co = 0;
        SinCos(FromBits(c.angle), s, co);
        EXPECT_EQ(Bits(s), c.sine) << std::hex << c.angle;
        EXPECT_EQ(Bits(co), c.cosine) << std::hex << c.angle;
    }
}

TEST_F(XMathTest, SinCosOfHugeInfiniteAndNaNAnglesFollowTheSaturatedStepCount)
{
    // Above the 32-bit step range the count saturates to 0x7FFFFFFF (step 0xFFFF), below to
    // -2^31 (step 0); NaN counts as 0.
    const SinCosCase cases[] = {
        {0x48490FC0, 0x38D02000, 0xBF7FFFD3},  // 205887
        {0x49742400, 0x38D02000, 0xBF7FFFD3},  // 1e6
        {0xC9742400, 0xB6A00000, 0xBF7FFFD9},  // -1e6
        {0x7149F2CA, 0x38D02000, 0xBF7FFFD3},  // 1e30
        {0x7F800000, 0x38D02000, 0xBF7FFFD3},  // +inf
        {0xFF800000, 0xB6A00000, 0xBF7FFFD9},  // -inf
        {0x7FC00000, 0xB6A00000, 0xBF7FFFD9},  // NaN
    };
    for (const SinCosCase& c : cases) {
        float s = 0, co = 0;
        SinCos(FromBits(c.angle), s, co);
        EXPECT_EQ(Bits(s), c.sine) << std::hex << c.angle;
        EXPECT_EQ(Bits(co), c.cosine) << std::hex << c.angle;
    }
}

TEST_F(XMathTest, SinCosRepeatsEveryTurnToTheStep)
{
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kStepChange = 2e-4f;  // a step is 2 pi / 65536, under 1e-4 radians
    for (float a = -10.0f; a < 10.0f; a += 0.37f) {
        float s1, c1, s2, c2;
        SinCos(a, s1, c1);
        SinCos(a + kTwoPi, s2, c2);
        EXPECT_NEAR(s1, s2, kStepChange) << a;
        EXPECT_NEAR(c1, c2, kStepChange) << a;
        EXPECT_NEAR(s1, std::sin(a), 2e-3f) << a;  // the polynomials' accuracy, for orientation
        EXPECT_NEAR(c1, std::cos(a), 2e-3f) << a;
    }
}

TEST_F(XMathTest, FastAcosAndNormalize)
{
    EXPECT_EQ(XMath::FastAcos(0.0f), 1.5707288f);
    EXPECT_EQ(XMath::FastAcos(1.0f), 0.0f);
    for (float x = 0.0f; x <= 1.0f; x += 0.05f) EXPECT_NEAR(XMath::FastAcos(x), std::acos(x), 1e-4f) << x;
    EXPECT_TRUE(std::isnan(XMath::FastAcos(1.5f)));

    XMath::XVector3f v = {3.0f, 0.0f, 4.0f};
    v.Normalize();
    EXPECT_EQ(Bits(v.x), Bits(3.0f * InvSqrt(25.0f)));
    EXPECT_NEAR(v.x, 0.6f, 1e-6f);
    EXPECT_NEAR(v.z, 0.8f, 1e-6f);
    XMath::XVector3f zero = {0.0f, 0.0f, 0.0f};
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

// Distance of a float result from the double-precision reference in units in the last place
// of a float of the reference's size.
double UlpsOff(float got, double reference)
{
    int exponent = std::max(std::ilogb(reference), -126);
    return std::fabs(static_cast<double>(got) - reference) / std::ldexp(1.0, exponent - 23);
}

// Fixed grids of arguments: an even run and the powers of ten (both signs) from 1e-30 to 1e38.
std::vector<float> Grid(float from, float to, float step)
{
    std::vector<float> grid;
    for (int i = 0; from + static_cast<float>(i) * step <= to; ++i) grid.push_back(from + static_cast<float>(i) * step);
    for (int p = -30; p <= 38; ++p) {
        float ten = std::stof("1e" + std::to_string(p));
        grid.push_back(ten);
        grid.push_back(-ten);
    }
    return grid;
}

// The largest errors over every float: Atan 0.85, Acos 1.16 and Tan 2.54 units in the last
// place. Atan2's rounded quotient adds to the error of Atan: 1.5 the largest seen in 300
// million pairs, 1.47 on the grid here.
constexpr double kAtanMaxUlps = 1.0, kAcosMaxUlps = 1.2, kTanMaxUlps = 2.6, kAtan2MaxUlps = 1.5;

TEST(XMathTrigTest, AtanAcosAndTanStayNearTheDoubleReference)
{
    double atanWorst = 0, tanWorst = 0, acosWorst = 0;
    for (float x : Grid(-100.0f, 100.0f, 0.01f)) {
        atanWorst = std::max(atanWorst, UlpsOff(XMath::Atan(x), std::atan(static_cast<double>(x))));
        tanWorst = std::max(tanWorst, UlpsOff(XMath::Tan(x), std::tan(static_cast<double>(x))));
    }
    for (float x : Grid(-1.0f, 1.0f, 0.0001f))
        if (std::fabs(x) <= 1.0f) acosWorst = std::max(acosWorst, UlpsOff(XMath::Acos(x), std::acos(static_cast<double>(x))));
    EXPECT_LE(atanWorst, kAtanMaxUlps);
    EXPECT_LE(tanWorst, kTanMaxUlps);
    EXPECT_LE(acosWorst, kAcosMaxUlps);
    // The grids reach the hard parts: near each function's largest error, not only near zero.
    EXPECT_GT(atanWorst, 0.5);
    EXPECT_GT(tanWorst, 1.0);
    EXPECT_GT(acosWorst, 0.5);
}

TEST(XMathTrigTest, Atan2StaysNearTheDoubleReferenceInEveryQuadrant)
{
    double worst = 0;
    const float scales[] = {1.0f, 1e-6f, 1e6f};
    for (float scale : scales)
        for (int i = -100; i <= 100; ++i)
            for (int j = -100; j <= 100; ++j) {
                float y = static_cast<float>(i) * 0.37f * scale, x = static_cast<float>(j) * 0.53f;
                worst = std::max(worst, UlpsOff(XMath::Atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x))));
            }
    EXPECT_LE(worst, kAtan2MaxUlps);
    EXPECT_GT(worst, 0.5);
}

enum TrigFunction { kAtan, kAtan2, kAcos, kTan };

struct TrigCase {
    TrigFunction function;
    uint32_t argument, secondArgument, result;  // Atan2 takes (y, x) = (argument, secondArgument)
};

float Evaluate(const TrigCase& c)
{
    float a = FromBits(c.argument), b = FromBits(c.secondArgument);
    switch (c.function) {
    case kAtan: return XMath::Atan(a);
    case kAtan2: return XMath::Atan2(a, b);
    case kAcos: return XMath::Acos(a);
    case kTan: return XMath::Tan(a);
    }
    return 0.0f;
}

// The floats nearest to pi, pi/2, pi/4 and 3 pi/4; zeros, infinities and a sign bit.
constexpr uint32_t kPi = 0x40490FDB, kHalfPi = 0x3FC90FDB, kQuarterPi = 0x3F490FDB, kThreeQuarterPi = 0x4016CBE4;
constexpr uint32_t kZero = 0, kOne = 0x3F800000, kFive = 0x40A00000, kInf = 0x7F800000, kNeg = 0x80000000;

TEST(XMathTrigTest, QuadrantsZerosAndInfinitiesAreThoseOfTheStandardFunctions)
{
    // Atan, Tan and Atan2 in y are odd: each of their cases holds again with the first
    // argument's sign and the result's turned over (atan2(-0, -1) = -pi, which the rope's
    // re-fire takes, is the mirror of atan2(+0, -1) = pi).
    const TrigCase cases[] = {
        // atan2(+0, x): +0 toward +x (and +0), pi toward -x (and -0).
        {kAtan2, kZero, kOne, kZero},
        {kAtan2, kZero, kNeg | kOne, kPi},
        {kAtan2, kZero, kZero, kZero},
        {kAtan2, kZero, kNeg | kZero, kPi},
        {kAtan2, kZero, kInf, kZero},
        {kAtan2, kZero, kNeg | kInf, kPi},
        // x = +-0: pi/2.
        {kAtan2, kOne, kZero, kHalfPi},
        {kAtan2, kOne, kNeg | kZero, kHalfPi},
        // The diagonals.
        {kAtan2, kOne, kOne, kQuarterPi},
        {kAtan2, kOne, kNeg | kOne, kThreeQuarterPi},
        // Infinities.
        {kAtan2, kInf, kInf, kQuarterPi},
        {kAtan2, kInf, kNeg | kInf, kThreeQuarterPi},
        {kAtan2, kInf, kFive, kHalfPi},
        {kAtan2, kInf, kNeg | kFive, kHalfPi},
        {kAtan2, kFive, kInf, kZero},
        {kAtan2, kFive, kNeg | kInf, kPi},
        // Quotients beyond the float range: 1e30 / 1e-30 is pi/2, 1e-30 / 1e30 is 0, and a
        // tiny y left of the origin is pi.
        {kAtan2, 0x7149F2CA, 0x0DA24260, kHalfPi},
        {kAtan2, 0x7149F2CA, kNeg | 0x0DA24260, kHalfPi},
        {kAtan2, 0x0DA24260, 0x7149F2CA, kZero},
        {kAtan2, 0x0DA24260, kNeg | kOne, kPi},
        {kAtan, kZero, 0, kZero},
        {kAtan, kOne, 0, kQuarterPi},
        {kAtan, kInf, 0, kHalfPi},
        {kAtan, 0x00000001, 0, 0x00000001},  // the smallest subnormal: atan x = x
        {kTan, kZero, 0, kZero},
        {kTan, 0x00000001, 0, 0x00000001},
        {kAcos, kOne, 0, kZero},
        {kAcos, kNeg | kOne, 0, kPi},
        {kAcos, kZero, 0, kHalfPi},
        {kAcos, kNeg | kZero, 0, kHalfPi},
    };
    for (const TrigCase& c : cases) {
        EXPECT_EQ(Bits(Evaluate(c)), c.result) << c.function << " " << std::hex << c.argument << " " << c.secondArgument;
        if (c.function == kAcos) continue;
        const TrigCase mirrored = {c.function, c.argument ^ kNeg, c.secondArgument, c.result ^ kNeg};
        EXPECT_EQ(Bits(Evaluate(mirrored)), mirrored.result)
            << c.function << " " << std::hex << mirrored.argument << " " << c.secondArgument;
    }
}

TEST(XMathTrigTest, NaNArgumentsAndArgumentsOutsideTheDomainGiveTheOneQuietNaN)
{
    constexpr uint32_t kQuietNaN = 0x7FC00000, kNegativeNaNWithPayload = 0xFFC01234;
    const TrigCase cases[] = {
        {kAtan, kQuietNaN, 0, kQuietNaN},
        {kAtan, kNegativeNaNWithPayload, 0, kQuietNaN},
        {kAtan2, kNegativeNaNWithPayload, kOne, kQuietNaN},
        {kAtan2, kZero, kNegativeNaNWithPayload, kQuietNaN},
        {kAtan2, kNegativeNaNWithPayload, kQuietNaN, kQuietNaN},
        {kAcos, kNegativeNaNWithPayload, 0, kQuietNaN},
        {kAcos, 0x3F800001, 0, kQuietNaN},  // just above 1
        {kAcos, 0xBF800001, 0, kQuietNaN},  // just below -1
        {kAcos, kNeg | kInf, 0, kQuietNaN},
        {kTan, kNegativeNaNWithPayload, 0, kQuietNaN},
        {kTan, kInf, 0, kQuietNaN},
        {kTan, kNeg | kInf, 0, kQuietNaN},
    };
    for (const TrigCase& c : cases)
        EXPECT_EQ(Bits(Evaluate(c)), c.result) << c.function << " " << std::hex << c.argument << " " << c.secondArgument;
}

// Golden bits from an independent model of the four functions in Python, every operation rounded
// to single precision once and the reduction of the tangent done on exact integers; they hold in
// every build, optimised or not, by either compiler.
TEST(XMathTrigTest, GoldenBits)
{
    const TrigCase cases[] = {
        {kAtan, 0x3E800000, 0, 0x3E7ADBB0},           // Atan(0.25) = 0.244978666
        {kAtan, 0x3F000000, 0, 0x3EED6338},           // Atan(0.5) = 0.463647604
        {kAtan, 0x3F333333, 0, 0x3F1C5889},           // Atan(0.7) = 0.610725939
        {kAtan, 0xC0000000, 0, 0xBF8DB70D},           // Atan(-2) = -1.10714877
        {kAtan, 0x41200000, 0, 0x3FBC4DE9},           // Atan(10) = 1.47112763
        {kAtan, 0xC9742400, 0, 0xBFC90FD2},           // Atan(-1e6) = -1.5707953
        {kAtan, 0x1E3CE508, 0, 0x1E3CE508},           // Atan(1e-20) = 1e-20
        {kAtan2, 0x40400000, 0x40800000, 0x3F24BC7D},  // Atan2(3, 4) = 0.643501103
        {kAtan2, 0xBE99999A, 0x3F333333, 0xBECF4DFB},  // Atan2(-0.3, 0.7) = -0.404891819
        {kAtan2, 0x3E99999A, 0xBF333333, 0x402F261B},  // Atan2(0.3, -0.7) = 2.73670077
        {kAtan2, 0xC0A00000, 0xBF800000, 0xBFE2541D},  // Atan2(-5, -1) = -1.76819193
        {kAtan2, 0x3A83126F, 0xC37A0000, 0x40490FCA},  // Atan2(0.001, -250) = 3.14158869
        {kAtan2, 0x43480000, 0x3C23D70A, 0x3FC90E37},  // Atan2(200, 0.01) = 1.5707463
        {kAcos, 0x3E99999A, 0, 0x3FA20FAF},           // Acos(0.3) = 1.26610363
        {kAcos, 0xBF333333, 0, 0x4016280A},           // Acos(-0.7) = 2.34619379
        {kAcos, 0x3F7FBE77, 0, 0x3D37315A},           // Acos(0.999) = 0.0447247997
        {kAcos, 0xB8D1B717, 0, 0x3FC91321},           // Acos(-0.0001) = 1.57089627
        {kAcos, 0x3F000000, 0, 0x3F860A92},           // Acos(0.5) = 1.04719758
        {kAcos, 0xBF000000, 0, 0x40060A92},           // Acos(-0.5) = 2.09439516
        {kTan, 0x3F000000, 0, 0x3F0BDA7B},            // Tan(0.5) = 0.546302497
        {kTan, 0xBF800000, 0, 0xBFC75924},            // Tan(-1) = -1.55740786
        {kTan, 0x3FB2B8C2, 0, 0x40B57B21},            // Tan(80 x 0.017453292) = 5.67128038
        {kTan, 0x40000000, 0, 0xC00BD7B2},            // Tan(2) = -2.18504
        {kTan, 0x40400000, 0, 0xBE11F7B8},            // Tan(3) = -0.142546535
        {kTan, 0x42C80000, 0, 0xBF1653A7},            // Tan(100) = -0.587213933
        {kTan, 0x49742400, 0, 0xBEBF4BB5},            // Tan(1e6) = -0.373624474
        {kTan, 0x60AD78EC, 0, 0x3F5ED891},            // Tan(1e20) = 0.870492041
        {kTan, 0xFE967699, 0, 0xC0D79AC1},            // Tan(-1e38) = -6.73764086
    };
    for (const TrigCase& c : cases)
        EXPECT_EQ(Bits(Evaluate(c)), c.result) << c.function << " " << std::hex << c.argument << " " << c.secondArgument;
    // The slope limit of 80 degrees as the creature tuning stores it.
    EXPECT_EQ(Bits(80.0f * 0.017453292f), 0x3FB2B8C2u);
}

TEST(XMathFrustumTest, SymmetryWithinOneHundredth)
{
    struct Case {
        float l, r, t, b;
        bool symmetric;
    };
    const Case cases[] = {{-1, 1, 1, -1, true},       {-1, 1.02f, 1, -1, false}, {-1, 1.009f, 1, -0.995f, true},
                          {-2, 1, 1, -1, false},      {-1, 1, 0.5f, -1, false},  {0, 0, 0, 0, true}};
    for (const Case& c : cases) {
        XMath::XFrustum f = {c.l, c.r, c.t, c.b, 1.0f, 100.0f, false};
        EXPECT_EQ(XMath::IsFrustumSymmetric(f), c.symmetric) << c.l << " " << c.r << " " << c.t << " " << c.b;
    }
}

}  // namespace
