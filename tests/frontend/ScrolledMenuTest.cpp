// The scrolled menu: visible windows of rows, a script of moves and pages over mixed rows, the
// layout of the rows, removals (the row itself, never another child of its id), page lengths
// that are no count, and the add family over the row stand-ins.
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <vector>

#include "frontend/framework/FrontendLink.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "tests/frontend/TextTest.h"

namespace {

// Drives a scrolled menu through its pad handlers and checks the selected row, the first row of
// its window, the layout, and what adding and removing rows leaves behind. The handlers change the
// selection and the first row at once, while positions, visibility and hot spots are read after a
// FrameUpdate. The helpers hang a menu under the fixture's root, fill it with spacers and count
// one sound in the fixture's sample list. Many expected numbers rest on one rule: a row counts as
// visible while the heights before it stay below the menu's height less ten.
class Menus : public TextTest {
protected:
    ScrolledMenu* NewMenu(float height)
    {
        // The local reference ends with the return; the menu lives on because it was created under
        // root, so the raw pointer is good while root keeps it.
        QimPtr<ScrolledMenu> menu = ScrolledMenu::Create("menu", 0.0f, 0.0f, 0.0f, 0, root, height);
        EXPECT_TRUE(menu);
        return menu.get();
    }
    // Spacers of the heights, ids "r0", "r1", ...
    static void AddRows(ScrolledMenu* pMenu, std::initializer_list<float> heights)
    {
        // Ids follow the menu's row count, not the list: after one row added by hand the first
        // spacer is "r1", as in the script test.
        for (float h : heights) pMenu->AddSpacer(("r" + std::to_string(pMenu->GetItemCount())).c_str(), h);
    }
    // The cursor-select samples played.
    static uint32_t Sounds() { return static_cast<uint32_t>(std::count(samples.begin(), samples.end(), 14)); }
};

TEST_F(Menus, RowsCountWhileTheirHeightsSoFarStayTenBelowTheMenu)
{
    ScrolledMenu* menu = NewMenu(70.0f);
    AddRows(menu, {25, 25, 25});
    EXPECT_EQ(menu->GetVisibleRowCount(0), 3u) << "0, 25 and 50 are below 60";
    ScrolledMenu* taller = NewMenu(70.0f);
    AddRows(taller, {30, 30, 30});
    // The third row has 30 + 30 = 60 before it, which is not below 70 - 10, so an equal sum
    // already shuts a row out.
    EXPECT_EQ(taller->GetVisibleRowCount(0), 2u);
    EXPECT_EQ(taller->GetVisibleRowCount(3), 0u);
    EXPECT_EQ(taller->GetVisibleHeight(), 60.0f);
}

// Twelve rows in a menu 70 high (rows counted while the sum before them is below 60): row 0 has a
// cross callback (28 high in the layout, 20 in the count), rows 2 and 7 are disabled.
TEST_F(Menus, AScriptOfMovesAndPagesOverMixedRows)
{
    ScrolledMenu* menu = NewMenu(70.0f);
    menu->AddTextItem("r0", "row", Ping(), 20.0f);
    AddRows(menu, {20, 20, 10, 20, 20, 30, 20, 20, 20, 10, 20});
    ASSERT_EQ(menu->GetItemCount(), 12u);
    menu->GetItem(2)->m_bEnabled = 0;
    menu->GetItem(7)->m_bEnabled = 0;

    // The frame lays the rows out down from the top edge at 70 / 2 = 35, each centred in its own
    // height: row 1 sits below row 0's 28 and half its own 20, at -3. Row 2 is disabled but still
    // shown; row 3 has 60 before it in the count and is hidden.
    menu->FrameUpdate(0);
    EXPECT_FLOAT_EQ(menu->GetItem(0)->m_Position.y, 35.0f - 14.0f);
    EXPECT_FLOAT_EQ(menu->GetItem(1)->m_Position.y, 35.0f - 28.0f - 10.0f);
    EXPECT_FLOAT_EQ(menu->GetItem(2)->m_Position.y, 35.0f - 48.0f - 10.0f);
    EXPECT_EQ(menu->GetItem(2)->m_bVisible, 1);
    EXPECT_EQ(menu->GetItem(3)->m_bVisible, 0);

    enum Move { kUp, kDown, kPageUp, kPageDown };
    struct Step {
        Move move;
        // The sounds are a running total since the test began, not those of the one step.
        uint32_t selected, first, sounds;
    };
    // Worked by hand from the row heights: the visible rows from row f are 3 4 4 4 3 3 3 3 4 3 2 1.
    const Step script[] = {
        {kDown, 1, 0, 1},     {kDown, 3, 1, 2},     {kUp, 1, 1, 3},       {kUp, 0, 0, 4},
        {kUp, 11, 9, 5},      {kDown, 0, 0, 6},     {kPageDown, 4, 1, 9}, {kPageDown, 8, 5, 12},
        {kPageUp, 4, 4, 15},  {kPageUp, 0, 0, 18},  {kPageUp, 0, 0, 18},
    };
    // Single moves skip disabled rows and wrap: down from 1 gives 3, and up from 0 lands on 11
    // with rows 9 to 11 in the window. A page passes three enabled rows and sounds three times: 0
    // to 4 by way of 1 and 3, then 4 to 8 by way of 5 and 6. Paging up from row 0 neither wraps
    // nor sounds, so the last total stays 18.
    for (const Step& s : script) {
        SCOPED_TRACE(testing::Message() << "step to " << s.selected);
        switch (s.move) {
        case kUp: menu->HandlePadUp(); break;
        case kDown: menu->HandlePadDown(); break;
        case kPageUp: menu->HandlePadPageUp(); break;
        case kPageDown: menu->HandlePadPageDown(); break;
        }
        EXPECT_EQ(menu->m_uSelected, s.selected);
        EXPECT_EQ(menu->m_uFirstVisible, s.first);
        EXPECT_EQ(Sounds(), s.sounds);
        EXPECT_TRUE(menu->GetItem(s.selected)->IsHighlighted());
    }
}

TEST_F(Menus, DownInASingleRowWindowIsSilentAndMenusThatFitDoNotPage)
{
    // 15 - 10 leaves 5, so just one row of 20 counts. The move still happens and the window
    // follows it; only the sound is left out.
    ScrolledMenu* narrow = NewMenu(15.0f);
    AddRows(narrow, {20, 20});
    narrow->HandlePadDown();
    EXPECT_EQ(narrow->m_uSelected, 1u);
    EXPECT_EQ(narrow->m_uFirstVisible, 1u);
    EXPECT_EQ(Sounds(), 0u) << "the window holds one row";

    // The rows have 0, 20 and 40 before them, all below 90, so there is nothing to page to.
    ScrolledMenu* roomy = NewMenu(100.0f);
    AddRows(roomy, {20, 20, 20});
    roomy->HandlePadPageDown();
    EXPECT_EQ(roomy->m_uSelected, 0u);
}

TEST_F(Menus, PageLengthsThatAreNoCountMoveNothing)
{
    // The first row has no height, yet the menu does not fit: 0, 0 and 30 are below 60, but the
    // fourth row has 60 before it.
    ScrolledMenu* flat = NewMenu(70.0f);
    AddRows(flat, {0, 30, 30, 30, 30});
    // 5 - 10 is below zero, so not even the first row, with 0 before it, counts as visible.
    ScrolledMenu* low = NewMenu(5.0f);
    AddRows(low, {20, 20, 20});
    for (ScrolledMenu* menu : {flat, low}) {
        menu->HandlePadPageDown();
        EXPECT_EQ(menu->m_uSelected, 0u);
        // From row 2 there are rows to go up to, so an unchanged selection shows that the page
        // itself did nothing.
        menu->SelectItem(2);
        menu->HandlePadPageUp();
        EXPECT_EQ(menu->m_uSelected, 2u);
    }
}

TEST_F(Menus, ARemovalPastTheWindowResetsTheNextLayout)
{
    ScrolledMenu* menu = NewMenu(70.0f);
    AddRows(menu, {20, 20, 20, 20, 20, 20});
    for (int i = 0; i < 5; ++i) menu->HandlePadDown();
    ASSERT_EQ(menu->m_uSelected, 5u);
    ASSERT_EQ(menu->m_uFirstVisible, 3u);
    menu->RemoveItem("r1");
    // No row has this id, so 6 - 2 leaves 4 rows. The selection is pulled back from 5 to 3 at
    // once, but the jump to row 0 waits for the frame.
    menu->RemoveItem("nobody");
    menu->RemoveItem("r2");
    EXPECT_EQ(menu->GetItemCount(), 4u);
    EXPECT_EQ(menu->m_uSelected, 3u) << "the last remaining row";
    menu->FrameUpdate(40);
    EXPECT_EQ(menu->m_uSelected, 0u);
    EXPECT_EQ(menu->m_uFirstVisible, 0u);
    EXPECT_EQ(menu->m_uPreviousSelection, 0u);
}

TEST_F(Menus, RemovalsTakeTheRowNotAnotherChildOfItsId)
{
    ScrolledMenu* menu = NewMenu(70.0f);
    // The plain window goes in first under the same id, so a removal that went by the id among all
    // children could take it instead of the row.
    BaseWindow* label = Add(menu, "x", 0, 0);
    menu->AddTextItem("x", "row", nullptr, 10.0f);
    menu->AddTextItem("y", "row", nullptr, 10.0f);
    menu->RemoveItem("x");
    EXPECT_EQ(menu->FindWindow("x"), label);
    ASSERT_EQ(menu->GetItemCount(), 1u);
    EXPECT_EQ(menu->GetChildCount(), 2u);
    menu->Clear();
    EXPECT_EQ(menu->GetItemCount(), 0u);
    ASSERT_EQ(menu->GetChildCount(), 1u);
    EXPECT_EQ(menu->GetChild(0), label);
    EXPECT_EQ(menu->FindLastSelectableChild(), nullptr);
}

TEST_F(Menus, EnteringTheMenuHighlightsTheSelectedRowOrTheNextEnabledOne)
{
    ScrolledMenu* menu = NewMenu(70.0f);
    AddRows(menu, {20, 20, 20, 20});
    menu->GetItem(2)->m_bEnabled = 0;
    menu->GetItem(3)->m_bEnabled = 0;
    menu->SelectItem(1);
    // SelectItem may have lit the row already; clearing it makes the highlight checked below the
    // work of OnEnter.
    menu->UnhighlightAll();
    menu->OnEnter();
    EXPECT_TRUE(menu->GetItem(1)->IsHighlighted());
    menu->SelectItem(2);
    menu->UnhighlightAll();
    menu->OnEnter();
    EXPECT_TRUE(menu->GetItem(0)->IsHighlighted()) << "past the disabled rows, round to row 0";
    EXPECT_EQ(menu->m_uSelected, 0u) << "the row tells its menu";
}

TEST_F(Menus, OptionIndicesAreClampedAndFittedLabelsTakeTheirTextsRoom)
{
    ScrolledMenu* menu = NewMenu(200.0f);
    const char* options[] = {"a", "b", "c"};
    int32_t selected = 7, none = 7;
    OptionMenuItem* row = menu->AddOptionItem("o", "FEText.Short", options, 3, &selected, Ping(), Ping(), 200, 10,
                                              0.4f, 0.5f, 1.0f, 1);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(row->m_bNarrow, 1);
    // An active option row leaves two heights of its value column to the arrows: (W f - 2 H) / W.
    EXPECT_EQ((std::array<float, 5>{row->m_fWidth, row->m_fHeight, row->m_fLabelFraction, row->m_fValueFraction,
                                    row->m_fArrowScale}),
              (std::array<float, 5>{200, 10, 0.4f, 0.4f, 1.0f}));
    EXPECT_TRUE(row->m_pCallbacks[kLeftCallback] && row->m_pCallbacks[kRightCallback]);
    menu->AddOptionItem("n", "FEText.Short", options, 0, &none, nullptr, nullptr, 200, 10, 0.4f, 0.5f, 1.0f, 0);
    EXPECT_EQ(none, 7) << "a count of 0 leaves it";

    // (text width x H + H) / W between the fractions; the value takes the rest less the margin
    // (20 of 200) and, with a cross callback, one row height more; the active row then leaves 20
    // of it to the arrows.
    struct Fit {
        const char* key;
        bool cross;
        float min, max, label, value;
    };
    // The value fractions, traced: "Go" gives 1 - 0.2 - 0.1 margin - 0.05 for the cross callback -
    // 0.1 for the arrows = 0.55; "hello there" gives 1 - 0.325 - 0.1 - 0.1 = 0.475; the unknown
    // key gives 1 - 0.3 - 0.1 - 0.1 = 0.5.
    const Fit fits[] = {
        {"FEText.Short", true, 0.2f, 0.5f, 0.2f, 0.55f},          // "Go": 20 / 200, raised
        {"FEText.Hello", false, 0.2f, 0.5f, 0.325f, 0.475f},      // "hello there": 65 / 200
        {"FEText.Unknown", false, 0.2f, 0.3f, 0.3f, 0.5f},        // the key itself: 80 / 200, lowered
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(f.key);
        // Put out of range again for each row, since the add before has already brought it down to
        // 2.
        selected = 9;
        OptionMenuItem* fitted = menu->AddOptionItemFitted("f", f.key, options, 3, &selected, f.cross ? Ping() : nullptr,
                                                           nullptr, 200, 10, f.min, f.max, 20, 1.5f);
        EXPECT_EQ(selected, 2);
        EXPECT_FLOAT_EQ(fitted->m_fLabelFraction, f.label);
        EXPECT_FLOAT_EQ(fitted->m_fValueFraction, f.value);
        EXPECT_EQ(fitted->m_bNarrow, 0);
        EXPECT_EQ(fitted->m_fArrowScale, 1.5f);
    }

    selected = 5;
    JoinGameMenuItem* join = menu->AddJoinGameItem("j", "game", options, 3, 0, &selected, true, 4, 100, 10, Ping());
    EXPECT_EQ(selected, 2);
    join->FrameUpdate(0);
    EXPECT_TRUE(join->IsHotSpotActive(JoinGameMenuItem::kJoinHotSpot)) << "its join button takes the callback";
    EXPECT_EQ(join->GetParentWindow(), menu);
}

TEST_F(Menus, TextRowsAreStripedInTeamColoursModuloFour)
{
    FrontendLink::s_pfnGetTeamColour = [](uint32_t team) {
        return XMath::XColor4ub{static_cast<uint8_t>(10 * team + 1), 2, 3, 4};
    };
    ScrolledMenu* menu = NewMenu(200.0f);
    menu->m_bStriping = 1;
    std::vector<int> reds;
    // A spacer uses up no colour: the six text rows take teams 0, 1, 2, 3, 0, 1. The row added
    // after the clear is the seventh, and 6 modulo 4 is 2, so its red is 21.
    for (int i = 0; i < 6; ++i) {
        reds.push_back(menu->AddTextItem("t", "row", nullptr, 10.0f)->m_NormalColour.r);
        menu->AddSpacer("s", 5.0f);
    }
    menu->Clear();
    reds.push_back(menu->AddTextItemSized("t", "row", nullptr, 10.0f, 50.0f)->m_NormalColour.r);
    // The hook is static and would otherwise outlast this test.
    FrontendLink::s_pfnGetTeamColour = nullptr;
    EXPECT_EQ(reds, (std::vector<int>{1, 11, 21, 31, 1, 11, 21})) << "the count goes on after a clear";
    EXPECT_EQ(menu->GetItem(0)->m_NormalColour.g, 2);
}

TEST_F(Menus, TheWidestRowCountsItsTextAndItsMargin)
{
    ScrolledMenu* menu = NewMenu(200.0f);
    // An empty menu gives a tiny positive width and not 0, so comparing with 0 does not tell that
    // it is empty.
    EXPECT_GT(menu->GetWidestItemWidth(), 0.0f);
    EXPECT_LT(menu->GetWidestItemWidth(), 1e-37f);
    menu->AddTextItem("a", "abcdef", nullptr, 10.0f);      // 30
    menu->AddTextItem("b", "abcd", Ping(), 10.0f);         // 20 + 3
    EXPECT_FLOAT_EQ(menu->GetWidestItemWidth(), 30.0f);
    menu->AddTextItem("c", "FEText.Short", Ping(), 20.0f);  // "Go" at 20: 20 + 6
    menu->AddTextItem("d", "abcdef", Ping(), 10.0f);        // 30 + 3
    EXPECT_FLOAT_EQ(menu->GetWidestItemWidth(), 30.0f) << "a main hot spot is enabled once its row is drawn";
    // Once its hot spot is on, a row with a cross callback adds 0.3 of its height: "d" grows from
    // 30 to 33, and "c" reaches only 20 + 6 = 26.
    for (uint32_t i = 0; i < menu->GetItemCount(); ++i) menu->GetItem(i)->FrameUpdate(0);
    EXPECT_FLOAT_EQ(menu->GetWidestItemWidth(), 33.0f);
}

}  // namespace
