// The how-to-play book over a front end of its own: the contents links and the back button,
// the section page the creatures stand on, the pages on show, the count of pages read, the
// frame's colour at both ends, and the creatures' draws, which leave the logic generator alone.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/framework/services/AnalyticsEventFile.h"
#include "game/screens/options/HelpScreen.h"
#include "src/app/AppRandom.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// Opens the help book over a holder screen, moves through its pages and reads the public state it
// leaves behind. SetUp puts the flow in the front end, Open pushes the two screens, and Visit
// changes page and runs one step before a test looks at the result. What the book reports goes
// through the analytics file, which LastEvent reads back from disk. Tests that load resources do
// so ahead of Open, because the pages are built there.
class HelpBook : public InMatchMenuTest {
protected:
    // The state is written after the base set-up, so it replaces whatever state that left. A test
    // about a match sets its own state later.
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        m_flow->m_eState = kGameFlowFrontEnd;
    }
    // The holder lies below the book, so a closed book shows as "Holder" becoming current. The
    // cast gives null if another screen is on top, hence the assertion after each call.
    HelpScreen* Open()
    {
        ShowHolder();
        HelpScreen::ScreenStackPush();
        return dynamic_cast<HelpScreen*>(Current());
    }
    // The contents entry of the section's title key.
    TextMenuItem* Entry(HelpScreen* pHelp, const char* pKey) const
    {
        // A contents page without a list gives a null menu, which skips the search and returns
        // null like a key that is not found.
        ScrolledMenu* menu = pHelp->m_aPages[0].pList ? pHelp->m_aPages[0].pList->m_pMenu : nullptr;
        // Compares the stored key, not a translated label. Rows that are not text items are passed
        // over and the first match wins.
        if (menu)
            for (uint32_t i = 0; i < menu->GetItemCount(); ++i)
                if (auto* item = dynamic_cast<TextMenuItem*>(menu->GetItem(i)); item && item->m_Text == pKey) return item;
        return nullptr;
    }
    static std::string LastEvent()
    {
        // Opens the file afresh on each call, so lines written since the last call are seen. A
        // missing or empty file gives an empty string.
        std::ifstream in(AnalyticsEventFile::GetPath());
        std::string last;
        for (std::string line; std::getline(in, line);) last = line;
        return last;
    }
    void Visit(HelpScreen* pHelp, uint32_t page)
    {
        pHelp->GotoPage(page);
        Step();
    }
};

TEST_F(HelpBook, TheMovementEntryOpensPageFiveAndBackGoesToTheContentsThenLeaves)
{
    HelpScreen* help = Open();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->m_uPageCount, HelpScreen::kPageCount);
    TextMenuItem* movement = Entry(help, "FE.Tut.Cont.Movement");
    ASSERT_TRUE(movement);
    Fire(movement);
    EXPECT_EQ(help->m_uCurrentPage, 5u);
    // Back has two stages: from page 5 it goes to page 0 with the book still current, and from
    // page 0 it leaves.
    help->OnBackButton();
    frontend->Update(0);
    EXPECT_EQ(help->m_uCurrentPage, 0u);
    EXPECT_EQ(CurrentName(), "HelpScreen");
    help->OnBackButton();
    frontend->Update(0);
    EXPECT_EQ(CurrentName(), "Holder");
}

TEST_F(HelpBook, TheCreaturesStandOnTheNearestSectionPageTiesToTheLower)
{
    // The section pages are 1, 4, 7 and 11. Page 9 is the one tie, two pages from both 7 and 11,
    // and goes to 7; page 10 is nearer to 11. Pages past the last section stay with 11.
    const std::pair<uint32_t, int32_t> cases[] = {{0, 1}, {2, 1},  {3, 4},   {5, 4},   {6, 7},   {9, 7},
                                                  {10, 11}, {12, 11}, {16, 11}, {20, 11}, {21, 11}};
    for (auto [page, section] : cases) EXPECT_EQ(HelpScreen::NearestCreaturePage(page), section) << page;
    HelpScreen* help = Open();
    ASSERT_TRUE(help);
    // The creatures have their place as soon as the book opens, before any page change.
    EXPECT_EQ(help->m_nCreaturePage, 1);
    for (auto [page, section] : cases) {
        Visit(help, page);
        EXPECT_EQ(help->m_nCreaturePage, section) << page;
    }
}

TEST_F(HelpBook, OnlyThePageAndItsNeighboursAreOnShow)
{
    HelpScreen* help = Open();
    ASSERT_TRUE(help);
    for (uint32_t current : {0u, 5u, 21u}) {
        Visit(help, current);
        for (uint32_t page = 0; page < HelpScreen::kPageCount; ++page) {
            // The 1 is added to page instead of taken from current, since both are unsigned and 0
            // - 1 would wrap to a huge number. Current 5 shows 4, 5 and 6; current 0 shows 0 and
            // 1.
            const bool shown = page + 1 >= current && page <= current + 1;
            ASSERT_TRUE(help->m_aPages[page].pList);
            EXPECT_EQ(help->m_aPages[page].pList->m_bVisible, shown ? 1 : 0) << current << " " << page;
        }
    }
}

