// The front end's own achievements and leaderboards screens, opened by class id over a front
// end of their own: where the box, arrows and icons stand, that the arrows only log, that each
// icon explains its own achievement, that the screen shows the same whatever has been earned,
// and that both screens' back buttons leave them.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/SaveStore.h"
#include "game/screens/modes/AchievementsScreen.h"
#include "game/screens/modes/LeaderboardsScreen.h"
#include "tests/game/screens/InMatchMenuTest.h"
#include "tests/support/DebugCapture.h"

namespace {

// Opens the two screens over a holder screen, fires their windows as a tap would and checks what
// appears, what is logged and which screen is left on top. The fixture starts from the in-match
// menu tests, so it first moves the flow to the front end and loads the sheets and texts the
// screen draws from. Open pushes the screen and steps once, and the tests rely on that step before
// they read any window. OwnWindows gives them a count to compare before and after an action.
class AchievementScreens : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        m_flow->m_eState = kGameFlowFrontEnd;
        // The sheets are temporaries that live until the end of this whole expression, so the raw
        // pointers handed to KindBundle stay valid through the load.
        ASSERT_EQ(LoadMemory("achievement art", KindBundle({NewSheet("festuff").get(), NewSheet("NewFame").get(),
                                                            NewSheet("AnyWayUp").get(), NewSheet("SixPest").get()})),
                  S_OK);
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.AchievementName1", "New Fame"},  {"FEText.AchievementDesc1", "First win."},
            {"FEText.AchievementName2", "Any Way Up"}, {"FEText.AchievementDesc2", "Sent flying."},
            {"FEText.AchievementName3", "Six Pest"},  {"FEText.AchievementDesc3", "Six out."},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
    }
    // The save store is a single shared instance, so the achievement values one test writes would
    // otherwise reach the next test.
    void TearDown() override
    {
        InMatchMenuTest::TearDown();
        SaveStore::Reset();
    }
    // Opened by class id over a plain screen to go back to, and drawn once.
    AchievementsScreen* Open()
    {
        // The holder has to go on the stack first: it is the screen the back buttons are expected
        // to return to.
        ShowHolder();
        BaseScreen::ScreenStackPushT(CLSID_AchievementsScreen, "AchievementsScreen", true);
        Step();
        return dynamic_cast<AchievementsScreen*>(Current());
    }
    // The windows the screen made on its overlay, the screen buttons and pop-ups left out.
    static uint32_t OwnWindows(BaseScreen* pScreen)
    {
        // Counts direct children of the overlay, so the rows inside the box's menu add nothing to
        // the result.
        uint32_t n = 0;
        for (uint32_t i = 0; i < pScreen->m_pOverlayRoot->GetChildCount(); ++i)
            if (BaseWindow* w = pScreen->m_pOverlayRoot->GetChild(static_cast<int32_t>(i));
                w != pScreen->m_pBackButton.get() && w != pScreen->m_pForwardButton.get() &&
                !dynamic_cast<PopupWindow*>(w))
                ++n;
        return n;
    }
};

struct Placed {
    // What one graphic is expected to hold: its id, its sheet, its place and size, and its single
    // frame on the sheet.
    const char* pId;
    const char* pSheet;
    float x, y, width, height;
    StaticGraphics::Frame frame;
};

TEST_F(AchievementScreens, TheBoxArrowsAndIconsStandWhereTheScreenPutsThemWhateverHasBeenEarned)
{
    // Everything earned and confirmed: the screen reads none of it.
    for (uint32_t n = 0; n < 28; ++n) SaveStore::GetInstance()->SetUInt(("AchievementId_" + std::to_string(n)).c_str(), 2);
    AchievementsScreen* s = Open();
    ASSERT_TRUE(s);
    // Looked up by id from the overlay, and then compared with the list the screen keeps, to show
    // that m_pList is this box's own menu and not a second one.
    auto* box = dynamic_cast<ListBox*>(s->m_pOverlayRoot->FindWindow("AchievementBox"));
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->m_Position.x, 0.0f);
    EXPECT_FLOAT_EQ(box->m_Position.y, 30.0f);
    EXPECT_FLOAT_EQ(box->m_fWidth, 375.0f);
    EXPECT_FLOAT_EQ(box->m_fHeight, 165.0f);
    ASSERT_EQ(s->m_pList.get(), box->m_pMenu);
    ASSERT_EQ(s->m_pList->GetItemCount(), 1u);
    // The one row is as tall as the box itself, 165.
    EXPECT_FLOAT_EQ(s->m_pList->GetItem(0)->m_fHeight, 165.0f);
    // No framebuffer in the tests: the height correction is 1.
    const Placed placed[] = {
        {"LeftArrow", "festuff", -167.5f, 0.0f, -22.0f, 32.0f, {1, 78, 25, 37}},
        {"RightArrow", "festuff", 167.5f, 0.0f, 22.0f, 32.0f, {1, 78, 25, 37}},
        {"AchievementIcon", "NewFame", -72.0f, 0.0f, 32.0f, 32.0f, {0, 0, 64, 64}},
        {"AchievementIcon", "AnyWayUp", 0.0f, 0.0f, 32.0f, 32.0f, {0, 0, 64, 64}},
        {"AchievementIcon", "SixPest", 72.0f, 0.0f, 32.0f, 32.0f, {0, 0, 64, 64}},
    };
    // Same order as the table above, since one index pairs a graphic with its expected values. The
    // two arrows there share a frame and differ in the sign of x and of the width.
    const StaticGraphics* made[] = {s->m_pLeftArrow.get(), s->m_pRightArrow.get(), s->m_pIcon[0].get(),
                                    s->m_pIcon[1].get(), s->m_pIcon[2].get()};
    for (uint32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const StaticGraphics* g = made[i];
        const Placed& p = placed[i];
        // Fatal, because the checks below read through the pointer; the instance shows that the
        // graphic found its sheet.
        ASSERT_TRUE(g && g->m_pInstance);
        EXPECT_EQ(g->GetParentWindow(), s->m_pOverlayRoot.get());
        EXPECT_STREQ(g->m_Id.c_str(), p.pId);
        EXPECT_STREQ(g->m_Resource.c_str(), p.pSheet);
        EXPECT_FLOAT_EQ(g->m_Position.x, p.x);
        EXPECT_FLOAT_EQ(g->m_Position.y, p.y);
        EXPECT_FLOAT_EQ(g->m_fWidth, p.width);
        EXPECT_FLOAT_EQ(g->m_fHeight, p.height);
        // Must hold before m_Frames[0] is read.
        ASSERT_EQ(g->m_Frames.size(), 1u);
        EXPECT_FLOAT_EQ(g->m_Frames[0].x, p.frame.x);
        EXPECT_FLOAT_EQ(g->m_Frames[0].y, p.frame.y);
        EXPECT_FLOAT_EQ(g->m_Frames[0].width, p.frame.width);
        EXPECT_FLOAT_EQ(g->m_Frames[0].height, p.frame.height);
        // The icons' 64-wide frame fills a sheet 64 wide, while the arrows' frame of 25 lies on
        // one 128 wide, so the frame's width is enough to choose the expected value.
        EXPECT_EQ(g->m_uTextureWidth, p.frame.width == 64 ? 64u : 128u);
    }
    EXPECT_EQ(OwnWindows(s), 6u) << "the box, two arrows and three icons";
}

