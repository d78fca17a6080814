// Text instances from the fixture font's bundle: their graph in the scene bin, the layout of a
// case table of texts, one layout for several changes in a frame, layouts during the manager's
// update, colours, hit tests, refused text and the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "src/app/resources/text/XTextInstance.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "tests/app/resources/ResourceTest.h"
#include "tests/support/TestFont.h"

namespace {

// An updatable that runs a step inside the manager's update.
class StepInUpdate : public XGraphBasedInstance {
public:
    // The base initialisation is called here because the test builds the object on its stack
    // instead of getting it from the manager.
    explicit StepInUpdate(std::function<void()> step) : m_step(std::move(step)) { XResourceInstance::Initialise(nullptr, 0, 0); }
    uint32_t GetKind() override { return kResourceNull; }
    const char* GetClassName() override { return "StepInUpdate"; }
    HRESULT Update(float) override
    {
        m_step();
        return S_OK;
    }
    uint8_t GetSectionId() override { return 0; }

protected:
    HRESULT Recycle() override { return S_OK; }

private:
    std::function<void()> m_step;
};

// Loads the fixture font and makes one instance in scene bin 4 from a pool of three, so two more
// can be made before the pool is empty.
class TextInstances : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // The pool size has to be set before Initialise; the tests count on exactly three
        // instances.
        ASSERT_EQ(grm->SetPoolSize(kResourceText, 3), S_OK);
        cull = NewCullSort();
        ASSERT_EQ(grm->Initialise(cull), S_OK);
        ASSERT_EQ(LoadMemory("TestFont.bdl", ReadTestFontBytes()), S_OK);
        descriptor = static_cast<XTextDescriptor*>(grm->FindDescriptor("TestFont"));
        ASSERT_TRUE(descriptor);
        ASSERT_EQ(grm->CreateInstance("TestFont", handle.Receive(), 4, 0), S_OK);
        text = static_cast<XTextInstance*>(handle.get());
        sprites = text->GetRun().GetSprites();
        font = descriptor->GetTextFont();
    }
    void TearDown() override
    {
        // The instance goes back before the manager shuts down. A test may have cleared the handle
        // already; clearing it twice does no harm.
        handle = nullptr;
        grm->Shutdown();
        cull = nullptr;
        ResourceTest::TearDown();
    }
    // Half-width of a glyph in line heights: its cell width over twice its height.
    float Half(uint16_t glyph) const
    {
        // The high byte of a glyph number selects the page and the low byte the cell: 0x0101 is
        // cell 1 of page 1.
        const XMath::XVector2f cell = font->m_FontPages[glyph >> 8]->m_CharSizes[glyph & 0xFF];
        // A line is one unit high, so a cell 0.125 wide and 0.25 high is 0.5 wide in line units
        // and its half-width is 0.25.
        return cell.x / (2 * cell.y);
    }
    // Centres of the glyphs laid out left to right from 0, then moved as the alignment says.
    std::vector<float> Centres(const std::vector<uint16_t>& glyphs, int32_t alignment) const
    {
        std::vector<float> centres;
        float x = 0;
        for (uint16_t g : glyphs) {
            // Half a width before the centre and half after it set the glyphs edge to edge:
            // half-widths 0.25 and 0.5 give centres at 0.25 and 1.0 and a total width of 1.5.
            x += Half(g);
            centres.push_back(x);
            x += Half(g);
        }
        // Bit 4 keeps the text starting at 0, bit 8 makes it end there, and neither centres it: a
        // width of 1.5 is shifted by 0, -1.5 or -0.75.
        const float shift = (alignment & 4) ? 0 : (alignment & 8) ? -x : -x / 2;
        for (float& c : centres) c += shift;
        return centres;
    }

    QimPtr<IXCullSortAction> cull;
    XTextDescriptor* descriptor = nullptr;
    // The only reference that keeps the instance alive. The raw pointers text and sprites belong
    // to it and must not be used once it is released.
    QimPtr<IXResourceInstance> handle;
    XTextInstance* text = nullptr;
    XMultiPageSpriteSet* sprites = nullptr;
    XMultiTexFont* font = nullptr;
};

