// The screens of a turn-based match in the game's art over a running match, each saved beside
// the gallery's frames: the sending screen while the turn goes and once it has failed, the
// results and the signed-out notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "frontend/framework/FrontendMan.h"
#include "game/screens/match/AsyncAbortScreen.h"
#include "game/screens/match/AsyncResultsScreen.h"
#include "game/screens/match/AsyncSendingScreen.h"
#include "tests/frames/FrameGallery.h"

namespace {

TEST(AsyncScreensFrame, TheTurnBasedMatchScreensDrawOverTheMatch)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(IntoPracticeMatch("Sport", "Island")(run, &why)) << why;
    struct Shot {
        const char* pFile;
        std::function<void()> open;
        // Frames drawn before the picture: the failure shows 4 s after the send began.
        int frames;
        // A point of the box's fill, (0, 80, 40), clear of its texts and figures.
        PointCheck fill;
    };
    const Shot shots[] = {
        {"async-sending.png", [] { AsyncSendingScreen::ScreenStackPush(); }, 30, {480, 100, {0, 80, 40}, "the box's fill"}},
        {"async-sending-failed.png",
         [] {
             if (AsyncSendingScreen* sending = AsyncSendingScreen::GetCurrent()) sending->SetResult(2);
         },
         150,
         {480, 400, {0, 80, 40}, "the box's fill between the buttons"}},
        {"async-results.png", [] { AsyncResultsScreen::ScreenStackPush(); }, 60, {480, 380, {0, 80, 40}, "the box's fill"}},
        {"async-signed-out.png", [] { AsyncAbortScreen::ScreenStackPush(); }, 60, {200, 380, {0, 80, 40}, "the box's fill"}},
    };
    for (const Shot& shot : shots) {
        bool opened = false;
        run.WithGame([&] {
            if (!g_pFrontendMan) return;
            shot.open();
            opened = g_pFrontendMan->GetCurrentScreen() != nullptr;
        });
        ASSERT_TRUE(opened) << shot.pFile;
        for (int i = 0; i < shot.frames; ++i) run.RunFrame();
        Frame frame = run.Grab();
        ASSERT_TRUE(SaveFrame(frame, std::string(QIM_FRAMES_DIR "/") + shot.pFile, &why)) << why;
        const GalleryFrame entry = {shot.pFile, {}, 0.6, 1.0, {shot.fill}};
        for (const std::string& fault : CheckFrame(entry, frame)) ADD_FAILURE() << fault;
    }
    bool shown = false;
    run.WithGame([&] { shown = AsyncAbortScreen::GetCurrent() != nullptr; });
    EXPECT_TRUE(shown);
}

}  // namespace
