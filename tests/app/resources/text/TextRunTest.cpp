// Text runs: glyph sprites laid out in line-height units with alignment, vertical offsets,
// symbols, shadows and colours; widths and hit tests; glyphs that cannot be drawn. The font is
// made by hand so every expected position follows from its cell sizes by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "src/app/resources/text/XTextRun.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/shading/XShader.h"
#include "tests/app/resources/ResourceTest.h"

namespace {

struct HandCell {
    float w, h;
    uint16_t code;
};

// Page 0: 'A' 10 x 20, 'B' 30 x 20, a star 20 x 20; page 1: 'C' 40 x 20 and a cell without
// height.
QimPtr<XMultiTexFont> HandFont()
{
    QimPtr<XMultiTexFont> font(QimNewContainer<XMultiTexFont>());
    const std::vector<std::vector<HandCell>> pages = {{{10, 20, 'A'}, {30, 20, 'B'}, {20, 20, 0x2605}},
                                                      {{40, 20, 'C'}, {40, 0, 'D'}}};
    for (const std::vector<HandCell>& cells : pages) {
        QimPtr<XMultiTexFontPage> page(QimNewContainer<XMultiTexFontPage>());
        const uint32_t n = static_cast<uint32_t>(cells.size());
        uint16_t* codes = page->m_CharacterMap.MakeWritable(n);
        XMath::XCoord2f* coords = page->m_CharCoords.MakeWritable(n);
        XMath::XVector2f* sizes = page->m_CharSizes.MakeWritable(n);
        for (uint32_t i = 0; i < n; ++i) {
            codes[i] = cells[i].code;
            coords[i] = {0, 0};
            sizes[i] = {cells[i].w, cells[i].h};
        }
        font->m_FontPages.Append(page.get());
    }
    return font;
}

constexpr uint16_t A = 0x0000, B = 0x0001, kStar = 0x0002, C = 0x0100, kFlat = 0x0101;

class TextRuns : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        font = HandFont();
        sprites = QimPtr<XMultiPageSpriteSet>(QimNewContainer<XMultiPageSpriteSet>());
        run.SetTarget(font.get(), sprites.get());
    }
    void TearDown() override
    {
        run.SetTarget(nullptr, nullptr);
        font = nullptr;
        sprites = nullptr;
        ResourceTest::TearDown();
    }
    std::vector<std::array<float, 2>> Positions()
    {
        std::vector<std::array<float, 2>> out;
        for (const XMath::XCoord3f& p : sprites->GetPosition()) out.push_back({p.x, p.y});
        return out;
    }

    QimPtr<XMultiTexFont> font;
    QimPtr<XMultiPageSpriteSet> sprites;
    XTextRun run;
};