TEST_F(AchievementScreens, TheArrowsOnlyLogTheirPage)
{
    AchievementsScreen* s = Open();
    ASSERT_TRUE(s);
    // Taken after opening, so any window an arrow might add shows up as a difference.
    const uint32_t before = OwnWindows(s);
    const struct {
        StaticGraphics* arrow;
        const char* line;
    } cases[] = {{s->m_pLeftArrow.get(), "Previous Page\n"}, {s->m_pRightArrow.get(), "Next Page\n"}};
    for (const auto& c : cases) {
        // A new capture for each arrow, so the exact comparison below sees one arrow's line and
        // nothing from the arrow before.
        DebugCapture log;
        Fire(c.arrow);
        Step();
        EXPECT_EQ(log.Text(), c.line);
        EXPECT_EQ(OwnWindows(s), before);
        EXPECT_FALSE(s->m_pModalWindow);
        EXPECT_EQ(CurrentName(), "AchievementsScreen");
        // With a single page there is nowhere to turn to, so page count and list must stay as they
        // were.
        EXPECT_EQ(s->m_uPageCount, 1u);
        EXPECT_EQ(s->m_pList->GetItemCount(), 1u);
    }
}

TEST_F(AchievementScreens, EachIconExplainsItsOwnAchievementUntilItsButtonClosesIt)
{
    AchievementsScreen* s = Open();
    ASSERT_TRUE(s);
    // Needs one entry for each index below kIcons. The title is the finished text from the bank,
    // whereas the description is expected in the pop-up as its key.
    const struct {
        const char* title;
        const char* text;
    } rows[] = {{"New Fame", "FEText.AchievementDesc1"},
                {"Any Way Up", "FEText.AchievementDesc2"},
                {"Six Pest", "FEText.AchievementDesc3"}};
    for (uint32_t n = 0; n < AchievementsScreen::kIcons; ++n) {
        SCOPED_TRACE(n);
        Fire(s->m_pIcon[n].get());
        // Read anew on each pass, because the pop-up of the previous icon is gone by then.
        PopupConfirmWindow* popup = Question();
        ASSERT_TRUE(popup);
        EXPECT_STREQ(popup->m_Id.c_str(), "AchievementPopup");
        EXPECT_STREQ(popup->m_Text.c_str(), rows[n].text);
        ASSERT_TRUE(popup->GetButton(0));
        EXPECT_STREQ(popup->GetButton(0)->m_Text.c_str(), rows[n].title);
        // Button 0 carries the title and button 1 closes. Both the modal pointer and the overlay
        // must let go of the pop-up before the next icon is fired.
        Fire(popup->GetButton(1));
        EXPECT_FALSE(s->m_pModalWindow);
        EXPECT_FALSE(s->m_pOverlayRoot->FindWindow("AchievementPopup"));
    }
    // kIcons is the first index past the last icon, so the call has no achievement to show and
    // must open nothing.
    s->OnIcon(AchievementsScreen::kIcons);
    EXPECT_FALSE(s->m_pModalWindow) << "no row past the table";
}

TEST_F(AchievementScreens, BothScreensBackButtonsLeaveThemAndTheLeaderboardsShowNothingElse)
{
    ASSERT_TRUE(Open());
    // Runs the callback behind the back button; the holder pushed by Open must then be on top, and
    // it serves the leaderboards below as well.
    Run(Current()->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "Holder");
    BaseScreen::ScreenStackPushT(CLSID_LeaderboardsScreen, "LeaderboardsScreen", true);
    Step();
    auto* boards = dynamic_cast<LeaderboardsScreen*>(Current());
    ASSERT_TRUE(boards);
    // Zero means the overlay holds nothing besides the screen buttons and pop-ups that OwnWindows
    // leaves out.
    EXPECT_EQ(OwnWindows(boards), 0u);
    EXPECT_FALSE(boards->m_pForwardCallback);
    Run(boards->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "Holder");
}

}  // namespace
