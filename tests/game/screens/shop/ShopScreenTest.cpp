// The gold shop on a front end of its own over the built-in profile, its icons and its coins:
// the catalogue, the pages, what can be bought with the gold, a purchase with its count-down,
// coins and stamp, the refusal when short, the bonus missions' chain, leaving, the advert, and
// the icon's colours, pulse and stamp, and what a purchase leaves in the saved profile and the
// achievements.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "game/data/save/SaveData.h"
#include "game/data/TrophyData.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/match/TrophiesThread.h"
#include "game/screens/shop/ShopScreen.h"
#include "src/app/AppRandom.h"
#include "tests/game/screens/InMatchMenuTest.h"
#include "tests/support/TestAdverts.h"

namespace {

// The channels pack as 0xRRGGBBAA, so an expected colour can be written as one hex number: opaque
// yellow is 0xFFFF00FF. Each channel is widened first, because a byte is promoted to signed int
// and 255 << 24 does not fit there.
uint32_t Rgba(const XMath::XColor4ub& c)
{
    return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 | static_cast<uint32_t>(c.b) << 8 | c.a;
}

TEST(ShopCatalogue, ThirtyItemsOnLockFlagsFourToThirtyThreeWithTheirPrices)
{
    // One row for each category in enum order, since the loop casts the row index to a Category.
    // The rows hold 10, 6, 3, 6 and 5 prices, 30 in all.
    const std::vector<std::vector<uint32_t>> prices = {
        {15, 30, 20, 10, 20, 10, 30, 15, 25, 25}, {250, 50, 200, 100, 200, 50}, {50, 30, 70},
        {15, 25, 20, 20, 25, 15},                 {10, 15, 20, 25, 30}};
    // The weapons are the one category whose flags do not simply rise with the item index: the
    // second weapon holds 19, the third 15. Code that computes a weapon's flag from its position
    // would unlock the wrong one.
    const std::vector<int32_t> weaponFlags = {14, 19, 15, 16, 17, 18};
    // A set drops duplicates, so 30 entries with 4 as the smallest and 33 as the largest prove
    // that every number from 4 to 33 belongs to exactly one item.
    std::set<int32_t> flags;
    for (uint32_t c = 0; c < ShopScreen::kCategoryCount; ++c) {
        // This must stop the test on a mismatch, because the inner loop indexes the price row with
        // the screen's own count and would read past the end of a shorter row.
        ASSERT_EQ(ShopScreen::kCounts[c], prices[c].size());
        const ShopScreen::Item* items = ShopScreen::GetItems(static_cast<ShopScreen::Category>(c));
        for (uint32_t i = 0; i < ShopScreen::kCounts[c]; ++i) {
            EXPECT_EQ(items[i].uPrice, prices[c][i]) << c << "/" << i;
            flags.insert(items[i].nLockFlag);
            if (c == ShopScreen::kWeapons) {
                EXPECT_EQ(items[i].nLockFlag, weaponFlags[i]);
            }
        }
    }
    EXPECT_EQ(flags.size(), 30u);
    EXPECT_EQ(*flags.begin(), 4);
    EXPECT_EQ(*flags.rbegin(), 33);
    // Positions: hat 7 at (-180 + 90 x 2, -26), bonus mission 4 at (-120 + 120 + 60, -29).
    EXPECT_EQ(ShopScreen::IconPosition(ShopScreen::kHats, 7).x, 0.0f);
    EXPECT_EQ(ShopScreen::IconPosition(ShopScreen::kHats, 7).y, -26.0f);
    EXPECT_EQ(ShopScreen::IconPosition(ShopScreen::kBonusMissions, 4).x, 60.0f);
    EXPECT_EQ(ShopScreen::IconPosition(ShopScreen::kBonusMissions, 4).y, -29.0f);
    EXPECT_EQ(ShopScreen::IconPosition(ShopScreen::kForts, 2).x, 135.0f);
}

TEST(ShopCoins, TheBurstStartsAtThePileAndLandsOnTheTarget)
{
    ShopCoinBurst burst;
    // The pile is the start of every coin. Init gets null as its first argument, and the test
    // reads nothing but the coins' own state.
    burst.Init(nullptr, {198.0f, -97.0f, 0.0f});
    // Seeding comes before Launch, so what is drawn from the logic random generator is the same on
    // each run.
    SeedLogicRandom(1234);
    burst.Launch({-105.0f, 62.0f, 0.0f}, 1000, 70.0f, 80.0f);
    for (uint32_t j = 0; j < ShopCoinBurst::kCoins; ++j) {
        const ShopCoinBurst::Coin& c = burst.m_Coins[j];
        EXPECT_EQ(c.position.x, 198.0f);
        EXPECT_EQ(c.position.y, -97.0f);
        // A launched burst holds its coins active but hidden; a coin shows only once its own
        // launch time is reached.
        EXPECT_FALSE(c.bVisible);
        EXPECT_TRUE(c.bActive);
        EXPECT_FALSE(c.bLaunched);
        // The coins leave one after the other, 62 ms apart: coin 3 starts at 1000 + 186 = 1186.
        EXPECT_EQ(c.uLaunchTime, 1000 + 62 * j);
        EXPECT_LT(c.uFrame, 8u);
        // r = min(35, 40) = 35; the radius is r x (0.3 .. 0.8).
        EXPECT_GE(c.fArrivalRadius, 35.0f * 0.3f);
        EXPECT_LE(c.fArrivalRadius, 35.0f * 0.8f);
        EXPECT_LE(std::fabs(c.velocity.x), 600.0f);
        // The vertical speed never starts away from the target, whose y of 62 is greater than the
        // pile's -97.
        EXPECT_GE(c.velocity.y, 0.0f);
    }
    // First tick at the start: coin 0 flies, coin 1 waits; none goes past 600 a second.
    uint32_t now = 1000;
    // At 1000 only coin 0 is due, as coin 1 follows at 1062. Update returns true while the burst
    // still has coins to bring in.
    EXPECT_TRUE(burst.Update(now, 0.0f));
    EXPECT_TRUE(burst.m_Coins[0].bVisible);
    EXPECT_FALSE(burst.m_Coins[1].bVisible);
    bool active = true;
    // The cap of 500 ticks, ten seconds of 20 ms steps, ends the loop even if a coin never
    // arrives; the check after it then fails instead of the test hanging.
    for (int tick = 0; tick < 500 && active; ++tick) {
        now += 20;
        active = burst.Update(now, 0.02f);
        for (const ShopCoinBurst::Coin& c : burst.m_Coins) {
            // The limit applies to the length of the velocity, not to each axis. The extra 0.01
            // absorbs float rounding.
            const float v = std::sqrt(c.velocity.x * c.velocity.x + c.velocity.y * c.velocity.y);
            EXPECT_LE(v, 600.01f);
        }
    }
    EXPECT_FALSE(active) << "every coin arrived";
    for (const ShopCoinBurst::Coin& c : burst.m_Coins) {
        EXPECT_FALSE(c.bVisible);
        const float dx = c.position.x + 105.0f, dy = c.position.y - 62.0f;
        // A coin stops somewhere inside its own arrival radius, not on the exact target. The slack
        // of 12 is the distance covered in one tick at full speed: 600 x 0.02.
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), c.fArrivalRadius + 12.0f) << "stopped at the item";
    }
}

