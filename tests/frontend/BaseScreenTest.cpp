// A screen driven by a pad script: taps with the lifted hit point and the near misses, the
// paging drags with their thresholds, edges and return, the page dots, the pages that adds
// make (of every kind), the screen buttons, going back through the stack, and a screen's layout
// read from its tuning slot.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontEndParserMan.h"
#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/screens/StackedScreens.h"
#include "game/framework/ParserMan.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "tests/frontend/ScreenTest.h"
#include "tests/game/HandArchive.h"
#include "tests/support/CommonStorage.h"

namespace {

// The window id and value of each tap's callback when it runs.
struct Taps {
    // The value is read from the watched callback while the tap runs, not when it fires, so a line
    // shows what the callback held at that moment. The id is the one passed in by the callback.
    void Tap(const char* pId) { lines.push_back(pId + std::string("/") + std::to_string(pWatched->GetValue())); }
    std::vector<std::string> lines;
    // Not owned. It points at the callback of the button made last, so with two buttons on the
    // screen the number in a line comes from the second one's callback.
    FrontEndCallback* pWatched = nullptr;
};

// The base fixture supplies the screen, the front-end manager and the pad. This one adds buttons
// that record their taps in `taps`, so a test reads what ran, and in what order, from
// `taps.lines`.
class Screens : public ScreenTest {
protected:
    void QueueTestClasses() override
    {
        ScreenTest::QueueTestClasses();
        // The add test makes shop icons and weapon editors, whose classes are queued here on top
        // of the base fixture's.
        QimClass::QueueRegistration(ShopIcon::GetClassObject());
        QimClass::QueueRegistration(StaticWeaponEdit::GetClassObject());
    }
    // A window with a 20 x 20 tap region at (x, y) on the root, its callback recorded.
    BaseWindow* Button(BaseWindow* pParent, const char* pId, float x, float y)
    {
        BaseWindow* w = Add(pParent, pId, x, y);
        QimPtr<FrontEndCallback> tap = GenericCallback::ParamId<Taps>::Make(&taps, &Taps::Tap);
        taps.pWatched = tap;
        // The 20 x 20 is the full size: the region reaches 10 units either side of the window's
        // position, so a button at x 10 ends at x 20.
        w->AddHotSpot(kMainHotSpot, true, tap, 0, 0, 20, 20);
        return w;
    }
    // Grows the screen to n pages by placing a position on the last one, page n - 1. No window is
    // added, and the position is thrown away.
    void MakePages(uint32_t n)
    {
        XMath::XVector3f at = {0, 0, 0};
        screen->PlaceOnPage(static_cast<int32_t>(n) - 1, &at);
    }

