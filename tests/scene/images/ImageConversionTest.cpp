/*
 * Checks the conversion of image levels and whole mip chains between linear, tiled and rearranged
 * pixel formats. Convert derives both strides from ComputeImageLevelLayout, runs ConvertImageLevel
 * on a destination filled with a marker byte and returns it, so tests see both what was written
 * and what was left alone. Small cases compare bytes, and large rearranged images compare a hash.
 * The remaining tests cover unsupported pairs, views too small for their level, and chains, where
 * a refused call must not write anything.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "src/scene/images/ImageConversion.h"
#include "tests/scene/images/ImageTestViews.h"

namespace {

// Marker for bytes a conversion did not write. A converted byte that happens to be 0xEE looks the
// same, so test pixels should avoid producing it.
constexpr uint8_t kUntouched = 0xEE;

// Converts one w x h level with tightly packed rows into a destination of `dstBytes` bytes,
// first filled with kUntouched.
Bytes Convert(ImageFormat from, ImageFormat to, const Bytes& pixels, uint32_t w, uint32_t h, uint32_t dstBytes,
              HRESULT expected = S_OK)
{
    // Both layout calls store into the same size variable, which is not used afterwards: the
    // caller picks the destination size, and so can provide whole tiles.
    uint64_t srcStride = 0, dstStride = 0, size = 0;
    EXPECT_EQ(ComputeImageLevelLayout(from, w, h, &srcStride, &size), S_OK);
    EXPECT_EQ(ComputeImageLevelLayout(to, w, h, &dstStride, &size), S_OK);
    Bytes out(dstBytes, kUntouched);
    EXPECT_EQ(ConvertImageLevel(from, to, LevelOf(pixels, static_cast<uint32_t>(srcStride), w, h),
                                LevelOf(out, static_cast<uint32_t>(dstStride), w, h)),
              expected);
    return out;
}

// 32-bit FNV-1a: xor the byte in, then multiply, wrapping modulo 2^32. The result depends on the
// order of the bytes, so a wrong rearrangement of the right pixels shows up too.
uint32_t Fnv1a(const Bytes& b)
{
    uint32_t h = 0x811C9DC5u;
    for (uint8_t v : b) h = (h ^ v) * 0x01000193u;
    return h;
}

// One pixel before and after a conversion. The expected bytes may be fewer than the destination
// holds, as a tile format fills a whole tile for one pixel.
struct PixelCase {
    const char* name;
    ImageFormat from, to;
    Bytes in, out;
};

// Read in test listings; the default would print the case's bytes, pointers included.
void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

// The RGB5A3 cases lie on both sides of a switch in layout. Alpha 223 >> 5 is 6, giving three
// alpha bits and four bits per color: 0x6FFF. Alpha 224 >> 5 is 7, which counts as opaque and
// gives a set top bit with five bits per color: 0xFFFF. In the mixed case 0x40 >> 5 is 2, and the
// high nibbles 1, 3 and 5 follow: 0x2135.
class PixelConversion : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelConversion, OnePixel)
{
    const PixelCase& c = GetParam();
    uint64_t stride = 0, size = 0;
    // The size comes from the target's layout, so a tile format gets room for its full tile even
    // at 1 x 1.
    ASSERT_EQ(ComputeImageLevelLayout(c.to, 1, 1, &stride, &size), S_OK);
    Bytes out = Convert(c.from, c.to, c.in, 1, 1, static_cast<uint32_t>(size));
    // Just the leading bytes are compared; the rest of a tile is covered by the tile tests below.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.out.size()), c.out);
}

// 16-bit words are written low byte first in the linear formats; the tile formats put the
// texel's 16-bit word high byte first at the start of the tile.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PixelConversion,
    ::testing::Values(
        PixelCase{"DropAlpha", kImageFormat_A8R8G8B8, kImageFormat_R8G8B8, {1, 2, 3, 4}, {1, 2, 3}},
        PixelCase{"AddAlpha", kImageFormat_R8G8B8, kImageFormat_A8R8G8B8, {255, 128, 0}, {255, 128, 0, 255}},
        // 0x8000 | 31 | 16 << 5
        PixelCase{"ToA1R5G5B5", kImageFormat_A8R8G8B8, kImageFormat_A1R5G5B5, {255, 128, 0, 200}, {0x1F, 0x82}},
        PixelCase{"ToA1R5G5B5Clear", kImageFormat_A8R8G8B8, kImageFormat_A1R5G5B5, {8, 16, 24, 127}, {0x41, 0x0C}},
        PixelCase{"FromA1R5G5B5", kImageFormat_A1R5G5B5, kImageFormat_A8R8G8B8, {0x1F, 0x82}, {248, 128, 0, 255}},
        PixelCase{"FromA1R5G5B5Clear", kImageFormat_A1R5G5B5, kImageFormat_A8R8G8B8, {0xFF, 0x7F}, {248, 248, 248, 0}},
        PixelCase{"RgbToA1R5G5B5", kImageFormat_R8G8B8, kImageFormat_A1R5G5B5, {8, 16, 24}, {0x41, 0x8C}},
        PixelCase{"A1R5G5B5ToRgb", kImageFormat_A1R5G5B5, kImageFormat_R8G8B8, {0x41, 0x0C}, {8, 16, 24}},
        PixelCase{"RGB5A3Translucent", kImageFormat_A8R8G8B8, kImageFormat_NgcRGB5A3, {255, 255, 255, 223}, {0x6F, 0xFF}},
        PixelCase{"RGB5A3Opaque", kImageFormat_A8R8G8B8, kImageFormat_NgcRGB5A3, {255, 255, 255, 224}, {0xFF, 0xFF}},
        PixelCase{"RGB5A3Mixed", kImageFormat_A8R8G8B8, kImageFormat_NgcRGB5A3, {0x12, 0x34, 0x56, 0x40}, {0x21, 0x35}},
        // Red 31, green 16, blue 0 with alpha: 0x8000 | 31 << 10 | 16 << 5.
        PixelCase{"RGB5A3FromWordOpaque", kImageFormat_A1R5G5B5, kImageFormat_NgcRGB5A3, {0x1F, 0x82}, {0xFE, 0x00}},
        // Red 31, green 0, blue 31 without: (15 << 8) | 15.
        PixelCase{"RGB5A3FromWordClear", kImageFormat_A1R5G5B5, kImageFormat_NgcRGB5A3, {0x1F, 0x7C}, {0x0F, 0x0F}},
        // Red 31, green 42, blue 5 as the engine's R5G6B5 word 0x2D5F gives 31 << 11 | 42 << 5 | 5.
        PixelCase{"R5G6B5Tile", kImageFormat_R5G6B5, kImageFormat_NgcR5G6B5, {0x5F, 0x2D}, {0xFD, 0x45}},
        PixelCase{"R5G6B5TileFromBytes", kImageFormat_A8R8G8B8, kImageFormat_NgcR5G6B5, {248, 168, 40, 0}, {0xFD, 0x45}},
        PixelCase{"R5G6B5TileFromRgb", kImageFormat_R8G8B8, kImageFormat_NgcR5G6B5, {255, 128, 0}, {0xFC, 0x00}},
        PixelCase{"CI8", kImageFormat_P8, kImageFormat_NgcCI8, {0x5A}, {0x5A}}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

// Every green of the 16-bit tiles from the engine's R5G6B5 matches the one from bytes.
TEST(ImageConversion, R5G6B5TilesKeepAllSixGreenBits)
{
    for (uint32_t g = 0; g < 64; ++g) {
        // The linear word has red in its low five bits, green in the middle six and blue on top.
        // Red 7 and blue 9 are fixed and differ, so swapped channels would be noticed.
        uint32_t v = 7 | g << 5 | 9u << 11;
        Bytes word = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        // The same color as bytes: five-bit values move up by 3 and the six-bit green by 2, so
        // that cutting them back to their widths returns the same numbers.
        Bytes bytes = {7 << 3, static_cast<uint8_t>(g << 2), 9 << 3, 255};
        Bytes a = Convert(kImageFormat_R5G6B5, kImageFormat_NgcR5G6B5, word, 1, 1, 32);
        Bytes b = Convert(kImageFormat_A8R8G8B8, kImageFormat_NgcR5G6B5, bytes, 1, 1, 32);
        EXPECT_EQ(a, b) << "green " << g;
        // The tile word is stored high byte first, with green split across the two bytes. For g =
        // 42 the word is 0x3D49: 0x3D & 7 is 5, the upper three bits, and 0x49 >> 5 is 2, the
        // lower three, so 5 * 8 + 2 = 42.
        EXPECT_EQ(((a[0] & 7u) << 3) | (a[1] >> 5), g);
    }
}

TEST(ImageConversion, RGBA8TilesOfAPartialLevel)
{
    // Pixel (x, y) = (16y + x, 0x40 + 16y + x, 0x80 + 16y + x, 0xC0 + 16y + x).
    Bytes pixels;
    // Each channel starts 0x40 above the one before and each row 16 above the last, so a single
    // output byte tells which pixel and channel it came from.
    for (uint8_t y = 0; y < 3; ++y)
        for (uint8_t x = 0; x < 5; ++x) pixels.insert(pixels.end(), {uint8_t(16 * y + x), uint8_t(0x40 + 16 * y + x), uint8_t(0x80 + 16 * y + x), uint8_t(0xC0 + 16 * y + x)});
    // A tile covers 4 x 4 texels in 64 bytes: 32 bytes of alpha and red pairs, then 32 of green
    // and blue pairs. A 5 x 3 level needs two tiles side by side, hence 128 bytes.
    Bytes out = Convert(kImageFormat_A8R8G8B8, kImageFormat_NgcRGBA8, pixels, 5, 3, 128);
    // First tile, texel 5 is pixel (1, 1): (alpha, red) at 10, (green, blue) at 42.
    EXPECT_EQ(out[10], 0xD1);
    EXPECT_EQ(out[11], 0x11);
    EXPECT_EQ(out[42], 0x51);
    EXPECT_EQ(out[43], 0x91);
    // Row 3 of the first tile lies below the level.
    EXPECT_EQ(out[24], kUntouched);
    EXPECT_EQ(out[63], kUntouched);
    // Second tile: only texels 0, 4 and 8 (pixels (4, 0), (4, 1), (4, 2)) are written.
    const uint8_t E = kUntouched;
    // Texel 4 of this tile is pixel (4, 1). Its pair starts at byte 4 * 2 = 8 with alpha 0xC0 + 16
    // + 4 = 0xD4 and red 0x14, and its green and blue follow 32 bytes later.
    const Bytes second = {
        0xC4, 0x04, E, E, E, E, E, E, 0xD4, 0x14, E, E, E, E, E, E, 0xE4, 0x24, E, E, E, E, E, E, E, E, E, E, E, E, E, E,
        0x44, 0x84, E, E, E, E, E, E, 0x54, 0x94, E, E, E, E, E, E, 0x64, 0xA4, E, E, E, E, E, E, E, E, E, E, E, E, E, E,
    };
    EXPECT_EQ(Bytes(out.begin() + 64, out.end()), second);
    // From three-byte pixels the alpha is 255.
    Bytes rgb = {1, 2, 3};
    Bytes tile = Convert(kImageFormat_R8G8B8, kImageFormat_NgcRGBA8, rgb, 1, 1, 64);
    EXPECT_EQ(Bytes(tile.begin(), tile.begin() + 3), (Bytes{255, 1, E}));
    EXPECT_EQ(Bytes(tile.begin() + 32, tile.begin() + 35), (Bytes{2, 3, E}));
}

TEST(ImageConversion, CI8TilesAreEightWide)
{
    Bytes indices(9 * 5);
    for (uint32_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i);
    // Tiles are 8 x 4 indices in 32 bytes, so 9 x 5 needs two across and two down, 128 bytes in
    // all.
    Bytes out = Convert(kImageFormat_P8, kImageFormat_NgcCI8, indices, 9, 5, 128);
    // After the eight indices of row 0 comes row 1 of the same tile, which starts with index 9;
    // index 8 belongs to the next tile.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 10), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 9, 10}));
    EXPECT_EQ(out[32], 8);           // tile 1: column 8
    EXPECT_EQ(out[33], kUntouched);  // column 9 is outside
    // Pixel (8, 1) is source index 9 + 8 = 17. It lies in tile 1, row 1: 32 + 8 = 40.
    EXPECT_EQ(out[40], 17);
    EXPECT_EQ(out[64], 36);  // tile 2: row 4
    EXPECT_EQ(out[72], kUntouched);
    EXPECT_EQ(out[96], 44);  // tile 3: pixel (8, 4)
    EXPECT_EQ(out[97], kUntouched);
}

// Offsets of a height map as bump-map texels in 4 x 4 tiles (expected bytes computed
// independently).
TEST(ImageConversion, IndirectOffsets)
{
    const Bytes heights = {0, 255, 16, 100, 7, 40, 3, 250, 128, 64, 90, 91, 0, 200, 33};
    // Each texel takes two bytes centered on 128. Above the last row, the first is 128 plus a
    // quarter, rounded down, of the height minus its right neighbor, wrapping to column 0 at the
    // right edge; the second does the same with the height below. For the first pixel, (0 - 255) /
    // 4 gives -64 and so 64, and (0 - 40) / 4 gives -10 and so 118. The runs of 238 are marker
    // bytes outside the 5 x 3 level.
    const Bytes expected = {64,  118, 187, 191, 107, 69,  151, 121, 137, 115, 66,  106, 158, 190, 144, 110,
                            127, 150, 127, 87,  127, 124, 127, 153, 238, 238, 238, 238, 238, 238, 238, 238,
                            129, 113, 238, 238, 238, 238, 238, 238, 134, 135, 238, 238, 238, 238, 238, 238,
                            128, 120, 238, 238, 238, 238, 238, 238, 238, 238, 238, 238, 238, 238, 238, 238};
    EXPECT_EQ(Convert(kImageFormat_P8, kImageFormat_NgcIndirect, heights, 5, 3, 64), expected);
    // A single pixel has no other height to differ from, so both offsets are zero, stored as 128.
    Bytes one = Convert(kImageFormat_P8, kImageFormat_NgcIndirect, Bytes{9}, 1, 1, 32);
    EXPECT_EQ(Bytes(one.begin(), one.begin() + 3), (Bytes{128, 128, 238}));
    Bytes row = Convert(kImageFormat_P8, kImageFormat_NgcIndirect, Bytes{200, 8}, 2, 1, 32);
    EXPECT_EQ(Bytes(row.begin(), row.begin() + 5), (Bytes{127, 128, 128, 128, 238}));
}

// The graphics-memory rearrangement (expected bytes and hashes computed independently).
TEST(ImageConversion, P2P8Rearrangement)
{
    Bytes indices(256);
    // Every index equals its own position, so each output byte names the pixel it was taken from.
    // The second byte, 0x24, comes from row 2, column 4.
    for (uint32_t i = 0; i < 256; ++i) indices[i] = static_cast<uint8_t>(i);
    const char* expected =
        "0024082c0125092d02260a2e03270b2f04200c2805210d2906220e2a07230f2b1034183c1135193d12361a3e13371b3f14301c3815311d39"
        "16321e3a17331f3b44604c6845614d6946624e6a47634f6b4064486c4165496d42664a6e43674b6f54705c7855715d7956725e7a57735f7b"
        "5074587c5175597d52765a7e53775b7f80a488ac81a589ad82a68aae83a78baf84a08ca885a18da986a28eaa87a38fab90b498bc91b599bd"
        "92b69abe93b79bbf94b09cb895b19db996b29eba97b39fbbc4e0cce8c5e1cde9c6e2ceeac7e3cfebc0e4c8ecc1e5c9edc2e6caeec3e7cbef"
        "d4f0dcf8d5f1ddf9d6f2defad7f3dffbd0f4d8fcd1f5d9fdd2f6dafed3f7dbff";
    Bytes out = Convert(kImageFormat_P8, kImageFormat_P2P8, indices, 16, 16, 256);
    std::string hex;
    // The high digit is appended before the low one; the comma operator keeps both in the one loop
    // statement.
    for (uint8_t b : out) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
    EXPECT_EQ(hex, expected);

    struct Case {
        uint32_t w, h, fnv;
    } cases[] = {{128, 128, 0x1767E5C5u}, {256, 64, 0xDADB6305u}, {64, 128, 0x775B12A5u},
                 {1024, 2, 0x7AA5E1C5u}};  // the last two reach past a scratch memory of w x h words
    for (const Case& c : cases) {
        Bytes image(c.w * c.h);
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x) image[y * c.w + x] = static_cast<uint8_t>(x * 3 + y * 5 + ((x * y) >> 3));
        Bytes result = Convert(kImageFormat_P8, kImageFormat_P2P8, image, c.w, c.h, c.w * c.h);
        EXPECT_EQ(Fnv1a(result), c.fnv) << c.w << " x " << c.h;
    }
    // Odd sizes: (w / 2) x (h / 2) words, the rest of the level untouched.
    Bytes odd = Convert(kImageFormat_P8, kImageFormat_P2P8, Bytes(15, 1), 5, 3, 15);
    // For 5 x 3, integer division gives 2 x 1 words of four bytes. The first 8 bytes are written,
    // zeros included, and the last 7 keep the marker.
    EXPECT_EQ(odd, (Bytes{1, 1, 0, 0, 1, 0, 0, 0, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}));
    Bytes thin = Convert(kImageFormat_P8, kImageFormat_P2P8, Bytes(7, 1), 1, 7, 7);
    // At width 1 the word count per row is 1 / 2 = 0. The call still succeeds, but writes nothing.
    EXPECT_EQ(thin, Bytes(7, kUntouched));
}

TEST(ImageConversion, PairsWithoutWorkingRoutineAreNotImplemented)
{
    // The list includes a format paired with itself, so there is no fallback to a plain copy, and
    // kImageFormat_Count as a source, which has to be refused like any other pair without a
    // routine.
    const std::pair<ImageFormat, ImageFormat> pairs[] = {
        {kImageFormat_A8R8G8B8, kImageFormat_R5G6B5}, {kImageFormat_DXT1, kImageFormat_NgcCMPR},
        {kImageFormat_P8, kImageFormat_NgcCI12A4},    {kImageFormat_P4, kImageFormat_NgcCI12A4},
        {kImageFormat_P4, kImageFormat_NgcCI8},       {kImageFormat_P4, kImageFormat_NgcCI4},
        {kImageFormat_R8G8B8, kImageFormat_R8G8B8},   {kImageFormat_Count, kImageFormat_R8G8B8},
    };
    Bytes src(64, 1);
    for (auto [from, to] : pairs) {
        Bytes dst(64, kUntouched);
        EXPECT_EQ(ConvertImageLevel(from, to, LevelOf(src, 8, 2, 2), LevelOf(dst, 8, 2, 2)), E_NOTIMPL)
            << kImageFormatItems[from] << " to " << kImageFormatItems[to];
        EXPECT_EQ(dst, Bytes(64, kUntouched));
    }
    EXPECT_EQ(FindImageConversion(kImageFormat_A8R8G8B8, kImageFormat_R5G6B5), nullptr);
    const ImageConversion* row = nullptr;
    for (const ImageConversion& c : kImageConversions)
        if (c.source == kImageFormat_P8 && c.target == kImageFormat_P2P8) row = &c;
    // Without this check, a table lacking the row and a lookup returning null would compare equal
    // below and pass.
    ASSERT_NE(row, nullptr);
    // The lookup returns the address of the table's own row, not a copy of it.
    EXPECT_EQ(FindImageConversion(kImageFormat_P8, kImageFormat_P2P8), row);
}

TEST(ImageConversion, LevelsOutsideTheirViewsAreRefused)
{
    // The source holds exactly 4 rows of 16 bytes, and the destination 47 of the 48 bytes it
    // needs. Both are right but for that one byte, so a bounds check that is off by one would be
    // caught.
    Bytes src(4 * 4 * 4, 9), dst(4 * 4 * 3 - 1, kUntouched);
    // The destination is one byte short of 4 rows of 12.
    EXPECT_EQ(ConvertImageLevel(kImageFormat_A8R8G8B8, kImageFormat_R8G8B8, LevelOf(src, 16, 4, 4), LevelOf(dst, 12, 4, 4)), E_INVALIDARG);
    // The source is read at a stride that passes its end.
    Bytes big(64, kUntouched);
    // At stride 17 the last row starts at byte 51 and ends at 67, past the 64 bytes of the source,
    // even though its width is correct.
    EXPECT_EQ(ConvertImageLevel(kImageFormat_A8R8G8B8, kImageFormat_R8G8B8, LevelOf(src, 17, 4, 4), LevelOf(big, 12, 4, 4)), E_INVALIDARG);
    // Tiles need 64 bytes for a 1 x 1 RGBA8 level.
    Bytes tile(63, kUntouched);
    EXPECT_EQ(ConvertImageLevel(kImageFormat_A8R8G8B8, kImageFormat_NgcRGBA8, LevelOf(src, 4, 1, 1), LevelOf(tile, 32, 1, 1)), E_INVALIDARG);
    // Sizes differ.
    EXPECT_EQ(ConvertImageLevel(kImageFormat_A8R8G8B8, kImageFormat_R8G8B8, LevelOf(src, 16, 4, 4), LevelOf(big, 12, 4, 3)), E_INVALIDARG);
    Bytes p2p8(3, kUntouched);
    // A 2 x 2 level makes one word of four bytes, and the destination has three.
    EXPECT_EQ(ConvertImageLevel(kImageFormat_P8, kImageFormat_P2P8, LevelOf(src, 2, 2, 2), LevelOf(p2p8, 2, 2, 2)), E_INVALIDARG);
    // The destinations are checked after all the refusals: a call that fails must not leave a
    // partly converted level behind.
    EXPECT_EQ(dst, Bytes(dst.size(), kUntouched));
    EXPECT_EQ(big, Bytes(64, kUntouched));
    EXPECT_EQ(tile, Bytes(63, kUntouched));
    EXPECT_EQ(p2p8, Bytes(3, kUntouched));
}

TEST(ImageConversion, ChainsConvertEveryLevelAtItsOwnOffset)
{
    TestChain src(kImageFormat_A8R8G8B8, 4, 4, 3), dst(kImageFormat_R8G8B8, 4, 4, 3, kUntouched);
    // The three source levels take 64 + 16 + 4 = 84 bytes, so no value repeats and a level read
    // from the wrong offset cannot match.
    for (uint32_t i = 0; i < src.data.size(); ++i) src.data[i] = static_cast<uint8_t>(i);
    // Levels of 4 x 4, 2 x 2 and 1 x 1 three-byte pixels take 48, 12 and 3 bytes, packed one after
    // another.
    EXPECT_EQ(dst.offsets, (std::vector<uint32_t>{0, 48, 60}));
    ASSERT_EQ(ConvertImageChain(src.View(), dst.View()), S_OK);
    for (uint32_t level = 0; level < 3; ++level) {
        Bytes in = src.Level(level), out = dst.Level(level), expected;
        // The expected pixels are the source pixels with every fourth byte, the alpha, left out.
        for (uint32_t p = 0; p < in.size(); p += 4) expected.insert(expected.end(), {in[p], in[p + 1], in[p + 2]});
        EXPECT_EQ(out, expected) << "level " << level;
    }
}

TEST(ImageConversion, ChainsCheckEveryLevelBeforeWriting)
{
    TestChain src(kImageFormat_A8R8G8B8, 4, 4, 3, 1), dst(kImageFormat_R8G8B8, 4, 4, 3, kUntouched);
    dst.offsets[2] = 61;  // level 2 (3 bytes) would end past the 63 bytes
    EXPECT_EQ(ConvertImageChain(src.View(), dst.View()), E_INVALIDARG);
    // Levels 0 and 1 would fit and come first, but they stay untouched as well: the whole chain is
    // checked before the first level is converted.
    EXPECT_EQ(dst.data, Bytes(63, kUntouched));
    // The level counts agree here but the heights do not, 4 against 2.
    TestChain other(kImageFormat_R8G8B8, 4, 2, 3, kUntouched);
    EXPECT_EQ(ConvertImageChain(src.View(), other.View()), E_INVALIDARG);
    TestChain unsupported(kImageFormat_R5G6B5, 4, 4, 3, kUntouched);
    // Both chains have matching sizes, so the missing routine for this pair of formats decides the
    // result, again before anything is written.
    EXPECT_EQ(ConvertImageChain(src.View(), unsupported.View()), E_NOTIMPL);
    EXPECT_EQ(unsupported.data, Bytes(unsupported.data.size(), kUntouched));
}

}  // namespace
