// The random wrappers against values of an independent model of the generator (MD5 rounds,
// stirring and the float and below-n formulas, worked out once outside the engine).
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "src/app/AppRandom.h"

namespace {

struct RandomTest : ::testing::Test {
    // The tests share one logic generator, so fixed output left on by one would make the draws of
    // the next constant.
    void TearDown() override { GetLogicRandom().SetFixedOutput(false); }
};

TEST_F(RandomTest, LogicDrawsFollowTheGeneratorAcrossARegeneration)
{
    SeedLogicRandom(777);
    const uint32_t expected[70] = {
        0xD030B142, 0xC97AFCB6, 0xAE3C7123, 0xCBE18AFB, 0x3669DB5C, 0xD1919CF6, 0x504E0C38, 0xC3142F23, 0x57431FA5,
        0x5F7FC203, 0x1D5A90C9, 0x1BBCE4C5, 0x35D051AB, 0x4B0FD494, 0x8D04410F, 0xD23CEFDA, 0x6A38E7CF, 0xDA57FFE2,
        0xFAF5FD64, 0x1AF2E16D, 0x20C604C6, 0xDB7ED9B3, 0xB6592391, 0x5656ADA1, 0xD4CA16D3, 0xCEA42B1C, 0xD2F05BEE,
        0x5D4AC054, 0xE701C972, 0x19D96E56, 0x7FBFA750, 0x94140C8E, 0x5C72A81E, 0x1D4C3EF8, 0x5A6ECDCC, 0xAF9E810F,
        0x430BFAB1, 0xF79C9637, 0xEB5BFC79, 0x2E1DCD77, 0xD64DF781, 0xD95472B6, 0xD9CF339E, 0x3CA2673E, 0xC7B9E631,
        0x5A65A5AA, 0x61670700, 0x8D436D16, 0x2A268B8B, 0x36F9FCE1, 0x1F06DBC5, 0xA21263BC, 0x725570D2, 0x47DACFA3,
        0x5425351B, 0x19041E29, 0x08376170, 0x6942B451, 0xE1371CA4, 0xAA2B9212, 0x0FE52583, 0xEC70B5AC, 0x2D993B14,
        0x481B6904, 0x269B5910, 0x181616DC, 0x6131460D, 0xA4B5640F, 0x59287C72, 0x9FD1FB59,
    };
    // Stops at the first wrong draw, since the ones after it would most likely be wrong as well
    // and only repeat the message.
    for (int i = 0; i < 70; ++i) ASSERT_EQ(LogicRandomU32("tag"), expected[i]) << "draw " << i;
    LogicRandomState s = GetLogicRandomState();
    EXPECT_EQ(s.uCount, 70u);
    EXPECT_EQ(s.iBank, 1);
    EXPECT_EQ(s.iRept, 59);
    // The last three words are the latest draws, newest first: 0x9FD1FB59 was draw 69, 0x59287C72
    // draw 68 and 0xA4B5640F draw 67.
    const uint32_t words[4] = {0x27994CBA, 0x9FD1FB59, 0x59287C72, 0xA4B5640F};
    EXPECT_EQ(std::memcmp(s.auWords, words, sizeof words), 0);
}

TEST_F(RandomTest, FloatsAndDrawsBelowNFollowTheirFormulas)
{
    SeedLogicRandom(2024);
    // Compared as bit patterns, so a difference in the last bit of rounding fails too. 0x3F08D847,
    // for one, is about 0.535.
    const uint32_t floatBits[] = {0x3F08D847, 0x3F7B0A8F, 0x3F52F963, 0x3F1B961B,
                                  0x3CD9D041, 0x3F21AE3B, 0x3F23F41B, 0x3F0DBFB3};
    for (uint32_t bits : floatBits) EXPECT_EQ(std::bit_cast<uint32_t>(LogicRandomFloat()), bits);

    SeedLogicRandom(99);
    // The pairs are one sequence from seed 99, so their order belongs to the expected values:
    // moving a pair would match its n with another draw.
    const std::pair<uint32_t, uint32_t> below[] = {{1, 0},     {2, 1},       {6, 2},         {10, 0},
                                                   {100, 66}, {1000, 89}, {65536, 29818}, {1000000, 845969}};
    for (auto [n, value] : below) EXPECT_EQ(LogicRandomBelow(n, "tag"), value) << "n = " << n;
    // No value lies below 0; the call must still return, and gives 0.
    EXPECT_EQ(LogicRandomBelow(0), 0u);
}

TEST_F(RandomTest, FixedOutputGivesOneAndAHalf)
{
    SeedLogicRandom(5);
    GetLogicRandom().SetFixedOutput(true);
    EXPECT_EQ(LogicRandomU32(), 1u);
    EXPECT_EQ(LogicRandomFloat(), 0.5f);
    EXPECT_EQ(LogicRandomBelow(10), 5u);
    // Half of 0xFFFFFFFF is 2147483647.5 and the expected result is 2147483648, one more than an
    // integer halving would give.
    EXPECT_EQ(LogicRandomBelow(0xFFFFFFFFu), 0x80000000u);
    // Fixed output must not advance the generator, so the count stays where seeding left it.
    EXPECT_EQ(GetLogicRandomState().uCount, 0u);
}

TEST_F(RandomTest, StateRoundTripsAndImpossibleStatesAreRefused)
{
    SeedLogicRandom(31);
    for (int i = 0; i < 10; ++i) LogicRandomU32();
    // Taken after ten draws, away from the freshly seeded state; the five draws that follow must
    // come again once it is restored.
    LogicRandomState saved = GetLogicRandomState();
    uint32_t first[5], again[5];
    for (uint32_t& v : first) v = LogicRandomU32();
    ASSERT_EQ(SetLogicRandomState(saved), S_OK);
    for (uint32_t& v : again) v = LogicRandomU32();
    EXPECT_EQ(std::memcmp(first, again, sizeof first), 0);

    // Five draws past the saved state, so the two differ and a refused state that was written even
    // in part would show in the comparison below.
    LogicRandomState now = GetLogicRandomState();
    // Each pair spoils one field and keeps the other valid: banks 4 and -1 with 10, then counts 65
    // and -1 with bank 2.
    for (auto [bank, rept] : {std::pair<int16_t, int16_t>{4, 10}, {-1, 10}, {2, 65}, {2, -1}}) {
        LogicRandomState bad = saved;
        bad.iBank = bank;
        bad.iRept = rept;
        EXPECT_EQ(SetLogicRandomState(bad), E_INVALIDARG);
        LogicRandomState kept = GetLogicRandomState();
        EXPECT_EQ(std::memcmp(&kept, &now, sizeof now), 0);
    }
    DumpLogicRandomState(nullptr);  // formats, shows nothing
}

TEST_F(RandomTest, LocalGeneratorIsApartFromTheLogicOne)
{
    SeedLogicRandom(0);
    GetLocalRandom().Seed(0);
    EXPECT_EQ(LocalRandomU32(), 0x6CA9C4A9u);
    // With equal seeds both start on the same value. Had the local draw moved the logic generator,
    // this would be 0x59C0EACE, the second value.
    EXPECT_EQ(LogicRandomU32(), 0x6CA9C4A9u);
    EXPECT_EQ(LocalRandomU32(), 0x59C0EACEu);
    // 0x81E5A26E: (0xE5A26E & 0xFFFFFE) / 16777215
    EXPECT_EQ(LocalRandomFloat(), static_cast<float>(0xE5A26E / 16777215.0));
    // Three local draws were made, yet only the single logic draw is counted.
    EXPECT_EQ(GetLogicRandomState().uCount, 1u);
}

}  // namespace