    Taps taps;
};

TEST_F(Screens, ATapPlaysThePopAndRunsItsCallbackNextTickWithTheIdAndMinusOne)
{
    // The button lies at y 15 because the hit point is 15 above the finger, which goes down at y
    // 0.
    Button(screen->m_pOverlayRoot, "Play", 0, 15);
    Touch(0, 0);
    Lift();
    // The sound is out as soon as the finger lifts, while the callback waits for the manager's
    // next Update. The two are checked on either side of that call.
    EXPECT_EQ(samples, std::vector<int32_t>{72});
    EXPECT_TRUE(taps.lines.empty()) << "fired, not run";
    frontend->Update(0);
    EXPECT_EQ(taps.lines, std::vector<std::string>{"Play/-1"});
}

TEST_F(Screens, TheHitPointIsFifteenAboveTheFingerButNotOnThePopUp)
{
    BaseWindow* modal = Add(screen->m_pOverlayRoot, "modal", 0, 0);
    Button(modal, "Low", 0, 0);
    Button(modal, "High", 0, 15);
    Touch(0, 0);
    Lift();
    // The same touch is made a second time. With the pop-up set the lift is dropped, so the finger
    // at y 0 hits Low there instead of High at y 15.
    screen->m_pModalWindow = modal;
    Touch(0, 0);
    Lift();
    // One update runs both fired callbacks, in the order they were fired: High from the first
    // touch, then Low.
    frontend->Update(0);
    EXPECT_EQ(taps.lines, (std::vector<std::string>{"High/-1", "Low/-1"}));
    screen->m_pModalWindow = nullptr;
}

TEST_F(Screens, AMissByTenTakesTheNearestHotSpotAndByFifteenNothing)
{
    // The hit point is (30, 15); the regions reach x 20 and x 15.
    Button(screen->m_pPageRoot, "Ten", 10, 15);
    Touch(30, 0);
    Lift();
    // Ten goes before Fifteen comes, so the second touch has only the farther region to find.
    // Ten's callback has fired but not yet run, and it still runs in the update below although its
    // window has left.
    screen->m_pPageRoot->RemoveChildByName("Ten");
    Button(screen->m_pPageRoot, "Fifteen", 5, 15);
    Touch(30, 0);
    Lift();
    frontend->Update(0);
    EXPECT_EQ(taps.lines, std::vector<std::string>{"Ten/-1"});
}

TEST_F(Screens, PagingEngagesPastThirtyUnitsAndCancelsTheTap)
{
    MakePages(3);
    // At 100 wide the region reaches 50 either side, so the finger is still over the button after
    // 31.875 units. A lost tap can then only come from the paging, not from leaving the button.
    Button(screen->m_pPageRoot, "Drag", 0, 15)->SetHotSpotWidth(kMainHotSpot, 100);
    struct Case {
        float to;
        bool engaged;
    };
    // The pad moves x in steps of 1.875: 16 steps are 30 units, 17 are 31.875.
    for (const Case c : {Case{-30.0f, false}, Case{-31.875f, true}}) {
        SCOPED_TRACE(c.to);
        taps.lines.clear();
        Touch(0, 0);
        Touch(c.to, 0);
        EXPECT_EQ(screen->IsPaging(), c.engaged);
        // A touch is free until it is taken up by paging, so the two flags are opposite in both
        // cases.
        EXPECT_EQ(screen->m_bTouchFree, !c.engaged);
        Lift();
        frontend->Update(0);
        EXPECT_EQ(taps.lines.size(), c.engaged ? 0u : 1u);
        // A drag this short turns no page. The steps give the page time to slide back, so the
        // second case starts from offset 0.
        for (int i = 0; i < 20; ++i) Step();
        EXPECT_EQ(screen->m_fDragOffset, 0.0f);
    }
}

// Page 0 has no page to its left, so a drag to the right is held back, while one to the left
// follows the finger in full.
TEST_F(Screens, PageZeroFollowsAQuarterOfARightDragAndNeverPast120)
{
    MakePages(3);
    Touch(-232.5f, 0);
    // From -232.5 to -213.75 is 18.75 units, and a quarter of that is 4.6875.
    Touch(-213.75f, 0);  // raw 18.75: the page takes a quarter, the anchor the rest
    EXPECT_FLOAT_EQ(screen->m_fDragOffset, 4.6875f);
    Touch(-213.75f, 0);
    EXPECT_FLOAT_EQ(screen->m_fDragOffset, 4.6875f) << "the next tick starts where this one stopped";
    // The finger goes on to the right edge in moves of 15, far enough for the offset to stop at
    // its limit of 120.
    for (float x = -195; x <= 225; x += 15) Touch(x, 0);
    EXPECT_FLOAT_EQ(screen->m_fDragOffset, 120.0f);
    Touch(75, 0);  // back to the left: with the finger again
    // The finger goes 150 units left, from 225 to 75, and the page goes the whole 150: 120 - 150 =
    // -30. The way back is not cut to a quarter.
    EXPECT_FLOAT_EQ(screen->m_fDragOffset, -30.0f);
}

TEST_F(Screens, AReleaseAt160OnPageTwoShowsPageOneAndComesBackFromMinus320)
{
    MakePages(3);
    // Page 1 lies to the left of page 2, so this drag to the right moves the page one to one.
    screen->GotoPage(2);
    Touch(-101.25f, 0);
    for (float x = -75; x <= 58.125f; x += 15) Touch(x, 0);
    Touch(58.125f, 0);
    // From -101.25 to 58.125 is 159.375 units, or 85 pad steps of 1.875.
    EXPECT_FLOAT_EQ(screen->m_fDragOffset, 159.375f);
    Lift();  // the frame after the release turns the page and moves 20 ms on at 1,440 units/s
    EXPECT_EQ(screen->m_uCurrentPage, 1u);
    // Turning from page 2 to page 1 moves the page's origin by 480, so the offset drops by 480 to
    // keep the picture where it was: -960 + 159.375 and -480 - 320.625 are both -800.625. The
    // first 20 ms of sliding then add 28.8.
    EXPECT_FLOAT_EQ(screen->m_fDragOffset, 159.375f - 480.0f + 28.8f);
    Step(100);
    // Another 100 ms at 1,440 units a second add 144, which leaves the offset at -147.825.
    EXPECT_FLOAT_EQ(screen->m_fDragOffset, 159.375f - 480.0f + 28.8f + 144.0f);
    // The root's x is minus 480 for the one page passed, plus the offset: -480 - 147.825 =
    // -627.825.
    EXPECT_FLOAT_EQ(screen->m_pPageRoot->m_Position.x, -480.0f + screen->m_fDragOffset);
}

TEST_F(Screens, ADotTapNeedsTheFingerDownAndUpAtTheSameDot)
{
    MakePages(3);
    // Dots at x -28, 0, 28 and 115 below the centre; the hit point lies 15 above the finger.
    Touch(28.125f, -129.625f);
    Lift();
    EXPECT_EQ(screen->m_uCurrentPage, 2u);
    // Down at dot 2, up at dot 0 (the last page takes a quarter of the drag: no paging).
    Touch(28.125f, -129.625f);
    // The finger moves 56.25 units left. A quarter of that is about 14, under the 30 at which
    // paging engages, so only the unequal dots keep the page from changing.
    Touch(-28.125f, -129.625f);
    EXPECT_FALSE(screen->IsPaging());
    Lift();
    EXPECT_EQ(screen->m_uCurrentPage, 2u);
    // Lets the page slide back from that drag before the next press.
    for (int i = 0; i < 5; ++i) Step();
    Touch(0, -129.625f);
    Lift();
    EXPECT_EQ(screen->m_uCurrentPage, 1u);
}

TEST_F(Screens, EveryAddOnPageTwoMovesX960AndMakesThreePagesAndOnMinusOneStaysPut)
{
    using Adder = std::function<BaseWindow*(BaseScreen*, int32_t, const char*)>;
    const XMath::XColor4ub fill = {1, 2, 3, 4}, second = {5, 6, 7, 8}, border = {9, 10, 11, 12};
    // One entry for each way of adding a window. They share a signature and place their window at
    // (10, 5), so the loop below can check the placing alike for all of them, while each entry
    // checks what is particular to its kind.
    const std::pair<const char*, Adder> adds[] = {
        {"graphic",
         [](BaseScreen* s, int32_t page, const char* pId) -> BaseWindow* {
             return s->AddGraphic(page, pId, "ScreenButtons", 128, 128, nullptr, 0, 0, {10, 5, 0}, 20, 20, 0, 23).get();
         }},
        {"list box",
         [&](BaseScreen* s, int32_t page, const char* pId) -> BaseWindow* {
             QimPtr<ListBox> list = s->AddListBox(page, pId, 10, 5, 0, 60, 40, fill, second, border, 1, 0);
             EXPECT_STREQ(list->m_Title.c_str(), "Title");
             EXPECT_EQ(list->m_iItemStyle, 0);
             EXPECT_EQ(list->m_bFixedHeight, 1);
             return list.get();
         }},
        {"label",
         [](BaseScreen* s, int32_t page, const char* pId) -> BaseWindow* {
             // The label is given a text key and holds the text found for it, not the key.
             QimPtr<StaticText> label = s->AddStaticText(page, pId, "FEText.Hello", {10, 5, 0}, 0, 4, 23, 0, 16, 0);
             EXPECT_STREQ(label->m_Text.c_str(), "hello there");
             return label.get();
         }},
        {"sized label",
         [](BaseScreen* s, int32_t page, const char* pId) -> BaseWindow* {
             QimPtr<StaticText> label =
                 s->AddStaticTextSized(page, pId, "FEText.Hello", {10, 5, 0}, 0, 4, 23, 0, 16, 0, 70);
             EXPECT_EQ(label->m_fMaxWidth, 70.0f);
             return label.get();
         }},
        {"shop icon of a sprite frame",
         [](BaseScreen* s, int32_t page, const char* pId) -> BaseWindow* {
             QimPtr<ShopIcon> icon = s->AddShopIcon(page, pId, "WeaponIcon", "250", {10, 5, 0}, 1, 24, 64, 0, 64, 64,
                                                    512, 256, 60, 60, 70, 80, 8, -30);
             EXPECT_TRUE(icon->m_bFrameMode);
             EXPECT_FALSE(icon->m_bMeshMode);
             EXPECT_EQ(icon->m_fTextureWidth, 512.0f);
             EXPECT_EQ(icon->m_fDrawnHeight, 60.0f);
             EXPECT_EQ(icon->m_fPriceY, -30.0f);
             EXPECT_STREQ(icon->m_PriceText.c_str(), "250");
             EXPECT_EQ(icon->m_bSelectable, 1);
             // The tap region is there from the start but switched off, even for an icon made
             // selectable.
             const WindowHotSpot* tap = icon->FindHotSpot(ShopIcon::kTapHotSpot);
             EXPECT_TRUE(tap && !tap->bEnabled);
             // The box is 70 x 80: 70 x 1.2 is 84, half of which is 42, and half of 80 is 40.
             EXPECT_EQ(tap ? tap->fHalfWidth : 0.0f, 42.0f) << "the box 1.2 times as wide";
             EXPECT_EQ(tap ? tap->fHalfHeight : 0.0f, 40.0f);
             return icon.get();
         }},
        {"shop icon of a picture",
         [](BaseScreen* s, int32_t page, const char* pId) -> BaseWindow* {
             QimPtr<ShopIcon> icon = s->AddShopIconB(page, pId, "FortIcon", "900", {10, 5, 0}, 0, 24, 86, 92, 10, -35);
             // An icon of a picture sets neither mode flag; the picture's name is what it goes by.
             EXPECT_FALSE(icon->m_bFrameMode || icon->m_bMeshMode);
             EXPECT_STREQ(icon->m_PictureName.c_str(), "FortIcon");
             EXPECT_EQ(icon->m_fBoxHeight, 92.0f);
             return icon.get();
         }},
        {"shop icon of a model",
         [](BaseScreen* s, int32_t page, const char* pId) -> BaseWindow* {
             QimPtr<ShopIcon> icon =
                 s->AddShopIconC(page, pId, "G23", "100", {2, 3, 4}, {10, 5, 0}, 1, 24, 70, 80, 0, -30);
             EXPECT_TRUE(icon->m_bMeshMode);
             EXPECT_STREQ(icon->m_MeshName.c_str(), "G23");
             EXPECT_EQ(icon->m_MeshScale.y, 3.0f);
             return icon.get();
         }},
        {"weapon editor",
         [](BaseScreen* s, int32_t page, const char* pId) -> BaseWindow* {
             // Static because the editor keeps the two addresses, as checked below, and its window
             // outlives this call.
             static int32_t ammo = 3, delay = 1;
             QimPtr<StaticWeaponEdit> edit =
                 s->AddStaticWeaponEdit(page, pId, 60, &ammo, &delay, 9, {10, 5, 0}, 7, nullptr, 23);
             EXPECT_EQ(edit->m_nWeapon, 0) << "past the 49 weapons";
             EXPECT_EQ(edit->m_pAmmo, &ammo);
             EXPECT_EQ(edit->m_nAmmoLimit, 9);
             EXPECT_TRUE(edit->m_bLocked) << "no profile: every lock flag is clear";
             return edit.get();
         }},
    };
    for (const auto& [pName, add] : adds) {
        SCOPED_TRACE(pName);
        // The page count and the changed flag go back to those of a one-page screen, so each kind
        // has to make the pages by itself.
        screen->m_uPageCount = screen->m_uReachablePages = 1;
        screen->m_bPageChanged = 0;
        // Page -1 stands for no page: the window goes to the overlay, keeps its x of 10 and leaves
        // the page count alone.
        QimPtr<BaseWindow> fixed = add(screen, -1, "Fixed");
        ASSERT_TRUE(fixed);
        EXPECT_EQ(fixed->GetParentWindow(), screen->m_pOverlayRoot.get());
        EXPECT_FLOAT_EQ(fixed->m_Position.x, 10.0f);
        EXPECT_EQ(screen->m_uPageCount, 1u);
        EXPECT_FALSE(screen->m_bPageChanged);
        QimPtr<BaseWindow> paged = add(screen, 2, "Paged");
        ASSERT_TRUE(paged);
        EXPECT_EQ(paged->GetParentWindow(), screen->m_pPageRoot.get());
        // Page 2 begins at 2 x 480 = 960, and the window's own x of 10 comes on top.
        EXPECT_FLOAT_EQ(paged->m_Position.x, 970.0f);
        EXPECT_FLOAT_EQ(paged->m_Position.y, 5.0f);
        EXPECT_EQ(screen->m_uPageCount, 3u);
        EXPECT_EQ(screen->m_uReachablePages, 3u);
        EXPECT_TRUE(screen->m_bPageChanged);
        // The names are used again by the next kind, so both windows go before it adds its own.
        screen->m_pOverlayRoot->RemoveChildByName("Fixed");
        screen->m_pPageRoot->RemoveChildByName("Paged");
    }
}

TEST_F(Screens, SetPageVisibleShowsThePageOnShowAndThoseBesideIt)
{
    // With pages 480 wide these lie on pages 0, 1 and 3. From page 0 the first is on show, the
    // second is beside it and the third is too far off.
    for (float x : {10.0f, 480.0f, 1440.0f}) Add(screen->m_pPageRoot, "page", x, 0);
    screen->SetPageVisible(0);
    std::vector<uint8_t> shown;
    for (uint32_t i = 0; i < screen->m_pPageRoot->GetChildCount(); ++i)
        shown.push_back(screen->m_pPageRoot->GetChild(static_cast<int32_t>(i))->m_bOnShownPage);
    EXPECT_EQ(shown, (std::vector<uint8_t>{1, 1, 0}));
}

TEST_F(Screens, TheScreenButtonsShowTheirFramesOnlyWithACallbackAndNoPopUp)
{
    Step();
    EXPECT_FALSE(screen->m_pBackButton) << "made only once a callback is set";
    screen->SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(screen, &BaseScreen::Back));
    screen->SetForwardCallbackHighlighted(GenericCallback::ZeroParam<BaseScreen>::Make(screen, &BaseScreen::Back));
    Step();
    ASSERT_TRUE(screen->m_pBackButton && screen->m_pForwardButton);
    // The references hold to the end of the test: a button once made stays, even after its
    // callback is taken away.
    StaticGraphics& back = *screen->m_pBackButton;
    StaticGraphics& forward = *screen->m_pForwardButton;
    EXPECT_EQ(back.m_uCurrentFrame, 1u);
    // The highlighted setter gives frame 2, where the plain one gives frame 1.
    EXPECT_EQ(forward.m_uCurrentFrame, 2u);
    EXPECT_FLOAT_EQ(back.m_fWidth, 36.0f);
    EXPECT_TRUE(back.FindHotSpot(kMainHotSpot)->bEnabled);
    // Any window will do as the pop-up here; what counts is that the pointer is set.
    screen->m_pModalWindow = screen->m_pOverlayRoot;
    Step();
    EXPECT_EQ(back.m_uCurrentFrame, 0u);
    EXPECT_FALSE(back.FindHotSpot(kMainHotSpot)->bEnabled);
    // The buttons react differently to a pop-up: back goes to frame 0 with its tap region off,
    // while forward is hidden.
    EXPECT_FALSE(forward.m_bVisible);
    screen->m_pModalWindow = nullptr;
    screen->SetBackCallback(nullptr);
    Step();
    // With the pop-up gone, forward is back at its frame because it still has its callback, while
    // back stays at frame 0 without one.
    EXPECT_EQ(back.m_uCurrentFrame, 0u);
    EXPECT_EQ(forward.m_uCurrentFrame, 2u);
}

