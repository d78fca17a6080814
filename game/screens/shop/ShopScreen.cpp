/*
 * Builds the shop's pages from constant tables and carries out purchases. An item is known
 * everywhere by its category and its row in that category's table, which also index its icon, its
 * position and its callback. Buy changes the gold, the flag and the profile at once and leaves the
 * rest to Update, which runs the counter and the coins with input locked and then marks the
 * pending icon as sold. m_uGold is the real amount, while m_uDisplayedGold trails behind it during
 * the show.
 */
#include "game/screens/shop/ShopScreen.h"

#include <cstdio>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/services/Analytics.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/promos/StudioAdScreen.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_ShopScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0xE8);

QIM_BEGIN_INTERFACE_MAP(ShopScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ShopScreen, BaseScreen, &CLSID_ShopScreen)

uint32_t ShopScreen::s_uRememberedPage = 0;

namespace {

using Action = GenericCallback::ZeroParam<ShopScreen>;
using ItemAction = GenericCallback::TwoParam<ShopScreen, ShopScreen::Category, uint32_t>;

constexpr XMath::XColor4ub kYellow = {255, 255, 0, 255};
constexpr XMath::XColor4ub kGrey = {128, 128, 128, 255};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XVector3f kLaunchPoint = {198.0f, -97.0f, 0.0f};

// The row order sets the place on the page, and kCounts in the header must match the number of
// rows in these tables, since the loops over icons take their limits from it. A count above the
// rows would read past the table's end.
const ShopScreen::Item kHatItems[] = {
    {4, 15, "hat033", 15, 0, 0, "kLock_HatCheeseHead"},   {5, 30, "hat035", 12, 0, 0, "kLock_HatAlienAntennae"},
    {6, 20, "hat037", 20, 0, 0, "kLock_HatHardHat"},      {7, 10, "hat039", 9, 0, 0, "kLock_HatCementMixer"},
    {8, 20, "hat051", 17, 0, 0, "kLock_HatCopHat"},       {9, 10, "hat053", 22, 0, 0, "kLock_HatBaseballCap"},
    {10, 30, "hat055", 21, 0, 0, "kLock_HatKnightsHelm"}, {11, 15, "hat057", 18, 0, 0, "kLock_HatKnavesCap"},
    {12, 25, "hat061", 21, 0, 0, "kLock_HatSoccerBall"},  {13, 25, "hat063", 24, 0, 0, "kLock_HatFootballHelmet"},
};
const ShopScreen::Item kWeaponItems[] = {
    {14, 250, "HudElements_A2", 15, 64, 32, "kLock_WeaponVorsheen"},
    {19, 50, "HudElements_A2", 15, 32, 352, "kLock_WeaponBananaBomb"},
    {15, 200, "HudElements_A2", 15, 0, 448, "kLock_WeaponConcreteDonkey"},
    {16, 100, "HudElements_A2", 15, 0, 256, "kLock_WeaponSuperSheep"},
    {17, 200, "HudElements_A2", 15, 0, 384, "kLock_WeaponHolyHandGrenade"},
    {18, 50, "HudElements_A2", 15, 32, 416, "kLock_WeaponBuffaloOfLies"},
};
const ShopScreen::Item kFortItems[] = {
    {20, 50, "common:/FortsHD/Fort04.tga", 15, 0, 0, "kLock_FortChickFort"},
    {21, 30, "common:/FortsHD/Fort05.tga", 15, 0, 0, "kLock_FortTree"},
    {22, 70, "common:/FortsHD/Fort06.tga", 15, 0, 0, "kLock_FortCastle"},
};
const ShopScreen::Item kGravestoneItems[] = {
    {23, 15, "G23", -2, 0, 0, "kLock_GravestoneStandingStone"}, {24, 25, "G24", -2, 0, 0, "kLock_GravestoneStasisTube"},
    {25, 20, "G25", -2, 0, 0, "kLock_GravestoneRubble"},        {26, 20, "G26", -2, 0, 0, "kLock_GravestoneStreetCrossing"},
    {27, 25, "G27", -2, 0, 0, "kLock_GravestoneSwordInTheStone"}, {28, 15, "G28", 0, 0, 0, "kLock_GravestoneTouchdown"},
};
const ShopScreen::Item kBonusMissionItems[] = {
    {29, 10, "CampaignIcons", 17, 0, 0, "kLock_BonusMission1"}, {30, 15, "CampaignIcons", 17, 0, 0, "kLock_BonusMission2"},
    {31, 20, "CampaignIcons", 17, 0, 0, "kLock_BonusMission3"}, {32, 25, "CampaignIcons", 17, 0, 0, "kLock_BonusMission4"},
    {33, 30, "CampaignIcons", 17, 0, 0, "kLock_BonusMission5"},
};

struct PageDef {
    const char* pTitleId;
    const char* pTitleKey;
    const char* pIconId;
    float fBoxWidth, fBoxHeight;
    const char* pDebug;
    const char* pAnalytics;
};
// Indexed by Category, so the rows must stay in the order of the enum. The box size shapes the
// icon and also sets how near the coins must come to it.
const PageDef kPages[ShopScreen::kCategoryCount] = {
    {"HatsTitle", "FEText.HatsTitle", "HatIcon", 64, 73, "Buying hat %d\n", "Hat"},
    {"WeaponTitle", "FEText.WeaponTitle", "WeaponIcon", 70, 80, "Buying weapon %d\n", "Weapon"},
    {"FortTitle", "FEText.FortsTitle", "FortIcon", 86, 92, "Buying fort %d\n", "Fort"},
    {"GravestonesTitle", "FEText.Gravestones", "GravestoneIcon", 70, 80, "Buying gravestone %d\n", "GraveStone"},
    {"BonusMissionTitle", "FEText.BonusMissions", "BonusMissionIcon", 80, 85, "Buying bonus mission %d\n",
     "Bonus Mission"},
};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }
bool Owned(int32_t flag) { return g_pGameDataMan && g_pGameDataMan->GetLockFlag(flag); }

}  // namespace