TEST_F(TextInstances, AnInstanceHasItsOwnShapeAndSpritesInTheSceneBin)
{
    EXPECT_EQ(GroupsIn(4), std::vector<std::string>{"Instance-TestFont"});
    XGroup* root = text->GetRoot();
    ASSERT_EQ(root->GetChildren().GetCount(), 1u);
    XShape* shape = text->GetShape();
    EXPECT_EQ(root->GetChildren()[0], shape);
    EXPECT_NE(shape, descriptor->GetTextShape()) << "a copy of the template";
    // Since the shader is shared, the render switches of the descriptor, which put attributes into
    // its font, reach all instances made from it.
    EXPECT_EQ(shape->GetShader(), font) << "sharing the font";
    EXPECT_EQ(shape->GetGeometry(), sprites);
    EXPECT_NE(sprites, descriptor->GetTextShape()->GetGeometry());
    EXPECT_EQ(sprites->GetRenderHints(), 0u);
    EXPECT_EQ(text->GetRun().m_TextColour.r, 255);
    EXPECT_EQ(text->GetRun().m_ShadowColour.a, 255);
    EXPECT_FALSE(text->GetShadowMode());
    EXPECT_EQ(text->GetKind(), kResourceText);
    EXPECT_STREQ(text->GetClassName(), "XTextInstance");
    EXPECT_TRUE(text->IsAnimFinished());
    text->SetTag(0xBEEF);
    EXPECT_EQ(text->GetTag(), 0xBEEFu);
    EXPECT_EQ(grm->GetDescriptorClass(kResourceText), XTextDescriptor::GetClassObject());

    // The pool of three hands out two more, then refuses; the caller's pointer stays.
    QimPtr<IXResourceInstance> b, c, d;
    ASSERT_EQ(grm->CreateInstance("TestFont", b.Receive(), 255, 0), S_OK);
    ASSERT_EQ(grm->CreateInstance("TestFont", c.Receive(), 255, 0), S_OK);
    EXPECT_EQ(descriptor->GetInstanceCount(), 3u);
    EXPECT_EQ(grm->CreateInstance("TestFont", d.Receive(), 255, 0), E_FAIL);
    EXPECT_EQ(d.get(), nullptr);
    // The position is a cursor: NextInstance moves it on and makes it negative after the last
    // instance, which ends the loop.
    int32_t position = descriptor->FindFirstInstance();
    uint32_t found = 0;
    while (position >= 0) found += descriptor->NextInstance(&position) != nullptr;
    EXPECT_EQ(found, 3u);
    // Clearing a handle gives the instance back at once, with no update in between: the count
    // drops from 3 to 1 and two are free again.
    b = nullptr;
    c = nullptr;
    EXPECT_EQ(descriptor->GetInstanceCount(), 1u);
    EXPECT_EQ(grm->GetFreeInstances(kResourceText), 2u);
}