TEST_F(Screens, TwelvePagesGiveTwelveSmallDots11Point2ApartTwoLower)
{
    MakePages(12);
    Step();
    ASSERT_TRUE(screen->m_pPageSlider);
    auto* dots = static_cast<XSpriteSetInstance*>(screen->m_pPageSlider.get());
    ASSERT_EQ(dots->GetSpriteCount(), 12u);
    const XMath::XCoord3f* at = dots->GetPositionArrayConst();
    // Twelve dots are centred on 0, so the first lies 5.5 spacings to the left: -61.6.
    EXPECT_FLOAT_EQ(at[0].x, -5.5f * 11.2f);
    EXPECT_FLOAT_EQ(at[1].x - at[0].x, 11.2f);
    EXPECT_FLOAT_EQ(at[11].y, -2.0f);
    EXPECT_FLOAT_EQ(dots->GetSizeArray()[0].x, 4.0f);
    // The dot of the page on show is the stronger one, at 220 against 100 for the others.
    EXPECT_EQ(dots->GetColorArray()[0].a, 220);
    EXPECT_EQ(dots->GetColorArray()[1].a, 100);
}

TEST_F(Screens, BackRebuildsThePreviousScreenFromItsRecord)
{
    GameSetUp::ScreenStackPush();
    BaseScreen* setUp = frontend->GetCurrentScreen();
    ASSERT_TRUE(setUp);
    EXPECT_STREQ(setUp->m_Name.c_str(), "GameSetUp");
    setUp->Back();
    // The screen is asked for again after going back, because the one held in setUp has been
    // replaced.
    ASSERT_TRUE(frontend->GetCurrentScreen());
    EXPECT_STREQ(frontend->GetCurrentScreen()->m_Name.c_str(), "StartScreen");
    EXPECT_EQ(frontend->GetScreenCount(), 1u);
}

