// The particle emitters' own random generator. Particles are presentation only: they never
// draw from the match logic's generator, so that an explosion's sparks cannot change a match.
//
// An additive lagged Fibonacci generator with lags 24 and 55 and modulus 2^30 over 55 words.
// Each draw also gives a 24-bit value u = (x >> 6) & 0xFFFFFF, from which the emitters take a
// signed random S = u / 8388607 - 1 and an unsigned random U = u / 16777215.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

class EmitterRandom {
public:
    static constexpr uint32_t kWords = 55;

    // j = 0, k = 31; t[0] = seed mod 2^30, t[1] = 1, then each word the sum of the two before.
    void Seed(uint32_t seed);
    // x = (t[j] + t[k]) mod 2^30 stored in t[j]; both indices advance.
    uint32_t Next();
    float Signed() { return static_cast<float>(Bits24()) / 8388607.0f - 1.0f; }
    float Unsigned() { return static_cast<float>(Bits24()) / 16777215.0f; }
    float NegativeUnsigned() { return static_cast<float>(Bits24()) / -16777215.0f; }

private:
    uint32_t Bits24() { return (Next() >> 6) & 0xFFFFFFu; }

    uint32_t m_auTable[kWords] = {};
    uint32_t m_uJ = 0;
    uint32_t m_uK = 31;
};

// The one generator of the whole program; the particle unit's "EmitterRnd" hook seeds it from
// the millisecond clock at start-up.
EmitterRandom& GetEmitterRandom();
HRESULT SeedEmitterRandomFromClock();
