// Window boxes on fixture sheets: the 17 pieces of the first layout, the border, background and
// piece-mask switches, one wipe a second of game clock; list boxes sized to their menus; the
// flags box's grid and its moves.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "frontend/framework/windows/FlagsBox.h"
#include "frontend/framework/windows/ListBox.h"
#include "tests/frontend/TextTest.h"

namespace {

// Boxes are built under the root, given frames by hand and judged by the arrays of their sprite
// sets, where one index stands for the same piece in the enable, position, size, frame and colour
// arrays. Setters and fields change a box's state, and the next FrameUpdate or Update brings the
// sprites or the menu in line with it. Two clocks are in play: the argument of FrameUpdate, and
// the task manager's game time, which rules the wipes. The Flags fixture builds on Boxes for its
// sheets and reads the grid of flags in the same way.
constexpr XMath::XColor4ub kFill = {50, 156, 253, 255};
constexpr XMath::XColor4ub kSecond = {66, 214, 255, 255};
constexpr XMath::XColor4ub kBorder = {14, 46, 251, 255};

class Boxes : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        ASSERT_EQ(LoadMemory("boxes", KindBundle({NewSheet("WindowBox").get(), NewSheet("Flags").get()})), S_OK);
        // Set before any box is made, because the wipe at a box's set-up records this time.
        g_pTaskMan->m_uGameTime = 5000;
    }
    // The root keeps the box once the local reference is gone, so the raw pointer holds for the
    // length of a test.
    WindowBox* NewBox(float w, float h)
    {
        QimPtr<WindowBox> box = WindowBox::Create("box", 10, 20, 0, "Title", w, h, kFill, kSecond, kBorder, root, 1.0f);
        EXPECT_TRUE(box && box->m_pFrame);
        return box.get();
    }
    static std::vector<int> Enabled(XSpriteSetInstance* pSprites)
    {
        // The result is a copy, a snapshot that later frames do not change.
        const uint8_t* enable = pSprites->GetEnableArray();
        return std::vector<int>(enable, enable + pSprites->GetSpriteCount());
    }
};

TEST_F(Boxes, TheFirstFrameLaysOutTheSeventeenPieces)
{
    WindowBox* box = NewBox(100, 60);
    XSpriteSetInstance* frame = box->m_pFrame.get();
    EXPECT_EQ(Enabled(frame), std::vector<int>(17, 0)) << "cleared at the set-up";
    box->FrameUpdate(0);
    EXPECT_EQ(Enabled(frame), std::vector<int>(17, 1));
    // Centre, corner, edge along x, edge along y, border corner; half sizes with the corner 14.
    struct Expect {
        uint32_t sprite;
        float x, y, w, h;
        uint8_t frame;
        XMath::XColor4ub colour;
    };
    // Positions are relative to the box's centre. The centre piece is (100 - 14) / 2 = 43 by (60 -
    // 14) / 2 = 23 in half sizes, and a corner sits on the box's corner with half size 7. The
    // centre thus ends at x 43, where the corner at 50 begins, and the drawing reaches 7 beyond
    // the box on each side. Sprites from 9 on repeat the places of the outline in the border
    // colour.
    const Expect expects[] = {
        {0, 0, 0, 43, 23, 8, kFill},  {1, 50, 30, 7, 7, 5, kFill},   {3, -50, -30, 7, 7, 0, kFill},
        {6, 0, -30, 43, 7, 1, kFill}, {8, -50, 0, 7, 23, 6, kFill},  {9, 50, 30, 7, 7, 14, kBorder},
        {16, -50, 0, 7, 23, 15, kBorder},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.sprite);
        const XMath::XCoord3f at = frame->GetPositionArrayConst()[e.sprite];
        const XMath::XVector2f size = frame->GetSizeArray()[e.sprite];
        const XMath::XColor4ub c = frame->GetColorArray()[e.sprite];
        EXPECT_EQ((std::array<float, 5>{at.x, at.y, at.z, size.x, size.y}), (std::array<float, 5>{e.x, e.y, 0, e.w, e.h}));
        EXPECT_EQ(frame->GetFrameNumberArray()[e.sprite], e.frame);
        EXPECT_EQ((std::array<int, 4>{c.r, c.g, c.b, c.a}), (std::array<int, 4>{e.colour.r, e.colour.g, e.colour.b, e.colour.a}));
    }
    // Frame 8 is the 36 x 34 pixels at (14, 14) of the 64 x 128 texture.
    const XMath::XCoord2f uv = frame->GetFrameCoordArray()[8];
    const XMath::XVector2f uvSize = frame->GetFrameSizeArray()[8];
    // The vertical coordinate counts from the bottom of the texture: 128 - 14 - 34 = 80.
    EXPECT_EQ((std::array<float, 4>{uv.x, uv.y, uvSize.x, uvSize.y}), (std::array<float, 4>{14.0f / 64, 80.0f / 128, 36.0f / 64, 34.0f / 128}));
    // The box's own place is on the instance, which is why the sprites above do not contain it.
    EXPECT_EQ(frame->GetPosition()->x, 10.0f);
    EXPECT_EQ(frame->GetPosition()->y, 20.0f);
}

