// The landscape screen in the game's art: a match started from the game set-up with the
// profile's first two teams opens on it; once the first landscape is made its buttons show over
// it, and the frame is saved beside the gallery's frames, then the frame with its quit question.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/framework/FrontendMan.h"
#include "game/app/GameFlow.h"
#include "game/screens/match/GameSetUp.h"
#include "game/screens/match/GenericScreen.h"
#include "game/screens/match/LandscapeScreen.h"
#include "tests/frames/FrameGallery.h"

namespace {

TEST(LandscapeScreenFrame, TheButtonsShowOverTheFirstLandscape)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
    bool started = false;
    run.WithGame([&] {
        if (!g_pFrontendMan) return;
        g_pFrontendMan->ClearScreenStack();
        GameSetUp::ScreenStackPush();
        auto* screen = dynamic_cast<GameSetUp*>(g_pFrontendMan->GetCurrentScreen());
        if (!screen) return;
        for (int i = 0; i < 2; ++i) {
            screen->m_nTeamPosition = 0;
            screen->OnAddTeam();
        }
        screen->OnStartGame();
        started = true;
    });
    ASSERT_TRUE(started);
    ASSERT_TRUE(run.RunToState(kGameFlowMatch, 600));
    bool shown = false;
    for (int i = 0; i < 1500 && !shown; ++i) {
        run.RunFrame();
        run.WithGame([&] {
            const LandscapeScreen* landscape = LandscapeScreen::GetInstance();
            shown = landscape && !landscape->m_bButtonsHidden;
        });
    }
    ASSERT_TRUE(shown) << "the first landscape is made within the frames";
    for (int i = 0; i < 10; ++i) run.RunFrame();
    const Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/landscape-screen.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.5);

    // The back arrow's question over it.
    bool asked = false;
    run.WithGame([&] {
        if (GenericScreen* messages = GenericScreen::GetOrCreate()) messages->ShowQuitPrompt();
        asked = GenericScreen::GetInstance() && GenericScreen::GetInstance()->GetQuitPrompt();
    });
    ASSERT_TRUE(asked);
    for (int i = 0; i < 20; ++i) run.RunFrame();
    ASSERT_TRUE(SaveFrame(run.Grab(), QIM_FRAMES_DIR "/landscape-screen-quit.png", &why)) << why;
}

}  // namespace
