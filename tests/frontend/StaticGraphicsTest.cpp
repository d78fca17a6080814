// Pictures on a fixture "ScreenButtons" sheet (128 x 128 texels): sizes resolved from the
// frame's aspect, the alignment edges, the frame's texture rectangle, and the pressed and
// disabled looks.
#include <gtest/gtest.h>

#include "frontend/framework/windows/StaticGraphics.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "tests/frontend/FrontendTest.h"

namespace {

// Makes pictures from a small frame table and reads back the sprites and the hot spot they get. A
// frame is x, y, width and height in texels, and the three differ in size so that a test can tell
// which one was used. Changes of size, frame, press or enabled state reach the sprites with a
// FrameUpdate, so the tests run one before they look.
const StaticGraphics::Frame kBackFrames[] = {{0, 0, 1, 1}, {2, 5, 43, 43}, {49, 4, 49, 44}};

class Pictures : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        ASSERT_EQ(LoadMemory("buttons", KindBundle({NewSheet("ScreenButtons").get()})), S_OK);
    }
    // A width or height of 0 is worked out from the frame. The picture has had one frame when it
    // is returned, and root holds it after the local reference goes.
    StaticGraphics* Make(float width, float height, uint32_t alignment, uint32_t frame = 1)
    {
        QimPtr<StaticGraphics> p = StaticGraphics::Create("BackButton", "ScreenButtons", 128, 128, kBackFrames, 3, frame,
                                                          {-235, -99, 0}, width, height, alignment, root, 23);
        EXPECT_TRUE(p && p->m_pInstance);
        p->FrameUpdate(0);
        return p.get();
    }
    static XSpriteSetInstance* Sprites(StaticGraphics* p) { return static_cast<XSpriteSetInstance*>(p->m_pInstance.get()); }
};

TEST_F(Pictures, AZeroWidthTakesTheFramesAspectAndTheHotSpotIsWider)
{
    StaticGraphics* p = Make(0, 36, 0);
    EXPECT_FLOAT_EQ(p->m_fWidth, 36.0f);
    EXPECT_FLOAT_EQ(p->m_fHeight, 36.0f);
    const WindowHotSpot& spot = p->GetHotSpots()[0];
    EXPECT_FLOAT_EQ(spot.fHalfWidth * 2, 43.2f);
    EXPECT_FLOAT_EQ(spot.fHalfHeight * 2, 36.0f);
    // Frame (2, 5, 43, 43) of 128 x 128, rows counted from the top.
    EXPECT_FLOAT_EQ(Sprites(p)->GetFrameCoordArray()[0].x, 2.0f / 128);
    // Sheet coordinates count up from the bottom: 128 - 5 - 43 = 80.
    EXPECT_FLOAT_EQ(Sprites(p)->GetFrameCoordArray()[0].y, 80.0f / 128);
    EXPECT_FLOAT_EQ(Sprites(p)->GetFrameSizeArray()[0].x, 43.0f / 128);
    // A zero height from a 49 x 44 frame, and both zero.
    StaticGraphics* q = Make(49, 0, 0, 2);
    EXPECT_FLOAT_EQ(q->m_fHeight, 44.0f);
    // The request is kept apart from the drawn width of 49; with both requests 0 the picture takes
    // the frame's own 43 x 43.
    q->m_fRequestedWidth = 0;
    q->SetFrame(1);
    q->FrameUpdate(0);
    EXPECT_FLOAT_EQ(q->m_fWidth, 43.0f);
    EXPECT_FLOAT_EQ(q->m_fHeight, 43.0f);
}

