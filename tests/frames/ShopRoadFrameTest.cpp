// The road through the gold shop and the game styles, as a player walks it in the headless game
// from a profile with one team of the player's own: the main menu's shop icon, the hats with the
// gold of a first start, the first hat tapped and its purchase confirmed, the coins on their way,
// the hat stamped as sold; then back, the options, the game styles and each of their ten pages
// by its dot on the page slider. Every tap goes through the touch queue to a window found by its
// id; each screen's window tree is compared with the one kept under trees/shop-road, and its
// frame is saved beside the gallery's.
#include <gtest/gtest.h>

#include <string>

#include "frontend/framework/BaseScreen.h"
#include "game/data/SaveGameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/screens/shop/ShopScreen.h"
#include "tests/frames/FrontEndRoad.h"
#include "tests/frames/WindowTree.h"

namespace {

// A first start's gold, and the first hat's price and lock flag.
constexpr uint32_t kStartGold = 50, kHatPrice = 15;
constexpr int32_t kHatFlag = 4;
// Frames into the purchase (the coins go out 62 ms apart and the balance counts down in 1 s),
// and after it.
constexpr int kCoinsFrames = 6;
constexpr int kStampFrames = 10;
constexpr uint32_t kStylePages = 10;

class ShopRoadFrame : public FrontEndRoad {
protected:
    ShopRoadFrame() : FrontEndRoad("shop-road") {}

    void Money(uint32_t* pGold, bool* pOwned)
    {
        run.WithGame([&] {
            *pGold = g_pGameDataMan->GetSaveGameData()->GetGold();
            *pOwned = g_pGameDataMan->GetLockFlag(kHatFlag);
        });
    }
};

TEST_F(ShopRoadFrame, ThroughAPurchaseInTheShopAndTheTenStylePages)
{
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(StartOnTitle("Hedgerow", &why)) << why;
    ASSERT_TRUE(TapTitle(&why)) << why;
    uint32_t gold = 0;
    bool owned = true;
    Money(&gold, &owned);
    ASSERT_EQ(gold, kStartGold);
    ASSERT_FALSE(owned);

    Tap("ShopButton");
    ASSERT_TRUE(RunToScreen("ShopScreen"));
    Look("shop-before");
    Tap("HatIcon");
    Look("shop-confirm", 10);
    Tap("Yes", 0);
    Look("shop-coins", kCoinsFrames);
    Money(&gold, &owned);
    EXPECT_EQ(gold, kStartGold - kHatPrice) << "the price leaves the profile with the purchase";
    EXPECT_TRUE(owned);
    // The shop takes taps again once the balance is counted down and the last coin is in; the
    // stamp settles within a fifth of a second after.
    bool locked = true;
    for (uint32_t i = 0; i < kFrameLimit && locked; ++i) {
        run.RunFrame();
        run.WithGame([&] {
            const BaseScreen* screen = ShownScreen();
            locked = !screen || screen->m_bInputLocked;
        });
    }
    ASSERT_FALSE(locked);
    Look("shop-stamped", kStampFrames);

    Tap("BackButton");
    ASSERT_TRUE(RunToScreen("StartScreen"));
    Tap("OptionsButton");
    ASSERT_TRUE(RunToScreen("OptionsScreen"));
    Tap("ManageStyles");
    ASSERT_TRUE(RunToScreen("ManageStyleScreen"));
    Look("styles-1");
    for (uint32_t page = 1; page < kStylePages; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(TapPageDot(run, page, &why)) << why;
        Look(("styles-" + std::to_string(page + 1)).c_str());
    }
}

}  // namespace
