/*
 * Lets the player choose match type, scheme, team and player count, then hosts a network game with
 * them. Init makes the option lists before the rows, since a row is given its list and the address
 * of its index. OnHostGame copies the chosen team, hands it to the network and sets m_pfnState;
 * Update runs the current state once per tick, first asking to host, then waiting for an outcome
 * that leads to the lobby or back. The buttons that open the scheme and team editors share one
 * armed flag, so only one press counts.
 */
#include "game/lobby/WifiHost.h"

#include <cstring>
#include <string>

#include "frontend/framework/popups/KeyboardState.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/lobby/LobbyPlayers.h"
#include "game/lobby/OnlineLists.h"
#include "game/lobby/WifiGameLobby.h"
#include "game/screens/schemes/CreateScheme.h"
#include "game/screens/schemes/ManageScheme.h"
#include "game/screens/teams/CreateTeam.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_WifiHost, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x64);

QIM_BEGIN_INTERFACE_MAP(WifiHost)
QIM_CHAIN_ENTRY(BaseMultiPlayerScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiHost, BaseMultiPlayerScreen, &CLSID_WifiHost)

namespace {

using Action = GenericCallback::ZeroParam<WifiHost>;

constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};

// The key's text, a blank and the triangle button's text, cut at a character boundary to fit
// the buffer with its terminator.
void ComposeHint(char (&out)[WifiHost::kHintBytes], const char* pKey)
{
    std::string text;
    if (g_pTextMan) text = std::string(g_pTextMan->FindText(pKey).c_str()) + " " + g_pTextMan->FindText("Text.ButtonTriangle").c_str();
    // The array is passed by reference, so sizeof gives the whole buffer and not a pointer's size.
    // Without a text manager the text is empty and the hint becomes an empty string.
    const size_t length = KeyboardState::FitLength(text, sizeof(out) - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

}  // namespace

WifiHost::WifiHost() = default;

WifiHost::~WifiHost() = default;

void WifiHost::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_WifiHost, "WifiHost", true); }

void WifiHost::Init()
{
    // Cleared first, so that a hosting attempt from before this Init is not carried on by Update.
    m_pfnState = nullptr;
    m_pSchemeNames.reset();
    m_nLayout = -1;
    BaseMultiPlayerScreen::Init();
    m_pListBox = AddListBox(-1, "Host", 0.0f, 0.0f, 0.0f, 100.0f, 100.0f, {0, 128, 255, 255}, kWhite, kWhite, 0, 0);
    SetBackCallback(Action::Make(this, &WifiHost::Back));
    m_pSchemeNames = OnlineLists::ProfileSchemes();
    m_pPlayerCounts = OnlineLists::KeyTexts({"2"});
    m_nPlayersIndex = 0;
    BuildMatchTypes();

    // This has to follow the scheme list, whose count bounds the index, and come before the scheme
    // row and the game set-up, which both use the index.
    m_nSchemeIndex = OnlineLists::BoundSchemeIndex(m_pSchemeNames->GetCount());
    if (ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr) {
        menu->Clear();
        m_pMatchTypeItem = AddOption("Match Type", "FEXText.MatchType", *m_pMatchTypes, &m_nMatchType, 25.0f);
        m_pSchemeItem = AddOption("Scheme", "FEText.Scheme", *m_pSchemeNames, &m_nSchemeIndex, 15.0f);
        if (m_pSchemeItem) {
            m_pSchemeItem->m_bEnabled = 1;
            m_pSchemeItem->SetSquareCallback(Action::Make(this, &WifiHost::OnEditScheme));
            m_pSchemeItem->SetTriangleCallback(Action::Make(this, &WifiHost::OnCreateScheme));
            m_pSchemeItem->SetHintCallback(Action::Make(this, &WifiHost::OnSchemeHint));
        }
        if (OptionMenuItem* team = AddTeamSelector(menu)) {
            team->SetHintCallback(Action::Make(this, &WifiHost::OnTeamHint));
            team->SetSquareCallback(Action::Make(this, &WifiHost::OnDisarm));
            team->SetTriangleCallback(Action::Make(this, &WifiHost::OnCreateTeam));
        }
        m_pPlayersItem = AddOption("Number Of Players", "FEXText.NumberOfPlayers", *m_pPlayerCounts, &m_nPlayersIndex, 25.0f);
        menu->AddTextItem("StartGame", "FEText.HostGame", Action::Make(this, &WifiHost::OnHostGame), 15.0f);
        SetDefaultSelection(m_pListBox.get());
        // The index depends on the rows added above; adding, removing or reordering rows there
        // changes what is selected here.
        menu->SelectItem(4);
    } else {
        m_pMatchTypeItem = m_pSchemeItem = m_pPlayersItem = nullptr;
    }
    if (g_pGameDataMan) {
        g_pGameDataMan->SetupGameWithTeams(static_cast<uint32_t>(m_nSchemeIndex), nullptr, 0);
        g_pGameDataMan->SetUIScreen(kWifi);
    }
    m_pTeamCopy = CreateDataObject<TeamData>();
    m_bButtonsArmed = 1;
}

