/*
 * Collects the filters for finding a network game, stores them and starts the search. Init fills
 * the choice lists and builds the connection row; RebuildOptions then builds the rows below it to
 * suit the chosen connection and game type, and runs again when either changes. Rows are given the
 * address of a choice member, which is a position in a StringList, and the handlers turn that
 * position into the entry's id with WifiBluetoothHost::ChosenId. OnSearch writes the filters to
 * SaveStore before it calls the network manager. Update polls that manager's flags and moves on to
 * the games list or back.
 */
#include "game/lobby/WifiBluetoothJoin.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TextMan.h"
#include "game/lobby/WifiBluetoothHost.h"
#include "game/lobby/WifiGamesAvailable.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "net/transport/NetiPhoneInternet.h"
#include "net/NetworkMan.h"

QIM_DEFINE_GUID(CLSID_WifiBluetoothJoin, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0xD2);

QIM_BEGIN_INTERFACE_MAP(WifiBluetoothJoin)
QIM_CHAIN_ENTRY(BaseMultiPlayerScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiBluetoothJoin, BaseMultiPlayerScreen, &CLSID_WifiBluetoothJoin)

namespace {

using Action = GenericCallback::ZeroParam<WifiBluetoothJoin>;

constexpr uint8_t kSceneFrontendText = 23;
constexpr const char* kSecret = "topsecret";
// Serves as the text key and, when no text is found for it, as the label itself.
constexpr const char* kAnyKey = "FEXText.Any";
constexpr float kLabelFraction = 0.45f;
constexpr float kValueFraction = 0.52f;
constexpr XMath::XColor4ub kIconTint = {240, 240, 240, 255};
const char* const kMaxPlayerCounts[] = {"2", "3", "4"};
// The frame order follows Connection: frame 0 at x 0 is Bluetooth, frame 1 at x 32 is Wi-Fi, so
// Update can use the connection id as the frame number.
const StaticGraphics::Frame kNetIconFrames[2] = {{0.0f, 0.0f, 32.0f, 32.0f}, {32.0f, 0.0f, 32.0f, 32.0f}};

// Null without a data manager, so callers test the result before they read schemes.
SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

// The rows of one layout: the item height, the text scale and the spacers before each row.
struct Layout {
    float height;
    float scale;
    // Every layout has three rows: gaps[0] lies above the first, gaps[1] between the first and
    // second, gaps[2] before the team row. The Bluetooth rows take 5 + 22 + 6 + 22 + 6 + 22 = 83
    // units, the private ones 4 + 21 + 13 + 21 + 13 + 21 = 93, against a box height of 120.
    float gaps[3];
};
constexpr Layout kBluetoothLayout = {22.0f, 0.9f, {5.0f, 6.0f, 6.0f}};
constexpr Layout kPrivateLayout = {21.0f, 0.85f, {4.0f, 13.0f, 13.0f}};
constexpr Layout kPublicLayout = {22.0f, 0.85f, {5.0f, 6.0f, 6.0f}};

}  // namespace

WifiBluetoothJoin::WifiBluetoothJoin() = default;

WifiBluetoothJoin::~WifiBluetoothJoin() = default;

void WifiBluetoothJoin::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_WifiBluetoothJoin, "WifiBluetoothJoin", true); }

bool WifiBluetoothJoin::IsWifi() const
{
    // m_nConnectionChoice is a list position, so the comparison goes through the id the entry was
    // added with.
    return WifiBluetoothHost::ChosenId(m_pConnections.get(), m_nConnectionChoice) == kConnectionWifi;
}

bool WifiBluetoothJoin::IsPrivate() const
{
    // The game type row is shown for Wi-Fi only; the connection test keeps a private choice made
    // there from counting after a switch to Bluetooth.
    return IsWifi() && WifiBluetoothHost::ChosenId(m_pGameTypes.get(), m_nGameTypeChoice) == 1;
}

// ---- activation

