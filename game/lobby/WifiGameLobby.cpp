/*
 * Shows the players of a network session, on the host and on joined devices, and takes them into
 * the match or back out. Init sets up the lists and the match data; Update then polls the network
 * manager each tick, and RefreshPlayers rebuilds the rows and works out whether everyone is ready.
 * TryStart only asks for the start: the move to the match happens in Update once the network
 * reports loading. m_bQuestionOpen, m_bStartRequested and m_nLock keep starting and leaving from
 * crossing, and whichever takes m_nLock first wins.
 */
#include "game/lobby/WifiGameLobby.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TextMan.h"
#include "game/framework/services/Analytics.h"
#include "game/world/background/FrontendBackground.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "net/NetworkMan.h"
#include "net/session/tNetPlayerSet.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/QimClock.h"

QIM_DEFINE_GUID(CLSID_WifiGameLobby, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x62);

QIM_BEGIN_INTERFACE_MAP(WifiGameLobby)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiGameLobby, BaseScreen, &CLSID_WifiGameLobby)

namespace {

using Action = GenericCallback::ZeroParam<WifiGameLobby>;
using KeyAction = GenericCallback::OneParam<WifiGameLobby, int32_t>;

constexpr uint8_t kSceneFrontendText = 23;
constexpr const char* kSecret = "topsecret";
constexpr const char* kDefaultName = "Any Old Game";
constexpr XMath::XColor4ub kIconTint = {240, 240, 240, 255};
constexpr XMath::XColor4ub kNoColour = {0, 0, 0, 0};
const StaticGraphics::Frame kNetIconFrames[2] = {{0.0f, 0.0f, 31.0f, 32.0f}, {32.0f, 0.0f, 32.0f, 32.0f}};

struct ListColours {
    // Kept in the order in which AddListBox takes its three colours.
    XMath::XColor4ub fill, second, border;
};
constexpr ListColours kHostStyleColours = {{7, 42, 79, 255}, {200, 180, 90, 255}, {12, 69, 132, 255}};
constexpr ListColours kHostPlayerColours = {{12, 69, 132, 255}, {200, 180, 90, 255}, {7, 42, 79, 255}};
constexpr ListColours kJoinedColours = {{131, 192, 131, 255}, {150, 210, 150, 255}, {80, 147, 90, 255}};
constexpr ListColours kTitleColours = {{50, 50, 50, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

// Falls back to the key itself when there is no text manager.
XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

// Null for a missing profile, an index past the end or an empty slot, so one test covers all
// three.
const SchemeData* ProfileScheme(uint32_t index)
{
    const SaveGameData* profile = Profile();
    return profile && index < profile->m_Scheme.GetCount() ? profile->m_Scheme[index] : nullptr;
}

}  // namespace

WifiGameLobby::WifiGameLobby() = default;

WifiGameLobby::~WifiGameLobby() = default;

void WifiGameLobby::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_WifiGameLobby, "WifiGameLobby", true); }

// Asked anew on each call; a missing network manager counts as not hosting.
bool WifiGameLobby::IsHost() const { return m_pNet && m_pNet->TestFlag(kNetworkHost); }

// Returns the current index only if the profile has a scheme there, otherwise kCustomScheme. Init
// relies on this when it uses the result of ProfileScheme without a null test.
uint32_t WifiGameLobby::ShownSchemeIndex()
{
    const SaveGameData* profile = Profile();
    const uint32_t index = profile ? profile->GetCurrentSchemeIndex() : kCustomScheme;
    if (index == kCustomScheme || ProfileScheme(index)) return index;
    WriteDebugOutputF("WifiGameLobby: the scheme index %u names no scheme; the game is shown as custom\n", index);
    return kCustomScheme;
}

// ---- activation

