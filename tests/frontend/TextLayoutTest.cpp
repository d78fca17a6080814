// The text block in the monospaced fixture font (5 units a character at size 10): wrapping by
// chunks, cut words, breaks, the end lines of a block that overflows its box, the 200 slots, a
// wrap narrower than a character and refused text; the roll, the drags and the fades; the
// string list's growth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/StringList.h"
#include "frontend/framework/windows/TextLayout.h"
#include "tests/frontend/TextTest.h"
#include "tests/support/DebugCapture.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

class TextLayouts : public TextTest {
protected:
    // At (240, 200), size 10, no gap, a box of `height` (three lines at 30).
    static void Init(TextLayout& layout, uint8_t scrollable, uint8_t centred, float height = 30.0f)
    {
        layout.Init(240.0f, 200.0f, 23, scrollable, 1, kWhite, kBlack, centred, 10.0f, 0.0f, height);
    }
    static std::vector<std::string> Lines(const TextLayout& layout)
    {
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < layout.GetLineCount(); ++i) lines.push_back(Shown(layout.GetLine(i)));
        return lines;
    }
    static void Set(TextLayout& layout, const char* pText, float wrap, uint32_t time = 0)
    {
        XString t(pText);
        layout.SetText(t, time, wrap);
    }
};

TEST_F(TextLayouts, WrapsByChunksCutsWideWordsAndBreaks)
{
    ASSERT_FLOAT_EQ(font->GetTextWidth("ab"), 1.0f) << "the fixture font: half a unit a character";
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
        float widest;
        uint32_t texts = 0;  // handed to the lines: each chunk tried, and the finished line
    };
    const Case cases[] = {
        // The comma goes with its chunk "a,", and "a,b" is 15 wide.
        {"a,b", 15, {"a,b"}, 15, 3},
        {"a,b", 10, {"a,", "b"}, 10},
        {"one two three", 40, {"one two ", "three"}, 40},
        // Cut at the character under the wrap width; the cut lines (20) do not count, "ab " does.
        {"ab abcdefghij", 20, {"ab ", "abcd", "efgh", "ij"}, 15},
        {"ab\\ncd", 100, {"ab", "cd"}, 10},
        {"ab\\n\\ncd", 100, {"ab", "", "cd"}, 10},
        {"ab\\n", 100, {"ab"}, 10},
        // A newline character, as the language banks keep their breaks, breaks the same way.
        {"ab\ncd\n\\nef", 100, {"ab", "cd", "", "ef"}, 10},
        // A wrap narrower than one character still takes one a line.
        {"abc", 1, {"a", "b", "c"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.wrap);
        TextLayout layout;
        Init(layout, 0, 0, 100.0f);
        Set(layout, c.text, c.wrap);
        EXPECT_EQ(Lines(layout), c.lines);
        EXPECT_EQ(layout.GetWidestLine(), c.widest);
        EXPECT_EQ(layout.GetVisibleLines(), c.lines.size());
        if (c.texts) {
            EXPECT_EQ(layout.GetTextsSet(), c.texts);
        }
    }
}

TEST_F(TextLayouts, AKeyIsLookedUpAndTheCallersStringReplaced)
{
    TextLayout layout;
    Init(layout, 0, 0, 100.0f);
    XString t("FEText.Hello");
    layout.SetText(t, 0, 200.0f);
    EXPECT_STREQ(t.c_str(), "hello there");
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"hello there"}));
    XString unknown("FEText.Unknown");
    layout.SetText(unknown, 0, 200.0f);
    EXPECT_STREQ(unknown.c_str(), "FEText.Unknown") << "shown as it stands";
}

