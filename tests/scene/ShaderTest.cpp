// Shaders, fonts and string tables, and the default traversal of shaders and stages.
#include <limits>
#include <string>
#include <vector>

#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XStringTable.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/scene/RecordingDrawAction.h"
#include "tests/scene/SceneTest.h"

namespace {

using Log = std::vector<std::string>;

// Builds small graphs of shaders, stages, fonts and string tables and checks reference counts, the
// bounds of glyph and string lookups, and the order of the default traversal. The traversal tests
// label their nodes through Named, link them, and compare the log that Walk returns with the
// expected leaves in order. Labels and log live in shared stores outside the fixture, so TearDown
// empties them after each test.
class Shaders : public SceneTest {
protected:
    void QueueSceneTestClasses() override { QueueRecordingActions(); }
    void TearDown() override
    {
        // Labels are filed under node addresses. A later test may get the same address for a new
        // node, which would then carry a stale label.
        Names().clear();
        SentLog().clear();
        SceneTest::TearDown();
    }
    template <class C>
    static QimPtr<C> Named(const char* name)
    {
        QimPtr<C> p;
        // Attributes and other containers come from different factory functions; the compile-time
        // test means only the one that fits C is instantiated.
        if constexpr (std::is_base_of_v<XAttribute, C>)
            p = QimPtr<C>(QimNewAttribute<C>());
        else
            p = QimPtr<C>(QimNewContainer<C>());
        Names()[p.get()] = name;
        return p;
    }
    // Runs the leaf-recording action on the node: what it logged.
    static Log Walk(XContainer* node, HRESULT expected = S_OK)
    {
        SentLog().clear();
        QimPtr<RecordingLeafAction> action(QimNewObject<RecordingLeafAction>());
        // A wrong result is recorded without stopping, so the log is still returned and the
        // caller's comparison shows how far the walk came.
        EXPECT_EQ(action->Apply(node), expected);
        Log log = SentLog();
        SentLog().clear();
        return log;
    }
    // A multi-texture font of two pages; page p has `glyphs` glyphs of width (p + 1) * 2 and
    // height 16.
    static QimPtr<XMultiTexFont> TwoPageFont(uint32_t glyphs)
    {
        QimPtr<XMultiTexFont> font(QimNewContainer<XMultiTexFont>());
        for (uint32_t p = 0; p < 2; ++p) {
            QimPtr<XMultiTexFontPage> page(QimNewContainer<XMultiTexFontPage>());
            XMath::XCoord2f* coords = page->m_CharCoords.MakeWritable(glyphs);
            XMath::XVector2f* sizes = page->m_CharSizes.MakeWritable(glyphs);
            for (uint32_t g = 0; g < glyphs; ++g) {
                coords[g] = {static_cast<float>(g), 0.0f};
                // Width grows by one per glyph, so a lookup that hits a neighbour gives a
                // different number: page 1, glyph 5 is 4 + 5 = 9 wide.
                sizes[g] = {(p + 1) * 2.0f + static_cast<float>(g), 16.0f};
            }
            // The font takes its own reference, which keeps the page alive when the local pointer
            // goes at the end of the pass.
            EXPECT_EQ(font->m_FontPages.Append(page.get()), S_OK);
        }
        return font;
    }
};

TEST_F(Shaders, NewShadersAreEmpty)
{
    QimPtr<XShader> shader(QimNewContainer<XShader>());
    EXPECT_EQ(shader->GetFlags(), 0u);
    // EXPECT_STREQ tells a null pointer from an empty string, so a nameless shader must still give
    // a readable name.
    EXPECT_STREQ(shader->GetName().c_str(), "");
    QimPtr<XSimpleShader> simple(QimNewContainer<XSimpleShader>());
    EXPECT_EQ(simple->m_TextureStages.GetCount(), 0u);
    EXPECT_EQ(simple->m_Attributes.GetCount(), 0u);
    QimPtr<XMultiTexShader> multi(QimNewContainer<XMultiTexShader>());
    EXPECT_EQ(multi->GetLayer1(), nullptr);
    EXPECT_EQ(multi->GetLayer2(), nullptr);
}

TEST_F(Shaders, SettingTheStoredLayerAgainKeepsItsCount)
{
    QimPtr<XTextureStage> stage(QimNewContainer<XTextureStage>());
    QimPtr<XMultiTexShader> shader(QimNewContainer<XMultiTexShader>());
    shader->SetLayer1(stage.get());
    // One reference is the test's own pointer, the other is the first layer's.
    EXPECT_EQ(stage->m_uRefCount, 2u);
    shader->SetLayer1(stage.get());
    EXPECT_EQ(stage->m_uRefCount, 2u);
    // Each layer counts for itself even when both hold the same stage, so destroying the shader
    // must give back two references: 3 falls to 1.
    shader->SetLayer2(stage.get());
    EXPECT_EQ(stage->m_uRefCount, 3u);
    shader = nullptr;
    EXPECT_EQ(stage->m_uRefCount, 1u);
}

TEST_F(Shaders, AFontReleasesEachPageOnceAndASharedPageSurvives)
{
    QimPtr<XMultiTexFontPage> shared(QimNewContainer<XMultiTexFontPage>());
    QimPtr<XMultiTexFont> a(QimNewContainer<XMultiTexFont>());
    QimPtr<XMultiTexFont> b(QimNewContainer<XMultiTexFont>());
    ASSERT_EQ(a->m_FontPages.Append(shared.get()), S_OK);
    ASSERT_EQ(b->m_FontPages.Append(shared.get()), S_OK);
    // One reference for the test and one for each font; each font that goes takes away exactly
    // one.
    EXPECT_EQ(shared->m_uRefCount, 3u);
    a = nullptr;
    EXPECT_EQ(shared->m_uRefCount, 2u);
    b = nullptr;
    EXPECT_EQ(shared->m_uRefCount, 1u);
}

TEST_F(Shaders, GlyphIdsNameAPageAndAGlyph)
{
    QimPtr<XMultiTexFont> font = TwoPageFont(8);
    struct Case {
        uint16_t id;
        bool found;
        uint32_t page, glyph;
    };
    // The high byte picks the page and the low byte the glyph: 0x0105 is page 1, glyph 5. With two
    // pages of eight glyphs, 0x0108 is one glyph too far and 0x0200 one page too far.
    const Case cases[] = {
        {0x0105, true, 1, 5},  {0x0000, true, 0, 0},    {0x0007, true, 0, 7},   {0x0108, false, 0, 0},
        {0x0200, false, 0, 0}, {0xEFFF, false, 0, 0},   {0xF000, false, 0, 0},  {0xFFFF, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts at values no case expects, so a lookup that reports success without filling in
        // the result fails.
        XGlyphRef ref = {99, 99};
        EXPECT_EQ(font->FindGlyph(c.id, &ref), c.found) << std::hex << c.id;
        if (c.found) {
            EXPECT_EQ(ref.uPage, c.page) << std::hex << c.id;
            EXPECT_EQ(ref.uGlyph, c.glyph) << std::hex << c.id;
        }
    }
    // Width in font units: CharSizes x over the font size 16 (page 0, entry 0, y).
    EXPECT_FLOAT_EQ(font->GetGlyphWidth(0x0105), (4.0f + 5.0f) / 16.0f);
    EXPECT_FLOAT_EQ(font->GetGlyphWidth(0x0003), (2.0f + 3.0f) / 16.0f);
    EXPECT_EQ(font->GetGlyphWidth(0xF000), 0.0f) << "no glyph adds nothing";
    EXPECT_EQ(font->GetGlyphWidth(0x0300), 0.0f);
    QimPtr<XMultiTexFont> empty(QimNewContainer<XMultiTexFont>());
    EXPECT_EQ(empty->GetGlyphWidth(0x0000), 0.0f) << "a font without pages has no size";
    // A cell without height, or with a size no file should hold, can be neither drawn nor
    // measured.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // NaN makes every ordered comparison false, so a plain test for "zero or less" would let it
    // through; infinity passes a test for "greater than zero". Each is tried in both width and
    // height.
    const XMath::XVector2f damaged[] = {{9, 0}, {9, -0.5f}, {-1, 16}, {nan, 16}, {9, nan}, {inf, 16}, {9, inf}};
    for (const XMath::XVector2f& size : damaged) {
        // Page 1, entry 5 is the glyph that 0x0105 names. Each pass overwrites the size left by
        // the one before.
        font->m_FontPages[1]->m_CharSizes.MakeWritable(8)[5] = size;
        XMath::XVector2f cell = {7, 7};
        EXPECT_FALSE(font->GetDrawableCell(0x0105, &cell)) << size.x << " " << size.y;
        EXPECT_EQ(font->GetGlyphWidth(0x0105), 0.0f) << size.x << " " << size.y;
    }
    XMath::XVector2f cell;
    // Glyph 4 sits beside the damaged entry and must still be usable, with width 4 + 4 = 8.
    ASSERT_TRUE(font->GetDrawableCell(0x0104, &cell));
    EXPECT_EQ(cell.x, 8.0f);
    EXPECT_EQ(cell.y, 16.0f);
}

TEST_F(Shaders, StringTableStringsStayInsideTheData)
{
    QimPtr<XStringTable> table(QimNewContainer<XStringTable>());
    const uint16_t text[] = {'H', 'i', 'Y', 'o', 'u'};
    std::copy(std::begin(text), std::end(text), table->m_StringData.MakeWritable(5));
    // Text has five units and no terminators. Entry 1 ends exactly at the end (2 + 3 = 5) and is
    // valid; entry 2 would end at 6. For entry 3, offset plus length wraps to 0 in 32 bits, so a
    // check on that sum alone would accept it.
    const uint32_t offsets[] = {0, 2, 4, 0xFFFFFFFFu};
    const uint16_t lengths[] = {2, 3, 2, 1};
    std::copy(std::begin(offsets), std::end(offsets), table->m_StringOffset.MakeWritable(4));
    std::copy(std::begin(lengths), std::end(lengths), table->m_StringLength.MakeWritable(4));
    struct Case {
        uint32_t index;
        std::u16string expected;
        bool found;
    };
    const Case cases[] = {{0, u"Hi", true}, {1, u"You", true}, {2, {}, false}, {3, {}, false}, {4, {}, false}};
    for (const Case& c : cases) {
        // A non-zero start shows that a failed lookup sets the length to zero, since the string
        // compared below is built from it.
        uint32_t length = 7;
        const uint16_t* s = table->GetString(c.index, &length);
        EXPECT_EQ(s != nullptr, c.found) << c.index;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(s ? s : text), length), c.expected) << c.index;
    }
}

