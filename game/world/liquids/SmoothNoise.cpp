#include "game/world/liquids/SmoothNoise.h"

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

float NoiseLattice(int32_t j)
{
    const uint32_t u = static_cast<uint32_t>(j);
    const uint32_t m = u ^ (u << 13);
    const uint32_t r = (m * (m * m * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
    return 1.0f - static_cast<float>(r) / 1073741824.0f;
}

float SmoothNoise(float v)
{
    // The lattice only sees the low 32 bits of k; a v past the 64-bit range (or not a
    // number) counts as 0 rather than overflowing the conversion.
    const int64_t k = v > -9.2e18f && v < 9.2e18f ? static_cast<int64_t>(v) : 0;
    const float t = v - static_cast<float>(k);
    // A short polynomial for the cosine, mirrored for the second half of the step.
    float c;
    if (t < 0.5f) {
        const float x = kPi * t;
        c = x * x * (0.03705f * x * x - 0.4967f) + 1.0f;
    } else {
        const float x = kPi * (1.0f - t);
        c = -(x * x * (0.03705f * x * x - 0.4967f) + 1.0f);
    }
    const float f = (1.0f - c) / 2.0f;
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(k));
    return NoiseLattice(static_cast<int32_t>(low)) * (1.0f - f) + NoiseLattice(static_cast<int32_t>(low + 1u)) * f;
}