TEST_F(TextLayouts, ExactlyTheVisibleCountStaysCentredOneMoreRollsWithEndLines)
{
    TextLayout layout;
    Init(layout, 1, 1);
    ASSERT_EQ(layout.GetMaxVisibleLines(), 3u);
    Set(layout, "a\\nb\\nc", 100);
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(layout.IsCentred());
    // Centred: the top line at 200 - 30 / 2 + 3 x 10 / 2 = 200.
    EXPECT_EQ(layout.GetLine(0)->GetPosition()->y, 200.0f);
    EXPECT_EQ(layout.GetLine(2)->GetPosition()->y, 180.0f);
    layout.Update(1000, false);
    layout.Update(9000, false);
    EXPECT_EQ(layout.GetScrollOffset(), 0.0f) << "a block that fits does not roll";
    layout.SetVisible(false);
    EXPECT_FALSE(layout.GetLine(0)->IsVisible());
    layout.SetVisible(true);
    EXPECT_FALSE(layout.GetLine(0)->IsVisible()) << "shown again only by a layout";
    layout.SetPosition(240.0f, 210.0f);
    EXPECT_TRUE(layout.GetLine(0)->IsVisible());
    EXPECT_EQ(layout.GetLine(2)->GetPosition()->y, 190.0f);
    layout.SetPosition(240.0f, 200.0f);

    Set(layout, "a\\nb\\nc\\nd", 100);
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"a", "b", "c", "d", " ", "-END-", " "}));
    EXPECT_FALSE(layout.IsCentred());
    EXPECT_EQ(layout.GetVisibleLines(), 3u);
    for (uint32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.GetLine(i)->GetPosition()->y, 200.0f - 10.0f * static_cast<float>(i));
        EXPECT_EQ(layout.GetLine(i)->IsVisible(), i < 3);
        EXPECT_EQ(layout.GetLine(i)->GetScale()->y, i < 3 ? 10.0f : 0.0f);
    }

    // A shorter text blanks and hides the slots it does not need.
    Set(layout, "z", 100);
    EXPECT_EQ(layout.GetCreatedLines(), 7u);
    EXPECT_EQ(Shown(layout.GetLine(1)), "");
    EXPECT_FALSE(layout.GetLine(1)->IsVisible());
}

TEST_F(TextLayouts, TheSlotsEndAt200AndRefusedTextLeavesThePrevious)
{
    std::string many;
    for (int i = 0; i < 250; ++i) many += "x\\n";
    TextLayout layout;
    Init(layout, 1, 0);
    {
        DebugCapture capture;
        Set(layout, many.c_str(), 100);
        EXPECT_NE(capture.Text().find("more than 197 lines"), std::string::npos) << capture.Text();
    }
    EXPECT_EQ(layout.GetLineCount(), 200u);
    EXPECT_EQ(layout.GetCreatedLines(), 200u);
    EXPECT_EQ(Shown(layout.GetLine(196)), "x");
    EXPECT_EQ(Shown(layout.GetLine(198)), "-END-");

    Set(layout, "kept", 100);
    DebugCapture capture;
    Set(layout, "bad \xFF byte", 100);
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"kept"}));
    EXPECT_NE(capture.Text().find("not UTF-8"), std::string::npos) << capture.Text();
}

// Four lines of its own and three end lines in a box of three: top line at 200, lines 10 apart.
class RollingText : public TextLayouts {
protected:
    void SetUp() override
    {
        TextLayouts::SetUp();
        layout.emplace();
        Init(*layout, 1, 0);
        layout->SetOwner(nullptr, &screen);
        Set(*layout, "a\\nb\\nc\\nd", 100, 1000);
    }
    void TearDown() override
    {
        layout.reset();
        TextLayouts::TearDown();
    }
    std::optional<TextLayout> layout;
    BaseScreen screen;
};

TEST_F(RollingText, RestsFourSecondsThenRollsTenUnitsASecond)
{
    layout->Update(4999, false);
    EXPECT_EQ(layout->GetPause(), 1);
    layout->Update(5000, false);
    EXPECT_EQ(layout->GetScrollOffset(), 0.0f);
    EXPECT_EQ(layout->GetPause(), 0);
    layout->Update(6000, false);
    EXPECT_FLOAT_EQ(layout->GetScrollOffset(), -10.0f);
    layout->Update(6500, false);
    EXPECT_FLOAT_EQ(layout->GetScrollOffset(), -15.0f + 70.0f) << "past one line up it wraps by the block's 70";
    // Back at the top the block rests again, the rest counted from the step that got there.
    layout->Update(11990, false);
    EXPECT_GT(layout->GetScrollOffset(), 0.0f);
    layout->Update(12010, false);
    EXPECT_EQ(layout->GetScrollOffset(), 0.0f);
    EXPECT_EQ(layout->GetPause(), 4000 - 20);
}

