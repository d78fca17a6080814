// The 16-bit floats that animation keys are stored in: sign, a five-bit exponent biased by 15
// and ten mantissa bits. The conversions are deliberately plain: the exponent wraps instead of
// clamping, the mantissa is truncated, and denormals, infinities and NaNs get no special
// meaning, because stored libraries were made with exactly these rules.
#pragma once
#include <cstdint>

// 0 for zero and for magnitudes below 2^-15.
uint16_t FloatToHalf(float value);
// Both zeros decode to +0.
float HalfToFloat(uint16_t half);