// Any value outside the first four categories falls through to the bonus missions, so a caller
// with an unchecked category must test it first, as Buy does.
const ShopScreen::Item* ShopScreen::GetItems(Category category)
{
    switch (category) {
    case kHats: return kHatItems;
    case kWeapons: return kWeaponItems;
    case kForts: return kFortItems;
    case kGravestones: return kGravestoneItems;
    default: return kBonusMissionItems;
    }
}

// Also the coins' target, so an icon and its burst stay together when a position here changes.
// Hats stand in two rows of five: i = 7 gives column 2, x = 0, y = -26.
XMath::XVector3f ShopScreen::IconPosition(Category category, uint32_t i)
{
    const float k = static_cast<float>(i);
    switch (category) {
    case kHats: return {-180.0f + 90.0f * static_cast<float>(i % 5), i < 5 ? 59.0f : -26.0f, 0.0f};
    case kForts: return {-135.0f + 135.0f * k, 17.0f, 0.0f};
    case kBonusMissions:
        // The second row holds two icons and is shifted by 60 to centre it under the three above:
        // i = 3 lands at x = -60 and i = 4 at x = 60.
        return {-120.0f + 120.0f * static_cast<float>(i % 3) + (i >= 3 ? 60.0f : 0.0f), i < 3 ? 62.0f : -29.0f, 0.0f};
    default: return {-105.0f + 105.0f * static_cast<float>(i % 3), i < 3 ? 62.0f : -26.0f, 0.0f};
    }
}

ShopScreen::ShopScreen() = default;

ShopScreen::~ShopScreen() = default;

void ShopScreen::ScreenStackPush()
{
    if (g_pFrontendMan) g_pFrontendMan->GotoShop();
}

void ShopScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_Coins.Init(m_pOverlayRoot ? m_pOverlayRoot->GetMeshNode() : nullptr, kLaunchPoint);
    const SaveGameData* profile = Profile();
    // Without a profile the gold is 0, and as every item has a price, RefreshAffordable then
    // disables every icon.
    m_uGold = m_uDisplayedGold = profile ? profile->GetGold() : 0;
    m_fDisplayedGold = static_cast<float>(m_uGold);
    static const StaticGraphics::Frame kPile = {0, 0, 64, 32};
    m_pGoldPile = AddGraphic(-1, "GoldPile", "ShopIcon", 64, 32, &kPile, 1, 0, {196.0f, -98.0f, 0.0f}, 70.0f, 35.0f, 0,
                             kLayer);
    m_pGoldLabel = AddStaticTextSized(-1, "ScreenLabel", "", {158.0f, -100.0f, 0.0f}, 0, 8, kLayer, 1, 26.0f, 0.0f,
                                      200.0f);
    if (m_pGoldLabel) m_pGoldLabel->SetColour(kYellow);
    SetGoldLabel(m_uDisplayedGold);
    for (uint32_t c = 0; c < kCategoryCount; ++c)
        if (c != kBonusMissions || Owned(kBonusPageFlag)) AddPage(static_cast<Category>(c));
    RefreshAffordable();
    // Must follow RefreshAffordable: an owned mission that costs more than the gold left has just
    // had its number greyed, and this turns it white again.
    MarkOwned();
    GotoPage(s_uRememberedPage);
    SetBackCallback(Action::Make(this, &ShopScreen::OnBack));
}

void ShopScreen::Shutdown()
{
    // A bare pointer to an icon that m_pIcons holds, so it is cleared before those references go.
    // A show cut short loses no purchase, since Buy has already set the flag and the gold.
    m_pPendingIcon = nullptr;
    for (auto& row : m_pIcons)
        for (auto& icon : row) icon = nullptr;
    for (auto& label : m_pMissionLabels) label = nullptr;
    m_pGoldPile = nullptr;
    m_pGoldLabel = nullptr;
    BaseScreen::Shutdown();
}

void ShopScreen::AddPage(Category category)
{
    const PageDef& def = kPages[category];
    const int32_t page = static_cast<int32_t>(category);
    AddStaticTextSized(page, def.pTitleId, def.pTitleKey, {0.0f, 125.0f, 0.0f}, 0, 0, kLayer, 1, 28.0f, 0.0f, 300.0f);
    const Item* items = GetItems(category);
    for (uint32_t i = 0; i < kCounts[category]; ++i) {
        const Item& item = items[i];
        const XMath::XVector3f at = IconPosition(category, i);
        char price[16];
        std::snprintf(price, sizeof(price), "%u", item.uPrice);
        QimPtr<ShopIcon> icon;
        switch (category) {
        case kHats:
            icon = AddShopIconB(page, def.pIconId, item.pPicture, price, at, 1, kLayer, def.fBoxWidth, def.fBoxHeight,
                                item.fPictureY, -19.0f);
            break;
        case kWeapons:
            icon = AddShopIcon(page, def.pIconId, item.pPicture, price, at, 1, kLayer, item.fFrameX, item.fFrameY, 32,
                               32, 128, 512, 34, 34, def.fBoxWidth, def.fBoxHeight, item.fPictureY, -22.0f);
            break;
        case kForts: {
            char picture[32];
            // The fort icon is made with a numbered placeholder picture, GeneralPlaceholder1 for
            // the first, and then gets the real texture from the table through SetPictureTexture.
            std::snprintf(picture, sizeof(picture), "GeneralPlaceholder%u", i + 1);
            icon = AddShopIconB(page, def.pIconId, picture, price, at, 1, kLayer, def.fBoxWidth, def.fBoxHeight,
                                item.fPictureY, -26.0f);
            if (icon) icon->SetPictureTexture(item.pPicture);
            break;
        }
        case kGravestones:
            icon = AddShopIconC(page, def.pIconId, item.pPicture, price, {7.0f, 7.0f, 7.0f}, at, 1, kLayer,
                                def.fBoxWidth, def.fBoxHeight, item.fPictureY, -22.0f);
            break;
        default:
            icon = AddShopIcon(page, def.pIconId, item.pPicture, price, at, 1, kLayer, 0, 0, 64, 64, 128, 256, 48, 42,
                               def.fBoxWidth, def.fBoxHeight, item.fPictureY, -22.0f);
            break;
        }
        m_pIcons[category][i] = icon;
        if (icon) icon->SetCrossCallback(ItemAction::Make(this, category, i, &ShopScreen::AskBuy));
        if (category != kBonusMissions) continue;
        char number[8];
        // The missions are numbered on from 31, so the five labels read 31 to 35. These numbers
        // are unrelated to the lock flags, which run from 29 to 33.
        std::snprintf(number, sizeof(number), "%u", i + 31);
        m_pMissionLabels[i] = AddStaticTextSized(page, "MissionNumber", number, {at.x + 19.0f, at.y + 25.0f, 0.0f}, 0,
                                                 8, 25, 1, 17.0f, 0.0f, 200.0f);
        // The missions open in order: the third, i = 2, stays locked until the second's flag, 30,
        // is set. The first has no such condition.
        if (i >= 1 && !Owned(items[i - 1].nLockFlag)) {
            if (icon) icon->SetLocked(true);
            SetMissionLabelColour(i, true);
        }
    }
}

