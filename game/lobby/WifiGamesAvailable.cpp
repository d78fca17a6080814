/*
 * Shows the network games a search has found and turns a pick into the join screen. Init reads the
 * stored search filters and leaves the first fill to Update, which drives the rest: it rebuilds
 * the rows, runs the dots, offers the refresh button and goes back when the network manager is
 * idle. RebuildList is the one place that adds game rows; for peer-to-peer play it first greys or
 * hides records through AgeRecord, then matches records to m_Rows by game name. m_Rows holds raw
 * pointers to menu rows, so it and the menu have to change together. Leaving takes two steps:
 * OnBack asks the manager to leave, and Update closes the screen afterwards.
 */
#include "game/lobby/WifiGamesAvailable.h"

#include <algorithm>
#include <cstring>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "game/lobby/OnlineLists.h"
#include "game/lobby/WifiJoin.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "net/NetworkMan.h"
#include "net/transport/tNetFoundGame.h"

QIM_DEFINE_GUID(CLSID_WifiGamesAvailable, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0xD1);

QIM_BEGIN_INTERFACE_MAP(WifiGamesAvailable)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiGamesAvailable, BaseScreen, &CLSID_WifiGamesAvailable)

namespace {

using Action = GenericCallback::ZeroParam<WifiGamesAvailable>;
using JoinAction = GenericCallback::OneParam<WifiGamesAvailable, JoinGameMenuItem*>;
using SchemeAction = GenericCallback::OneParam<WifiGamesAvailable, uint32_t>;

constexpr uint8_t kSceneText = 23;
constexpr uint8_t kSceneSprites = 24;
constexpr XMath::XColor4ub kLight = {240, 240, 240, 255};
constexpr XMath::XColor4ub kDark = {30, 30, 30, 255};
constexpr XMath::XColor4ub kMidGrey = {100, 100, 100, 255};
constexpr const char* kSecret = "topsecret";
constexpr const char* kCustomGame = "FEText.CustomGame";
constexpr const char* kNoneFound = "None found";
const StaticGraphics::Frame kDotFrame = {5.0f, 5.0f, 114.0f, 121.0f};
// The 64 by 32 sheet holds two cells side by side; CreateNetIcons picks cell 0 for peer-to-peer
// play and cell 1 for online play.
const StaticGraphics::Frame kNetIconFrames[2] = {{0.0f, 0.0f, 32.0f, 32.0f}, {32.0f, 0.0f, 32.0f, 32.0f}};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }
bool PeerToPeer() { return NetiPhoneAbstract::IsPeerToPeer(); }
// Both spacers around a game share this id, "Ann1" for a game "Ann", so an id can't tell them
// apart and RemoveRow works with the row pointers instead.
std::string RowId(const char* pName) { return std::string(pName) + "1"; }

}  // namespace

WifiGamesAvailable::WifiGamesAvailable() { m_nLayout = -1; }

WifiGamesAvailable::~WifiGamesAvailable() = default;

void WifiGamesAvailable::ScreenStackPush()
{
    BaseScreen::ScreenStackPushT(CLSID_WifiGamesAvailable, "WifiGamesAvailable", true);
}

// ---- activation

void WifiGamesAvailable::Init()
{
    BaseScreen::Init();
    SaveStore* store = SaveStore::GetInstance();
    m_uSearchStyle = store->GetUInt("WiFiSearchStyle");
    m_uSearchMaxPlayers = store->GetUInt("WiFiSearchMaxPlayers");
    BuildSchemeNames();
    m_Rows.clear();
    m_pListBox = AddListBox(-1, "Team", 0.0f, 15.0f, 0.0f, 440.0f, 170.0f, kDark, kMidGrey, kLight, 1, 0);
    if (m_pListBox)
        m_pTitle = StaticText::Create("Start", PeerToPeer() ? "FEText.Searching" : "FEText.InternetGames",
                                      {0.0f, 110.0f, 0.0f}, 0, 1, m_pListBox.get(), kSceneText, 0, 30.0f, 0.0f);
    if (PeerToPeer()) CreateSearchDots();
    CreateNetIcons();
    // 99 lies outside the steps 0 to 9, so the first UpdateDots sees a change and sets the
    // visibility and colours of all the dots.
    m_uDotStep = 99;
    SetBackCallback(Action::Make(this, &WifiGamesAvailable::OnBack));
    m_pNet = NetworkMan::GetInstance();
    // One behind the manager's version, so the tick after the pending rebuild still finds a
    // difference. A wrap from 0 does no harm, as the versions are only tested for being unequal.
    m_uDataVersion = m_pNet ? m_pNet->GetDataVersion() - 1 : 0;
    m_bRebuildPending = 1;
}

