// The texture actions: mip chains, the size policy, the format fallbacks, filter remapping and
// the device layouts, each checked against bytes worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/scene/actions/XTextureActions.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/scene/SceneTest.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Holds one customising action per test, so switches set in one test do not reach the next. The
// helpers build images and palettes from plain bytes and read them back as byte vectors for direct
// comparison.
class TextureActionsTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        customize = QimNewObject<XCustomizeTexturesAction>();
        ASSERT_TRUE(customize);
    }
    void TearDown() override
    {
        customize = nullptr;
        SceneTest::TearDown();
    }

    // Format and size must be set before UpdateLayout, which works out the data size from them.
    // Only then is there a buffer to fill. An R8G8B8 image of 2x1 gets 6 bytes, for instance.
    static QimPtr<XImage> Image(ImageFormat format, uint16_t w, uint16_t h, uint8_t fill = 0)
    {
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetFormat(format);
        image->SetWidth(w);
        image->SetHeight(h);
        EXPECT_EQ(image->UpdateLayout(), S_OK);
        uint8_t* p = image->MakeDataWritable();
        // Runs to the data count, not width times height, as the bytes per pixel depend on the
        // format.
        for (uint32_t i = 0; i < image->GetData().GetCount(); ++i) p[i] = fill;
        return image;
    }
    // Takes four bytes per entry, so 64 bytes make 16 entries. MakeWritable is given the wanted
    // size and returns the buffer that the copy then fills completely.
    static QimPtr<XPalette> Palette(const Bytes& entries)
    {
        QimPtr<XPalette> palette = QimNewContainer<XPalette>();
        palette->SetFormat(kPaletteFormat_R8G8B8A8);
        uint8_t* p = palette->GetData().MakeWritable(static_cast<uint32_t>(entries.size()));
        std::copy(entries.begin(), entries.end(), p);
        return palette;
    }
    static Bytes DataOf(const XImage* image) { return Bytes(image->GetData().begin(), image->GetData().end()); }
    // Entry i occupies bytes 4i to 4i + 3, so entry 16 is bytes 64 to 67. The palette must hold at
    // least i + 1 entries.
    static Bytes Entry(const XPalette* palette, uint32_t i)
    {
        return Bytes(palette->GetData().begin() + 4 * i, palette->GetData().begin() + 4 * i + 4);
    }

    QimPtr<XCustomizeTexturesAction> customize;
};

TEST_F(TextureActionsTest, MipMapsOfEveryImageAShapeReaches)
{
    QimPtr<XImage> image = Image(kImageFormat_A8, 256, 64, 0);
    QimPtr<XTextureMap> map = QimNewContainer<XTextureMap>();
    map->SetTexture(image);
    QimPtr<XSimpleShader> shader = QimNewContainer<XSimpleShader>();
    shader->m_TextureStages.Append(map);
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    shape->SetShader(shader);
    QimPtr<XCalculateMipMapsAction> action = QimNewObject<XCalculateMipMapsAction>();
    // The action is given the shape and finds the image by way of the shader, its texture stage
    // list and the texture map.
    ASSERT_EQ(action->Apply(shape), S_OK);
    // 256x64, 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1: 21,847 bytes.
    ASSERT_EQ(image->GetMipLevels(), 9);
    // The levels lie one after another, one byte per pixel. The first seven take 16384 + 4096 +
    // 1024 + 256 + 64 + 16 + 4 = 21844 bytes. The 2x1 level starts there, and the 1x1 level
    // follows at 21846.
    EXPECT_EQ(image->GetOffsets()[7], 21844u);
    EXPECT_EQ(image->GetOffsets()[8], 21846u);
    EXPECT_EQ(DataOf(image), Bytes(21847, 0));

    // A second pass leaves the chain alone unless forced; forced, every level is rebuilt.
    image->MakeDataWritable()[21846] = 7;
    ASSERT_EQ(action->Apply(shape), S_OK);
    EXPECT_EQ(image->GetData()[21846], 7);
    // A value that is neither 0 nor 1 still counts as "on". The marker byte 7 in the last level is
    // then overwritten with 0, computed from the all-zero levels above it.
    EXPECT_EQ(action->SetForce(0x101), S_OK);
    ASSERT_EQ(action->Apply(shape), S_OK);
    EXPECT_EQ(image->GetData()[21846], 0);

    // Each side is halved, rounding down and stopping at 1, until both are 1. So 5x3 goes to 2x1
    // and then 1x1, which makes three levels. An empty image gets none and is not an error.
    const struct {
        uint16_t w, h, levels;
    } counts[] = {{1, 1, 1}, {256, 256, 9}, {5, 3, 3}, {0, 0, 0}};
    for (const auto& c : counts) {
        QimPtr<XImage> other = QimNewContainer<XImage>();
        other->SetFormat(kImageFormat_A8);
        other->SetWidth(c.w);
        other->SetHeight(c.h);
        // Applied to the image itself this time, without a shape around it and without a prior
        // UpdateLayout.
        ASSERT_EQ(action->Apply(other), S_OK);
        EXPECT_EQ(other->GetMipLevels(), c.levels) << c.w << "x" << c.h;
    }
}