void WifiGameLobby::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pSchemeNames.reset();
    m_pNet = NetworkMan::GetInstance();
    const bool host = IsHost();
    const bool peerToPeer = NetiPhoneAbstract::IsPeerToPeer();
    const ListColours& style = host ? kHostStyleColours : kJoinedColours;
    const ListColours& players = host ? kHostPlayerColours : kJoinedColours;
    m_pGameStyleList = AddListBox(-1, "GameStyle", 0.0f, 75.0f, 0.0f, 440.0f, 55.0f, style.fill, style.second, style.border, 0, 0);
    m_pPlayerList = AddListBox(-1, "Team", 0.0f, -15.0f, 0.0f, 440.0f, 115.0f, players.fill, players.second, players.border, 1, 0);
    m_pSelectedList = m_pGameStyleList.get();
    SetBackCallback(Action::Make(this, &WifiGameLobby::OnLeave));

    m_pSchemeNames = std::make_unique<StringList>();
    const uint32_t scheme = ShownSchemeIndex();
    if (scheme == kCustomScheme) {
        m_pSchemeNames->Add("FEText.CustomGame", static_cast<int32_t>(kCustomScheme));
    } else {
        const StringName* name = ProfileScheme(scheme)->GetSchemeName();
        // A name marked translatable is a text key and goes through Text; any other is shown as
        // stored. A scheme without a name gives an empty entry.
        const XString shown = !name ? XString() : name->GetTranslatable() ? Text(name->GetName().c_str()) : name->GetName();
        m_pSchemeNames->Add(shown.c_str(), 0);
    }
    m_nSelectedScheme = 0;
    if (m_pGameStyleList && m_pGameStyleList->m_pMenu) {
        ScrolledMenu* menu = m_pGameStyleList->m_pMenu;
        menu->AddSpacer("padding", 2.0f);
        const float width = m_pGameStyleList->m_fWidth - 10.0f;
        m_pSchemeItem = menu->AddOptionItem("Scheme", "FEText.Scheme", m_pSchemeNames->GetStrings(), m_pSchemeNames->GetCount(),
                                            &m_nSelectedScheme, nullptr, nullptr, width, 18.0f, 0.45f, 0.52f, 0.95f, 1);
        if (m_pSchemeItem) {
            m_pSchemeItem->SetHotSpotCallback(kInfoHotSpot, Action::Make(this, &WifiGameLobby::OnShowScheme));
            m_pSchemeItem->ShiftHighlight(10.0f);
            // The one scheme of the session: shown, not chosen here.
            m_pSchemeItem->SetLocked(true);
            m_pSchemeItem->m_bEnabled = 1;
        }
    }

    SaveStore* store = SaveStore::GetInstance();
    store->SetString("WiFiGameName", kDefaultName, true);
    store->SetString("WiFiJoinedGameName", kDefaultName, true);
    const std::string title = store->GetString(host ? "WiFiGameName" : "WiFiJoinedGameName");
    m_pTitleList = AddListBox(-1, "Title", 0.0f, 125.0f, 0.0f, 440.0f, 40.0f, kTitleColours.fill, kTitleColours.second,
                              kTitleColours.border, 0, 0);
    if (m_pTitleList && m_pTitleList->m_pMenu) {
        m_pTitleList->m_pMenu->AddSpacer("padding", 2.0f);
        m_pTitleList->m_pMenu->AddTextItem("Title", title.c_str(), nullptr, 25.0f);
    }
    if (m_pTitleList)
        for (uint32_t i = 0; i < 2; ++i) {
            const float x = i == 0 ? -200.0f : 200.0f;
            // Frame 0 stands for peer-to-peer and frame 1 for online, the same order as on the
            // join screen.
            m_pNetIcons[i] = StaticGraphics::Create("NetIcon", "NetworkIcons", 64, 32, kNetIconFrames, 2, peerToPeer ? 0 : 1,
                                                    {x, 0.0f, 0.0f}, 22.0f, 24.0f, 0, m_pTitleList.get(), kSceneFrontendText);
            if (m_pNetIcons[i]) m_pNetIcons[i]->m_NormalColour = kIconTint;
        }

    if (m_pPageRoot) m_pPopup1 = PopupWindow::Create("Popup1", {0.0f, 0.0f, 0.0f}, "FEText.NetPlay", m_pPageRoot.get());
    if (m_pPopup1) {
        // Starts hidden; while it is visible RefreshPlayers leaves the focus alone.
        m_pPopup1->m_bVisible = 0;
        m_pPopup1->SetCircleCallback(Action::Make(this, &WifiGameLobby::OnLeave));
    }

    // One less than the current version makes the first TakeNewVersion report a change, so the
    // first Update builds the rows: at version 7 this holds 6.
    m_uSeenVersion = m_pNet ? m_pNet->GetDataVersion() - 1 : 0;
    SetUpMatch();
    m_bQuestionOpen = 0;
    m_bStartRequested = 0;
    m_uListed = 0;
    std::fill(std::begin(m_apListed), std::end(m_apListed), nullptr);
}

