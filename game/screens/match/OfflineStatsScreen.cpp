/*
 * Builds two pages of standings from the profile's teams and redraws a page from scratch whenever
 * its records change. A table row is not an object here: it is the set of items at the same height
 * in five side-by-side list boxes, so spacing has to agree between the columns. Init creates
 * titles and columns first; FillTable then clears the column menus, takes sorted rows from
 * BuildRows and hands the best of them to AddRow. The reset picture leads through a question popup
 * to OnConfirmResetLeague, which zeroes the league records, refills page 0 and stores a new start
 * date.
 */
#include "game/screens/match/OfflineStatsScreen.h"

#include <algorithm>
#include <cstdio>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/RankData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TextMan.h"
#include "game/screens/options/AutoSaveScreen.h"

QIM_DEFINE_GUID(CLSID_OfflineStatsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0xD4);

QIM_BEGIN_INTERFACE_MAP(OfflineStatsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(OfflineStatsScreen, BaseScreen, &CLSID_OfflineStatsScreen)

namespace {

using Action = GenericCallback::ZeroParam<OfflineStatsScreen>;
using ColumnAction = GenericCallback::OneParam<OfflineStatsScreen, uint32_t>;

constexpr uint8_t kSceneText = 23;
constexpr const char* kLeagueKey = "LeagueStartDate";
constexpr const char* kHistoryKey = "TeamHistoryStartDate";
// The fractions add up to 1, so the columns fill kTableWidth: 0.40 * 420 = 168 for the names and
// 0.15 * 420 = 63 for each count. ColumnAt relies on this to end at the right edge.
constexpr float kFractions[OfflineStatsScreen::kColumns] = {0.40f, 0.15f, 0.15f, 0.15f, 0.15f};
constexpr float kTextOffsets[OfflineStatsScreen::kColumns] = {-6.0f, -1.0f, -1.0f, -1.0f, 5.0f};
// The gap above the first row makes up for the different box heights in BuildColumns. An outer box
// is 150 high about y = 12, so its rows start at 12 + 75 - 40 = 47; an inner one is 170 high and
// gives 12 + 85 - 50 = 47. Change a height and its gap together, or the rows of neighbouring
// columns no longer line up.
constexpr float kFirstGaps[OfflineStatsScreen::kColumns] = {40.0f, 50.0f, 50.0f, 50.0f, 40.0f};
constexpr XMath::XColor4ub kColumnColours[OfflineStatsScreen::kColumns] = {
    {0, 80, 40, 255}, {5, 15, 61, 255}, {10, 10, 40, 255}, {5, 15, 61, 255}, {10, 10, 40, 255}};
constexpr int32_t kPieceMasks[OfflineStatsScreen::kColumns] = {0x15b, 0x81c0, 0x81c0, 0x181c0, 0x1b6};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBlueBorder = {14, 46, 251, 255};
constexpr XMath::XColor4ub kClear = {0, 0, 0, 0};
constexpr float kRowHeight = 17.0f;
struct HeaderInfo {
    StaticGraphics::Frame picture;
    const char* pTitle;
    const char* pInfo;
};
// Indexed by column, in the same order as the values in AddRow. Entry 0 is blank because the name
// column gets a text header instead of a picture.
const HeaderInfo kHeaders[OfflineStatsScreen::kColumns] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, " ", " "},
    {{0.0f, 64.0f, 63.0f, 63.0f}, "FEText.GamesWonTitle", "FEText.GamesWonInfo"},
    {{64.0f, 0.0f, 63.0f, 63.0f}, "FEText.GamesLostTitle", "FEText.GamesLostInfo"},
    {{0.0f, 0.0f, 63.0f, 63.0f}, "FEText.PellumsKilledTitle", "FEText.PellumsKilledInfo"},
    {{64.0f, 64.0f, 63.0f, 63.0f}, "FEText.PellumsLostTitle", "FEText.PellumsLostInfo"},
};
const StaticGraphics::Frame kResetFrame = {70.0f, 67.0f, 47.0f, 60.0f};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

// Empty when there is no game data manager or no profile, so callers can loop over the result
// without a check. Null entries are passed on; IsListed drops them.
std::vector<TeamData*> ProfileTeams()
{
    std::vector<TeamData*> teams;
    if (SaveGameData* profile = Profile())
        for (TeamData* team : profile->m_Team) teams.push_back(team);
    return teams;
}

// Both BuildRows and OnConfirmResetLeague filter with this, so a reset touches the same teams that
// can appear in the table.
bool IsListed(const TeamData* pTeam) { return pTeam && !pTeam->GetDefaultTeam() && pTeam->GetControl() == 0; }

