// Option rows: the arrows' and box's geometry, the value column left to them, fixed and locked
// rows, shortened option lists, watched indices outside the list and empty lists.
#include <gtest/gtest.h>

#include "tests/frontend/items/MenuItemTest.h"

namespace {

// The middle entry is a text key that is shown as "Go". The outer two aren't keys and are shown as
// written, so a list may mix both.
const char* const kOptions[] = {"a", "FEText.Short", "c"};

// Each test adds its own rows to the fixture's menu and reads their hot spots, strip and value
// text after a tick.
class Options : public MenuItemTest {
protected:
    // Adds a row 200 wide and 10 high with a value fraction of 0.5, then ticks it once so that its
    // geometry and text are in place. The row keeps pWatched and reads it again at later ticks and
    // steps, so the variable must outlive them. Null leaves the row to its own index.
    OptionMenuItem* NewRow(int32_t* pWatched, float arrowScale = 1.0f, uint8_t narrow = 0, int32_t count = 3,
                           const char* const* ppOptions = kOptions)
    {
        OptionMenuItem* row = menu->AddOptionItem("o", "abcd", ppOptions, static_cast<uint32_t>(count), pWatched,
                                                  nullptr, Ping(), 200.0f, 10.0f, 0.4f, 0.5f, arrowScale, narrow);
        EXPECT_TRUE(row);
        Tick(row, 20);
        return row;
    }
    static std::string Value(OptionMenuItem* pRow) { return Shown(pRow->m_pValueText->GetInstance()); }
    // Compared field by field with exact float equality, so the expected numbers are ones a float
    // holds exactly, such as 7.5.
    struct Spot {
        float x, halfWidth, halfHeight;
        bool operator==(const Spot&) const = default;
    };
    // A missing hot spot gives a half width of -1, which no real one has, so a comparison fails
    // with a message and not with a null access.
    static Spot SpotOf(OptionMenuItem* pRow, int32_t id)
    {
        const WindowHotSpot* s = pRow->FindHotSpot(id);
        return s ? Spot{s->offset.x, s->fHalfWidth, s->fHalfHeight} : Spot{-1, -1, -1};
    }
};

// W 200, h 10, value fraction 0.5: the arrows at 100 - 100 + 5 = 5 and 100 - 5 = 95; the box
// between 25 and 75, so 50 + 10 wide and 15 high; the value text 100 - 20 wide (narrow: 100 -
// 32), and the stored fraction (100 - 20) / 200.
TEST_F(Options, TheArrowsStandAtTheEndsOfTheValueColumnAndTheValueLeavesThemRoom)
{
    int32_t watched = 1;
    OptionMenuItem* row = NewRow(&watched);
    EXPECT_EQ(SpotOf(row, OptionMenuItem::kLeftHotSpot), (Spot{5, 5, 5}));
    EXPECT_EQ(SpotOf(row, OptionMenuItem::kRightHotSpot), (Spot{95, 5, 5}));
    EXPECT_EQ(SpotOf(row, TextMenuItem::kBoxHotSpot), (Spot{50, 30, 7.5f}));
    // The strip draws its arrows at the same x as their hot spots, so a tap lands on what is seen.
    EXPECT_EQ(row->m_pStrip->m_Left.x, 5.0f);
    EXPECT_EQ(row->m_pStrip->m_Right.y, 1.0f);
    EXPECT_FLOAT_EQ(row->m_pValueText->m_fMaxWidth, 80.0f);
    // The fraction given was 0.5; the row stores what the arrows leave of it, 80 / 200.
    EXPECT_FLOAT_EQ(row->m_fValueFraction, 0.4f);
    EXPECT_EQ(row->m_fValueOffset, 10.0f);
    EXPECT_EQ(Value(row), "Go");
    EXPECT_FLOAT_EQ(NewRow(&watched, 1.0f, 1)->m_pValueText->m_fMaxWidth, 68.0f);
    // An edit row with the same fractions has no arrows, so its value keeps the whole column, 0.5
    // x 200 = 100.
    EXPECT_FLOAT_EQ(menu->AddEditItemSized("e", "abcd", "x", nullptr, 200, 10, 0.4f, 0.5f)->m_pValueText->m_fMaxWidth,
                    100.0f);
    EXPECT_EQ(row->GetMeshNode(), row->m_pOptionSprites.get());
}

// A negative arrow scale marks the row as fixed, and its absolute value is the scale that is kept.
// The arrows' hot spots are never made, so FindHotSpot gives null for them, unlike those of a
// locked row, which exist but are disabled.
TEST_F(Options, AFixedRowHasNoArrowsAndItsBoxSpansTheirWholeSpace)
{
    int32_t watched = 0;
    OptionMenuItem* row = NewRow(&watched, -1.5f);
    EXPECT_EQ(row->m_bFixed, 1);
    EXPECT_EQ(row->m_fArrowScale, 1.5f);
    EXPECT_FALSE(row->FindHotSpot(OptionMenuItem::kLeftHotSpot));
    EXPECT_FALSE(row->FindHotSpot(OptionMenuItem::kRightHotSpot));
    EXPECT_EQ(SpotOf(row, TextMenuItem::kBoxHotSpot), (Spot{50, 50, 7.5f})) << "5 to 95, plus a height";
    EXPECT_EQ(Enabled(row->m_pOptionSprites.get())[0], 0);
}

TEST_F(Options, ALockedRowKeepsItsValueButHidesAndDisablesItsArrows)
{
    int32_t watched = 2;
    OptionMenuItem* row = NewRow(&watched);
    // Shows that the arrow was on before the lock, so the checks below see the lock's own effect.
    ASSERT_TRUE(SpotEnabled(row, OptionMenuItem::kLeftHotSpot));
    row->SetLocked(true);
    Tick(row, 40);
    EXPECT_FALSE(SpotEnabled(row, OptionMenuItem::kLeftHotSpot));
    EXPECT_FALSE(SpotEnabled(row, OptionMenuItem::kRightHotSpot));
    EXPECT_TRUE(SpotEnabled(row, TextMenuItem::kBoxHotSpot));
    // The whole sprite set is hidden, box included. The value is a text of its own and stays.
    EXPECT_FALSE(row->m_pOptionSprites->IsVisible());
    EXPECT_EQ(Value(row), "c");
}

// The shift moves the drawn strip and the box's hot spot together, here by -4: 5 to 1, 95 to 91
// and 50 to 46. The sizes stay, and no tick is needed for it.
TEST_F(Options, TheHighlightShiftsWithItsBoxHotSpotAndTakesItsColour)
{
    int32_t watched = 0;
    OptionMenuItem* row = NewRow(&watched);
    row->ShiftHighlight(-4.0f);
    row->SetHighlightColour({1, 2, 3, 255});
    EXPECT_EQ(row->m_pStrip->m_Left.x, 1.0f);
    EXPECT_EQ(row->m_pStrip->m_Right.x, 91.0f);
    EXPECT_EQ(SpotOf(row, TextMenuItem::kBoxHotSpot), (Spot{46, 30, 7.5f}));
    EXPECT_EQ(row->m_pStrip->m_BoxColour.b, 3);
}

TEST_F(Options, AShorterListClampsTheRowsIndexButNotTheWatchedOne)
{
    // Index 2 is valid for three options but not for two, so SetOptions has to pull the row's
    // index back to 1 at once.
    int32_t watched = 2;
    OptionMenuItem* row = NewRow(&watched);
    const char* const shorter[] = {"x", "y"};
    row->SetOptions(shorter, 2);
    EXPECT_EQ(row->m_nCurrent, 1);
    EXPECT_EQ(Value(row), "y");
    // The caller's variable isn't written, so the row and the variable differ here until one of
    // them changes.
    EXPECT_EQ(watched, 2);
    // Both halves are tried alone: a count without strings, then strings without a count.
    row->SetOptions(nullptr, 5);
    row->SetOptions(shorter, 0);
    EXPECT_EQ(row->m_nCount, 2) << "no strings or no count change nothing";
}

// A watched index outside the list shows "----"; a step from it lands in the list: right on the
// first option, left on the last. With no options a step keeps the index.
TEST_F(Options, IndicesOutsideTheListShowDashesAndStepIntoIt)
{
    // before and shown are the texts ahead of the step and after it; after is the watched index
    // that the step leaves.
    struct Case {
        int32_t watched, count;
        bool right;
        const char* before;
        int32_t after;
        const char* shown;
    };
    // INT32_MIN with a left step is the edge case: subtracting 1 from it would overflow, so the
    // range has to be checked before the arithmetic. From 7 a right step gives 0, and -1 to the
    // left gives 2.
    const Case cases[] = {
        {-1, 3, true, "----", 0, "a"},       {-1, 3, false, "----", 2, "c"}, {7, 3, true, "----", 0, "a"},
        {3, 3, false, "----", 2, "c"},       {INT32_MIN, 3, false, "----", 2, "c"},
        {4, 0, true, "----", 4, "----"},     {-2, 0, false, "----", -2, "----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.watched << " of " << c.count << (c.right ? " right" : " left"));
        int32_t watched = c.watched;
        OptionMenuItem* row = NewRow(&watched, 1.0f, 0, c.count, c.count ? kOptions : nullptr);
        watched = c.watched;  // past the menu's clamp, as a caller could set it later
        Tick(row, 40);
        EXPECT_EQ(Value(row), c.before);
        c.right ? row->OnRight() : row->OnLeft();
        EXPECT_EQ(watched, c.after);
        // Read without another tick: the step refreshes the text itself.
        EXPECT_EQ(Value(row), c.shown);
        // Even a step in an empty list, which leaves the index alone, makes its sound and calls
        // back once.
        EXPECT_EQ(Played(kCursorSelect), 1);
        EXPECT_EQ(Fired().size(), 1u);
    }
}

// Without a variable the count is taken as the last index: 2 makes a row of three options that
// starts at index 2. The array must therefore hold one string more than the count says.
TEST_F(Options, WithoutAWatchedVariableTheRowKeepsItsOwnIndexShowingTheLastOptionFirst)
{
    OptionMenuItem* row = NewRow(nullptr, 1.0f, 0, 2);
    EXPECT_EQ(row->m_nCount, 3);
    EXPECT_EQ(Value(row), "c");
    // From the last index, 2, the step wraps to 0 in the row's own m_nCurrent.
    row->OnRight();
    EXPECT_EQ(row->m_nCurrent, 0);
    EXPECT_EQ(Value(row), "a");
}

}  // namespace
