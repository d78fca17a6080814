// The debug text overlay: its font and shape, the glyph grid, and how buffered text becomes
// screen-text lines for one draw.
#include "src/render/XDebugTextOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "src/scene/images/XImage.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/render/RenderTest.h"

namespace {

// Registers a blank 64 x 32 image as "DebugFont" so that an overlay set up with that name finds
// its font, and holds a recording draw action whose output the tests read back through
// DeviceTrace().
class DebugTextOverlay : public RenderTestBase<EngineTest> {
protected:
    void SetUp() override
    {
        RenderTestBase::SetUp();
        images = GetResourceManager();
        ASSERT_TRUE(images);
        QimPtr<XImage> font = QimNewContainer<XImage>();
        // With the 16-pixel cells of the glyph grid this size gives 4 columns and 2 rows, which
        // the glyph count in the first test relies on.
        font->SetFormat(kImageFormat_A8R8G8B8);
        font->SetWidth(64);
        font->SetHeight(32);
        ASSERT_EQ(font->UpdateLayout(), S_OK);
        ASSERT_EQ(images->AddImage("DebugFont", font), S_OK);
        draw = QimNewObject<RecordingDrawAction>();
    }
    void TearDown() override
    {
        // The fixture lets go of its own references before the base class tears down.
        draw = nullptr;
        images->Purge(true);
        images = nullptr;
        RenderTestBase::TearDown();
    }
    // Asks the stream for its size instead of reading it, so checking consumes none of the
    // buffered text.
    uint32_t BufferSize(XDebugTextOverlay& overlay)
    {
        XStreamStat stat{};
        overlay.GetBuffer()->Stat(&stat);
        return stat.uSize;
    }
    // Goes past Printf with an explicit length, so a zero byte inside the text reaches the buffer;
    // a "%s" would stop at it.
    void Write(XDebugTextOverlay& overlay, const std::string& bytes)
    {
        overlay.GetBuffer()->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
    }