// Lower case of ASCII letters only, whatever the locale.
std::string Lower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

OfflineStatsScreen::OfflineStatsScreen() { m_nLayout = -1; }

OfflineStatsScreen::~OfflineStatsScreen() = default;

void OfflineStatsScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_OfflineStatsScreen, "OfflineStatsScreen", true); }

uint32_t OfflineStatsScreen::Update(uint32_t now)
{
    BaseScreen::Update(now);
    return 20;
}

// ---- the table's rules

RankData* OfflineStatsScreen::PageRecord(TeamData* pTeam, uint32_t page)
{
    return pTeam ? (page == 0 ? pTeam->GetTotalMatchRank() : pTeam->GetDeathMatchRank()) : nullptr;
}

bool OfflineStatsScreen::Ranks(const Row& a, const Row& b)
{
    // The counts are unsigned, so the differences are taken in signed 64 bits: 2 won and 5 lost
    // must give -3, where a 32-bit unsigned subtraction would wrap to 4294967293 and put the team
    // on top.
    const int64_t games[2] = {int64_t{a.won} - int64_t{a.lost}, int64_t{b.won} - int64_t{b.lost}};
    if (games[0] != games[1]) return games[0] > games[1];
    const int64_t pellums[2] = {int64_t{a.killed} - int64_t{a.lostPellums}, int64_t{b.killed} - int64_t{b.lostPellums}};
    if (pellums[0] != pellums[1]) return pellums[0] > pellums[1];
    // Rows that also share a name, ignoring ASCII case, compare false both ways, as the sort
    // requires; stable_sort then leaves them in profile order.
    return Lower(a.name) < Lower(b.name);
}

std::vector<OfflineStatsScreen::Row> OfflineStatsScreen::BuildRows(const std::vector<TeamData*>& teams, uint32_t page)
{
    std::vector<Row> rows;
    for (TeamData* team : teams) {
        const RankData* rank = IsListed(team) ? PageRecord(team, page) : nullptr;
        if (!rank) continue;
        Row row;
        row.name = team->GetTeamName().c_str();
        row.won = rank->GetGamesWon();
        // A hand-edited profile may count more won and drawn games than played: none lost then.
        const uint64_t decided = uint64_t{rank->GetGamesWon()} + rank->GetGamesDrawn();
        // The record has no count of lost games, so it is derived: 10 played, 6 won and 3 drawn
        // leave 10 - 9 = 1. The comparison comes first because the unsigned subtraction would wrap
        // if decided were larger, and decided is summed in 64 bits so that two large counts cannot
        // overflow.
        row.lost = decided >= rank->GetGamesPlayed() ? 0 : static_cast<uint32_t>(rank->GetGamesPlayed() - decided);
        row.killed = rank->GetPellumsKilled();
        row.lostPellums = rank->GetPellumsLost();
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), Ranks);
    return rows;
}

OfflineStatsScreen::Column OfflineStatsScreen::ColumnAt(uint32_t column)
{
    float start = -kTableWidth / 2.0f;
    for (uint32_t i = 0; i < column; ++i) start += kFractions[i] * kTableWidth;
    const float w = kFractions[column] * kTableWidth;
    const bool outer = column == 0 || column == kColumns - 1;
    const float b = outer ? w + 10.0f : w;
    const float centre = start + b / 2.0f - (column == kColumns - 1 ? 10.0f : 0.0f);
    return {centre, b - 7.5f, w - 7.5f, start + w / 2.0f};
}

// ---- activation

void OfflineStatsScreen::Init()
{
    BaseScreen::Init();
    SaveStore* store = SaveStore::GetInstance();
    const std::string today = GetLocalDateString();
    store->SetString(kLeagueKey, today.c_str(), true);
    store->SetString(kHistoryKey, today.c_str(), true);
    // The title box has to be built before its date is shown, since ShowStartDate writes into the
    // item that BuildTitle leaves in m_pStartDate. The date is read back from the store, so the
    // page shows what is kept there, not simply today.
    BuildTitle(0, "FEText.CurrentLeagueTitle");
    ShowStartDate(0, store->GetString(kLeagueKey));
    BuildTitle(1, "FEText.TeamHistoryTitle");
    ShowStartDate(1, store->GetString(kHistoryKey));
    // The columns come first because FillTable puts its rows into their menus and skips a column
    // that does not exist.
    for (uint32_t page = 0; page < kPages; ++page) {
        BuildColumns(page);
        FillTable(page);
    }
    // Placed on page 0 alone: the history page offers no reset.
    m_pResetButton = AddGraphic(0, "ResetLeagueButton", "feButtons", 128, 128, &kResetFrame, 1, 0, {234.0f, -117.0f, 0.0f},
                                33.0f, 40.0f, 10, kSceneText);
    if (m_pResetButton) m_pResetButton->SetCrossCallback(Action::Make(this, &OfflineStatsScreen::OnResetLeague));
    SetBackCallback(Action::Make(this, &OfflineStatsScreen::OnBack));
}