void WifiBluetoothJoin::Init()
{
    SaveStore* store = SaveStore::GetInstance();
    store->SetUInt("WiFiSearchStyle", 0, true);
    store->SetUInt("WiFiSearchMaxPlayers", static_cast<uint32_t>(kAny), true);
    store->SetString("WiFiJoinedGameName", "Default Game", true);
    store->SetBool("WiFiTypeBluetooth", true, true);
    store->SetInt("WiFiGameIsPrivate", 0);
    store->SetString("WiFiGameNameJoin", "?????", true);
    // Whatever the store holds under WiFiGameNameJoin at this point becomes both WiFiGameName and
    // the name shown in the private game's row.
    const std::string name = store->GetString("WiFiGameNameJoin");
    store->SetString("WiFiGameName", name.c_str());
    m_GameName = XString(name.c_str());

    m_nLayout = -1;
    BaseMultiPlayerScreen::Init();
    m_pNetworkBox = AddListBox(-1, "Network", 0.0f, 79.0f, 0.0f, 440.0f, 55.0f, {7, 42, 79, 255}, {7, 42, 79, 255},
                               {12, 69, 132, 255}, 0, 0);
    m_pOptionsBox = AddListBox(-1, "Join", 0.0f, -11.0f, 0.0f, 440.0f, 120.0f, {12, 69, 132, 255}, {150, 210, 150, 255},
                               {7, 42, 79, 255}, 1, 0);
    for (ListBox* box : {m_pNetworkBox.get(), m_pOptionsBox.get()})
        if (box) box->SetBorderVisible(false);
    SetBackCallback(Action::Make(this, &WifiBluetoothJoin::Back));

    m_pConnections = std::make_unique<StringList>();
    m_pConnections->Add("FEText.Bluetooth", kConnectionBluetooth);
    m_pConnections->Add("FEText.Wifi", kConnectionWifi);
    // Positions follow the order of the two Add calls above: 0 is Bluetooth, 1 is Wi-Fi.
    m_nConnectionChoice = store->GetBool("WiFiTypeBluetooth") ? 0 : 1;

    XString any = g_pTextMan ? g_pTextMan->FindText(kAnyKey) : XString();
    // Without a text manager, or with an empty text, the key is shown, so the entry does not end
    // up with a blank label.
    if (any.IsEmpty()) any = kAnyKey;
    // Only the built-in schemes the player may use are looked for: a scheme one player made
    // means nothing to another.
    m_pSchemes = std::make_unique<StringList>();
    const SaveGameData* profile = Profile();
    m_uSchemeCount = profile ? profile->m_Scheme.GetCount() : 0;
    for (uint32_t i = 0; i < m_uSchemeCount; ++i) {
        const SchemeData* scheme = profile->m_Scheme[i];
        // A scheme is listed only if it exists, is read-only and GetLockFlag returns true for its
        // level.
        if (!scheme || !scheme->GetReadOnly() || !g_pGameDataMan->GetLockFlag(static_cast<int32_t>(scheme->GetLockedLevel())))
            continue;
        const StringName* schemeName = scheme->GetSchemeName();
        // The id is the index in the profile, which differs from the list position once a scheme
        // is skipped: if schemes 0, 2 and 5 pass, positions 0, 1 and 2 carry ids 0, 2 and 5.
        // OnShowSchemeInfo and OnSearch depend on the id.
        m_pSchemes->Add(schemeName ? schemeName->GetName().c_str() : "", static_cast<int32_t>(i));
    }
    m_pSchemes->Add(any.c_str(), kAny);
    // The "any" entry is added last, so the last position selects it. If no scheme qualifies it is
    // the only entry and the choice is 0.
    m_nSchemeChoice = static_cast<int32_t>(m_pSchemes->GetCount()) - 1;

    m_pMaxPlayers = std::make_unique<StringList>();
    // Each label also supplies its id: "3" is added with id 3.
    for (const char* count : kMaxPlayerCounts) m_pMaxPlayers->Add(count, std::atoi(count));
    m_pMaxPlayers->Add(any.c_str(), kAny);
    m_nMaxPlayersChoice = static_cast<int32_t>(m_pMaxPlayers->GetCount()) - 1;

    ListHumanTeams(4);

    m_pGameTypes = std::make_unique<StringList>();
    m_pGameTypes->Add("FEText.PublicGame", 0);
    m_pGameTypes->Add("FEText.PrivateGame", 1);
    m_nGameTypeChoice = 0;

    if (m_pNetworkBox && m_pNetworkBox->m_pMenu) {
        // This row sits in the network box, outside the menu that RebuildOptions clears, so
        // changing the connection does not remove the row whose callback is running.
        m_pConnectionItem = m_pNetworkBox->m_pMenu->AddOptionItem(
            "Connection type", "FEText.Network", m_pConnections->GetStrings(), m_pConnections->GetCount(),
            &m_nConnectionChoice, nullptr, Action::Make(this, &WifiBluetoothJoin::OnNetworkTypeChanged),
            m_pNetworkBox->m_fWidth - 10.0f, 20.0f, kLabelFraction, kValueFraction, 0.95f, 1);
        if (m_pConnectionItem)
            m_pConnectionItem->SetHotSpotCallback(kInfoHotSpot, Action::Make(this, &WifiBluetoothJoin::OnShowNetworkInfo));
    }
    if (m_pOptionsBox)
        for (uint32_t i = 0; i < 2; ++i) {
            m_pNetIcons[i] = StaticGraphics::Create("NetIcon", "NetworkIcons", 64, 32, kNetIconFrames, 2, 0,
                                                    {i == 0 ? -210.0f : 210.0f, 136.0f, 0.0f}, 24.0f, 26.0f, 0,
                                                    m_pOptionsBox.get(), kSceneFrontendText);
            if (m_pNetIcons[i]) m_pNetIcons[i]->m_NormalColour = kIconTint;
        }
    // The lists must exist by now: RebuildOptions reads the scheme, player count, game type and
    // team lists without testing for null.
    RebuildOptions();

    if (m_pOptionsBox) {
        m_pSearchText = StaticText::Create("Start", "FEText.SearchForGames", {215.0f, -90.0f, 0.0f}, 1, 8,
                                           m_pOptionsBox.get(), kSceneFrontendText, 1, 25.0f, 0.0f);
        if (m_pSearchText) m_pSearchText->SetCrossCallback(Action::Make(this, &WifiBluetoothJoin::OnSearch));
        m_pTitleText = StaticText::CreateSized("Start", "FEText.JoinNetGame", {0.0f, 136.0f, 0.0f}, 0, 1,
                                               m_pOptionsBox.get(), kSceneFrontendText, 0, 28.0f, 0.0f, 390.0f);
    }
    // Matches the text just created, which offers the search. UpdateSearchText acts on a
    // difference only, so with Wi-Fi and an unreachable server the first Update finds true against
    // false and changes the text.
    m_bSearchAvailable = true;
    if (g_pGameDataMan) g_pGameDataMan->ClearExtraWeaponsFlag();
}

