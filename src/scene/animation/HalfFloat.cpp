/*
 * Converts by shifting the bit fields and moving the exponent bias between 127 and 15.
 */
#include "src/scene/animation/HalfFloat.h"

#include <bit>

uint16_t FloatToHalf(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t exponent = (bits >> 23) & 0xFF;
    if (value == 0.0f || exponent < 112) return 0;
    // For 1.0 the exponent is 127, and 143 & 31 gives 15; for 2^17 it wraps to 0.
    return static_cast<uint16_t>(((bits >> 16) & 0x8000u) | (((exponent + 16) & 31u) << 10) | ((bits >> 13) & 0x3FFu));
}

float HalfToFloat(uint16_t half)
{
    if ((half & 0x7FFFu) == 0) return 0.0f;
    const uint32_t bits = (static_cast<uint32_t>(half & 0x8000u) << 16) | ((((half >> 10) & 31u) + 112u) << 23) |
                          (static_cast<uint32_t>(half & 0x3FFu) << 13);
    return std::bit_cast<float>(bits);
}