TEST_F(TextInstances, TextsLaidOutInTheFixtureFont)
{
    // Each value is page times 256 plus cell. The question mark's glyph also stands in for
    // characters that the font lacks, as the "not in the font" case shows.
    const uint16_t kA = 0x0002, kB = 0x0003, kO = 0x0010, kP = 0x0100, kStar = 0x0101, kQuestion = 0x0001;
    struct Case {
        const char* name;
        const char* utf8;
        int32_t alignment;
        bool shadow;
        std::vector<uint16_t> glyphs;
    };
    // An alignment joins a horizontal part, 4 for left or 8 for right, with a vertical part, 1 for
    // raised or 2 for lowered. Zero in either part centres the text in that direction.
    const Case cases[] = {
        {"centred", "AB", 0, false, {kA, kB}},
        {"left", "AB", 4, false, {kA, kB}},
        {"right", "AB", 8, false, {kA, kB}},
        {"raised", "OP", 4 | 1, false, {kO, kP}},
        {"lowered", "OP", 8 | 2, false, {kO, kP}},
        {"two pages and a symbol", "A\xE2\x98\x85P", 0, false, {kA, kStar, kP}},
        {"not in the font", "Az\xC3\xA9", 4, false, {kA, kQuestion, kQuestion}},
        {"shadow", "AB", 0, true, {kA, kB}},
    };
    // Different x and y scales make a mix-up of the two axes show in the shadow offsets below.
    const XMath::XVector3f scale = {10, 20, 1};
    ASSERT_EQ(text->SetScale(&scale, 0), S_OK);
    for (const Case& c : cases) {
        ASSERT_EQ(text->SetTextUTF8(c.utf8), S_OK) << c.name;
        ASSERT_EQ(text->SetAlignment(c.alignment), S_OK);
        ASSERT_EQ(text->SetShadowMode(c.shadow), S_OK);
        ASSERT_EQ(grm->Update(0.02f), S_OK);
        EXPECT_FALSE(text->IsRebuildPending());
        EXPECT_EQ(text->GetRun().Glyphs(), c.glyphs) << c.name;
        // A shadow is four shifted copies of the text plus the text itself, so "AB" takes 2 * 5 =
        // 10 sprites instead of 2.
        const uint32_t n = static_cast<uint32_t>(c.glyphs.size()), copies = c.shadow ? 5 : 1;
        ASSERT_EQ(sprites->GetFrameNumber().GetCount(), n * copies) << c.name;
        const std::vector<float> centres = Centres(c.glyphs, c.alignment);
        const int32_t vertical = c.alignment & 3;
        // Raised is -0.5 and lowered +0.5, half a line height either way.
        const float v = vertical == 1 ? -0.5f : vertical == 2 ? 0.5f : 0.0f;
        // Shadow offsets at scale (10, 20): x 1.2 / 10, y 1.3 / 20.
        const float dx = c.shadow ? 0.12f : 0.0f, dy = c.shadow ? 0.065f : 0.0f;
        // The four shadow copies come first, one per diagonal, and the text itself last and
        // unshifted. Dividing by the scale keeps the shadow's distance the same at any size: 0.12
        // * 10 is 1.2 again once scaled.
        const float offsets[5][2] = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}, {0, 0}};
        for (uint32_t k = 0; k < copies; ++k) {
            const float* o = c.shadow ? offsets[k] : offsets[4];
            for (uint32_t i = 0; i < n; ++i) {
                // Sprites are stored copy by copy: with two glyphs, glyph 1 of the third copy is
                // sprite 2 * 2 + 1 = 5.
                const uint32_t s = k * n + i;
                // The star is moved by a further 0.1 on y; letters get no such shift.
                const float symbol = c.glyphs[i] == kStar ? 20.0f / 200 : 0.0f;
                EXPECT_EQ(sprites->GetFrameNumber()[s], c.glyphs[i]) << c.name << " " << s;
                EXPECT_FLOAT_EQ(sprites->GetPosition()[s].x, centres[i] + o[0]) << c.name << " " << s;
                EXPECT_FLOAT_EQ(sprites->GetPosition()[s].y, v + o[1] + symbol) << c.name << " " << s;
                // Sprite sizes are half extents, so the width here is the half-width and the
                // height 0.5 for a line of 1.
                EXPECT_FLOAT_EQ(sprites->GetSize()[s].x, Half(c.glyphs[i])) << c.name << " " << s;
                EXPECT_EQ(sprites->GetSize()[s].y, 0.5f);
            }
        }
        // Glyphs left to right, one line.
        for (uint32_t i = 1; i < n; ++i) EXPECT_GT(centres[i], centres[i - 1]);
    }
    // Widths over the height of page 0's cell 0 (all cells are one height).
    ASSERT_EQ(text->SetTextUTF8("AB"), S_OK);
    // The half-widths are doubled to full widths; GetWidth then multiplies by the x scale of 10,
    // which gives the factor 20 below.
    EXPECT_FLOAT_EQ(text->GetUnscaledWidth(), 2 * (Half(kA) + Half(kB)));
    EXPECT_FLOAT_EQ(text->GetWidth(), 20 * (Half(kA) + Half(kB)));
    EXPECT_FLOAT_EQ(text->GetUnscaledWidth(), descriptor->GetTextWidth("AB"));
}

