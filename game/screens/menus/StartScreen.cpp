/*
 * Drives the main menu from activation to shutdown. Init switches on the background models, promo
 * logo and attract demo, settles the gold gift, then has BuildMenu fill the layout's list and
 * place the graphics around it, wiring taps to handlers here or on the front-end manager. Update
 * turns the sign-in state and the more-games cache into flags on the row and icon that BuildMenu
 * left in members. Shutdown hides the logos and switches the demo off again. The manager globals
 * are tested for null before use, so a missing one skips its step.
 */
#include "game/screens/menus/StartScreen.h"

#include <cinttypes>
#include <cstdio>

#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/services/Analytics.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/screens/menus/PlayScreen.h"
#include "game/world/background/FrontendBackground.h"
#include "net/async/AsyncMatchMan.h"
#include "net/service/GameCenterInterface.h"
#include "net/NetworkMan.h"

QIM_DEFINE_GUID(CLSID_StartScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x45, 0x01);

QIM_BEGIN_INTERFACE_MAP(StartScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(StartScreen, BaseScreen, &CLSID_StartScreen)

namespace {

constexpr int32_t kSceneFrontendText = 23;
constexpr float kMenuRaise = 31.0f;
constexpr float kRowHeight = 28.0f;
constexpr float kTurnBasedPad = 10.0f;
// The "Level Start" interstitial, and the location of the main menu's own advert request.
constexpr int32_t kLevelStartAdvert = 3;
constexpr int32_t kMainMenuAdvertLocation = 3;
constexpr XMath::XColor4ub kGoldColour = {255, 255, 0, 255};
const char* const kMoreGamesIcons[] = {"MoreGamesIcon_EN", "MoreGamesIcon_FR", "MoreGamesIcon_ES",
                                       "MoreGamesIcon_DE", "MoreGamesIcon_IT"};

// The record of the main menu: its name only.
class StartRecord : public FrontendMan::ScreenStack {
public:
    StartRecord() : ScreenStack("StartScreen") {}
    // The record's name is handed on to the screen, so both go by "StartScreen".
    void Create() override { BaseScreen::CreateScreen(CLSID_StartScreen, name); }
};

// Both the game service and the match manager have to agree. BuildMenu asks once to decide on the
// row; OpenTurnBasedMatches asks again at the moment it runs.
bool TurnBasedOffered() { return GameCenterInterface::IsAvailable() && AsyncMatchMan::IsSupported(); }

// One picture over the whole of a texture cell.
StaticGraphics::Frame WholeCell(float width, float height) { return {0.0f, 0.0f, width, height}; }

}  // namespace

StartScreen::StartScreen()
{
    m_nLayout = kLayout;
    m_bScreenButtonsEnabled = 0;
}

// Ownership of the record moves to the manager. ShowTopScreen runs only after a successful push,
// since otherwise the top of the stack would be some other screen.
void StartScreen::ScreenStackPush()
{
    FrontendMan* frontend = g_pFrontendMan;
    if (frontend && frontend->PushScreen(std::make_unique<StartRecord>())) frontend->ShowTopScreen();
}

// Two steps depend on their place: the gift is paid before BuildMenu, whose gold label reads the
// balance once, and the turn-based check comes last, when the menu stands and any network game has
// been left.
void StartScreen::Init()
{
    BaseScreen::Init();
    if (g_pFrontendBackground) {
        g_pFrontendBackground->ShowModels();
        g_pFrontendBackground->ShowPromoLogo();
    }
    if (g_pGameDataMan) {
        g_pGameDataMan->SetAttractDemoEnabled(true);
        SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
        // The lock flag keeps the gift to one per profile: a balance of 20 becomes 70 and the flag
        // is set, so the next activation skips the block. Without a profile the flag stays clear
        // and the gift is still due.
        if (profile && !g_pGameDataMan->GetLockFlag(kLockFlagGoldGift)) {
            profile->SetGold(profile->GetGold() + kGoldGift);
            g_pGameDataMan->SetLockFlag(kLockFlagGoldGift);
        }
    }
    if (m_pPageRoot) m_pPageRoot->m_bSelectable = 0;
    BuildMenu();
    // Cleared here so that the first Update of this activation names the advert location again.
    m_bAdvertLocationRequested = 0;
    if (NetworkMan* network = NetworkMan::GetInstance()) network->LeaveGame();
    if (g_pGameDataMan) g_pGameDataMan->ClearExtraWeaponsFlag();
    if (AsyncMatchMan::IsActive()) OpenTurnBasedMatches();
}

void StartScreen::BuildMenu()
{
    BaseWindow* found = m_pPageRoot ? m_pPageRoot->FindWindow("MainMenu") : nullptr;
    // The window is found by name alone, so its class is checked before the cast; a "MainMenu" of
    // another class counts as missing. In that case the rows, cog, shop and gold label are left
    // out, while the more-games icon is still added.
    m_pMenu = found && ClassDerivesFrom(found->GetClass(), ScrolledMenu::GetClassObject())
                  ? static_cast<ScrolledMenu*>(found)
                  : nullptr;
    // Decided once per build. The flag can be 1 with no row behind it, when the list is missing,
    // which is why Update tests the row pointer as well.
    m_bTurnBasedItem = TurnBasedOffered() ? 1 : 0;
    if (m_pMenu) {
        // Emptied first, so that building into a list that already has rows does not double them.
        m_pMenu->Clear();
        XMath::XVector3f at = m_pMenu->GetDisplayPosition();
        at.y += kMenuRaise;
        m_pMenu->m_Position = at;
        m_pMenu->AddTextItem("Play", "FEXText.Play", GenericCallback::ZeroParam<StartScreen>::Make(this, &StartScreen::OnPlay),
                             kRowHeight);
        if (m_bTurnBasedItem) {
            m_pMenu->AddSpacer("Pad", kTurnBasedPad);
            m_pTurnBasedItem = m_pMenu->AddTextItem(
                "PlayTurnBased", "FEText.PlayTurnBased",
                GenericCallback::ZeroParam<StartScreen>::Make(this, &StartScreen::OpenTurnBasedMatches), kRowHeight);
        }
        float aspectA = 1.0f, aspectB = 1.0f;
        GetAspectScale(&aspectA, &aspectB);
        const StaticGraphics::Frame cog = WholeCell(64.0f, 64.0f);
        QimPtr<StaticGraphics> options =
            AddGraphic(0, "OptionsButton", "Cog", 64, 64, &cog, 1, 0, {-207.0f, -96.0f, 0.0f}, 42.0f, 42.0f * aspectB, 0,
                       kSceneFrontendText);
        if (options)
            options->SetHotSpotCallback(kMainHotSpot,
                                        GenericCallback::ZeroParam<StartScreen>::Make(this, &StartScreen::OnOptions));
        const StaticGraphics::Frame shop = WholeCell(64.0f, 32.0f);
        QimPtr<StaticGraphics> shopButton = AddGraphic(0, "ShopButton", "ShopIcon", 64, 32, &shop, 1, 0,
                                                       {196.0f, -98.0f, 0.0f}, 70.0f, 35.0f, 0, kSceneFrontendText);
        // This tap goes straight to the front-end manager, not to the screen, so the manager must
        // exist when the callback is made.
        if (shopButton && g_pFrontendMan)
            shopButton->SetHotSpotCallback(
                kMainHotSpot, GenericCallback::ZeroParam<FrontendMan>::Make(g_pFrontendMan, &FrontendMan::GotoShop));
        const SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
        // An empty balance gets no label. The text is a snapshot taken at build time; 16 bytes are
        // ample, as the largest 32-bit value has 10 digits plus the terminator.
        if (profile && profile->GetGold() != 0) {
            char gold[16];
            std::snprintf(gold, sizeof gold, "%" PRIu32, profile->GetGold());
            QimPtr<StaticText> label =
                AddStaticText(-1, "GoldLabel", gold, {158.0f, -100.0f, 0.0f}, 0, 8, kSceneFrontendText, 1, 26.0f, 200.0f);
            if (label) label->SetTextColour(kGoldColour);
        }
    }
    const uint32_t language = g_pTextMan ? g_pTextMan->GetLanguage() : 0;
    // Languages 1 to 4 pick their own picture; 0 and anything above 4 fall back to the first.
    // Language 3 gives "MoreGamesIcon_DE", language 7 gives "MoreGamesIcon_EN". The range test
    // also keeps the index inside the five-entry table.
    const char* icon = language >= 1 && language <= 4 ? kMoreGamesIcons[language] : kMoreGamesIcons[0];
    const StaticGraphics::Frame cell = WholeCell(128.0f, 64.0f);
    m_pMoreGamesIcon = AddGraphic(0, "DeveloperIcon", icon, 128, 64, &cell, 1, 0, {-125.0f, -96.0f, 0.0f}, 0.0f, 42.0f,
                                  0, kSceneFrontendText);
    if (m_pMoreGamesIcon) {
        m_pMoreGamesIcon->SetHotSpotCallback(kMainHotSpot,
                                             GenericCallback::ZeroParam<StartScreen>::Make(this, &StartScreen::OnMoreGames));
        m_pMoreGamesIcon->m_bEnabled = 0;
    }
}

uint32_t StartScreen::Update(uint32_t gameTime)
{
    if (!m_bAdvertLocationRequested) {
        if (StudioAdServerClient* adverts = StudioAdServerClient::GetInstance())
            adverts->SetRequestLocation(kMainMenuAdvertLocation);
        // Set whether or not an advert client was there, so there is one attempt per activation.
        m_bAdvertLocationRequested = 1;
    }
    // The turn-based row bobs while the player is signed in to the game service.
    if (m_bTurnBasedItem && m_pTurnBasedItem)
        m_pTurnBasedItem->m_bLabelActive = m_pTurnBasedItem->m_bValueActive =
            GameCenterInterface::IsPlayerAuthenticated() ? 1 : 0;
    if (m_pMoreGamesIcon) {
        const uint8_t cached = FrontendGame::HasMoreAppsCached() ? 1 : 0;
        // The icon is written only when the polled answer changes, not on every tick.
        if (cached != m_bMoreGamesCached) {
            m_bMoreGamesCached = cached;
            m_pMoreGamesIcon->m_bEnabled = cached;
        }
    }
    BaseScreen::Update(gameTime);
    return 20;
}

// Counterpart of Init: the attract demo is allowed only between the two calls. The screen's own
// steps come before the base class shuts down.
void StartScreen::Shutdown()
{
    if (g_pFrontendBackground) {
        g_pFrontendBackground->ResetPromoTimer();
        g_pFrontendBackground->HideLogos();
    }
    if (g_pGameDataMan) g_pGameDataMan->SetAttractDemoEnabled(false);
    BaseScreen::Shutdown();
}

void StartScreen::OnPlay()
{
    // The play screen is pushed before the advert check, so the check runs with that screen
    // already on the stack.
    PlayScreen::ScreenStackPush();
    if (g_pFrontendMan) g_pFrontendMan->CheckAdvert(kLevelStartAdvert);
}

// Reached from the row and from Init, and Init does not look at the row, so the offer is tested
// here too. A player who is not signed in gets the sign-in started instead; this call does not go
// on to the matches afterwards.
void StartScreen::OpenTurnBasedMatches()
{
    if (!TurnBasedOffered()) return;
    if (GameCenterInterface::IsPlayerAuthenticated()) AsyncMatchMan::ShowMatches(2);
    else GameCenterInterface::AuthenticateLocalUser();
}

void StartScreen::OnOptions()
{
    if (g_pFrontendMan) g_pFrontendMan->GotoOptions();
}

void StartScreen::OnMoreGames()
{
    Analytics::LogEvent("More Games Button Pressed", false);
    FrontendGame::ShowMoreApps();
}
