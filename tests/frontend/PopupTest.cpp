// Pop-ups on a fixture screen: the layers they stack in and give back, the first highlight of
// each arrangement, what a tap on each button runs and in which order, the full-screen tap of a
// plain pop-up, the box of a question worked out by hand, messages and notices, the drag of a
// long text, and the faults: a pop-up that recorded no highlight still goes, a close queued
// before a tap drops the tap, two pop-ups of one id, an arrangement with no buttons, a fourth
// pop-up's layers.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frontend/framework/popups/PopUp.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "tests/frontend/ScreenTest.h"

namespace {

class Popups : public ScreenTest {
protected:
    void QueueTestClasses() override
    {
        ScreenTest::QueueTestClasses();
        for (QimClass* c : {PopUp::GetClassObject(), PopupWindow::GetClassObject(), PopupConfirmWindow::GetClassObject()})
            QimClass::QueueRegistration(c);
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_EQ(LoadMemory("popup sheets", KindBundle({NewSheet("WindowBox").get(), NewSheet("SelectBack").get(),
                                                         NewSheet("Picture").get()})),
                  S_OK);
        const std::pair<const char*, const char*> bank[] = {
            {"Prompt.Yes", "Yes"},       {"Prompt.No", "No"},     {"Prompt.Ok", "Ok"},
            {"Prompt.Cancel", "Cancel"}, {"Text.Exit", "Exit"},   {"FEText.Title", "Notice"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        overlay = screen->m_pOverlayRoot.get();
        ASSERT_EQ(PopUp::GetLayerCounter(), 0);
    }
    void TearDown() override
    {
        frontend->DropCallbacks();
        ScreenTest::TearDown();
        EXPECT_EQ(PopUp::GetLayerCounter(), 0) << "every pop-up gave its layers back";
    }
    QimPtr<PopupConfirmWindow> Question(const char* pId, int32_t arrangement, bool withCancel = true)
    {
        QimPtr<PopupConfirmWindow> q = PopupConfirmWindow::ShowQuestion(
            pId, "FEText.Hello", arrangement, screen, Named("confirm"), withCancel ? Named("cancel") : nullptr, true);
        EXPECT_TRUE(q);
        return q;
    }
    static std::string HighlightedId(BaseWindow* pRoot)
    {
        BaseWindow* w = pRoot->FindHighlighted();
        return w ? w->m_Id.c_str() : "<none>";
    }

public:
    // Callback targets.
    void NoteWhetherGone() { log.Note(watched && watched->GetParentWindow() ? "still open" : "gone"); }
    void ClosePopup(const char* pId) { PopupWindow::Close(pId, screen); }

protected:

    BaseWindow* overlay = nullptr;
    BaseWindow* watched = nullptr;
};

TEST_F(Popups, TwoPopUpsStackTheirLayersAndGiveThemBackAsTheyClose)
{
    QimPtr<PopupConfirmWindow> first = Question("First", PopupConfirmWindow::kYesNo);
    QimPtr<PopupConfirmWindow> second = Question("Second", PopupConfirmWindow::kYesNo);
    EXPECT_EQ(PopUp::GetLayerCounter(), 4);
    const std::array<int, 3> firstLayers = {first->GetPopUp()->GetFrame()->GetSceneIndex(),
                                            first->GetPopUp()->GetTextBlock().GetLine(0)->GetSceneIndex(),
                                            first->GetButton(0)->m_uSceneLayer};
    const std::array<int, 3> secondLayers = {second->GetPopUp()->GetFrame()->GetSceneIndex(),
                                             second->GetPopUp()->GetTextBlock().GetLine(0)->GetSceneIndex(),
                                             second->GetButton(1)->m_uSceneLayer};
    EXPECT_EQ(firstLayers, (std::array<int, 3>{29, 30, 31}));
    EXPECT_EQ(secondLayers, (std::array<int, 3>{31, 32, 33}));
    EXPECT_EQ(screen->m_pModalWindow, second.get());
    Tap(second->GetButton(1));
    EXPECT_FALSE(second->GetParentWindow()) << "closed";
    EXPECT_EQ(PopUp::GetLayerCounter(), 2);
    PopupWindow::Close("First", screen);
    EXPECT_FALSE(first->GetParentWindow());
    EXPECT_EQ(PopUp::GetLayerCounter(), 0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"cancel"});
}

TEST_F(Popups, AFourthPopUpSharesTheLastLayersInsteadOfPassingThem)
{
    std::vector<QimPtr<PopupConfirmWindow>> open;
    for (const char* id : {"A", "B", "C", "D"}) open.push_back(Question(id, PopupConfirmWindow::kOkCancel));
    std::vector<int> bases, buttonLayers;
    for (const auto& q : open) {
        bases.push_back(q->GetPopUp()->m_iLayerBase);
        buttonLayers.push_back(q->GetButton(0)->m_uSceneLayer);
    }
    EXPECT_EQ(bases, (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(buttonLayers, (std::vector<int>{31, 33, 35, 36}));
    EXPECT_EQ(PopUp::GetLayerCounter(), 8);
    for (const char* id : {"D", "C", "B", "A"}) PopupWindow::Close(id, screen);
    EXPECT_EQ(PopUp::GetLayerCounter(), 0);
    EXPECT_EQ(overlay->GetChildCount(), 0u);
}

TEST_F(Popups, EachArrangementHighlightsItsSafeButton)
{
    const std::pair<int32_t, const char*> cases[] = {
        {PopupConfirmWindow::kYesNo, "No"},          {PopupConfirmWindow::kOkCancel, "Cancel"},
        {PopupConfirmWindow::kTwoButtons, "Cancel"}, {PopupConfirmWindow::kThreeButtons, "Third"},
        {PopupConfirmWindow::kMessage, "No"},        {PopupConfirmWindow::kNotice, "No"},
    };
    for (auto [arrangement, id] : cases) {
        SCOPED_TRACE(arrangement);
        QimPtr<PopupConfirmWindow> q = Question("Q", arrangement);
        EXPECT_EQ(HighlightedId(q), id);
        PopupWindow::Close("Q", screen);
    }
}

TEST_F(Popups, ATapOnYesClosesThenConfirmsAndTheHolderGetsTheHighlightBack)
{
    BaseWindow* holder = Add(overlay, "Holder", 0, 100);
    holder->Highlight();
    // The confirm notes whether the pop-up had gone before it ran.
    QimPtr<PopupConfirmWindow> q = PopupConfirmWindow::ShowQuestion(
        "Q", "FEText.Hello", PopupConfirmWindow::kYesNo, screen,
        GenericCallback::ZeroParam<Popups>::Make(this, &Popups::NoteWhetherGone), Named("cancel"), true);
    watched = q.get();
    EXPECT_FALSE(holder->IsHighlighted()) << "the pop-up took it";
    EXPECT_TRUE(q->IsInPopup() && q->GetButton(0)->IsInPopup());
    EXPECT_EQ(screen->m_pModalWindow, q.get());
    Tap(q->GetButton(0));
    EXPECT_EQ(log.lines, std::vector<std::string>{"gone"});
    EXPECT_EQ(screen->m_pModalWindow, nullptr);
    EXPECT_TRUE(holder->IsHighlighted());
    EXPECT_EQ(HighlightedId(overlay), "Holder");
}

TEST_F(Popups, WithoutACancelTheSecondButtonStillCloses)
{
    QimPtr<PopupConfirmWindow> q = Question("Q", PopupConfirmWindow::kYesNo, false);
    Tap(q->GetButton(1));
    EXPECT_FALSE(q->GetParentWindow());
    EXPECT_EQ(screen->m_pModalWindow, nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Popups, APlainPopUpAnswersATapAnywhereWithWhatItCanDo)
{
    // (confirm given, cancel given, what a tap runs, whether it has a tap area)
    const struct {
        bool confirm, cancel;
        std::vector<std::string> runs;
        bool tapArea;
    } cases[] = {
        {true, true, {"confirm"}, true},
        {true, false, {"confirm"}, true},
        {false, true, {"cancel"}, true},
        {false, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.confirm) + std::to_string(c.cancel));
        log.lines.clear();
        QimPtr<PopupWindow> p = PopupWindow::Show("P", "FEText.Short", screen, c.confirm ? Named("confirm") : nullptr,
                                                  c.cancel ? Named("cancel") : nullptr, true);
        ASSERT_TRUE(p);
        EXPECT_EQ(screen->m_pModalWindow, p.get());
        EXPECT_EQ(HighlightedId(overlay), "P");
        EXPECT_EQ(p->HasActiveHotSpot(), c.tapArea);
        if (c.tapArea) {
            const WindowHotSpot& spot = p->GetHotSpots().front();
            EXPECT_EQ((std::array<float, 2>{spot.fHalfWidth, spot.fHalfHeight}), (std::array<float, 2>{240, 136}));
        }
        Tap(-200, -120);
        EXPECT_EQ(log.lines, c.runs);
        EXPECT_EQ(p->GetParentWindow() == nullptr, c.tapArea) << "answered means closed";
        PopupWindow::Close("P", screen);
    }
}

// The highlight goes back to the window that held it, not to a container above it.
TEST_F(Popups, APlainPopUpGivesTheHighlightBackToItsHolder)
{
    BaseWindow* group = Add(overlay, "Group", 0, 100, CLSID_GroupWindow);
    BaseWindow* holder = Add(group, "Holder", 0, 0);
    holder->Highlight();
    QimPtr<PopupWindow> p = PopupWindow::Show("P", "FEText.Short", screen, nullptr, Named("cancel"), true);
    EXPECT_EQ(HighlightedId(overlay), "P");
    Tap(0, 0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(holder->IsHighlighted());
    EXPECT_FALSE(group->IsHighlighted() || overlay->IsHighlighted());
}

// A pop-up that recorded no highlight still goes when answered, so it never stays as an
// invisible modal window that takes every touch.
TEST_F(Popups, APopUpWithoutARecordedHighlightGoesAndTheScreenBelowWorks)
{
    BaseWindow* below = Add(screen->m_pPageRoot, "Below", 0, 0);
    below->AddHotSpot(kMainHotSpot, true, Named("below"), 0, 0, 40, 40);
    QimPtr<PopupWindow> p = PopupWindow::Show("P", "FEText.Short", screen, Named("confirm"), nullptr, true);
    Tap(0, -15);
    EXPECT_EQ(log.lines, std::vector<std::string>{"confirm"});
    EXPECT_FALSE(p->GetParentWindow());
    EXPECT_EQ(screen->m_pModalWindow, nullptr);
    EXPECT_EQ(HighlightedId(overlay), "<none>") << "nothing to give back";
    Tap(0, -15);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"confirm", "below"}));
}

TEST_F(Popups, ACloseQueuedBeforeATapDropsThePopUpsTap)
{
    QimPtr<PopupWindow> p = PopupWindow::Show("P", "FEText.Short", screen, Named("confirm"), nullptr, true);
    frontend->QueueCallback(GenericCallback::OneParam<Popups, const char*>::Make(this, "P", &Popups::ClosePopup));
    Walk();
    Touch(0, 0);
    Lift();
    EXPECT_EQ(frontend->GetQueuedCount(), 2u) << "the close, then the tap";
    p = nullptr;  // only the tree holds it now
    frontend->Update(0);
    EXPECT_TRUE(log.lines.empty()) << "the tap went with its pop-up";
    EXPECT_EQ(overlay->GetChildCount(), 0u);
}

TEST_F(Popups, OfTwoPopUpsWithOneIdTheOneOnTopCloses)
{
    QimPtr<PopupWindow> under = PopupWindow::Show("Same", "FEText.Short", screen, Named("under"), nullptr, true);
    QimPtr<PopupWindow> top = PopupWindow::Show("Same", "FEText.Hello", screen, Named("top"), nullptr, true);
    PopupWindow::Close("Same", screen);
    EXPECT_FALSE(top->GetParentWindow());
    EXPECT_EQ(under->GetParentWindow(), overlay);
    // With the screen's modal window elsewhere, the first of the id under the overlay goes.
    PopupWindow::Close("Same", screen);
    EXPECT_FALSE(under->GetParentWindow());
}

TEST_F(Popups, AnArrangementOutsideTheSixHasNoButtons)
{
    for (int32_t arrangement : {-1, 6, 1000}) {
        QimPtr<PopupConfirmWindow> q = Question("Q", arrangement);
        EXPECT_EQ(q->GetChildCount(), 0u);
        EXPECT_FALSE(q->GetButton(0) || q->GetButton(1) || q->GetButton(2));
        Tap(0, 0);  // nothing to tap
        EXPECT_EQ(q->GetParentWindow(), overlay);
        PopupWindow::Close("Q", screen);
    }
    EXPECT_TRUE(log.lines.empty());
}

// Text size a = 20, buttons b = 25: the wrap width is 380 and each character of the fixture
// font 10 wide, so "one", "two", "three" take a line each and the widest (50) is below the
// minimum width 340. W = 20 + 340 + 6 = 366; the button space is 1.3 a + b = 51, so
// H = 3 x 20 + 6 + 51 + 20 x 0.6 = 129. The text's top line sits at H/2 - 20 + 4 = 48.5, the
// last at 8.5; the buttons 2 a + b/2 = 52.5 below it at -44. "Yes" is 37.5 wide, so
// k = 45.5 and x = k/2 + (W - 2k)/6 = 22.75 + 275/6.
TEST_F(Popups, AThreeLineQuestionAtSizeTwenty)
{
    QimPtr<PopupConfirmWindow> q = PopupConfirmWindow::ShowQuestion("Q", "one\\ntwo\\nthree", PopupConfirmWindow::kYesNo,
                                                                    screen, nullptr, nullptr, true);
    PopUp* look = q->GetPopUp();
    ASSERT_EQ(q->GetVisibleLineCount(), 3u);
    EXPECT_EQ((std::array<float, 3>{look->m_fContentWidth, look->m_fBoxWidth, look->m_fBoxHeight}),
              (std::array<float, 3>{340, 366, 129}));
    EXPECT_FLOAT_EQ(q->GetLinePosition(0).y, 48.5f);
    EXPECT_FLOAT_EQ(q->GetLinePosition(2).y, 8.5f);
    const float x = 22.75f + 275.0f / 6.0f;
    for (auto [n, sx] : {std::pair{0u, -1.0f}, std::pair{1u, 1.0f}}) {
        EXPECT_FLOAT_EQ(q->GetButton(n)->m_Position.x, sx * x);
        EXPECT_FLOAT_EQ(q->GetButton(n)->m_Position.y, -44.0f);
        EXPECT_FLOAT_EQ(q->GetButton(n)->m_fMinWidth, 45.5f);
    }
    // The box: the backdrop over everything, the centre, a corner and an edge of the border.
    Walk();
    XSpriteSetInstance* frame = look->GetFrame();
    const struct {
        uint32_t sprite;
        float x, y, w, h;
        uint8_t frame;
        XMath::XColor4ub colour;
    } expects[] = {
        {0, 0, 0, 500, 320, 0, {0, 0, 0, 150}},         {1, 0, 0, 176, 57.5f, 9, {180, 50, 50, 255}},
        {2, 183, 64.5f, 7, 7, 6, {180, 50, 50, 255}},   {12, -183, -64.5f, 7, 7, 10, {255, 255, 50, 255}},
        {16, 183, 0, 7, 57.5f, 17, {255, 255, 50, 255}},
    };
    for (const auto& e : expects) {
        SCOPED_TRACE(e.sprite);
        const XMath::XCoord3f at = frame->GetPositionArrayConst()[e.sprite];
        const XMath::XVector2f size = frame->GetSizeArray()[e.sprite];
        const XMath::XColor4ub c = frame->GetColorArray()[e.sprite];
        EXPECT_EQ((std::array<float, 4>{at.x, at.y, size.x, size.y}), (std::array<float, 4>{e.x, e.y, e.w, e.h}));
        EXPECT_EQ(frame->GetFrameNumberArray()[e.sprite], e.frame);
        EXPECT_EQ((std::array<int, 4>{c.r, c.g, c.b, c.a}), (std::array<int, 4>{e.colour.r, e.colour.g, e.colour.b, e.colour.a}));
        EXPECT_EQ(frame->GetEnableArray()[e.sprite], 1);
    }
    // Frame 9 is the 36 x 34 pixels at (14, 14) of the 64 x 128 texture; frame 0 one pixel.
    EXPECT_EQ((std::array<float, 4>{frame->GetFrameCoordArray()[9].x, frame->GetFrameCoordArray()[9].y,
                                    frame->GetFrameSizeArray()[9].x, frame->GetFrameSizeArray()[9].y}),
              (std::array<float, 4>{14.0f / 64, 80.0f / 128, 36.0f / 64, 34.0f / 128}));
    EXPECT_EQ(frame->GetFrameCoordArray()[0].y, 95.0f / 128);
    PopupWindow::Close("Q", screen);
}

// A notice: a = 20, b = 30, title space 30 (the box's top space 39) and button space
// 1.2 a + b = 54 around four lines: H = 80 + 6 + 39 + 54 + 12 = 191, the top line at
// 95.5 - 20 + 4 - 39 - 10 = 30.5 and the last at -29.5. The title stands 1.2 b + 10 above the
// top line (76.5); the exit button at (340/2 - b/3, -29.5 - (2 a + b/2) + 10) = (160, -74.5).
TEST_F(Popups, ANoticeShowsItsPictureOverFourBlankLinesUnderItsTitle)
{
    QimPtr<PopupConfirmWindow> n = PopupConfirmWindow::ShowNotice("N", "FEText.Title", "Picture", 1, screen, Named("done"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->GetVisibleLineCount(), 4u);
    EXPECT_FLOAT_EQ(n->GetPopUp()->m_fBoxHeight, 191.0f);
    StaticText* title = n->GetButton(0);
    StaticText* exit = n->GetButton(1);
    EXPECT_EQ((std::array<float, 2>{title->m_Position.x, title->m_Position.y}), (std::array<float, 2>{0, 76.5f}));
    EXPECT_EQ((std::array<float, 2>{exit->m_Position.x, exit->m_Position.y}), (std::array<float, 2>{160, -74.5f}));
    EXPECT_EQ(title->m_Text, "Notice");
    EXPECT_EQ(exit->m_Text, "Exit");
    EXPECT_EQ(exit->m_fTextSize, 25.0f);
    XSpriteSetInstance* picture = n->GetPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetSceneIndex(), 31);
    EXPECT_EQ((std::array<float, 2>{picture->GetSizeArray()[0].x, picture->GetSizeArray()[0].y}),
              (std::array<float, 2>{154, 72}));
    EXPECT_EQ(picture->GetParent(), n->GetMeshNode());
    // Colour style 1: green fill, white border.
    Walk();
    const XMath::XColor4ub fill = n->GetPopUp()->GetFrame()->GetColorArray()[1];
    EXPECT_EQ((std::array<int, 3>{fill.r, fill.g, fill.b}), (std::array<int, 3>{0, 80, 40}));
    Tap(title);
    EXPECT_EQ(n->GetParentWindow(), overlay) << "the title does nothing";
    Tap(exit);
    EXPECT_EQ(log.lines, std::vector<std::string>{"done"});
    EXPECT_FALSE(n->GetParentWindow());
}

TEST_F(Popups, AMessageStandsFifteenHigherWithOnlyTheExitAnswering)
{
    QimPtr<PopupConfirmWindow> m =
        PopupConfirmWindow::ShowMessage("M", "FEText.Title", "FEText.Hello", 0, screen, Named("done"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetPopUp()->GetFrame()->GetPosition()->y, 15.0f);
    EXPECT_EQ(m->GetVisibleLineCount(), 1u);
    EXPECT_FALSE(m->GetPicture());
    EXPECT_GT(m->GetButton(0)->m_Position.y, m->GetLinePosition(0).y) << "the title above the text";
    EXPECT_GT(m->GetButton(1)->m_Position.x, 0.0f);
    EXPECT_LT(m->GetButton(1)->m_Position.y, m->GetLinePosition(0).y);
    m->OnCross();
    m->OnCircle();
    frontend->Update(0);
    EXPECT_TRUE(log.lines.empty()) << "the window itself has no callbacks";
    Tap(m->GetButton(1));
    EXPECT_EQ(log.lines, std::vector<std::string>{"done"});
}

// Twelve lines where eight fit ((220 - 51) / 20): the text rolls, and the screen's finger drags
// it. The block's top line is at 98.5 (H = 8 x 20 + 6 + 51 + 12 = 229), so its touch box runs
// from 98.5 + 10 - 136 = -27.5 down 160 units, and from 10 - 190 - 240 = -420 to -40 across.
TEST_F(Popups, TheScreensFingerDragsALongQuestion)
{
    QimPtr<PopupConfirmWindow> q = PopupConfirmWindow::ShowQuestion(
        "Q", "1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n9\\n10\\n11\\n12", PopupConfirmWindow::kYesNo, screen, nullptr, nullptr, true);
    TextLayout& text = q->GetPopUp()->GetTextBlock();
    ASSERT_EQ(q->GetVisibleLineCount(), 8u);
    Touch(-100, -100);
    q->Update(0);
    EXPECT_TRUE(text.IsTracking());
    Touch(-100, -50);
    q->Update(20);
    EXPECT_TRUE(text.IsDragging());
    Lift();
    q->Update(40);
    EXPECT_FALSE(text.IsTracking() || text.IsDragging());
    PopupWindow::Close("Q", screen);
}

}  // namespace
