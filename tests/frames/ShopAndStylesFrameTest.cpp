// The gold shop and the game styles screen in the game's art over the front end: the shop's
// hats with gold to spend and one hat owned, its forts and the coins of a purchase, the first
// page of style options and the first page of weapon editors of a style of the player's own,
// each saved beside the gallery's frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/framework/FrontendMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/screens/shop/ManageStyleScreen.h"
#include "game/screens/shop/ShopScreen.h"
#include "tests/frames/FrameGallery.h"

namespace {

// The screen on show after that many frames, saved under the name.
void Shoot(GameRun& run, const char* pPath, int frames = 30)
{
    std::string why;
    for (int i = 0; i < frames; ++i) run.RunFrame();
    Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, pPath, &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
}

TEST(ShopAndStylesFrame, TheShopAndTheStylePagesDrawInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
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
    Shoot(run, QIM_FRAMES_DIR "/shop-hats.png");
    run.WithGame([&] {
        if (auto* screen = dynamic_cast<ShopScreen*>(g_pFrontendMan->GetCurrentScreen())) screen->GotoPage(2);
    });
    Shoot(run, QIM_FRAMES_DIR "/shop-forts.png");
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