void WifiGamesAvailable::Shutdown()
{
    m_pSchemeNames.reset();
    BaseScreen::Shutdown();
}

void WifiGamesAvailable::BuildSchemeNames()
{
    m_pSchemeNames = std::make_unique<StringList>();
    const SaveGameData* profile = Profile();
    m_uSchemeCount = profile ? profile->m_Scheme.GetCount() : 0;
    // The profile's last scheme is left out and the custom entry takes its position: five schemes
    // give names at 0 to 3 and custom at 4. Writing i + 1 < count keeps a count of 0 from wrapping
    // around; custom then stands alone at position 0.
    for (uint32_t i = 0; i + 1 < m_uSchemeCount; ++i) {
        m_pSchemeNames->Add(OnlineLists::SchemeDisplayName(profile->m_Scheme[i]).c_str(), static_cast<int32_t>(i));
    }
    m_pSchemeNames->Add(kCustomGame, static_cast<int32_t>(kCustomScheme));
}

void WifiGamesAvailable::CreateSearchDots()
{
    if (!m_pListBox) return;
    for (uint32_t i = 0; i < kDots; ++i) {
        // Nine dots, 40 apart and centred: the first at -160, the fifth at 0, the ninth at 160.
        const float x = -160.0f + 40.0f * static_cast<float>(i);
        m_pDots[i] = StaticGraphics::Create("Dot", "WindowBox", 128, 256, &kDotFrame, 1, 0, {x, -115.0f, 0.0f}, 24.0f,
                                            26.0f, 0, m_pListBox.get(), kSceneText);
        m_pDotBorders[i] = StaticGraphics::Create("Border", "WindowBox", 128, 256, &kDotFrame, 1, 0, {x, -114.5f, 0.0f},
                                                  19.0f, 20.5f, 0, m_pListBox.get(), kSceneSprites);
        if (m_pDots[i]) m_pDots[i]->m_NormalColour = kLight;
        if (m_pDotBorders[i]) m_pDotBorders[i]->m_NormalColour = kDark;
    }
}

void WifiGamesAvailable::CreateNetIcons()
{
    if (!m_pListBox) return;
    const uint32_t frame = PeerToPeer() ? 0 : 1;
    for (uint32_t i = 0; i < 2; ++i) {
        m_pNetIcons[i] = StaticGraphics::Create("NetIcon", "NetworkIcons", 64, 32, kNetIconFrames, 2, frame,
                                                {i == 0 ? -210.0f : 210.0f, 113.0f, 0.0f}, 24.0f, 26.0f, 0,
                                                m_pListBox.get(), kSceneText);
        if (m_pNetIcons[i]) m_pNetIcons[i]->m_NormalColour = kLight;
    }
}

// ---- per tick

uint32_t WifiGamesAvailable::Update(uint32_t now)
{
    BaseScreen::Update(now);
    m_uNow = now;
    NetworkMan* net = m_pNet;
    if (m_bRebuildPending) {
        RebuildList(now, true);
        m_bRebuildPending = 0;
    } else if (net && net->GetDataVersion() != m_uDataVersion) {
        // Online the new version is only noted; there the rows are rebuilt when the refresh button
        // appears.
        m_uDataVersion = net->GetDataVersion();
        if (PeerToPeer()) RebuildList(now, false);
    }
    // A missing manager counts as idle, so the screen closes without one too.
    if (!net || net->TestFlag(kNetworkIdle)) {
        Back();
        return 20;
    }
    // Online, the button is taken away outside the browse state, so that its return after the next
    // search brings a fresh rebuild with it.
    if (net->TestFlag(kNetworkBrowsing) && net->GetStateNumber() == kBrowseState) ShowRefreshButton(true);
    else if (!PeerToPeer()) SetForwardCallbackHighlighted(nullptr);
    if (PeerToPeer()) UpdateDots(now);
    return 20;
}