TEST_F(TextInstances, SeveralChangesInOneFrameGiveOneLayout)
{
    ASSERT_EQ(text->SetTextUTF8("A"), S_OK);
    ASSERT_EQ(text->SetTextUTF8("BA"), S_OK);
    ASSERT_EQ(text->SetAlignment(4), S_OK);
    ASSERT_EQ(text->SetTextUTF8("PO"), S_OK);
    EXPECT_TRUE(text->IsRebuildPending());
    EXPECT_EQ(sprites->GetFrameNumber().GetCount(), 0u) << "nothing laid out yet";
    // The counter of the position array goes up by one with each layout, which makes it a count of
    // layouts.
    const uint16_t writes = sprites->GetPosition().GetArray()->GetWriteCounter();
    ASSERT_EQ(grm->Update(0.02f), S_OK);
    EXPECT_EQ(sprites->GetPosition().GetArray()->GetWriteCounter(), writes + 1) << "one layout";
    // Only the last text is laid out; "A" and "BA" never reach the sprites.
    EXPECT_EQ(text->GetRun().Glyphs(), (std::vector<uint16_t>{0x0100, 0x0010}));
    EXPECT_FLOAT_EQ(sprites->GetPosition()[0].x, Half(0x0100));
    EXPECT_FALSE(text->IsRebuildPending());
    ASSERT_EQ(grm->Update(0.02f), S_OK);
    EXPECT_EQ(sprites->GetPosition().GetArray()->GetWriteCounter(), writes + 1) << "nothing to do";

    // Unchanged switches request nothing; a changed scale waits for the next update.
    ASSERT_EQ(text->SetAlignment(4), S_OK);
    ASSERT_EQ(text->SetShadowMode(false), S_OK);
    const XMath::XVector3f one = {1, 1, 1}, two = {2, 2, 1};
    // The instance is at scale 1 already, so setting it again is no change.
    ASSERT_EQ(text->SetScale(&one, 0), S_OK);
    EXPECT_FALSE(text->IsRebuildPending());
    ASSERT_EQ(text->SetScale(&two, 0), S_OK);
    EXPECT_TRUE(text->IsRebuildPending());
    // A hit test lays a pending change out first: x is in scaled units.
    EXPECT_EQ(text->GetCharIndexAt(2 * (2 * Half(0x0100)) - 0.01f), 0u);
    EXPECT_FALSE(text->IsRebuildPending());
    // 'P' is 2 * Half wide and the scale is 2, so its right edge lies at 2 * (2 * Half): 0.01
    // before it is still glyph 0, 0.01 after it is glyph 1.
    EXPECT_EQ(text->GetCharIndexAt(2 * (2 * Half(0x0100)) + 0.01f), 1u);
    // Past the end the result is the number of glyphs, one more than the last valid index, so
    // check it before using it as an index.
    EXPECT_EQ(text->GetCharIndexAt(1000.0f), 2u);
}

TEST_F(TextInstances, ChangesDuringTheManagersUpdateAreLaidOutAtOnce)
{
    const XMath::XVector3f two = {2, 2, 1};
    // The lambda runs from inside grm->Update, through the updatable registered below, and its
    // checks see the state in the middle of that update.
    StepInUpdate step([&] {
        EXPECT_EQ(text->SetTextUTF8("AB"), S_OK);
        EXPECT_EQ(sprites->GetFrameNumber().GetCount(), 2u) << "at once";
        EXPECT_FALSE(text->IsRebuildPending());
        // A new scale inside the update waits, and is not registered either.
        EXPECT_EQ(text->SetScale(&two, 0), S_OK);
        EXPECT_FALSE(text->IsRebuildPending());
    });
    ASSERT_EQ(grm->AddUpdatable(&step), S_OK);
    ASSERT_EQ(grm->Update(0.02f), S_OK);
    // The step lives on this test's stack, so it has to be taken off before the function returns;
    // TearDown still calls into the manager afterwards.
    ASSERT_EQ(grm->RemoveUpdatable(&step), S_OK);
    EXPECT_EQ(text->GetRun().Glyphs().size(), 2u);
}