// One line, glyphs left to right: half-widths 0.25 ('A'), 0.75 ('B'), 0.5 (star), 1 ('C').
TEST_F(TextRuns, AlignmentAndVerticalOffsets)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> glyphs;
        int32_t alignment;
        float sy;
        std::vector<std::array<float, 2>> positions;
    };
    const Case cases[] = {
        {"centred", {A, B}, 0, 1, {{-0.75f, 0}, {0.25f, 0}}},
        {"left", {A, B}, 4, 1, {{0.25f, 0}, {1.25f, 0}}},
        {"right", {A, B}, 8, 1, {{-1.75f, 0}, {-0.75f, 0}}},
        {"left wins over right", {A, B}, 12, 1, {{0.25f, 0}, {1.25f, 0}}},
        {"raised", {A, B}, 4 | 1, 1, {{0.25f, -0.5f}, {1.25f, -0.5f}}},
        {"lowered", {A, B}, 4 | 2, 1, {{0.25f, 0.5f}, {1.25f, 0.5f}}},
        {"both vertical bits: none", {A, B}, 4 | 3, 1, {{0.25f, 0}, {1.25f, 0}}},
        {"across pages", {B, C, A}, 4, 1, {{0.75f, 0}, {2.5f, 0}, {3.75f, 0}}},
        {"a symbol sits sy / 200 lower", {A, kStar}, 4 | 2, 40, {{0.25f, 0.5f}, {1.0f, 0.7f}}},
    };
    for (const Case& c : cases) {
        run.Glyphs() = c.glyphs;
        run.m_iAlignment = c.alignment;
        run.LayOut(1, c.sy, 1.2f, 1.3f);
        const uint32_t n = static_cast<uint32_t>(c.glyphs.size());
        ASSERT_EQ(sprites->GetFrameNumber().GetCount(), n) << c.name;
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(sprites->GetFrameNumber()[i], c.glyphs[i]) << c.name;
            EXPECT_FLOAT_EQ(sprites->GetPosition()[i].x, c.positions[i][0]) << c.name << " " << i;
            EXPECT_FLOAT_EQ(sprites->GetPosition()[i].y, c.positions[i][1]) << c.name << " " << i;
            EXPECT_EQ(sprites->GetPosition()[i].z, 0.0f);
            // The offsets leave the symbol shift out.
            EXPECT_FLOAT_EQ(run.GetGlyphOffsets()[i].x, c.positions[i][0]) << c.name;
            const int32_t vertical = c.alignment & 3;
            EXPECT_FLOAT_EQ(run.GetGlyphOffsets()[i].y, vertical == 1 ? -0.5f : vertical == 2 ? 0.5f : 0.0f) << c.name;
            EXPECT_EQ(sprites->GetSize()[i].x, run.GetGlyphHalfSizes()[i].x) << c.name;
            EXPECT_EQ(sprites->GetSize()[i].y, 0.5f) << c.name;
        }
        EXPECT_EQ(sprites->GetFirstGradientCharacter(), 0u);
        EXPECT_TRUE(sprites->IsChanged());
    }
    // Units of the first glyph's line height; the width over page 0's cell 0.
    run.Glyphs() = {A, B};
    EXPECT_FLOAT_EQ(run.GetUnscaledWidth(), 2.0f);
}

// Shadow copies of glyph i at sprites i, n + i, 2n + i, 3n + i (offset by +-dx, +-dy), the glyph
// itself at 4n + i; the offsets follow from the scale and the descriptor's shadow offsets.
TEST_F(TextRuns, ShadowCopiesAndTheirOffsets)
{
    struct Case {
        float sx, sy, dx, dy;
    };
    const Case cases[] = {
        {0, 0, 0.01f, 0.01f},
        {10, 0, 0.12f, 0.01f},
        {40, 0, 0.05f, 0.015f},
        {10, 10, 0.12f, 0.13f},
        {25, 25, 0.048f + 0.02f, 0.052f + 0.019f},
        {30, 30, 0.04f + 0.02f, 1.3f / 30 + 0.019f + 0.004f},
        {0, 20, 0.01f, 0.065f},
    };
    const XMath::XColor4ub shadow = {1, 2, 3, 4}, text = {200, 201, 202, 203};
    run.m_bShadowMode = true;
    run.m_ShadowColour = shadow;
    run.m_TextColour = text;
    run.m_iAlignment = 4;
    run.Glyphs() = {A, B, C};
    const float centres[3] = {0.25f, 1.25f, 3.0f};
    for (const Case& c : cases) {
        run.LayOut(c.sx, c.sy, 1.2f, 1.3f);
        ASSERT_EQ(sprites->GetFrameNumber().GetCount(), 15u);
        ASSERT_EQ(sprites->GetColor().GetCount(), 15u);
        for (uint32_t i = 0; i < 3; ++i) {
            const float x = centres[i];
            const float expected[5][2] = {{x + c.dx, c.dy}, {x - c.dx, c.dy}, {x + c.dx, -c.dy}, {x - c.dx, -c.dy}, {x, 0}};
            for (uint32_t k = 0; k < 5; ++k) {
                EXPECT_FLOAT_EQ(sprites->GetPosition()[k * 3 + i].x, expected[k][0]) << c.sx << " " << c.sy << " " << k;
                EXPECT_FLOAT_EQ(sprites->GetPosition()[k * 3 + i].y, expected[k][1]) << c.sx << " " << c.sy << " " << k;
                EXPECT_EQ(sprites->GetFrameNumber()[k * 3 + i], run.Glyphs()[i]);
            }
        }
        for (uint32_t s = 0; s < 15; ++s) {
            const XMath::XColor4ub want = s < 12 ? shadow : text, got = sprites->GetColor()[s];
            EXPECT_EQ((std::array<int, 4>{got.r, got.g, got.b, got.a}), (std::array<int, 4>{want.r, want.g, want.b, want.a})) << s;
        }
        EXPECT_EQ(sprites->GetFirstGradientCharacter(), 12u);
    }
}