TEST_F(Boxes, TheSwitchesHideTheBorderOrEverythingAndTheMaskDrawsTheFill)
{
    WindowBox* box = NewBox(100, 60);
    box->FrameUpdate(0);
    // Sprites 0 to 8 are the fill and 9 to 16 the border.
    std::vector<int> fillOnly(17, 0);
    for (int i = 0; i < 9; ++i) fillOnly[i] = 1;
    box->SetBorderVisible(false);
    box->FrameUpdate(20);
    EXPECT_EQ(Enabled(box->m_pFrame.get()), fillOnly);
    box->SetBackgroundVisible(false);
    box->FrameUpdate(40);
    EXPECT_EQ(Enabled(box->m_pFrame.get()), std::vector<int>(17, 0));

    WindowBox* masked = NewBox(100, 60);
    masked->SetPieceMask(WindowBox::kFillPieces);
    masked->FrameUpdate(0);
    EXPECT_EQ(Enabled(masked->m_pFrame.get()), fillOnly);
    // Only a change lays out again: pieces written by hand stay until then.
    masked->m_pFrame->GetEnableArray()[0] = 0;
    // The 0 written by hand serves as a marker: a frame without a change must leave it, and the
    // frame after SetColour must overwrite it with 1.
    masked->FrameUpdate(20);
    EXPECT_EQ(masked->m_pFrame->GetEnableArray()[0], 0);
    masked->SetColour(kBorder);
    masked->FrameUpdate(40);
    EXPECT_EQ(masked->m_pFrame->GetEnableArray()[0], 1);
    EXPECT_EQ(masked->m_pFrame->GetColorArray()[0].r, kBorder.r);
}

TEST_F(Boxes, AHiddenBoxWipesAsItIsShownAtMostOnceASecond)
{
    WindowBox* box = NewBox(100, 60);
    EXPECT_EQ(box->m_uLastWipeTime, 5000u) << "the set-up's wipe";
    struct Show {
        uint32_t clock, lastWipe;
    };
    // More than 1000 has to pass since the last wipe: 6000 - 5000 is exactly 1000 and does not
    // wipe, 6001 does. 6500 is then measured from 6001, 499 later, and leaves the time alone.
    for (const Show& s : {Show{5500, 5000}, Show{6000, 5000}, Show{6001, 6001}, Show{6500, 6001}}) {
        g_pTaskMan->m_uGameTime = s.clock;
        // Writing the field makes each round start from a hidden box; Show on a visible one would
        // not wipe at any clock.
        box->m_bVisible = 0;
        box->Show();
        EXPECT_EQ(box->m_uLastWipeTime, s.lastWipe) << s.clock;
        EXPECT_EQ(box->m_bVisible, 1);
    }
    // 2999 after the last wipe, so the interval no longer holds anything back. What stops the wipe
    // is first that the box is already shown, then the suppression flag.
    g_pTaskMan->m_uGameTime = 9000;
    box->Show();
    EXPECT_EQ(box->m_uLastWipeTime, 6001u) << "a shown box does not wipe";
    box->m_bVisible = 0;
    box->m_bWipeSuppressed = 1;
    box->Show();
    EXPECT_EQ(box->m_uLastWipeTime, 6001u);
}

TEST_F(Boxes, ListBoxesFitTheirMenus)
{
    // The box starts narrower and lower than its rows, so both sizes have to grow. The second flag
    // before the root is 0 here and 1 for the fixed box below.
    QimPtr<ListBox> growing = ListBox::Create("list", 0, 0, 0, "Title", 10, 50, kFill, kSecond, kBorder, 0, 0, root, 1);
    ASSERT_TRUE(growing && growing->m_pMenu);
    EXPECT_EQ(growing->m_pMenu->m_Id, "list.Menu");
    EXPECT_EQ(growing->m_pMenu->m_fHeight, 70.0f) << "H + 20 at the set-up";
    growing->m_pMenu->AddSpacer("a", 40);
    growing->m_pMenu->AddTextItem("b", "abcd", nullptr, 60);  // 4 x 0.5 x 60 = 120 wide
    growing->Update(0);
    // The rows are 40 + 60 = 100 high, which becomes the menu's height, and the box adds 6. In
    // width the text's 120 gets 4 more, for the box and the menu alike.
    EXPECT_EQ(growing->m_fHeight, 106.0f);
    EXPECT_EQ(growing->m_pMenu->m_fHeight, 100.0f);
    EXPECT_EQ(growing->m_fWidth, 124.0f);
    EXPECT_EQ(growing->m_pMenu->m_fWidth, 124.0f);

    QimPtr<ListBox> fixed = ListBox::Create("fixed", 0, 0, 0, "Title", 300, 50, kFill, kSecond, kBorder, 0, 1, root, 1);
    fixed->m_pMenu->AddSpacer("a", 40);
    fixed->m_pMenu->AddTextItem("b", "abcd", nullptr, 60);
    fixed->Update(0);
    EXPECT_EQ(fixed->m_fHeight, 50.0f);
    // Here the box keeps its height and the menu follows: 50 - 6 = 44, although its rows need 100.
    EXPECT_EQ(fixed->m_pMenu->m_fHeight, 44.0f);
    EXPECT_EQ(fixed->m_fWidth, 300.0f) << "never narrower";
    // The menu's name derives from the box's, and an update restores it after any change from
    // outside.
    fixed->m_pMenu->m_Id = "renamed";
    fixed->Update(20);
    EXPECT_EQ(fixed->m_pMenu->m_Id, "fixed.Menu");
    EXPECT_EQ(fixed->FindLastSelectableChild(), fixed->m_pMenu->GetItem(0));
}