TEST_F(Shaders, ASimpleShaderVisitsItsAttributesThenItsFirstStage)
{
    auto shader = Named<XSimpleShader>("shader");
    auto cull = Named<XCullFace>("cull");
    auto depth = Named<XDepthTest>("depth");
    auto first = Named<XTextureStage>("first");
    auto second = Named<XTextureStage>("second");
    auto gen1 = Named<XTextureMatrix>("gen1");
    auto gen2 = Named<XTextureMatrix>("gen2");
    first->SetTextureGen(gen1.get());
    // The second stage gets a generator too, so that visiting it would show up as an extra entry
    // in the log.
    second->SetTextureGen(gen2.get());
    ASSERT_EQ(shader->m_Attributes.Append(cull.get()), S_OK);
    ASSERT_EQ(shader->m_Attributes.Append(depth.get()), S_OK);
    ASSERT_EQ(shader->m_TextureStages.Append(first.get()), S_OK);
    ASSERT_EQ(shader->m_TextureStages.Append(second.get()), S_OK);
    EXPECT_EQ(Walk(shader.get()), (Log{"XCullFace cull", "XDepthTest depth", "XTextureMatrix gen1"}));
}

TEST_F(Shaders, FontsAndLayersAreWalkedInTheirOrder)
{
    auto image = Named<XImage>("image");
    auto map = Named<XTextureMap>("map");
    map->SetTexture(image.get());
    // The temporary pointer is gone after this statement; the label would expose the generator in
    // the log if the map's traversal reached it.
    map->SetTextureGen(Named<XTextureGen>("unseen").get());
    auto blend = Named<XBlendModeGL>("blend");

    auto layered = Named<XMultiTexShader>("layered");
    auto stage = Named<XTextureStage>("stage");
    stage->SetTextureGen(Named<XGenericTextureGen>("gen").get());
    ASSERT_EQ(layered->m_Attributes.Append(blend.get()), S_OK);
    layered->SetLayer1(stage.get());
    layered->SetLayer2(map.get());
    EXPECT_EQ(Walk(layered.get()), (Log{"XBlendModeGL blend", "XGenericTextureGen gen", "XImage image"}))
        << "a texture map visits its image, not its generator";

    QimPtr<XMultiTexFont> font = TwoPageFont(1);
    ASSERT_EQ(font->m_Attributes.Append(blend.get()), S_OK);
    // Page 0 is left without a texture, so the walk must pass over it and still reach the image
    // through page 1.
    font->m_FontPages[1]->SetTexture(map.get());
    EXPECT_EQ(Walk(font.get()), (Log{"XBlendModeGL blend", "XImage image"}));

    auto multi = Named<XMultiShader>("multi");
    auto one = Named<XSimpleShader>("one");
    auto two = Named<XSimpleShader>("two");
    ASSERT_EQ(one->m_Attributes.Append(blend.get()), S_OK);
    // Gives the second shader something to log, so that its absence below means it was not
    // visited.
    ASSERT_EQ(two->m_TextureStages.Append(map.get()), S_OK);
    ASSERT_EQ(multi->m_Shaders.Append(one.get()), S_OK);
    ASSERT_EQ(multi->m_Shaders.Append(two.get()), S_OK);
    EXPECT_EQ(Walk(multi.get()), (Log{"XBlendModeGL blend"})) << "only the first shader";

    auto stages = Named<XMultiTextureStage>("stages");
    ASSERT_EQ(stages->m_TextureStages.Append(stage.get()), S_OK);
    ASSERT_EQ(stages->m_TextureStages.Append(map.get()), S_OK);
    // Unlike a simple shader, which stops at its first stage, this container visits both of its
    // stages, in the order they were appended.
    EXPECT_EQ(Walk(stages.get()), (Log{"XGenericTextureGen gen", "XImage image"}));
}

}  // namespace
