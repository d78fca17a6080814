// Text and edit rows: the label's width limit, the press (squash, colour, select-box flash), rows
// without an action, an inactive label, the row height, the enter callback's index and the
// anchors of labels and values laid out by hand.
#include <gtest/gtest.h>

#include "frontend/framework/items/EditMenuItem.h"
#include "tests/frontend/items/MenuItemTest.h"

namespace {

using Colour = XMath::XColor4ub;

// Compares all four channels, alpha included, so a colour that differs in opacity alone counts as
// different.
bool Same(const Colour& a, const Colour& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Most rows here hang straight under the root, without a menu, so their positions are measured
// from the row's own centre.
class TextRows : public MenuItemTest {
protected:
    // Makes a row of height 10. The local reference ends on return and the row lives on under
    // root, its parent. With action set it gets a cross callback before its first tick, which
    // gives it the margin, the lift and the select box.
    TextMenuItem* NewRow(const char* pKey, int32_t justification, float width, float fraction, bool action)
    {
        QimPtr<TextMenuItem> row = TextMenuItem::Create("t", pKey, justification, root, 10.0f, width, fraction);
        EXPECT_TRUE(row);
        if (action) row->SetCrossCallback(Ping());
        return row.get();
    }
};

TEST_F(TextRows, ALabelFitsItsShareOfTheRowOrFourHundredFiftyWithoutAWidth)
{
    // A width of 0 means no width was given, so the fraction of 0.3 plays no part and the fixed
    // limit applies.
    EXPECT_EQ(NewRow("abcd", kTextAlignLeftFlag, 0.0f, 0.3f, false)->m_pLabel->m_fMaxWidth, 450.0f);
    TextMenuItem* row = NewRow("FEText.Hello", kTextAlignLeftFlag, 200.0f, 0.3f, false);
    // 0.3 x 200 = 60. "hello there" is 11 x 0.5 x 10 = 55 wide at size 10, so it fits unchanged
    // and the row reports the text's 55 as its width.
    EXPECT_FLOAT_EQ(row->m_pLabel->m_fMaxWidth, 60.0f);
    EXPECT_EQ(Shown(row->m_pLabel->GetInstance()), "hello there");
    EXPECT_FLOAT_EQ(row->GetWidth(), 55.0f);
    // SetText looks the key up and keeps the result, "Go", while SetDisplayText takes the same
    // string literally.
    row->SetText("FEText.Short");
    EXPECT_EQ(row->m_Text, "Go");
    row->SetDisplayText("FEText.Short");
    EXPECT_EQ(Shown(row->m_pLabel->GetInstance()), "FEText.Short") << "shown as it stands";
}

TEST_F(TextRows, APressSquashesTheLabelGreysItAndFlashesTheSelectBoxForThreeUpdates)
{
    TextMenuItem* row = NewRow("abcd", kTextAlignLeftFlag, 200.0f, 1.0f, true);
    // An ordinary tick first, so that the select box exists and the hot spot is on before the
    // press.
    Tick(row, 100);
    ASSERT_TRUE(row->m_pSelectBox);
    ASSERT_TRUE(SpotEnabled(row, kMainHotSpot));
    row->FindHotSpot(kMainHotSpot)->bPressed = 1;
    // Only the frame runs here. It shows the press, starts the flash and draws its first update,
    // all in one call.
    row->FrameUpdate(120);
    EXPECT_EQ(row->m_pLabel->m_fTextSize, 7.0f) << "10 less 3";
    EXPECT_TRUE(Same(row->m_pLabel->m_Colour, {200, 200, 200, 255}));
    EXPECT_EQ(row->m_pSelectBox->m_nFlashCount, ButtonFrame::kFlashUpdates - 1) << "one of three updates shown";
    EXPECT_EQ(row->FindHotSpot(kMainHotSpot)->bPressed, 0) << "the frame that shows it takes the press";
    // The press was taken by the frame before, so this one restores the size and both colours
    // without a release.
    row->FrameUpdate(140);
    EXPECT_EQ(row->m_pLabel->m_fTextSize, 10.0f);
    EXPECT_TRUE(Same(row->m_pLabel->m_Colour, row->m_NormalColour));
    EXPECT_TRUE(Same(row->m_pLabel->m_ShadowColour, row->m_SecondColour));
}

// "abcd" is 20 wide at size 10. A row with an action adds a margin of 10 x 3 and lifts its hot
// spot by 10/9; one without has neither, nor a select box.
TEST_F(TextRows, OnlyARowWithAnActionHasASelectBoxAMarginAndALift)
{
    // The hot spot's half sizes and centre, and whether a select box exists.
    struct Case {
        bool action;
        float halfWidth, halfHeight, x, y;
        bool box;
    };
    // Without an action the spot is the text itself, 20 / 2 = 10 by 10 / 2 = 5, centred at -100 +
    // 10. With one it is (20 + 10) / 2 = 15 by (10 + 3) / 2 = 6.5, so its centre moves to -85 to
    // keep the left edge at -100.
    const Case cases[] = {{false, 10.0f, 5.0f, -90.0f, 0.0f, false}, {true, 15.0f, 6.5f, -85.0f, 10.0f / 9.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TextMenuItem* row = NewRow("abcd", kTextAlignLeftFlag, 200.0f, 1.0f, c.action);
        Tick(row, 20);
        const WindowHotSpot* spot = row->FindHotSpot(kMainHotSpot);
        EXPECT_FLOAT_EQ(spot->fHalfWidth, c.halfWidth);
        EXPECT_FLOAT_EQ(spot->fHalfHeight, c.halfHeight);
        EXPECT_FLOAT_EQ(spot->offset.x, c.x);
        EXPECT_FLOAT_EQ(spot->offset.y, c.y);
        EXPECT_EQ(row->m_pSelectBox != nullptr, c.box);
        EXPECT_EQ(row->GetRowHeight(), c.action ? 14.0f : 10.0f) << "1.4 times once a hot spot has a callback";
    }
}

TEST_F(TextRows, AnInactiveLabelIsDrawnDisabledWithItsHotSpotOffAndItsBoxUnselected)
{
    TextMenuItem* row = NewRow("abcd", kTextAlignLeftFlag, 200.0f, 1.0f, true);
    row->m_bLabelActive = 0;
    // A press on the inactive label: the disabled colour must win over the grey of a press.
    row->FindHotSpot(kMainHotSpot)->bPressed = 1;
    Tick(row, 20);
    EXPECT_TRUE(Same(row->m_pLabel->m_Colour, row->m_DisabledColour));
    EXPECT_TRUE(Same(row->m_pLabel->m_ShadowColour, {128, 128, 128, 1}));
    EXPECT_FALSE(SpotEnabled(row, kMainHotSpot));
    ASSERT_TRUE(row->m_pSelectBox);
    // The select box is still made, because the row has an action, but it is drawn with the faded
    // alpha of an unselected one.
    EXPECT_EQ(row->m_pSelectSprites->GetColorArray()[0].a, 100) << "unselected";
}

TEST_F(TextRows, EnterPassesTheMenusSelectedIndexAndWithoutACallbackDoesNothing)
{
    for (const char* id : {"a", "b", "c"}) menu->AddTextItem(id, "abcd", nullptr, 10.0f);
    QimPtr<FrontEndCallback> enter = Ping();
    // The log watches this callback so that its line can carry the index passed along with the
    // row's id.
    log.pWatched = enter.get();
    menu->GetItem(2)->m_pCallbacks[kEnterCallback] = enter;
    // Row 1 has no enter callback, so nothing is queued and the log stays empty.
    menu->GetItem(1)->OnEnter();
    EXPECT_TRUE(Fired().empty());
    // The index comes from the menu's selection and not from the row, so the selection has to be
    // set before OnEnter. The line then reads "c" for the row and 2 for the index.
    menu->SelectItem(2);
    menu->GetItem(2)->OnEnter();
    EXPECT_EQ(Fired(), (std::vector<std::string>{"ping c/2"}));
    EXPECT_FALSE(menu->GetItem(1)->HasChildren());
}

// Row 200 wide, height 10. Label "abcd" (20 wide), value "Go" (10 wide). The anchor is -W/2 plus
// half the margin (left), W f - W/2 less half the margin (right) or (f - 1) W/2 (centred); the
// value column starts at W - W f, and the box centre is half the text from a side anchor.
TEST_F(TextRows, LabelsAndValuesAnchorInTheirColumns)
{
    // value picks the column under test; fraction, justification and offset belong to that column.
    // anchor is the text's x and box the centre of its hot spot.
    struct Case {
        const char* name;
        bool value;
        int32_t justification;
        float fraction, offset;
        bool action;
        float anchor, box;
    };
    // An offset moves a text inwards from its side: a left label by +7, from -100 to -93, a right
    // value by -6. With its half margin of 5 that value stands at 100 - 5 - 6 = 89, and its box
    // half of "Go" further in, at 84. The centred value's column runs from 20 to 100, so its
    // middle is 60.
    const Case cases[] = {
        {"label left, action", false, kTextAlignLeftFlag, 1.0f, 0.0f, true, -95.0f, -85.0f},
        {"label left, moved 7", false, kTextAlignLeftFlag, 1.0f, 7.0f, false, -93.0f, -83.0f},
        {"label right", false, kTextAlignRightFlag, 0.5f, 0.0f, false, 0.0f, -10.0f},
        {"label centred", false, 0, 0.5f, 0.0f, false, -50.0f, -50.0f},
        {"value right", true, kTextAlignRightFlag, 0.4f, 0.0f, false, 100.0f, 95.0f},
        {"value right, moved 6, action", true, kTextAlignRightFlag, 0.4f, 6.0f, true, 89.0f, 84.0f},
        {"value centred", true, 0, 0.4f, 0.0f, false, 60.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The column that isn't under test gets a plain 0.5.
        QimPtr<EditMenuItem> row = EditMenuItem::Create("e", "abcd", "FEText.Short", root, 200.0f, 10.0f,
                                                        c.value ? 0.5f : c.fraction, c.value ? c.fraction : 0.5f);
        ASSERT_TRUE(row);
        if (c.value) {
            // Set after Create but before the tick, which is what places the texts and their hot
            // spots.
            row->m_iValueJustification = c.justification;
            row->m_fValueOffset = c.offset;
            // A value has a hot spot of its own, so its action goes there. The label's action is
            // the row's cross callback.
            if (c.action) row->SetHotSpotCallback(TextMenuItem::kValueHotSpot, Ping());
        } else {
            row->m_iJustification = c.justification;
            row->m_fLabelOffset = c.offset;
            if (c.action) row->SetCrossCallback(Ping());
        }
        Tick(row.get(), 20);
        LimitedSizeText* text = c.value ? row->m_pValueText.get() : row->m_pLabel.get();
        EXPECT_FLOAT_EQ(text->m_Position.x, c.anchor);
        EXPECT_FLOAT_EQ(row->FindHotSpot(c.value ? TextMenuItem::kValueHotSpot : kMainHotSpot)->offset.x, c.box);
        EXPECT_EQ(text->GetInstance()->GetAlignment(), c.justification);
    }
}

// m_bValueMatchesLabel decides whether the value shares the label's look. Cleared, the value is
// drawn at 10 + 4 = 14 and its shadow gets alpha 0.
TEST_F(TextRows, AValueThatDiffersFromItsLabelIsFourTallerWithoutShadow)
{
    QimPtr<EditMenuItem> row = EditMenuItem::Create("e", "abcd", "FEText.Short", root, 200.0f, 10.0f, 0.5f, 0.5f);
    row->m_bValueMatchesLabel = 0;
    row->SetValueColour({1, 2, 3, 255});
    Tick(row.get(), 20);
    EXPECT_EQ(row->m_pValueText->m_fTextSize, 14.0f);
    EXPECT_EQ(row->m_pValueText->m_ShadowColour.a, 0);
    EXPECT_TRUE(Same(row->m_pValueText->m_Colour, {1, 2, 3, 255}));
    // SetColour reaches the label and the value alike and replaces the colour that SetValueColour
    // gave.
    row->SetColour({9, 9, 9, 255});
    Tick(row.get(), 40);
    EXPECT_TRUE(Same(row->m_pValueText->m_Colour, {9, 9, 9, 255}));
    EXPECT_TRUE(Same(row->m_pLabel->m_Colour, {9, 9, 9, 255}));
    EXPECT_EQ(row->GetWidth(), 200.0f);
    EXPECT_EQ(row->GetTaskFlags(), 6u);
}

// The locator is made on request, so m_pLocator is null until CreateNullLocator is called.
TEST_F(TextRows, ANullLocatorHangsUnderTheRowsMeshNodeAndFollowsTheRow)
{
    TextMenuItem* row = menu->AddTextItem("t", "abcd", nullptr, 10.0f);
    EXPECT_FALSE(row->m_pLocator);
    IXResourceInstance* locator = row->CreateNullLocator();
    ASSERT_TRUE(locator);
    EXPECT_EQ(locator->GetParent(), menu->GetMeshNode());
    // Writing the position moves the row alone; the locator takes it over at the next Update.
    row->m_Position = {12.0f, -30.0f, 0.0f};
    row->Update(20);
    EXPECT_EQ(locator->GetPosition()->x, 12.0f);
    EXPECT_EQ(locator->GetPosition()->y, -30.0f);
}

TEST_F(TextRows, ANewWidthBecomesTheLabelsLimitAndAColourReachesTheLabel)
{
    TextMenuItem* row = NewRow("FEText.Hello", kTextAlignLeftFlag, 200.0f, 1.0f, false);
    // The 55 wide text fits in 200, so the marquee further down comes from the new width.
    ASSERT_FALSE(row->m_pLabel->IsTooWide());
    row->SetWidth(30.0f);
    EXPECT_EQ(row->m_pLabel->m_fMaxWidth, 30.0f);
    EXPECT_TRUE(row->m_pLabel->IsTooWide()) << "55 units in 30: a marquee";
    // The colour reaches the label at once, without a tick in between.
    row->SetTextColour({5, 6, 7, 255});
    EXPECT_TRUE(Same(row->m_pLabel->m_Colour, {5, 6, 7, 255}));
}

}  // namespace
