/*
 * Lets the player set up a network game and then drives the hosting request one step per tick.
 * Init builds the lists and rows; the rows write positions into the choice fields, and ChosenId
 * turns a position into the id the rest of the code works with. A change of connection or game
 * type rebuilds the options, as both decide which rows and schemes are offered. OnHostGame stores
 * the settings, sends the team and sets m_pfnPoll, after which Update runs PollHostStart and then
 * PollHostResult until the screen is left or the request is refused.
 */
#include "game/lobby/WifiBluetoothHost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "game/lobby/LobbyPlayers.h"
#include "game/lobby/WifiGameLobby.h"
#include "game/world/background/FrontendBackground.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "net/transport/NetiPhoneInternet.h"
#include "net/NetworkMan.h"

QIM_DEFINE_GUID(CLSID_WifiBluetoothHost, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x61);

QIM_BEGIN_INTERFACE_MAP(WifiBluetoothHost)
QIM_CHAIN_ENTRY(BaseMultiPlayerScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiBluetoothHost, BaseMultiPlayerScreen, &CLSID_WifiBluetoothHost)

namespace {

using Action = GenericCallback::ZeroParam<WifiBluetoothHost>;

constexpr uint8_t kSceneFrontendText = 23;
constexpr const char* kSecret = "topsecret";
constexpr float kOptionHeight = 22.0f;
constexpr float kLabelFraction = 0.45f;
constexpr float kValueFraction = 0.52f;
constexpr float kOptionScale = 0.9f;
constexpr XMath::XColor4ub kIconTint = {240, 240, 240, 255};
// Init runs these through atoi to get the ids, so they must stay plain numbers.
const char* const kMaxPlayerCounts[] = {"2", "3", "4"};
// Update uses the connection id as the frame number: the first frame is for Bluetooth, the second
// for Wi-Fi.
const StaticGraphics::Frame kNetIconFrames[2] = {{0.0f, 0.0f, 31.0f, 32.0f}, {32.0f, 0.0f, 32.0f, 32.0f}};

// Null without a game data manager; callers check the result or have already established that a
// profile exists.
SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

}  // namespace

WifiBluetoothHost::WifiBluetoothHost() = default;

WifiBluetoothHost::~WifiBluetoothHost() = default;

void WifiBluetoothHost::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_WifiBluetoothHost, "WifiBluetoothHost", true); }

// A position and an id are different things: the players list has 4 as the id of position 2. A
// null list counts as no choice, so this may be asked before the lists are built.
int32_t WifiBluetoothHost::ChosenId(const StringList* pList, int32_t choice)
{
    return pList && choice >= 0 && static_cast<uint32_t>(choice) < pList->GetCount() ? pList->GetId(static_cast<uint32_t>(choice))
                                                                                     : -1;
}

int32_t WifiBluetoothHost::ChosenSchemeIndex() const
{
    int32_t id = ChosenId(m_pSchemes.get(), m_nSchemeChoice);
    // Undoes the offset given in BuildSchemeList: id 103 becomes index 3, id 2 stays 2, and -1
    // passes through to be refused below.
    if (id >= kPlayerMadeScheme) id -= kPlayerMadeScheme;
    const SaveGameData* profile = Profile();
    // The index is checked against the profile again, so a result of 0 or more also proves that a
    // profile exists.
    return profile && id >= 0 && static_cast<uint32_t>(id) < profile->m_Scheme.GetCount() ? id : -1;
}

// ---- activation