TEST(ShopCoins, FramesStepEveryFiftyMillisecondsAndWrapFromSevenToZero)
{
    ShopCoinBurst burst;
    burst.Init(nullptr, {0.0f, 0.0f, 0.0f});
    // Coin 0 is active but its launch time is never reached in this test, which shows that the
    // frames turn even while a coin waits.
    burst.m_Coins[0].bActive = 1;
    burst.m_Coins[0].uFrame = 7;
    burst.m_Coins[0].uLaunchTime = 0xFFFFFFFFu;  // waits
    burst.m_Coins[1].uFrame = 3;                  // inactive but showing a frame: steps on to 0
    burst.Update(100, 0.0f);                      // starts the clock and steps once (at 100)
    EXPECT_EQ(burst.m_Coins[0].uFrame, 0u);
    EXPECT_EQ(burst.m_Coins[1].uFrame, 4u);
    // One call catches up on every step that is due, so a long frame does not slow the spin: coin
    // 0 goes 0, 1, 2 and coin 1 goes 4, 5, 6.
    burst.Update(249, 0.0f);  // 150 and 200 are due, 250 not yet
    EXPECT_EQ(burst.m_Coins[0].uFrame, 2u);
    EXPECT_EQ(burst.m_Coins[1].uFrame, 6u);
    EXPECT_EQ(burst.m_Coins[2].uFrame, 0u) << "inactive at frame 0 stays";
}

