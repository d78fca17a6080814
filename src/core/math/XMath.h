// The fast numeric routines of the math unit. SinCos and InvSqrt fix the match logic's results
// on every device: they are exact to the bit as defined here, never replaced by the library's
// functions, and run in constant time with one table or polynomial evaluation.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

namespace XMath {

// Sine and cosine from 65536 steps per turn and two short polynomials. The angle is taken to
// a step count as truncation toward zero of (angle + 3.1415927) x 10430.378 through the
// engine's saturating conversion; only the low 16 bits of the count matter, so the results
// repeat every 2 pi to the step. Angles whose count leaves the 32-bit range (beyond about
// +-205887 radians) and infinities give the results of the saturated count: step 0xFFFF
// (just below pi) for large positive angles, step 0 (-pi) for large negative ones; NaN
// counts as 0 and gives the results of -pi.
void SinCos(float angle, float& sine, float& cosine);

// Approximately 1 / sqrt(x): a first guess from the exponent and a 128-entry table, then two
// Newton steps. Positive normal numbers follow that algorithm to the bit. Other inputs have
// defined results: a zero (either sign) gives the largest finite float, so that a zero
// vector scaled by it stays zero; a positive subnormal is scaled into the normal range and
// the result scaled back; +infinity gives 0; a negative number or NaN gives NaN.
// The table exists while the math unit is started.
float InvSqrt(float x);

// The inverse trigonometric functions and the tangent of the match logic. Like SinCos they give
// the same bits on every device and in every build: plain single-precision arithmetic and
// sqrt (exact by IEEE 754, so the same everywhere), never the library's transcendental
// functions. Atan is within 1 unit in the last place of the true value, Acos within 1.2 and
// Tan within 2.6 (measured over every float), Atan2 within 2: the rounded quotient y / x adds
// to the error of Atan (1.5 the largest seen in 300 million pairs). Angles are in radians;
// zeros, infinities and NaN come out as the C library's functions give them, and a NaN
// result is always the quiet NaN 0x7FC00000:
// Atan: atan(+-0) = +-0, atan(+-inf) = +-pi/2, NaN gives NaN.
float Atan(float x);
// Atan2: the angle of the point (x, y) in [-pi, pi], with y's sign on the result (also for
// zeros): atan2(+-0, x) = +-0 for x > 0 or x = +0, +-pi for x < 0 or x = -0 (so
// atan2(-0, -1) = -pi); atan2(y, +-0) = +-pi/2 by y's sign for y other than zero;
// atan2(+-inf, +inf) = +-pi/4, atan2(+-inf, -inf) = +-3pi/4, atan2(+-inf, finite x) = +-pi/2,
// atan2(finite y, +inf) = +-0, atan2(finite y, -inf) = +-pi; NaN in either gives NaN.
// pi/2, pi/4, 3pi/4 and pi here are the floats nearest to them (1.5707964, 0.78539819,
// 2.3561945, 3.1415927).
float Atan2(float y, float x);
// Acos: in [0, pi] for x in [-1, 1]: acos(1) = +0, acos(-1) = pi; NaN outside [-1, 1] and for NaN.
float Acos(float x);
// Tan: the argument is reduced by the nearest multiple of pi/2 with enough bits of 2/pi for every
// finite float, so the result is accurate however large the argument; tan(+-0) = +-0,
// infinities and NaN give NaN.
float Tan(float x);

// (1.5707288 - 0.2121144 x + 0.074261 x^2 - 0.0187293 x^3) x sqrt(1 - x), for x in [0, 1];
// NaN above 1.
float FastAcos(float x);

// The "InvSqrt" hook of the math unit: builds the table and lets it go. InvSqrt called
// outside the unit's life builds the table itself, so it never reads an empty table.
HRESULT BuildInvSqrtTable();
HRESULT FreeInvSqrtTable();
// The table while it is built, else null.
const uint8_t* GetInvSqrtTable();

}  // namespace XMath
