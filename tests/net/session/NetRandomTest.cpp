// The network random generator: its MD5 compression (a full MD5 built on it against RFC
// 1321's test suite), its seeding from the clock, and the order of its fills and mixes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "src/core/math/Md5Compress.h"
#include "net/session/tNetRandom.h"
#include "tests/net/NetFakeClock.h"

namespace {

// Pads as MD5 asks: a byte 0x80, zeros up to 56 modulo 64, then the bit count in eight bytes, low
// byte first. A 62-byte message grows to 63, is filled to 120 and ends at 128, so it takes two
// compressions, with state carried from one to the next.
std::string Md5Hex(const std::string& message)
{
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::string padded = message + '\x80';
    while (padded.size() % 64 != 56) padded += '\0';
    // Taken from the message, not from padded, as the padding does not count towards the length.
    const uint64_t bits = uint64_t{message.size()} * 8;
    for (int i = 0; i < 8; ++i) padded += static_cast<char>(bits >> (8 * i));
    for (size_t i = 0; i < padded.size(); i += 64) Md5Compress(state, reinterpret_cast<const uint8_t*>(&padded[i]));
    std::string hex;
    // Room for two hex digits and the terminator; the words are printed from their low byte up,
    // which is the digest's byte order.
    char byte[3];
    for (uint32_t word : state)
        for (int i = 0; i < 4; ++i) std::snprintf(byte, sizeof(byte), "%02x", (word >> (8 * i)) & 0xff), hex += byte;
    return hex;
}

TEST(NetRandom, TheCompressionMakesRfc1321Digests)
{
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest) << '"' << c.text << '"';
}

TEST(NetRandom, SeedsFromTheClockAndStirsOnce)
{
    NetFakeClock clock;
    const struct {
        uint32_t ms;
        uint32_t pool[4];
    } cases[] = {
        {0, {0x81e5a26e, 0x59c0eace, 0x6ca9c4a9, 0xbcdc7a82}},
        {0xFFFFFFFF, {0xb2d25325, 0xf23d89e8, 0xe35b208c, 0x935c2d9e}},
    };
    for (const auto& c : cases) {
        NetFakeClock::Set(c.ms);
        tNetRandom random;
        // Starts away from 0, so that the check below proves Seed resets the position.
        random.m_uPosition = 7;
        random.Seed();
        EXPECT_EQ(random.m_uPosition, 0u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(random.m_aPool[i], c.pool[i]) << c.ms << " word " << i;
    }
}

TEST(NetRandom, FillsFromTheLastDestinationByteAndStirsAfterSixteen)
{
    tNetRandom random;
    // Makes pool byte i hold the value i: word 1 is 0x07060504, whose bytes from the low end are
    // 4, 5, 6, 7.
    for (uint32_t i = 0; i < 4; ++i) random.m_aPool[i] = 0x03020100u + 0x04040404u * i;
    uint8_t four[4];
    random.Fill(four, 4);
    // Pool byte 0 lands in the last destination byte and pool byte 3 in the first.
    EXPECT_EQ(four[0], 3);
    EXPECT_EQ(four[3], 0);
    EXPECT_EQ(random.m_uPosition, 4u);

    tNetRandom fresh;
    for (uint32_t i = 0; i < 4; ++i) fresh.m_aPool[i] = 0x03020100u + 0x04040404u * i;
    tNetRandom stirred = fresh;
    uint8_t block[64];
    // The expected stir compresses the 16-byte pool, repeated four times to fill a 64-byte block,
    // with the pool itself as the state.
    for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>(i % 16);
    Md5Compress(stirred.m_aPool, block);
    uint8_t twenty[20];
    fresh.Fill(twenty, 20);
    // The first 16 bytes fill twenty[19] down to twenty[4] from the untouched pool; the last four,
    // twenty[3] to twenty[0], come from the stirred one, which leaves the position at 20 - 16 = 4.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(twenty[19 - i], i) << "byte " << i << " before the stir";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(twenty[3 - i], stirred.GetPoolByte(i)) << "byte " << i << " after it";
    EXPECT_EQ(fresh.m_uPosition, 4u);
}

TEST(NetRandom, MixesOnlyTheGroupsOneAndThreeThroughSharedRegisters)
{
    // The registers are static and keep what earlier generators left, so the counts below need
    // them cleared first.
    tNetRandom::s_uAccumulator = 0;
    tNetRandom::s_uBitCount = 0;
    tNetRandom random;
    // Read as two-bit groups, these bytes hold nothing but 0 and 2, and such groups add no bits:
    // 0x88 is 0, 2, 0, 2 from the low end.
    const uint8_t skipped[] = {0x00, 0x02, 0x88, 0xAA, 0x20};
    random.Mix(skipped, sizeof(skipped));
    EXPECT_EQ(tNetRandom::s_uBitCount, 0u);
    EXPECT_EQ(random.m_aPool[0], 0u);

    // 0x1D: groups 1, 3, 1 from the low end: bits 1, 0, 1. Another generator carries the same
    // registers on.
    const uint8_t first[] = {0x1D};
    random.Mix(first, 1);
    EXPECT_EQ(tNetRandom::s_uAccumulator, 0b101);
    EXPECT_EQ(tNetRandom::s_uBitCount, 3u);
    tNetRandom other;
    // Bytes from the last: 0x07 (3, 1) then 0x55 (1, 1, 1, 1): 101 | 0 1 | 1 1 1 -> 8 bits.
    const uint8_t second[] = {0x55, 0x07};
    // The three bits kept from 0x1D plus six new ones make nine: the first eight form 0b10101111,
    // earliest bit highest, and one stays in the register.
    other.Mix(second, 2);
    EXPECT_EQ(tNetRandom::s_uBitCount, 1u);
    EXPECT_EQ(other.GetPoolByte(0), 0b10101111) << "xored into the pool at its position";
    EXPECT_EQ(other.m_uPosition, 1u);
    // The finished byte goes to the generator that completes it, not to the one that supplied its
    // first bits.
    EXPECT_EQ(random.GetPoolByte(0), 0);
}

}  // namespace