TEST_F(Pictures, AlignmentPutsAnEdgeOnThePosition)
{
    // The offsets are halves of 43.2 and 36. Flag 4 puts the left edge on the position, 8 the
    // right, 1 the top and 2 the bottom; when both of a pair are set, 8 wins over 4 and 1 over 2.
    const struct {
        uint32_t flags;
        float x, y;  // hot-spot offset: 36 x 36 drawn 43.2 wide
    } cases[] = {{0, 0, 0}, {4, 21.6f, 0}, {8, -21.6f, 0}, {12, -21.6f, 0}, {1, 0, -18}, {2, 0, 18}, {3, 0, -18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        StaticGraphics* p = Make(0, 36, c.flags);
        EXPECT_FLOAT_EQ(p->GetHotSpots()[0].offset.x, c.x);
        EXPECT_FLOAT_EQ(p->GetHotSpots()[0].offset.y, c.y);
        EXPECT_FLOAT_EQ(Sprites(p)->GetPositionArray()[1].x, c.x);
        EXPECT_FLOAT_EQ(Sprites(p)->GetPositionArray()[0].x, c.x + 4);
        EXPECT_FLOAT_EQ(Sprites(p)->GetPositionArray()[0].y, c.y - 3);
        // The next picture has the same name, so this one is taken away first.
        root->RemoveChildByName("BackButton");
    }
}

TEST_F(Pictures, AFramePastTheLastShowsFrameZero)
{
    StaticGraphics* p = Make(36, 36, 0);
    p->SetFrame(5);
    EXPECT_EQ(p->m_uCurrentFrame, 0u);
    p->FrameUpdate(0);
    // Frame 0 is one texel wide, which tells it from frame 1 with its 43.
    EXPECT_FLOAT_EQ(Sprites(p)->GetFrameSizeArray()[0].x, 1.0f / 128);
}

TEST_F(Pictures, PressedShrinksAndGreysDisabledFades)
{
    StaticGraphics* p = Make(0, 36, 0);
    p->SetHotSpotCallback(kMainHotSpot, Ping());
    p->FrameUpdate(0);  // visible and taking input: the hot spot comes on
    ASSERT_TRUE(p->IsHotSpotActive(kMainHotSpot));
    p->FindHotSpot(kMainHotSpot)->bPressed = 1;
    p->FrameUpdate(0);
    // The sizes are halves: at rest 21.6 by 18, pressed (36 - 4) / 2 x 1.2 by (36 - 2) / 2. The
    // red drops to 0.8 of 255, which is 204.
    EXPECT_EQ(Sprites(p)->GetColorArray()[1].r, 204);
    EXPECT_FLOAT_EQ(Sprites(p)->GetSizeArray()[1].x, 16.0f * 1.2f);
    EXPECT_FLOAT_EQ(Sprites(p)->GetSizeArray()[1].y, 17.0f);
    EXPECT_FALSE(p->FindHotSpot(kMainHotSpot)->bPressed) << "the press is taken";
    p->m_bEnabled = 0;
    p->FrameUpdate(0);
    EXPECT_EQ(Sprites(p)->GetColorArray()[1].a, 165);
    EXPECT_FALSE(p->FindHotSpot(kMainHotSpot)->bEnabled);
}

TEST_F(Pictures, ANegativeWidthMirrorsThePictureAndKeepsTheHotSpotsSize)
{
    StaticGraphics* p = Make(-22, 32, 0);
    // Not taking a tap yet: drawn at rest, 22 x 1.2 wide and turned over.
    EXPECT_FLOAT_EQ(Sprites(p)->GetSizeArray()[1].x, -13.2f);
    EXPECT_FLOAT_EQ(Sprites(p)->GetSizeArray()[1].y, 16.0f);
    const WindowHotSpot& spot = p->GetHotSpots()[0];
    EXPECT_FLOAT_EQ(spot.fHalfWidth, 13.2f);
    EXPECT_FLOAT_EQ(spot.fHalfHeight, 16.0f);
    // The hot spot comes on with a callback and a frame, so both precede the hit tests. Half its
    // width is 13.2: 13.0 to the left is inside, 13.5 is not.
    p->SetHotSpotCallback(kMainHotSpot, Ping());
    p->FrameUpdate(0);
    const XMath::XVector3f at = p->GetAbsoluteDisplayPosition();
    EXPECT_TRUE(p->HitTest(nullptr, at.x - 13.0f, at.y + 15.0f));
    EXPECT_FALSE(p->HitTest(nullptr, at.x - 13.5f, at.y));
}

}  // namespace