TEST_F(Screens, ThePressedHotSpotSurvivesItsArrayMovingAndItsWindowLeaving)
{
    BaseWindow* w = Button(screen->m_pOverlayRoot, "Held", 0, 15);
    Touch(0, 0);
    // The many additions make the window's array of hot spots move while the finger is down, so
    // the press can't rest on an address inside it. They lie at (400, 400), out of the finger's
    // way.
    for (int32_t id = 1; id < 40; ++id) w->AddHotSpot(id, true, nullptr, 400, 400, 1, 1);
    Touch(0, 0);
    Lift();
    frontend->Update(0);
    EXPECT_EQ(taps.lines, std::vector<std::string>{"Held/-1"});
    Touch(0, 0);
    // The window leaves with the finger still on it, and w is not used after this.
    screen->m_pOverlayRoot->RemoveChildByName("Held");
    Touch(0, 0);
    Lift();
    frontend->Update(0);
    EXPECT_EQ(taps.lines.size(), 1u) << "a window gone before the release is not tapped";
}


// A screen whose layout is its tuning slot in an archive the test writes.
class LaidOutScreens : public TextTest {
protected:
    static constexpr int32_t kSlot = 45;
    void QueueTestClasses() override
    {
        TextTest::QueueTestClasses();
        for (QimClass* c : {StaticText::GetClassObject(), ParserMan::GetClassObject(), FrontEndParserMan::GetClassObject()})
            QimClass::QueueRegistration(c);
    }
    void SetUp() override
    {
        TextTest::SetUp();
        ASSERT_TRUE(folders.UseAsCommonStorage());
        // The archive holds slots 0 to 45. Those before the last stay empty, so the screen finds
        // its layout only by the right number.
        std::vector<std::string> texts(kSlot + 1);
        // Title is nested in Panel and Go stands beside it, which lets the test tell a child's
        // child from a child of the root.
        texts[kSlot] = "GroupWindow\n{\nId=Panel\nPositionX=-100\nStaticText\n{\nId=Title\nText=FEText.Hello\n}\n}\n"
                       "StaticText\n{\nId=Go\nText=FEText.Short\nPositionY=40\n}\n";
        StorageTestFolders::WriteFile(folders.Game() + "/AllTxtFiles.bin", HandArchive(texts, kSlot + 1));
        tuning = CreateTask(CLSID_ParserMan);
        ASSERT_TRUE(g_pParserMan);
        // The archive has to be written and the storage set before this call, which reads it.
        ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
        layouts = CreateTaskObject(CLSID_FrontEndParserMan);
        ASSERT_TRUE(g_pFrontEndParserMan);
    }
    void TearDown() override
    {
        // Taken down in the reverse of the order they were made, with the storage unset only after
        // both parsers are released.
        layouts = nullptr;
        tuning = nullptr;
        SetDefaultStorage(nullptr);
        TextTest::TearDown();
    }