void WifiGamesAvailable::UpdateDots(uint32_t now)
{
    // Steps run from 0 to 9, 500 ms each, and step s shows the first s dots. At now = 12300, 12300
    // / 500 is 24 and 24 % 10 is 4, so four dots show.
    const uint32_t step = now / kDotStepMs % kDotSteps;
    if (step != m_uDotStep) {
        m_uDotStep = step;
        for (uint32_t i = 0; i < kDots; ++i) {
            for (StaticGraphics* dot : {m_pDots[i].get(), m_pDotBorders[i].get()})
                if (dot) dot->m_bVisible = i < step ? 1 : 0;
            if (m_pDots[i]) m_pDots[i]->m_NormalColour = kLight;
            if (m_pDotBorders[i]) m_pDotBorders[i]->m_NormalColour = kDark;
        }
        // Each step change rebuilds the rows. The full pass, the only kind that drops games whose
        // peer has gone silent, comes when the cycle wraps to step 0, once in 5 s.
        RebuildList(now, step == 0);
        return;
    }
    if (step != kDotSteps - 1) return;
    // The last 500 ms of the cycle: the dots fade out, their borders toward white.
    const float f = static_cast<float>(now % kDotStepMs) / static_cast<float>(kDotStepMs);
    // At now = 4750 the step is 9 and f is 0.5, so alpha becomes 127 and a border channel goes
    // from 30 to 142. The next step change puts the plain colours back.
    const uint8_t alpha = static_cast<uint8_t>((1.0f - f) * 255.0f);
    auto towardWhite = [f](uint8_t c) { return static_cast<uint8_t>(static_cast<float>(c) + f * (255.0f - static_cast<float>(c))); };
    for (uint32_t i = 0; i < kDots; ++i) {
        if (m_pDots[i]) m_pDots[i]->m_NormalColour = {kLight.r, kLight.g, kLight.b, alpha};
        if (m_pDotBorders[i])
            m_pDotBorders[i]->m_NormalColour = {towardWhite(kDark.r), towardWhite(kDark.g), towardWhite(kDark.b), alpha};
    }
}

// ---- the list

int WifiGamesAvailable::CompareFoundGames(tNetFoundGame* pA, tNetFoundGame* pB)
{
    if (pA->m_bHidden || pB->m_bHidden) return pA->m_bHidden == pB->m_bHidden ? 0 : pA->m_bHidden ? 1 : -1;
    // In a rebuild AgeRecord has just set m_uLastSeen to the same time in all the records, so the
    // age ranks them by first sight: games first seen at 1000 and 4000 and last seen at 6000 have
    // ages 5000 and 2000, and the first one leads.
    const uint32_t ageA = pA->m_uLastSeen - pA->m_uFirstSeen, ageB = pB->m_uLastSeen - pB->m_uFirstSeen;
    if (ageA != ageB) return ageA > ageB ? -1 : 1;
    const int byName = std::strcmp(pA->GetName(), pB->GetName());
    return byName < 0 ? -1 : byName > 0 ? 1 : 0;
}

// Runs on each peer-to-peer record before the sort, which relies on the times and the hidden flag
// set here. Nothing in it clears m_bHidden, so hiding a record is final as far as this screen
// goes.
void WifiGamesAvailable::AgeRecord(tNetFoundGame* pGame, uint32_t now, bool full) const
{
    pGame->m_uLastSeen = now;
    if (pGame->GetMaxPlayers() >= kTooManyPlayers) {
        pGame->m_bHidden = 1;
        return;
    }
    if (pGame->m_bHidden) return;
    if (!pGame->m_bSeen) {
        pGame->m_bSeen = 1;
        pGame->m_uFirstSeen = now;
        // The filters are applied once, at first sight. kAny switches a filter off. The stored
        // player count is an upper limit: 3 hides a game for 4 players and keeps a game for 2.
        if ((m_uSearchStyle != kAny && m_uSearchStyle != pGame->GetSchemeId()) ||
            (m_uSearchMaxPlayers != kAny && m_uSearchMaxPlayers < pGame->GetMaxPlayers()))
            pGame->m_bHidden = 1;
        return;
    }
    const bool alive = pGame->IsAlive();
    // A silent peer first gets its game greyed and the clock started; if it answers before the
    // drop, the game is enabled again.
    if (!pGame->m_bUnavailable && !alive) {
        pGame->m_bUnavailable = 1;
        pGame->m_uUnavailableSince = now;
    } else if (pGame->m_bUnavailable && alive) {
        pGame->m_bUnavailable = 0;
    } else if (full && pGame->m_bUnavailable && now - pGame->m_uUnavailableSince > kDropAfterMs) {
        // Only full passes get here, and the dots bring one every 5 s. A game lost at 10500 has
        // waited 4500 ms at the pass at 15000, which is not over 5000, so it goes at 20000.
        pGame->m_bHidden = 1;
    }
}