void ShopScreen::SetMissionLabelColour(uint32_t i, bool grey)
{
    if (i < 5 && m_pMissionLabels[i]) m_pMissionLabels[i]->SetColour(grey ? kGrey : kWhite);
}

void ShopScreen::SetGoldLabel(uint32_t gold)
{
    // The largest 32-bit value has ten digits, so 16 characters are enough.
    char text[16];
    std::snprintf(text, sizeof(text), "%u", gold);
    if (m_pGoldLabel) m_pGoldLabel->SetText(text);
}

// Turns icons off but never on again, which suffices because nothing in this file raises m_uGold
// after Init.
void ShopScreen::RefreshAffordable()
{
    for (uint32_t c = 0; c < kCategoryCount; ++c) {
        const Item* items = GetItems(static_cast<Category>(c));
        for (uint32_t i = 0; i < kCounts[c]; ++i) {
            ShopIcon* icon = m_pIcons[c][i].get();
            // The item just bought is passed over so that it keeps its look during its show: with
            // 40 gold, buying at 30 leaves 10, and the item would otherwise count as too dear.
            if (!icon || icon == m_pPendingIcon || items[i].uPrice <= m_uGold) continue;
            icon->m_bEnabled = 0;
            if (c == kBonusMissions && !icon->m_bSold) SetMissionLabelColour(i, true);
        }
    }
}

void ShopScreen::MarkOwned()
{
    for (uint32_t c = 0; c < kCategoryCount; ++c) {
        const Item* items = GetItems(static_cast<Category>(c));
        for (uint32_t i = 0; i < kCounts[c]; ++i) {
            if (!m_pIcons[c][i] || !Owned(items[i].nLockFlag)) continue;
            m_pIcons[c][i]->SetSold(false);
            if (c == kBonusMissions) SetMissionLabelColour(i, false);
        }
    }
}

// Nothing is paid or reserved here; the category and row travel in the callback, and Buy checks
// gold and ownership afresh when it runs.
void ShopScreen::AskBuy(Category category, uint32_t i)
{
    PopupConfirmWindow::ShowQuestion("Confirm", "FEText.ConfirmPurchase", 0, this,
                                     ItemAction::Make(this, category, i, &ShopScreen::Buy), nullptr, true);
}