    QimPtr<TaskObject> layouts;
    QimPtr<BaseTask> tuning;
};

TEST_F(LaidOutScreens, AScreenBuildsItsSlotsLayoutIntoThePageRootAndFindsItsWindowsById)
{
    QimPtr<TaskObject> task = CreateTaskObject(CLSID_BaseScreen);
    ASSERT_TRUE(task);
    BaseScreen* screen = static_cast<BaseScreen*>(task.get());
    // The slot is set before Init and before the screen joins the front end, so it is known by the
    // time the layout is built.
    screen->m_nLayout = kSlot;
    screen->Init();
    g_pTaskMan->AddTask(frontend, screen);
    ASSERT_TRUE(screen->m_pPageRoot && screen->m_pOverlayRoot);

    EXPECT_EQ(screen->m_pOverlayRoot->GetChildCount(), 0u);
    // Panel and Go only: Title counts as Panel's child, yet FindWindow on the root still reaches
    // it.
    ASSERT_EQ(screen->m_pPageRoot->GetChildCount(), 2u);
    BaseWindow* panel = screen->m_pPageRoot->FindWindow("Panel");
    BaseWindow* title = screen->m_pPageRoot->FindWindow("Title");
    auto* go = dynamic_cast<StaticText*>(screen->m_pPageRoot->FindWindow("Go"));
    ASSERT_TRUE(panel && title && go);
    EXPECT_EQ(panel->GetParentWindow(), screen->m_pPageRoot.get());
    EXPECT_EQ(title->GetParentWindow(), panel);
    EXPECT_EQ(go->GetParentWindow(), screen->m_pPageRoot.get());
    EXPECT_FLOAT_EQ(panel->m_Position.x, -100.0f);
    EXPECT_FLOAT_EQ(go->m_Position.y, 40.0f);
    EXPECT_STREQ(go->m_Text.c_str(), "Go");
    EXPECT_STREQ(static_cast<StaticText*>(title)->m_Text.c_str(), "hello there");
    EXPECT_FALSE(screen->m_pOverlayRoot->FindWindow("Title"));
    EXPECT_FALSE(screen->m_pPageRoot->FindWindow("Missing"));
    // The layout is page 0's content: it makes no other page.
    EXPECT_EQ(screen->m_uPageCount, 1u);
}

}  // namespace
