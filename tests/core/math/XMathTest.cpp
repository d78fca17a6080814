#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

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
