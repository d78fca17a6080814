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

}  // namespace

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