TEST(ShopIconLook, ColoursPulseAndStampSize)
{
    // Pressed is the normal colour at 0.8, rounded down: 0x9C is 156, and 124.8 becomes 0x7C. The
    // disabled box and picture are halved the same way, 156 to 78 or 0x4E, while the price turns
    // dark red. A sold icon combines the disabled box with the normal price and picture colours.
    const struct {
        ShopIcon::State state;
        uint32_t box, price, picture;
    } cases[] = {
        {ShopIcon::kNormal, 0x329CFDFF, 0xFFFF00FF, 0xFFFFFFFF},
        {ShopIcon::kPressed, 0x287CCAFF, 0xCCCC00FF, 0xCCCCCCFF},
        {ShopIcon::kDisabled, 0x194E7EFF, 0x800000FF, 0x7F7F7FFF},
        {ShopIcon::kSold, 0x194E7EFF, 0xFFFF00FF, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        const ShopIcon::Colours got = ShopIcon::GetColours(c.state);
        EXPECT_EQ(Rgba(got.box), c.box) << c.state;
        EXPECT_EQ(Rgba(got.price), c.price) << c.state;
        EXPECT_EQ(Rgba(got.picture), c.picture) << c.state;
    }
    // The scale is cos(ms / 75) / 40 + 1.025, so it swings between 1.05 at time 0 and 1.0 half a
    // period later, and never shrinks the icon below its own size.
    EXPECT_FLOAT_EQ(ShopIcon::PulseScale(0), 1.05f);
    EXPECT_FLOAT_EQ(ShopIcon::PulseScale(236), std::cos(236.0f / 75.0f) / 40.0f + 1.025f);
    EXPECT_NEAR(ShopIcon::PulseScale(236), 1.0f, 1e-4f);  // 236 / 75 is about pi
    // Full size is reached at a width of 98. A width of 49 is half of that and halves both sides,
    // 35.2 to 17.6 and 32 to 16; at 120 the height is still 32, so the stamp stops growing.
    EXPECT_FLOAT_EQ(ShopIcon::StampSize(98.0f).x, 35.2f);
    EXPECT_FLOAT_EQ(ShopIcon::StampSize(120.0f).y, 32.0f);
    EXPECT_FLOAT_EQ(ShopIcon::StampSize(49.0f).x, 17.6f);
    EXPECT_FLOAT_EQ(ShopIcon::StampSize(49.0f).y, 16.0f);
}

// Turns the in-match menu fixture into a front end with the shop's sheets loaded and a
// controllable advert source. Tests open the shop through Open, drive it with Tick and read its
// icons, which belong to the screen and go with it.
class ShopScreenTest : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        // The base fixture prepares a match, so the flow state and the match flag are both
        // switched to the front end before a shop is opened.
        m_flow->m_eState = kGameFlowFrontEnd;
        frontend->m_bInMatch = 0;
        ASSERT_EQ(LoadMemory("shop art", KindBundle({NewSheet("festuff").get(), NewSheet("ScreenButtons").get(),
                                                     NewSheet("feSlider").get(), NewSheet("ShopIcon").get(),
                                                     NewSheet("SelectBack").get()})),
                  S_OK);
        StudioAdServerClient::SetSource(&m_adverts);
        // The remembered page is static and outlives every screen, so it is reset before and after
        // each test; otherwise one test's page would decide where the next one opens.
        ShopScreen::s_uRememberedPage = 0;
        ShowHolder();
    }
    void TearDown() override
    {
        // The source is a pointer to a member of this fixture and must be withdrawn before the
        // fixture is destroyed.
        StudioAdServerClient::SetSource(nullptr);
        ShopScreen::s_uRememberedPage = 0;
        InMatchMenuTest::TearDown();
    }
    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    ShopScreen* Open(uint32_t gold)
    {
        // The gold goes into the profile before the push, since the screen takes its balance from
        // there when it opens. The result is null if the shop did not become the current screen,
        // so callers assert it.
        Profile().SetGold(gold);
        ShopScreen::ScreenStackPush();
        return Screen();
    }
    ShopScreen* Screen() const { return dynamic_cast<ShopScreen*>(Current()); }
    // Null when no shop is current or when the icon's page was not built, as for the bonus
    // missions without flag 3. The indices are not checked.
    ShopIcon* Icon(ShopScreen::Category c, uint32_t i) const { return Screen() ? Screen()->m_pIcons[c][i].get() : nullptr; }
    bool Flag(int32_t n) const { return g_pGameDataMan->GetLockFlag(n); }
    // Ticks of 20 ms from the clock on; the clock after them.
    uint32_t Tick(uint32_t clock, int ticks)
    {
        // The clock returned is one step past the last update: Tick(1000, 1) updates at 1000 and
        // returns 1020. The shop must stay current throughout, as the screen is looked up for each
        // tick without a null check.
        for (int k = 0; k < ticks; ++k, clock += 20) Screen()->Update(clock);
        return clock;
    }
    TestAdverts m_adverts;
};