void ShopScreen::Buy(Category category, uint32_t i)
{
    if (category >= kCategoryCount || i >= kCounts[category]) return;
    const PageDef& def = kPages[category];
    WriteDebugOutputF(def.pDebug, static_cast<int>(i));
    const Item& item = GetItems(category)[i];
    // Keeps the unsigned subtraction below from wrapping and stops an owned item from being paid
    // for twice. A refused purchase leaves the gold, flags and icons as they were.
    if (m_uGold < item.uPrice || Owned(item.nLockFlag)) return;
    m_uGold -= item.uPrice;
    m_fDisplayedGold = static_cast<float>(m_uDisplayedGold);
    // The whole difference is the rate per second, so a drop of any size takes about one second.
    // The subtraction cannot wrap, because the displayed gold never falls below the real gold.
    m_fRate = static_cast<float>(m_uDisplayedGold - m_uGold);
    // Must be set before RefreshAffordable, which spares this icon.
    m_pPendingIcon = m_pIcons[category][i].get();
    RefreshAffordable();
    // The start time is the clock of the last Update, the same clock the coins are flown by. The
    // sixteenth coin leaves 15 * 62 = 930 ms after it.
    m_Coins.Launch(IconPosition(category, i), m_uPreviousUpdate, def.fBoxWidth, def.fBoxHeight);
    NetiPhoneTrophies::AddCashSpent(item.uPrice);
    // The price leaves the profile with the flag set: a save before the show ends keeps both.
    if (g_pGameDataMan) g_pGameDataMan->SetLockFlag(item.nLockFlag);
    if (SaveGameData* profile = Profile()) profile->SetGold(m_uGold);
    Analytics::LogEventWithParameter("Shop", def.pAnalytics, item.pAnalytics, false);
    // Only a bonus mission opens another one, and the last, i = 4, has none after it.
    if (category != kBonusMissions || i > 3) return;
    ShopIcon* next = m_pIcons[kBonusMissions][i + 1].get();
    if (next) next->SetLocked(false);
    SetMissionLabelColour(i + 1, false);
    // Opening the next mission has just whitened its number, so the price is tested again. With 20
    // gold, buying the first at 10 leaves 10, and the second, at 15, is unlocked but disabled and
    // grey.
    if (m_uGold < kBonusMissionItems[i + 1].uPrice) {
        if (next) next->m_bEnabled = 0;
        SetMissionLabelColour(i + 1, true);
    }
}

uint32_t ShopScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    const uint32_t now = clock;
    // In seconds, and 0 on the first update or when the clock has not moved forward, where the
    // unsigned difference could otherwise be huge.
    const float dt =
        m_bClockStarted && now > m_uPreviousUpdate ? static_cast<float>(now - m_uPreviousUpdate) / 1000.0f : 0.0f;
    m_uPreviousUpdate = now;
    m_bClockStarted = 1;
    // Going from 100 to 70 gold gives a rate of 30: a 20 ms step takes off 0.6, leaving 99.4,
    // shown as 99. The fraction stays in the float, so short steps still add up.
    if (m_uDisplayedGold > m_uGold) {
        m_fDisplayedGold -= dt * m_fRate;
        if (m_fDisplayedGold < 1.0f) m_fDisplayedGold = 0.0f;
        // As a float the limit rounds to 2 to the power 32, and converting a value that large to
        // uint32_t would be undefined.
        const uint32_t shown = m_fDisplayedGold >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(m_fDisplayedGold);
        // Stops the counter exactly at the real gold, even when a long step overshoots.
        m_uDisplayedGold = shown > m_uGold ? shown : m_uGold;
        SetGoldLabel(m_uDisplayedGold);
        // The coins fly while the counter runs, but their result is not needed yet, as this branch
        // keeps the show going anyway.
        m_Coins.Update(now, dt);
        m_bInputLocked = 1;
        return 20;
    }
    if (m_Coins.Update(now, dt)) {
        m_bInputLocked = 1;
        return 20;
    }
    // Reached once the counter has landed and no coin is active, so the sold mark waits for
    // whichever ends later.
    m_bInputLocked = 0;
    if (m_pPendingIcon) {
        m_pPendingIcon->SetSold(true);
        m_pPendingIcon = nullptr;
    }
    // Holding this button puts the advert off for as long as it is down.
    if (m_MenuPad.uHeld & kNoAdvertButton) return 20;
    StudioAdServerClient* client = StudioAdServerClient::GetInstance();
    if (client && client->IsAdvertReady()) {
        if (SaveGameData* profile = Profile()) profile->SetGold(m_uGold);
        // Init opens this page when the screen is built again; OnBack sets it to 0, so a normal
        // visit starts at the hats.
        s_uRememberedPage = m_uCurrentPage;
        StudioAdScreen::ScreenStackPush();
    }
    return 20;
}

void ShopScreen::OnBack()
{
    if (SaveGameData* profile = Profile()) profile->SetGold(m_uGold);
    s_uRememberedPage = 0;
    Back();
    AutoSaveScreen::ScreenStackPush();
}
