// The spare in-match panels: the download-content box and the in-match options menu count as
// open menus and hold the match while up; the movie list's entries do nothing and its back
// returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/screens/menus/DownloadContentScreen.h"
#include "game/screens/options/InGameOptionsScreen.h"
#include "game/screens/menus/MoviesSelect.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// Each test pushes one screen, looks at what it built, and leaves it through the screen's own back
// callback. The open-menu count and the pause count are read while the screen is up and again
// after it has gone, so a screen that takes a level without giving it back shows up as a count
// above zero. The recorded samples show what opening played.
class SpareMenus : public InMatchMenuTest {
protected:
    // The ids of a menu's rows in menu order, spacers included. A null menu gives an empty list,
    // so a comparison fails instead of crashing.
    static std::vector<std::string> Rows(const ScrolledMenu* pMenu)
    {
        std::vector<std::string> ids;
        for (uint32_t i = 0; pMenu && i < pMenu->GetItemCount(); ++i) ids.emplace_back(pMenu->GetItem(i)->m_Id.c_str());
        return ids;
    }
};

TEST_F(SpareMenus, TheDownloadBoxHoldsTheMatchWhileUp)
{
    ShowHolder();
    DownloadContentScreen::ScreenStackPush();
    auto* box = dynamic_cast<DownloadContentScreen*>(Current());
    ASSERT_TRUE(box && box->m_pListBox);
    EXPECT_EQ(box->m_pListBox->m_fWidth, 150.0f);
    EXPECT_EQ(box->m_pListBox->m_fHeight, 150.0f);
    ScrolledMenu* menu = box->m_pListBox->m_pMenu;
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetItemCount(), 1u);
    // The box's single row is there but hidden, so counting rows alone would not tell what the
    // player sees.
    EXPECT_EQ(menu->GetItem(0)->m_bVisible, 0);
    EXPECT_EQ(OpenMenus(), 1u);
    EXPECT_EQ(Pauses(), 1u);
    // The whole list is compared: opening plays this one sample once and nothing else.
    EXPECT_EQ(samples, std::vector<int32_t>{41});
    // The callback the screen registered for back is run, so the test also covers that it is set.
    Run(box->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(OpenMenus(), 0u);
    EXPECT_EQ(Pauses(), 0u);
}

TEST_F(SpareMenus, MovieEntriesDoNothingAndBackReturns)
{
    // In the front end the movie list holds no match, which the pause count of 0 below confirms.
    m_flow->m_eState = kGameFlowFrontEnd;
    ShowHolder();
    MoviesSelect::ScreenStackPush();
    auto* movies = dynamic_cast<MoviesSelect*>(Current());
    ASSERT_TRUE(movies && movies->m_pListBox && movies->m_pListBox->m_pMenu);
    ScrolledMenu* menu = movies->m_pListBox->m_pMenu;
    ASSERT_EQ(menu->GetItemCount(), MoviesSelect::kMovieCount);
    for (uint32_t i = 0; i < MoviesSelect::kMovieCount; ++i) {
        // The rows are fetched by index because they share the id "Id"; a search by id could not
        // tell them apart.
        auto* item = dynamic_cast<TextMenuItem*>(menu->GetItem(i));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->m_Id, "Id");
        // Labels count from 1 while rows count from 0, so row 0 reads FEText.Movie1.
        EXPECT_EQ(item->m_Text, ("FEText.Movie" + std::to_string(i + 1)).c_str());
        Fire(item);
        EXPECT_EQ(Current(), movies);
    }
    // The holder and the list: none of the taps pushed a screen.
    EXPECT_EQ(frontend->GetScreenCount(), 2u);
    EXPECT_EQ(Pauses(), 0u);
    Run(movies->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "Holder");
}

TEST_F(SpareMenus, TheInMatchOptionsMenuMadeByClassIdPausesLikeThePauseMenu)
{
    ShowHolder();
    // Made through its class id rather than a push of its own, so the class must be registered
    // under that id.
    BaseScreen::ScreenStackPushT(CLSID_InGameOptionsScreen, "InGameOptionsScreen", true);
    auto* options = dynamic_cast<InGameOptionsScreen*>(Current());
    ASSERT_TRUE(options);
    auto* box = dynamic_cast<ListBox*>(options->m_pOverlayRoot->FindWindow("ingameoptions"));
    ASSERT_TRUE(box);
    EXPECT_EQ(Rows(box->m_pMenu), (std::vector<std::string>{"Pad", "HelpScreen", "Pad", "Settings"}));
    EXPECT_EQ(OpenMenus(), 1u);
    EXPECT_EQ(Pauses(), 1u);
    EXPECT_EQ(samples, std::vector<int32_t>{41});
    Fire(options->m_pOverlayRoot->FindWindow("HelpScreen"));
    EXPECT_EQ(CurrentName(), "HelpScreen");
    // One and not two: the options menu gives up its level when the help screen covers it, and the
    // help screen takes its own.
    EXPECT_EQ(OpenMenus(), 1u) << "the help screen holds its own level";
    EXPECT_EQ(Pauses(), 1u);
    Current()->Back();
    EXPECT_EQ(CurrentName(), "InGameOptionsScreen");
    // Read through Current() again and not through options, because a screen returned to may be a
    // new object.
    Run(Current()->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(OpenMenus(), 0u);
    EXPECT_EQ(Pauses(), 0u);
}

}  // namespace