TEST_F(ShopScreenTest, PushingAsksForTheShopAdvertAndTheBonusPageNeedsFlagThree)
{
    ShopScreen* shop = Open(0);
    ASSERT_TRUE(shop);
    EXPECT_EQ(m_adverts.m_location, 2);
    EXPECT_EQ(shop->m_uPageCount, 4u);
    EXPECT_FALSE(Icon(ShopScreen::kBonusMissions, 0));
    // The page count is fixed when the shop opens, so the flag set next needs a fresh screen to
    // show its effect.
    frontend->ClearCurrentScreen();
    g_pGameDataMan->SetLockFlag(3);
    shop = Open(0);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->m_uPageCount, 5u);
    ASSERT_TRUE(Icon(ShopScreen::kBonusMissions, 1));
    EXPECT_TRUE(Icon(ShopScreen::kBonusMissions, 1)->m_bLocked) << "its predecessor not bought";
}

TEST_F(ShopScreenTest, NoGoldDisablesEveryUnownedIconAndOwnedOnesShowSold)
{
    // Flag 5 belongs to hat 1, as the hats' flags start at 4.
    g_pGameDataMan->SetLockFlag(5);
    ShopScreen* shop = Open(0);
    ASSERT_TRUE(shop);
    // Only the first four categories are walked: without flag 3 the bonus missions have no icons.
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t i = 0; i < ShopScreen::kCounts[c]; ++i) {
            ShopIcon* icon = Icon(static_cast<ShopScreen::Category>(c), i);
            ASSERT_TRUE(icon);
            EXPECT_FALSE(icon->m_bEnabled) << c << "/" << i;
            EXPECT_EQ(icon->m_bSold != 0, c == 0 && i == 1) << c << "/" << i;
        }
    EXPECT_TRUE(Icon(ShopScreen::kHats, 1)->m_ShownPrice == "");
    EXPECT_EQ(Icon(ShopScreen::kHats, 1)->m_fStampScale, 1.0f) << "owned before: at rest at once";
    EXPECT_EQ(shop->m_pGoldLabel->m_Text, "0");
}

TEST_F(ShopScreenTest, APurchaseOfTheWholeBalanceCountsDownFliesAndStamps)
{
    ShopScreen* shop = Open(15);
    ASSERT_TRUE(shop);
    // One tick gives the shop its clock of 1000, from which the coins' launch times below are
    // counted.
    uint32_t clock = Tick(1000, 1);
    ShopIcon* hat = Icon(ShopScreen::kHats, 0);
    ASSERT_TRUE(hat && hat->m_bEnabled);
    EXPECT_FALSE(Icon(ShopScreen::kHats, 1)->m_bEnabled) << "30 > 15";
    Fire(hat);
    ASSERT_TRUE(Question());
    EXPECT_EQ(Question()->m_Id, "Confirm");
    Answer(0);
    // The real balance drops at once; only the displayed one counts down. Affordability must
    // follow the real one, or the same gold could be spent twice.
    EXPECT_EQ(shop->m_uGold, 0u);
    EXPECT_TRUE(Flag(4));
    EXPECT_EQ(Profile().GetGold(), 0u) << "the price leaves with the flag set";
    EXPECT_EQ(shop->m_pPendingIcon, hat);
    EXPECT_TRUE(hat->m_bEnabled) << "the pending icon is left alone";
    for (uint32_t j = 0; j < ShopCoinBurst::kCoins; ++j)
        EXPECT_EQ(shop->m_Coins.m_Coins[j].uLaunchTime, 1000 + 62 * j);
    // The counter: 15 gold a second from 15; after 25 ticks (0.5 s) 7.5 shows 7.
    clock = Tick(clock, 25);
    EXPECT_EQ(shop->m_uDisplayedGold, 7u);
    EXPECT_TRUE(shop->m_bInputLocked);
    EXPECT_EQ(shop->m_pGoldLabel->m_Text, "7");
    clock = Tick(clock, 25);
    EXPECT_EQ(shop->m_uDisplayedGold, 0u) << "one second";
    // A second purchase during the show is refused: nothing is affordable, and input waits.
    EXPECT_TRUE(shop->m_bInputLocked);
    int ticks = 0;
    while (shop->m_bInputLocked && ticks < 500) {
        clock = Tick(clock, 1);
        ++ticks;
    }
    EXPECT_FALSE(shop->m_bInputLocked);
    // The icon turns sold only when the show is over, although the flag has been set since the
    // answer.
    EXPECT_TRUE(hat->m_bSold);
    EXPECT_EQ(hat->m_fStampScale, 4.0f) << "stamped now, from four times its size";
    EXPECT_FALSE(shop->m_pPendingIcon);
    // The two calls are 190 ms apart, enough for the stamp to shrink from 4.0 to 1.0.
    hat->UpdateVisuals(false, 5000);
    hat->UpdateVisuals(false, 5190);
    EXPECT_EQ(hat->m_fStampScale, 1.0f) << "lands within 0.19 s";
    EXPECT_EQ(hat->GetState(), ShopIcon::kSold);
    EXPECT_EQ(hat->m_fBoxScale, 1.0f) << "no pulse";
}

