/*
 * Offers the settings for an online search and starts it. Init builds each list before the row
 * that uses it, then prepares a local game from the chosen scheme position. OnSearch applies the
 * team and asks the network manager to search; Update polls that manager and either opens the
 * games list or goes back.
 */
#include "game/lobby/WifiCustom.h"

#include <algorithm>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/lobby/OnlineLists.h"
#include "game/lobby/WifiGamesAvailable.h"
#include "net/NetworkMan.h"

QIM_DEFINE_GUID(CLSID_WifiCustom, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x65);

QIM_BEGIN_INTERFACE_MAP(WifiCustom)
QIM_CHAIN_ENTRY(BaseMultiPlayerScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiCustom, BaseMultiPlayerScreen, &CLSID_WifiCustom)

namespace {

using Action = GenericCallback::ZeroParam<WifiCustom>;

}  // namespace

WifiCustom::WifiCustom() = default;

WifiCustom::~WifiCustom() = default;

void WifiCustom::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_WifiCustom, "WifiCustom", true); }

void WifiCustom::Init()
{
    m_nLayout = -1;
    BaseMultiPlayerScreen::Init();
    m_pListBox = AddListBox(-1, "Host", 0.0f, 20.0f, 0.0f, 100.0f, 100.0f, {128, 0, 128, 255}, {153, 20, 129, 255},
                            {36, 0, 127, 255}, 0, 0);
    SetBackCallback(Action::Make(this, &WifiCustom::Back));
    BuildMatchTypes();
    m_pMatchTypeItem = AddOption("Match Type", "FEXText.MatchType", *m_pMatchTypes, &m_nMatchType, 15.0f);

    // A hand-edited profile may hold fewer than five schemes: "any" follows those it has.
    m_pSchemeNames = OnlineLists::ProfileSchemes(kListedSchemes);
    m_pSchemeNames->Add(TextMan::FindTextOrKey("FEXText.Any").c_str(), 0);
    m_nSchemeIndex = OnlineLists::BoundSchemeIndex(m_pSchemeNames->GetCount());
    m_pSchemeItem = AddOption("Scheme", "FEText.Scheme", *m_pSchemeNames, &m_nSchemeIndex, 15.0f);
    if (m_pSchemeItem) m_pSchemeItem->m_bEnabled = 1;
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    AddTeamSelector(menu);

    m_pPlayerCounts = OnlineLists::KeyTexts({"2", "3", "4", "FEXText.Any"});
    // "Any" is the last of the four entries, so the choice starts at position 3.
    m_nPlayersIndex = static_cast<int32_t>(m_pPlayerCounts->GetCount()) - 1;
    m_pPlayersItem = AddOption("Number Of Players", "FEXText.NumberOfPlayers", *m_pPlayerCounts, &m_nPlayersIndex, 15.0f);
    if (menu) menu->AddTextItem("StartGame", "FEText.SearchForGames", Action::Make(this, &WifiCustom::OnSearch), 15.0f);

    if (g_pGameDataMan) {
        // The "any" position of a profile with fewer schemes than the list takes names none of
        // them: the set-up takes the last.
        const SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
        const uint32_t schemes = profile ? profile->m_Scheme.GetCount() : 0;
        // With three schemes the list has four entries, and position 3, "any", becomes min(3, 2) =
        // 2. Without a profile or schemes the limit is 0, which also keeps the unsigned 0 - 1 from
        // wrapping.
        g_pGameDataMan->SetupGameWithTeams(std::min(static_cast<uint32_t>(m_nSchemeIndex), schemes ? schemes - 1 : 0),
                                           nullptr, 0);
        g_pGameDataMan->SetUIScreen(kWifi);
    }
    SetDefaultSelection(m_pListBox.get());
    if (menu) menu->SelectItem(4);
}

uint32_t WifiCustom::Update(uint32_t gameTime)
{
    BaseMultiPlayerScreen::Update(gameTime);
    const NetworkMan* net = NetworkMan::GetInstance();
    // Both exits end the tick, so the ranked restriction is not applied to a screen that is being
    // left.
    if (net && net->TestFlag(kNetworkBrowsing)) {
        WifiGamesAvailable::ScreenStackPush();
        return 20;
    }
    if (net && net->TestFlag(kNetworkLastFailed)) {
        Back();
        return 20;
    }
    // The count includes the "any" entry added in Init; without a list it is 0.
    ApplyRankedRestriction(m_pSchemeNames ? static_cast<int32_t>(m_pSchemeNames->GetCount()) : 0);
    return 20;
}

void WifiCustom::OnSearch()
{
    NetworkMan* net = NetworkMan::GetInstance();
    // A search starts from the idle state only, so a further press while the network is busy does
    // nothing.
    if (!net || !net->TestFlag(kNetworkIdle)) return;
    // Applied first, so that the team is in place when the search begins.
    ApplyTeamSelection();
    net->SearchForGames();
}
