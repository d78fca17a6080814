/*
 * Checks how images are reduced and resized, first for a single level with ScaleImageLevel and
 * then for whole chains with GenerateMipLevels, where each new level is made from the one above.
 * Exact halvings average 2 x 2 blocks, or pick one pixel for palette indices; other sizes of
 * 8-bit-per-channel formats are resampled with Lanczos3. The transparency class decides whether
 * alpha is averaged or forced to 0 or 255. Destinations are filled with a marker value beforehand,
 * so that missing and unwanted writes can be seen.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "src/scene/images/ImageScale.h"
#include "tests/scene/images/ImageTestViews.h"

namespace {

constexpr uint8_t kUntouched = 0xEE;

// Stores each word low byte first, the order in which the 16-bit pixels lie in an image: 0x8836
// becomes 0x36, 0x88.
Bytes Words(std::initializer_list<uint16_t> words)
{
    Bytes b;
    for (uint16_t w : words) b.insert(b.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
    return b;
}

// src holds sw x sh pixels without padding; expected holds the level of half that width and
// height, so both sizes should be even.
struct HalvingCase {
    const char* name;
    ImageFormat format;
    TransparencyClass cls;
    Bytes src;
    uint32_t sw, sh;
    Bytes expected;
};

// Read in test listings; the default would print the case's bytes, pointers included.
void PrintTo(const HalvingCase& c, std::ostream* os) { *os << c.name; }

class Halving : public ::testing::TestWithParam<HalvingCase> {};

TEST_P(Halving, AveragesBlocks)
{
    const HalvingCase& c = GetParam();
    // Whole bytes only: a 4-bit format would give 0 here and strides of 0, so such formats cannot
    // join the table.
    uint32_t bpp = GetImageFormatInfo(c.format).bitsPerPixel / 8;
    Bytes out(c.expected.size(), kUntouched);
    ASSERT_EQ(ScaleImageLevel(LevelOf(c.src, c.sw * bpp, c.sw, c.sh), LevelOf(out, c.sw / 2 * bpp, c.sw / 2, c.sh / 2), c.format, c.cls), S_OK);
    EXPECT_EQ(out, c.expected);
}

// Each channel is summed over its block, divided by 4 and cut down: the alphas 255, 255, 255 and 0
// give 765 / 4 = 191. For cut-out images a sum of 512 gives 255 and one of 511 gives 0. A single
// alpha bit needs more than two of the four pixels. The 16-bit fields are averaged apart, so no
// carry runs from one into the next: 0xFFFF, 0, 0xFFFF and 0x0821 have field sums of 63, 127 and
// 63, hence 15, 31 and 15, or 0x7BEF.
INSTANTIATE_TEST_SUITE_P(
    Formats, Halving,
    ::testing::Values(
        HalvingCase{"A8CutOut", kImageFormat_A8, kTransparencyCutOut, {255, 255, 0, 0, 255, 0, 0, 0}, 4, 2, {255, 0}},
        HalvingCase{"A8", kImageFormat_A8, kTransparencyTranslucent, {255, 255, 0, 0, 255, 0, 0, 3}, 4, 2, {191, 0}},
        HalvingCase{"R8G8B8", kImageFormat_R8G8B8, kTransparencyOpaque, {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 34}, 2, 2, {11, 21, 31}},
        // Alpha sums of 512 and 511 under the cut-out rule.
        HalvingCase{"A8R8G8B8CutOut", kImageFormat_A8R8G8B8, kTransparencyCutOut,
                    {1, 2, 3, 255, 5, 6, 7, 255, 1, 2, 3, 255, 5, 6, 7, 255, 9, 9, 9, 2, 9, 9, 9, 0, 9, 9, 9, 1, 9, 9, 9, 0}, 4, 2,
                    {6, 6, 7, 255, 6, 6, 7, 0}},
        HalvingCase{"X8R8G8B8CutOut", kImageFormat_X8R8G8B8, kTransparencyCutOut, {0, 0, 0, 255, 4, 4, 4, 255, 8, 8, 8, 1, 1, 1, 1, 1}, 2, 2,
                    {3, 3, 3, 255}},
        HalvingCase{"A8R8G8B8", kImageFormat_A8R8G8B8, kTransparencyTranslucent, {0, 0, 0, 255, 4, 4, 4, 255, 8, 8, 8, 1, 1, 1, 1, 1}, 2, 2,
                    {3, 3, 3, 128}},
        // Red 31, 30, 29, 0; green 0-3; blue 1-4; bit 15 on three of four.
        HalvingCase{"X1R5G5B5", kImageFormat_X1R5G5B5, kTransparencyOpaque,
                    Words({31 | 1 << 10 | 0x8000, 30 | 1 << 5 | 2 << 10 | 0x8000, 29 | 2 << 5 | 3 << 10 | 0x8000, 3 << 5 | 4 << 10}), 2, 2,
                    Words({0x8836})},
        HalvingCase{"A1R5G5B5TwoOfFour", kImageFormat_A1R5G5B5, kTransparencyCutOut,
                    Words({31 | 1 << 10 | 0x8000, 30 | 1 << 5 | 2 << 10, 29 | 2 << 5 | 3 << 10 | 0x8000, 3 << 5 | 4 << 10}), 2, 2,
                    Words({0x0836})},
        HalvingCase{"R5G6B5", kImageFormat_R5G6B5, kTransparencyOpaque, Words({0xFFFF, 0, 0xFFFF, 0x0821}), 2, 2, Words({0x7BEF})},
        HalvingCase{"A4R4G4B4", kImageFormat_A4R4G4B4, kTransparencyTranslucent, Words({0xF000, 0x0F00, 0x00F0, 0x000F}), 2, 2,
                    Words({0x3333})},
        HalvingCase{"P8TopLeft", kImageFormat_P8, kTransparencyOpaque, {1, 2, 3, 4, 5, 6, 7, 8}, 4, 2, {1, 3}}),
    [](const ::testing::TestParamInfo<HalvingCase>& info) { return std::string(info.param.name); });

// Expected bytes computed independently: each channel by Lanczos3, then the alpha of a cut-out
// image to 255 or 0 (raw alphas 254, 240, 15, 254, 240, 15).
TEST(ScaleImageLevel, ResamplesEveryChannelOtherwise)
{
    Bytes src;
    for (uint32_t y = 0; y < 3; ++y) {
        for (uint32_t x = 0; x < 5; ++x)
            for (uint32_t c = 0; c < 4; ++c) src.push_back(static_cast<uint8_t>(c < 3 ? x * 31 + y * 17 + c * 50 : (x < 3 ? 255 : 0)));
        // If the padding were read as pixels, the expected bytes would not match.
        src.insert(src.end(), {0x55, 0x55, 0x55, 0x55});  // padding of a 24-byte stride
    }
    Bytes out(24, kUntouched);
    // Half of 5 is 2, so a width of 3 is no halving and the level is resampled.
    ASSERT_EQ(ScaleImageLevel(LevelOf(src, 24, 5, 3), LevelOf(out, 12, 3, 2), kImageFormat_A8R8G8B8, kTransparencyCutOut), S_OK);
    EXPECT_EQ(out, (Bytes{9, 59, 110, 255, 50, 99, 145, 255, 107, 157, 229, 0, 33, 82, 126, 255, 74, 123, 186, 255, 131, 181, 168, 0}));
}

TEST(ScaleImageLevel, WritesNothingItCannotScale)
{
    // The sizes are chosen for the limits below: 32 bytes are exactly four rows of 8, and 18 bytes
    // are one too few for several of the destinations.
    Bytes src(32, 1), dst(18, kUntouched);
    // 16-bit formats are only reduced to the next mip level; other formats never.
    EXPECT_EQ(ScaleImageLevel(LevelOf(src, 8, 4, 4), LevelOf(dst, 6, 3, 3), kImageFormat_R5G6B5, kTransparencyOpaque), E_NOTIMPL);
    // 4 x 4 to 2 x 2 is an exact halving, so the format alone is the reason for the refusal.
    EXPECT_EQ(ScaleImageLevel(LevelOf(src, 2, 4, 4), LevelOf(dst, 1, 2, 2), kImageFormat_DXT1, kTransparencyOpaque), E_NOTIMPL);
    EXPECT_EQ(ScaleImageLevel(LevelOf(src, 2, 4, 4), LevelOf(dst, 1, 2, 2), kImageFormat_P4, kTransparencyOpaque), E_NOTIMPL);
    // Rows past the views.
    EXPECT_EQ(ScaleImageLevel(LevelOf(src, 9, 4, 4), LevelOf(dst, 4, 2, 2), kImageFormat_R5G6B5, kTransparencyOpaque), E_INVALIDARG);
    // The second row would start at byte 15 and need 4 bytes, which makes 19 of the 18 there are.
    EXPECT_EQ(ScaleImageLevel(LevelOf(src, 8, 4, 4), LevelOf(dst, 15, 2, 2), kImageFormat_R5G6B5, kTransparencyOpaque), E_INVALIDARG);
    // Here too the second row ends at 12 + 7 = 19 bytes.
    EXPECT_EQ(ScaleImageLevel(LevelOf(src, 8, 4, 4), LevelOf(dst, 12, 7, 2), kImageFormat_A8, kTransparencyOpaque), E_INVALIDARG);
    // Rows that overlap.
    EXPECT_EQ(ScaleImageLevel(LevelOf(src, 8, 4, 4), LevelOf(dst, 3, 2, 2), kImageFormat_R5G6B5, kTransparencyOpaque), E_INVALIDARG);
    EXPECT_EQ(dst, Bytes(18, kUntouched));
    // A resize of one-byte pixels fits rows of 3 bytes at a stride of 10.
    EXPECT_EQ(ScaleImageLevel(LevelOf(src, 8, 4, 4), LevelOf(dst, 10, 3, 2), kImageFormat_A8, kTransparencyOpaque), S_OK);
    // Bytes 3 to 9 lie between the two rows and belong to neither, so they must keep their value.
    EXPECT_EQ(Bytes(dst.begin() + 3, dst.begin() + 10), Bytes(7, kUntouched));
}

// The tails of 16-bit and 8-bit index chains: blocks are clamped to the level above.
TEST(GenerateMipLevels, TailsOfBlockChains)
{
    TestChain words(kImageFormat_R5G6B5, 4, 1, 3, kUntouched);  // 4 x 1, 2 x 1, 1 x 1
    Bytes level0 = Words({0, 10, 20, 31});
    std::copy(level0.begin(), level0.end(), words.data.begin());
    ASSERT_EQ(GenerateMipLevels(words.View(), kTransparencyOpaque), S_OK);
    // With only one row, the block uses it twice: (0 + 10 + 0 + 10) / 4 = 5, and (20 + 31 + 20 +
    // 31) / 4 = 25.5, cut to 25. The next level then gives (5 + 25 + 5 + 25) / 4 = 15.
    EXPECT_EQ(words.Level(1), Words({5, 25}));
    EXPECT_EQ(words.Level(2), Words({15}));

    TestChain column(kImageFormat_P8, 1, 3, 2, kUntouched);  // 1 x 3, 1 x 1
    column.data[0] = 7, column.data[1] = 8, column.data[2] = 9;
    ASSERT_EQ(GenerateMipLevels(column.View(), kTransparencyOpaque), S_OK);
    // Palette indices cannot be averaged to a meaningful colour, so the top-left one, 7, is taken
    // over.
    EXPECT_EQ(column.Level(1), Bytes{7});

    // Two of the four block pixels are the one pixel with bit 15: not enough.
    TestChain alpha(kImageFormat_A1R5G5B5, 2, 1, 2, kUntouched);
    Bytes pair = Words({0x8000 | 4, 8});
    std::copy(pair.begin(), pair.end(), alpha.data.begin());
    ASSERT_EQ(GenerateMipLevels(alpha.View(), kTransparencyCutOut), S_OK);
    // The low field averages to (4 + 8 + 4 + 8) / 4 = 6, and bit 15 stays clear.
    EXPECT_EQ(alpha.Level(1), Words({6}));

    // An odd 3 x 3 level reduces its top-left 2 x 2 block.
    TestChain odd(kImageFormat_R5G6B5, 3, 3, 2, kUntouched);
    // The block is 4, 8, 12 and 16, with an average of 10. The 31s fill the last column and row,
    // so any of them taken in would raise the result.
    Bytes nine = Words({4, 8, 31, 12, 16, 31, 31, 31, 31});
    std::copy(nine.begin(), nine.end(), odd.data.begin());
    ASSERT_EQ(GenerateMipLevels(odd.View(), kTransparencyOpaque), S_OK);
    EXPECT_EQ(odd.Level(1), Words({10}));
}

// Expected bytes computed independently: 8 x 2 halves to 4 x 1; 2 x 1 and 1 x 1 are resampled
// from one-pixel-high levels.
TEST(GenerateMipLevels, NonSquareLanczosChain)
{
    // The levels take 64, 16, 8 and 4 bytes, so the bytes compared below start at 64, right after
    // level 0.
    TestChain chain(kImageFormat_A8R8G8B8, 8, 2, 4, kUntouched);
    // Alpha alternates like a chessboard, which puts two 255s in every 2 x 2 block: 510 / 4 = 127.
    // Colours wrap at 256 before they are averaged: the second channel of the last block is 236,
    // 11, 253 and 28, which gives 132.
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            for (uint32_t c = 0; c < 4; ++c)
                chain.data[(y * 8 + x) * 4 + c] = static_cast<uint8_t>(c < 3 ? x * 31 + y * 17 + c * 50 : ((x + y) % 2 ? 255 : 0));
    ASSERT_EQ(GenerateMipLevels(chain.View(), kTransparencyOpaque), S_OK);
    EXPECT_EQ(Bytes(chain.data.begin() + 64, chain.data.end()),
              (Bytes{24, 74, 124, 127, 86, 136, 186, 127, 148, 198, 184, 127, 210, 132, 54, 127, 39, 106, 172, 126, 151, 160, 142, 126,
                     109, 139, 152, 125}));
}

// Every scalable format over thin, odd and non-square chains: every level is written, and a
// constant level stays constant through the 2 x 2 reductions.
TEST(GenerateMipLevels, EveryLevelOfNonSquareChainsIsWritten)
{
    const ImageFormat formats[] = {kImageFormat_R8G8B8,   kImageFormat_A8R8G8B8, kImageFormat_X8R8G8B8,
                                   kImageFormat_X1R5G5B5, kImageFormat_A1R5G5B5, kImageFormat_R5G6B5,
                                   kImageFormat_A8,       kImageFormat_P8,       kImageFormat_A4R4G4B4};
    // Width, height and level count. The last chain has more levels than its size needs and stays
    // at 1 x 1.
    const uint32_t sizes[][3] = {{1, 9, 4}, {9, 1, 4}, {5, 3, 3}, {2, 7, 3}, {16, 1, 5}, {3, 3, 2}, {1, 1, 3}};
    // No byte may equal kUntouched, or a correct level could look unwritten. 16-bit formats use
    // the first two bytes, one-byte formats the first.
    const uint8_t pixel[4] = {0x5A, 0xBC, 0x96, 0xFF};
    for (ImageFormat format : formats) {
        uint32_t bpp = GetImageFormatInfo(format).bitsPerPixel / 8;
        // Depends on the numeric order of the formats. Those selected must keep the constant
        // exactly; the others go through Lanczos3, whose weights do not add up to 1, so they are
        // only checked for having been written.
        bool blocks = format >= kImageFormat_X1R5G5B5 && format != kImageFormat_A8;
        for (const auto& size : sizes) {
            TestChain chain(format, size[0], size[1], size[2], kUntouched);
            // Fills level 0 alone; the levels below still hold the marker when generation starts.
            for (uint32_t i = 0; i < size[0] * size[1] * bpp; ++i) chain.data[i] = pixel[i % bpp];
            ASSERT_EQ(GenerateMipLevels(chain.View(), kTransparencyTranslucent), S_OK)
                << kImageFormatItems[format] << " " << size[0] << " x " << size[1];
            for (uint32_t level = 1; level < size[2]; ++level) {
                Bytes bytes = chain.Level(level);
                for (uint32_t i = 0; i < bytes.size(); ++i) {
                    if (blocks)
                        ASSERT_EQ(bytes[i], pixel[i % bpp]) << kImageFormatItems[format] << " level " << level;
                    else
                        ASSERT_NE(bytes[i], kUntouched) << kImageFormatItems[format] << " level " << level;
                }
            }
        }
    }
}

TEST(GenerateMipLevels, ChecksEveryLevelFirst)
{
    // The levels take 32, 8 and 2 bytes, 42 in all. Level 1 is in order, so it would be written
    // before the bad level 2 was noticed if the checks ran level by level.
    TestChain chain(kImageFormat_R5G6B5, 4, 4, 3, kUntouched);
    chain.offsets[2] = static_cast<uint32_t>(chain.data.size()) - 1;  // 1 x 1 level of 2 bytes past the end
    EXPECT_EQ(GenerateMipLevels(chain.View(), kTransparencyOpaque), E_INVALIDARG);
    EXPECT_EQ(chain.data, Bytes(chain.data.size(), kUntouched));
    // This format has a layout, so the chain itself is valid, but its pixels cannot be scaled.
    TestChain dxt(kImageFormat_DXT1, 8, 8, 4, kUntouched);
    EXPECT_EQ(GenerateMipLevels(dxt.View(), kTransparencyOpaque), E_NOTIMPL);
    EXPECT_EQ(dxt.data, Bytes(dxt.data.size(), kUntouched));
}

}  // namespace