TEST_F(ShopScreenTest, OnlyPictureIconsTakeAnotherTexture)
{
    ASSERT_TRUE(Open(0));
    ASSERT_TRUE(Icon(ShopScreen::kWeapons, 0) && Icon(ShopScreen::kGravestones, 0) && Icon(ShopScreen::kForts, 0));
    // The weapon and the gravestone refuse because of how they are drawn, whatever the name; the
    // fort refuses below only because the name is empty or null.
    EXPECT_FALSE(Icon(ShopScreen::kWeapons, 0)->SetPictureTexture("common:/FortsHD/Fort04.tga")) << "a sheet frame";
    EXPECT_FALSE(Icon(ShopScreen::kGravestones, 0)->SetPictureTexture("common:/FortsHD/Fort04.tga")) << "a model";
    EXPECT_FALSE(Icon(ShopScreen::kForts, 0)->SetPictureTexture("")) << "no name";
    EXPECT_FALSE(Icon(ShopScreen::kForts, 0)->SetPictureTexture(nullptr));
}

TEST_F(ShopScreenTest, ABuyAnsweredAfterTheGoldDroppedDoesNothing)
{
    // A balance above the signed range must print as it is: read as a signed number, this one
    // would be -16.
    ShopScreen* shop = Open(0xFFFFFFF0u);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->m_pGoldLabel->m_Text, "4294967280") << "unsigned";
    // Setting the balance directly imitates gold lost between question and answer. Buy checks the
    // price again: 249 is one short of 250, so the flag, the balance and the pending icon stay
    // untouched.
    shop->m_uGold = 249;
    shop->Buy(ShopScreen::kWeapons, 0);
    EXPECT_FALSE(Flag(14));
    EXPECT_EQ(shop->m_uGold, 249u);
    EXPECT_FALSE(shop->m_pPendingIcon);
    // The second weapon costs 50, leaving 249 - 50 = 199.
    shop->Buy(ShopScreen::kWeapons, 1);
    EXPECT_TRUE(Flag(19));
    EXPECT_EQ(shop->m_uGold, 199u);
    shop->Buy(ShopScreen::kCategoryCount, 0);  // no such item
    // The hats end at index 9, so 10 is the first one past them. Both calls must be turned away
    // before any table is indexed.
    shop->Buy(ShopScreen::kHats, 10);
    EXPECT_EQ(shop->m_uGold, 199u);
}

TEST_F(ShopScreenTest, BonusMissionOneBoughtWithItsPriceUnlocksTwoDisabledAndGrey)
{
    g_pGameDataMan->SetLockFlag(3);
    ShopScreen* shop = Open(10);
    ASSERT_TRUE(shop);
    // Mission 0 costs the whole 10 gold. Its purchase lifts the lock on mission 1, but with
    // nothing left for its price of 15 that icon stays disabled: locked and enabled are separate
    // states.
    shop->Buy(ShopScreen::kBonusMissions, 0);
    ShopIcon* two = Icon(ShopScreen::kBonusMissions, 1);
    ASSERT_TRUE(two);
    EXPECT_FALSE(two->m_bLocked);
    EXPECT_FALSE(two->m_bEnabled);
    EXPECT_EQ(two->m_ShownPrice, "15");
    EXPECT_EQ(Rgba(shop->m_pMissionLabels[1]->m_NormalColour), 0x808080FFu);
    EXPECT_TRUE(Flag(29));
}