void WifiBluetoothHost::Init()
{
    // PollHostResult leaves its step set when it leaves the screen. Without this reset, coming
    // back would go on polling the old attempt.
    m_pfnPoll = nullptr;
    m_pSchemes.reset();
    SaveStore* store = SaveStore::GetInstance();
    store->SetUInt("WiFiGameStyle", 0, true);
    store->SetUInt("WiFiGameMaxPlayers", 4, true);
    store->SetBool("WiFiTypeBluetooth", true, true);
    // Agrees with the game type row, which starts on the public entry below.
    store->SetInt("WiFiGameIsPrivate", 0);
    // A stored style beyond the list falls back to 0 when the list is built.
    m_nSchemeChoice = static_cast<int32_t>(std::min<uint32_t>(store->GetUInt("WiFiGameStyle"), INT32_MAX));
    m_nLayout = -1;
    BaseMultiPlayerScreen::Init();

    m_pTitleBox = AddListBox(-1, "Title", 0.0f, 122.0f, 0.0f, 440.0f, 35.0f, {50, 50, 50, 255}, {128, 128, 128, 255},
                             {255, 255, 255, 255}, 0, 0);
    m_pNetworkBox = AddListBox(-1, "Network", 0.0f, 74.0f, 0.0f, 440.0f, 55.0f, {12, 69, 132, 255}, {12, 69, 132, 255},
                               {7, 42, 79, 255}, 0, 0);
    m_pOptionsBox = AddListBox(-1, "Host", 0.0f, -14.0f, 0.0f, 440.0f, 120.0f, {7, 42, 79, 255}, {200, 180, 90, 255},
                               {12, 69, 132, 255}, 1, 0);
    for (ListBox* box : {m_pTitleBox.get(), m_pNetworkBox.get(), m_pOptionsBox.get()})
        if (box) box->SetBorderVisible(false);
    SetBackCallback(Action::Make(this, &WifiBluetoothHost::Back));

    m_pConnections = std::make_unique<StringList>();
    m_pConnections->Add("FEText.Bluetooth", kConnectionBluetooth);
    m_pConnections->Add("FEText.Wifi", kConnectionWifi);
    // Positions, not ids: Bluetooth is added first and Wi-Fi second, so this line depends on the
    // order of the two Add calls.
    m_nConnectionChoice = store->GetBool("WiFiTypeBluetooth") ? 0 : 1;
    m_pMaxPlayers = std::make_unique<StringList>();
    // The number itself is the id, so positions 0, 1 and 2 give 2, 3 and 4 players.
    for (const char* count : kMaxPlayerCounts) m_pMaxPlayers->Add(count, std::atoi(count));
    // Opens on the last entry, which is 4 players.
    m_nMaxPlayersChoice = static_cast<int32_t>(m_pMaxPlayers->GetCount()) - 1;

    if (m_pTitleBox)
        for (uint32_t i = 0; i < 2; ++i) {
            const float x = i == 0 ? -200.0f : 200.0f;
            m_pNetIcons[i] = StaticGraphics::Create("NetIcon", "NetworkIcons", 64, 32, kNetIconFrames, 2, 0, {x, 0.0f, 0.0f},
                                                    24.0f, 26.0f, 0, m_pTitleBox.get(), kSceneFrontendText);
            if (m_pNetIcons[i]) m_pNetIcons[i]->m_NormalColour = kIconTint;
        }

    ListHumanTeams();

    m_pGameTypes = std::make_unique<StringList>();
    m_pGameTypes->Add("FEText.PublicGame", 0);
    m_pGameTypes->Add("FEText.PrivateGame", 1);
    m_nGameTypeChoice = 0;

    if (m_pOptionsBox) {
        m_pStartText = StaticText::Create("Start", "FEText.HostGame", {215.0f, -89.0f, 0.0f}, 1, 8, m_pOptionsBox.get(),
                                          kSceneFrontendText, 1, 25.0f, 0.0f);
        if (m_pStartText) m_pStartText->SetCrossCallback(Action::Make(this, &WifiBluetoothHost::OnHostGame));
    }
    // Matches the text the start button was just created with. UpdateStartButton acts only on a
    // difference, so a wrong value here would leave the button showing the wrong state.
    m_bStartAvailable = true;

    store->SetString("WiFiGameName", "Any Old Game", true);
    const std::string name = store->GetString("WiFiGameName");
    if (m_pTitleBox && m_pTitleBox->m_pMenu) {
        m_pTitleBox->m_pMenu->AddSpacer("padding", 2.0f);
        m_pTitleBox->m_pMenu->AddTextItem("Title", name.c_str(), nullptr, 25.0f);
    }
    if (m_pNetworkBox && m_pNetworkBox->m_pMenu) {
        m_pNetworkItem = m_pNetworkBox->m_pMenu->AddOptionItem(
            "Number Of Players", "FEText.Network", m_pConnections->GetStrings(), m_pConnections->GetCount(),
            &m_nConnectionChoice, nullptr, Action::Make(this, &WifiBluetoothHost::OnNetworkTypeChanged),
            m_pNetworkBox->m_fWidth - 10.0f, 18.0f, kLabelFraction, kValueFraction, 0.95f, 1);
        if (m_pNetworkItem)
            m_pNetworkItem->SetHotSpotCallback(kInfoHotSpot, Action::Make(this, &WifiBluetoothHost::OnShowNetworkInfo));
    }
    // Needs the connection, game type, player count and team lists, whose strings it reads without
    // a null check, so it has to come after all of them.
    RebuildOptions();

    if (g_pGameDataMan) {
        // Only possible after RebuildOptions, because the chosen index is looked up in the scheme
        // list built there.
        if (const int32_t scheme = ChosenSchemeIndex(); scheme >= 0)
            g_pGameDataMan->SetupGameWithTeams(static_cast<uint32_t>(scheme), nullptr, 0);
        g_pGameDataMan->SetUIScreen(kWifi);
        g_pGameDataMan->ClearExtraWeaponsFlag();
    }
    m_pTeamCopy = CreateDataObject<TeamData>();
}

