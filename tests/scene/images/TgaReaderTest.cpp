// The TGA decoder and the image loader over hand-made files: every header and body below is
// written out byte by byte, and the expected pixels are worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/images/TgaReader.h"
#include "src/scene/images/XImage.h"
#include "src/scene/images/XTgaLoader.h"
#include "tests/scene/SceneTest.h"
#include "tests/support/DebugCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The picture of most cases, 2 x 2, as (red, green, blue): top row (1,2,3) (4,5,6), bottom
// row (7,8,9) (10,11,12). Files store blue, green, red.
const Bytes kBottomRowBgr = {9, 8, 7, 12, 11, 10};
const Bytes kTopRowBgr = {3, 2, 1, 6, 5, 4};
// The decoder's record: bottom row first, in file byte order.
const Bytes kRecordBgr = Cat(kBottomRowBgr, kTopRowBgr);
// The loader's R8G8B8 image: bottom row first, red first.
const Bytes kImageRgb = {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};

// Headers: ID length, colour-map type, image type, colour-map description (5), origin (4),
// width, height (low byte first), depth, descriptor.
const Bytes kHeader24 = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x00};
const Bytes kHeader24TopDown = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20};
const Bytes kHeader24RightToLeft = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x10};
const Bytes kHeader24Rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x00};
const Bytes kHeaderGrey = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0x00};
const Bytes kHeaderGreyRle = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0x00};
const Bytes kHeader32 = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x08};

class TgaTest : public SceneTest {
protected:
    void TearDown() override
    {
        SetTgaVerbosity(0);
        SceneTest::TearDown();
    }

    static QimPtr<XMemoryStream> Stream(const Bytes& file)
    {
        return XMemoryStream::CreateCopy(file.data(), static_cast<uint32_t>(file.size()));
    }

    // The record's pixels, or nothing (and the last-error text in *pError) on a refusal.
    static Bytes Decode(const Bytes& file, uint32_t* pBytesPerPixel = nullptr, bool flip = false)
    {
        QimPtr<XMemoryStream> stream = Stream(file);
        TgaImage* tga = LoadTga(stream, "t.tga", flip);
        if (!tga) return {};
        Bytes pixels(tga->pPixels, tga->pPixels + tga->uWidth * tga->uHeight * tga->uBytesPerPixel);
        if (pBytesPerPixel) *pBytesPerPixel = tga->uBytesPerPixel;
        FreeTgaImage(tga);
        return pixels;
    }

    static HRESULT Load(const Bytes& file, XImage* image)
    {
        QimPtr<IUnknown> object(QimCreateInstance(CLSID_XTgaLoader));
        void* p = nullptr;
        EXPECT_TRUE(object && object->QueryInterface(IID_IXImageReader, &p) == S_OK);
        if (!p) return E_NOINTERFACE;
        QimPtr<IXImageReader> reader;
        reader.Attach(static_cast<IXImageReader*>(p));
        return reader->ReadImage(Stream(file), image);
    }
};

