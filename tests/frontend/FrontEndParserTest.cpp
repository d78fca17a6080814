// Layout texts built into windows under the root: each case's tree is written out with the
// values that the text sets, and compared with what the text says by hand.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "frontend/framework/FrontEndParserMan.h"
#include "frontend/framework/windows/StaticText.h"
#include "tests/frontend/TextTest.h"

namespace {

std::string Colour(const XMath::XColor4ub& c)
{
    // The byte components are promoted to int when passed, which is what %d expects. Opaque red,
    // for example, reads 255.0.0.255.
    char s[32];
    std::snprintf(s, sizeof s, "%d.%d.%d.%d", c.r, c.g, c.b, c.a);
    return s;
}

std::string Number(float f)
{
    // %g drops trailing zeros, so 12.0f is written as 12 and 7.5f as 7.5. The decimal sign follows
    // the current locale, which matters to the locale test below.
    char s[32];
    std::snprintf(s, sizeof s, "%g", f);
    return s;
}

// One window and its children, as "Type id (x,y) ..." with the values its type takes from a text.
std::string Describe(BaseWindow* w)
{
    std::string s;
    const std::string at = " " + std::string(w->m_Id.c_str()) + " (" + Number(w->m_Position.x) + "," +
                           Number(w->m_Position.y) + ")" + (w->m_bSelectable ? " sel" : "");
    // The first cast that succeeds decides the form. The order therefore matters for a class that
    // derives from another one tested here, and the more derived class has to come first.
    if (auto* label = dynamic_cast<StaticText*>(w)) {
        // After the quoted text come the justification, text size and minimum width, as in "j4 s16
        // m0".
        s = "Label" + at + " '" + label->m_Text.c_str() + "' j" + std::to_string(label->m_iJustification) + " s" +
            Number(label->m_fTextSize) + " m" + Number(label->m_fMinWidth);
    } else if (auto* list = dynamic_cast<ListBox*>(w)) {
        // The three colours are fill, second and border. The style is the list's own followed by
        // its menu's, so "style3/3" shows that one key reached both, and -9 stands in when there
        // is no menu.
        s = "List" + at + " '" + list->m_Title.c_str() + "' " + Number(list->m_fWidth) + "x" + Number(list->m_fHeight) +
            " " + Colour(list->m_FillColour) + "/" + Colour(list->m_BoxSecondColour) + "/" + Colour(list->m_BorderColour) +
            (list->m_bBorderShown ? "" : " noborder") + (list->m_bBackgroundShown ? "" : " noframe") + " style" +
            std::to_string(list->m_iItemStyle) + "/" + std::to_string(list->m_pMenu ? list->m_pMenu->m_iItemStyle : -9) +
            (list->m_bFixedHeight ? " fixed" : "") + " k" + Number(list->m_fScaleValue);
        // Its own menu is not written out.
        return s;
    } else if (auto* box = dynamic_cast<WindowBox*>(w)) {
        s = "Box" + at + " '" + box->m_Title.c_str() + "' " + Number(box->m_fWidth) + "x" + Number(box->m_fHeight) + " " +
            Colour(box->m_FillColour) + "/" + Colour(box->m_BoxSecondColour) + "/" + Colour(box->m_BorderColour) +
            (box->m_bBorderShown ? "" : " noborder") + " k" + Number(box->m_fScaleValue);
    } else if (auto* menu = dynamic_cast<ScrolledMenu*>(w)) {
        s = "Menu" + at + " h" + Number(menu->m_fHeight) + " style" + std::to_string(menu->m_iItemStyle);
    } else {
        // A window that matches none of the casts is written as a Group, whatever its class.
        s = "Group" + at;
    }
    if (w->GetChildCount()) {
        s += " {";
        // Children are described by recursion, separated by "; " inside the braces. A window
        // without children gets no braces at all.
        for (uint32_t c = 0; c < w->GetChildCount(); ++c) s += (c ? "; " : " ") + Describe(w->GetChild(static_cast<int32_t>(c)));
        s += " }";
    }
    return s;
}

class LayoutParser : public TextTest {
protected:
    void QueueTestClasses() override
    {
        // The base fixture's classes are queued first, then those that the layouts and the parser
        // add to them.
        TextTest::QueueTestClasses();
        QimClass::QueueRegistration(StaticText::GetClassObject());
        QimClass::QueueRegistration(BaseManager::GetClassObject());
        QimClass::QueueRegistration(FrontEndParserMan::GetClassObject());
    }
    void SetUp() override
    {
        TextTest::SetUp();
        // Creating the parser is what sets g_pFrontEndParserMan, through which the tests reach it.
        // If that failed, the ASSERT below keeps the test body from running.
        parser = CreateTaskObject(CLSID_FrontEndParserMan);
        ASSERT_TRUE(g_pFrontEndParserMan);
    }
    void TearDown() override
    {
        // The parser is let go before the base fixture takes the engine down. The check that
        // follows proves that this was the last reference and that the global was cleared with it.
        parser = nullptr;
        EXPECT_FALSE(g_pFrontEndParserMan);
        TextTest::TearDown();
    }
    // Adds the text's windows to those already under the root and describes them all, so a caller
    // with several layouts has to empty the root between them.
    std::string Build(const std::string& text)
    {
        g_pFrontEndParserMan->BuildLayoutText(45, text.data(), text.size(), root);
        return Tree();
    }
    std::string Tree()
    {
        std::string s;
        // The root itself is left out. Its direct children are joined with " | ", which keeps them
        // apart from the "; " between nested windows.
        for (uint32_t c = 0; c < root->GetChildCount(); ++c) s += (c ? " | " : "") + Describe(root->GetChild(static_cast<int32_t>(c)));
        return s;
    }

