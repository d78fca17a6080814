// The nine-slice button frame on a sprite set: the slices laid out by hand for full-height,
// low, narrow and breathing frames, the shadow layer, the flash and a hidden frame.
#include <gtest/gtest.h>

#include "frontend/framework/windows/ButtonFrame.h"
#include "tests/frontend/FrontendTest.h"

namespace {

// Lets a ButtonFrame lay itself out on a freshly loaded sprite set, then reads the set's arrays
// back and compares them with values worked out by hand. The sprites come in layers of nine: 0 is
// the normal look, 1 the pressed look, and 2 the shadow, present when Init asks for one. Each test
// calls Init before Update or Flash. ExpectEnabled tells which layers show, while ExpectLayer
// checks positions, sizes and colours even of a layer that is switched off.
class Frames : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        ASSERT_EQ(LoadMemory("frames", KindBundle({NewSheet("SelectBack")})), S_OK);
        ASSERT_EQ(grm->CreateInstance("SelectBack", held.Receive(), 255, 0), S_OK);
        sprites = static_cast<XSpriteSetInstance*>(held.get());
    }
    void TearDown() override
    {
        // The instance is released before the base fixture tears down; sprites must not be used
        // after this.
        held = nullptr;
        FrontendTest::TearDown();
    }
    // Every sprite of the layer at the columns and rows given (centres and half sizes), shifted
    // by the offset, in the colour.
    void ExpectLayer(uint32_t layer, const float (&columnX)[3], const float (&halfWidth)[3], const float (&rowY)[3],
                     const float (&halfHeight)[3], float offset, XMath::XColor4ub colour)
    {
        const XMath::XCoord3f* positions = sprites->GetPositionArrayConst();
        const XMath::XVector2f* sizes = sprites->GetSizeArray();
        const XMath::XColor4ub* colours = sprites->GetColorArray();
        for (uint32_t s = 0; s < 9; ++s) {
            SCOPED_TRACE(testing::Message() << "layer " << layer << " sprite " << s);
            // Row by row, left to right, top row first: sprite 5 of layer 2 is index 23, row 1,
            // column 2.
            const uint32_t i = layer * 9 + s, r = s / 3, c = s % 3;
            EXPECT_NEAR(positions[i].x, columnX[c] + offset, 1e-4);
            // y grows upwards, so an offset of 5 moves a sprite right and down: the shadow of a
            // row at 62 lies at 57.
            EXPECT_NEAR(positions[i].y, rowY[r] - offset, 1e-4);
            EXPECT_EQ(positions[i].z, 0.0f);
            EXPECT_NEAR(sizes[i].x, halfWidth[c], 1e-4);
            EXPECT_NEAR(sizes[i].y, halfHeight[r], 1e-4);
            EXPECT_EQ(colours[i].r, colour.r);
            EXPECT_EQ(colours[i].g, colour.g);
            EXPECT_EQ(colours[i].b, colour.b);
            EXPECT_EQ(colours[i].a, colour.a);
        }
    }
    // The enable bytes of the three layers, a layer's nine alike.
    void ExpectEnabled(std::vector<uint8_t> layers)
    {
        const uint8_t* enable = sprites->GetEnableArray();
        // The count also proves whether a shadow layer exists, 18 sprites without and 27 with; a
        // mismatch stops here, before layers[i / 9] could run past the end.
        ASSERT_EQ(sprites->GetSpriteCount(), 9 * layers.size());
        for (uint32_t i = 0; i < sprites->GetSpriteCount(); ++i) EXPECT_EQ(enable[i], layers[i / 9]) << "sprite " << i;
    }

    QimPtr<IXResourceInstance> held;
    // Borrowed from held, which keeps the reference.
    XSpriteSetInstance* sprites = nullptr;
    ButtonFrame frame;
};

struct LayoutCase {
    const char* name;
    float w, h;
    bool selected;
    float columnX[3], halfWidth[3], rowY[3], halfHeight[3];
    uint8_t alpha;
};

// Centred at (100, 50); at tick 0 a selected frame breathes out by cos 0 = 1 (half of it in
// height). Corner columns 14 x 1.4 = 19.6 wide, rows 16, h - 29 and 13 high, all times
// k = h / 31 below a height of 31.
TEST_F(Frames, TheNineSlicesOfFullHeightLowNarrowAndBreathingFrames)
{
    constexpr float k = 20.0f / 31.0f;
    // For 100 x 40 the top edge is 70: the top row centres at 70 - 8 = 62, the middle, 11 high, at
    // 70 - 16 - 5.5 = 48.5, the bottom at 30 + 6.5 = 36.5. Selected, the frame is 101 x 40.5, so
    // the left column moves from 59.8 to 49.5 + 9.8 = 59.3. At a height of 20 the middle row is 2k
    // = 1.29 high.
    const LayoutCase cases[] = {
        {"100 x 40", 100, 40, false, {59.8f, 100, 140.2f}, {9.8f, 30.4f, 9.8f}, {62, 48.5f, 36.5f}, {8, 5.5f, 6.5f}, 100},
        {"100 x 20",
         100,
         20,
         false,
         {56.322581f, 100, 143.677419f},
         {6.322581f, 37.354839f, 6.322581f},
         {54.838710f, 49.032258f, 44.193548f},
         {8 * k, 0.645161f, 6.5f * k},
         100},
        {"35 x 40 widens to the two corners, 39.2", 35, 40, false, {90.2f, 100, 109.8f}, {9.8f, 0, 9.8f},
         {62, 48.5f, 36.5f}, {8, 5.5f, 6.5f}, 100},
        {"100 x 40 selected", 100, 40, true, {59.3f, 100, 140.7f}, {9.8f, 30.9f, 9.8f}, {62.25f, 48.5f, 36.25f},
         {8, 5.75f, 6.5f}, 255},
    };
    // The breathing follows the tick time, so it is pinned before Init lays out the selected case.
    g_pTaskMan->m_uTickTime = 0;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame.Init(sprites, 100, 50, c.w, c.h, true, false, c.selected);
        ExpectEnabled({1, 0});
        ExpectLayer(0, c.columnX, c.halfWidth, c.rowY, c.halfHeight, 0, {255, 255, 255, c.alpha});
        // The pressed layer is off here but still gets the same layout, in a darker grey.
        ExpectLayer(1, c.columnX, c.halfWidth, c.rowY, c.halfHeight, 0, {200, 200, 200, c.alpha});
    }
}