void WifiGameLobby::SetUpMatch()
{
    GameData* match = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    if (!match) return;
    match->SetRandLandUpdateHack(~0u);
    // The clock in steps of 16 ms supplies the starting team number, so it varies from one lobby
    // to the next: 4800 ms gives 300. It is not reduced to the number of teams here.
    match->SetCurrentTeam(static_cast<uint32_t>(GetMilliseconds() / 16));
    if (m_pNet) m_pNet->PublishGameData(match);
    if (const SchemeData* scheme = match->GetScheme()) {
        match->SetNumLandscapeGuns(scheme->GetSentryGunsOnLand());
        match->SetNumLandscapeMagnets(scheme->GetMagnetsOnLand());
    }
    if (m_pNet) m_pNet->RequestEndMatch();
}

void WifiGameLobby::Shutdown()
{
    m_pSchemeNames.reset();
    if (g_pFrontendBackground) g_pFrontendBackground->HideLogos();
    BaseScreen::Shutdown();
}

// ---- per tick

bool WifiGameLobby::TakeNewVersion()
{
    // Asking uses the change up: the first call after a new version returns true, the next false.
    // Update can therefore ask twice in one tick without rebuilding the rows twice for the same
    // version.
    if (!m_pNet || m_pNet->GetDataVersion() == m_uSeenVersion) return false;
    m_uSeenVersion = m_pNet->GetDataVersion();
    return true;
}

uint32_t WifiGameLobby::Update(uint32_t gameTime)
{
    BaseScreen::Update(gameTime);
    if (!m_pNet) return 20;
    // A start requested before all were ready waits here. New player data is taken in first, so
    // that TryStart judges a current m_bAllReady. When no other player is left the wait ends and
    // joining opens again. An open question holds all of this up.
    if (m_bStartPending && !m_bQuestionOpen) {
        if (m_pNet->GetNumPlayers() <= 1) {
            m_bAllReady = 0;
            m_bStartPending = 0;
            m_pNet->ResumeAcceptingPlayers();
        } else {
            if (TakeNewVersion()) RefreshPlayers();
            TryStart();
        }
    }
    const bool host = IsHost();
    // RefreshPlayers makes the button, so this cannot run before the first refresh, and
    // m_bFocusCallbacksSet keeps later ticks out.
    if (host && m_pStartButton && !m_pStartButton->m_bEnabled && !m_bFocusCallbacksSet) {
        m_bFocusCallbacksSet = 1;
        for (ListBox* list : {m_pGameStyleList.get(), m_pPlayerList.get()})
            if (list) list->SetTriangleCallback(Action::Make(this, &WifiGameLobby::ToggleFocus));
        RefreshPlayers();
    }
    // While the button is off, the rows are rebuilt each tick even without a new version, because
    // RefreshPlayers is what reads the players' flags and team names and can turn the button on.
    if (host && m_pStartButton && !m_pStartButton->m_bEnabled && m_pNet->GetNumPlayers() >= 2) RefreshPlayers();
    if (m_pNet->TestFlag(kNetworkIdle)) {
        // Idle here means there is no session any more. During a match the front end is asked to
        // return and the tick goes on; in the lobby this screen goes back.
        if (g_pFlowLink && g_pFlowLink->m_eState == kGameFlowMatch) {
            if (g_pFrontendMan) g_pFrontendMan->ReturnToFrontEnd();
        } else {
            // The record below is shown again: nothing of this screen is touched from here on.
            Back();
            return 20;
        }
    }
    if (TakeNewVersion()) RefreshPlayers();
    // At most one waiting player is admitted per tick, and no question is put to anyone.
    if (const tNetPlayer* joining = m_pNet->GetPendingJoinRequest()) {
        m_uAdmittedKey = joining->GetPlayerKey();
        m_pNet->AcceptPlayer(m_uAdmittedKey);
        RefreshPlayers();
    }
    // kLockNone shows that no leave has been confirmed, and m_bStarted lets this run once even if
    // the loading flag stays set.
    if (!m_bStarted && m_pNet->TestFlag(kNetworkLoading) && m_nLock == kLockNone) {
        // An open leave question is closed, and the lock set next makes OnLeaveConfirmed ignore an
        // answer that still arrives.
        if (m_bQuestionOpen) PopupWindow::Close("Quit", this);
        m_nLock = kLockStarted;
        m_bStarted = 1;
        // Room for the longest text: 8 characters, 10 digits of a 32-bit number and the terminator
        // make 19. Four players give "players_4".
        char players[24];
        std::snprintf(players, sizeof players, "players_%u", m_pNet->GetNumPlayers());
        const char* transport = NetiPhoneAbstract::IsPeerToPeer() ? "bluetooth" : "online";
        Analytics::LogEventWithParameter("Multi Player", transport, players, true);
        TrackEvent("multiplayer", transport, players);
        if (g_pFlowLink) g_pFlowLink->RequestTransition(kRequestToMatch);
    }
    return 20;
}

