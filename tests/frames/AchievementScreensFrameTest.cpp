// The front end's own achievements screen in the game's art over the front end, opened by class
// id as a menu would: the box, the two arrows and the three icons, then the pop-up of the
// middle icon, and the leaderboards screen, each saved beside the gallery's frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "frontend/framework/FrontendMan.h"
#include "game/screens/modes/AchievementsScreen.h"
#include "game/screens/modes/LeaderboardsScreen.h"
#include "tests/frames/FrameGallery.h"

namespace {

TEST(AchievementScreensFrame, TheAchievementsItsPopupAndTheLeaderboardsDrawInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    // From the main menu, which hides the title's logo, as the play menu's rows lead here.
    ASSERT_TRUE(AtMainMenu("Construction")(run, &why)) << why;
    struct Shot {
        const char* pFile;
        std::function<void()> open;
        std::vector<PointCheck> points;
    };
    // Two pixels a unit; the window roots' origin stands at (240, 120) of the 480 x 272 screen,
    // pixel (480, 304). The icons' centres, at x -72, 0 and 72, are pixels 336, 480 and 624 on
    // row 304, each picture 64 texels drawn 38.4 units wide and 32 high (1.2 pixels a texel
    // across, 1 down): the first icon's star, the second's arrow head 12 texels right of and 4
    // above the centre (white only while the arrow points up), the third's red face 7 texels
    // above its centre between the dots. The arrows' centres at x -167.5 and 167.5 are pixels
    // 145 and 815; the box (0, 30), 375 x 165, fills row 200 between them.
    const Shot shots[] = {
        {"achievements.png",
         [] {
             g_pFrontendMan->ClearScreenStack();
             BaseScreen::ScreenStackPushT(CLSID_AchievementsScreen, "AchievementsScreen", true);
         },
         {{336, 304, {250, 210, 40}, "the first icon's star"},
          {494, 300, {255, 255, 255}, "the second icon's arrow head"},
          {624, 297, {220, 70, 60}, "the third icon's face"},
          {145, 304, {255, 255, 255}, "the left arrow"},
          {815, 304, {255, 255, 255}, "the right arrow"},
          {480, 200, {50, 156, 253}, "the box"}}},
        {"achievement-popup.png",
         [] {
             if (auto* s = dynamic_cast<AchievementsScreen*>(g_pFrontendMan->GetCurrentScreen())) s->OnIcon(1);
         },
         {}},
        {"leaderboards.png",
         [] {
             g_pFrontendMan->ClearScreenStack();
             BaseScreen::ScreenStackPushT(CLSID_LeaderboardsScreen, "LeaderboardsScreen", true);
         },
         {}},
    };
    for (const Shot& shot : shots) {
        bool opened = false;
        run.WithGame([&] {
            if (!g_pFrontendMan) return;
            shot.open();
            opened = g_pFrontendMan->GetCurrentScreen() != nullptr;
        });
        ASSERT_TRUE(opened) << shot.pFile;
        for (int i = 0; i < 40; ++i) run.RunFrame();
        const Frame frame = run.Grab();
        ASSERT_TRUE(SaveFrame(frame, std::string(QIM_FRAMES_DIR "/") + shot.pFile, &why)) << why;
        EXPECT_GT(NonBlackShare(frame), 0.9) << shot.pFile;
        const GalleryFrame entry = {shot.pFile, nullptr, 0.0, 1.0, shot.points};
        for (const std::string& fault : CheckFrame(entry, frame)) ADD_FAILURE() << fault;
    }
}

}  // namespace
