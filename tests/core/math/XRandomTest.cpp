/*
 * Pins the exact output of the random generator and the bookkeeping behind it. Known seeds must
 * give known values, also across the points where the words are regenerated. Bank, Rept and the
 * draw count are followed through several such cycles, and fixed output must leave them alone.
 * Snapshots must have an exact byte layout, restore to the same sequence and be refused when out
 * of range. A change to the seeding, the draw order or the layout breaks these values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/core/math/XRandom.h"
#include "src/core/text/XString.h"

namespace {

// Golden values below were computed once by an independent model of the generator
// (LCG seeding, RFC 1321 compression, the stir and the draw order).

std::vector<uint32_t> Draw(XRandom& r, int n)
{
    // Advances r by n draws, so callers comparing two generators have to keep them in step.
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(r.Next());
    return v;
}

struct SeedCase {
    uint32_t seed;
    std::vector<uint32_t> first;
};

TEST(XRandomTest, FirstValuesOfKnownSeeds)
{
    const SeedCase cases[] = {
        {0, {0x6CA9C4A9, 0x59C0EACE, 0x81E5A26E, 0x5A792D6B, 0xA6B94A4B, 0x9B894CF4}},
        {12345, {0x84FCB2A0, 0xD23F35CE, 0xF11D9827, 0x5384DCE3, 0x5C01C04B, 0x93324274}},
        {0xDEADBEEF, {0xFAE74556, 0xDD6A0F9C, 0xA1F189A3, 0xAB5CEC29}},
    };
    for (const SeedCase& c : cases) {
        XRandom r;
        r.Seed(c.seed);
        // The length of the list decides how many values are drawn, so cases may differ in length.
        EXPECT_EQ(Draw(r, static_cast<int>(c.first.size())), c.first) << "seed " << c.seed;
        EXPECT_EQ(r.GetCount(), c.first.size());
    }
}

TEST(XRandomTest, ValuesAcrossRegenerations)
{
    XRandom r;
    r.Seed(0xDEADBEEF);
    // 200 draws pass the regenerations at draws 65, 130 and 195.
    std::vector<uint32_t> v = Draw(r, 200);
    const std::pair<int, uint32_t> expected[] = {
        {64, 0x90ACCACC},  {65, 0xD46DF442},  {66, 0x5585FD23},  {67, 0x27F07C30}, {129, 0x00486855},
        {130, 0x976F40BA}, {131, 0xB7021CAC}, {132, 0x0DE5984B}, {195, 0x392B75E2}, {196, 0x421E6DE1},
        {200, 0xA0A58D6D},
    };
    // Draw numbers start at 1 and the vector at 0, hence the - 1.
    for (auto [draw, value] : expected) EXPECT_EQ(v[draw - 1], value) << "draw " << draw;
}

TEST(XRandomTest, BanksRegenerateAtDraw65AndEvery65DrawsAfter)
{
    XRandom r;
    r.Seed(7);
    // Seeding leaves Bank one above the last index a draw steps down to first: draw 1 moves it to
    // 2, and after 0 it wraps to 3.
    EXPECT_EQ(r.GetBank(), 3);
    EXPECT_EQ(r.GetRept(), 64);
    struct After {
        uint32_t draws;
        int16_t bank, rept;
    };
    // Rept falls by one per draw, reaches 0 at draw 64, and draw 65 sets it back to 64. Bank
    // restarts as well: it is 2 after draw 129 and again 2 after draw 130, where plain counting
    // would give 1.
    const After table[] = {{1, 2, 63}, {3, 0, 61}, {4, 3, 60},  {63, 0, 1},  {64, 3, 0},   {65, 2, 64},
                           {66, 1, 63}, {129, 2, 0}, {130, 2, 64}, {194, 2, 0}, {195, 2, 64}};
    // Carried from row to row, so the rows must be in ascending order of draws.
    uint32_t done = 0;
    for (const After& a : table) {
        while (done < a.draws) r.Next(), ++done;
        EXPECT_EQ(r.GetBank(), a.bank) << "after " << a.draws;
        EXPECT_EQ(r.GetRept(), a.rept) << "after " << a.draws;
        EXPECT_EQ(r.GetCount(), a.draws);
    }
}

TEST(XRandomTest, FixedOutputNeverMovesTheState)
{
    XRandom r;
    r.Seed(99);
    r.Next();
    uint8_t before[XRandom::kSnapshotSize], after[XRandom::kSnapshotSize];
    r.SetFixedOutput(true);
    // Taken after the flag is set, because the flag is byte 0 of the snapshot and would otherwise
    // make the two differ.
    r.SaveState(before);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(r.Next(), 1u);
        EXPECT_EQ(r.NextFloat(), 0.5f);
    }
    r.SaveState(after);
    EXPECT_EQ(std::memcmp(before, after, sizeof(before)), 0);
    EXPECT_EQ(r.GetCount(), 1u);

    r.Seed(0);  // seeding keeps the flag
    EXPECT_TRUE(r.IsFixedOutput());
    EXPECT_EQ(r.Next(), 1u);
    r.SetFixedOutput(false);
    // The true first value for seed 0, so the fixed draw after seeding used nothing up.
    EXPECT_EQ(r.Next(), 0x6CA9C4A9u);
}

TEST(XRandomTest, NextFloatMasksTheLowBitAndStaysBelowOne)
{
    XRandom r;
    r.Seed(42);
    // Moves past the regeneration at draw 65 before floats are taken.
    for (int i = 0; i < 73; ++i) r.Next();
    const uint32_t bits[] = {1047694673, 1061305229, 1042288753};
    for (uint32_t b : bits) {
        float f = r.NextFloat();
        uint32_t got;
        // Compares bit patterns, so a difference in the last bit of the float still fails.
        std::memcpy(&got, &f, 4);
        EXPECT_EQ(got, b);
    }
    // A state whose next draw hands out word 0 (Bank 1, Rept 10): a word with all 24 low
    // bits set gives the top value 16777214 / 16777215, one with none of them 0.
    const std::pair<uint32_t, float> words[] = {
        {0x12FFFFFF, 0.99999994f}, {0xAB000001, 0.0f}, {0x00000003, 2.0f / 16777215.0f}};
    // Just the low 24 bits count, and bit 0 is cleared: 0xAB000001 leaves 0, and 0x00000003 leaves
    // 2, which is then divided by 16777215.
    for (auto [word, expected] : words) {
        // Bytes 0 to 3 hold the flag and padding, 4 to 7 the count, 8 and 9 Bank, 10 and 11 Rept,
        // and the words follow from 12, low byte first.
        uint8_t snapshot[XRandom::kSnapshotSize] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 10, 0};
        for (int i = 0; i < 4; ++i) snapshot[12 + i] = static_cast<uint8_t>(word >> (8 * i));
        XRandom crafted;
        ASSERT_EQ(crafted.RestoreState(snapshot), S_OK);
        EXPECT_EQ(crafted.NextFloat(), expected) << std::hex << word;
        // Bank is now the index of the word just handed out.
        EXPECT_EQ(crafted.GetBank(), 0);
    }
    for (int i = 0; i < 10000; ++i) ASSERT_LT(r.NextFloat(), 1.0f);
}

TEST(XRandomTest, SnapshotBytesAndRestore)
{
    XRandom r;
    r.Seed(42);
    for (int i = 0; i < 70; ++i) r.Next();
    uint8_t snapshot[XRandom::kSnapshotSize];
    r.SaveState(snapshot);
    // 0x46 is the 70 draws. Rept was 64 after draw 65, and five more draws leave 59, or 0x3B; Bank
    // went from 2 to 1 in the same five.
    const uint8_t expected[XRandom::kSnapshotSize] = {
        0x00, 0x00, 0x00, 0x00, 0x46, 0x00, 0x00, 0x00, 0x01, 0x00, 0x3B, 0x00, 0x33, 0x93,
        0x6B, 0x37, 0x2F, 0x1C, 0x10, 0x6B, 0x0B, 0xE6, 0x97, 0x45, 0x5F, 0xBA, 0x97, 0xC0,
    };
    EXPECT_EQ(std::memcmp(snapshot, expected, sizeof(expected)), 0);

    XRandom other;
    // A different seed, so equal bytes afterwards can come from the restore alone.
    other.Seed(1);
    ASSERT_EQ(other.RestoreState(snapshot), S_OK);
    uint8_t again[XRandom::kSnapshotSize];
    other.SaveState(again);
    EXPECT_EQ(std::memcmp(again, expected, sizeof(expected)), 0);
    // The first value is stored word 0. The second is none of the stored words, so it was worked
    // out from them when Bank wrapped.
    EXPECT_EQ(Draw(other, 3), (std::vector<uint32_t>{0x376B9333, 0x56584D0A, 0x08292742}));
    // Brings r level with other, which is three draws ahead. The next 100 draws then include the
    // regeneration at draw 130.
    Draw(r, 3);
    EXPECT_EQ(Draw(other, 100), Draw(r, 100));
}

TEST(XRandomTest, RestoreRefusesSnapshotsNoGeneratorCanBeIn)
{
    XRandom r;
    r.Seed(5);
    uint8_t good[XRandom::kSnapshotSize];
    r.SaveState(good);
    struct Damage {
        int offset;
        uint8_t value;
    };
    // One byte per case, each just outside or far outside the accepted ranges: flag 0 to 1, Bank 0
    // to 3, Rept 0 to 64, padding zero.
    const Damage damages[] = {
        {0, 2},     // flag above 1
        {1, 1},     // padding
        {3, 0x80},  // padding
        {8, 4},     // Bank 4
        {9, 0xFF},  // Bank negative
        {10, 65},   // Rept 65
        {11, 0x80}, // Rept negative
    };
    for (const Damage& d : damages) {
        uint8_t bad[XRandom::kSnapshotSize];
        std::memcpy(bad, good, sizeof(bad));
        bad[d.offset] = d.value;
        XRandom target;
        target.Seed(77);
        uint8_t before[XRandom::kSnapshotSize], after[XRandom::kSnapshotSize];
        target.SaveState(before);
        EXPECT_EQ(target.RestoreState(bad), E_INVALIDARG) << "offset " << d.offset;
        target.SaveState(after);
        // A refused snapshot changes nothing, so the target can go on from where it was.
        EXPECT_EQ(std::memcmp(before, after, sizeof(before)), 0) << "offset " << d.offset;
    }
    uint8_t fixed[XRandom::kSnapshotSize];
    std::memcpy(fixed, good, sizeof(fixed));
    fixed[0] = 1;
    XRandom target;
    ASSERT_EQ(target.RestoreState(fixed), S_OK);
    EXPECT_TRUE(target.IsFixedOutput());
}

TEST(XRandomTest, DumpStateLine)
{
    XRandom r;
    r.Seed(0);
    r.Next();
    // Words are listed from index 0 up. Bank 2 points at the third, 0x6CA9C4A9, which is the value
    // just drawn.
    EXPECT_EQ(std::string(r.DumpState("tag").c_str()),
              "tag -- Count: 1, Bank: 2, Rept: 63 -- Data : 0x81E5A26E 0x59C0EACE 0x6CA9C4A9 0xBCDC7A82");
    // rfind with position 0 can match at the start alone, so this tests the prefix. A null tag
    // gives the default heading.
    EXPECT_EQ(std::string(r.DumpState(nullptr).c_str()).rfind("XRandom DumpState -- Count: 1,", 0), 0u);
    EXPECT_EQ(std::string(r.DumpState("").c_str()).rfind("XRandom DumpState -- ", 0), 0u);
    EXPECT_EQ(r.GetWord(2), 0x6CA9C4A9u);
}

}  // namespace
