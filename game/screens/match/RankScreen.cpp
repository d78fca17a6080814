/*
 * Shows the record of one chosen team as disabled rows and turns a record into a rank name through
 * a threshold table. Init copies the statistics rows and callbacks from the top stack record,
 * builds the window and lets BuildChooser add the team menu, whose callback is RefreshRows.
 * RefreshRows lists the teams again, removes the old rows and adds new ones from GetRecord.
 * m_nSelectedTeam is a position in m_Teams, not a team number, so it has to be translated before
 * any team lookup. The copied rows and callbacks are not used here, just passed on by OnContinue.
 */
#include "game/screens/match/RankScreen.h"

#include <cstdio>
#include <iterator>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/StaticText.h"
#include "game/data/GameData.h"
#include "game/data/RankData.h"
#include "game/data/TeamData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/match/MatchLink.h"
#include "game/screens/match/StatsScreen.h"
#include "net/NetworkMan.h"
#include "net/session/tNetPlayer.h"

QIM_DEFINE_GUID(CLSID_RankScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x25);

QIM_BEGIN_INTERFACE_MAP(RankScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(RankScreen, BaseScreen, &CLSID_RankScreen)

namespace {

using Action = GenericCallback::ZeroParam<RankScreen>;

struct Rank {
    uint8_t threshold;
    const char* pKey;
};
// Thresholds must rise from entry to entry and start at 0, because GetRankNameKey searches from
// the top and takes the first that fits. They are held in 8 bits, so none can exceed 255.
constexpr Rank kRankTable[RankScreen::kRanks] = {
    {0, "Rank.AbsoluteBeginner"},   {1, "Rank.Beginner"},          {5, "Rank.FledglingPellumer"},
    {10, "Rank.Inexperienced"},     {15, "Rank.Rookie"},           {25, "Rank.Novice"},
    {30, "Rank.GreenPellumer"},     {35, "Rank.AveragePellumer"},  {40, "Rank.Reasonable"},
    {45, "Rank.AboveAverage"},      {50, "Rank.FairlyCompetent"},  {55, "Rank.Competent"},
    {60, "Rank.CapablePellumer"},   {65, "Rank.HighlyCompetent"},  {70, "Rank.AdeptPellumer"},
    {75, "Rank.VeteranPellumer"},   {80, "Rank.ExpertPellumer"},   {85, "Rank.SpecialistPellumer"},
    {90, "Rank.MasterPellumer"},    {95, "Rank.Distinguished"},    {100, "Rank.HighlyDistinguished"},
    {110, "Rank.General"},          {120, "Rank.Major"},           {130, "Rank.FieldMarshall"},
    {140, "Rank.Hero"},             {150, "Rank.SuperHero"},       {160, "Rank.SuperStar"},
    {170, "Rank.Elite"},            {190, "Rank.CorvaneCream"},    {220, "Rank.CorvaneElite"},
};

constexpr float kBoxWidth = 370.0f;
constexpr uint8_t kSceneText = 23;
// A player who has left the network match.
constexpr const char* kDepartedName = "Punch in the Crotch";

struct Row {
    const char* pId;
    const char* pLabelKey;
};
// The first five follow the order of the values in RefreshRows, and the rank comes last because it
// is text. The ids are also what RefreshRows removes the old rows by.
constexpr Row kRows[] = {{"GamesWon", "Text.GamesWon"},         {"GamesLost", "Text.GamesLost"},
                         {"GamesDrawn", "Text.GamesDrawn"},     {"PellumsKilled", "Text.PellumsKilled"},
                         {"PellumsLost", "Text.PellumsLost"},   {"Rank", "Text.Rank"}};

GameData* Game() { return g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr; }

// Goes from team to player id through the team logic, then from id to player through the network
// manager. Null if either is absent or the id is negative; ListTeams then shows the departed name.
const tNetPlayer* NetPlayerOfTeam(uint32_t team)
{
    const TeamLogic* logic = TeamLogic::GetInstance();
    const NetworkMan* net = NetworkMan::GetInstance();
    const int32_t id = logic ? logic->GetTeamPlayerId(team) : -1;
    return net && id >= 0 ? net->GetPlayerById(static_cast<uint32_t>(id)) : nullptr;
}

}  // namespace

RankScreen::RankScreen() { m_nLayout = -1; }

RankScreen::~RankScreen()
{
    // Clears the pointer only if it is still this screen's, so that destroying an old screen does
    // not unregister a newer one that has been through Init.
    if (s_pInstance == this) s_pInstance = nullptr;
}

const char* RankScreen::GetRankNameKey(int32_t gamesWon, int32_t gamesDrawn)
{
    // In 64 bits: no record of 32-bit counts overflows the score.
    const int64_t score = 2 * static_cast<int64_t>(gamesWon) + gamesDrawn;
    // 12 won and 3 drawn score 27: the search passes 30 and stops at 25, "Rank.Novice". It ends at
    // entry 1, which keeps the unsigned n from wrapping; a score below 1, even a negative one,
    // falls through to entry 0.
    for (uint32_t n = kRanks - 1; n >= 1; --n)
        if (kRankTable[n].threshold <= score) return kRankTable[n].pKey;
    return kRankTable[0].pKey;
}

RankScreen::Record RankScreen::GetRecord(uint32_t team)
{
    const GameData* game = Game();
    const TeamData* data = game && team < game->m_Team.GetCount() ? game->m_Team[team] : nullptr;
    const RankData* rank = data ? data->GetDeathMatchRank() : nullptr;
    Record r;
    // An open network match goes to the match link even if the team has a record of its own. So
    // does a local team without one. When the link is absent or the team number is too high for
    // it, the counts stay 0.
    if (rank && !NetworkMan::IsMatchOpen()) {
        r = {rank->GetGamesPlayed(), rank->GetGamesWon(), rank->GetGamesDrawn(), rank->GetPellumsKilled(),
             rank->GetPellumsLost()};
    } else if (g_pMatchLink && team < MatchLink::kMaxNetPlayers) {
        const MatchLink::TeamStats& s = g_pMatchLink->m_TeamStats[team];
        // Filled by position, so the order must match Record's fields: uLosses lands in lost,
        // which counts creatures, not games.
        r = {s.uRoundsPlayed, s.uWins, s.uDraws, s.uKills, s.uLosses};
    }
    return r;
}

void RankScreen::Init()
{
    s_pInstance = this;
    // Kept as members because OnContinue needs them later. Without a record there are no rows and
    // the callbacks stay null.
    if (const StatsRecord* record = StatsRecord::FindTop("RankScreen")) {
        m_Rows = record->rows;
        for (uint32_t i = 0; i < StatsRecord::kCallbacks; ++i) m_pCallbacks[i] = record->pCallbacks[i];
    }
    m_nLayout = -1;
    BaseScreen::Init();
    m_nSelectedTeam = 0;
    m_pListBox = AddListBox(-1, "RankWindow", 0.0f, 0.0f, 0.0f, kBoxWidth, 210.0f, FrontEndPalette[0],
                            FrontEndPalette[2], FrontEndPalette[1], 1, -1);
    BuildChooser();
    m_pContinue = StaticText::Create("Continue", "Text.ContinueReal", {0.0f, -65.0f, 0.0f}, 1, 0, m_pListBox.get(),
                                     kSceneText, 0, 10.0f, 0.0f);
    if (m_pContinue) {
        m_pContinue->SetCrossCallback(Action::Make(this, &RankScreen::OnContinue));
        m_pContinue->SetUpCallback(Action::Make(this, &RankScreen::OnUpFromContinue));
        // Continue has the highlight at the start; the up callback leads from it to the team menu.
        m_pContinue->Highlight();
    }
    if (m_pListBox) m_pListBox->SetDownCallback(Action::Make(this, &RankScreen::OnDownFromList));
    if (m_pListBox) m_pListBox->SetSize(kBoxWidth, 160.0f);
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
}

void RankScreen::ListTeams()
{
    m_Teams.clear();
    m_Names.clear();
    const GameData* game = Game();
    const bool network = NetworkMan::IsMatchOpen();
    for (uint32_t t = 0; game && t < game->m_Team.GetCount(); ++t) {
        const TeamData* team = game->m_Team[t];
        if (!team || team->GetControl() != 0) continue;
        // m_Teams and m_Names grow by one entry each per listed team, so one position serves both.
        // That is why a player who has left still gets a name.
        m_Teams.push_back(t);
        if (!network) {
            m_Names.push_back(team->GetTeamName());
            continue;
        }
        const tNetPlayer* player = NetPlayerOfTeam(t);
        m_Names.emplace_back(player ? player->GetDisplayName() : kDepartedName);
    }
}

void RankScreen::BuildChooser()
{
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    if (!menu) return;
    menu->Clear();
    ListTeams();
    std::vector<const char*> names;
    for (const XString& n : m_Names) names.push_back(n.c_str());
    const QimPtr<FrontEndCallback> refresh = Action::Make(this, &RankScreen::RefreshRows);
    menu->AddOptionItem("Team", "Text.Team", names.data(), static_cast<uint32_t>(names.size()), &m_nSelectedTeam,
                        nullptr, refresh, kBoxWidth, 10.0f, 0.4f, 0.45f, 1.0f, 0);
    // Fills the rows for the initial choice; later changes arrive through the refresh callback.
    RefreshRows();
}

void RankScreen::RefreshRows()
{
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    if (!menu) return;
    ListTeams();
    // Removal comes before the test for an empty list, so no rows of an earlier team stay behind
    // when nothing is listed.
    for (const Row& row : kRows) menu->RemoveItem(row.pId);
    // Without a human-controlled team there is nothing to show.
    if (m_Teams.empty()) return;
    // The list may have become shorter since the choice was made: position 3 with two teams left
    // becomes 1. A negative position also goes to the last team.
    if (m_nSelectedTeam < 0 || static_cast<size_t>(m_nSelectedTeam) >= m_Teams.size())
        m_nSelectedTeam = static_cast<int32_t>(m_Teams.size()) - 1;
    const uint32_t team = m_Teams[static_cast<size_t>(m_nSelectedTeam)];
    const Record r = GetRecord(team);
    // Lost games are what the record leaves; a record that counts more results than games
    // (an edited profile) loses none.
    const uint64_t results = static_cast<uint64_t>(r.won) + r.drawn;
    // 10 played, 4 won and 3 drawn leave 3 lost. This is not r.lost, which counts creatures.
    const uint32_t lost = r.played > results ? static_cast<uint32_t>(r.played - results) : 0;
    const char* rankKey = GetRankNameKey(static_cast<int32_t>(r.won), static_cast<int32_t>(r.drawn));
    const XString rank = g_pTextMan ? g_pTextMan->GetText(rankKey) : XString(rankKey);
    // The manager needs no check here: m_Teams has entries only if ListTeams reached the game data
    // through it.
    const XMath::XColor4ub colour = g_pGameDataMan->GetTeamColour(team);
    const uint32_t values[] = {r.won, lost, r.drawn, r.killed, r.lost};
    char text[16];
    for (uint32_t i = 0; i < std::size(kRows); ++i) {
        // There are five numbers for six rows; the last index has no value and takes the rank's
        // name below.
        if (i < std::size(values)) std::snprintf(text, sizeof text, "%u", values[i]);
        EditMenuItem* item = menu->AddEditItem(kRows[i].pId, kRows[i].pLabelKey,
                                               i < std::size(values) ? text : rank.c_str(), nullptr, 320.0f, 15.0f);
        if (!item) continue;
        // Disabling makes the row read-only and brings in the disabled colour, which is why the
        // team's colour is set there.
        item->m_bEnabled = 0;
        item->m_DisabledColour = colour;
    }
}

void RankScreen::OnUpFromContinue()
{
    if (m_pListBox) SetDefaultSelection(m_pListBox->m_pMenu);
}

void RankScreen::OnDownFromList()
{
    if (!m_pContinue) return;
    // Clears the page first, so the menu and Continue are not highlighted together.
    if (BaseWindow* page = m_pListBox ? m_pListBox->GetParentWindow() : nullptr) page->UnhighlightAll();
    m_pContinue->Highlight();
}

void RankScreen::OnContinue()
{
    StatsScreen::ScreenStackPush(m_Rows.data(), static_cast<uint32_t>(m_Rows.size()),
                                 m_pCallbacks[StatsRecord::kNextRound], m_pCallbacks[StatsRecord::kPlayAgain],
                                 m_pCallbacks[StatsRecord::kQuit]);
}

void RankScreen::Shutdown()
{
    // Done before the base shuts down, so GetInstance no longer returns a screen that is being
    // taken apart.
    if (s_pInstance == this) s_pInstance = nullptr;
    BaseScreen::Shutdown();
}