void WifiBluetoothHost::Shutdown()
{
    // Once its list is gone, ChosenId answers -1 for any choice, so a late question about the
    // scheme or connection finds nothing instead of a freed list.
    m_pMaxPlayers.reset();
    m_pConnections.reset();
    m_pGameTypes.reset();
    m_pSchemes.reset();
    if (g_pFrontendBackground) g_pFrontendBackground->HideLogos();
    BaseMultiPlayerScreen::Shutdown();
}

// Fills the list with the schemes the present settings allow, so a position in it need not equal
// the profile index; the index travels in the id.
void WifiBluetoothHost::BuildSchemeList()
{
    m_pSchemes = std::make_unique<StringList>();
    // A public Wi-Fi game offers read-only schemes alone; private Wi-Fi and Bluetooth games also
    // offer those the player made.
    const bool readOnlyOnly = IsWifi() && ChosenId(m_pGameTypes.get(), m_nGameTypeChoice) == 0;
    if (const SaveGameData* profile = Profile())
        for (uint32_t i = 0; i < profile->m_Scheme.GetCount(); ++i) {
            const SchemeData* scheme = profile->m_Scheme[i];
            // A scheme is kept only when GetLockFlag answers true for its level; empty slots are
            // passed over too.
            if (!scheme || !g_pGameDataMan->GetLockFlag(static_cast<int32_t>(scheme->GetLockedLevel()))) continue;
            if (readOnlyOnly && !scheme->GetReadOnly()) continue;
            const StringName* name = scheme->GetSchemeName();
            // At profile index 5, a read-only scheme gets id 5 and a player-made one id 105. The
            // two ranges stay apart only while profile indices are below 100.
            const int32_t id = static_cast<int32_t>(i) + (scheme->GetReadOnly() ? 0 : kPlayerMadeScheme);
            m_pSchemes->Add(name ? name->GetName().c_str() : "", id);
        }
    // The list may have become shorter than the old choice. For an empty list the choice is 0 as
    // well, and ChosenId then still gives -1.
    if (m_nSchemeChoice < 0 || static_cast<uint32_t>(m_nSchemeChoice) >= m_pSchemes->GetCount()) m_nSchemeChoice = 0;
}

