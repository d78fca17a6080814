// The text windows in the monospaced fixture font: labels fitted to their widths with their
// backdrops and hot spots, refused text; limited-size texts switching between a plain instance
// and a marquee under the same node; the marquee's pauses, steps and span.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/framework/windows/LimitedSizeText.h"
#include "frontend/framework/windows/ScrollingText.h"
#include "frontend/framework/windows/StaticText.h"
#include "tests/frontend/TextTest.h"
#include "tests/support/DebugCapture.h"

namespace {

// The fixtures here build label, limited-size and marquee objects in a font where a character is
// half the text size wide, so the expected widths follow by hand: "abcd" at size 10 is 20.
// TextWindows adds what labels and nodes need to the text fixture; Limited and Marquee derive from
// it and hold the object under test in a member that they release before the base tears down.
// Frames are driven by hand: the clock is the argument of FrameUpdate, so the pauses are stepped
// through without waiting. Results are read back from the objects' fields and from the glyphs of
// their text instances.
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBlack = {0, 0, 0, 255};

class TextWindows : public TextTest {
protected:
    void QueueTestClasses() override
    {
        TextTest::QueueTestClasses();
        QimClass::QueueRegistration(StaticText::GetClassObject());
    }
    void SetUp() override
    {
        TextTest::SetUp();
        ASSERT_EQ(LoadMemory("sheets", KindBundle({NewSheet("SelectBack").get()})), S_OK);
        // Limited::SetUp creates its node from this resource, so it has to be loaded by the time
        // the base set-up returns.
        ASSERT_EQ(LoadMemory("nulls", Bundle({{"NULL", 0}})), S_OK);
    }
    // The returned pointer owns nothing: the local reference ends with the call, and the label
    // lives on through the root it was created under.
    StaticText* NewLabel(const char* pText, int32_t justification, float size, float maxWidth, bool button = false)
    {
        QimPtr<StaticText> label =
            StaticText::CreateSized("label", pText, {100, 50, 0}, 1, justification, root, 23, 0, size, 0, maxWidth);
        // The ASSERT macros return without a value, so a function that returns one has to use
        // EXPECT, and the test goes on after a failure.
        EXPECT_TRUE(label && label->m_pText);
        if (button) label->SetCrossCallback(Ping());
        return label.get();
    }
};

TEST_F(TextWindows, LabelsShrinkToTheirWidthNotBelowTenAndTheirBoxFollows)
{
    struct Case {
        const char* text;
        float size, maxWidth, fittedSize, width;
    };
    // Fitting scales the size by allowed over natural width: 8 characters at size 20 are 80 wide,
    // so 20 x 40 / 80 = 10. The last text is a key of the fixture's bank and is measured as its
    // "Go", 2 x 5 = 10, not as the key's 12 characters.
    const Case cases[] = {
        {"abcdefgh", 20, 40, 10, 40},    // twice as wide: half the size
        {"abcdefgh", 16, 32, 10, 40},    // half would be 8: kept at 10, wider than allowed
        {"abcd", 10, 100, 10, 20},       // fits as it is
        {"FEText.Short", 10, 100, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StaticText* label = NewLabel(c.text, 0, c.size, c.maxWidth, true);
        EXPECT_FLOAT_EQ(label->m_fTextSize, c.fittedSize);
        EXPECT_FLOAT_EQ(label->m_fWidth, c.width);
        label->FrameUpdate(0);
        // The backdrop and the hot spot: the text's width plus one text size, 1.3 sizes high,
        // lifted by a ninth of the size.
        const WindowHotSpot* spot = label->FindHotSpot(kMainHotSpot);
        // The hot spot keeps half sizes, hence the doubling. For the first case the full box is 40
        // + 10 = 50 wide and 13 high.
        EXPECT_FLOAT_EQ(2 * spot->fHalfWidth, c.width + c.fittedSize);
        EXPECT_FLOAT_EQ(2 * spot->fHalfHeight, 1.3f * c.fittedSize);
        EXPECT_FLOAT_EQ(spot->offset.y, c.fittedSize / 9);
        EXPECT_TRUE(spot->bEnabled);
        EXPECT_EQ(label->m_pBackdrop->GetEnableArray()[0], 1) << "a button shows its backdrop";
        // The label leaves the root before the next round creates one of the same name. Nothing
        // here holds a reference, so the pointer is not to be used after this.
        label->RemoveFromParent();
    }
    EXPECT_EQ(Shown(NewLabel("FEText.Short", 0, 10, 100)->m_pText.get()), "Go");
}

TEST_F(TextWindows, AlignedLabelsShiftTheirBoxAndDisabledOnesGreyOut)
{
    StaticText* left = NewLabel("abcd", 0x4, 10, 100, true);
    left->FrameUpdate(0);
    // Half of the text's width of 20: the box stays centred on text that starts at the label's
    // position. The right-aligned label below gets the same shift with the other sign.
    EXPECT_FLOAT_EQ(left->FindHotSpot(kMainHotSpot)->offset.x, 10.0f);
    StaticText* right = NewLabel("abcd", 0x8, 10, 100, true);
    right->m_bEnabled = 0;
    right->FrameUpdate(0);
    EXPECT_FLOAT_EQ(right->FindHotSpot(kMainHotSpot)->offset.x, -10.0f);
    EXPECT_FALSE(right->FindHotSpot(kMainHotSpot)->bEnabled);
    const XMath::XColor4ub shadow = right->m_pText->GetRun().m_ShadowColour;
    // Widened to int, the channels print as plain numbers when the comparison fails.
    EXPECT_EQ((std::array<int, 4>{shadow.r, shadow.g, shadow.b, shadow.a}), (std::array<int, 4>{128, 128, 128, 1}));
    EXPECT_EQ(right->m_pText->GetRun().m_TextColour.a, right->m_DisabledColour.a);
}

TEST_F(TextWindows, RefusedTextLeavesTheLabelAsItWas)
{
    StaticText* label = NewLabel("abcd", 0, 10, 100);
    // The capture has to exist before SetText, or the message of the refusal would be missed.
    DebugCapture capture;
    // 0xC3 opens a two-byte sequence that the end of the string cuts off. The stored text, the
    // glyphs and the width must all stay those of "abcd".
    label->SetText("ab\xC3");
    EXPECT_EQ(label->m_Text, "abcd");
    EXPECT_EQ(Shown(label->m_pText.get()), "abcd");
    EXPECT_FLOAT_EQ(label->m_fWidth, 20.0f);
    EXPECT_NE(capture.Text().find("not UTF-8"), std::string::npos);
}

class Limited : public TextWindows {
protected:
    void SetUp() override
    {
        TextWindows::SetUp();
        ASSERT_EQ(grm->CreateInstance("NULL", node.Receive(), 255, 0), S_OK);
    }
    void TearDown() override
    {
        // The text goes before the node its pieces hang under, and both before the base. It is
        // null when Make was not reached or its creation failed.
        if (text) text->Shutdown();
        text = nullptr;
        node = nullptr;
        TextWindows::TearDown();
    }
    // Under the root as its owner, hung under the node: 30 wide at size 10 (six characters).
    void Make(const char* pText)
    {
        text = LimitedSizeText::Create(pText, 23, {100, 50, 0}, kWhite, kBlack, 30, 10);
        ASSERT_TRUE(text);
        text->Init();
        ASSERT_EQ(g_pTaskMan->AddTask(root, text.get()), S_OK);
        text->AttachTo(node.get());
    }
    // Whether every piece of the presentation hangs under the node, and nothing else does.
    void ExpectUnderNode()
    {
        // The order counts, since the children are compared by index: right, middle, left for a
        // marquee. A failed ASSERT leaves this helper alone; the calling test runs on.
        std::vector<IXResourceInstance*> pieces;
        if (text->IsTooWide()) {
            ScrollingText* s = text->GetScroller();
            ASSERT_TRUE(s);
            pieces = {s->GetRightPiece(), s->GetMiddlePiece(), s->GetLeftPiece()};
            EXPECT_EQ(s->GetParentNode(), node.get());
        } else {
            pieces = {text->GetInstance()};
        }
        // An equal count shows that nothing of the previous presentation was left behind, and
        // keeps the index below in range.
        ASSERT_EQ(node->GetChildCount(), pieces.size());
        for (uint32_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(node->GetChild(i), pieces[i]);
    }

    QimPtr<IXResourceInstance> node;
    // Hides TextTest::text, the reference to the text service, which the base's own TearDown still
    // releases.
    QimPtr<LimitedSizeText> text;
};

TEST_F(Limited, CrossingTheWidthSwitchesUnderTheSameNode)
{
    Make("abc");
    EXPECT_FALSE(text->IsTooWide());
    EXPECT_FLOAT_EQ(text->GetWidth(), 15.0f);
    ExpectUnderNode();
    // Seven characters are 35 wide, over the limit of 30. From here GetWidth gives the limit, not
    // the length of the text.
    text->SetText("abcdefg");
    EXPECT_TRUE(text->IsTooWide());
    EXPECT_EQ(text->GetWidth(), 30.0f);
    EXPECT_EQ(text->GetScroller()->GetParent(), text.get()) << "the marquee is a child task";
    ExpectUnderNode();
    text->SetText("abcdefgh");
    EXPECT_TRUE(text->IsTooWide());
    EXPECT_EQ(text->GetScroller()->GetMiddleText(), "abcdef") << "from the first character again";
    text->SetText("abcdef");
    EXPECT_FALSE(text->IsTooWide()) << "exactly the width fits";
    EXPECT_EQ(text->GetScroller(), nullptr);
    EXPECT_EQ(text->GetFirstChild(), nullptr);
    ExpectUnderNode();
    // Written straight into the field, so Rebuild is called to apply it: the unchanged text, 30
    // wide, no longer fits 20.
    text->m_fMaxWidth = 20;
    text->Rebuild();
    EXPECT_TRUE(text->IsTooWide());
    ExpectUnderNode();

    DebugCapture capture;
    text->SetText("\xFF");
    EXPECT_EQ(text->m_Text, "abcdef");
    EXPECT_NE(capture.Text().find("not UTF-8"), std::string::npos);
}

// A marquee draws three pieces: the character leaving on the left, the whole characters in the
// middle and the one entering on the right. The outer two are squeezed in x so that the three
// widths add up to the box.
class Marquee : public TextWindows {
protected:
    void TearDown() override
    {
        scroller = nullptr;
        TextWindows::TearDown();
    }
    // A box 30 wide centred at x 100 (85 to 115), size 10, 15 a step: 1.5 units a step.
    void Make(const char* pText)
    {
        scroller = ScrollingText::Create(pText, {100, 50, 0}, kWhite, kBlack, 23, 30, 10, 15);
        ASSERT_TRUE(scroller);
        // No task manager is involved, so the marquee moves just when a test calls FrameUpdate.
        scroller->Init();
    }
    float DrawnRight() const
    {
        XTextInstance* right = scroller->GetRightPiece();
        // GetWidth includes the x scale, so this is where the drawing ends.
        return right->GetPosition()->x + right->GetWidth();
    }
    QimPtr<ScrollingText> scroller;
};

TEST_F(Marquee, PausesThenStepsEveryTenMsAndAMoveRestsAgain)
{
    Make("abcdefghij");
    EXPECT_EQ(scroller->GetMiddleText(), "abcdef");
    scroller->FrameUpdate(1000);
    EXPECT_EQ(scroller->GetNextStepTime(), 3000u) << "2000 after the start";
    scroller->FrameUpdate(3000);
    EXPECT_EQ(scroller->GetLeftOffset(), 0.0f);
    // A step needs a clock past the due time, not equal to it. The first one moves 'a' into the
    // left piece at full width; the shrinking starts with the next step.
    scroller->FrameUpdate(3001);
    EXPECT_EQ(scroller->GetCharacterIndex(), 1u);
    EXPECT_FLOAT_EQ(scroller->GetLeftOffset(), 5.0f) << "the width of 'a'";
    EXPECT_EQ(scroller->GetMiddleText(), "bcdef");
    EXPECT_EQ(scroller->GetNextStepTime(), 3011u);
    scroller->FrameUpdate(3005);
    EXPECT_FLOAT_EQ(scroller->GetLeftOffset(), 5.0f) << "no step before 10 ms";
    scroller->FrameUpdate(3012);
    // One step of 1.5 off 5. The middle's five characters take 25, which leaves 30 - 3.5 - 25 =
    // 1.5 for the right piece. The scales are those parts of a character times the size: 3.5 / 5 x
    // 10 = 7 and 1.5 / 5 x 10 = 3.
    EXPECT_FLOAT_EQ(scroller->GetLeftOffset(), 3.5f);
    EXPECT_FLOAT_EQ(scroller->GetLeftPiece()->GetScale()->x, 7.0f);
    EXPECT_FLOAT_EQ(scroller->GetRightPiece()->GetScale()->x, 3.0f);

    scroller->SetPosition({100, 50, 0});
    // The due time counts from the frame that stepped, 3012 + 10, not from the previous due time
    // of 3011.
    EXPECT_EQ(scroller->GetNextStepTime(), 3022u) << "the same place: no new pause";
    scroller->SetPosition({110, 50, 0});
    scroller->FrameUpdate(3030);
    // The pause runs from the first frame after the move, 3030 + 2000, not from the call of
    // SetPosition.
    EXPECT_EQ(scroller->GetNextStepTime(), 5030u) << "moved: the pause again";
    scroller->SetText("xyzxyzxyz");
    EXPECT_EQ(scroller->GetCharacterIndex(), 0u);
    scroller->FrameUpdate(6000);
    EXPECT_EQ(scroller->GetNextStepTime(), 7000u) << "1000 after a new text";
}

TEST_F(Marquee, ThePiecesSpanTheBoxAtEveryStepAndTheTextComesRoundAfterThreeSpaces)
{
    Make("abcdefghij");
    scroller->FrameUpdate(1);
    std::string lefts;
    // The frame at 1 sets the due time to 2001, so 2002 is the first clock that steps. Frames 11
    // apart then pass the 10 ms each time.
    for (uint32_t now = 2002; now < 2002 + 11 * 300; now += 11) {
        scroller->FrameUpdate(now);
        SCOPED_TRACE(now);
        XTextInstance* left = scroller->GetLeftPiece();
        XTextInstance* middle = scroller->GetMiddlePiece();
        ASSERT_NEAR(left->GetPosition()->x, 85.0f, 1e-3);
        ASSERT_NEAR(middle->GetPosition()->x, 85.0f + scroller->GetLeftOffset(), 1e-3);
        ASSERT_NEAR(left->GetWidth(), scroller->GetLeftOffset(), 1e-3);
        ASSERT_NEAR(DrawnRight(), 115.0f, 1e-3);
        const std::string shown = Shown(left);
        // A character stays on the left for several frames and is noted when it differs from the
        // last one noted. A doubled letter in the text would merge just as the spaces do.
        if (lefts.empty() || lefts.back() != shown[0]) lefts += shown;
    }
    EXPECT_EQ(lefts.substr(0, 16), "abcdefghij abcde") << "three spaces between, shown as one run";
}

TEST_F(Marquee, ACharacterTheFontLacksIsScaledToNothing)
{
    // '~' measures 0, so the part shown over the character's own width has no finite value; a
    // scale of 0 is expected in its place.
    Make("~~~~~~~~~~");
    uint32_t lacking = 0;
    for (uint32_t now = 1; now < 3000; now += 11) {
        scroller->FrameUpdate(now);
        for (XTextInstance* piece : {scroller->GetLeftPiece(), scroller->GetRightPiece()}) {
            EXPECT_TRUE(std::isfinite(piece->GetScale()->x)) << now;
            if (Shown(piece) != "#") continue;
            EXPECT_EQ(piece->GetScale()->x, 0.0f) << now;
            ++lacking;
        }
    }
    // Pieces showing anything else are skipped above, so the count proves that the check was
    // really reached, out of at most two pieces in each of 273 frames.
    EXPECT_GT(lacking, 100u);
}

}  // namespace