// ---- the rows

void WifiGameLobby::RefreshPlayers()
{
    if (!m_pPlayerList || !m_pPlayerList->m_pMenu || !m_pNet) return;
    ScrolledMenu* menu = m_pPlayerList->m_pMenu;
    menu->Clear();
    const bool host = IsHost();
    // Made on the first refresh as host and kept after that; a joined device never gets one, which
    // is why m_pStartButton is tested everywhere.
    if (host && !m_pStartButton) {
        m_pStartButton = StaticText::Create("Start", "FEText.StartGame", {215.0f, -87.0f, 0.0f}, 1, 8, m_pPlayerList.get(),
                                            kSceneFrontendText, 0, 23.0f, 0.0f);
        if (m_pStartButton) m_pStartButton->SetCrossCallback(Action::Make(this, &WifiGameLobby::TryStart));
    }
    bool allReady = true;
    tNetPlayer* joined[tNetPlayerSet::kMaxPlayers] = {};
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_pNet->GetNumPlayers(); ++i) {
        tNetPlayer* player = m_pNet->GetPlayer(i);
        if (!player) continue;
        // A player who has not finished joining gets no row but still holds back the start.
        if (!player->GetFlag(kNetPlayerJoined)) allReady = false;
        else if (count < std::size(joined)) joined[count++] = player;
    }
    // Ids run in falling order: 1, 3, 2 become 3, 2, 1. Equal ids keep the network manager's
    // order.
    std::stable_sort(joined, joined + count, [](const tNetPlayer* a, const tNetPlayer* b) { return a->GetId() > b->GetId(); });
    if (count > kMaxListed)
        for (uint32_t i = kMaxListed; i < count; ++i)
            WriteDebugOutputF("WifiGameLobby: more than %u joined players; player %u (\"%s\") is not listed\n", kMaxListed,
                              joined[i]->GetId(), joined[i]->GetDisplayName());
    // Players past kMaxListed get no row and no colour index, and their team names and busy flags
    // are not checked below.
    m_uListed = std::min<uint32_t>(count, kMaxListed);
    // Cleared first, so that a shorter list leaves no pointer to a player who has gone.
    std::fill(std::begin(m_apListed), std::end(m_apListed), nullptr);
    std::copy(joined, joined + m_uListed, m_apListed);

    const bool online = !NetiPhoneAbstract::IsPeerToPeer();
    if (online) menu->AddSpacer("Pad", 20.0f);
    if (!host) menu->AddSpacer("Pad", 3.0f);
    const float width = m_pPlayerList->m_fWidth - 10.0f;
    for (uint32_t k = 0; k < m_uListed; ++k) {
        tNetPlayer* player = m_apListed[k];
        // The team may not have arrived yet. The row then shows an empty team name, and the player
        // counts as not ready.
        const QimPtr<TeamData> team = m_pNet->GetPlayerGameData<TeamData>(player->GetPlayerKey());
        const XString teamName = team ? team->GetTeamName() : XString();
        if (teamName.IsEmpty() || player->GetFlag(kNetPlayerBusy)) allReady = false;
        const char* name = player->GetDisplayName();
        BaseMenuItem* row = nullptr;
        // The host gets a remove row for each other player. It carries the player key and not the
        // row number, so a kick still means the same player after the rows are rebuilt.
        if (host && !player->GetFlag(kNetPlayerLocal)) {
            row = menu->AddRemoveTeamItem(name, name, teamName.c_str(),
                                          KeyAction::Make(this, player->GetPlayerKey(), &WifiGameLobby::OnKick), 0, 0, width,
                                          20.0f, 0.49f, 0.49f);
        } else {
            row = menu->AddEditItem(name, name, teamName.c_str(), nullptr, width, 20.0f);
            menu->AddSpacer("Pad", host ? 4.0f : 8.0f);
        }
        // Rows 0 to 3 take their colour from the team table; a row from 4 on gets kNoColour.
        if (row) row->SetColour(k < 4 ? GameDataMan::GetTeamColourTable()[k] : kNoColour);
        if (online) menu->AddSpacer("Pad", 10.0f);
        // The row's position goes back to the player as the colour index, in line with the colour
        // shown here.
        player->m_nColourIndex = static_cast<int32_t>(k);
    }
    // A rebuild returns the focus to the style list, even after ToggleFocus, unless the popup or a
    // question is up.
    if ((!m_pPopup1 || !m_pPopup1->m_bVisible) && !m_bQuestionOpen) m_pSelectedList = m_pGameStyleList.get();
    // allReady starts out true, so an empty session would pass; the test for two players below
    // rules that out. With three players, one of them busy, the button stays off.
    m_bAllReady = allReady ? 1 : 0;
    if (m_pStartButton)
        m_pStartButton->m_bEnabled = host && m_pNet->GetNumPlayers() >= 2 && !m_bStartRequested && m_bAllReady ? 1 : 0;
}