void WifiBluetoothJoin::Shutdown()
{
    m_pSchemes.reset();
    m_pMaxPlayers.reset();
    m_pConnections.reset();
    m_pGameTypes.reset();
    BaseMultiPlayerScreen::Shutdown();
}

// Empties the options menu and fills it again for the current connection and game type. The
// choices are kept in members and not in the rows, so going from public to private and back keeps
// the scheme chosen before.
void WifiBluetoothJoin::RebuildOptions()
{
    if (!m_pOptionsBox || !m_pOptionsBox->m_pMenu) return;
    ScrolledMenu* menu = m_pOptionsBox->m_pMenu;
    menu->Clear();
    if (m_pNameBox) {
        if (m_pNameBox->m_pMenu) m_pNameBox->m_pMenu->Clear();
        // The overlay is removed by name, so this string must equal the one AddNameRow passes to
        // AddListBox.
        if (m_pOverlayRoot) m_pOverlayRoot->RemoveChildByName("NameBox");
        m_pNameBox = nullptr;
    }
    // These rows belonged to the menus just cleared. OnNameEntered and OnSchemeChanged take a null
    // pointer to mean that the row is not shown.
    m_pNameTextItem = nullptr;
    m_pNameEditItem = nullptr;
    m_pGameTypeItem = m_pSchemeItem = m_pMaxPlayersItem = nullptr;
    const float width = m_pOptionsBox->m_fWidth - 10.0f;
    const Layout& layout = !IsWifi() ? kBluetoothLayout : IsPrivate() ? kPrivateLayout : kPublicLayout;
    const float h = layout.height;
    auto option = [&](const char* pId, const char* pLabel, StringList* pList, int32_t* pChoice,
                      const QimPtr<FrontEndCallback>& pChange, int32_t info) {
        return menu->AddOptionItem(pId, pLabel, pList->GetStrings(), pList->GetCount(), pChoice, nullptr, pChange, width, h,
                                   kLabelFraction, kValueFraction, layout.scale, info);
    };
    auto addGameType = [&] {
        m_pGameTypeItem = option("Game Type", "FEText.GameType", m_pGameTypes.get(), &m_nGameTypeChoice,
                                 Action::Make(this, &WifiBluetoothJoin::OnGameTypeChanged), 1);
        if (m_pGameTypeItem)
            m_pGameTypeItem->SetHotSpotCallback(kInfoHotSpot, Action::Make(this, &WifiBluetoothJoin::OnShowGameTypeInfo));
    };
    auto addScheme = [&] {
        m_pSchemeItem = option("Scheme", "FEText.Scheme", m_pSchemes.get(), &m_nSchemeChoice,
                               Action::Make(this, &WifiBluetoothJoin::OnSchemeChanged), 1);
        // A new row has no info callback yet, so it is set for the current choice here without
        // waiting for a change.
        OnSchemeChanged();
    };
    menu->AddSpacer("Padding", layout.gaps[0]);
    if (!IsWifi()) {
        addScheme();
        menu->AddSpacer("Padding", layout.gaps[1]);
        m_pMaxPlayersItem = option("Number Of Players", "FEXText.MaxPlayers", m_pMaxPlayers.get(), &m_nMaxPlayersChoice,
                                   nullptr, 0);
    } else if (IsPrivate()) {
        addGameType();
        menu->AddSpacer("Padding", layout.gaps[1]);
        AddNameRow(menu, width, h);
    } else {
        addGameType();
        menu->AddSpacer("Padding", layout.gaps[1]);
        addScheme();
    }
    menu->AddSpacer("Padding", layout.gaps[2]);
    OptionMenuItem* team = option("Team", "FEText.MyTeam", m_pTeamNames.get(), &m_nSelected, nullptr, 0);
    // With no team to choose, the row stays in the menu but is disabled.
    if (team && m_pTeamNames->GetCount() == 0) team->m_bEnabled = 0;
}

