// The hosting screen and the lobby in the game's art over the front end: the hosting screen of
// a first run, then the lobby as a joining device shows it before any player has arrived, each
// drawn as the game draws it and saved beside the gallery's frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/framework/FrontendMan.h"
#include "game/framework/SaveStore.h"
#include "game/lobby/WifiBluetoothHost.h"
#include "game/lobby/WifiGameLobby.h"
#include "net/NetworkMan.h"
#include "tests/frames/FrameGallery.h"

namespace {

TEST(LobbyFrame, TheHostingScreenAndTheLobbyDrawInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
    bool shown = false;
    run.WithGame([&] {
        if (!g_pFrontendMan) return;
        g_pFrontendMan->ClearScreenStack();
        SaveStore::GetInstance()->SetString("WiFiGameName", "Dunes");
        WifiBluetoothHost::ScreenStackPush();
        shown = dynamic_cast<WifiBluetoothHost*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
    });
    ASSERT_TRUE(shown);
    for (int i = 0; i < 30; ++i) run.RunFrame();
    Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/lobby-host.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
    shown = false;
    run.WithGame([&] {
        if (!g_pFrontendMan) return;
        NetworkMan* net = NetworkMan::GetInstance();
        if (!net) return;
        // In a session this device joined: the lobby stays while the manager is not idle.
        net->SetFlagsForTests({kNetworkLobby});
        SaveStore::GetInstance()->SetString("WiFiJoinedGameName", "Dunes");
        WifiGameLobby::ScreenStackPush();
        shown = dynamic_cast<WifiGameLobby*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
    });
    ASSERT_TRUE(shown);
    for (int i = 0; i < 30; ++i) run.RunFrame();
    frame = run.Grab();
    run.WithGame([&] {
        shown = g_pFrontendMan && dynamic_cast<WifiGameLobby*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
        if (NetworkMan* net = NetworkMan::GetInstance()) net->SetFlagsForTests({kNetworkIdle});
    });
    EXPECT_TRUE(shown) << "the lobby stayed";
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/lobby-joined.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
}

}  // namespace