// The pointer leads into the vector and goes stale with the next push_back or erase, so use it at
// once and don't keep it.
WifiGamesAvailable::Row* WifiGamesAvailable::FindRow(const char* pName)
{
    for (Row& row : m_Rows)
        if (row.name == pName) return &row;
    return nullptr;
}

// The menu rows go first, while the entry with their pointers still exists. A name without a row
// changes nothing, so RebuildList may call this for hidden games that were never listed.
void WifiGamesAvailable::RemoveRow(const char* pName)
{
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    for (auto it = m_Rows.begin(); it != m_Rows.end(); ++it) {
        if (it->name != pName) continue;
        if (menu)
            for (const BaseMenuItem* window : {it->pBefore, static_cast<BaseMenuItem*>(it->pItem), it->pAfter})
                if (window) menu->RemoveRow(window);
        m_Rows.erase(it);
        return;
    }
}

// With custom at position 4, id 2 gives 2, while ids 4 and 100 both give 4.
uint32_t WifiGamesAvailable::OptionForScheme(uint32_t id) const
{
    const uint32_t custom = CustomPosition();
    return id < custom ? id : custom;
}

void WifiGamesAvailable::RebuildList(uint32_t now, bool full)
{
    // Once m_bLeaving is set the rows stay as they are until the manager is idle and the screen
    // closes.
    if (m_bLeaving || !m_pNet || !m_pListBox || !m_pListBox->m_pMenu) return;
    ScrolledMenu* menu = m_pListBox->m_pMenu;
    const bool peerToPeer = PeerToPeer();
    tNetFoundGame* games[kMaxFound] = {};
    uint32_t n = 0;
    // Null records are skipped and the rest packed to the front, so the first n entries are valid.
    // The cap of kMaxFound is the array's size.
    for (uint32_t i = 0, count = std::min(m_pNet->GetNumFoundGames(), kMaxFound); i < count; ++i)
        if (tNetFoundGame* game = m_pNet->GetFoundGame(i)) games[n++] = game;
    if (peerToPeer) {
        for (uint32_t i = 0; i < n; ++i) AgeRecord(games[i], now, full);
        // This sorts only the local pointers. The order decides which games get the limited
        // places; rows already in the menu are not moved, and new ones go to the end.
        std::stable_sort(games, games + n, [](tNetFoundGame* a, tNetFoundGame* b) { return CompareFoundGames(a, b) < 0; });
    }
    // A row whose record the session no longer lists goes.
    for (size_t r = m_Rows.size(); r-- > 0;) {
        const bool listed = std::any_of(games, games + n, [&](tNetFoundGame* g) { return m_Rows[r].name == g->GetName(); });
        // The name is copied because the erase in RemoveRow destroys or overwrites the string held
        // in the vector. Walking backwards keeps the indexes still to be visited valid.
        if (!listed) RemoveRow(std::string(m_Rows[r].name).c_str());
    }
    // The FindWindow test keeps a second empty rebuild from adding the notice twice.
    if (n == 0 && !peerToPeer && !menu->FindWindow(kNoneFound)) {
        menu->AddSpacer("pad", 73.0f);
        menu->AddTextItem(kNoneFound, "FEText.NoGamesFound", nullptr, kRowHeight);
    }
    uint32_t handled = 0;
    for (uint32_t i = 0; i < n && handled < kMaxShown; ++i) {
        tNetFoundGame* game = games[i];
        const char* name = game->GetName();
        if (game->m_bHidden) {
            // Hidden games are not counted in handled, so they take none of the kMaxShown places.
            RemoveRow(name);
            continue;
        }
        const bool enabled = !game->m_bUnavailable && !m_bJoining;
        if (Row* row = FindRow(name)) {
            if (row->pItem) row->pItem->m_bEnabled = enabled ? 1 : 0;
            ++handled;
            continue;
        }
        // A full menu turns away new rows only; the loop goes on so that games already listed
        // further down still get their enabled state updated.
        if (menu->GetItemCount() > kRowsBeforeFull) continue;
        const std::string rowId = RowId(name);
        Row row;
        row.name = name;
        row.pBefore = menu->AddSpacer(rowId.c_str(), kRowGap);
        const uint32_t option = OptionForScheme(game->GetSchemeId());
        row.pItem = menu->AddJoinGameItem(name, game->GetDescription(), m_pSchemeNames->GetStrings(),
                                          m_pSchemeNames->GetCount(), static_cast<int32_t>(option), nullptr, enabled,
                                          game->GetMaxPlayers(), m_pListBox->m_fWidth - 4.0f, kRowHeight, nullptr);
        row.pAfter = menu->AddSpacer(rowId.c_str(), kRowGap);
        if (row.pItem) {
            row.pItem->SetHotSpotCallback(JoinGameMenuItem::kJoinHotSpot, JoinAction::Make(this, row.pItem, &WifiGamesAvailable::OnJoinGame));
            row.pItem->SetHotSpotCallback(TextMenuItem::kBoxHotSpot,
                                          SchemeAction::Make(this, game->GetSchemeId(), &WifiGamesAvailable::OnShowScheme));
        }
        m_Rows.push_back(std::move(row));
        ++handled;
    }
    SetDefaultSelection(m_pListBox.get());
}

