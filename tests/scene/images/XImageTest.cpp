/*
 * Tests XImage through its public operations: laying out the level arrays, classifying alpha,
 * resizing, applying a colour key and converting formats. Most cases build an image from literal
 * bytes with the fixture, run one operation and compare the resulting bytes and fields with values
 * worked out by hand. Where an operation must refuse, a snapshot taken before the call is compared
 * with one taken after it. Several tests change the size fields without a new layout, so that the
 * fields claim more than the data hold. The last test does this with random values across all the
 * operations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/scene/images/ImageConversion.h"
#include "src/scene/images/XImage.h"
#include "tests/scene/SceneTest.h"
#include "tests/scene/images/ImageTestViews.h"

namespace {

using Words = std::vector<uint32_t>;

// Builds the inputs of the tests. The helpers are static and hand back owning pointers, so each
// test holds its own objects and nothing is shared between tests.
class ImageTest : public SceneTest {
protected:
    // A laid-out image whose data are the given bytes (their count must be the layout's).
    static QimPtr<XImage> MakeImage(ImageFormat format, uint16_t width, uint16_t height, uint16_t levels,
                                    const Bytes& pixels)
    {
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetFormat(format);
        image->SetWidth(width);
        image->SetHeight(height);
        image->SetMipLevels(levels);
        // The setters only store their values. Strides, offsets and the data size come from this
        // call, so it has to follow all four of them and precede the copy.
        EXPECT_EQ(image->UpdateLayout(), S_OK);
        EXPECT_EQ(image->GetData().GetCount(), pixels.size());
        // Copies only when the counts agree: a wrong literal in a test then fails the expectation
        // above without writing past the image's data.
        if (image->GetData().GetCount() == pixels.size()) std::copy(pixels.begin(), pixels.end(), image->MakeDataWritable());
        return image;
    }

    // The entries are raw bytes, four to an entry, and their count need not be a multiple of four;
    // the random test uses that to make palettes that end inside an entry.
    static QimPtr<XPalette> MakePalette(const Bytes& entries, PaletteFormat format = kPaletteFormat_R8G8B8A8)
    {
        QimPtr<XPalette> palette = QimNewContainer<XPalette>();
        palette->SetFormat(format);
        uint8_t* p = palette->GetData().MakeWritable(static_cast<uint32_t>(entries.size()));
        std::copy(entries.begin(), entries.end(), p);
        return palette;
    }
};

// These three return copies, so a result taken before an operation stays as it was when the image
// changes.
Bytes DataOf(const XImage* image) { return Bytes(image->GetData().begin(), image->GetData().end()); }
Words StridesOf(const XImage* image) { return Words(image->GetStrides().begin(), image->GetStrides().end()); }
Words OffsetsOf(const XImage* image) { return Words(image->GetOffsets().begin(), image->GetOffsets().end()); }

// Everything an operation could change, to show that it changed nothing.
struct ImageState {
    std::string name;
    uint16_t width, height, mipLevels, flags;
    ImageFormat format;
    // Compared by address: a new array counts as a change even if its contents are equal. The
    // snapshot holds no reference, since a second holder would make the image copy its data on the
    // next write. The bytes themselves are not kept here, so tests that care about them also
    // compare DataOf.
    const QimArray *strides, *offsets, *data;
    uint16_t dataWrites;
    // Not counted either, so a snapshot must not outlive the palette it names.
    XPalette* palette;

    explicit ImageState(const XImage* i)
        : name(i->GetName().c_str()), width(i->GetWidth()), height(i->GetHeight()), mipLevels(i->GetMipLevels()),
          flags(i->GetFlags()), format(i->GetFormat()), strides(i->GetStrides().GetArray()),
          offsets(i->GetOffsets().GetArray()), data(i->GetData().GetArray()),
          dataWrites(i->GetData().GetArray()->GetWriteCounter()), palette(i->GetPalette())
    {
    }
    // Compares member by member, so a field added to the struct is covered without further work.
    bool operator==(const ImageState&) const = default;
};

// References held on an object besides the caller's.
uint16_t RefCount(XPalette* p)
{
    // Release returns the count that is left, and the AddRef before it makes sure that the pair
    // cannot destroy the object.
    p->AddRef();
    return p->Release();
}

TEST_F(ImageTest, SetPaletteCountsReferences)
{
    QimPtr<XImage> image = QimNewContainer<XImage>();
    QimPtr<XPalette> a = QimNewContainer<XPalette>();
    QimPtr<XPalette> b = QimNewContainer<XPalette>();
    image->SetPalette(a);
    image->SetPalette(a);  // the same palette again keeps it alive
    // Two references: the local pointer and the image. Setting the same palette twice must not add
    // a third.
    EXPECT_EQ(RefCount(a), 2u);
    image->SetPalette(b);
    // The image has dropped its reference to the first palette, leaving only the local pointer.
    EXPECT_EQ(RefCount(a), 1u);
    EXPECT_EQ(RefCount(b), 2u);
    image->SetPalette(nullptr);
    EXPECT_EQ(RefCount(b), 1u);
}

// Expected results of one layout, with one stride and one offset per level; dataBytes is the size
// of all levels together.
struct LayoutCase {
    ImageFormat format;
    uint16_t width, height, levels;
    Words strides, offsets;
    uint32_t dataBytes;
};

TEST_F(ImageTest, UpdateLayoutFillsTheArraysFromTheFields)
{
    // Level 0 of the 16 x 16 PVRCT image at 4 bits takes 16 * 16 / 2 = 128 bytes, and the smaller
    // levels stop at 32; its strides equal whole level sizes. The 5 x 3 NgcRGBA8 image takes 128
    // bytes, as 8 x 4 pixels would. For P4, three pixels are 12 bits and the stride rounds down to
    // one byte. Zero levels give empty arrays.
    const LayoutCase cases[] = {
        // Sizes 131072, 32768, 8192, 2048, 512, 128, 32, 8 (2 x 1), 4 (1 x 1).
        {kImageFormat_A8R8G8B8, 256, 128, 9, {1024, 512, 256, 128, 64, 32, 16, 8, 4},
         {0, 131072, 163840, 172032, 174080, 174592, 174720, 174752, 174760}, 174764},
        {kImageFormat_PVRCT_V1_RGBA_4bpp, 16, 16, 5, {128, 32, 32, 32, 32}, {0, 128, 160, 192, 224}, 256},
        {kImageFormat_PVRCT_V1_RGB_2bpp, 16, 16, 5, {64, 32, 32, 32, 32}, {0, 64, 96, 128, 160}, 192},
        {kImageFormat_NgcRGBA8, 5, 3, 1, {32}, {0}, 128},
        {kImageFormat_P4, 3, 3, 1, {1}, {0}, 3},
        {kImageFormat_A8, 7, 7, 0, {}, {}, 0},
    };
    for (const LayoutCase& c : cases) {
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetFormat(c.format);
        image->SetWidth(c.width);
        image->SetHeight(c.height);
        image->SetMipLevels(c.levels);
        EXPECT_EQ(image->GetStrides().GetCount(), 0u);  // the setters only store
        ASSERT_EQ(image->UpdateLayout(), S_OK) << kImageFormatItems[c.format];
        EXPECT_EQ(StridesOf(image), c.strides) << kImageFormatItems[c.format];
        EXPECT_EQ(OffsetsOf(image), c.offsets) << kImageFormatItems[c.format];
        EXPECT_EQ(image->GetData().GetCount(), c.dataBytes) << kImageFormatItems[c.format];
    }
}

TEST_F(ImageTest, UpdateLayoutKeepsOldBytesAndZeroesNewOnes)
{
    QimPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 2, 1, 1, {1, 2, 3, 4, 5, 6});
    // From 2 x 1 to 3 x 2 the data grow from 6 to 3 * 3 * 2 = 18 bytes.
    image->SetWidth(3);
    image->SetHeight(2);
    ASSERT_EQ(image->UpdateLayout(), S_OK);
    EXPECT_EQ(DataOf(image), (Bytes{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Shrinking keeps the front; growing again within the array's room zeroes what comes back.
    image->SetWidth(1);
    image->SetHeight(1);
    ASSERT_EQ(image->UpdateLayout(), S_OK);
    EXPECT_EQ(DataOf(image), (Bytes{1, 2, 3}));
    // Back to six bytes. The 4, 5, 6 that once stood in this place must not return.
    image->SetWidth(2);
    ASSERT_EQ(image->UpdateLayout(), S_OK);
    EXPECT_EQ(DataOf(image), (Bytes{1, 2, 3, 0, 0, 0}));

    // A shared array is copied first: the other holder keeps its bytes.
    QimPtr<XImage> copy = static_cast<XImage*>(XContainer::Clone(image));
    ASSERT_TRUE(copy);
    image->MakeDataWritable()[0] = 9;
    EXPECT_EQ(DataOf(copy), (Bytes{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(DataOf(image), (Bytes{9, 2, 3, 0, 0, 0}));

    // An unshared array of exactly the size is used as it is.
    const QimArray* data = image->GetData().GetArray();
    ASSERT_EQ(image->UpdateLayout(), S_OK);
    EXPECT_EQ(image->GetData().GetArray(), data);
}

TEST_F(ImageTest, FormatsWithoutLayoutKeepTheirArrays)
{
    // For these format values UpdateLayout answers S_FALSE, which counts as success in COM, so a
    // caller that tests only for failure will not notice that the arrays are still the old ones.
    for (uint32_t format : {21u, 25u, 31u, 200u}) {
        QimPtr<XImage> image = MakeImage(kImageFormat_A8, 2, 2, 2, {1, 2, 3, 4, 5});
        image->SetFormat(static_cast<ImageFormat>(format));
        image->SetWidth(64);
        // Taken after the setters, which do change the fields; only what UpdateLayout does is
        // under test. The new width would change the arrays if a layout took place.
        ImageState before(image);
        EXPECT_EQ(image->UpdateLayout(), S_FALSE) << format;
        EXPECT_EQ(ImageState(image), before) << format;
        EXPECT_EQ(DataOf(image), (Bytes{1, 2, 3, 4, 5})) << format;
    }
}

TEST_F(ImageTest, AnImageTooLargeIsRefusedBeforeAnythingIsAllocated)
{
    // 65,535 x 65,535 four-byte pixels are about 16 GiB.
    QimPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 1, 1, 1, {1, 2, 3, 4});
    // 65,535 * 65,535 * 4 is 17,179,344,900, more than a 32-bit byte count can hold. Layout,
    // resize and conversion must each refuse it, and the snapshot shows that the image still has
    // its old arrays.
    image->SetWidth(65535);
    image->SetHeight(65535);
    ImageState before(image);
    EXPECT_EQ(image->UpdateLayout(), E_INVALIDARG);
    EXPECT_EQ(ImageState(image), before);
    EXPECT_EQ(image->Resize(65535, 65535), E_INVALIDARG);
    EXPECT_EQ(ImageState(image), before);
    EXPECT_EQ(image->ConvertFormat(kImageFormat_R8G8B8), E_INVALIDARG);
    EXPECT_EQ(ImageState(image), before);
}

TEST_F(ImageTest, ClassifyAlphaStoresTheClassInFlagsBitsOneAndTwo)
{
    struct Case {
        const char* name;
        ImageFormat format;
        Bytes pixels;
        Bytes palette;  // empty: no palette
        TransparencyClass expected;
    };
    const Case cases[] = {
        {"all 255", kImageFormat_A8R8G8B8, {1, 2, 3, 255, 4, 5, 6, 255}, {}, kTransparencyOpaque},
        {"one 0", kImageFormat_A8R8G8B8, {1, 2, 3, 0, 4, 5, 6, 255}, {}, kTransparencyCutOut},
        {"one 128", kImageFormat_A8R8G8B8, {1, 2, 3, 128, 4, 5, 6, 0}, {}, kTransparencyTranslucent},
        {"fixed opaque", kImageFormat_X8R8G8B8, {1, 2, 3, 128, 4, 5, 6, 0}, {}, kTransparencyOpaque},
        {"fixed cut-out", kImageFormat_A1R5G5B5, {0, 0, 0, 0}, {}, kTransparencyCutOut},
        {"fixed translucent", kImageFormat_A8, {255, 255}, {}, kTransparencyTranslucent},
        {"no palette", kImageFormat_P8, {0, 1}, {}, kTransparencyOpaque},
        {"palette entry 1 clear", kImageFormat_P8, {0, 1}, {9, 9, 9, 255, 9, 9, 9, 0}, kTransparencyCutOut},
        {"unused entry ignored", kImageFormat_P8, {0, 0}, {9, 9, 9, 255, 9, 9, 9, 7}, kTransparencyOpaque},
        {"index past the palette", kImageFormat_P8, {0, 2}, {9, 9, 9, 255, 9, 9, 9, 7}, kTransparencyOpaque},
    };
    for (const Case& c : cases) {
        // The width follows from the bytes: 8 bytes at 32 bits per pixel are 8 * 8 / 32 = 2
        // pixels, and 4 bytes at 16 bits are also 2.
        uint32_t width = static_cast<uint32_t>(c.pixels.size()) * 8 / GetImageFormatInfo(c.format).bitsPerPixel;
        QimPtr<XImage> image = MakeImage(c.format, static_cast<uint16_t>(width), 1, 1, c.pixels);
        QimPtr<XPalette> palette;
        if (!c.palette.empty()) palette = MakePalette(c.palette);
        image->SetPalette(palette);
        // Starting with every bit set shows both halves of the rule: the two class bits are
        // replaced and the other fourteen survive.
        image->SetFlags(0xFFFF);
        EXPECT_EQ(image->ClassifyAlpha(), c.expected) << c.name;
        // The shift binds before the or, so cut-out gives 0xFFF9 | 4 = 0xFFFD.
        EXPECT_EQ(image->GetFlags(), 0xFFF9 | c.expected << 1) << c.name;
        EXPECT_EQ(image->GetTransparencyClass(), c.expected) << c.name;
    }
}

TEST_F(ImageTest, ClassifyAlphaReadsOnlyTheDataAndPaletteThereAre)
{
    // Three index bytes while the fields claim 4 x 4; a palette of two entries of which the
    // third byte's index 5 names none.
    QimPtr<XImage> image = MakeImage(kImageFormat_P8, 3, 1, 1, {0, 0, 5});
    // No UpdateLayout follows, so the data stay at three bytes while the fields ask for sixteen.
    image->SetWidth(4);
    image->SetHeight(4);
    QimPtr<XPalette> palette = MakePalette({1, 1, 1, 255, 2, 2, 2, 100});
    image->SetPalette(palette);
    // Only entry 0 is used, with alpha 255. Entry 1 has alpha 100 but no index names it.
    EXPECT_EQ(image->ClassifyAlpha(), kTransparencyOpaque);
    // Byte 3 is the alpha of entry 0. The change to cut-out shows that the palette is read anew on
    // each call.
    palette->GetData().MakeWritable(8)[3] = 0;
    EXPECT_EQ(image->ClassifyAlpha(), kTransparencyCutOut);
    // A palette without alpha makes the image opaque.
    palette->SetFormat(kPaletteFormat_R8G8B8X8);
    EXPECT_EQ(image->ClassifyAlpha(), kTransparencyOpaque);
}

TEST_F(ImageTest, ResizeHalvesLevelZeroAndLeavesOneLevel)
{
    // The classification sees the old bytes in the new 2 x 1 geometry (alphas 255 and 0:
    // cut-out), so each 2 x 2 block's alpha is 255 when its four sum to 512 or more.
    const Bytes level0 = {10, 20, 30, 255, 20, 30, 40, 0, 0, 0, 0, 0, 100, 100, 100, 0,
                          30, 40, 50, 255, 41, 51, 61, 255, 8, 8, 8, 255, 200, 200, 200, 255};
    Bytes pixels = level0;
    // Filler that differs from every expected byte, so a result taken from the old level 1 instead
    // of from level 0 would show.
    pixels.insert(pixels.end(), 8, 0xEE);  // level 1, 2 x 1
    QimPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 4, 2, 2, pixels);
    ASSERT_EQ(image->Resize(2, 1), S_OK);
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetHeight(), 1);
    EXPECT_EQ(image->GetMipLevels(), 1);
    EXPECT_EQ(StridesOf(image), Words{8});
    // The second block works the same way: (0 + 100 + 8 + 200) / 4 = 77, and its alphas 0, 0, 255
    // and 255 sum to 510, just under 512, so its alpha becomes 0. Averages are rounded down: 101 /
    // 4 gives 25.
    EXPECT_EQ(OffsetsOf(image), Words{0});
    // (10 + 20 + 30 + 41) / 4 = 25 ...; alphas 765 and 510.
    EXPECT_EQ(DataOf(image), (Bytes{25, 35, 45, 255, 77, 77, 77, 0}));
    EXPECT_EQ(image->GetTransparencyClass(), kTransparencyCutOut);
}

TEST_F(ImageTest, ResizeToAnotherSizeResamplesEveryChannel)
{
    // A constant image stays near its value under Lanczos3 (the weights are not normalised).
    QimPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 8, 8, 1, Bytes(8 * 8 * 3, 100));
    // 8 to 5 and 8 to 3 are not halvings, so this takes the filter and not the 2 x 2 average of
    // the test before.
    ASSERT_EQ(image->Resize(5, 3), S_OK);
    ASSERT_EQ(image->GetData().GetCount(), 5u * 3 * 3);
    for (uint8_t b : DataOf(image)) EXPECT_NEAR(b, 100, 3);
}

TEST_F(ImageTest, ResizeOfAFormatItDoesNotScaleKeepsTheOldBytes)
{
    QimPtr<XImage> image = MakeImage(kImageFormat_R5G6B5, 2, 1, 1, {1, 2, 3, 4});
    // The new layout is made before the format is refused. After E_NOTIMPL the image therefore has
    // the new width and six bytes, the four old ones and two zeros, and is not put back as it was.
    EXPECT_EQ(image->Resize(3, 1), E_NOTIMPL);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(DataOf(image), (Bytes{1, 2, 3, 4, 0, 0}));
}

TEST_F(ImageTest, ResizeOfAnImageWhoseFieldsDisagreeWritesNothingOutside)
{
    // The fields claim 64 x 64 while the data hold one 2 x 2 level.
    QimPtr<XImage> image = MakeImage(kImageFormat_A8, 2, 2, 1, {1, 2, 3, 4});
    image->SetWidth(64);
    image->SetHeight(64);
    // The new 2 x 1 layout is in place here too when the call fails: the data shrink to two bytes,
    // which keep their old values, and no scaled pixel is written.
    EXPECT_EQ(image->Resize(2, 1), E_INVALIDARG);
    EXPECT_EQ(DataOf(image), (Bytes{1, 2}));
}

TEST_F(ImageTest, ColorKeyMakesTheKeyTransparent)
{
    // Pixels 0 and 3 equal the key. Pixel 2 differs by one in blue and must stay, as the match is
    // exact. A keyed pixel turns into four zero bytes, colour included, and the others gain alpha
    // 255.
    QimPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 2, 2, 1, {255, 0, 255, 1, 2, 3, 255, 0, 254, 255, 0, 255});
    image->SetFlags(0x0041);
    ASSERT_EQ(image->ApplyColorKey(1.0f, 0.0f, 1.0f), S_OK);
    EXPECT_EQ(image->GetFormat(), kImageFormat_A8R8G8B8);
    EXPECT_EQ(StridesOf(image), Words{8});
    EXPECT_EQ(DataOf(image), (Bytes{0, 0, 0, 0, 1, 2, 3, 255, 255, 0, 254, 255, 0, 0, 0, 0}));
    // Bits 0 and 6 are kept and the cut-out class, 2 << 1, is added: 0x0041 becomes 0x0045.
    EXPECT_EQ(image->GetFlags(), 0x0045);
}

TEST_F(ImageTest, ColorKeyComponentsAreTruncatedBeforeScaling)
{
    // (0.5, 0, 0) acts as (0, 0, 0) and keys black.
    QimPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 2, 1, 1, {0, 0, 0, 127, 0, 0});
    // Scaling first would give 0.5 * 255 = 127.5, cut to 127, which is the red of the second
    // pixel. That pixel would then be keyed in place of the black one.
    ASSERT_EQ(image->ApplyColorKey(0.5f, 0.0f, 0.0f), S_OK);
    EXPECT_EQ(DataOf(image), (Bytes{0, 0, 0, 0, 127, 0, 0, 255}));
}

TEST_F(ImageTest, ColorKeyOnFourBytePixelsMakesTheFourthBytesAlpha)
{
    QimPtr<XImage> image = MakeImage(kImageFormat_X8R8G8B8, 2, 1, 1, {255, 255, 255, 17, 1, 2, 3, 4});
    image->SetFlags(0x0002);
    // Both pixels keep all four bytes, and even the white one that equals the key is not cleared.
    // Only the format changes, which turns 17 and 4 into alphas, and the image counts as
    // translucent.
    ASSERT_EQ(image->ApplyColorKey(1.0f, 1.0f, 1.0f), S_OK);
    EXPECT_EQ(image->GetFormat(), kImageFormat_A8R8G8B8);
    EXPECT_EQ(DataOf(image), (Bytes{255, 255, 255, 17, 1, 2, 3, 4}));
    EXPECT_EQ(image->GetFlags(), 0x0002);
}

TEST_F(ImageTest, ColorKeyLeavesOtherImagesUnchanged)
{
    struct Case {
        const char* name;
        ImageFormat format;
        uint16_t levels;
        Bytes pixels;
    };
    // In the first case each pixel misses the key in one component. In the other two every pixel
    // has the key's colour, so it is the second level or the existing alpha that makes the call
    // answer S_FALSE.
    const Case cases[] = {
        {"no matching pixel", kImageFormat_R8G8B8, 1, {255, 0, 254, 0, 0, 255}},
        {"two levels", kImageFormat_R8G8B8, 2, {255, 0, 255, 255, 0, 255, 255, 0, 255}},
        {"alpha format", kImageFormat_A8R8G8B8, 1, {255, 0, 255, 0, 255, 0, 255, 0}},
    };
    for (const Case& c : cases) {
        QimPtr<XImage> image = MakeImage(c.format, 2, 1, c.levels, c.pixels);
        ImageState before(image);
        EXPECT_EQ(image->ApplyColorKey(1.0f, 0.0f, 1.0f), S_FALSE) << c.name;
        EXPECT_EQ(ImageState(image), before) << c.name;
        EXPECT_EQ(DataOf(image), c.pixels) << c.name;
    }
}

TEST_F(ImageTest, ConvertInPlaceKeepsTheOtherFields)
{
    QimPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 1, 1, 1, {255, 128, 0});
    QimPtr<XPalette> palette = QimNewContainer<XPalette>();
    image->SetName("sky");
    image->SetFlags(0x0048);
    image->SetPalette(palette);
    // The fields set above are not about pixels and have to survive a conversion in place. The
    // three colour bytes keep their order and an alpha of 255 is added.
    ASSERT_EQ(image->ConvertFormat(kImageFormat_A8R8G8B8), S_OK);
    EXPECT_EQ(image->GetFormat(), kImageFormat_A8R8G8B8);
    EXPECT_EQ(DataOf(image), (Bytes{255, 128, 0, 255}));
    EXPECT_EQ(StridesOf(image), Words{4});
    EXPECT_STREQ(image->GetName().c_str(), "sky");
    EXPECT_EQ(image->GetFlags(), 0x0048);
    EXPECT_EQ(image->GetPalette(), palette.get());

    // Taken after the first conversion. Asking for the format the image already has succeeds
    // without replacing even its arrays.
    ImageState before(image);
    EXPECT_EQ(image->ConvertFormat(kImageFormat_A8R8G8B8), S_OK);  // its own format
    EXPECT_EQ(ImageState(image), before);
}

TEST_F(ImageTest, ConvertIntoADestinationWritesEveryLevelAtItsOwnOffset)
{
    // 4 x 2, 2 x 1 and 1 x 1 four-byte pixels: offsets 0, 32, 40 in the source, 0, 24, 30 in
    // the three-byte destination.
    Bytes pixels(44);
    // Each byte holds its own offset, so a level read from the wrong place shows up in the output.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
    QimPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 4, 2, 3, pixels);
    image->SetName("source");
    QimPtr<XImage> target = QimNewContainer<XImage>();
    target->SetName("target");
    ImageState before(image);
    ASSERT_EQ(image->ConvertFormat(kImageFormat_R8G8B8, target), S_OK);
    EXPECT_EQ(ImageState(image), before);
    EXPECT_EQ(target->GetFormat(), kImageFormat_R8G8B8);
    EXPECT_EQ(target->GetMipLevels(), 3);
    EXPECT_EQ(OffsetsOf(target), (Words{0, 24, 30}));
    Bytes expected;
    // Drops every fourth byte, the alpha: 0, 1, 2, 4, 5, 6 and so on. That leaves 33 bytes, 24 + 6
    // + 3 for the three levels.
    for (uint32_t i = 0; i < 44; i += 4)
        for (uint32_t b = 0; b < 3; ++b) expected.push_back(static_cast<uint8_t>(i + b));
    EXPECT_EQ(DataOf(target), expected);
    EXPECT_STREQ(target->GetName().c_str(), "target");  // only the pixel fields are given

    // Into a destination in the image's own format: a field-by-field copy.
    QimPtr<XImage> copy = QimNewContainer<XImage>();
    // Unlike the conversion above, this path replaces the destination's name as well.
    ASSERT_EQ(image->ConvertFormat(kImageFormat_A8R8G8B8, copy), S_OK);
    EXPECT_STREQ(copy->GetName().c_str(), "source");
    EXPECT_EQ(DataOf(copy), pixels);
    EXPECT_EQ(StridesOf(copy), StridesOf(image));
}

TEST_F(ImageTest, AnUnsupportedConversionLeavesTheImageUnchanged)
{
    struct Case {
        ImageFormat from, to;
        Bytes pixels;
    };
    const Case cases[] = {
        {kImageFormat_A8R8G8B8, kImageFormat_R5G6B5, {1, 2, 3, 4, 5, 6, 7, 8}},  // not in the table
        {kImageFormat_P8, kImageFormat_NgcCI12A4, {1, 2}},                     // in the table, not converted
        {kImageFormat_P4, kImageFormat_NgcCI8, {0x12}},
        {kImageFormat_DXT1, kImageFormat_NgcCMPR, {0x12}},
    };
    for (const Case& c : cases) {
        QimPtr<XImage> image = MakeImage(c.from, 2, 1, 1, c.pixels);
        image->SetName("kept");
        ImageState before(image);
        // The number is the value of E_NOTIMPL. The snapshot includes the format, so a refused
        // conversion in place must not leave the new format behind.
        EXPECT_EQ(image->ConvertFormat(c.to), static_cast<HRESULT>(0x80004001)) << kImageFormatItems[c.to];
        EXPECT_EQ(ImageState(image), before) << kImageFormatItems[c.to];
        EXPECT_EQ(DataOf(image), c.pixels) << kImageFormatItems[c.to];
    }

    // A separate destination keeps the size, format and layout it was given.
    QimPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 2, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    QimPtr<XImage> target = QimNewContainer<XImage>();
    // Here the destination is laid out before the refusal: two pixels of two bytes give a stride
    // of 4 and four zero bytes. A caller cannot take a filled-in destination as a sign of success.
    EXPECT_EQ(image->ConvertFormat(kImageFormat_R5G6B5, target), E_NOTIMPL);
    EXPECT_EQ(target->GetWidth(), 2);
    EXPECT_EQ(target->GetFormat(), kImageFormat_R5G6B5);
    EXPECT_EQ(StridesOf(target), Words{4});
    EXPECT_EQ(DataOf(target), (Bytes{0, 0, 0, 0}));
}

TEST_F(ImageTest, ConvertingAnImageWhoseFieldsDisagreeFailsWithoutChange)
{
    // Strides and Offsets of a 1 x 1 level while the fields claim 16 x 16.
    QimPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 1, 1, 1, {1, 2, 3});
    image->SetWidth(16);
    image->SetHeight(16);
    ImageState before(image);
    // A 16 x 16 level would need 768 source bytes where there are three. The call has to notice
    // this before it changes a field or an array.
    EXPECT_EQ(image->ConvertFormat(kImageFormat_A8R8G8B8), E_INVALIDARG);
    EXPECT_EQ(ImageState(image), before);
}

TEST_F(ImageTest, AnyFieldsKeepEveryOperationInsideTheData)
{
    // Laid out for one geometry and format, then given another without a layout update, as a
    // file may hold them; the sanitizer watches every operation, and a failed in-place
    // conversion changes nothing.
    uint64_t state = 0x5EED;
    // A linear congruential generator with a fixed seed, so a failing round comes back when the
    // same build runs again. The result is taken from bit 33 up because the low bits of such a
    // generator repeat after short periods. The bound must not be 0.
    auto next = [&state](uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>((state >> 33) % bound);
    };
    // Reaches kImageFormat_Count + 1, so two values past the last format are tried as well.
    auto randomFormat = [&] { return static_cast<ImageFormat>(next(kImageFormat_Count + 2)); };
    for (int i = 0; i < 400; ++i) {
        // Mostly a pair of the conversion table.
        const ImageConversion& pair = kImageConversions[next(kImageConversionCount)];
        // True three times in four. Two formats drawn freely would seldom form a pair from the
        // table.
        bool paired = next(4) != 0;
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetFormat(paired ? pair.source : randomFormat());
        image->SetWidth(static_cast<uint16_t>(next(24)));
        image->SetHeight(static_cast<uint16_t>(next(24)));
        image->SetMipLevels(static_cast<uint16_t>(next(6)));
        // The result is ignored on purpose: a format without a layout or a size of zero leaves no
        // data, and such images are wanted too. That is why the fill below checks the pointer.
        image->UpdateLayout();
        uint8_t* p = image->MakeDataWritable();
        for (uint32_t b = 0; p && b < image->GetData().GetCount(); ++b) p[b] = static_cast<uint8_t>(next(256));
        // One image in three has its fields changed with no new layout. The bounds are wider than
        // the first ones, 40 against 24, so the fields often claim more than the data hold. A
        // paired image keeps its format, so that the conversion below still finds its pair.
        if (next(3) == 0) {
            if (!paired) image->SetFormat(randomFormat());
            image->SetWidth(static_cast<uint16_t>(next(40)));
            image->SetHeight(static_cast<uint16_t>(next(40)));
            image->SetMipLevels(static_cast<uint16_t>(next(8)));
        }
        // From 0 to 23 bytes, so the palette may be empty or end inside an entry.
        QimPtr<XPalette> palette = MakePalette(Bytes(next(24), 7));
        if (next(2)) image->SetPalette(palette);

        // Comes before the snapshot because it writes the class into the flags, which the snapshot
        // compares.
        image->ClassifyAlpha();
        ImageState before(image);
        Bytes data = DataOf(image);
        QimPtr<XImage> target = QimNewContainer<XImage>();
        ImageFormat to = paired ? pair.target : randomFormat();
        // Converts in place about half the time and into a separate image otherwise. On failure
        // the source must be unchanged in both cases; on success nothing is compared, as only
        // staying inside the data matters.
        if (QIM_FAILED(image->ConvertFormat(to, next(2) ? target.get() : nullptr))) {
            EXPECT_EQ(ImageState(image), before);
            EXPECT_EQ(DataOf(image), data);
        }
        // These two run on whatever the conversion left, which may be a new format. Their results
        // are ignored: refusing is fine, and a target size of zero is among the values tried.
        image->ApplyColorKey(static_cast<float>(next(2)), static_cast<float>(next(2)), static_cast<float>(next(2)));
        image->Resize(static_cast<uint16_t>(next(20)), static_cast<uint16_t>(next(20)));
    }
}

}  // namespace