void WifiBluetoothHost::RebuildOptions()
{
    if (!m_pOptionsBox || !m_pOptionsBox->m_pMenu) return;
    ScrolledMenu* menu = m_pOptionsBox->m_pMenu;
    menu->Clear();
    // The cleared menu held these rows, so the old pointers must not be used again. Each layout
    // sets only its own: the game type row stays null for Bluetooth, the players row for Wi-Fi.
    m_pGameTypeItem = m_pSchemeItem = m_pMaxPlayersItem = nullptr;
    BuildSchemeList();
    const float width = m_pOptionsBox->m_fWidth - 10.0f;
    // Shared by both layouts, since the scheme row comes second for Wi-Fi and first for Bluetooth.
    auto addScheme = [&] {
        m_pSchemeItem = menu->AddOptionItem("Scheme", "FEText.Scheme", m_pSchemes->GetStrings(), m_pSchemes->GetCount(),
                                            &m_nSchemeChoice, nullptr, Action::Make(this, &WifiBluetoothHost::OnSchemeChanged),
                                            width, kOptionHeight, kLabelFraction, kValueFraction, kOptionScale, 1);
        // With no scheme to choose from, the row stays visible but cannot be operated.
        if (m_pSchemeItem) m_pSchemeItem->m_bEnabled = m_pSchemes->GetCount() ? 1 : 0;
        // Called by hand because the new row has no info callback yet, and the choice may have
        // been moved to 0 by BuildSchemeList.
        OnSchemeChanged();
    };
    menu->AddSpacer("Padding", 5.0f);
    if (IsWifi()) {
        m_pGameTypeItem = menu->AddOptionItem("Game Type", "FEText.GameType", m_pGameTypes->GetStrings(),
                                              m_pGameTypes->GetCount(), &m_nGameTypeChoice, nullptr,
                                              Action::Make(this, &WifiBluetoothHost::OnGameTypeChanged), width,
                                              kOptionHeight, kLabelFraction, kValueFraction, kOptionScale, 1);
        if (m_pGameTypeItem)
            m_pGameTypeItem->SetHotSpotCallback(kInfoHotSpot, Action::Make(this, &WifiBluetoothHost::OnShowGameTypeInfo));
        menu->AddSpacer("Padding", 6.0f);
        addScheme();
    } else {
        addScheme();
        menu->AddSpacer("Padding", 6.0f);
        m_pMaxPlayersItem = menu->AddOptionItem("Number Of Players", "FEXText.MaxPlayers", m_pMaxPlayers->GetStrings(),
                                                m_pMaxPlayers->GetCount(), &m_nMaxPlayersChoice, nullptr, nullptr, width,
                                                kOptionHeight, kLabelFraction, kValueFraction, kOptionScale, 0);
    }
    menu->AddSpacer("Padding", 6.0f);
    // Bound to m_nSelected, the position OnHostGame later uses to find the team's name.
    OptionMenuItem* team = menu->AddOptionItem("Team", "FEText.MyTeam", m_pTeamNames->GetStrings(), m_pTeamNames->GetCount(),
                                               &m_nSelected, nullptr, nullptr, width, kOptionHeight, kLabelFraction,
                                               kValueFraction, kOptionScale, 0);
    if (team && m_pTeamNames->GetCount() == 0) team->m_bEnabled = 0;
}

// ---- per tick

uint32_t WifiBluetoothHost::Update(uint32_t gameTime)
{
    // Without a valid choice the id is -1, which is raised to 0 so that the cast below gives an
    // existing frame.
    const int32_t connection = std::max(ChosenId(m_pConnections.get(), m_nConnectionChoice), 0);
    for (const QimPtr<StaticGraphics>& icon : m_pNetIcons)
        if (icon) icon->SetFrame(static_cast<uint32_t>(connection));
    BaseMultiPlayerScreen::Update(gameTime);
    NetworkMan* net = NetworkMan::GetInstance();
    // Tested before the poll step, so a failed session leads back at once and no further hosting
    // step is run.
    if (net && net->TestFlag(kNetworkLastFailed)) {
        Back();
        return 20;
    }
    // At most one step runs per tick. The pointer is set by OnHostGame and moved on by the steps
    // themselves.
    if (m_pfnPoll) {
        // A step may leave this screen for another: then nothing of it is touched.
        const Poll poll = m_pfnPoll;
        // Held in locals, so the comparison after the step needs no member of this screen.
        FrontendMan* frontend = g_pFrontendMan;
        const FrontendMan::ScreenStack* top = frontend ? frontend->GetTopScreen() : nullptr;
        (this->*poll)();
        // Another top record means the step opened the lobby or went back; updating the start
        // button would then touch a screen that may be gone.
        if (!frontend || frontend->GetTopScreen() != top) return 20;
    }
    UpdateStartButton();
    return 20;
}

bool WifiBluetoothHost::IsStartAvailable() const
{
    if (ChosenSchemeIndex() < 0 || !m_pTeamNames || m_pTeamNames->GetCount() == 0) return false;
    // The online server is asked about for Wi-Fi alone; a Bluetooth game can start without it.
    return !IsWifi() || NetiPhoneInternet::GetInstance()->IsServerReachable();
}