class Flags : public Boxes {
protected:
    FlagsBox* NewFlags(float w, float h)
    {
        QimPtr<FlagsBox> box = static_cast<FlagsBox*>(CreateTaskObject(CLSID_FlagsBox));
        EXPECT_TRUE(box);
        // The size is in place before the box joins the root, and m_pFlags is looked at after
        // that. The root then keeps the box for the caller.
        box->SetSize(w, h);
        EXPECT_EQ(root->AddChild(box), S_OK);
        EXPECT_TRUE(box->m_pFlags);
        return box.get();
    }
    // Gives a sprite's x and y relative to the box's centre.
    static std::array<float, 2> At(FlagsBox* pBox, uint32_t sprite)
    {
        const XMath::XCoord3f p = pBox->m_pFlags->GetPositionArrayConst()[sprite];
        return {p.x, p.y};
    }
};

TEST_F(Flags, TheGridFollowsTheWidth)
{
    // 150 wide, 120 high: two columns; a flag at (50 - 75 + 74 column, 60 - 32 - 37 row), its cell
    // frame 10 right and 10 below.
    FlagsBox* two = NewFlags(150, 120);
    two->FrameUpdate(0);
    // Flag n is sprite 2n + 1 and its cell frame sprite 2n. Sprite 5 is therefore flag 2, the
    // first of the second row: x 50 - 75 = -25 and y 60 - 32 - 37 = -9. Its frame, sprite 4, lies
    // at (-25 + 10, -9 - 10).
    EXPECT_EQ(At(two, 1), (std::array<float, 2>{-25, 28}));
    EXPECT_EQ(At(two, 3), (std::array<float, 2>{49, 28}));
    EXPECT_EQ(At(two, 5), (std::array<float, 2>{-25, -9}));
    EXPECT_EQ(At(two, 4), (std::array<float, 2>{-15, -19}));
    EXPECT_EQ(At(two, 7), (std::array<float, 2>{49, -9}));
    EXPECT_EQ(At(two, 9), (std::array<float, 2>{-25, -46}));
    EXPECT_EQ(two->m_pFlags->GetFrameNumberArray()[9], 4);
    EXPECT_EQ(two->m_pFlags->GetFrameNumberArray()[8], 5);
    // The selected flag pulses: 1 + 0.1 cos 0 at clock 0.
    EXPECT_FLOAT_EQ(two->m_pFlags->GetSizeArray()[1].x, 35.2f);
    EXPECT_FLOAT_EQ(two->m_pFlags->GetSizeArray()[3].x, 32.0f);
    EXPECT_EQ(two->m_pFlags->GetEnableArray()[9], 1);
    EXPECT_EQ(two->m_pFlags->GetEnableArray()[10], 0) << "sprites 10 to 14 are not used";

    FlagsBox* one = NewFlags(70, 120);
    one->FrameUpdate(0);
    // Sprite 9 is the fifth flag, four columns along: 4 x 74 = 296. Its y is that of the first
    // row.
    EXPECT_EQ(At(one, 9), (std::array<float, 2>{50 - 35 + 296, 28})) << "under 74 wide: one row";
}

TEST_F(Flags, EnterOnlyTakesTheFocusAndTheMovesFollowTheGrid)
{
    // 222 / 74 gives three columns: flags 0, 1, 2 above and 3, 4 below.
    FlagsBox* box = NewFlags(222, 80);
    box->OnEnter();
    EXPECT_TRUE(box->IsHighlighted());
    // The highlight is on the box itself; no child of it takes one.
    EXPECT_EQ(box->FindHighlighted(), nullptr);
    struct MoveCase {
        int32_t from;
        void (FlagsBox::*move)();
        int32_t to;
    };
    // A move past the end of a row stays put, as right from 2 and left from 0 do. Down from 2
    // would reach the empty place after 4 and ends on 4, the last flag.
    const MoveCase moves[] = {{3, &FlagsBox::OnUp, 0},    {2, &FlagsBox::OnRight, 2}, {1, &FlagsBox::OnDown, 4},
                              {4, &FlagsBox::OnLeft, 3},  {0, &FlagsBox::OnLeft, 0},  {2, &FlagsBox::OnDown, 4}};
    for (const MoveCase& m : moves) {
        // Each case sets its own start, so none depends on where the one before it ended.
        box->m_iSelectedFlag = m.from;
        (box->*m.move)();
        EXPECT_EQ(box->m_iSelectedFlag, m.to) << "from " << m.from;
    }
    box->Unhighlight();
    EXPECT_FALSE(box->ContainsHighlight());
}

}  // namespace
