/*
 * Draws particle random numbers from one shared table, which must be seeded first: an all-zero
 * table yields 0 for ever.
 */
#include "src/scene/particles/EmitterRandom.h"

#include "src/core/storage/QimClock.h"

namespace {

constexpr uint32_t kModulusMask = (1u << 30) - 1;

}  // namespace

void EmitterRandom::Seed(uint32_t seed)
{
    m_uJ = 0;
    m_uK = 31;
    m_auTable[0] = seed & kModulusMask;
    m_auTable[1] = 1;
    // Seed 5 starts the table 5, 1, 6, 7, 13.
    for (uint32_t n = 2; n < kWords; ++n) m_auTable[n] = (m_auTable[n - 1] + m_auTable[n - 2]) & kModulusMask;
}

uint32_t EmitterRandom::Next()
{
    uint32_t x = (m_auTable[m_uJ] + m_auTable[m_uK]) & kModulusMask;
    m_auTable[m_uJ] = x;
    // Both indices wrap at 55, so k stays 31 places ahead of j.
    m_uJ = m_uJ + 1 == kWords ? 0 : m_uJ + 1;
    m_uK = m_uK + 1 == kWords ? 0 : m_uK + 1;
    return x;
}

EmitterRandom& GetEmitterRandom()
{
    static EmitterRandom s_random;
    return s_random;
}

HRESULT SeedEmitterRandomFromClock()
{
    GetEmitterRandom().Seed(static_cast<uint32_t>(GetMilliseconds()));
    return S_OK;
}
