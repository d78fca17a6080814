#include "game/lobby/WifiJoin.h"

#include <cstring>

#include "game/data/setup/GameDataMan.h"
#include "game/lobby/LobbyPlayers.h"
#include "game/lobby/WifiGameLobby.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_WifiJoin, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x63);

QIM_BEGIN_INTERFACE_MAP(WifiJoin)
QIM_CHAIN_ENTRY(BaseMultiPlayerScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiJoin, BaseMultiPlayerScreen, &CLSID_WifiJoin)

namespace {

constexpr uint32_t kCustomScheme = 100;

class WifiJoinRecord : public FrontendMan::ScreenStack {
public:
    explicit WifiJoinRecord(const char* pGameName) : ScreenStack("WifiJoin"), m_GameName(pGameName ? pGameName : "") {}
    void Create() override { BaseScreen::CreateScreen(CLSID_WifiJoin, name); }
    XString m_GameName;
};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

}  // namespace

WifiJoin::WifiJoin() = default;

WifiJoin::~WifiJoin() = default;

void WifiJoin::ScreenStackPush(const char* pGameName)
{
    FrontendMan* frontend = g_pFrontendMan;
    if (frontend && frontend->PushScreen(std::make_unique<WifiJoinRecord>(pGameName))) frontend->ShowTopScreen();
}

void WifiJoin::BuildTeamNames() { AddTeamSelector(nullptr); }

void WifiJoin::Init()
{
    m_nLayout = -1;
    // The record being shown is the top one; it carries the name.
    const auto* record = g_pFrontendMan ? dynamic_cast<const WifiJoinRecord*>(g_pFrontendMan->GetTopScreen()) : nullptr;
    m_GameName = record ? record->m_GameName : XString();
    BaseMultiPlayerScreen::Init();
    BuildTeamNames();
    NetworkMan* net = NetworkMan::GetInstance();
    const SaveGameData* profile = Profile();
    const uint32_t scheme = profile ? profile->GetCurrentSchemeIndex() : kCustomScheme;
    // A custom game takes the host's set-up in the lobby.
    if (scheme != kCustomScheme && net && net->TestFlag(kNetworkHost) && g_pGameDataMan)
        g_pGameDataMan->SetupGameWithTeams(scheme, nullptr, 0);
    if (g_pGameDataMan) g_pGameDataMan->SetUIScreen(kWifi);
    m_pTeamCopy = CreateDataObject<TeamData>();
    if (!net || net->TestFlag(kNetworkIdle)) return;
    const uint32_t names = m_pTeamNames ? m_pTeamNames->GetCount() : 0;
    if (names == 0) {
        // Nothing to play with: no join is asked for, and the first tick goes back.
        WriteDebugOutputF("WifiJoin: the profile holds no human team; \"%s\" is not joined\n", m_GameName.c_str());
        m_bNoTeam = 1;
        return;
    }
    // A computer team with no human team before it: the first human team plays.
    if (m_nSelected < 0 || static_cast<uint32_t>(m_nSelected) >= names) m_nSelected = 0;
    PublishTeam(m_pTeamNames->GetString(static_cast<uint32_t>(m_nSelected)));
    if (!net->TestFlag(kNetworkBusy)) net->JoinGame(m_GameName.c_str());
}

bool WifiJoin::PublishTeam(const char* pName)
{
    SaveGameData* profile = Profile();
    if (!profile || !m_pTeamCopy) return false;
    for (TeamData* team : profile->m_Team)
        if (team && std::strcmp(team->GetTeamName().c_str(), pName) == 0) {
            XContainer::CopyFrom(m_pTeamCopy.get(), team);
            m_pTeamCopy->SetAlliedGroup(0);
            break;
        }
    NetworkMan* net = NetworkMan::GetInstance();
    return LobbyPlayers::AddDevicePlayer(net) && LobbyPlayers::SendTeamToLocalPlayer(net, m_pTeamCopy.get());
}

uint32_t WifiJoin::Update(uint32_t gameTime)
{
    NetworkMan* net = NetworkMan::GetInstance();
    FrontendMan* frontend = g_pFrontendMan;
    if (m_bNoTeam) {
        Back();
        return 20;
    }
    if (!net || net->TestFlag(kNetworkIdle)) {
        // A failed join returns past the games list to the screen that started the search.
        // This screen goes with the first step: from here on nothing of it is touched.
        const bool failed = net && net->TestFlag(kNetworkLastFailed);
        if (!frontend) return 20;
        frontend->PopScreen();
        if (failed) frontend->PopScreen();
        frontend->ShowTopScreen();
        return 20;
    }
    if (net->TestFlag(kNetworkLobby)) {
        LobbyPlayers::SendTeamToLocalPlayer(net, m_pTeamCopy.get());
        WifiGameLobby::ScreenStackPush();
        return 20;
    }
    BaseMultiPlayerScreen::Update(gameTime);
    return 20;
}
