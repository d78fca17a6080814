// The online host and custom-search settings, the host-or-join menu, the quick match and its
// waiting screen, and the challenge debug screen in the game's art over the front end: each
// opened by its class's record as nothing in the menus opens them, drawn as the game draws it
// and saved beside the gallery's frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/framework/FrontendMan.h"
#include "game/lobby/WifiCustom.h"
#include "game/lobby/WifiHost.h"
#include "game/lobby/WifiHostJoin.h"
#include "game/lobby/WifiQuickMatch.h"
#include "game/lobby/WifiQuickMatchGames.h"
#include "game/screens/modes/ChallengeDebugScreen.h"
#include "net/NetworkMan.h"
#include "tests/frames/FrameGallery.h"

namespace {

struct Shot {
    const char* pFile;
    void (*push)();
    QimClass* cls;
    // The quick-match search stands open while the waiting screen is drawn.
    bool searching;
};

TEST(OnlineScreensFrame, ThePeripheryScreensDrawInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtMainMenu("Construction")(run, &why)) << why;
    const Shot shots[] = {
        {"online-host.png", &WifiHost::ScreenStackPush, WifiHost::GetClassObject(), false},
        {"online-custom.png", &WifiCustom::ScreenStackPush, WifiCustom::GetClassObject(), false},
        {"online-host-or-join.png", &WifiHostJoin::ScreenStackPush,
         WifiHostJoin::GetClassObject(), false},
        {"online-quick-match.png", &WifiQuickMatch::ScreenStackPush,
         WifiQuickMatch::GetClassObject(), false},
        {"online-quick-match-games.png", &WifiQuickMatchGames::ScreenStackPush,
         WifiQuickMatchGames::GetClassObject(), true},
        {"challenge-debug.png", &ChallengeDebugScreen::ScreenStackPush,
         ChallengeDebugScreen::GetClassObject(), false},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.pFile);
        bool shown = false;
        run.WithGame([&] {
            if (!g_pFrontendMan) return;
            g_pFrontendMan->ClearScreenStack();
            if (NetworkMan* net = NetworkMan::GetInstance())
                net->SetFlagsForTests({shot.searching ? kNetworkScreenFlag3 : kNetworkIdle});
            shot.push();
            BaseScreen* screen = g_pFrontendMan->GetCurrentScreen();
            shown = screen && screen->GetClass() == shot.cls;
        });
        ASSERT_TRUE(shown);
        for (int i = 0; i < 30; ++i) run.RunFrame();
        Frame frame = run.Grab();
        run.WithGame([&] {
            BaseScreen* screen = g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr;
            shown = screen && screen->GetClass() == shot.cls;
            if (NetworkMan* net = NetworkMan::GetInstance()) net->SetFlagsForTests({kNetworkIdle});
        });
        EXPECT_TRUE(shown) << "the screen stayed";
        ASSERT_TRUE(SaveFrame(frame, (std::string(QIM_FRAMES_DIR) + "/" + shot.pFile).c_str(), &why)) << why;
        EXPECT_GT(NonBlackShare(frame), 0.9);
    }
}

}  // namespace