TEST_F(TextInstances, ColoursShadowsAndRefusedText)
{
    ASSERT_EQ(text->SetTextUTF8("ABC"), S_OK);
    ASSERT_EQ(text->SetColour({10, 20, 30, 40}), S_OK);
    ASSERT_EQ(sprites->GetColor().GetCount(), 1u) << "one colour for all sprites";
    EXPECT_EQ(sprites->GetColor()[0].g, 20);
    // An alpha of 0 returns E_FAIL but still takes effect: further down, the same call is what
    // switches an existing shadow off.
    EXPECT_EQ(text->SetShadowColour({1, 2, 3, 0}), E_FAIL) << "alpha 0: no shadow";
    EXPECT_FALSE(text->GetShadowMode());
    // Setting a visible shadow colour turns shadow mode on by itself; SetShadowMode isn't needed.
    ASSERT_EQ(text->SetShadowColour({1, 2, 3, 200}), S_OK);
    EXPECT_TRUE(text->GetShadowMode());
    ASSERT_EQ(grm->Update(0.02f), S_OK);
    // Three glyphs in five copies make 15 sprites: 0 to 11 are shadow, 12 to 14 the text. With a
    // shadow each sprite needs a colour of its own, so the single shared colour grows to 15
    // entries.
    ASSERT_EQ(sprites->GetFrameNumber().GetCount(), 15u);
    ASSERT_EQ(sprites->GetColor().GetCount(), 15u);
    for (uint32_t s = 0; s < 15; ++s) EXPECT_EQ(sprites->GetColor()[s].r, s < 12 ? 1 : 10) << s;
    // The first sprite that belongs to the text and not to its shadow: 4 * 3 = 12.
    EXPECT_EQ(sprites->GetFirstGradientCharacter(), 12u);
    // A new text colour is written straight into the sprites, with no update in between, and
    // leaves the 12 shadow entries alone.
    ASSERT_EQ(text->SetColour({50, 50, 50, 50}), S_OK);
    for (uint32_t s = 0; s < 15; ++s) EXPECT_EQ(sprites->GetColor()[s].r, s < 12 ? 1 : 50) << s;
    EXPECT_EQ(text->SetShadowColour({0, 0, 0, 0}), E_FAIL);
    ASSERT_EQ(grm->Update(0.02f), S_OK);
    EXPECT_EQ(sprites->GetFrameNumber().GetCount(), 3u);

    // Text that is not UTF-8: refused, the old text kept and nothing requested.
    for (const char* bad : {"A\xFF", "A\xE2\x98", "\x80", "\xF0\x9F\x98\x80"}) {
        // The inputs are an invalid byte, a sequence cut short, a lone continuation byte and
        // U+1F600. The last is well-formed UTF-8 but doesn't fit into one 16-bit unit, so it is
        // refused as well.
        EXPECT_EQ(text->SetTextUTF8(bad), E_FAIL) << bad;
        EXPECT_EQ(text->GetRun().Glyphs().size(), 3u);
        EXPECT_FALSE(text->IsRebuildPending());
    }
    EXPECT_EQ(text->SetTextUTF8(nullptr), E_FAIL);
    // Into the caller's buffer.
    uint16_t buffer[8] = {};
    // The buffer receives 16-bit units and a closing zero: two characters fill three entries, so
    // it needs room for one more than the text has.
    ASSERT_EQ(text->SetTextUTF8("P\xE2\x98\x85", buffer), S_OK);
    EXPECT_EQ((std::vector<uint16_t>(buffer, buffer + 3)), (std::vector<uint16_t>{'P', 0x2605, 0}));
    // 8-bit text through the ASCII map, UTF-16 above 255 through the character map.
    ASSERT_EQ(text->SetTextBytes("AP\xE9"), S_OK);
    EXPECT_EQ(text->GetRun().Glyphs(), (std::vector<uint16_t>{0x0002, 0x0100, 0x0001}));
    // No length is passed, so the closing zero is what ends the text.
    const uint16_t units[] = {'B', 0x2605, 0x2606, 0};
    ASSERT_EQ(text->SetTextUTF16(units), S_OK);
    EXPECT_EQ(text->GetRun().Glyphs(), (std::vector<uint16_t>{0x0003, 0x0101, 0x0001}));
    // An empty text: no sprites, no width.
    ASSERT_EQ(text->SetTextUTF8(""), S_OK);
    ASSERT_EQ(grm->Update(0.02f), S_OK);
    EXPECT_EQ(sprites->GetFrameNumber().GetCount(), 0u);
    EXPECT_EQ(text->GetWidth(), 0.0f);
    // With no glyphs each position is past the end, and the glyph count returned for that is 0.
    EXPECT_EQ(text->GetCharIndexAt(5.0f), 0u);
}

TEST_F(TextInstances, ReleasingAPendingInstanceTakesItOffTheUpdates)
{
    ASSERT_EQ(text->SetTextUTF8("AB"), S_OK);
    EXPECT_TRUE(text->IsRebuildPending());
    // This drops the only reference while a layout is still pending. The instance has to leave the
    // scene bin, the pool's used list and the manager's updates together; left in the updates, it
    // would be laid out after its release.
    handle = nullptr;
    EXPECT_TRUE(GroupsIn(4).empty());
    EXPECT_EQ(grm->GetFreeInstances(kResourceText), 3u);
    ASSERT_EQ(grm->Update(0.02f), S_OK);  // would touch the released instance otherwise
    EXPECT_EQ(grm->RemoveUpdatable(text), E_FAIL) << "no longer registered";
}

}  // namespace
