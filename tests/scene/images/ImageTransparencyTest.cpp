/*
 * Checks how alpha is sorted into opaque, cut-out and translucent: first on raw 32-bit pixels,
 * then on palettes through the indices that use them, then on whole images by format, and last on
 * how the class is packed into an image's flags. An alpha of 0 among 255s gives cut-out, and a
 * value between the two gives translucent. Inputs are exact-size vectors, so a classifier that
 * trusts the claimed width and height over the byte count runs off the buffer, where the sanitizer
 * sees it.
 */
#include <gtest/gtest.h>

#include "src/scene/images/ImageTransparency.h"
#include "tests/scene/images/ImageTestViews.h"

namespace {

// One four-byte pixel or palette entry per alpha, with alpha i at byte 4 * i + 3. The colours 10,
// 20 and 30 are neither 0 nor 255, so a classifier that took one of them for alpha would answer
// translucent.
Bytes Rgba(std::initializer_list<uint8_t> alphas)
{
    Bytes b;
    for (uint8_t a : alphas) b.insert(b.end(), {10, 20, 30, a});
    return b;
}

TEST(ClassifyAlpha32, FromTheFourthBytes)
{
    struct Case {
        Bytes pixels;
        TransparencyClass expected;
    } cases[] = {
        {Rgba({255, 255, 255, 255}), kTransparencyOpaque},
        {Rgba({255, 0, 255, 255}), kTransparencyCutOut},
        {Rgba({255, 128, 255, 255}), kTransparencyTranslucent},
        {Rgba({0, 0, 0, 1}), kTransparencyTranslucent},
        {Rgba({0, 0, 0, 0}), kTransparencyCutOut},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyAlpha32(c.pixels.data(), static_cast<uint32_t>(c.pixels.size()), 2, 2), c.expected);
}

TEST(ClassifyAlpha32, ReadsOnlyTheBytesItIsGiven)
{
    // 100 x 100 pixels claimed, two and a half given: only the two whole pixels are read.
    Bytes pixels = Rgba({255, 0});
    // Bytes 8 and 9 are the half pixel. Its alpha would be byte 11, past the end.
    pixels.resize(10, 77);
    EXPECT_EQ(ClassifyAlpha32(pixels.data(), 10, 100, 100), kTransparencyCutOut);
    // Three bytes hold no whole pixel, so nothing is read and the answer is opaque, the same as
    // for no data at all on the next line.
    EXPECT_EQ(ClassifyAlpha32(pixels.data(), 3, 100, 100), kTransparencyOpaque);
    EXPECT_EQ(ClassifyAlpha32(nullptr, 0, 100, 100), kTransparencyOpaque);
    // More bytes than width x height: the rest is not looked at.
    Bytes more = Rgba({255, 255, 7});
    // The third pixel's alpha of 7 would turn the result translucent if the 2 x 1 size did not end
    // the scan after eight bytes.
    EXPECT_EQ(ClassifyAlpha32(more.data(), 12, 2, 1), kTransparencyOpaque);
}

TEST(ClassifyPaletteAlpha, UsedEntriesOnly)
{
    // Entries 0 and 3 are opaque, 1 is clear and 2 is half transparent, so the class returned for
    // a case tells which entries were counted.
    const Bytes palette = Rgba({255, 0, 128, 255});
    const PaletteBytes rgba{kPaletteFormat_R8G8B8A8, palette.data(), 16};
    struct Case {
        Bytes indices;
        uint32_t bits;
        TransparencyClass expected;
    } cases[] = {
        {{0, 3, 3, 0}, 8, kTransparencyOpaque},
        {{0, 1, 3, 0}, 8, kTransparencyCutOut},
        {{0, 1, 2, 0}, 8, kTransparencyTranslucent},
        {{0, 200, 3, 4}, 8, kTransparencyOpaque},  // indices past the palette are not entries
        {{0x30, 0x03}, 4, kTransparencyOpaque},
        {{0x30, 0x13}, 4, kTransparencyCutOut},     // the high nibble of the second byte is entry 1
        {{0x30, 0x23}, 4, kTransparencyTranslucent},
    };
    for (const Case& c : cases) {
        // Pixels, not bytes: two bytes of 4-bit indices make 2 * (8 / 4) = 4 pixels.
        uint32_t count = static_cast<uint32_t>(c.indices.size()) * (8 / c.bits);
        EXPECT_EQ(ClassifyPaletteAlpha(c.indices.data(), static_cast<uint32_t>(c.indices.size()), count, c.bits, &rgba), c.expected);
    }
    // Fewer index bytes than pixels: only those given are read.
    const Bytes one = {0};
    EXPECT_EQ(ClassifyPaletteAlpha(one.data(), 1, 1000, 8, &rgba), kTransparencyOpaque);
    // A palette of 2.5 entries has two.
    const PaletteBytes shortPalette{kPaletteFormat_R8G8B8A8, palette.data(), 10};
    // Index 2 would be translucent in the full palette, but here its entry is cut after two bytes
    // and does not count.
    const Bytes third = {2, 0};
    EXPECT_EQ(ClassifyPaletteAlpha(third.data(), 2, 2, 8, &shortPalette), kTransparencyOpaque);
    // Palettes without alpha, and no palette, are opaque.
    const PaletteBytes rgbx{kPaletteFormat_R8G8B8X8, palette.data(), 16};
    const Bytes translucent = {2};
    EXPECT_EQ(ClassifyPaletteAlpha(translucent.data(), 1, 1, 8, &rgbx), kTransparencyOpaque);
    EXPECT_EQ(ClassifyPaletteAlpha(translucent.data(), 1, 1, 8, nullptr), kTransparencyOpaque);
}

// Every format's class, for pixels and a palette whose alpha is 128 and for those whose alpha is 255.
TEST(ClassifyImageTransparency, ByFormat)
{
    // With four bytes to a pixel, every alpha in the first two buffers is 128 or 255. The indices
    // are all zero, so they name entry 0 whatever their width.
    const Bytes translucentPixels(16, 128), opaquePixels(16, 255), indices(16, 0);
    const Bytes translucentEntry = {1, 2, 3, 128}, opaqueEntry = {1, 2, 3, 255};
    const PaletteBytes translucentPalette{kPaletteFormat_R8G8B8A8, translucentEntry.data(), 4};
    const PaletteBytes opaquePalette{kPaletteFormat_R8G8B8A8, opaqueEntry.data(), 4};
    // The bound is inclusive: kImageFormat_Count itself takes the default branch and is expected
    // to be translucent.
    for (uint32_t format = 0; format <= kImageFormat_Count; ++format) {
        TransparencyClass fixed = kTransparencyTranslucent;
        bool tested = false;
        switch (format) {
        case kImageFormat_R8G8B8:
        case kImageFormat_X8R8G8B8:
        case kImageFormat_X1R5G5B5:
        case kImageFormat_R5G6B5:
        case kImageFormat_PVRCT_V1_RGB_4bpp:
        case kImageFormat_PVRCT_V1_RGB_2bpp: fixed = kTransparencyOpaque; break;
        case kImageFormat_A1R5G5B5: fixed = kTransparencyCutOut; break;
        case kImageFormat_A8R8G8B8:
        case kImageFormat_P8:
        case kImageFormat_P4:
        case kImageFormat_NgcCI8:
        case kImageFormat_P2P8:
        case kImageFormat_P2P4: tested = true; break;
        default: break;
        }
        // Formats read through a palette get the zero indices, so their class can come only from
        // the palette's single entry. A8R8G8B8 gets pixels.
        bool palette = tested && format != kImageFormat_A8R8G8B8;
        TransparencyClass high = ClassifyImageTransparency(format, 2, 2, palette ? indices.data() : translucentPixels.data(), 16,
                                                           &translucentPalette);
        TransparencyClass low = ClassifyImageTransparency(format, 2, 2, palette ? indices.data() : opaquePixels.data(), 16,
                                                          &opaquePalette);
        // A fixed format must give the same class in both calls, whatever the bytes and the
        // palette hold.
        EXPECT_EQ(high, tested ? kTransparencyTranslucent : fixed) << kImageFormatItems[format];
        EXPECT_EQ(low, tested ? kTransparencyOpaque : fixed) << kImageFormatItems[format];
    }
    // An indexed image without a palette is opaque.
    EXPECT_EQ(ClassifyImageTransparency(kImageFormat_P8, 2, 2, indices.data(), 16, nullptr), kTransparencyOpaque);
}

TEST(ImageFlags, TransparencyBits)
{
    // The class sits in bits 1 and 2, under mask 0x0006, and the other bits stay. Cut-out is 2, so
    // 0x0048 becomes 0x0048 | 2 << 1 = 0x004C. The old class is cleared first: 0x0004 turns into
    // 0x0002, not 0x0006.
    EXPECT_EQ(FlagsWithTransparencyClass(0xFFFF, kTransparencyOpaque), 0xFFF9);
    EXPECT_EQ(FlagsWithTransparencyClass(0x0048, kTransparencyCutOut), 0x004C);
    EXPECT_EQ(FlagsWithTransparencyClass(0x0004, kTransparencyTranslucent), 0x0002);
    EXPECT_EQ(TransparencyClassOfFlags(0x004C), kTransparencyCutOut);
}

}  // namespace
