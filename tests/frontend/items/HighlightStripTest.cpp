// The highlight strips on a bare sprite set: the option strip's slides and their timers, the
// pulse that waits for them, the inactive look and the box laid out by hand; the text strip's
// rows (mirrored and not), its frames and its flash.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/framework/items/OptionItemHighlight.h"
#include "frontend/framework/items/TextItemHighlight.h"
#include "tests/frontend/items/MenuItemTest.h"

namespace {

constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};

class Strips : public MenuItemTest {
protected:
    void SetUp() override
    {
        MenuItemTest::SetUp();
        ASSERT_EQ(grm->CreateInstance("festuff", held.Receive(), 255, 0), S_OK);
        sprites = static_cast<XSpriteSetInstance*>(held.get());
    }
    void TearDown() override
    {
        held = nullptr;
        MenuItemTest::TearDown();
    }
    float X(uint32_t i) const { return sprites->GetPositionArrayConst()[i].x; }

    QimPtr<IXResourceInstance> held;
    XSpriteSetInstance* sprites = nullptr;
};

// Arrows at x -40 and 40, height 10: g = 8, so an arrow's half width is 25/37 x 8 = 5.4054 and a
// slide moves it by half that, 2.7027.
TEST_F(Strips, APressSlidesForNineHundredFiftyMsUntilItsReleaseCutsItTo150)
{
    OptionItemHighlight strip;
    strip.Init(sprites, {-40, 2, 0}, {40, 2, 0}, true, true);
    strip.SetPressed(true, false, false);
    struct Frame {
        uint32_t now;
        bool held;
        uint32_t timer;
        float leftX;
    };
    const Frame frames[] = {
        {5000, true, 950, -40.0f},      // no elapsed time at the first update; no size yet to slide by
        {5020, true, 930, -42.702703f}, // still held: restarted at 950, less 20
        {5100, false, 70, -42.702703f}, // released: 150, less 80
        {5200, false, 0, -40.0f},       // 100 ms more ends it
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.now);
        if (f.now != 5000) strip.SetPressed(f.held, false, false);
        strip.Update(f.now, kWhite, true, 10.0f);
        EXPECT_EQ(strip.m_uLeftTimer, f.timer);
        EXPECT_NEAR(X(0), f.leftX, 1e-4);
        EXPECT_EQ(X(1), 40.0f);
    }
    // Sliding (also in the frame that ends the slide), neither arrow breathes: g stays 8; once
    // both rest it is 8 + cos(now / 150).
    EXPECT_EQ(sprites->GetSizeArray()[1].y, 8.0f);
    strip.SetPressed(false, false, false);
    strip.Update(5240, kWhite, true, 10.0f);
    EXPECT_NEAR(sprites->GetSizeArray()[1].y, 8.0f + std::cos(5240.0f / 150.0f), 1e-4);
    strip.SetPressed(false, true, false);
    strip.Update(5220, kWhite, true, 10.0f);
    EXPECT_EQ(sprites->GetSizeArray()[0].y, 8.0f);
    EXPECT_NEAR(sprites->GetSizeArray()[0].x, -5.4054054f, 1e-4) << "the left arrow is drawn mirrored";
    EXPECT_EQ(sprites->GetSizeArray()[1].y, 8.0f);
}

