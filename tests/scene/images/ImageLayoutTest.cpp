#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "src/scene/images/ImageLayout.h"
#include "tests/scene/images/ImageTestViews.h"

namespace {

struct ChainCase {
    ImageFormat format;
    uint32_t width, height, levels;
    std::vector<uint32_t> strides, sizes;
    uint32_t total;
};

// "Format5_256x128_9": the format's number, the size and the level count.
std::string ChainName(const ChainCase& c)
{
    return "Format" + std::to_string(c.format) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
           std::to_string(c.levels);
}

// Read in test listings; the default would print the case's bytes, pointers included.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << ChainName(c); }

class ChainLayout : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainLayout, StridesOffsetsAndSizes)
{
    const ChainCase& c = GetParam();
    std::vector<uint32_t> strides(c.levels, 0xDEAD), offsets(c.levels, 0xDEAD);
    uint32_t total = 0;
    ASSERT_EQ(ComputeImageLayout(c.format, c.width, c.height, c.levels, strides.data(), offsets.data(), &total), S_OK);
    EXPECT_EQ(strides, c.strides);
    uint32_t offset = 0;
    for (uint32_t i = 0; i < c.levels; ++i) {
        EXPECT_EQ(offsets[i], offset) << "level " << i;
        offset += c.sizes[i];
    }
    EXPECT_EQ(total, c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Images, ChainLayout,
    ::testing::Values(
        ChainCase{kImageFormat_A8R8G8B8, 256, 128, 9, {1024, 512, 256, 128, 64, 32, 16, 8, 4},
                  {131072, 32768, 8192, 2048, 512, 128, 32, 8, 4}, 174764},
        ChainCase{kImageFormat_PVRCT_V1_RGBA_4bpp, 16, 16, 5, {128, 32, 32, 32, 32}, {128, 32, 32, 32, 32}, 256},
        ChainCase{kImageFormat_PVRCT_V1_RGB_2bpp, 16, 16, 5, {64, 32, 32, 32, 32}, {64, 32, 32, 32, 32}, 192},
        // 32 x 8 2-bit PVRTC: 32 * 8 * 2 bits, then 16 x 8 pixels of room for every smaller level.
        ChainCase{kImageFormat_PVRCT_V1_RGBA_2bpp, 32, 8, 3, {64, 32, 32}, {64, 32, 32}, 128},
        // Non-square 16-bit chain: 8 x 2, 4 x 1, 2 x 1, 1 x 1.
        ChainCase{kImageFormat_R5G6B5, 8, 2, 4, {16, 8, 4, 2}, {32, 8, 4, 2}, 46},
        // 4-bit indices one pixel wide take no bytes: 4 x 4, 2 x 2, 1 x 1.
        ChainCase{kImageFormat_P4, 4, 4, 3, {2, 1, 0}, {8, 2, 0}, 10},
        // Tiles keep their room at every level: 8 x 8, 4 x 4, 2 x 2, 1 x 1 of 4 x 4 RGBA8 tiles.
        ChainCase{kImageFormat_NgcRGBA8, 8, 8, 4, {32, 16, 16, 16}, {256, 64, 64, 64}, 448},
        // An empty level 0 still has 1 x 1 levels below it.
        ChainCase{kImageFormat_A8R8G8B8, 0, 0, 3, {0, 4, 4}, {0, 4, 4}, 8},
        ChainCase{kImageFormat_R8G8B8, 7, 3, 0, {}, {}, 0}),
    [](const auto& info) { return ChainName(info.param); });

struct LevelCase {
    ImageFormat format;
    uint32_t stride5x3, size5x3;
};

// One odd 5 x 3 level of every format with a layout rule.
TEST(ImageLayout, OddLevelOfEveryFormat)
{
    const LevelCase cases[] = {
        {kImageFormat_R8G8B8, 15, 45},        {kImageFormat_A8R8G8B8, 20, 60},     {kImageFormat_X8R8G8B8, 20, 60},
        {kImageFormat_X1R5G5B5, 10, 30},      {kImageFormat_A1R5G5B5, 10, 30},     {kImageFormat_R5G6B5, 10, 30},
        {kImageFormat_A8, 5, 15},             {kImageFormat_P8, 5, 15},            {kImageFormat_P4, 2, 6},
        {kImageFormat_DXT1, 2, 6},            {kImageFormat_DXT3, 5, 15},          {kImageFormat_NgcRGBA8, 32, 128},
        {kImageFormat_NgcRGB5A3, 16, 64},     {kImageFormat_NgcR5G6B5, 16, 64},    {kImageFormat_NgcIA8, 16, 64},
        {kImageFormat_NgcIA4, 8, 32},         {kImageFormat_NgcI8, 8, 32},         {kImageFormat_NgcI4, 4, 32},
        {kImageFormat_NgcCI12A4, 16, 64},     {kImageFormat_NgcCI8, 8, 32},        {kImageFormat_NgcCI4, 4, 32},
        {kImageFormat_NgcIndirect, 16, 64},   {kImageFormat_P2P8, 5, 15},          {kImageFormat_P2P4, 2, 6},
        {kImageFormat_PVRCT_V1_RGBA_4bpp, 32, 32}, {kImageFormat_PVRCT_V1_RGBA_2bpp, 32, 32},
        {kImageFormat_PVRCT_V1_RGB_4bpp, 32, 32},  {kImageFormat_PVRCT_V1_RGB_2bpp, 32, 32},
        {kImageFormat_A4R4G4B4, 10, 30},
    };
    for (const LevelCase& c : cases) {
        uint64_t stride = 0, size = 0;
        ASSERT_EQ(ComputeImageLevelLayout(c.format, 5, 3, &stride, &size), S_OK) << kImageFormatItems[c.format];
        EXPECT_EQ(stride, c.stride5x3) << kImageFormatItems[c.format];
        EXPECT_EQ(size, c.size5x3) << kImageFormatItems[c.format];
    }
    uint64_t stride = 0, size = 0;
    ASSERT_EQ(ComputeImageLevelLayout(kImageFormat_P4, 3, 3, &stride, &size), S_OK);
    EXPECT_EQ(stride, 1u);
    EXPECT_EQ(size, 3u);
}

TEST(ImageLayout, FormatsWithoutLayoutKeepEverything)
{
    for (uint32_t format : {uint32_t{kImageFormat_NgcCMPR}, uint32_t{kImageFormat_Linear}, uint32_t{kImageFormat_Count}, 200u}) {
        uint32_t strides[2] = {7, 7}, offsets[2] = {9, 9}, total = 11;
        EXPECT_EQ(ComputeImageLayout(format, 8, 8, 2, strides, offsets, &total), E_NOTIMPL);
        EXPECT_EQ(ComputeImageLayout(format, 8, 8, 0, nullptr, nullptr, &total), E_NOTIMPL);
        EXPECT_EQ(strides[1], 7u);
        EXPECT_EQ(offsets[0], 9u);
        EXPECT_EQ(total, 11u);
    }
}

TEST(ImageLayout, OversizedChainsAreRefusedBeforeAnythingIsWritten)
{
    uint32_t strides[2] = {7, 7}, offsets[2] = {9, 9}, total = 11;
    // 65535 x 65535 four-byte pixels need 17,179,344,900 bytes for level 0 alone.
    EXPECT_EQ(ComputeImageLayout(kImageFormat_A8R8G8B8, 65535, 65535, 1, strides, offsets, &total), E_INVALIDARG);
    EXPECT_EQ(ComputeImageLayout(kImageFormat_A8R8G8B8, 65535, 65535, 17, nullptr, nullptr, &total), E_INVALIDARG);
    // 65535 x 65535 4-bit PVRTC fits (2,147,418,113 bytes) until level 1 is added.
    EXPECT_EQ(ComputeImageLayout(kImageFormat_PVRCT_V1_RGBA_4bpp, 65535, 65535, 2, strides, offsets, &total), E_INVALIDARG);
    // Sizes past 16 bits are no image size.
    EXPECT_EQ(ComputeImageLayout(kImageFormat_A8, 65536, 1, 1, strides, offsets, &total), E_INVALIDARG);
    EXPECT_EQ(strides[0], 7u);
    EXPECT_EQ(offsets[0], 9u);
    EXPECT_EQ(total, 11u);
    // 65535 x 32768 bytes (2,147,450,880) fit a data array; the 536,862,720 of level 1 do not.
    EXPECT_EQ(ComputeImageLayout(kImageFormat_A8, 65535, 32768, 1, strides, offsets, &total), S_OK);
    EXPECT_EQ(total, 2147450880u);
    EXPECT_EQ(strides[0], 65535u);
    EXPECT_EQ(ComputeImageLayout(kImageFormat_A8, 65535, 32768, 2, strides, offsets, &total), E_INVALIDARG);
    EXPECT_EQ(total, 2147450880u);
}

TEST(ImageLayout, MipDimensionsHalveDownToOne)
{
    EXPECT_EQ(MipLevelDimension(0, 0), 0u);
    EXPECT_EQ(MipLevelDimension(0, 1), 1u);
    EXPECT_EQ(MipLevelDimension(5, 1), 2u);
    EXPECT_EQ(MipLevelDimension(5, 2), 1u);
    EXPECT_EQ(MipLevelDimension(5, 3), 1u);
    EXPECT_EQ(MipLevelDimension(65535, 15), 1u);
    EXPECT_EQ(MipLevelDimension(65535, 14), 3u);
    EXPECT_EQ(MipLevelDimension(65535, 40000), 1u);
}

TEST(ImageLayout, ChainLevelsLieInsideTheData)
{
    TestChain chain(kImageFormat_R8G8B8, 4, 2, 3);  // levels 4 x 2, 2 x 1, 1 x 1: 24, 6, 3 bytes
    ImageLevel level;
    ASSERT_TRUE(GetImageChainLevel(chain.View(), 1, &level));
    EXPECT_EQ(level.pPixels, chain.data.data() + 24);
    EXPECT_EQ(level.size, 6u);
    EXPECT_EQ(level.stride, 6u);
    EXPECT_EQ(level.width, 2u);
    EXPECT_EQ(level.height, 1u);
    EXPECT_FALSE(GetImageChainLevel(chain.View(), 3, &level));  // no such level

    ImageChain view = chain.View();
    view.levelEntries = 2;  // arrays shorter than the level count
    EXPECT_FALSE(GetImageChainLevel(view, 2, &level));
    chain.offsets[2] = 31;  // the last level would end past the 33 bytes
    EXPECT_FALSE(GetImageChainLevel(chain.View(), 2, &level));
    chain.offsets[2] = 30;
    EXPECT_TRUE(GetImageChainLevel(chain.View(), 2, &level));
    chain.strides[0] = 11;  // rows shorter than 4 pixels of 3 bytes
    EXPECT_FALSE(GetImageChainLevel(chain.View(), 0, &level));
    chain.offsets[1] = 0xFFFFFFF0u;
    EXPECT_FALSE(GetImageChainLevel(chain.View(), 1, &level));
    view = chain.View();
    view.format = kImageFormat_Linear;
    EXPECT_FALSE(GetImageChainLevel(view, 2, &level));
}

TEST(ImageLayout, LevelCoverage)
{
    Bytes b(10);
    ConstImageLevel level = LevelOf(b, 4, 1, 3);
    EXPECT_TRUE(ImageLevelCovers(level, 2, 3));   // rows at 0, 4, 8: last byte 9
    EXPECT_FALSE(ImageLevelCovers(level, 3, 3));  // last byte 10
    EXPECT_TRUE(ImageLevelCovers(level, 0, 100));
    EXPECT_FALSE(ImageLevelCovers(level, 5, 2));  // rows would overlap
    EXPECT_TRUE(ImageLevelCovers(level, 5, 1));
    level.stride = 0xFFFFFFFFu;
    EXPECT_FALSE(ImageLevelCovers(level, 1, 0xFFFFFFFFull));
    EXPECT_FALSE(ImageLevelCovers(ConstImageLevel{nullptr, 10, 4, 1, 1}, 1, 1));
}

}  // namespace