void OfflineStatsScreen::BuildTitle(uint32_t page, const char* pTitleKey)
{
    QimPtr<ListBox> box = AddListBox(static_cast<int32_t>(page), "TitleListBox", 0.0f, 119.0f, 0.0f, 390.0f, 55.0f,
                                     {50, 156, 253, 255}, {66, 214, 255, 255}, kBlueBorder, 1, 0);
    // Without a box the page's title and date pointers stay null, which ShowStartDate checks.
    if (!box || !box->m_pMenu) return;
    box->SetBackgroundVisible(false);
    m_pTitle[page] = box->m_pMenu->AddTextItemSized("Title", pTitleKey, nullptr, 22.0f, 390.0f - 30.0f);
    box->m_pMenu->AddSpacer("Padding", 2.0f);
    m_pStartDate[page] = box->m_pMenu->AddTextItemSized("StartDate", " ", nullptr, 18.0f, 390.0f - 30.0f);
}

void OfflineStatsScreen::ShowStartDate(uint32_t page, const std::string& date)
{
    // An empty date leaves the blank placeholder from BuildTitle in place instead of a sentence
    // with a hole in it.
    if (!m_pStartDate[page] || date.empty()) return;
    // Without a text manager the key itself serves as the text, here and in OnResetLeague.
    const XString text = g_pTextMan ? g_pTextMan->GetText("FEText.LeagueStarted") : XString("FEText.LeagueStarted");
    m_pStartDate[page]->SetDisplayText(TextMan::ReplaceParam(text.c_str(), "Date", date.c_str()).c_str());
}

void OfflineStatsScreen::BuildColumns(uint32_t page)
{
    const int32_t p = static_cast<int32_t>(page);
    for (uint32_t i = 0; i < kColumns; ++i) {
        const Column c = ColumnAt(i);
        const bool outer = i == 0 || i == kColumns - 1;
        m_pColumns[page][i] = AddListBox(p, "ListBox", c.centre, 12.0f, 0.0f, c.boxWidth, outer ? 150.0f : 170.0f,
                                         kColumnColours[i], kWhite, kBlueBorder, 1, 0);
        if (m_pColumns[page][i]) m_pColumns[page][i]->SetPieceMask(kPieceMasks[i]);
        if (i == 0) {
            // The x of -126 is ColumnAt(0).header written out (-210 + 168 / 2); it has to follow
            // any change to the table width or the first fraction.
            AddStaticTextSized(p, "ColumnHeaderTilke", "FE.Text.TeamName", {-126.0f, 63.0f, 0.0f}, 0, 1, kSceneText, 0,
                               18.0f, 0.0f, c.textWidth);
            continue;
        }
        QimPtr<StaticGraphics> icon = AddGraphic(p, "ColumnHeaderIcon", "febuttonsmore", 128, 256, &kHeaders[i].picture, 1,
                                                 0, {c.header, 65.0f, 0.0f}, 36.0f, 36.0f, 0, kSceneText);
        // The column number is bound into the callback, so one handler serves the four pictures
        // and receives 1 to 4.
        if (icon) icon->SetCrossCallback(ColumnAction::Make(this, i, &OfflineStatsScreen::OnShowColumnHelp));
    }
    // An outline round the whole table: 414 wide, it reaches 207 to either side, just past the
    // outer column edges at 206.25. Its other two colours are fully transparent, so the columns
    // stay visible.
    AddListBox(p, "ListBox", 0.0f, 12.0f, 0.0f, 414.0f, 149.0f, kClear, kClear, kBlueBorder, 1, 0);
}

void OfflineStatsScreen::FillTable(uint32_t page)
{
    // Goes together with clearing the menus: AddRow takes a count of 0 as the sign to add the top
    // gaps, and numbers the teams from it. Left at 5, a refill would start at "6." without its
    // gap.
    m_uRowCount[page] = 0;
    for (const QimPtr<ListBox>& box : m_pColumns[page])
        if (box && box->m_pMenu) box->m_pMenu->Clear();
    const std::vector<Row> rows = BuildRows(ProfileTeams(), page);
    // The cut to kShown comes after BuildRows has sorted every listed team, so the best ones
    // remain and not the first in the profile.
    for (size_t n = 0; n < rows.size() && n < kShown; ++n) AddRow(page, rows[n]);
}

