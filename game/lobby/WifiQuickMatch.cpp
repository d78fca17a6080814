/*
 * Combines a team selector, a match type row and a search item, and prepares the game data with a
 * fixed scheme at activation. OnSearch only applies the chosen team; Update polls the network
 * manager separately and moves to another screen according to its flags. The two meet only through
 * the manager's state, so a click by itself changes no screen.
 */
#include "game/lobby/WifiQuickMatch.h"

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/lobby/OnlineLists.h"
#include "game/lobby/OnlineSettingsScreen.h"
#include "game/lobby/WifiGamesAvailable.h"
#include "game/lobby/WifiQuickMatchGames.h"
#include "net/NetworkMan.h"

QIM_DEFINE_GUID(CLSID_WifiQuickMatch, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x67);

QIM_BEGIN_INTERFACE_MAP(WifiQuickMatch)
QIM_CHAIN_ENTRY(BaseMultiPlayerScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiQuickMatch, BaseMultiPlayerScreen, &CLSID_WifiQuickMatch)

namespace {

using Action = GenericCallback::ZeroParam<WifiQuickMatch>;

constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
// The match is set up with the second profile scheme until the search finds one.
constexpr uint32_t kSetUpScheme = 1;

}  // namespace

WifiQuickMatch::WifiQuickMatch() = default;

WifiQuickMatch::~WifiQuickMatch() = default;

void WifiQuickMatch::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_WifiQuickMatch, "WifiQuickMatch", true); }

void WifiQuickMatch::Init()
{
    m_nLayout = -1;
    BaseMultiPlayerScreen::Init();
    m_pListBox = AddListBox(-1, "HostOrJoin", 0.0f, 0.0f, 0.0f, 100.0f, 100.0f, {0, 128, 255, 255}, kWhite, kWhite, 0, 0);
    SetBackCallback(Action::Make(this, &WifiQuickMatch::Back));
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    AddTeamSelector(menu);
    m_pSchemeNames = OnlineLists::ProfileSchemes();
    // The order must follow MatchType: the ranked text is entry 0 and the standard text entry 1,
    // because the row works on m_nMatchType as an index.
    m_pMatchTypes = OnlineLists::KeyTexts({"FEXText.Ranked", "FEXText.Standard"});
    m_nMatchType = kStandard;
    // Cleared first, so that without a menu no pointer to a row of an earlier activation remains.
    m_pMatchTypeItem = nullptr;
    if (menu) {
        m_pMatchTypeItem = menu->AddOptionItem("Match Type", "FEXText.MatchType", m_pMatchTypes->GetStrings(),
                                               m_pMatchTypes->GetCount(), &m_nMatchType, nullptr, nullptr,
                                               OnlineSettingsScreen::kRowWidth, 15.0f, 0.5f, 0.5f, 1.0f, 0);
        menu->AddTextItem("StartGame", "FEText.SearchForGames", Action::Make(this, &WifiQuickMatch::OnSearch), 15.0f);
    }
    if (g_pGameDataMan) {
        g_pGameDataMan->SetupGameWithTeams(kSetUpScheme, nullptr, 0);
        g_pGameDataMan->SetUIScreen(kWifi);
    }
    SetDefaultSelection(m_pListBox.get());
    // The index is fixed, so check it whenever a row is added or moved above.
    if (menu) menu->SelectItem(2);
}

void WifiQuickMatch::Shutdown()
{
    m_pSchemeNames.reset();
    m_pMatchTypes.reset();
    BaseMultiPlayerScreen::Shutdown();
}

uint32_t WifiQuickMatch::Update(uint32_t gameTime)
{
    // The base runs before the flags are read, so going back or pushing a screen is the last thing
    // the tick does.
    BaseMultiPlayerScreen::Update(gameTime);
    const NetworkMan* net = NetworkMan::GetInstance();
    if (!net) return 20;
    // One flag is acted on per tick, in this order: with browsing and a failure both set, the
    // games list opens.
    if (net->TestFlag(kNetworkBrowsing)) WifiGamesAvailable::ScreenStackPush();
    else if (net->TestFlag(kNetworkLastFailed)) Back();
    else if (net->TestFlag(kNetworkScreenFlag3)) WifiQuickMatchGames::ScreenStackPush();
    return 20;
}

void WifiQuickMatch::OnSearch()
{
    const NetworkMan* net = NetworkMan::GetInstance();
    // The team is applied only while the manager is idle; at other times, or without a manager,
    // the click is ignored.
    if (net && net->TestFlag(kNetworkIdle)) ApplyTeamSelection();
}
