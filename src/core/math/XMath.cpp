#include "src/core/math/XMath.h"

#include <bit>
#include <cmath>
#include <limits>

#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimFloatToInt.h"

namespace XMath {

namespace {

// The table lives in static storage: the "InvSqrt" hook builds it at start-up, and a call
// before start-up (or after shut-down) builds it on the spot instead of reading nothing.
uint8_t s_invSqrtTable[128];
bool s_bInvSqrtTableBuilt = false;

// s = t (1 + t^2 (-0.16605 + 0.00761 t^2)) and c = 1 + t^2 (-0.4967 + 0.03705 t^2).
float SinPolynomial(float t)
{
    float t2 = t * t;
    return t * (1.0f + t2 * (-0.16605f + 0.00761f * t2));
}

float CosPolynomial(float t)
{
    float t2 = t * t;
    return 1.0f + t2 * (-0.4967f + 0.03705f * t2);
}

// The table algorithm for positive normal numbers.
float InvSqrtNormal(float x)
{
    uint32_t bits = std::bit_cast<uint32_t>(x);
    uint32_t exponent = ((380u - ((bits >> 23) & 0xFF)) << 22) & 0x7F800000u;
    uint32_t index = (bits >> 17) & 0x7F;
    if (!s_bInvSqrtTableBuilt) BuildInvSqrtTable();
    float y = std::bit_cast<float>(exponent | (static_cast<uint32_t>(s_invSqrtTable[index]) << 15));
    y = y * (3.0f - y * y * x) * 0.5f;
    y = y * (3.0f - y * y * x) * 0.5f;
    return y;
}

// The floats nearest to pi, pi/2 and pi/4, and what is left of each to the true value.
constexpr float kPiHi = 3.14159274f, kPiLo = -8.74227766e-08f;
constexpr float kHalfPiHi = 1.57079637f, kHalfPiLo = -4.37113883e-08f;
constexpr float kQuarterPiHi = 0.785398185f, kQuarterPiLo = -2.18556941e-08f;
constexpr uint32_t kSignBit = 0x80000000u;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Every NaN result is this one, whatever NaN came in, so that no build differs in its bits.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

uint32_t SignOf(float x) { return std::bit_cast<uint32_t>(x) & kSignBit; }
float WithSign(float magnitude, uint32_t sign) { return std::bit_cast<float>(std::bit_cast<uint32_t>(magnitude) ^ sign); }
float Magnitude(float x) { return std::bit_cast<float>(std::bit_cast<uint32_t>(x) & ~kSignBit); }
bool IsNaN(float x) { return x != x; }

// The three functions near zero as x + x z P(z), z = x^2; these give the small part x z P(z),
// which the callers add to x last. Each P is a Chebyshev fit within 2e-8 of the true one, well
// under the rounding of the float results.
// atan over |x| <= 7/16:
float AtanTail(float x)
{
    float z = x * x;
    float p = -0.333333313f + z * (0.199993148f + z * (-0.142565757f + z * (0.106683858f + z * -0.0621581152f)));
    return x * z * p;
}

// asin over |x| <= 0.5:
float AsinTail(float x)
{
    float z = x * x;
    float p = 0.166666657f +
              z * (0.0750009418f + z * (0.0445994027f + z * (0.0311006624f + z * (0.0171492379f + z * 0.0336908475f))));
    return x * z * p;
}

// tan over |x| <= pi/4:
float TanTail(float x)
{
    float z = x * x;
    float p = 0.333333343f +
              z * (0.133332312f +
                   z * (0.0539944656f + z * (0.0216211267f + z * (0.0099621471f + z * (0.0011853216f + z * 0.00384313986f)))));
    return x * z * p;
}

// atan of a in [0, +inf] as atan(c) + atan(t) about the nearest of c = 0, 1/2, 1, 3/2 and
// infinity, so that |t| <= 7/16 and the numerators of t are exact; atan(c) is added last with
// its lost part first.
float AtanOfMagnitude(float a)
{
    float hi = 0.0f, lo = 0.0f, t = a;
    if (a >= 2.4375f) {
        hi = kHalfPiHi;
        lo = kHalfPiLo;
        t = -1.0f / a;
    } else if (a >= 1.1875f) {
        hi = 0.982793748f;
        lo = -2.51314241e-08f;
        t = (a - 1.5f) / (1.0f + 1.5f * a);
    } else if (a >= 0.6875f) {
        hi = kQuarterPiHi;
        lo = kQuarterPiLo;
        t = (a - 1.0f) / (a + 1.0f);
    } else if (a >= 0.4375f) {
        hi = 0.463647604f;
        lo = 5.01215869e-09f;
        t = (2.0f * a - 1.0f) / (2.0f + a);
    }
    return hi + ((AtanTail(t) + lo) + t);
}

// The bits of 2/pi after the binary point, most significant first: enough for the largest float.
constexpr uint32_t kTwoOverPi[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
                                   0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A};

// 32 bits of 2/pi from bit number 'first' on, bit 1 being the one worth 1/2; bits before it are 0.
uint32_t TwoOverPiBits(int first)
{
    int at = first - 1;  // position in the table's bit string
    if (at <= -32) return 0;
    if (at < 0) return kTwoOverPi[0] >> -at;
    int word = at / 32, shift = at % 32;
    uint32_t bits = kTwoOverPi[word] << shift;
    return shift == 0 ? bits : bits | (kTwoOverPi[word + 1] >> (32 - shift));
}

// The high 64 bits of the 128-bit product a b.
uint64_t MultiplyHigh(uint64_t a, uint64_t b)
{
    uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    uint64_t cross = (aLow * bLow >> 32) + (aHigh * bLow & 0xFFFFFFFFu) + aLow * bHigh;
    return aHigh * bHigh + (aHigh * bLow >> 32) + (cross >> 32);
}

// For a finite a of at least pi/4: a = k pi/2 + r with k the nearest whole number and
// |r| <= pi/4. The float a is m 2^e exactly; m times the 96 bits of 2/pi that matter for it
// (worth 2 down to 2^-94 once scaled by 2^e) gives k mod 4 and 64 bits of the fraction, and
// the fraction times pi/2 gives r, all in integers, rounded once to a float at the end.
// Returns r; 'odd' tells whether k is odd.
float ReduceByHalfPi(float a, bool& odd)
{
    uint32_t bits = std::bit_cast<uint32_t>(a);
    uint64_t m = (bits & 0x007FFFFFu) | 0x00800000u;
    int first = static_cast<int>(bits >> 23) - 151;  // the bit of 2/pi worth 2 once scaled
    uint64_t high = m * TwoOverPiBits(first), middle = m * TwoOverPiBits(first + 32), low = m * TwoOverPiBits(first + 64);
    // The product is upper 2^64 + lower, worth 2^-94 a unit.
    uint64_t lower = low + (middle << 32);
    uint64_t upper = high + (middle >> 32) + (lower < low ? 1 : 0);
    uint64_t fraction = (upper << 34) | (lower >> 30);  // the fraction of a x 2/pi, in 2^-64
    bool roundsUp = (fraction >> 63) != 0;  // a fraction of 1/2 or more rounds k up
    odd = (((upper >> 30) + (roundsUp ? 1 : 0)) & 1) != 0;
    // |r| / (pi/2) in 2^-64 times pi/2 in 2^-63 (0xC90FDAA22168C234) gives |r| in 2^-63.
    uint64_t part = roundsUp ? 0 - fraction : fraction;
    float r = static_cast<float>(static_cast<int64_t>(MultiplyHigh(part, 0xC90FDAA22168C234u))) * 1.08420217e-19f;  // 2^-63
    return roundsUp ? -r : r;
}

}  // namespace

float Atan(float x)
{
    if (IsNaN(x)) return kNaN;
    return WithSign(AtanOfMagnitude(Magnitude(x)), SignOf(x));
}

float Atan2(float y, float x)
{
    if (IsNaN(x) || IsNaN(y)) return kNaN;
    float ay = Magnitude(y), ax = Magnitude(x);
    bool west = SignOf(x) != 0;  // x < 0 or x = -0
    float angle;
    if (west && ay > ax) {
        angle = kHalfPiHi + (kHalfPiLo + AtanOfMagnitude(ax / ay));  // pi/2 + atan(|x| / |y|)
    } else {
        // 0 / 0 and infinity / infinity have the quotients of their limits along the axis and
        // the diagonal; y / 0 is infinity, so pi/2.
        float quotient = ay == 0.0f ? 0.0f : ay == kInfinity && ax == kInfinity ? 1.0f : ay / ax;
        angle = AtanOfMagnitude(quotient);
        if (west) angle = kPiHi + (kPiLo - angle);
    }
    return WithSign(angle, SignOf(y));
}

float Acos(float x)
{
    float a = Magnitude(x);
    if (IsNaN(x) || a > 1.0f) return kNaN;
    if (a <= 0.5f) return kHalfPiHi - (x - (kHalfPiLo - AsinTail(x)));  // pi/2 - asin x
    // acos |x| = 2 asin(sqrt((1 - |x|) / 2)), where 1 - |x| is exact; for negative x, pi less it.
    float s = std::sqrt((1.0f - a) * 0.5f);
    float half = 2.0f * (s + AsinTail(s));
    return x > 0.0f ? half : kPiHi - (half - kPiLo);
}

float Tan(float x)
{
    float a = Magnitude(x);
    if (IsNaN(a) || a == kInfinity) return kNaN;
    bool odd = false;
    float r = a <= kQuarterPiHi ? a : ReduceByHalfPi(a, odd);
    float t = r + TanTail(r);
    return WithSign(odd ? -1.0f / t : t, SignOf(x));
}

void SinCos(float angle, float& sine, float& cosine)
{
    constexpr float kStep = 9.58738e-5f;  // radians per step
    int32_t steps = QimFloatToInt<int32_t>((angle + 3.1415927f) * 10430.378f);
    uint32_t h = static_cast<uint32_t>(steps) & 0xFFFF;  // 0x8000 is angle 0
    uint32_t b = h >= 0x8000 ? h - 0x8000 : 0x8000 - h;
    // Both polynomials are evaluated and the results selected, so that no branch depends on
    // the angle: from a quarter turn on, t is b - 0x4000 ((b + 0xC000) & 0xFFFF) in radians
    // and the roles of the polynomials swap.
    bool beyondQuarter = b >= 0x4000;
    float t = static_cast<float>(beyondQuarter ? (b + 0xC000) & 0xFFFF : b) * kStep;
    float p = SinPolynomial(t), q = CosPolynomial(t);
    float s = beyondQuarter ? q : p;
    cosine = beyondQuarter ? -p : q;
    sine = h >= 0x8000 ? s : -s;
}

float InvSqrt(float x)
{
    uint32_t bits = std::bit_cast<uint32_t>(x);
    // Positive normal numbers: bits 0x00800000 to 0x7F7FFFFF.
    if (bits - 0x00800000u < 0x7F000000u) return InvSqrtNormal(x);
    if ((bits & 0x7FFFFFFFu) == 0) return std::numeric_limits<float>::max();
    if (bits < 0x00800000u) return InvSqrtNormal(x * 16777216.0f) * 4096.0f;  // x 2^24, x 2^12
    if (bits == 0x7F800000u) return 0.0f;
    return std::numeric_limits<float>::quiet_NaN();
}

float FastAcos(float x)
{
    float polynomial = 1.5707288f - 0.2121144f * x + 0.074261f * x * x - 0.0187293f * x * x * x;
    return polynomial * std::sqrt(1.0f - x);
}

HRESULT BuildInvSqrtTable()
{
    for (uint32_t i = 0; i < 128; ++i) {
        // Values over [0.5, 2): the top bit of i is the lowest exponent bit.
        float v = std::bit_cast<float>((i << 17) | 0x3F000000u);
        float r = 1.0f / std::sqrt(v);
        s_invSqrtTable[i] = static_cast<uint8_t>((std::bit_cast<uint32_t>(r) + 0x2000) >> 15);
    }
    s_invSqrtTable[64] = 0xFF;
    s_bInvSqrtTableBuilt = true;
    return S_OK;
}

HRESULT FreeInvSqrtTable()
{
    s_bInvSqrtTableBuilt = false;
    return S_OK;
}

const uint8_t* GetInvSqrtTable() { return s_bInvSqrtTableBuilt ? s_invSqrtTable : nullptr; }

void XVector3f::Normalize()
{
    float scale = InvSqrt(x * x + y * y + z * z);
    x *= scale;
    y *= scale;
    z *= scale;
}

bool IsFrustumSymmetric(const XFrustum& frustum)
{
    return std::fabs(frustum.Left + frustum.Right) <= 0.01f && std::fabs(frustum.Bottom + frustum.Top) <= 0.01f;
}

}  // namespace XMath
