// The gold shop, built in code: one page each of hats, weapons, forts and gravestones, and the
// bonus missions once the last campaign challenge is done. Every item is one lock flag bought
// for gold; a purchase, asked first, takes the price and sets the flag at once (the profile's
// gold goes with it, so a save in between never keeps an item without its price), then runs its
// show: the gold counter runs down in one second while 16 coins fly to the item, which is then
// stamped "Sold". Input waits while the show runs. Between shows an advert that is ready is
// shown; coming back from it opens the page that was shown.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "game/screens/shop/ShopCoinBurst.h"

QIM_DECLARE_GUID(CLSID_ShopScreen);

class ShopScreen : public BaseScreen {
    QIM_DECLARE_CLASS(ShopScreen)
public:
    enum Category : uint32_t { kHats, kWeapons, kForts, kGravestones, kBonusMissions, kCategoryCount };
    struct Item {
        int32_t nLockFlag;
        uint32_t uPrice;
        const char* pPicture;  // the picture, sprite set, model or fort texture
        float fPictureY;
        float fFrameX, fFrameY;  // of a sprite-set picture
        const char* pAnalytics;
    };
    static constexpr uint32_t kCounts[kCategoryCount] = {10, 6, 3, 6, 5};
    static constexpr uint32_t kMaxItems = 10;
    static constexpr int32_t kBonusPageFlag = 3;
    static constexpr uint32_t kNoAdvertButton = 1u << 1;
    static constexpr uint8_t kLayer = 23;
    static const Item* GetItems(Category category);
    // The icon's page position (the page's own coordinates).
    static XMath::XVector3f IconPosition(Category category, uint32_t i);

    ShopScreen();
    ~ShopScreen();

    // The front end's way to the shop: the screen on show, then the advert client asked for
    // the shop's advert and an interstitial.
    static void ScreenStackPush();
    // The page activation opens (kept while the advert screen is shown).
    static uint32_t s_uRememberedPage;

    uint32_t Update(uint32_t clock) override;
    void Init() override;
    void Shutdown() override;

    // The question, then the purchase of item i of the category on yes.
    void AskBuy(Category category, uint32_t i);
    void Buy(Category category, uint32_t i);
    void RefreshAffordable();
    void MarkOwned();
    void OnBack();
    void SetGoldLabel(uint32_t gold);

    QimPtr<ShopIcon> m_pIcons[kCategoryCount][kMaxItems];
    ShopIcon* m_pPendingIcon = nullptr;
    QimPtr<StaticText> m_pMissionLabels[5];
    ShopCoinBurst m_Coins;
    float m_fDisplayedGold = 0.0f;
    uint32_t m_uDisplayedGold = 0;
    uint32_t m_uGold = 0;
    float m_fRate = 0.0f;
    QimPtr<StaticGraphics> m_pGoldPile;
    QimPtr<StaticText> m_pGoldLabel;
    uint32_t m_uPreviousUpdate = 0;
    uint8_t m_bClockStarted = 0;

private:
    void AddPage(Category category);
    void SetMissionLabelColour(uint32_t i, bool grey);
};