void WifiBluetoothHost::UpdateStartButton()
{
    const bool available = IsStartAvailable();
    // Runs every tick, but the text is changed only when the availability flips.
    if (available == m_bStartAvailable) return;
    m_bStartAvailable = available;
    if (!m_pStartText) return;
    m_pStartText->m_bEnabled = available ? 1 : 0;
    m_pStartText->SetText(available ? "FEText.HostGame" : "FEText.Unavailable");
}

// ---- callbacks

void WifiBluetoothHost::OnNetworkTypeChanged()
{
    SaveStore::GetInstance()->SetBool("WiFiTypeBluetooth", ChosenId(m_pConnections.get(), m_nConnectionChoice) == kConnectionBluetooth);
    m_nGameTypeChoice = 0;
    // The connection decides both the rows shown and the schemes allowed, so everything in the
    // options box is made anew.
    RebuildOptions();
}

void WifiBluetoothHost::OnShowNetworkInfo()
{
    const int32_t id = ChosenId(m_pConnections.get(), m_nConnectionChoice);
    // An id of 0 or more also proves that the choice is a valid position, which makes the cast
    // below sound.
    if (id < 0) return;
    ShowInfo("ShowNetwork", m_pConnections->GetString(static_cast<uint32_t>(m_nConnectionChoice)),
             id == kConnectionWifi ? "FEText.WifiInfo" : "FEText.BluetoothInfo");
}

void WifiBluetoothHost::OnGameTypeChanged()
{
    SaveStore::GetInstance()->SetInt("WiFiGameIsPrivate", ChosenId(m_pGameTypes.get(), m_nGameTypeChoice));
    // Going from private to public takes the player-made schemes out of the list, and the other
    // way round brings them back.
    RebuildOptions();
}

void WifiBluetoothHost::OnShowGameTypeInfo()
{
    const int32_t id = ChosenId(m_pGameTypes.get(), m_nGameTypeChoice);
    if (id < 0) return;
    ShowInfo("ShowPrivate", m_pGameTypes->GetString(static_cast<uint32_t>(m_nGameTypeChoice)),
             id == 1 ? "FEText.PrivateInfo" : "FEText.PublicInfo");
}

void WifiBluetoothHost::OnSchemeChanged()
{
    if (!m_pSchemeItem) return;
    const int32_t id = ChosenId(m_pSchemes.get(), m_nSchemeChoice);
    // Ids 0 to 99 are read-only schemes and get the info callback. For a player-made scheme, or
    // for -1, an empty callback replaces the one a previous choice may have left.
    m_pSchemeItem->SetHotSpotCallback(kInfoHotSpot, id >= 0 && id < kPlayerMadeScheme
                                                        ? Action::Make(this, &WifiBluetoothHost::OnShowSchemeInfo)
                                                        : QimPtr<FrontEndCallback>());
}

void WifiBluetoothHost::OnShowSchemeInfo()
{
    const int32_t index = ChosenSchemeIndex();
    // Profile() needs no check here, because ChosenSchemeIndex gives 0 or more only when there is
    // a profile.
    const SchemeData* scheme = index >= 0 ? Profile()->m_Scheme[static_cast<uint32_t>(index)] : nullptr;
    if (!scheme) return;
    ShowInfo("ShowScheme", m_pSchemes->GetString(static_cast<uint32_t>(m_nSchemeChoice)), scheme->GetSchemeHelpNet().c_str());
}

void WifiBluetoothHost::ShowInfo(const char* pId, const char* pTitle, const char* pBody)
{
    const QimPtr<FrontEndCallback> close = Action::Make(this, &WifiBluetoothHost::OnClosePopup);
    // Compares the body text itself: a scheme whose help text is exactly this word is shown as a
    // notice, all other bodies as a message.
    if (std::strcmp(pBody, kSecret) == 0) PopupConfirmWindow::ShowNotice(pId, pTitle, pBody, 0, this, close);
    else PopupConfirmWindow::ShowMessage(pId, pTitle, pBody, 0, this, close);
}

void WifiBluetoothHost::OnClosePopup() { PopupWindow::Close("NoID", this); }