TEST_F(TgaTest, DecodesEveryLayoutOfTheSamePicture)
{
    struct Case {
        const char* name;
        Bytes file;
        Bytes record;
        uint32_t bytesPerPixel;
    };
    const Case cases[] = {
        {"type 2 bottom-up", Cat(kHeader24, kRecordBgr), kRecordBgr, 3},
        {"type 2 top-down", Cat(kHeader24TopDown, Cat(kTopRowBgr, kBottomRowBgr)), kRecordBgr, 3},
        {"type 2 right to left", Cat(kHeader24RightToLeft, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), kRecordBgr, 3},
        // A raw packet of one pixel, a run of two, a raw packet of one.
        {"type 10", Cat(kHeader24Rle, {0x00, 9, 8, 7, 0x81, 12, 11, 10, 0x00, 3, 2, 1}), {9, 8, 7, 12, 11, 10, 12, 11, 10, 3, 2, 1}, 3},
        // A run of three pixels across the row end, then one raw pixel.
        {"type 10 run across rows", Cat(kHeader24Rle, {0x82, 9, 8, 7, 0x00, 6, 5, 4}), {9, 8, 7, 9, 8, 7, 9, 8, 7, 6, 5, 4}, 3},
        // One raw packet of all four pixels, handed out a row at a time.
        {"type 10 raw packet across rows", Cat(kHeader24Rle, Cat({0x03}, kRecordBgr)), kRecordBgr, 3},
        {"type 3", Cat(kHeaderGrey, {10, 20, 30, 40}), {10, 20, 30, 40}, 1},
        {"type 11", Cat(kHeaderGreyRle, {0x80, 10, 0x82, 50}), {10, 50, 50, 50}, 1},
        // Extra bytes after the pixels are ignored.
        {"type 3 with extra bytes", Cat(kHeaderGrey, {10, 20, 30, 40, 99, 99}), {10, 20, 30, 40}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t bytesPerPixel = 0;
        EXPECT_EQ(Decode(c.file, &bytesPerPixel), c.record) << GetTgaLastError();
        EXPECT_EQ(bytesPerPixel, c.bytesPerPixel);
    }
}

TEST_F(TgaTest, FlipRequestPutsTheTopRowFirst)
{
    EXPECT_EQ(Decode(Cat(kHeader24, kRecordBgr), nullptr, true), Cat(kTopRowBgr, kBottomRowBgr));
    EXPECT_EQ(Decode(Cat(kHeader24TopDown, Cat(kTopRowBgr, kBottomRowBgr)), nullptr, true),
              Cat(kTopRowBgr, kBottomRowBgr));
}

TEST_F(TgaTest, RecordCarriesTheHeaderFacts)
{
    Bytes header = kHeader32;
    header[7] = 32;  // colour-map entry size, copied as it is
    Bytes file = Cat(header, {1, 2, 3, 255, 4, 5, 6, 255});
    QimPtr<XMemoryStream> stream = Stream(file);
    TgaImage* tga = LoadTga(stream, "t.tga", false);
    ASSERT_NE(tga, nullptr);
    EXPECT_EQ(tga->uWidth, 2u);
    EXPECT_EQ(tga->uHeight, 1u);
    EXPECT_EQ(tga->uBytesPerPixel, 4u);
    EXPECT_EQ(tga->uFormat, 0x80E1u);
    EXPECT_EQ(tga->uColorMapEntries, 0u);
    EXPECT_EQ(tga->pColorMap, nullptr);
    EXPECT_EQ(tga->uColorMapEntrySize, 32u);
    FreeTgaImage(tga);
}

TEST_F(TgaTest, RefusalsGiveTheirMessages)
{
    Bytes colourMapped = kHeader24;
    colourMapped[2] = 1;
    Bytes runLengthColourMapped = kHeader24;
    runLengthColourMapped[2] = 9;
    Bytes sixteenBit = kHeader24;
    sixteenBit[16] = 16;
    Bytes sixteenBitGrey = kHeaderGrey;
    sixteenBitGrey[16] = 16;
    Bytes withColourMap = kHeader24;
    withColourMap[1] = 1;
    Bytes zeroWidth = kHeader24;
    zeroWidth[12] = 0;
    Bytes longId = kHeader24;
    longId[0] = 200;
    // 65,535 x 65,535 with a 30-byte body.
    Bytes huge = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0};
    Bytes hugeRle = huge;
    hugeRle[2] = 10;
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    };
    const Case cases[] = {
        {"short header", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, "TGA: Cannot read header from \"t.tga\""},
        {"colour-mapped", Cat(colourMapped, kRecordBgr), "TGA: unrecognized image type 1\n"},
        {"run-length colour-mapped", Cat(runLengthColourMapped, kRecordBgr), "TGA: unrecognized image type 9\n"},
        {"16-bit true colour", Cat(sixteenBit, kRecordBgr), "TGA: channel sizes other than 8 bits are unimplemented"},
        {"16-bit grey", Cat(sixteenBitGrey, kRecordBgr), "TGA: channel sizes other than 8 bits are unimplemented"},
        {"colour-map type 1 with type 2", Cat(withColourMap, kRecordBgr),
         "TGA: non-indexed image has invalid color map type 1\n"},
        {"zero width", Cat(zeroWidth, kRecordBgr), "TGA: width, height, or bpp is zero in \"t.tga\""},
        {"ID field past the end", Cat(longId, kRecordBgr), "TGA: Cannot skip ID field in \"t.tga\""},
        // The body ends one byte short of the second row: refused before the pixels are read.
        {"raw body short", Cat(kHeader24, {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5}),
         "TGA: error reading (ftell == 29, width=2)\n"},
        // One run fills the first row; the second row finds no packet.
        {"run-length body short", Cat(kHeader24Rle, {0x81, 9, 8, 7}), "TGA: error reading (ftell == 22, width=2)\n"},
        // The last packet is cut inside its pixel.
        {"run-length packet cut", Cat(kHeader24Rle, {0x81, 9, 8, 7, 0x81, 6}),
         "TGA: error reading (ftell == 24, width=2)\n"},
        {"huge raw", Cat(huge, Bytes(30, 1)), "TGA: error reading (ftell == 48, width=65535)\n"},
        {"huge run-length", Cat(hugeRle, Bytes(30, 1)), "TGA: error reading (ftell == 48, width=65535)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QimPtr<XMemoryStream> stream = Stream(c.file);
        const uint64_t afterStream = QimAllocationCount();
        EXPECT_EQ(LoadTga(stream, "t.tga", false), nullptr);
        EXPECT_EQ(GetTgaLastError(), c.message);
        // Refusals before the pixel data allocate nothing.
        if (c.message.find("ftell == 48") != std::string::npos) {
            EXPECT_EQ(QimAllocationCount(), afterStream);
        }
    }
}

