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