TEST_F(TextRuns, ColourParts)
{
    run.Glyphs() = {A, B};
    run.m_TextColour = {9, 9, 9, 9};
    // Without a shadow a colour array of any length but 1 or n goes back to the text colour;
    // so does an empty one, or the text would show white whatever its colour.
    for (uint32_t before : {0u, 3u}) {
        sprites->GetColor().MakeWritable(before);
        run.LayOut(1, 1, 0, 0);
        ASSERT_EQ(sprites->GetColor().GetCount(), 1u) << before;
        EXPECT_EQ(sprites->GetColor()[0].r, 9);
    }
    std::fill_n(sprites->GetColor().MakeWritable(2), 2, XMath::XColor4ub{5, 5, 5, 5});
    run.LayOut(1, 1, 0, 0);
    EXPECT_EQ(sprites->GetColor().GetCount(), 2u) << "one colour per glyph stays";

    uint32_t count = 7;
    EXPECT_EQ(run.GetShadowColours(&count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(run.ApplyShadowColour());
    XMath::XColor4ub* glyphs = run.GetGlyphColours(&count);
    ASSERT_TRUE(glyphs);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(glyphs, sprites->GetColor().GetData());
    run.m_TextColour = {7, 7, 7, 7};
    run.ApplyTextColour();
    EXPECT_EQ(sprites->GetColor().GetCount(), 1u);
    EXPECT_EQ(sprites->GetColor()[0].r, 7);

    run.m_bShadowMode = true;
    run.m_ShadowColour = {1, 1, 1, 1};
    XMath::XColor4ub* shadows = run.GetShadowColours(&count);
    ASSERT_TRUE(shadows);
    EXPECT_EQ(count, 8u);
    EXPECT_EQ(sprites->GetColor().GetCount(), 10u);
    EXPECT_TRUE(run.ApplyShadowColour());
    run.m_TextColour = {3, 3, 3, 3};
    run.ApplyTextColour();
    glyphs = run.GetGlyphColours(&count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(glyphs, sprites->GetColor().GetData() + 8);
    for (uint32_t s = 0; s < 10; ++s) EXPECT_EQ(sprites->GetColor()[s].r, s < 8 ? 1 : 3) << s;
}

TEST_F(TextRuns, HitTestsFindTheGlyphUnderX)
{
    EXPECT_EQ(run.GetCharIndexAt(0.0f), 0u) << "empty";
    run.Glyphs() = {A, B, A};
    // Right edges from the left edge: 0.5, 2.0, 2.5 whatever the alignment.
    for (int32_t alignment : {0, 4, 8}) {
        run.m_iAlignment = alignment;
        run.LayOut(1, 1, 0, 0);
        struct Case {
            float x;
            uint32_t index;
        };
        for (const Case& c : {Case{-1, 0}, Case{0.49f, 0}, Case{0.5f, 1}, Case{1.99f, 1}, Case{2.0f, 2}, Case{2.49f, 2},
                              Case{2.5f, 3}, Case{100, 3}})
            EXPECT_EQ(run.GetCharIndexAt(c.x), c.index) << alignment << " " << c.x;
    }
}

// No glyph, a page or cell the font lacks, a cell without height: 0 units wide, drawn as
// nothing, and no position is infinite even when such a glyph comes first.
TEST_F(TextRuns, GlyphsThatCannotBeDrawn)
{
    run.m_iAlignment = 4;
    run.Glyphs() = {kFlat, 0xF000, A, 0x0105, 0x0500, B, 0xFFFF};
    run.LayOut(1, 1, 0, 0);
    const std::vector<std::array<float, 2>> expected = {{0, 0},     {0, 0},     {0.25f, 0}, {0.5f, 0},
                                                        {0.5f, 0}, {1.25f, 0}, {2.0f, 0}};
    EXPECT_EQ(Positions(), expected);
    for (uint32_t i : {0u, 1u, 3u, 4u, 6u}) EXPECT_EQ(sprites->GetSize()[i].x, 0.0f) << i;
    EXPECT_FLOAT_EQ(run.GetUnscaledWidth(), 2.0f);

    // A font without pages, and one whose every cell lacks height.
    for (int variant = 0; variant < 2; ++variant) {
        if (variant == 0) {
            font->m_FontPages.Remove(0, 2);
        } else {
            font = HandFont();
            run.SetTarget(font.get(), sprites.get());
            for (uint32_t p = 0; p < 2; ++p)
                for (XMath::XVector2f* s = font->m_FontPages[p]->m_CharSizes.MakeWritable(font->m_FontPages[p]->m_CharSizes.GetCount());
                     s != font->m_FontPages[p]->m_CharSizes.end(); ++s)
                    s->y = -1.0f / 256.0f;
        }
        run.m_iAlignment = 0;
        run.Glyphs() = {A, B, C};
        run.LayOut(1, 1, 0, 0);
        for (const XMath::XCoord3f& p : sprites->GetPosition()) {
            EXPECT_EQ(p.x, 0.0f) << variant;
            EXPECT_TRUE(std::isfinite(p.y)) << variant;
        }
        EXPECT_EQ(run.GetUnscaledWidth(), 0.0f) << variant;
        EXPECT_EQ(run.GetCharIndexAt(0.0f), 3u) << variant;
    }
}

// Without a font or sprites nothing is drawn, every glyph stays at 0 and a hit test stays within
// the text; a reset run keeps nothing of its last layout.
TEST_F(TextRuns, WithoutATargetAndAfterAReset)
{
    run.Glyphs() = {A, B, C};
    run.m_iAlignment = 4;
    run.LayOut(1, 1, 0, 0);
    EXPECT_EQ(run.GetCharIndexAt(1.0f), 1u);
    run.SetTarget(nullptr, sprites.get());
    run.Glyphs() = {A};
    run.LayOut(1, 1, 0, 0);
    ASSERT_EQ(run.GetGlyphOffsets().size(), 1u);
    EXPECT_EQ(run.GetGlyphOffsets()[0].x, 0.0f);
    EXPECT_EQ(run.GetCharIndexAt(100.0f), 1u) << "never past the glyphs";
    run.Reset();
    EXPECT_TRUE(run.Glyphs().empty());
    EXPECT_TRUE(run.GetGlyphOffsets().empty());
    EXPECT_EQ(run.GetFont(), nullptr);
    EXPECT_EQ(run.GetSprites(), nullptr);
    EXPECT_EQ(run.GetCharIndexAt(1.0f), 0u);
}

TEST_F(TextRuns, AnEmptyTextHasNoSprites)
{
    run.Glyphs() = {A, B};
    run.m_bShadowMode = true;
    run.LayOut(1, 1, 1.2f, 1.3f);
    sprites->SetChanged(false);
    run.Glyphs().clear();
    run.LayOut(1, 1, 1.2f, 1.3f);
    EXPECT_EQ(sprites->GetFrameNumber().GetCount(), 0u);
    EXPECT_EQ(sprites->GetPosition().GetCount(), 0u);
    EXPECT_EQ(sprites->GetSize().GetCount(), 0u);
    EXPECT_EQ(sprites->GetEnable().GetCount(), 0u);
    EXPECT_TRUE(run.GetGlyphOffsets().empty());
    EXPECT_EQ(run.GetUnscaledWidth(), 0.0f);
    EXPECT_TRUE(sprites->IsChanged()) << "the old sprites must go from the screen";
}

}  // namespace