// ---- start, leave, kick

void WifiGameLobby::TryStart()
{
    // Only the host starts (a joining device has no Start button to press).
    if (!IsHost() || m_pNet->GetNumPlayers() < 2 || m_nLock != kLockNone || m_bQuestionOpen) return;
    // m_bAllReady is as old as the last RefreshPlayers. If it is not set, the request is kept in
    // m_bStartPending, new players are shut out and Update calls this again each tick until all
    // are ready.
    if (m_bAllReady) {
        if (g_pGameDataMan) g_pGameDataMan->ChooseRandomTheme();
        m_pNet->RequestStartGame();
        m_bStartPending = 0;
    } else {
        m_bStartPending = 1;
        m_pNet->StopAcceptingPlayers();
    }
    // Set on both paths: from here on OnLeave does nothing and RefreshPlayers keeps the button
    // off.
    m_bStartRequested = 1;
    if (m_pStartButton) m_pStartButton->m_bEnabled = 0;
}

void WifiGameLobby::OnLeave()
{
    // The question is not asked twice, and leaving is no longer offered once a start has been
    // requested.
    if (m_bQuestionOpen || m_bStartRequested) return;
    // Until it is cleared this also holds back TryStart, a pending start and ToggleFocus.
    m_bQuestionOpen = 1;
    m_pLeaveQuestion = PopupConfirmWindow::ShowQuestion("Quit", Text("FEText.LeaveGame").c_str(), PopupConfirmWindow::kYesNo,
                                                        this, Action::Make(this, &WifiGameLobby::OnLeaveConfirmed),
                                                        Action::Make(this, &WifiGameLobby::OnLeaveCancelled), true);
}