    QimPtr<TaskObject> parser;
};

struct LayoutCase {
    const char* pName;
    const char* pText;
    // The form that Describe writes, so a change to its letters or separators means changing these
    // strings too.
    const char* pTree;
};

// Two rows worth tracing. BorderRed=300 keeps its low byte, 300 - 256 = 44, and Green=-1 becomes
// 255. Numbers are read up to the first character that does not fit: 0x1A gives 0, -.5e1z gives
// -5, and 99999999999, too large for 32 bits, gives 0.
const LayoutCase kCases[] = {
    {"the nine-line label", "StaticText\n{\nId=OkLabel\nText=FEText.Hello\nPositionX=-120\nPositionY=80\nTextSize=16\nJustify=4\n}\n",
     "Label OkLabel (-120,80) 'hello there' j4 s16 m0"},
    {"a key name in a value counts: an Id that holds Text is a Text line",
     "StaticText\n{\nId=FEText.AddTeam\n}", "Label NOT_SET_ID (0,0) 'FEText.AddTeam' j0 s10 m0"},
    {"a blank after = stays in a text, not in a number", "StaticText\r\n{\r\nText= FEText.Hello\r\nPositionX= 12\r\nMinWidth=\t7.5px\r\n}\r\n",
     "Label NOT_SET_ID (12,0) ' FEText.Hello' j0 s10 m7.5"},
    {"TRUE in capitals is false, true anywhere is true",
     "StaticText\n{\nSelectable=TRUE\n}\nStaticText\n{\nSelectable=is true\n}",
     "Label NOT_SET_ID (0,0) 'NOT_SET!' j0 s10 m0 | Label NOT_SET_ID (0,0) sel 'NOT_SET!' j0 s10 m0"},
    {"a label in a label is a Text line without =, in a box a child",
     "StaticText\n{\nStaticText\n{\nId=Inner\n}\nWindowBox\n{\nStaticText\n{\nId=Inner\n}\nId=Box\n}\n",
     "Label Inner (0,0) 'NOT_SET!' j0 s10 m0 | Box Box (100,100) 'NOT_SET!' 100x100 50.156.253.255/66.214.255.255/14.46.251.255 k10 { Label Inner (0,0) 'NOT_SET!' j0 s10 m0 }"},
    {"blank lines and lines outside blocks change nothing; no final line break",
     "junk\n\n\r\nGroupWindow\n{\nPositionX=5\n\n\nPositionY=6\nId=G\n}", "Group G (5,6)"},
    {"an unclosed block keeps its defaults; its nested closed block is built",
     "WindowBox\n{\nSizeX=50\nTitle=T\nGroupWindow\n{\nId=Kid\n}\n",
     "Box NOT_SET_ID (100,100) 'NOT_SET!' 100x100 50.156.253.255/66.214.255.255/14.46.251.255 k10 { Group Kid (100,100) }"},
    {"a header with nothing after it", "ScrolledMenu\n{", "Menu NOT_SET_ID (100,100) h100 style0"},
    {"BorderRed is the border's, Red the fill's; Inset then a colour",
     "WindowBox\n{\nBorderRed=300\nRed=7\nTextSize=4\nSizeY=40\n}\nWindowBox\n{\nInset\nGreen=-1\nBorderBlue=2\n}",
     "Box NOT_SET_ID (100,100) 'NOT_SET!' 100x40 7.156.253.255/66.214.255.255/44.46.251.255 k4 | "
     "Box NOT_SET_ID (100,100) 'NOT_SET!' 100x100 24.255.103.255/0.0.0.0/38.121.2.255 noborder k10"},
    {"list box keys: style to its menu, frame, fixed height, the ignored sizes",
     "ListBox\n{\nJustify=3\nBorder=false\nScrollable=no\nTextSize=40\nFontSize=9\nTitle=Hi\nId=L\nSelectable=true\n}",
     "List L (100,100) sel 'Hi' 100x100 50.156.253.255/66.214.255.255/14.46.251.255 noframe style3/3 k10"},
    {"menu keys", "ScrolledMenu\n{\nJustify=2\nScrollHeight=150.5\nPositionX=1e3\nId=M\n}", "Menu M (1000,100) h150.5 style2"},
    {"numbers: decimal only, non-finite and out-of-range ones 0",
     "GroupWindow\n{\nPositionX=0x1A\nPositionY=-.5e1z\n}\nGroupWindow\n{\nPositionX=inf\nPositionY=1e99\n}\n"
     "GroupWindow\n{\nPositionX=nan\nPositionY=+-3\n}\nScrolledMenu\n{\nJustify=99999999999\nPositionX=+2.\n}",
     "Group NOT_SET_ID (0,-5) | Group NOT_SET_ID (0,0) | Group NOT_SET_ID (0,0) | Menu NOT_SET_ID (2,100) h100 style0"},
    {"a key line without = changes nothing", "StaticText\n{\nPositionX 40\nId\n}", "Label NOT_SET_ID (0,0) 'NOT_SET!' j0 s10 m0"},
};

TEST_F(LayoutParser, BuildsTheTreeTheTextDescribes)
{
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.pName);
        // Build adds to what is there, so the loop below removes the windows again, the first
        // child by its id each time. Without it the next case would also see this one's tree.
        EXPECT_EQ(Build(c.pText), c.pTree);
        while (root->GetChildCount()) root->RemoveChildByName(root->GetChild(0)->m_Id.c_str());
    }
}