// Inactive: no pulse, so the box is 1.8 x 10 = 18 high and 80 - 1.8 x 8 = 65.6 wide; k = 18/37
// gives corners v = 4.3784, a bottom row b = 4.8649 and a middle row m = 8.7568.
TEST_F(Strips, AnInactiveStripIsGreyAndStillAndItsBoxIsLaidOutByTheSlices)
{
    OptionItemHighlight strip;
    strip.Init(sprites, {-40, 2, 0}, {40, 2, 0}, true, true);
    strip.Update(3000, kWhite, false, 10.0f);
    strip.SetArrowColours(kWhite, kWhite);
    const XMath::XColor4ub* colours = sprites->GetColorArray();
    for (uint32_t i = 0; i < OptionItemHighlight::kSprites; ++i) EXPECT_EQ(colours[i].a, 100) << i;
    EXPECT_EQ(colours[2].g, 174) << "the box colour";
    EXPECT_EQ(sprites->GetSizeArray()[1].y, 8.0f);
    EXPECT_EQ(Enabled(sprites), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const XMath::XCoord3f* p = sprites->GetPositionArrayConst();
    const XMath::XVector2f* s = sprites->GetSizeArray();
    const float columns[3] = {-30.610811f, 0.0f, 30.610811f}, halfWidths[3] = {2.189189f, 28.421622f, 2.189189f};
    const float rows[3] = {8.810811f, 2.243243f, -4.567568f}, halfHeights[3] = {2.189189f, 4.378378f, 2.432432f};
    for (uint32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p[2 + i].x, columns[i % 3], 1e-4);
        EXPECT_NEAR(p[2 + i].y, rows[i / 3], 1e-4);
        EXPECT_NEAR(s[2 + i].x, halfWidths[i % 3], 1e-4);
        EXPECT_NEAR(s[2 + i].y, halfHeights[i / 3], 1e-4);
    }
    EXPECT_NEAR(p[11].y, -4.810811f, 1e-4) << "the flipped box's first row at the bottom edge";

    // A box press shows the flipped box, 5 lower and 2 narrower.
    strip.SetPressed(false, false, true);
    strip.Update(3020, kWhite, false, 10.0f);
    EXPECT_EQ(Enabled(sprites), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_NEAR(s[11].x, 13.0f / 37.0f * 9.0f / 2.0f, 1e-4);
}

TEST_F(Strips, TheFramesTakeTheirSheetRectanglesAndNegativeHeightsTurnThemOver)
{
    OptionItemHighlight strip;
    strip.Init(sprites, {-40, 0, 0}, {40, 0, 0}, false, true);
    const XMath::XCoord2f* uv = sprites->GetFrameCoordArray();
    const XMath::XVector2f* size = sprites->GetFrameSizeArray();
    EXPECT_FLOAT_EQ(uv[1].x, 1.0f / 128.0f);
    EXPECT_FLOAT_EQ(uv[1].y, 13.0f / 128.0f);  // 128 - 78 - 37
    EXPECT_FLOAT_EQ(uv[13].x, 115.0f / 128.0f);
    EXPECT_FLOAT_EQ(uv[13].y, 90.0f / 128.0f);  // the rows 38 to 47, read upwards
    EXPECT_FLOAT_EQ(size[13].y, -9.0f / 128.0f);
    EXPECT_EQ(Enabled(sprites)[5], 0) << "no box";

    TextItemHighlight yes;
    const float size10 = 10.0f;
    yes.Init(sprites, {0, 0, 0}, &size10, TextItemHighlight::kStyleYes, true, 1, 1);
    EXPECT_FLOAT_EQ(uv[0].x, 49.0f / 128.0f);
    EXPECT_FLOAT_EQ(uv[0].y, 92.0f / 128.0f);
    yes.SetStyle(99);
    EXPECT_FLOAT_EQ(uv[0].x, 44.0f / 128.0f) << "any other style is the remove button";
    EXPECT_FLOAT_EQ(size[0].x, 35.0f / 128.0f);
}

// Size 10 (h = 5) at the anchor x -100: four pellum icons start 7.5 left of it and step right by
// 5 + 3; the remove style with three of four active steps left by 5 from 5 right of it.
TEST_F(Strips, TextStripsCentreTheirActiveSpritesAndTheMirroredStyleRunsRightwards)
{
    struct Row {
        int32_t style;
        uint32_t active;
        float x[4];
        std::vector<int> enabled;
    };
    const Row rows[] = {
        {TextItemHighlight::kStylePellumIcon, 4, {-107.5f, -99.5f, -91.5f, -83.5f}, {1, 1, 1, 1}},
        {TextItemHighlight::kStyleRemove, 3, {-95.0f, -100.0f, -105.0f, -110.0f}, {1, 1, 1, 0}},
        {TextItemHighlight::kStyleNo, 1, {-100.0f, -105.0f, -110.0f, -115.0f}, {1, 0, 0, 0}},
    };
    const float size = 10.0f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style);
        TextItemHighlight strip;
        strip.Init(sprites, {-100, 1, 0}, &size, r.style, false, 4, r.active);
        strip.Update(777, kWhite, size);
        for (uint32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(X(i), r.x[i]) << i;
        EXPECT_EQ(Enabled(sprites), r.enabled);
        EXPECT_EQ(sprites->GetSizeArray()[3].y, 8.5f);
        strip.SetPosition({-50, 4, 0});
        EXPECT_FLOAT_EQ(X(0), r.x[0] + 50.0f);
        EXPECT_EQ(sprites->GetPositionArrayConst()[2].y, 4.0f);
    }
}

TEST_F(Strips, AFlashInAFlashRestartsTwoFramesWithoutASecondSound)
{
    TextItemHighlight strip;
    const float size = 10.0f;
    strip.Init(sprites, {0, 0, 0}, &size, TextItemHighlight::kStyleYes, true, 1, 1);
    strip.Flash();
    strip.Update(100, kWhite, size);
    strip.Flash();
    EXPECT_EQ(Played(kHighlight), 1);
    const float expected[] = {8.0f, 8.0f, 10.0f + 0.6f * std::cos(160.0f / 150.0f)};
    const uint32_t clocks[] = {120, 140, 160};
    for (int i = 0; i < 3; ++i) {
        strip.Update(clocks[i], kWhite, size);
        EXPECT_NEAR(sprites->GetSizeArray()[0].x, expected[i], 1e-4) << i;
    }
    strip.Update(180, {255, 255, 255, 100}, size);
    EXPECT_EQ(sprites->GetSizeArray()[0].x, 10.0f) << "no pulse below full alpha";
}

}  // namespace
