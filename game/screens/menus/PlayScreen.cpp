/*
 * Builds the play menu from two facts read once in Init: whether the game service is available and
 * whether a suspended match is saved. They decide both which rows exist and how tall they are.
 * Update then follows the player's sign-in on each tick and switches the service rows on or off.
 * The row handlers push the next screen, call the game service, or ask the flow link to go to the
 * match.
 */
#include "game/screens/menus/PlayScreen.h"

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/lobby/ChooseMultiplayerPlatform.h"
#include "game/screens/menus/SinglePlayerScreen.h"
#include "game/world/background/FrontendBackground.h"
#include "net/service/GameCenterInterface.h"

QIM_DEFINE_GUID(CLSID_PlayScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x45, 0x05);

QIM_BEGIN_INTERFACE_MAP(PlayScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PlayScreen, BaseScreen, &CLSID_PlayScreen)

namespace {

using Action = GenericCallback::ZeroParam<PlayScreen>;

constexpr uint32_t kRequestToMatch = 2;
constexpr float kFirstPad = 7.0f;
constexpr XMath::XColor4ub kResumeColour = {150, 255, 150, 255};

}  // namespace

// The sizes keep the list within its 200-unit box. With all five rows the heights come to 7 + 5 *
// 24 + 4 * 4 = 143; with only the two fixed rows they come to 7 + 2 * 30 + 10 = 77. A new row
// needs these figures worked out again.
PlayScreen::Spacing PlayScreen::GetSpacing(bool service, bool suspended)
{
    if (service) return {suspended ? 24.0f : 26.0f, 4.0f};
    return suspended ? Spacing{28.0f, 5.0f} : Spacing{30.0f, 10.0f};
}

bool PlayScreen::HasSuspendedMatch() { return SaveData::LoadSeed(nullptr) != 0; }

void PlayScreen::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_PlayScreen, "PlayScreen", show); }

void PlayScreen::Init()
{
    BaseScreen::Init();
    // Cleared first, because Update takes a null leaderboard row to mean that there are no service
    // rows.
    m_pLeaderboard = nullptr;
    m_pAchievements = nullptr;
    m_pListBox = AddListBox(-1, "PlayListBox", 0.0f, 32.0f, 0.0f, 500.0f, 200.0f, {50, 156, 253, 190},
                            {255, 255, 255, 255}, {0, 0, 0, 255}, 0, 0);
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    if (menu) {
        // The same two values choose the spacing here and the rows below, so the two agree. A
        // change while the menu is open shows only after another Init.
        const bool service = GameCenterInterface::IsAvailable(), suspended = HasSuspendedMatch();
        const Spacing spacing = GetSpacing(service, suspended);
        const float h = spacing.fTextHeight;
        menu->AddSpacer("Pad", kFirstPad);
        menu->AddTextItem("SinglePlayer", "FEXText.SinglePlayer", Action::Make(this, &PlayScreen::OnSinglePlayer), h);
        menu->AddSpacer("Pad", spacing.fPad);
        menu->AddTextItem("MultiPlayer", "FEXText.MultiPlayer", Action::Make(this, &PlayScreen::OnMultiplayer), h);
        if (service) {
            menu->AddSpacer("Pad", spacing.fPad);
            m_pLeaderboard =
                menu->AddTextItem("Leaderboard", "FEXText.Leaderboard", Action::Make(this, &PlayScreen::OnLeaderboards), h);
            menu->AddSpacer("Pad", spacing.fPad);
            m_pAchievements = menu->AddTextItem("Achievements", "FEXText.Achievements",
                                                Action::Make(this, &PlayScreen::OnAchievements), h);
        }
        if (suspended) {
            menu->AddSpacer("Pad", spacing.fPad);
            if (TextMenuItem* resume =
                    menu->AddTextItem("ResumeOldGame", "Text.Continue", Action::Make(this, &PlayScreen::OnResume), h))
                resume->SetTextColour(kResumeColour);
        }
    }
    SetBackCallback(Action::Make(this, &PlayScreen::Back));
}

uint32_t PlayScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    if (m_pLeaderboard) {
        const uint8_t signedIn = GameCenterInterface::IsPlayerAuthenticated() ? 1 : 0;
        for (TextMenuItem* item : {m_pLeaderboard.get(), m_pAchievements.get()}) {
            if (!item) continue;
            // Label, value and hot spot change together, so a greyed row takes no taps and a lit
            // one does. Signing in while the menu is open lights both rows at the next tick.
            item->m_bLabelActive = item->m_bValueActive = signedIn;
            item->EnableHotSpot(kMainHotSpot, signedIn != 0);
        }
    }
    return 20;
}

void PlayScreen::Shutdown()
{
    if (g_pFrontendBackground) g_pFrontendBackground->HideLogos();
    BaseScreen::Shutdown();
}

void PlayScreen::OnSinglePlayer() { SinglePlayerScreen::ScreenStackPush(); }

void PlayScreen::OnMultiplayer()
{
    // The location is set before the next screen is pushed, so it is already in place when that
    // screen starts.
    if (StudioAdServerClient* adverts = StudioAdServerClient::GetInstance())
        adverts->SetRequestLocation(kMultiplayerAdvertLocation);
    ChooseMultiplayerPlatform::ScreenStackPush();
}

void PlayScreen::OnLeaderboards()
{
    if (!GameCenterInterface::IsAvailable()) return;
    // The row is deaf while the player is signed out, but only as of the last tick; a tap just
    // after a sign-out lands here and asks for the sign-in instead.
    if (GameCenterInterface::IsPlayerAuthenticated()) GameCenterInterface::ShowLeaderboards();
    else GameCenterInterface::AuthenticateLocalUser();
}

void PlayScreen::OnAchievements()
{
    if (!GameCenterInterface::IsAvailable()) return;
    if (GameCenterInterface::IsPlayerAuthenticated()) GameCenterInterface::ShowAchievements();
    else GameCenterInterface::AuthenticateLocalUser();
}

void PlayScreen::OnResume()
{
    // The replay flag goes in before the transition is asked for, so the match finds it set when
    // it starts.
    if (g_pGameDataMan) g_pGameDataMan->GetDebug().nLoadReplay = 1;
    if (g_pFlowLink) g_pFlowLink->RequestTransition(kRequestToMatch);
}