void WifiGameLobby::OnLeaveConfirmed()
{
    m_pLeaveQuestion = nullptr;
    // The match may have begun while the question was open; the answer is then ignored.
    if (m_nLock != kLockNone || !m_pNet) return;
    // Taken before LeaveGame, so that a loading flag seen later cannot begin the match. The screen
    // itself stays until Update finds the network idle.
    m_nLock = kLockLeaving;
    m_pNet->LeaveGame();
}

void WifiGameLobby::OnLeaveCancelled()
{
    // Cleared before the refresh, which resets the focus only when no question is open.
    m_bQuestionOpen = 0;
    m_pLeaveQuestion = nullptr;
    RefreshPlayers();
}

void WifiGameLobby::OnKick(int32_t key)
{
    const tNetPlayer* player = m_pNet ? m_pNet->GetPlayerByKey(static_cast<uint16_t>(key)) : nullptr;
    if (!player || player->GetFlag(kNetPlayerLocal)) return;
    const XString question = TextMan::ReplaceParam(
        Text(NetiPhoneAbstract::IsPeerToPeer() ? "FEText.RemovePlayer" : "FEText.RemovePlayerWifi").c_str(), "PlayerName",
        player->GetDisplayName());
    // m_bQuestionOpen is left alone, so the lobby goes on updating, and can start, while this
    // question is up.
    PopupConfirmWindow::ShowQuestion("ConfirmKick", question.c_str(), PopupConfirmWindow::kYesNo, this,
                                     KeyAction::Make(this, key, &WifiGameLobby::OnKickConfirmed),
                                     Action::Make(this, &WifiGameLobby::OnKickCancelled), true);
}

void WifiGameLobby::OnKickConfirmed(int32_t key)
{
    // Looked up again because the player may have left while the question was open; passing the
    // key instead of a pointer makes that possible.
    const tNetPlayer* player = m_pNet ? m_pNet->GetPlayerByKey(static_cast<uint16_t>(key)) : nullptr;
    if (!player || player->GetFlag(kNetPlayerLocal)) return;
    // The address is read from the player's record, so this comes before DeclinePlayer acts on
    // that player.
    player->GetAddress().Disconnect();
    m_pNet->DeclinePlayer(static_cast<uint16_t>(key));
}

void WifiGameLobby::ToggleFocus()
{
    if (m_bQuestionOpen) return;
    // Whatever else is selected, null included, the focus moves to the player list; from there it
    // moves to the style list.
    m_pSelectedList = m_pSelectedList == m_pPlayerList.get() ? m_pGameStyleList.get() : m_pPlayerList.get();
}

// ---- the scheme

void WifiGameLobby::OnShowScheme()
{
    // The scheme is looked up afresh on each press, while the title below is the entry made in
    // Init.
    const uint32_t index = ShownSchemeIndex();
    const SchemeData* scheme = ProfileScheme(index);
    // A custom game has no profile scheme to describe, so it gets kSecret, which the test below
    // sends to ShowNotice. A profile scheme whose own help equals kSecret goes the same way.
    const XString help = index == kCustomScheme || !scheme ? XString(kSecret) : scheme->GetSchemeHelpNet();
    const char* title = m_pSchemeNames && m_pSchemeNames->GetCount() ? m_pSchemeNames->GetString(0) : "";
    const QimPtr<FrontEndCallback> close = Action::Make(this, &WifiGameLobby::OnCloseScheme);
    if (help == kSecret) PopupConfirmWindow::ShowNotice("ShowScheme", title, help.c_str(), 0, this, close);
    else PopupConfirmWindow::ShowMessage("ShowScheme", title, help.c_str(), 0, this, close);
}

void WifiGameLobby::OnCloseScheme() { PopupWindow::Close("NoID", this); }