void OfflineStatsScreen::AddRow(uint32_t page, const Row& row)
{
    // Done with the first row and not in FillTable, so a page without teams gets no spacers.
    if (m_uRowCount[page] == 0)
        for (uint32_t i = 0; i < kColumns; ++i)
            if (ListBox* box = m_pColumns[page][i].get(); box && box->m_pMenu) box->m_pMenu->AddSpacer("ColumnPadding", kFirstGaps[i]);
    // Incremented before use, so the first team is numbered 1.
    const uint32_t n = ++m_uRowCount[page];
    // Slot 0 is a filler that keeps the indices equal to the column numbers; the name column
    // prints the name instead.
    const uint32_t values[kColumns] = {0, row.won, row.lost, row.killed, row.lostPellums};
    for (uint32_t i = 0; i < kColumns; ++i) {
        ListBox* box = m_pColumns[page][i].get();
        if (!box || !box->m_pMenu) continue;
        ScrolledMenu* menu = box->m_pMenu;
        const float width = ColumnAt(i).textWidth - 10.0f;
        // Every column adds the same 3 of padding and kRowHeight of 17 per row, 20 in all, which
        // keeps a team's five items level.
        menu->AddSpacer("Padding", 3.0f);
        // Large enough for the longest label, "4294967295. ", which takes 12 characters and the
        // terminator.
        char text[24];
        if (i == 0) {
            std::snprintf(text, sizeof(text), "%u. ", n);
            if (EditMenuItem* item = menu->AddEditItemSized("TeamColumnText", text, row.name.c_str(), nullptr, width, kRowHeight,
                                                            0.18f, 0.82f)) {
                item->m_fLabelOffset = kTextOffsets[i];
                item->m_iJustification = 4;
            }
            continue;
        }
        std::snprintf(text, sizeof(text), "%u", values[i]);
        if (TextMenuItem* item = menu->AddTextItemSized("ColumnText", text, nullptr, kRowHeight, width))
            item->m_fLabelOffset = kTextOffsets[i];
    }
}

// ---- callbacks

void OfflineStatsScreen::OnBack()
{
    // Going back first takes this screen's record off the stack, so the autosave screen is pushed
    // over the screen below and does not return here.
    Back();
    AutoSaveScreen::ScreenStackPush();
}

// Changes nothing by itself; the records are touched only from the confirm callback.
void OfflineStatsScreen::OnResetLeague()
{
    const XString text = g_pTextMan ? g_pTextMan->GetText("FEText.RestartLeague") : XString("FEText.RestartLeague");
    PopupConfirmWindow::ShowQuestion("ConfirmResetLeagueStats", text.c_str(), 0, this,
                                     Action::Make(this, &OfflineStatsScreen::OnConfirmResetLeague),
                                     Action::Make(this, &OfflineStatsScreen::OnClosePopup), true);
}

void OfflineStatsScreen::OnConfirmResetLeague()
{
    // Covers all listed teams, including those below the five shown. PageRecord with page 0 picks
    // the total-match record, so the death-match record behind the history page keeps its counts.
    for (TeamData* team : ProfileTeams()) {
        RankData* rank = IsListed(team) ? PageRecord(team, 0) : nullptr;
        if (!rank) continue;
        rank->SetPellumsLost(0);
        rank->SetPellumsKilled(0);
        rank->SetGamesDrawn(0);
        rank->SetGamesWon(0);
        rank->SetGamesPlayed(0);
        rank->SetRankPoints(0);
    }
    // Must follow the zeroing, as the rows are read from the records again. With all counts at 0
    // the teams now come out in order of name.
    FillTable(0);
    const std::string today = GetLocalDateString();
    SaveStore::GetInstance()->SetString(kLeagueKey, today.c_str());
    ShowStartDate(0, today);
}

// Shared by the question's second callback and the column help message.
void OfflineStatsScreen::OnClosePopup() { PopupWindow::Close("NoID", this); }

void OfflineStatsScreen::OnShowColumnHelp(uint32_t column)
{
    // Guards the index into kHeaders.
    if (column >= kColumns) return;
    PopupConfirmWindow::ShowMessage("ShowHelp", kHeaders[column].pTitle, kHeaders[column].pInfo, 0, this,
                                    Action::Make(this, &OfflineStatsScreen::OnClosePopup));
}