TEST_F(LayoutParser, NumbersReadTheSameInAnyLocale)
{
    // setlocale returns null when the locale is not installed, and the test is then skipped.
    // German writes a decimal comma, which a parser that followed the locale would accept.
    if (!std::setlocale(LC_NUMERIC, "de_DE.utf8")) GTEST_SKIP() << "no German locale here";
    const std::string text = "GroupWindow\n{\nPositionX=1.5\nPositionY=2,5\n}";
    // Called directly and not through Build, which would describe the tree while the German locale
    // is still set and write 1,5 for the position.
    g_pFrontEndParserMan->BuildLayoutText(45, text.data(), text.size(), root);
    // The locale belongs to the whole process, so it is put back before Tree formats numbers and
    // before other tests run. The expected 2 for "2,5" shows that reading stopped at the comma.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(Tree(), "Group NOT_SET_ID (1.5,2)");
}

TEST_F(LayoutParser, SelectedMovesTheParentsHighlightAtOnce)
{
    // A is selected first and B later in the same text, so A must lose the highlight when B takes
    // it. C has no Selected line and stays plain.
    Build("GroupWindow\n{\nId=A\nSelected\n}\nGroupWindow\n{\nId=B\nSelected\n}\nGroupWindow\n{\nId=C\n}");
    ASSERT_EQ(root->GetChildCount(), 3u);
    EXPECT_FALSE(root->GetChild(0)->m_bHighlighted);
    EXPECT_TRUE(root->GetChild(1)->m_bHighlighted);
    EXPECT_FALSE(root->GetChild(2)->m_bHighlighted);
}

TEST_F(LayoutParser, StopsAtFiveHundredAndTwelveLines)
{
    // 102 five-line groups take lines 1 to 510; the 103rd's "}" would be line 515.
    std::string text;
    for (int g = 0; g < 103; ++g) text += "GroupWindow\n{\nPositionX=1\nId=G" + std::to_string(g) + "\n}\n";
    Build(text);
    ASSERT_EQ(root->GetChildCount(), 103u);
    EXPECT_STREQ(root->GetChild(101)->m_Id.c_str(), "G101");
    EXPECT_STREQ(root->GetChild(102)->m_Id.c_str(), "NOT_SET_ID");
}

TEST_F(LayoutParser, AnEmptySlotIsAnEmptyLayout)
{
    // Reads from a slot instead of from a text given directly. This test puts nothing into slot
    // 47, and building from it must leave the root as it was.
    g_pFrontEndParserMan->BuildLayout(47, root);
    EXPECT_EQ(root->GetChildCount(), 0u);
}

}  // namespace