TEST_F(TextureActionsTest, CustomisedSizes)
{
    // In sizeFlags, 2 asks for powers of two, 3 also makes the result square by taking the larger
    // side, and 0 only clamps. The fixture leaves the limits alone, and the results show them to
    // be 8 and 256.
    struct Case {
        uint16_t w, h;
        uint32_t sizeFlags, rounding;
        uint16_t newW, newH;
    };
    // Rounding happens first and clamping second. With "up", 300 becomes 512 and is then cut to
    // 256. "Nearest" goes up only if the value is more than half the lower power above it: 100 is
    // 36 above 64, which is over 32, so it becomes 128, while 90 is 26 above and becomes 64.
    const Case cases[] = {
        {300, 100, 2, 2, 256, 128},  // nearest: 300 -> 256, 100 -> 128 (100 - 64 > 32)
        {300, 100, 3, 2, 256, 256},  // square
        {300, 100, 2, 4, 256, 256},  // 0xFFFFFFFF clamped
        {300, 100, 2, 1, 256, 64},   // down
        {300, 100, 2, 3, 256, 128},  // up: 512 clamped, 128
        {300, 100, 2, 0, 8, 8},      // 0 raised to the minimum
        {300, 100, 0, 2, 256, 100},  // no power of two: only clamped
        {100, 4, 2, 2, 128, 8},      // 100 - 64 > 32: 128; 4 raised to 8
        {90, 4, 2, 2, 64, 8},        // 90 - 64 <= 32: 64
        {64, 16, 2, 2, 64, 16},      // unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " flags " << c.sizeFlags << " rounding " << c.rounding);
        QimPtr<XImage> image = Image(kImageFormat_A8, c.w, c.h, 9);
        // One action serves all cases, so both settings are written on each pass and none carries
        // over from the case before.
        customize->SetSizeFlags(c.sizeFlags);
        customize->SetPowerOfTwoRounding(c.rounding);
        ASSERT_EQ(customize->Apply(image), S_OK);
        EXPECT_EQ(image->GetWidth(), c.newW);
        EXPECT_EQ(image->GetHeight(), c.newH);
    }
    // Limits past what an image can hold leave it as it is.
    customize->SetSizeFlags(2);
    customize->SetPowerOfTwoRounding(4);
    // With rounding 4 the width is clamped to this limit of 131072, which does not fit the 16-bit
    // width of an image. The resize is given up instead of storing a truncated size.
    customize->SetMaxWidth(0x20000);
    QimPtr<XImage> image = Image(kImageFormat_A8, 300, 100);
    ASSERT_EQ(customize->Apply(image), S_OK);
    EXPECT_EQ(image->GetWidth(), 300);
}

TEST_F(TextureActionsTest, AllowedFormatsPickTheFirstFallback)
{
    const uint32_t onlyFour[] = {4};
    ASSERT_EQ(customize->SetAllowedFormats(onlyFour, 1), S_OK);
    // 31 stands for "no fallback found": formats 6, 9 and 10 cannot become format 4.
    const uint32_t expectFour[11] = {4, 4, 4, 4, 4, 4, 31, 4, 4, 31, 31};
    for (uint32_t f = 0; f < 11; ++f) EXPECT_EQ(customize->GetFormatMapping(f), expectFour[f]) << f;
    // SetAllowedFormats fills entries 0 to 10. Higher entries keep mapping to themselves.
    EXPECT_EQ(customize->GetFormatMapping(11), 11u);
    EXPECT_EQ(customize->GetFormatMapping(30), 30u);

    const uint32_t list[] = {11, 7, 21};
    ASSERT_EQ(customize->SetAllowedFormats(list, 3), S_OK);
    // The second call replaces the first result entirely. Format 9 had no fallback before and now
    // gets 21, format 7 is itself allowed and stays, and 4 is no longer allowed and moves to 11.
    const uint32_t expect[11] = {11, 11, 11, 11, 11, 11, 31, 7, 7, 21, 31};
    for (uint32_t f = 0; f < 11; ++f) EXPECT_EQ(customize->GetFormatMapping(f), expect[f]) << f;

    // 31 is past the last index that can be mapped, so the call is refused and reading it gives
    // the number back unchanged.
    EXPECT_EQ(customize->SetFormatMapping(31, 0), E_INVALIDARG);
    EXPECT_EQ(customize->GetFormatMapping(31), 31u);
}