// Builds the name row from two parts: an edit item that carries the label and an empty value, and
// a borderless list box laid over it that shows m_GameName and takes the press. With the private
// layout's height of 21 the box is 22 high and its text item 19. If the box cannot be made, the
// label row remains but has no hot spot to open the keyboard.
void WifiBluetoothJoin::AddNameRow(ScrolledMenu* pMenu, float width, float height)
{
    m_pNameEditItem = pMenu->AddEditItemSized("Search Name", "FEText.GameName", "", nullptr, width, height, kLabelFraction,
                                              kValueFraction);
    m_pNameBox = AddListBox(-1, "NameBox", 105.0f, -11.0f, 0.0f, 210.0f, height + 1.0f, {50, 20, 20, 255},
                            {50, 20, 20, 0}, {255, 255, 255, 255}, 1, 0);
    if (!m_pNameBox) return;
    m_pNameBox->SetBorderVisible(false);
    if (m_pNameBox->m_pMenu) {
        m_pNameTextItem = m_pNameBox->m_pMenu->AddTextItemSized("Pellum1", "", nullptr, height - 2.0f, 210.0f);
        if (m_pNameTextItem) {
            m_pNameTextItem->m_iJustification = 4;
            m_pNameTextItem->SetDisplayText(m_GameName.c_str());
        }
    }
    m_pNameBox->AddHotSpot(kMainHotSpot, true, Action::Make(this, &WifiBluetoothJoin::OnEditName), 0.0f, 0.0f, 220.0f,
                           32.0f);
}

// ---- per tick

uint32_t WifiBluetoothJoin::Update(uint32_t gameTime)
{
    BaseMultiPlayerScreen::Update(gameTime);
    NetworkMan* net = NetworkMan::GetInstance();
    // Both exits come first and end the tick: after the games list is pushed or Back is called,
    // the icons and the search text are not touched.
    if (net && net->TestFlag(kNetworkBrowsing)) {
        WifiGamesAvailable::ScreenStackPush();
        return 20;
    }
    if (net && net->TestFlag(kNetworkLastFailed)) {
        Back();
        return 20;
    }
    // A negative id means there is no valid choice. Cast to uint32_t, -1 would become frame
    // 4294967295, so it is raised to 0 first.
    const int32_t connection = std::max(WifiBluetoothHost::ChosenId(m_pConnections.get(), m_nConnectionChoice), 0);
    for (const QimPtr<StaticGraphics>& icon : m_pNetIcons)
        if (icon) icon->SetFrame(static_cast<uint32_t>(connection));
    UpdateSearchText();
    return 20;
}