// ---- hosting

void WifiBluetoothHost::OnHostGame()
{
    const int32_t scheme = ChosenSchemeIndex();
    const int32_t team = m_nSelected;
    // Checked again here although the start button follows the availability, because the list
    // accesses below rely on both choices being valid.
    if (scheme < 0 || !m_pTeamNames || team < 0 || static_cast<uint32_t>(team) >= m_pTeamNames->GetCount()) return;
    SaveStore* store = SaveStore::GetInstance();
    // The game type row stores this key as an integer; here the same key is rewritten as a bool,
    // with any non-zero value meaning private.
    store->SetBool("WiFiGameIsPrivate", store->GetInt("WiFiGameIsPrivate") != 0);
    // m_bStartAvailable is left alone, so UpdateStartButton sees no difference and keeps the
    // button disabled while the availability stays the same.
    if (m_pStartText) m_pStartText->m_bEnabled = 0;
    const bool bluetooth = ChosenId(m_pConnections.get(), m_nConnectionChoice) == kConnectionBluetooth;
    // Set before SendHostTeam adds the device's player and sends it data.
    NetiPhoneAbstract::SetPeerToPeer(bluetooth);
    // All player-made schemes are stored as 100: id 103 becomes 100, while id 2 stays 2.
    store->SetUInt("WiFiGameStyle", static_cast<uint32_t>(std::min(ChosenId(m_pSchemes.get(), m_nSchemeChoice), kPlayerMadeScheme)));
    // For Bluetooth the chosen number counts, with a missing choice (-1) raised to 2. A Wi-Fi game
    // always has 2, as its layout has no players row.
    store->SetUInt("WiFiGameMaxPlayers",
                   bluetooth ? static_cast<uint32_t>(std::max(ChosenId(m_pMaxPlayers.get(), m_nMaxPlayersChoice), 2)) : 2);
    SendHostTeam(m_pTeamNames->GetString(static_cast<uint32_t>(team)));
    // Takes the profile index, not the id or the list position, so a player-made scheme is
    // selected exactly even though it was stored as 100.
    if (g_pGameDataMan) g_pGameDataMan->SelectScheme(static_cast<uint32_t>(scheme), true);
    // Only the pointer is set here; the request itself is made from Update, which can notice when
    // a step leaves the screen.
    m_pfnPoll = &WifiBluetoothHost::PollHostStart;
}

void WifiBluetoothHost::SendHostTeam(const char* pName)
{
    if (SaveGameData* profile = Profile())
        for (TeamData* team : profile->m_Team) {
            if (!team) continue;
            team->SetNumPellums(4);
            if (std::strcmp(team->GetTeamName().c_str(), pName) != 0) continue;
            if (m_pTeamCopy) {
                // The team is sent as a copy, so that resetting the allied group does not alter
                // the profile's own team.
                XContainer::CopyFrom(m_pTeamCopy.get(), team);
                m_pTeamCopy->SetAlliedGroup(0);
            }
            break;
        }
    NetworkMan* net = NetworkMan::GetInstance();
    // The player has to exist before the team is sent, because the team is addressed to a local
    // player of the set.
    if (!LobbyPlayers::AddDevicePlayer(net)) return;
    LobbyPlayers::SendTeamToLocalPlayer(net, m_pTeamCopy.get());
}

void WifiBluetoothHost::PollHostStart()
{
    // Runs once per attempt: either the next tick starts waiting for the outcome, or polling stops
    // and this screen stays open.
    m_pfnPoll = LobbyPlayers::AskToHost(NetworkMan::GetInstance()) ? &WifiBluetoothHost::PollHostResult : nullptr;
}

void WifiBluetoothHost::PollHostResult()
{
    switch (LobbyPlayers::HostOutcome(NetworkMan::GetInstance())) {
    // The step stays set, so the outcome is asked for again on the next tick.
    case LobbyPlayers::HostResult::kWaiting: return;
    // Nothing of this screen may be used after the push, hence the immediate return; Update then
    // notices the new top record.
    case LobbyPlayers::HostResult::kLobby: WifiGameLobby::ScreenStackPush(); return;
    case LobbyPlayers::HostResult::kFailed: Back(); return;
    }
}