TEST_F(ShopScreenTest, BackWritesTheBalanceAndTheAdvertKeepsThePage)
{
    ShopScreen* shop = Open(100);
    ASSERT_TRUE(shop);
    shop->GotoPage(2);
    // Balance and displayed gold are set together, because a difference between them would mean a
    // count-down still to run.
    shop->m_uGold = shop->m_uDisplayedGold = 60;  // as after a finished purchase
    m_adverts.m_bReady = true;
    // The held button is placed in both the game's pad and the menu's copy, and both are cleared
    // afterwards, so neither can keep holding the advert back.
    m_game.pad.uHeld = ShopScreen::kNoAdvertButton;
    shop->m_MenuPad.uHeld = ShopScreen::kNoAdvertButton;
    shop->Update(100);
    EXPECT_EQ(Current(), shop) << "held back by the pad bit";
    shop->m_MenuPad.uHeld = 0;
    m_game.pad = {};
    shop->Update(120);
    // Leaving for the advert writes the balance as back does, but it remembers the page so that
    // the next shop opens there.
    EXPECT_EQ(Profile().GetGold(), 60u);
    EXPECT_EQ(ShopScreen::s_uRememberedPage, 2u);
    EXPECT_NE(CurrentName(), "ShopScreen");
    // Back from a new shop: the balance written, the page reset, the profile saved.
    m_adverts.m_bReady = false;
    frontend->ClearCurrentScreen();
    shop = Open(40);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->m_uCurrentPage, 2u) << "the remembered page";
    shop->m_uGold = shop->m_uDisplayedGold = 25;
    Run(shop->m_pBackCallback);
    EXPECT_EQ(Profile().GetGold(), 25u);
    EXPECT_EQ(ShopScreen::s_uRememberedPage, 0u);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
}

// A profile saved in the buying step (an auto-save or a quit during the count-down) keeps the
// item together with its price; the spending that passes 1,000 in all earns the achievement.
TEST_F(ShopScreenTest, ABuySavedDuringTheCountDownKeepsItsPriceAndCountsTheSpending)
{
    ASSERT_EQ(SaveData::RegisterClasses(), S_OK);
    // 991 spent plus a hat at 10 makes 1001, just past the threshold; a price counted twice or not
    // at all would show in the total.
    QimPtr<TrophyData> record = CreateDataObject<TrophyData>();
    record->m_uCashSpent = 991;
    // The cached record is the one the purchase adds its spending to, so it must be in place
    // before the shop is used.
    NetiPhoneTrophies::CacheTrophyData(record);
    TrophiesThread::getInstance()->init();
    ShopScreen* shop = Open(25);
    ASSERT_TRUE(shop);
    const uint32_t clock = Tick(1000, 1);
    ShopIcon* hat = Icon(ShopScreen::kHats, 3);  // 10 gold, lock flag 7
    ASSERT_TRUE(hat && hat->m_bEnabled);
    Fire(hat);
    Answer(0);
    Tick(clock, 1);
    EXPECT_TRUE(shop->m_bInputLocked) << "counting down";
    EXPECT_EQ(record->m_uCashSpent, 1001u);
    EXPECT_TRUE(TrophiesThread::getInstance()->WantsToUnlock(8));
    SaveData::SaveSaveGame(&Profile());
    // Reading into a second object proves that the values come from the save and not from the
    // profile still in memory.
    QimPtr<SaveGameData> reread = CreateDataObject<SaveGameData>();
    SaveData::LoadSaveGame(reread.get());
    ASSERT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    EXPECT_EQ(reread->GetGold(), 15u);
    // Lock flag 7 is bit 7 of the first flag word; the shift binds tighter than the mask.
    EXPECT_EQ(reread->GetnLockFlags1() >> 7 & 1u, 1u);
    // The record cache and the trophies thread are shared by the whole program, so both are reset
    // to keep this spending out of later tests.
    NetiPhoneTrophies::CacheTrophyData(nullptr);
    TrophiesThread::getInstance()->init();
}

}  // namespace