TEST_F(TextureActionsTest, ColourKeyAndFormatMapAndUnknownFormats)
{
    // Without this the 1x1 image would be enlarged to the minimum size before its bytes could be
    // compared.
    customize->SetResizeEnabled(0);
    customize->SetConvertFormats(1);
    // A mapping takes effect only together with the conversion switch above. The conversion adds
    // an opaque alpha byte, so 5, 5, 5 becomes 5, 5, 5, 255.
    customize->SetFormatMapping(kImageFormat_R8G8B8, kImageFormat_A8R8G8B8);
    QimPtr<XImage> image = Image(kImageFormat_R8G8B8, 1, 1, 5);
    ASSERT_EQ(customize->Apply(image), S_OK);
    EXPECT_EQ(image->GetFormat(), kImageFormat_A8R8G8B8);
    EXPECT_EQ(DataOf(image), (Bytes{5, 5, 5, 255}));

    // The colour key comes first: (1, 0, 0) keys out pure red.
    customize->SetConvertFormats(0);
    customize->SetColorKeyEnabled(1);
    const XMath::XColor4f red = {1, 0, 0, 1};
    customize->SetColorKey(&red);
    QimPtr<XImage> keyed = Image(kImageFormat_R8G8B8, 2, 1);
    const Bytes pixels = {255, 0, 0, 1, 2, 3};
    std::copy(pixels.begin(), pixels.end(), keyed->MakeDataWritable());
    ASSERT_EQ(customize->Apply(keyed), S_OK);
    // The format changes although conversion is off, because keying needs an alpha channel. The
    // red pixel matches the key and becomes all zero, and the other pixel keeps its colour with
    // alpha 255.
    EXPECT_EQ(keyed->GetFormat(), kImageFormat_A8R8G8B8);
    EXPECT_EQ(DataOf(keyed), (Bytes{0, 0, 0, 0, 1, 2, 3, 255}));

    customize->SetColorKeyEnabled(0);
    customize->SetConvertFormats(1);
    QimPtr<XImage> unknown = Image(kImageFormat_A8, 2, 1, 5);
    // Set after the image was laid out as A8, so the buffer exists. Format 40 lies outside the
    // mapping table and must pass through untouched without an error.
    unknown->SetFormat(static_cast<ImageFormat>(40));
    ASSERT_EQ(customize->Apply(unknown), S_OK);
    EXPECT_EQ(unknown->GetFormat(), 40u);
}

TEST_F(TextureActionsTest, FilterRemappingAndAnisotropy)
{
    customize->SetRemapFilters(1);
    // Each of the three filters has its own map. The magnifying filter ends up as Nearest and is
    // not run through the Nearest entry of the minifying map, which would have made it
    // Anisotropic.
    customize->SetMagFilterMapping(kFilterModeLinear, kFilterModeNearest);
    customize->SetMinFilterMapping(kFilterModeNearest, kFilterModeAnisotropic);
    customize->SetMipFilterMapping(kFilterModeNone, kFilterModeLinear);
    // Mode 4 is past the end of the map, so the call is refused and the entry set just above stays
    // in force.
    EXPECT_EQ(customize->SetMipFilterMapping(4, kFilterModeLinear), E_INVALIDARG);
    customize->SetOverrideAnisotropy(1);
    customize->SetAnisotropy(4.0f);
    QimPtr<XTextureStage> stage = QimNewContainer<XTextureStage>();
    stage->SetMagFilter(kFilterModeLinear);
    stage->SetMinFilter(kFilterModeNearest);
    stage->SetMipFilter(kFilterModeNone);
    ASSERT_EQ(customize->Apply(stage), S_OK);
    EXPECT_EQ(stage->GetMagFilter(), kFilterModeNearest);
    EXPECT_EQ(stage->GetMinFilter(), kFilterModeAnisotropic);
    EXPECT_EQ(stage->GetMipFilter(), kFilterModeLinear);
    EXPECT_EQ(stage->GetMaxAnisotropy(), 4.0f);

    // A mode from a file outside the maps stays.
    stage->SetMagFilter(static_cast<FilterMode>(9));
    ASSERT_EQ(customize->Apply(stage), S_OK);
    EXPECT_EQ(stage->GetMagFilter(), 9u);
}