// Compares with the last known state, so the text is written once per change. OnSearch disables
// the text without altering m_bSearchAvailable, so the next tick does not enable it again while
// the availability stays the same.
void WifiBluetoothJoin::UpdateSearchText()
{
    const bool available = IsSearchAvailable();
    if (available == m_bSearchAvailable) return;
    m_bSearchAvailable = available;
    if (!m_pSearchText) return;
    m_pSearchText->m_bEnabled = available ? 1 : 0;
    m_pSearchText->SetText(available ? "FEText.SearchForGames" : "FEText.Unavailable");
}

bool WifiBluetoothJoin::IsSearchAvailable() const
{
    // The server is asked only under Wi-Fi; for Bluetooth the first operand already decides.
    return !IsWifi() || NetiPhoneInternet::GetInstance()->IsServerReachable();
}

// ---- callbacks

void WifiBluetoothJoin::OnNetworkTypeChanged()
{
    SaveStore::GetInstance()->SetBool("WiFiTypeBluetooth",
                                      WifiBluetoothHost::ChosenId(m_pConnections.get(), m_nConnectionChoice) == kConnectionBluetooth);
    // Done at once, so the search text fits the new connection without waiting for the next tick.
    UpdateSearchText();
    RebuildOptions();
}

void WifiBluetoothJoin::OnShowNetworkInfo()
{
    const int32_t id = WifiBluetoothHost::ChosenId(m_pConnections.get(), m_nConnectionChoice);
    if (id < 0) return;
    ShowInfo("ShowNetwork", m_pConnections->GetString(static_cast<uint32_t>(m_nConnectionChoice)),
             id == kConnectionWifi ? "FEText.WifiInfo" : "FEText.BluetoothInfo");
}

void WifiBluetoothJoin::OnGameTypeChanged()
{
    SaveStore::GetInstance()->SetInt("WiFiGameIsPrivate", WifiBluetoothHost::ChosenId(m_pGameTypes.get(), m_nGameTypeChoice));
    // This replaces the row that raised the change: m_pGameTypeItem points to a newly made item
    // afterwards, so no earlier row pointer may be kept across the call.
    RebuildOptions();
}

void WifiBluetoothJoin::OnShowGameTypeInfo()
{
    const int32_t id = WifiBluetoothHost::ChosenId(m_pGameTypes.get(), m_nGameTypeChoice);
    if (id < 0) return;
    ShowInfo("ShowPrivate", m_pGameTypes->GetString(static_cast<uint32_t>(m_nGameTypeChoice)),
             id == 1 ? "FEText.PrivateInfo" : "FEText.PublicInfo");
}

// "Any" names no single scheme and has nothing to explain, so its info hot spot gets an empty
// callback, while a listed scheme gets OnShowSchemeInfo. The row is absent for private games,
// hence the null test.
void WifiBluetoothJoin::OnSchemeChanged()
{
    if (!m_pSchemeItem) return;
    const int32_t id = WifiBluetoothHost::ChosenId(m_pSchemes.get(), m_nSchemeChoice);
    m_pSchemeItem->SetHotSpotCallback(kInfoHotSpot, id >= 0 && id != kAny
                                                        ? Action::Make(this, &WifiBluetoothJoin::OnShowSchemeInfo)
                                                        : QimPtr<FrontEndCallback>());
}

void WifiBluetoothJoin::OnShowSchemeInfo()
{
    const int32_t id = WifiBluetoothHost::ChosenId(m_pSchemes.get(), m_nSchemeChoice);
    const SaveGameData* profile = Profile();
    // The id dates from Init, so it is checked against the profile's present count: with 5
    // schemes, id 5 is refused.
    if (id < 0 || id == kAny || !profile || static_cast<uint32_t>(id) >= profile->m_Scheme.GetCount()) return;
    const SchemeData* scheme = profile->m_Scheme[static_cast<uint32_t>(id)];
    if (!scheme) return;
    // The title is taken by list position, the body by id: with position 1 carrying id 2, the
    // title is that of entry 1 and the help that of profile scheme 2.
    ShowInfo("ShowScheme", m_pSchemes->GetString(static_cast<uint32_t>(m_nSchemeChoice)), scheme->GetSchemeHelpNet().c_str());
}

