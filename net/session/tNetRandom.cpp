/*
 * Keeps a 16-byte pool that Seed fills from the clock, Fill reads out and Mix alters, all sharing
 * one position; an MD5 compression renews the pool each time Fill has read byte 15.
 */
#include "net/session/tNetRandom.h"

#include "src/core/math/Md5Compress.h"
#include "src/core/storage/QimClock.h"

void tNetRandom::Seed()
{
    m_uPosition = 0;
    uint32_t w = static_cast<uint32_t>(GetMilliseconds());
    for (uint32_t& word : m_aPool) word = w = w * 214013u + 2531011u;
    Stir();
}

void tNetRandom::Stir()
{
    uint8_t block[64];
    for (uint32_t i = 0; i < 64; ++i) block[i] = GetPoolByte(i % 16);
    Md5Compress(m_aPool, block);
}

void tNetRandom::Fill(uint8_t* pDest, uint32_t n)
{
    for (uint32_t i = n; i-- > 0;) {
        pDest[i] = GetPoolByte(m_uPosition);
        if (++m_uPosition == 16) {
            Stir();
            m_uPosition = 0;
        }
    }
}

void tNetRandom::Mix(const uint8_t* pBytes, uint32_t n)
{
    for (uint32_t i = n; i-- > 0;) {
        for (uint32_t value = pBytes[i]; value != 0; value >>= 2) {
            // Pairs of bits are read from the low end: 01 gives a 1, 11 gives a 0, and 00 and 10
            // give nothing, so 0x0D yields 1, then 0.
            const uint32_t group = value & 3;
            if (group == 0 || group == 2) continue;
            s_uAccumulator = static_cast<uint8_t>(s_uAccumulator << 1 | (group == 1 ? 1 : 0));
            if (++s_uBitCount == 8) {
                const uint32_t p = m_uPosition % 16;
                m_aPool[p / 4] ^= uint32_t{s_uAccumulator} << (8 * (p % 4));
                m_uPosition = (p + 1) % 16;
                s_uBitCount = 0;
            }
        }
    }
}