TEST_F(TextureActionsTest, TextureMapsGetMipMapsWhenAsked)
{
    customize->SetResizeEnabled(0);
    customize->SetGenerateMipMaps(1);
    QimPtr<XImage> image = Image(kImageFormat_A8, 4, 4, 1);
    QimPtr<XTextureMap> map = QimNewContainer<XTextureMap>();
    map->SetTexture(image);
    ASSERT_EQ(customize->Apply(map), S_OK);
    // No mip map action was set by the test, so the customising action made its own when it first
    // needed one.
    EXPECT_NE(customize->GetMipMapAction(), nullptr);
    // 4x4, 2x2 and 1x1.
    EXPECT_EQ(image->GetMipLevels(), 3);

    // Mode 0 and no action set: no mip maps.
    QimPtr<XCustomizeTexturesAction> plain = QimNewObject<XCustomizeTexturesAction>();
    plain->SetResizeEnabled(0);
    plain->SetGenerateMipMaps(1);
    // Mode 0 stops the action from making its own mip map action. Generating is still switched on,
    // but there is nothing to do it with, and the image keeps its single level.
    plain->SetMipMapMode(0);
    QimPtr<XImage> other = Image(kImageFormat_A8, 4, 4, 1);
    // The same map is reused with a new image, since the first one already has its levels.
    map->SetTexture(other);
    ASSERT_EQ(plain->Apply(map), S_OK);
    EXPECT_EQ(plain->GetMipMapAction(), nullptr);
    EXPECT_EQ(other->GetMipLevels(), 1);
}

TEST_F(TextureActionsTest, TargetLayout3HalvesAlphaAndSwizzlesPalettes)
{
    customize->SetResizeEnabled(0);
    customize->SetTargetLayout(3);

    QimPtr<XImage> image = Image(kImageFormat_A8R8G8B8, 2, 1);
    uint8_t* p = image->MakeDataWritable();
    const Bytes pixels = {1, 2, 3, 255, 4, 5, 6, 100};
    std::copy(pixels.begin(), pixels.end(), p);
    ASSERT_EQ(customize->Apply(image), S_OK);
    EXPECT_EQ(DataOf(image), (Bytes{1, 2, 3, 128, 4, 5, 6, 50}));  // 255*129>>8, 100*129>>8
    // The flag records that the image has been converted. Without it the second Apply would halve
    // the alpha again, turning 128 into 64.
    EXPECT_EQ(image->GetFlags(), 0x08);
    ASSERT_EQ(customize->Apply(image), S_OK);
    EXPECT_EQ(DataOf(image), (Bytes{1, 2, 3, 128, 4, 5, 6, 50}));

    // 32 entries (i, 100, 200, 2i), entry 8 with alpha 255.
    Bytes entries;
    for (uint8_t i = 0; i < 32; ++i) entries.insert(entries.end(), {i, 100, 200, static_cast<uint8_t>(i == 8 ? 255 : 2 * i)});
    QimPtr<XImage> indexed = Image(kImageFormat_P8, 4, 4);
    indexed->SetPalette(Palette(entries));
    ASSERT_EQ(customize->Apply(indexed), S_OK);
    const XPalette* palette = indexed->GetPalette();
    // Entries trade places by swapping bits 3 and 4 of their index, so 8 to 15 change with 16 to
    // 23. The first and third colour bytes are swapped too: (8, 100, 200, 255) arrives at entry 16
    // as (200, 100, 8, 128).
    EXPECT_EQ(Entry(palette, 16), (Bytes{200, 100, 8, 128}));  // 8 moved to 16
    EXPECT_EQ(Entry(palette, 8), (Bytes{200, 100, 16, 16}));   // 16 moved to 8: 32*129>>8
    EXPECT_EQ(Entry(palette, 17), (Bytes{200, 100, 9, 9}));    // 9 to 17: 18*129>>8
    EXPECT_EQ(Entry(palette, 24), (Bytes{200, 100, 24, 24}));  // both bits set: stays
    EXPECT_EQ(Entry(palette, 0), (Bytes{200, 100, 0, 0}));
    EXPECT_EQ(indexed->GetFlags(), 0x08);
    ASSERT_EQ(customize->Apply(indexed), S_OK);
    // Swapping the entries twice would undo the move, so this also shows that the flag guards the
    // palette.
    EXPECT_EQ(Entry(indexed->GetPalette(), 16), (Bytes{200, 100, 8, 128}));

    // A 16-entry palette: entries 8 to 15 have no place 16 to 23 to go to and stay.
    QimPtr<XImage> small = Image(kImageFormat_P4, 4, 4);
    small->SetPalette(Palette(Bytes(entries.begin(), entries.begin() + 64)));
    ASSERT_EQ(customize->Apply(small), S_OK);
    ASSERT_EQ(small->GetPalette()->GetData().GetCount(), 64u);
    // Only the move is left out for a small palette. The colour bytes are still swapped and the
    // alpha still halved.
    EXPECT_EQ(Entry(small->GetPalette(), 8), (Bytes{200, 100, 8, 128}));
    EXPECT_EQ(Entry(small->GetPalette(), 15), (Bytes{200, 100, 15, 15}));  // 30*129>>8
    EXPECT_EQ(Entry(small->GetPalette(), 7), (Bytes{200, 100, 7, 7}));     // 14*129>>8
}

