// The half floats of animation keys, against the arithmetic of the format itself.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "src/scene/animation/HalfFloat.h"

namespace {

// (-1)^s x 2^(e + 112 - 127) x (1 + m / 1024), with e = 0 and e = 31 as ordinary exponents.
float Expected(uint32_t h)
{
    if ((h & 0x7FFF) == 0) return 0.0f;
    const double magnitude = std::ldexp(1.0 + (h & 0x3FF) / 1024.0, static_cast<int>((h >> 10) & 31) - 15);
    return static_cast<float>(h & 0x8000 ? -magnitude : magnitude);
}

}  // namespace

TEST(HalfFloat, EveryPatternDecodesAndEncodesBack)
{
    for (uint32_t h = 0; h < 0x10000; ++h) {
        const float f = HalfToFloat(static_cast<uint16_t>(h));
        ASSERT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(Expected(h))) << std::hex << h;
        ASSERT_EQ(FloatToHalf(f), h == 0x8000 ? 0u : h) << std::hex << h;
    }
}

TEST(HalfFloat, EncodingTruncatesAndWraps)
{
    struct Case {
        float value;
        uint16_t half;
    };
    const Case cases[] = {
        {1.0f, 0x3C00},          {-2.0f, 0xC000},        {0.00001f, 0x0000},  {1.0009765625f, 0x3C01},
        {1.0004f, 0x3C00},       {-0.0f, 0x0000},        {0.5f, 0x3800},      {65504.0f, 0x7BFF},
        {65536.0f, 0x7C00},               // 2^16 lands on the top exponent, no infinity
        {131072.0f, 0x0000},              // 2^17: the exponent wraps round to 0
        {std::ldexp(1.0f, -15), 0x0000},  // the smallest encodable magnitude: exponent field 0
        {std::ldexp(1.0f, -16), 0x0000},  // below it: 0
        {1.99951171875f, 0x3FFF},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    EXPECT_EQ(std::bit_cast<uint32_t>(HalfToFloat(0x8000)), 0u);
}