TEST_F(TgaTest, RunLengthImagesAreCappedAt64Megabytes)
{
    // 4096 x 4097 32-bit: one byte more than the cap in rows; the body holds the least a
    // run-length body of that many pixels can take (one 5-byte run per 128 pixels).
    Bytes file = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0x01, 0x10, 32, 0};
    const Bytes run = {0xFF, 1, 2, 3, 4};
    for (uint32_t i = 0; i < 4096u * 4097u / 128u; ++i) file.insert(file.end(), run.begin(), run.end());
    QimPtr<XMemoryStream> stream = Stream(file);
    const uint64_t afterStream = QimAllocationCount();
    EXPECT_EQ(LoadTga(stream, "t.tga", false), nullptr);
    EXPECT_STREQ(GetTgaLastError(), "TGA: image of 4096 x 4097 pixels is too large in \"t.tga\"");
    EXPECT_EQ(QimAllocationCount(), afterStream);

    // 4096 x 4096 is within the cap and decodes.
    file[14] = 0x00;
    file.resize(file.size() - 32 * 5);
    stream = Stream(file);
    TgaImage* tga = LoadTga(stream, "t.tga", false);
    ASSERT_NE(tga, nullptr) << GetTgaLastError();
    EXPECT_EQ(tga->pPixels[4 * (4096 * 4096 - 1) + 3], 4);
    FreeTgaImage(tga);
}

TEST_F(TgaTest, SmallestFileWithoutFooterIsRead)
{
    const Bytes file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 3, 2, 1};
    ASSERT_EQ(file.size(), 21u);
    EXPECT_EQ(Decode(file), (Bytes{3, 2, 1})) << GetTgaLastError();
}