uint32_t WifiHost::Update(uint32_t gameTime)
{
    BaseMultiPlayerScreen::Update(gameTime);
    ApplyRankedRestriction(m_pSchemeNames ? static_cast<int32_t>(m_pSchemeNames->GetCount()) : 0);
    const NetworkMan* net = NetworkMan::GetInstance();
    // Tested before the state runs, so after a failure the screen goes back without taking another
    // hosting step.
    if (net && net->TestFlag(kNetworkLastFailed)) {
        Back();
        return 20;
    }
    // A handler may replace m_pfnState; the new one then runs on the next tick, so the steps never
    // run together in one tick.
    if (m_pfnState) (this->*m_pfnState)();
    return 20;
}

// ---- buttons

bool WifiHost::Disarm()
{
    // The old value is read before the flag is cleared, so the first press gets true and later
    // ones get false until Init arms the buttons again.
    const bool armed = m_bButtonsArmed == 1;
    m_bButtonsArmed = 0;
    return armed;
}

// Square on the team row opens nothing but still uses up the press: a triangle or scheme button
// after it does nothing either.
void WifiHost::OnDisarm() { m_bButtonsArmed = 0; }

void WifiHost::OnEditScheme()
{
    if (Disarm()) ManageScheme::ScreenStackPush(kSchemeLayout, static_cast<uint32_t>(m_nSchemeIndex));
}

void WifiHost::OnCreateScheme()
{
    if (Disarm()) CreateScheme::ScreenStackPush();
}

void WifiHost::OnCreateTeam()
{
    if (Disarm()) CreateTeam::ScreenStackPush();
}

void WifiHost::OnSchemeHint() { ComposeHint(m_SchemeHint, "FEText.CreateScheme"); }

void WifiHost::OnTeamHint() { ComposeHint(m_TeamHint, "FEText.CreateTeam"); }

// ---- hosting

void WifiHost::OnHostGame()
{
    // A missing list, a negative index or one past the last name (3 with three names) stops here,
    // before a player is added or a team sent.
    if (!m_pTeamNames || m_nSelected < 0 || static_cast<uint32_t>(m_nSelected) >= m_pTeamNames->GetCount()) {
        WriteDebugOutputF("WifiHost: no team is chosen; nothing is hosted\n");
        return;
    }
    const char* name = m_pTeamNames->GetString(static_cast<uint32_t>(m_nSelected));
    // The selector gives only a name, so the team is looked up by comparing names, and of two
    // teams with the same name the first in the profile is taken. If none matches, m_pTeamCopy
    // keeps what it held.
    if (SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr)
        for (TeamData* team : profile->m_Team)
            if (team && std::strcmp(team->GetTeamName().c_str(), name) == 0) {
                if (m_pTeamCopy) XContainer::CopyFrom(m_pTeamCopy.get(), team);
                break;
            }
    NetworkMan* net = NetworkMan::GetInstance();
    // The copy has to be filled by now, since it is what gets sent, and it is sent only when
    // AddDevicePlayer reports success.
    if (LobbyPlayers::AddDevicePlayer(net)) LobbyPlayers::SendTeamToLocalPlayer(net, m_pTeamCopy.get());
    if (g_pGameDataMan) g_pGameDataMan->SelectScheme(static_cast<uint32_t>(m_nSchemeIndex), false);
    m_pfnState = &WifiHost::StateRequestHost;
}

void WifiHost::StateRequestHost()
{
    // Asks once. A refusal clears the state, which leaves the screen open, and the host row can
    // start a new attempt.
    m_pfnState = LobbyPlayers::AskToHost(NetworkMan::GetInstance()) ? &WifiHost::StateWaitHost : nullptr;
}

void WifiHost::StateWaitHost()
{
    // Polled from Update; kWaiting leaves the state in place, so the outcome is asked for again on
    // the next tick.
    switch (LobbyPlayers::HostOutcome(NetworkMan::GetInstance())) {
    case LobbyPlayers::HostResult::kWaiting: return;
    case LobbyPlayers::HostResult::kLobby: WifiGameLobby::ScreenStackPush(); return;
    case LobbyPlayers::HostResult::kFailed: Back(); return;
    }
}