// pBody must not be null, since strcmp reads it. A body equal to kSecret goes to ShowNotice, any
// other to ShowMessage; both are given OnClosePopup as their callback.
void WifiBluetoothJoin::ShowInfo(const char* pId, const char* pTitle, const char* pBody)
{
    const QimPtr<FrontEndCallback> close = Action::Make(this, &WifiBluetoothJoin::OnClosePopup);
    if (std::strcmp(pBody, kSecret) == 0) PopupConfirmWindow::ShowNotice(pId, pTitle, pBody, 0, this, close);
    else PopupConfirmWindow::ShowMessage(pId, pTitle, pBody, 0, this, close);
}

void WifiBluetoothJoin::OnClosePopup() { PopupWindow::Close("NoID", this); }

void WifiBluetoothJoin::OnEditName()
{
    // The keyboard is made on the first edit and then kept. Closing it straight after Open puts
    // the first use on the same path as later ones: set the text, then show.
    if (!m_pKeyboard) {
        m_pKeyboard = SWKeyboard2::Open(Action::Make(this, &WifiBluetoothJoin::OnNameEntered), nullptr, nullptr, nullptr,
                                        this, SWKeyboard2::kGameNameType, "FEText.EnterGameName");
        if (!m_pKeyboard) return;
        m_pKeyboard->Close();
    }
    m_pKeyboard->SetText(m_GameName.c_str());
    m_pKeyboard->Show();
}

void WifiBluetoothJoin::OnNameEntered()
{
    if (!m_pKeyboard) return;
    // The text is taken before the keyboard closes. Until OnSearch stores it, the new name lives
    // in m_GameName alone.
    m_GameName = m_pKeyboard->m_CurrentText;
    if (m_pNameTextItem) m_pNameTextItem->SetDisplayText(m_GameName.c_str());
    m_pKeyboard->Close();
}

// ---- the search

void WifiBluetoothJoin::OnSearch()
{
    SaveStore* store = SaveStore::GetInstance();
    // Read as the integer that OnGameTypeChanged stored and written back as a bool: 1 gives true,
    // 0 gives false.
    store->SetBool("WiFiGameIsPrivate", store->GetInt("WiFiGameIsPrivate") != 0);
    const bool bluetooth = WifiBluetoothHost::ChosenId(m_pConnections.get(), m_nConnectionChoice) == kConnectionBluetooth;
    // The transport is set before the idle test, so it changes even when no search follows.
    NetiPhoneAbstract::SetPeerToPeer(bluetooth);
    NetworkMan* net = NetworkMan::GetInstance();
    if (!net || !net->TestFlag(kNetworkIdle)) return;
    // Turned off so that the text does not offer a second search while this one runs.
    if (m_pSearchText) m_pSearchText->m_bEnabled = 0;
    ApplyTeamSelection();
    // The id is stored, not the position: a scheme's profile index, or 99 for "any". A private
    // game has no scheme row, yet the last scheme choice is still written.
    store->SetUInt("WiFiSearchStyle", static_cast<uint32_t>(WifiBluetoothHost::ChosenId(m_pSchemes.get(), m_nSchemeChoice)));
    // Wi-Fi has no player count row and stores 2. For Bluetooth, "4" stores 4 and "any" stores 99.
    store->SetUInt("WiFiSearchMaxPlayers",
                   bluetooth ? static_cast<uint32_t>(WifiBluetoothHost::ChosenId(m_pMaxPlayers.get(), m_nMaxPlayersChoice)) : 2u);
    // Both keys get the name; Init reads WiFiGameNameJoin when the screen opens again.
    store->SetString("WiFiGameName", m_GameName.c_str());
    store->SetString("WiFiGameNameJoin", m_GameName.c_str());
    // Comes last, so that the team, the filters and the name are all in place when the search
    // begins.
    net->SearchForGames();
}
