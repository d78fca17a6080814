// The game set-up screen in the game's art over the front end: the profile's first two teams
// added, the set-up page drawn as the game draws it and saved beside the gallery's frames, then
// the team page of the second team.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/framework/FrontendMan.h"
#include "game/screens/match/GameSetUp.h"
#include "tests/frames/FrameGallery.h"

namespace {

TEST(GameSetUpFrame, TheSetUpAndTeamPagesDrawInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
    GameSetUp* screen = nullptr;
    run.WithGame([&] {
        if (!g_pFrontendMan) return;
        g_pFrontendMan->ClearScreenStack();
        GameSetUp::ScreenStackPush();
        screen = dynamic_cast<GameSetUp*>(g_pFrontendMan->GetCurrentScreen());
        if (!screen) return;
        for (int i = 0; i < 2; ++i) {
            screen->m_nTeamPosition = 0;
            screen->OnAddTeam();
        }
    });
    ASSERT_TRUE(screen);
    for (int i = 0; i < 30; ++i) run.RunFrame();
    Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/game-set-up.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
    bool teamPage = false;
    run.WithGame([&] {
        screen = dynamic_cast<GameSetUp*>(g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr);
        if (!screen || screen->m_uTeamCount < 2) return;
        screen->OnTeamRowTapped(screen->m_TeamNames[1].c_str());
        teamPage = screen->m_uCurrentPage == 1;
    });
    ASSERT_TRUE(teamPage);
    for (int i = 0; i < 40; ++i) run.RunFrame();
    frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/game-set-up-team-page.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
}

}  // namespace