// ---- buttons

void WifiGamesAvailable::ShowRefreshButton(bool show)
{
    if (PeerToPeer()) return;
    if (!show) {
        SetForwardCallbackHighlighted(nullptr);
        return;
    }
    // Update calls this on every tick in the browse state. Returning while the button is already
    // there limits the rebuild below to the moment it appears.
    if (m_pForwardCallback && m_bForwardStyle) return;
    SetForwardCallbackHighlighted(Action::Make(this, &WifiGamesAvailable::OnRefresh));
    // The time is used only for aging, which online play skips, so 0 will do.
    RebuildList(0, true);
}

void WifiGamesAvailable::OnRefresh()
{
    // The menu and m_Rows are emptied together. Entries left in m_Rows would point at rows the
    // menu no longer has, and FindRow would keep those games from being added again.
    if (m_pListBox && m_pListBox->m_pMenu) m_pListBox->m_pMenu->Clear();
    m_Rows.clear();
    if (m_pNet) m_pNet->SearchForGames();
}

void WifiGamesAvailable::OnBack()
{
    m_bLeaving = 1;
    if (m_pNet) m_pNet->LeaveGame();
}

void WifiGamesAvailable::OnJoinGame(JoinGameMenuItem* pItem)
{
    if (!pItem) return;
    m_bJoining = 1;
    SaveStore* store = SaveStore::GetInstance();
    store->SetString("WiFiJoinedGameName", "Default Game", true);
    store->SetString("WiFiJoinedGameName", pItem->m_Text.c_str());
    const uint32_t option = static_cast<uint32_t>(std::max(pItem->m_nCurrent, 0));
    // The custom entry is stored as 100 rather than as its position, which shifts with the number
    // of schemes: with custom at 4, option 2 stores 2 and option 4 stores 100.
    if (SaveGameData* profile = Profile()) profile->SetCurrentSchemeIndex(option >= CustomPosition() ? kCustomScheme : option);
    if (!m_pNet || m_pNet->TestFlag(kNetworkIdle) || m_pNet->TestFlag(kNetworkBusy)) return;
    WifiJoin::ScreenStackPush(pItem->m_Id.c_str());
}

void WifiGamesAvailable::OnShowScheme(uint32_t id)
{
    const uint32_t position = OptionForScheme(id);
    const SaveGameData* profile = Profile();
    // The names were built from this same profile list, so a position below custom is also the
    // scheme's index in it. For custom, or without a profile, there is no scheme to read and the
    // constant text is shown as the help.
    const SchemeData* scheme = position < CustomPosition() && profile ? profile->m_Scheme[position] : nullptr;
    const XString help = scheme ? scheme->GetSchemeHelpNet() : XString(kSecret);
    const char* title = m_pSchemeNames ? m_pSchemeNames->GetString(position) : "";
    const QimPtr<FrontEndCallback> close = Action::Make(this, &WifiGamesAvailable::OnCloseScheme);
    // The texts are compared, not the scheme pointer, so a scheme whose own help equals the
    // constant gets the notice as well.
    if (std::strcmp(help.c_str(), kSecret) == 0) PopupConfirmWindow::ShowNotice("ShowScheme", title, help.c_str(), 0, this, close);
    else PopupConfirmWindow::ShowMessage("ShowScheme", title, help.c_str(), 0, this, close);
}

void WifiGamesAvailable::OnCloseScheme() { PopupWindow::Close("NoID", this); }