TEST_F(RollingText, ALineLeavingAtTheTopFadesHalfWayAtHalfItsSize)
{
    layout->Update(5000, false);
    layout->Update(5500, false);  // 5 units up
    XTextInstance* top = layout->GetLine(0);
    EXPECT_FLOAT_EQ(layout->GetScrollOffset(), -5.0f);
    EXPECT_EQ(top->GetRun().m_TextColour.a, 127);
    EXPECT_EQ(top->GetRun().m_ShadowColour.a, 6);
    EXPECT_FLOAT_EQ(top->GetScale()->y, 5.0f);
    EXPECT_FLOAT_EQ(top->GetPosition()->y, 205.0f - 2.5f);
    // Line 3 enters at the bottom the same way: lower edge 180, line at 175.
    XTextInstance* entering = layout->GetLine(3);
    EXPECT_TRUE(entering->IsVisible());
    EXPECT_EQ(entering->GetRun().m_TextColour.a, 127);
    EXPECT_FLOAT_EQ(entering->GetPosition()->y, 175.0f + 2.5f);
    EXPECT_EQ(layout->GetLine(1)->GetRun().m_TextColour.a, 255);
    EXPECT_FALSE(layout->GetLine(4)->IsVisible());
}

TEST_F(RollingText, DragsPastThirtyPushAtAHundredAndHoldThePaging)
{
    // The box: x 190 to 290, y 205 down to 175.
    struct Drag {
        float dy;
        bool drags;
        float offset;  // after 100 ms
    };
    const Drag drags[] = {{-30, false, 0}, {30, false, 0}, {-31, true, 10}, {31, true, -10}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.dy);
        Set(*layout, "a\\nb\\nc\\nd", 100, 1000);
        layout->HandleTouch(true, 240, 190);
        EXPECT_TRUE(layout->IsTracking());
        layout->HandleTouch(true, 240, 190 + d.dy);
        EXPECT_EQ(layout->IsDragging(), d.drags);
        EXPECT_EQ(screen.m_bTextScrolling != 0, d.drags);
        layout->Update(1100, false);
        EXPECT_FLOAT_EQ(layout->GetScrollOffset(), d.offset);
        layout->HandleTouch(false, 240, 190 + d.dy);
        EXPECT_EQ(screen.m_bTextScrolling, 0);
        EXPECT_EQ(layout->GetPause(), d.drags ? 1000 : 4000 - 100);
    }
}

TEST_F(RollingText, PressesOutsideOnAFittingBlockOrWhileThePagesMoveAreIgnored)
{
    layout->HandleTouch(true, 189, 190);
    EXPECT_FALSE(layout->IsTracking()) << "left of the box";
    layout->HandleTouch(false, 0, 0);
    layout->HandleTouch(true, 240, 174);
    EXPECT_FALSE(layout->IsTracking()) << "below the box";
    layout->HandleTouch(false, 0, 0);
    layout->HandleTouch(true, 290, 205);
    EXPECT_TRUE(layout->IsTracking()) << "the edges belong to the box";
    layout->HandleTouch(false, 0, 0);

    screen.m_bPagingEngaged = 1;
    layout->HandleTouch(true, 240, 190);
    EXPECT_FALSE(layout->IsTracking());
    screen.m_bPagingEngaged = 0;
    layout->HandleTouch(false, 0, 0);

    Set(*layout, "a\\nb", 100, 1000);
    layout->HandleTouch(true, 240, 195);
    EXPECT_FALSE(layout->IsTracking()) << "nothing to roll";
}

TEST_F(RollingText, ADragUnderWayWhenTheBlockGoesLetsThePagingGo)
{
    layout->HandleTouch(true, 240, 190);
    layout->HandleTouch(true, 240, 150);
    ASSERT_EQ(screen.m_bTextScrolling, 1);
    layout.reset();
    EXPECT_EQ(screen.m_bTextScrolling, 0);
}

TEST(StringLists, GrowByHalfAndKeepTheirCopies)
{
    StringList list;
    std::vector<uint32_t> capacities;
    std::string texts[9];
    for (int i = 0; i < 9; ++i) {
        texts[i] = "option " + std::to_string(i);
        ASSERT_TRUE(list.Add(texts[i].c_str(), 100 + i));
        capacities.push_back(list.GetCapacity());
        texts[i] = "changed";
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 3, 4, 6, 6, 9, 9, 9}));
    ASSERT_EQ(list.GetCount(), 9u);
    EXPECT_STREQ(list.GetString(0), "option 0");
    EXPECT_STREQ(list.GetStrings()[8], "option 8");
    EXPECT_EQ(list.GetId(5), 105);
}

}  // namespace
