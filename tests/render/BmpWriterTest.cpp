/*
 * Writes small images with known bytes as BMP files into a memory stream and compares the result
 * with bytes worked out by hand. MakeImage lays out an image, FillCounting gives its bytes
 * recognisable values, and Write checks the writer's result code and returns what reached the
 * stream. The cases cover the headers, row padding, channel order, the grey palette, a smaller mip
 * level and the images that are refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src/core/text/XMemoryStream.h"
#include "src/render/BmpWriter.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/images/XImage.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/support/TestEngine.h"

namespace {

using Bytes = std::vector<uint8_t>;

class BmpWriterTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
    }
    void TearDown() override
    {
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        EngineTest::TearDown();
    }

    // The layout is computed last, from the fields set before it, and a later change to a field
    // leaves the data as it was. A failure is reported with EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    static QimPtr<XImage> MakeImage(ImageFormat format, uint16_t width, uint16_t height, uint16_t levels = 1)
    {
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetFormat(format);
        image->SetWidth(width);
        image->SetHeight(height);
        image->SetMipLevels(levels);
        EXPECT_EQ(image->UpdateLayout(), S_OK);
        return image;
    }
    // The image's data set to 1, 2, 3, ... (modulo 256).
    static void FillCounting(XImage* image)
    {
        uint8_t* p = image->MakeDataWritable();
        // The cast wraps the count: the byte at index 254 is 255, the next is 0, and then 1
        // follows again.
        for (uint32_t i = 0; i < image->GetData().GetCount(); ++i) p[i] = static_cast<uint8_t>(i + 1);
    }
    // Writes the image and returns the stream's bytes.
    static Bytes Write(XImage* image, bool grey, uint32_t level, HRESULT expected = S_OK)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        // The result code is checked here, so a refusal test passes E_FAIL and then looks just at
        // the bytes.
        EXPECT_EQ(WriteImageAsBmp(image, stream, grey, level), expected);
        XStreamStat stat{};
        stream->Stat(&stat);
        Bytes bytes(stat.uSize);
        // Writing leaves the stream's position behind the data, so it goes back to the start
        // before the read.
        stream->Seek(0, kSeekSet, nullptr);
        if (!bytes.empty()) stream->Read(bytes.data(), stat.uSize, nullptr);
        return bytes;
    }
    // Reads four bytes with the lowest first, as BMP stores its numbers: 0x36, 0x04, 0, 0 is 54 +
    // 4 * 256 = 1078. The caller must have at + 3 inside the bytes.
    static uint32_t Word(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; }
};

TEST_F(BmpWriterTest, Rgb24RowsAreSwappedAndPaddedToFourBytes)
{
    QimPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 3, 2);
    FillCounting(image);
    // A row is 3 pixels of 3 bytes, 9 in all, padded to 12; two rows make the 24 (0x18) of the
    // image size field, and 54 header bytes bring the file to 78 (0x4E). The height is stored as a
    // positive number, which in a BMP means that the bottom row comes first.
    const Bytes expected = {
        'B', 'M', 0x4E, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,  // file size 78, pixels at 54
        0x28, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0x18, 0, 0, 0, 0, 0,  // 3 x 2, 24 bits
        0x18, 0, 0, 0, 0x12, 0x0B, 0, 0, 0x12, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0,  // first stored row first
        12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0,
    };
    EXPECT_EQ(Write(image, false, 0), expected);
}

TEST_F(BmpWriterTest, A8ImageGetsTheGreyPalette)
{
    QimPtr<XImage> image = MakeImage(kImageFormat_A8, 4, 2);
    FillCounting(image);
    const Bytes bytes = Write(image, false, 0);
    // The palette's 256 entries of 4 bytes follow the 54 header bytes, so the pixels start at
    // 1078. Two rows of 4 bytes need no padding and end the file at 1086. The last two fields each
    // hold 256, the number of palette colours.
    const Bytes header = {
        'B', 'M', 0x3E, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0,  // file size 1086, pixels at 1078
        0x28, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0,
        8, 0, 0, 0, 0x12, 0x0B, 0, 0, 0x12, 0x0B, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
    };
    ASSERT_EQ(bytes.size(), 1086u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 54), header);
    for (uint32_t i = 0; i < 256; ++i) {
        // An entry is blue, green, red and a zero byte; equal colours make index i the grey of
        // brightness i.
        const Bytes entry(bytes.begin() + 54 + 4 * i, bytes.begin() + 58 + 4 * i);
        ASSERT_EQ(entry, (Bytes{uint8_t(i), uint8_t(i), uint8_t(i), 0})) << i;
    }
    EXPECT_EQ(Bytes(bytes.begin() + 1078, bytes.end()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(BmpWriterTest, Argb32AsColourDropsAlphaAndAsGreyKeepsOnlyAlpha)
{
    QimPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 2, 1);
    FillCounting(image);  // (1, 2, 3, 4) (5, 6, 7, 8)
    const Bytes colour = Write(image, false, 0);
    // Two pixels of 3 bytes take 6, padded to 8. Offset 28 holds the bits per pixel.
    ASSERT_EQ(colour.size(), 54u + 8u);
    EXPECT_EQ(colour[28], 24);
    EXPECT_EQ(Bytes(colour.begin() + 54, colour.end()), (Bytes{3, 2, 1, 7, 6, 5, 0, 0}));

    // The same image as grey takes the fourth byte of each pixel, 4 and 8, and pads the row of 2
    // to 4 behind the palette.
    const Bytes grey = Write(image, true, 0);
    ASSERT_EQ(grey.size(), 54u + 1024u + 4u);
    EXPECT_EQ(grey[28], 8);
    EXPECT_EQ(Word(grey, 10), 1078u);
    EXPECT_EQ(Bytes(grey.begin() + 1078, grey.end()), (Bytes{4, 8, 0, 0}));
}

TEST_F(BmpWriterTest, SixteenBitRowsAreCopiedAsStored)
{
    // The three formats divide their 16 bits differently, yet the same bytes are expected from
    // each. A row of 3 pixels is 6 bytes and gets 2 of padding; offset 34 holds the padded image
    // size.
    for (ImageFormat format : {kImageFormat_X1R5G5B5, kImageFormat_A1R5G5B5, kImageFormat_R5G6B5}) {
        QimPtr<XImage> image = MakeImage(format, 3, 1);
        FillCounting(image);
        const Bytes bytes = Write(image, false, 0);
        ASSERT_EQ(bytes.size(), 54u + 8u) << format;
        EXPECT_EQ(bytes[28], 16) << format;
        EXPECT_EQ(Word(bytes, 34), 8u) << format;
        EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.end()), (Bytes{1, 2, 3, 4, 5, 6, 0, 0})) << format;
    }
}

TEST_F(BmpWriterTest, MipLevelOneIsWrittenAtHalfSize)
{
    QimPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 64, 32, 2);
    FillCounting(image);
    const Bytes bytes = Write(image, false, 1);
    // Level 1 of a 64 x 32 image is 32 x 16. Its rows of 32 * 3 = 96 bytes already divide by four,
    // so no padding is added.
    ASSERT_EQ(bytes.size(), 54u + 96u * 16u);
    EXPECT_EQ(Word(bytes, 18), 32u);
    EXPECT_EQ(Word(bytes, 22), 16u);
    EXPECT_EQ(Word(bytes, 34), 96u * 16u);
    // Level 1 starts right after level 0's 64 x 32 x 3 bytes.
    const uint8_t first = static_cast<uint8_t>(64 * 32 * 3 + 1);
    EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.begin() + 57),
              (Bytes{uint8_t(first + 2), uint8_t(first + 1), first}));
}

TEST_F(BmpWriterTest, ImagesItCannotWriteLeaveTheStreamEmpty)
{
    QimPtr<XImage> unsupported = MakeImage(kImageFormat_X8R8G8B8, 4, 4);
    EXPECT_TRUE(Write(unsupported, false, 0, E_FAIL).empty());
    QimPtr<XImage> palettised = MakeImage(kImageFormat_P8, 4, 4);
    EXPECT_TRUE(Write(palettised, false, 0, E_FAIL).empty());

    QimPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 4, 4);
    // The image has one level, so index 1 is the first one past the end.
    EXPECT_TRUE(Write(image, false, 1, E_FAIL).empty());  // no such level

    // Fields that no longer agree with the data (as read from a bad file): refused.
    image->SetWidth(400);
    // The layout is not updated after the new width, so the data still holds 4 * 4 * 3 = 48 bytes
    // where 400 x 4 pixels would need 4800.
    EXPECT_TRUE(Write(image, false, 0, E_FAIL).empty());
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    EXPECT_EQ(WriteImageAsBmp(nullptr, stream, false, 0), E_FAIL);
}

}  // namespace