    QimPtr<IXResourceManager> images;
    QimPtr<RecordingDrawAction> draw;
};

TEST_F(DebugTextOverlay, SetsUpTheShapeOverTheFontImage)
{
    XDebugTextOverlay overlay;
    ASSERT_EQ(overlay.SetUp("DebugFont"), S_OK);
    XShape* shape = overlay.GetShape();
    EXPECT_STREQ(shape->GetName().c_str(), "Debug Text");
    EXPECT_EQ(shape->GetGeometry(), overlay.GetScreenText());
    EXPECT_EQ(shape->GetShader(), overlay.GetFont());

    XTexFont* font = overlay.GetFont();
    ASSERT_EQ(font->m_TextureStages.GetCount(), 1u);
    auto* map = static_cast<XOglTextureMap*>(font->m_TextureStages[0]);
    ASSERT_EQ(map->GetClass(), XOglTextureMap::GetClassObject());
    EXPECT_EQ(map->GetTexture()->GetWidth(), 64);
    EXPECT_TRUE(map->GetEnable());
    EXPECT_EQ(map->GetBlend(), kOglBlendModulate);

    ASSERT_EQ(font->m_Attributes.GetCount(), 5u);
    // The attributes are cast by position, so their order is part of what is tested. Each class
    // assertion comes before the getters of that attribute and ends the test if another class sits
    // in the slot.
    auto* depth = static_cast<XDepthTest*>(font->m_Attributes[0]);
    auto* lighting = static_cast<XLightingEnable*>(font->m_Attributes[1]);
    auto* alpha = static_cast<XAlphaTest*>(font->m_Attributes[2]);
    auto* blend = static_cast<XBlendModeGL*>(font->m_Attributes[3]);
    auto* cull = static_cast<XCullFace*>(font->m_Attributes[4]);
    ASSERT_EQ(depth->GetClass(), XDepthTest::GetClassObject());
    EXPECT_EQ(depth->GetCompareFunction(), kCompareFunctionLess);
    EXPECT_TRUE(depth->GetEnable());
    ASSERT_EQ(lighting->GetClass(), XLightingEnable::GetClassObject());
    EXPECT_FALSE(lighting->GetEnable());
    ASSERT_EQ(alpha->GetClass(), XAlphaTest::GetClassObject());
    EXPECT_EQ(alpha->GetCompareFunction(), kCompareFunctionGreater);
    EXPECT_EQ(alpha->GetRefValue(), 0.05f);
    EXPECT_TRUE(alpha->GetEnable());
    ASSERT_EQ(blend->GetClass(), XBlendModeGL::GetClassObject());
    EXPECT_EQ(blend->GetSourceFactor(), kBlendFactorSrcAlpha);
    EXPECT_EQ(blend->GetDestFactor(), kBlendFactorOneMinusSrcAlpha);
    ASSERT_EQ(cull->GetClass(), XCullFace::GetClassObject());
    EXPECT_EQ(cull->GetCullMode(), kCullModeOff);
    // Only the blend mode, at index 3, must lack the flag; the other four must carry it.
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ((font->m_Attributes[i]->m_uFlags & kAttributeInternalFlag0) != 0, i != 3) << "attribute " << i;
    // The shareable ones went through the resource manager's list of shared attributes.
    EXPECT_EQ(ShareAttribute(depth), depth);
    // 64 / 16 = 4 columns times 32 / 16 = 2 rows: 8 glyphs.
    EXPECT_EQ(font->m_CharCoords.GetCount(), 4u * 2u);
}

// A missing image is not reported as a failure: SetUp still returns S_OK, and the missing geometry
// and shader are what show it. The font object exists all the same, without a texture stage.
TEST_F(DebugTextOverlay, WithoutTheImageTheShapeStaysEmpty)
{
    XDebugTextOverlay overlay;
    EXPECT_EQ(overlay.SetUp("NoSuchFont"), S_OK);
    EXPECT_EQ(overlay.GetShape()->GetGeometry(), nullptr);
    EXPECT_EQ(overlay.GetShape()->GetShader(), nullptr);
    EXPECT_EQ(overlay.GetFont()->m_TextureStages.GetCount(), 0u);
}

// Glyph i is cell i from the top left, row by row; every row and column of whole cells counts,
// the last row of a 240-pixel-high image (v = 0 exactly) included.
TEST_F(DebugTextOverlay, TheGlyphGridCoversWholeRowsAndColumns)
{
    // The image size and the glyph count expected from it, then one glyph to look up and the u, v
    // of its cell's lower left corner, v counted from the bottom.
    struct Case {
        uint32_t width, height, glyphs;
        uint32_t glyph;
        float u, v;
    };
    // Glyph 17 of 256 x 256 is column 1 of row 1: u = 16 / 256 = 0.0625, v = (256 - 32) / 256 =
    // 0.875. At 250 x 250 only 15 x 15 cells fit, and the 10 pixels left over lie at the right and
    // the bottom, so glyph 224 has v = 10 / 250. A width of 15 holds no whole column, hence no
    // glyphs.
    const Case cases[] = {
        {256, 256, 256, 0, 0.0f, 0.9375f},     {256, 256, 256, 16, 0.0f, 0.875f},
        {256, 256, 256, 17, 0.0625f, 0.875f}, {256, 256, 256, 255, 0.9375f, 0.0f},
        {256, 240, 240, 239, 0.9375f, 0.0f},  {256, 240, 240, 0, 0.0f, 224.0f / 240.0f},
        {250, 250, 225, 224, 224.0f / 250.0f, 10.0f / 250.0f},
        {15, 64, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
        ASSERT_EQ(XDebugTextOverlay::SetGlyphGrid(font, c.width, c.height), S_OK);
        ASSERT_EQ(font->m_CharCoords.GetCount(), c.glyphs) << c.width << "x" << c.height;
        ASSERT_EQ(font->m_CharSizes.GetCount(), c.glyphs);
        // An empty grid has no cell to look up; indexing it would read past the arrays.
        if (c.glyphs == 0) continue;
        // Compared exactly, not within a tolerance, so a change in how the grid rounds its
        // quotients can fail here.
        EXPECT_EQ(font->m_CharCoords[c.glyph].x, c.u) << c.width << "x" << c.height << " glyph " << c.glyph;
        EXPECT_EQ(font->m_CharCoords[c.glyph].y, c.v) << c.width << "x" << c.height << " glyph " << c.glyph;
        EXPECT_EQ(font->m_CharSizes[c.glyph].x, 16.0f / static_cast<float>(c.width));
        EXPECT_EQ(font->m_CharSizes[c.glyph].y, 16.0f / static_cast<float>(c.height));
    }
}

// a, an empty line and b: a at y 0 and b at y 24; a last line without a line feed shows too,
// and a zero byte ends a line as a line feed does.
TEST_F(DebugTextOverlay, DrawTurnsTheBufferIntoLines)
{
    XDebugTextOverlay overlay;
    ASSERT_EQ(overlay.SetUp("DebugFont"), S_OK);
    // The trace leaves out the "Draw(view 1) " that every case starts with.
    struct Case {
        std::string bytes;
        std::string trace;
    };
    // Line n is drawn at y = 12 n. An empty line uses up its 12 units but emits no Text, which
    // puts b at 24 and leaves the last case without output.
    const Case cases[] = {
        {"a\n\nb\n", "Text(a@0,0 size 12 rgba 100,0,50,50) Text(b@0,24 size 12 rgba 100,0,50,50) "},
        {"first\nlast", "Text(first@0,0 size 12 rgba 100,0,50,50) Text(last@0,12 size 12 rgba 100,0,50,50) "},
        {std::string("x\0y", 3), "Text(x@0,0 size 12 rgba 100,0,50,50) Text(y@0,12 size 12 rgba 100,0,50,50) "},
        {"\n\n", ""},
    };
    // One overlay runs through all the cases, so text left over from one draw would show up in the
    // next trace.
    for (const Case& c : cases) {
        Write(overlay, c.bytes);
        DeviceTrace().clear();
        EXPECT_EQ(overlay.Draw(draw), S_OK);
        EXPECT_EQ(DeviceTrace(), "Draw(view 1) " + c.trace) << c.trace;
        // Drawing uses the text up: both the buffer and the lines made from it are empty
        // afterwards.
        EXPECT_EQ(BufferSize(overlay), 0u);
        EXPECT_EQ(overlay.GetScreenText()->GetText().GetCount(), 0u);
    }
}

// No SetUp here: buffering text needs neither the font nor the shape.
TEST_F(DebugTextOverlay, PrintfIsCutAtItsBufferAndClearDiscards)
{
    XDebugTextOverlay overlay;
    const std::string longText(3000, 'q');
    overlay.Printf("%s", longText.c_str());
    EXPECT_EQ(BufferSize(overlay), XDebugTextOverlay::kFormatBufferSize - 1);
    overlay.Printf("%d\n", 42);
    // The cut applies to each call, not to the buffer's total: "42" and its line feed add 3 bytes
    // to the kFormatBufferSize - 1 already there.
    EXPECT_EQ(BufferSize(overlay), XDebugTextOverlay::kFormatBufferSize + 2);
    overlay.Clear();
    EXPECT_EQ(BufferSize(overlay), 0u);
    overlay.Printf("after");
    EXPECT_EQ(BufferSize(overlay), 5u);
}

// The return value is the new line's index, and entry i of the text, position, size and colour
// arrays together describes line i, so the four must grow and empty together.
TEST_F(DebugTextOverlay, ScreenTextAddLineAppendsToAllFourArraysAndCountsTheLinesBefore)
{
    QimPtr<XScreenText> text = QimNewContainer<XScreenText>();
    const XMath::XCoord2f at = {1, 2};
    const XMath::XColor4f colour = {0.25f, 0.5f, 0.75f, 1};
    EXPECT_EQ(text->AddLine("one", &at, 9, &colour), 0u);
    EXPECT_EQ(text->AddLine("two", &at, 10, &colour), 1u);
    EXPECT_STREQ(text->GetText()[1].c_str(), "two");
    EXPECT_EQ(text->GetFontSize()[1], 10);
    EXPECT_EQ(text->GetPosition()[0].y, 2.0f);
    EXPECT_EQ(text->GetColor()[1].b, 0.75f);
    text->ClearLines();
    EXPECT_EQ(text->GetText().GetCount(), 0u);
    EXPECT_EQ(text->GetPosition().GetCount() + text->GetFontSize().GetCount() + text->GetColor().GetCount(), 0u);
}

}  // namespace