TEST_F(Frames, TheShadowLayerRepeatsTheNormalSlices5RightAnd5Down)
{
    frame.Init(sprites, 100, 50, 100, 40, true, true, false);
    ExpectEnabled({1, 0, 1});
    const float columnX[3] = {59.8f, 100, 140.2f}, halfWidth[3] = {9.8f, 30.4f, 9.8f};
    const float rowY[3] = {62, 48.5f, 36.5f}, halfHeight[3] = {8, 5.5f, 6.5f};
    ExpectLayer(2, columnX, halfWidth, rowY, halfHeight, 5, {0, 0, 0, 10});
    // Sprite i shows frame i; u = x / 128, v = (64 - y - h) / 64, the size w / 128 by h / 64.
    const uint8_t* frames = sprites->GetFrameNumberArray();
    const XMath::XCoord2f* coords = sprites->GetFrameCoordArray();
    const XMath::XVector2f* sizes = sprites->GetFrameSizeArray();
    // The shadow has frame entries of its own, 18 to 26, even where they repeat a normal slice's
    // rectangle.
    for (uint32_t i = 0; i < 27; ++i) EXPECT_EQ(frames[i], i);
    struct FrameCase {
        uint32_t frame;
        float u, v, w, h;
    };
    // Frame 13 is the pressed centre: u = 20 / 128 = 0.15625, v = (64 - 49 - 2) / 64 = 0.203125.
    const FrameCase slices[] = {
        {0, 0, 0.75f, 0.109375f, 0.25f},              // (0, 0) 14 x 16
        {13, 0.15625f, 0.203125f, 0.015625f, 0.03125f},  // (20, 49) 2 x 2
        {17, 0.890625f, 0, 0.109375f, 0.203125f},     // (114, 51) 14 x 13
        {26, 0.890625f, 0.5f, 0.109375f, 0.203125f},  // frame 8 again: (114, 19) 14 x 13
    };
    for (const FrameCase& f : slices) {
        EXPECT_FLOAT_EQ(coords[f.frame].x, f.u) << f.frame;
        EXPECT_FLOAT_EQ(coords[f.frame].y, f.v) << f.frame;
        EXPECT_FLOAT_EQ(sizes[f.frame].x, f.w) << f.frame;
        EXPECT_FLOAT_EQ(sizes[f.frame].y, f.h) << f.frame;
    }
}

TEST_F(Frames, AFlashShowsThePressedLookForThreeUpdates2NarrowerAnd1Shorter)
{
    frame.Init(sprites, 100, 50, 100, 40, true, true, false);
    frame.Flash();
    for (int update = 1; update <= 4; ++update) {
        SCOPED_TRACE(update);
        // Flash is counted in Update calls, not in time. Unselected, the frame doesn't breathe, so
        // the size changes come from the flash alone.
        frame.Update(100, 50, 100, 40, true, false);
        const bool pressed = update <= 3;
        // The shadow goes off together with the normal layer while the pressed one shows.
        ExpectEnabled({uint8_t(!pressed), uint8_t(pressed), uint8_t(!pressed)});
        // Sprite 4 is the centre of the normal layer, which takes the pressed size even while it
        // is off.
        const XMath::XVector2f centre = sprites->GetSizeArray()[4];
        EXPECT_NEAR(centre.x, pressed ? 29.4f : 30.4f, 1e-4);  // (98 - 39.2) / 2
        EXPECT_NEAR(centre.y, pressed ? 5.0f : 5.5f, 1e-4);    // (39 - 29) / 2
    }
}

TEST_F(Frames, AHiddenFrameSwitchesItsSpritesOffAndKeepsWhereTheyLie)
{
    frame.Init(sprites, 100, 50, 100, 40, true, false, false);
    // Position, size and selection all differ from Init, so any write to a hidden frame would show
    // below: a selected one would have alpha 255, not 100.
    frame.Update(300, 80, 60, 20, false, true);
    ExpectEnabled({0, 0});
    EXPECT_NEAR(sprites->GetPositionArrayConst()[4].x, 100.0f, 1e-4);
    EXPECT_NEAR(sprites->GetPositionArrayConst()[4].y, 48.5f, 1e-4);
    EXPECT_EQ(sprites->GetColorArray()[4].a, 100u);
    // Once visible again, the frame takes the new place at once: the middle row centres at 80 + 20
    // - 16 - 5.5 = 78.5.
    frame.Update(300, 80, 100, 40, true, false);
    ExpectEnabled({1, 0});
    EXPECT_NEAR(sprites->GetPositionArrayConst()[4].x, 300.0f, 1e-4);
    EXPECT_NEAR(sprites->GetPositionArrayConst()[4].y, 78.5f, 1e-4);
}

}  // namespace
