// The gold shop and the game styles screen in the game's art over the front end: the shop's
// hats with gold to spend and one hat owned, its forts and the coins of a purchase, the first
// page of style options and the first page of weapon editors of a style of the player's own,
// each saved beside the gallery's frames. The shop is opened from the main menu, as its icon
// there opens it, so the title's logo has gone (the start screen hides it).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "frontend/framework/FrontendMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/screens/shop/ManageStyleScreen.h"
#include "game/screens/shop/ShopScreen.h"
#include "tests/frames/FrameGallery.h"

namespace {

// Where the title's logo stood, (318, 266) in its box (front-end-logos.png), it lies in the
// gap between the shop's two rows of icons, under its second column: the pixel sees Construction's sky
// at model point (-225.2, 205.7), above its buildings and clear of its sun (worked out in
// TitleLogoFrameTest.cpp).
const PointCheck kSkyWhereTheLogoWas = {318, 266, {150, 170, 190}, "the sky where the logo was"};

// The screen on show after that many frames, saved under the name and checked at the points.
void Shoot(GameRun& run, const char* pPath, int frames = 30, const std::vector<PointCheck>& points = {})
{
    std::string why;
    for (int i = 0; i < frames; ++i) run.RunFrame();
    Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, pPath, &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
    const GalleryFrame entry = {pPath, nullptr, 0.9, 1.0, points};
    for (const std::string& failure : CheckFrame(entry, frame)) ADD_FAILURE() << failure;
}

TEST(ShopAndStylesFrame, TheShopAndTheStylePagesDrawInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtMainMenu("Construction")(run, &why)) << why;
    bool shop = false;
    run.WithGame([&] {
        if (!g_pFrontendMan || !g_pGameDataMan) return;
        g_pFrontendMan->ClearScreenStack();
        g_pGameDataMan->GetSaveGameData()->SetGold(40);
        g_pGameDataMan->SetLockFlag(5);
        ShopScreen::ScreenStackPush();
        shop = dynamic_cast<ShopScreen*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
    });
    ASSERT_TRUE(shop);
    Shoot(run, QIM_FRAMES_DIR "/shop-hats.png", 30, {kSkyWhereTheLogoWas});
    run.WithGame([&] {
        if (auto* screen = dynamic_cast<ShopScreen*>(g_pFrontendMan->GetCurrentScreen())) screen->GotoPage(2);
    });
    Shoot(run, QIM_FRAMES_DIR "/shop-forts.png", 30, {kSkyWhereTheLogoWas});
    // A fort bought: the coins on their way a few frames later.
    run.WithGame([&] {
        if (auto* screen = dynamic_cast<ShopScreen*>(g_pFrontendMan->GetCurrentScreen())) screen->Buy(ShopScreen::kForts, 1);
    });
    Shoot(run, QIM_FRAMES_DIR "/shop-coins.png", 12);
    bool styles = false;
    run.WithGame([&] {
        g_pFrontendMan->ClearScreenStack();
        SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
        profile->SetCurrentSchemeIndex(1);
        profile->SetCurrentSchemeIndex(g_pGameDataMan->CreateUserScheme("Gallery"));
        ManageStyleScreen::ScreenStackPush();
        styles = dynamic_cast<ManageStyleScreen*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
    });
    ASSERT_TRUE(styles);
    Shoot(run, QIM_FRAMES_DIR "/styles-options.png");
    run.WithGame([&] {
        if (auto* screen = dynamic_cast<ManageStyleScreen*>(g_pFrontendMan->GetCurrentScreen())) screen->GotoPage(5);
    });
    Shoot(run, QIM_FRAMES_DIR "/styles-weapons.png");
}

}  // namespace