// A page's picture is one sprite showing its whole texture, 123 x 57 at (0, 8) on the page's
// list, in layer 24, shown with its page; pages without a picture and a missing picture have none.
TEST_F(HelpBook, APagesPictureIsOneSpriteOfTheWholeTextureShownWithItsPage)
{
    // The sheets are loaded before the book opens, and the pictures are checked straight after it
    // with no step between.
    ASSERT_EQ(LoadMemory("pictures", KindBundle({NewSheet("tutorial_pellummove").get(), NewSheet("tutorial_jump").get()})),
              S_OK);
    HelpScreen* help = Open();
    ASSERT_TRUE(help);
    for (uint32_t page : {0u, 1u, 2u, 7u, 8u}) EXPECT_FALSE(help->m_aPages[page].pPicture) << page;
    for (uint32_t page : {5u, 6u}) {
        SCOPED_TRACE(page);
        XSpriteSetInstance* picture = help->m_aPages[page].pPicture.get();
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->GetSpriteCount(), 1u);
        EXPECT_EQ(picture->GetEnableArray()[0], 1);
        EXPECT_EQ(picture->GetFrameCoordArray()[0].x, 0.0f);
        EXPECT_EQ(picture->GetFrameCoordArray()[0].y, 0.0f);
        EXPECT_EQ(picture->GetFrameSizeArray()[0].x, 1.0f);
        EXPECT_EQ(picture->GetFrameSizeArray()[0].y, 1.0f);
        EXPECT_EQ(picture->GetSizeArray()[0].x, 123.0f);
        EXPECT_EQ(picture->GetSizeArray()[0].y, 57.0f);
        EXPECT_EQ(picture->GetPosition()->x, 0.0f);
        EXPECT_EQ(picture->GetPosition()->y, 8.0f);
        EXPECT_EQ(picture->GetParent(), help->m_aPages[page].pList->GetMeshNode());
    }
    Visit(help, 5);
    EXPECT_TRUE(help->m_aPages[5].pPicture->IsVisible());
    Visit(help, 0);
    EXPECT_FALSE(help->m_aPages[5].pPicture->IsVisible()) << "two pages away";
}

TEST_F(HelpBook, EachContentPageCountsOnceAndTheSectionsNever)
{
    HelpScreen* help = Open();
    ASSERT_TRUE(help);
    // Page 2 counts once despite two visits, 3 counts, and section 4 and the contents do not,
    // which makes 2. Ending on page 0 lets a single back leave the book and send the report.
    for (uint32_t page : {2u, 3u, 2u, 4u, 0u}) Visit(help, page);
    EXPECT_EQ(help->CountPagesRead(), 2u);
    help->OnBackButton();
    frontend->Update(0);
    ASSERT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(LastEvent(), R"({"event":"Options","parameters":{"action":"HelpPagesRead","label":"2"},"timed":false,"type":"event"})");
}

TEST_F(HelpBook, TheFrameGoesFromGreenOnTheContentsToYellowOnTheLastPage)
{
    HelpScreen* help = Open();
    ASSERT_TRUE(help && help->m_pBackgroundBox);
    Step(0);
    // A reference to the live colour, so the second comparison reads the value after the steps
    // without fetching it again.
    const XMath::XColor4ub& fill = help->m_pBackgroundBox->m_FillColour;
    EXPECT_EQ(std::vector<int>({fill.r, fill.g, fill.b, fill.a}), std::vector<int>({0, 174, 87, 190}));
    help->GotoPage(21);
    // Nineteen steps, at clocks 1000 to 19000, give the colour time to arrive; just the end value
    // is checked, not the speed.
    for (uint32_t clock = 1000; clock < 20000; clock += 1000) Step(clock);
    EXPECT_EQ(std::vector<int>({fill.r, fill.g, fill.b, fill.a}), std::vector<int>({240, 253, 0, 190}));
}

TEST_F(HelpBook, AVisitLeavesTheLogicGeneratorAloneInTheFrontEndAndInAMatch)
{
    for (uint32_t state : {kGameFlowFrontEnd, kGameFlowMatch}) {
        SCOPED_TRACE(state);
        m_flow->m_eState = state;
        // Taken before the book opens and again after the screens are cleared, so opening and
        // closing are covered as well as the page visits.
        const LogicRandomState before = GetLogicRandomState();
        HelpScreen* help = Open();
        ASSERT_TRUE(help);
        for (uint32_t page : {1u, 4u, 7u, 11u, 20u, 0u}) Visit(help, page);
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
        const LogicRandomState after = GetLogicRandomState();
        // Compares the stored state, because drawing a number to compare would itself advance the
        // generator.
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
}

}  // namespace