TEST_F(TgaTest, VerboseDecodingPrintsItsProgress)
{
    // A 5-byte ID with no terminator after it: the pixels follow at once.
    Bytes header = kHeader24;
    header[0] = 5;
    const Bytes plain = Cat(Cat(header, {'A', 'B', 'C', 'D', 'E'}), kRecordBgr);
    Bytes footer(8, 0);
    const std::string signature = "TRUEVISION-XFILE.";
    footer.insert(footer.end(), signature.begin(), signature.end());
    footer.push_back(0);
    ASSERT_EQ(footer.size(), 26u);
    SetTgaVerbosity(1);
    {
        DebugCapture log;
        EXPECT_EQ(Decode(plain), kRecordBgr);
        EXPECT_EQ(log.Text(),
                  "TGA: found Original TGA\n"
                  "TGA: idLength=5, colorMapType=0\n"
                  "TGA: ID field: \"ABCDE\"\n"
                  "TGA: width=2, height=2, bpp=24\n"
                  "TGA: vertical reversed\n"
                  "TGA: 24 bit color image\n");
    }
    {
        DebugCapture log;
        EXPECT_EQ(Decode(Cat(plain, footer)), kRecordBgr);
        EXPECT_EQ(log.Pieces().front(), "TGA: found New TGA\n");
        EXPECT_EQ(log.Pieces().back(), "TGA: too much input data, ignoring extra...\n");
    }
    {
        DebugCapture log;
        Bytes rle = kHeader24Rle;
        rle[17] = 0x30;
        EXPECT_EQ(Decode(Cat(rle, {0x82, 9, 8, 7, 0x00, 6, 5, 4}), nullptr, true).size(), 12u);
        EXPECT_EQ(log.Text(),
                  "TGA: found Original TGA\n"
                  "TGA: idLength=0, colorMapType=0\n"
                  "TGA: ID field: \"\"\n"
                  "TGA: width=2, height=2, bpp=24\n"
                  "TGA: horizontal reversed\n"
                  "TGA: vertical flip requested\n"
                  "TGA: run-length encoded\n"
                  "TGA: 24 bit color image\n");
    }
    {
        DebugCapture log;
        EXPECT_EQ(Decode(Cat(kHeader32, {1, 2, 3, 0})).size(), 0u);  // one pixel short
        EXPECT_EQ(log.Pieces()[5], "TGA: 32 bit color image with alpha channel\n");
        EXPECT_EQ(log.Pieces().back(), "TGA: error reading (ftell == 22, width=2)\n");
    }
}

TEST_F(TgaTest, LoaderFillsImages)
{
    struct Case {
        const char* name;
        Bytes file;
        ImageFormat format;
        uint16_t width, height, flags;
        Bytes data;
    };
    const Case cases[] = {
        {"grey", Cat(kHeaderGrey, {10, 20, 30, 40}), kImageFormat_A8, 2, 2, 0, {10, 20, 30, 40}},
        {"24-bit", Cat(kHeader24, kRecordBgr), kImageFormat_R8G8B8, 2, 2, 0, kImageRgb},
        {"24-bit top-down", Cat(kHeader24TopDown, Cat(kTopRowBgr, kBottomRowBgr)), kImageFormat_R8G8B8, 2, 2, 0,
         kImageRgb},
        {"32-bit opaque", Cat(kHeader32, {3, 2, 1, 255, 6, 5, 4, 255}), kImageFormat_R8G8B8, 2, 1, 0,
         {1, 2, 3, 4, 5, 6}},
        {"32-bit cut-out", Cat(kHeader32, {3, 2, 1, 0, 6, 5, 4, 255}), kImageFormat_A8R8G8B8, 2, 1, 4,
         {1, 2, 3, 0, 4, 5, 6, 255}},
        {"32-bit translucent", Cat(kHeader32, {3, 2, 1, 128, 6, 5, 4, 255}), kImageFormat_A8R8G8B8, 2, 1, 2,
         {1, 2, 3, 128, 4, 5, 6, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetMipLevels(3);
        image->SetFlags(0x40);
        ASSERT_EQ(Load(c.file, image), S_OK);
        EXPECT_EQ(image->GetFormat(), c.format);
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(image->GetHeight(), c.height);
        EXPECT_EQ(image->GetMipLevels(), 1);
        EXPECT_EQ(image->GetFlags(), c.flags);
        EXPECT_EQ(Bytes(image->GetData().begin(), image->GetData().end()), c.data);
    }
}

TEST_F(TgaTest, LoaderFailureLeavesTheImage)
{
    QimPtr<XImage> image = QimNewContainer<XImage>();
    image->SetFormat(kImageFormat_A8);
    image->SetWidth(1);
    image->SetHeight(2);
    ASSERT_EQ(image->UpdateLayout(), S_OK);
    image->MakeDataWritable()[1] = 7;
    image->SetFlags(0x42);
    Bytes colourMapped = Cat(kHeader24, kRecordBgr);
    colourMapped[2] = 1;
    EXPECT_EQ(Load(colourMapped, image), static_cast<HRESULT>(0x80004005u));
    EXPECT_EQ(image->GetFormat(), kImageFormat_A8);
    EXPECT_EQ(image->GetWidth(), 1);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(image->GetFlags(), 0x42);
    EXPECT_EQ(Bytes(image->GetData().begin(), image->GetData().end()), (Bytes{0, 7}));
}

}  // namespace
