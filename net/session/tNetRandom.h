// The network library's own small random generator: it draws player uids and the session ids
// of searching devices, and never touches the match logic's generators. A pool of four words
// (16 bytes, word 0's low byte first) is stirred by one MD5 compression of itself repeated
// four times. The two mixing registers are shared by every generator of the program.
#pragma once
#include <cstdint>

class tNetRandom {
public:
    // From the millisecond clock: four steps of w = w x 214013 + 2531011, then one stir.
    void Seed();
    // n pool bytes into the destination, from its last byte to its first; a stir whenever
    // the pool is used up.
    void Fill(uint8_t* pDest, uint32_t n);
    // Stirs the bits of n bytes into the pool, from the last byte to the first.
    void Mix(const uint8_t* pBytes, uint32_t n);

    uint8_t GetPoolByte(uint32_t i) const { return static_cast<uint8_t>(m_aPool[i / 4 % 4] >> (8 * (i % 4))); }

    uint32_t m_uPosition = 0;
    uint32_t m_aPool[4] = {};

    static inline uint8_t s_uAccumulator = 0;
    static inline uint32_t s_uBitCount = 0;

private:
    void Stir();
};