TEST_F(TextureActionsTest, TargetLayout8TilesAndSwapsPalettes)
{
    customize->SetResizeEnabled(0);
    customize->SetTargetLayout(8);
    customize->SetSwizzle(1);

    // 32 x 8 bytes, byte = row * 32 + column: two tiles of 16 x 8.
    QimPtr<XImage> image = Image(kImageFormat_P8, 32, 8);
    uint8_t* p = image->MakeDataWritable();
    for (uint32_t i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    image->SetPalette(Palette({1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(customize->Apply(image), S_OK);
    const Bytes data = DataOf(image);
    const struct {
        uint32_t at;
        uint8_t value;
    } expect[] = {{0, 0}, {15, 15}, {16, 32}, {31, 47}, {112, 224}, {127, 239}, {128, 16}, {144, 48}, {255, 255}};
    for (const auto& e : expect) EXPECT_EQ(data[e.at], e.value) << e.at;
    // This layout also swaps the first and third colour bytes, but leaves the order of the entries
    // and the alpha as they were.
    EXPECT_EQ(Entry(image->GetPalette(), 0), (Bytes{3, 2, 1, 4}));
    EXPECT_EQ(Entry(image->GetPalette(), 1), (Bytes{7, 6, 5, 8}));
    EXPECT_EQ(image->GetFlags(), 0x50);
    // Marked: a second pass changes nothing.
    ASSERT_EQ(customize->Apply(image), S_OK);
    EXPECT_EQ(DataOf(image), data);
    EXPECT_EQ(Entry(image->GetPalette(), 0), (Bytes{3, 2, 1, 4}));

    // Left untiled: a width not a multiple of 16, a height not a multiple of 8, and a 4-bit
    // image whose level 0 holds fewer than W x H bytes.
    const struct {
        ImageFormat format;
        uint16_t w, h;
    } skipped[] = {{kImageFormat_A8, 24, 8}, {kImageFormat_A8, 16, 4}, {kImageFormat_P4, 32, 8}};
    for (const auto& s : skipped) {
        QimPtr<XImage> other = Image(s.format, s.w, s.h);
        uint8_t* q = other->MakeDataWritable();
        for (uint32_t i = 0; i < other->GetData().GetCount(); ++i) q[i] = static_cast<uint8_t>(i);
        const Bytes before = DataOf(other);
        ASSERT_EQ(customize->Apply(other), S_OK);
        EXPECT_EQ(DataOf(other), before) << s.w << "x" << s.h;
        // No flag is set on an image that was left alone, so the flags show what was really done
        // to the data.
        EXPECT_EQ(other->GetFlags(), 0);
    }
}

TEST_F(TextureActionsTest, OptimizeChangesNothing)
{
    QimPtr<XOptimizeTexturesAction> action = QimNewObject<XOptimizeTexturesAction>();
    // Calling Optimize directly reports that it is not implemented, while Apply still succeeds, so
    // a caller walking a scene does not see a failure.
    EXPECT_EQ(action->Optimize(), E_NOTIMPL);
    // A size that the customising action would change to powers of two, so an unchanged width
    // means something here.
    QimPtr<XImage> image = Image(kImageFormat_A8, 300, 100, 3);
    ASSERT_EQ(action->Apply(image), S_OK);
    EXPECT_EQ(image->GetWidth(), 300);
    EXPECT_EQ(customize->Reserved8(), E_NOTIMPL);
}

}  // namespace
