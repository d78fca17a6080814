// The advert picture's decoding and its TGA file: the 18-byte header and the pixel order are
// checked byte by byte against numbers worked out by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#include "net/service/AdvertPicture.h"
#include "tests/net/service/AdvertTestPictures.h"

namespace {

// Two RGBA pixels whose eight bytes all differ, so a swapped channel or pixel shows in any
// comparison.
const std::vector<uint8_t> kTwoPixels = {10, 20, 30, 40, 50, 60, 70, 80};

TEST(AdvertPicture, TwoByOnePngBecomesTwentySixTgaBytes)
{
    AdvertPixels pixels;
    const std::vector<uint8_t> png = MakeTestPng(2, 1, kTwoPixels);
    ASSERT_TRUE(AdvertPicture::Decode(AdvertPicture::Kind::kPng, png.data(), png.size(), &pixels));
    // Header: type 2 is uncompressed true colour, width 2 and height 1 stand low byte first at
    // offsets 12 and 14, 32 is the bits per pixel and 0x20 puts the top row first. The pixels
    // follow as blue, green, red, alpha, so 10, 20, 30, 40 is written as 30, 20, 10, 40.
    const std::vector<uint8_t> want = {0, 0, 2, 0, 0, 0, 0, 32, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x20,
                                       30, 20, 10, 40, 70, 60, 50, 80};
    EXPECT_EQ(AdvertPicture::EncodeTga(pixels), want);
}

TEST(AdvertPicture, JpegDecodesOpaqueAndCloseToItsColours)
{
    std::vector<uint8_t> rgba;
    // One flat colour leaves no edges for the compression to smear. The alpha of 7 is lost in the
    // JPEG, so the 255 expected below has to come from the decoder.
    for (int i = 0; i < 16 * 8; ++i) rgba.insert(rgba.end(), {200, 100, 50, 7});
    const std::vector<uint8_t> jpeg = MakeTestJpeg(16, 8, rgba);
    AdvertPixels pixels;
    ASSERT_TRUE(AdvertPicture::Decode(AdvertPicture::Kind::kJpeg, jpeg.data(), jpeg.size(), &pixels));
    ASSERT_EQ(pixels.width, 16u);
    ASSERT_EQ(pixels.height, 8u);
    const std::vector<uint8_t> tga = AdvertPicture::EncodeTga(pixels);
    ASSERT_EQ(tga.size(), 18u + 16 * 8 * 4);
    EXPECT_EQ(tga[12], 16);
    EXPECT_EQ(tga[14], 8);
    EXPECT_EQ(tga[17], 0x20);
    // Steps over whole pixels behind the 18-byte header. Blue comes first, hence 50, 100, 200 for
    // the colour 200, 100, 50. JPEG is lossy, so colours may be off by 3, while the alpha must be
    // exact.
    for (size_t i = 18; i < tga.size(); i += 4) {
        EXPECT_NEAR(tga[i], 50, 3);
        EXPECT_NEAR(tga[i + 1], 100, 3);
        EXPECT_NEAR(tga[i + 2], 200, 3);
        EXPECT_EQ(tga[i + 3], 255);
    }
}

TEST(AdvertPicture, TheGamesTgaReaderReadsTheWrittenFileBack)
{
    AdvertPixels in;
    in.width = 3;
    in.height = 2;
    // Gives 1, 11, 21 up to 231: all different and within a byte, so flipped rows, mirrored
    // columns or exchanged channels cannot compare equal.
    for (uint8_t i = 0; i < 24; ++i) in.rgba.push_back(static_cast<uint8_t>(i * 10 + 1));
    const std::vector<uint8_t> tga = AdvertPicture::EncodeTga(in);
    AdvertPixels back;
    ASSERT_TRUE(AdvertPicture::Decode(AdvertPicture::Kind::kTga, tga.data(), tga.size(), &back));
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_EQ(back.rgba, in.rgba) << "top row first, red, green, blue, alpha";
}

TEST(AdvertPicture, RefusesWhatItMust)
{
    // The limit is 1,024 on either side: 1,025 is the first refused size, and the edge picture
    // shows that 1,024 still passes.
    const std::vector<uint8_t> wide = MakeTestPng(1025, 1, std::vector<uint8_t>(1025 * 4, 9));
    const std::vector<uint8_t> tall = MakeTestPng(1, 1025, std::vector<uint8_t>(1025 * 4, 9));
    const std::vector<uint8_t> edge = MakeTestPng(1024, 1, std::vector<uint8_t>(1024 * 4, 9));
    const std::vector<uint8_t> png = MakeTestPng(2, 1, kTwoPixels);
    // The last 20 bytes are the 12-byte end chunk and 8 bytes of the image data chunk before it,
    // so the picture itself is damaged and not just its ending.
    const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() - 20));
    const std::vector<uint8_t> jpeg = MakeTestJpeg(2, 1, kTwoPixels);
    // Forty bytes end within the JPEG's leading tables, before any image data.
    const std::vector<uint8_t> jpegCut(jpeg.begin(), jpeg.begin() + 40);
    // Starts with genuine JPEG markers, so a look at the signature alone would accept it.
    const std::vector<uint8_t> noise = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* name;
        AdvertPicture::Kind kind;
        // Points at the vectors above, which have to outlive the table.
        const std::vector<uint8_t>* bytes;
        bool ok;
    } cases[] = {
        {"1,025 wide", AdvertPicture::Kind::kPng, &wide, false},
        {"1,025 tall", AdvertPicture::Kind::kPng, &tall, false},
        {"1,024 wide", AdvertPicture::Kind::kPng, &edge, true},
        {"truncated PNG", AdvertPicture::Kind::kPng, &cut, false},
        {"PNG read as JPEG", AdvertPicture::Kind::kJpeg, &png, false},
        {"truncated JPEG", AdvertPicture::Kind::kJpeg, &jpegCut, false},
        {"JPEG noise", AdvertPicture::Kind::kJpeg, &noise, false},
        {"JPEG read as TGA", AdvertPicture::Kind::kTga, &jpeg, false},
        {"no kind", AdvertPicture::Kind::kNone, &png, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertPixels pixels;
        // A stale width from an earlier use: a refused picture must reset the output, not merely
        // leave it alone.
        pixels.width = 5;
        EXPECT_EQ(AdvertPicture::Decode(c.kind, c.bytes->data(), c.bytes->size(), &pixels), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(pixels.width == 0 && pixels.rgba.empty());
        }
    }
}

TEST(AdvertPicture, TheKindFollowsTheNamesEnding)
{
    // Upper and lower case count alike, the last ending decides (d.png.gz is no PNG), and a bare
    // "png" without a dot has no ending.
    struct Case {
        const char* name;
        AdvertPicture::Kind kind;
    } cases[] = {{"a.png", AdvertPicture::Kind::kPng},   {"A.PNG", AdvertPicture::Kind::kPng},
                 {"b.jpg", AdvertPicture::Kind::kJpeg},  {"b.JPEG", AdvertPicture::Kind::kJpeg},
                 {"c.tga", AdvertPicture::Kind::kTga},   {"png", AdvertPicture::Kind::kNone},
                 {"d.png.gz", AdvertPicture::Kind::kNone}, {"", AdvertPicture::Kind::kNone}};
    for (const Case& c : cases) EXPECT_EQ(AdvertPicture::KindOfName(c.name), c.kind) << c.name;
}

}  // namespace
