/*
 * Builds the window shown after a round: a headline, one line of won rounds per team or alliance,
 * the wins required and a Continue label, with up to four figures beside them. Init does the whole
 * layout in one pass. DecideResult must run first, because it fills the headline text, its colour
 * and the winner and loser lists that AddModels and the headline then read. When those lists stay
 * empty, the figures are posed as for a draw. After that Update only ticks the figures, until
 * OnContinue pushes the statistics screen and Shutdown undoes what Init registered.
 */
#include "game/screens/match/ResultsScreen.h"

#include <cstdio>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/LimitedSizeText.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/data/GameData.h"
#include "game/data/SchemeData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/screens/match/StatsScreen.h"
#include "net/NetworkMan.h"
#include "net/session/tNetPlayer.h"

QIM_DEFINE_GUID(CLSID_ResultsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x26);

QIM_BEGIN_INTERFACE_MAP(ResultsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ResultsScreen, BaseScreen, &CLSID_ResultsScreen)

namespace {

using Action = GenericCallback::ZeroParam<ResultsScreen>;

constexpr float kPi = 3.14159265f;
constexpr uint8_t kSceneText = 23;
constexpr uint8_t kSceneModels = 25;
constexpr XMath::XColor4ub kWindowColour = {25, 78, 128, 255};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBlack = {0, 0, 0, 255};
constexpr float kLineStep = 20.0f;
constexpr float kLineX = 102.5f;
constexpr float kNameWidth = 179.0f;
constexpr float kLineSize = 20.0f;
// The alliance names, by allied group.
constexpr const char* kAllianceKeys[TeamLogic::kMaxTeams] = {"FEText.RedTeam", "FEText.BueTeam", "FEText.GreenTeam",
                                                             "FEText.YellowTeam"};

// The places of a group of g models, left of the window (the right group mirrors dx).
struct GroupPlace {
    float dx, y;
};
// The first index is the group size less one, the second the figure within the group. Two figures
// use dx 10 and -8, which AddModels turns into x -170 and -152 on the left, 170 and 152 on the
// right.
constexpr GroupPlace kGroupPlaces[ResultsScreen::kMaxModels][ResultsScreen::kMaxModels] = {
    {{0.0f, -11.0f}},
    {{10.0f, -2.0f}, {-8.0f, -16.0f}},
    {{-20.0f, 1.0f}, {20.0f, -11.0f}, {-4.0f, -26.0f}},
    {{0.0f, -11.0f}, {0.0f, -11.0f}, {0.0f, -11.0f}, {0.0f, -11.0f}},
};

// Without a text manager the key itself is shown, so a label is still there to be seen.
XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

}  // namespace

ResultsScreen::ResultsScreen() { m_bScreenButtonsEnabled = 0; }

ResultsScreen::~ResultsScreen()
{
    // Cleared only when it still points here, so that the end of an older screen does not wipe out
    // a newer one's registration.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void ResultsScreen::Init()
{
    s_pInstance = this;
    // The rows and callbacks are copied out of the record, so the screen no longer depends on it
    // afterwards. Without a record both stay empty and the window is still built.
    if (const StatsRecord* record = StatsRecord::FindTop("ResultsScreen")) {
        m_Rows = record->rows;
        for (uint32_t i = 0; i < StatsRecord::kCallbacks; ++i) m_pCallbacks[i] = record->pCallbacks[i];
    }
    m_nLayout = -1;
    BaseScreen::Init();
    if (m_pPageRoot) m_pPageRoot->m_bSelectable = 0;

    const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const uint32_t teams = game ? game->m_Team.GetCount() : 0;
    const TeamLogic* logic = TeamLogic::GetInstance();
    const bool alliances = logic && logic->HasSharedAlliance();
    // The number of lines sets the window's height, so it has to count the same things the loops
    // below list: alliances when some teams share one, else teams.
    const uint32_t lines = alliances ? logic->GetNumAlliances() : teams;

    m_pWindow = WindowBox::Create("ResultsWindow", 0.0f, 15.0f, 0.0f, "Text.Results", kWidth, 130.0f, kWindowColour,
                                  FrontEndPalette[2], FrontEndPalette[1], m_pPageRoot.get(), 24.0f);
    // Every y below is measured from the window's middle, hence the halves of this height. Two
    // lines give 185: the headline stands at 72.5, the lines at 27.5 and 7.5, the required wins at
    // -22.5 and Continue at -72.5.
    m_fHeight = 145.0f + kLineStep * static_cast<float>(lines);
    DecideResult(teams);
    AddModels(teams);

    m_pHeadline = AddText(m_ResultText, {0.0f, m_fHeight / 2.0f - 20.0f, 0.0f}, 425.0f, 24.0f, 0, m_HeadlineColour);

    float y = m_fHeight / 2.0f - 65.0f;
    char count[16];
    if (alliances) {
        for (uint32_t a = 0; a < TeamLogic::kMaxTeams; ++a) {
            bool member = false;
            uint32_t wins = 0;
            // The wins are overwritten, not added up: an alliance shows the count of its last
            // member in team order. An allied group without a member gets no line and takes no
            // room.
            for (uint32_t t = 0; t < teams; ++t)
                if (logic->GetAlliedGroup(t) == a) member = true, wins = StatsScreen::GetRoundWins(t);
            if (!member) continue;
            std::snprintf(count, sizeof count, "%u", wins);
            AddLine(Text(kAllianceKeys[a]), count, GameDataMan::GetTeamColourTable()[a], y);
            y -= kLineStep;
        }
    } else {
        const bool network = logic && NetworkMan::IsMatchOpen();
        for (uint32_t t = 0; t < teams; ++t) {
            XString name = g_pGameDataMan->GetTeamName(t);
            // In a network match the player's name stands in for the team's, and a team without a
            // player is left out without moving y.
            if (network) {
                const tNetPlayer* player = logic->GetTeamNetPlayer(t);
                if (!player) continue;
                name = player->GetDisplayName();
            }
            std::snprintf(count, sizeof count, "%u", StatsScreen::GetRoundWins(t));
            AddLine(name, count, g_pGameDataMan->GetTeamColour(t), y);
            y -= kLineStep;
        }
    }
    const SchemeData* scheme = g_pGameDataMan ? g_pGameDataMan->GetCurrentScheme() : nullptr;
    // Only the low byte of the setting is shown, and 0 when there is no scheme.
    std::snprintf(count, sizeof count, "%d", scheme ? static_cast<int>(scheme->GetRoundsToWin() & 0xFF) : 0);
    AddLine(Text("Number_Wins_Required"), count, kWhite, y - 10.0f);

    m_pContinue = StaticText::Create("Continue", "Text.ContinueReal", {202.5f, 20.0f - m_fHeight / 2.0f, 0.0f}, 1,
                                     kTextAlignRightFlag, m_pWindow.get(), kSceneText, 0, 24.0f, 0.0f);
    if (m_pContinue) {
        m_pContinue->SetCrossCallback(Action::Make(this, &ResultsScreen::OnContinue));
        m_pContinue->Highlight();
    }
    // The box was created 130 high and gets its real height here, once everything has been placed
    // by m_fHeight.
    if (m_pWindow) m_pWindow->SetSize(kWidth, m_fHeight);
    if (g_pFlowLink) {
        // The flag records that this screen raised the count, so that Shutdown lowers it once and
        // only if it was raised.
        ++g_pFlowLink->m_nOverlayCount;
        m_bMenuOpened = 1;
    }
}

// Fills m_ResultText, m_HeadlineColour, m_Winners and m_Losers. Each early return leaves both
// lists empty, which AddModels takes as a draw, and the headline white.
void ResultsScreen::DecideResult(uint32_t teams)
{
    const XString headline = Text(StatsScreen::IsMatchOver() ? "Text.MatchWinner" : "Text.RoundWinner");
    m_ResultText = "Error";
    m_HeadlineColour = kWhite;
    TeamLogic* logic = TeamLogic::GetInstance();
    if (!logic) return;
    // Anything but exactly one living alliance is a draw, so nobody left alive counts as one too.
    if (logic->GetLivingAlliances() != 1) {
        m_ResultText = Text("Text.Draw");
        return;
    }
    // The status is brought up to date before the winner is asked for. The index is then checked
    // against the team count, since it is used below to look up names and colours.
    logic->UpdateTeamStatus();
    const int32_t w = logic->GetWinner();
    if (w < 0 || static_cast<uint32_t>(w) >= teams) {
        m_ResultText = "Error. No winning team yet only one team left.";
        return;
    }
    const uint32_t winner = static_cast<uint32_t>(w);
    XString name;
    if (logic->HasSharedAlliance()) {
        const uint32_t a = logic->GetAlliedGroup(winner);
        if (a < TeamLogic::kMaxTeams) {
            name = Text(kAllianceKeys[a]);
            m_HeadlineColour = GameDataMan::GetTeamColourTable()[a];
        }
        // Every team of the winning group is a winner, including members that are no longer alive.
        // Groups 0, 1, 0 with team 2 winning give winners 0 and 2 and loser 1.
        for (uint32_t t = 0; t < teams; ++t) (logic->GetAlliedGroup(t) == a ? m_Winners : m_Losers).push_back(t);
    } else {
        name = g_pGameDataMan->GetTeamName(winner);
        m_HeadlineColour = g_pGameDataMan->GetTeamColour(winner);
        for (uint32_t t = 0; t < teams; ++t) (t == winner ? m_Winners : m_Losers).push_back(t);
    }
    // In a network match the player's display name replaces the team or alliance name chosen
    // above. The colour already set stays, even when no player is found and the draw text is used.
    if (NetworkMan::IsMatchOpen()) {
        const tNetPlayer* player = logic->GetTeamNetPlayer(winner);
        m_ResultText = player ? TextMan::ReplaceParam(headline.c_str(), "TeamName", player->GetDisplayName())
                              : (g_pTextMan ? g_pTextMan->FindText("Text.Draw") : XString());
    } else {
        m_ResultText = TextMan::ReplaceParam(headline.c_str(), "TeamName", name.c_str());
    }
}

// Splits the teams into a left and a right group and places each one. It reads the lists
// DecideResult filled, so it has to come after it.
void ResultsScreen::AddModels(uint32_t teams)
{
    std::vector<uint32_t> left, right;
    uint32_t kind = 2;
    if (!m_Winners.empty()) {
        kind = 0;
        for (uint32_t t : m_Winners)
            if (left.size() < kMaxModels) left.push_back(t);
        // Winners take their places first and losers get what remains of the four: one winner and
        // three losers make 1 and 3, while four winners leave the right side empty.
        for (uint32_t t : m_Losers)
            if (left.size() + right.size() < kMaxModels) right.push_back(t);
    } else {
        // In a draw up to two teams stand one to a side. Three teams make 2 on the left and 1 on
        // the right, four make 2 and 2.
        const uint32_t first = teams <= 2 ? 1 : 2;
        for (uint32_t t = 0; t < teams && t < kMaxModels; ++t) (t < first ? left : right).push_back(t);
    }
    for (uint32_t side = 0; side < 2; ++side) {
        const std::vector<uint32_t>& group = side == 0 ? left : right;
        for (uint32_t i = 0; i < group.size(); ++i) {
            // The loop body runs only for a group with at least one figure, so the size less one
            // cannot wrap below zero.
            const GroupPlace& place = kGroupPlaces[group.size() - 1][i];
            const float x = side == 0 ? -160.0f - place.dx : 160.0f + place.dx;
            AddModel(group[i], side == 0 ? kind : (kind == 0 ? 1 : 2), {x, place.y, 0.0f}, side == 0);
        }
    }
}

void ResultsScreen::AddModel(uint32_t team, uint32_t kind, const XMath::XVector3f& position, bool left)
{
    if (m_uModelCount >= kMaxModels) return;
    // The slot is counted before the model is made, so Update and Release reach it whatever Make
    // managed to load.
    ResultsPellum& model = m_Models[m_uModelCount++];
    const TeamLogic* logic = TeamLogic::GetInstance();
    model.Make(this, m_pWindow ? m_pWindow->GetMeshNode() : nullptr, kSceneModels, position,
               {0.0f, left ? kPi : 0.0f, 0.0f}, logic ? static_cast<int32_t>(team) : -1);
    if (kind == 0) {
        static const char* const kWin[ResultsPellum::kClips] = {"Win", "Win", "Win", "Win", "Win", "Win"};
        model.SetClips(kWin);
        const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
        const uint32_t dance = game && team < game->m_Team.GetCount() && game->m_Team[team]
                                   ? game->m_Team[team]->GetVictoryDance()
                                   : 0;
        // The dance has already replaced the "Win" clips here. For a dance that starts still, clip
        // 0 becomes the stance and clips 1 and 2 the taunt, while the other three keep the dance.
        if (model.SetVictoryDance(dance) && ResultsPellum::DanceStartsStill(dance) && model.pMesh) {
            model.anClips[0] = model.pMesh->FindAnim("Breathe");
            model.anClips[1] = model.anClips[2] = model.pMesh->FindAnim("Taunt");
        }
    } else if (kind == 1) {
        static const char* const kLose[ResultsPellum::kClips] = {"LowHealth", "ScratchHead",  "Doh",
                                                                 "SadShakeHead", "Quizzical", "Wave"};
        model.SetClips(kLose);
    } else {
        static const char* const kDraw[ResultsPellum::kClips] = {"Bored", "Sleep", "Sleep", "Sneeze", "Breathe", "Breathe"};
        model.SetClips(kDraw);
    }
    // Staggers the figures so they do not move in step: team 2 starts 300 ms after its first tick.
    // Odd teams open with their first clip, even ones with a random one of the others.
    model.uDelay = 150 * team;
    model.nRepeats = static_cast<int32_t>(team % 2);
}

// Makes a label as a child task of this screen, hung under the window's node. May return null,
// which callers have to expect.
QimPtr<LimitedSizeText> ResultsScreen::AddText(const XString& text, const XMath::XVector3f& position, float maxWidth,
                                               float size, int32_t justification, const XMath::XColor4ub& colour)
{
    QimPtr<LimitedSizeText> label = LimitedSizeText::Create(text, kSceneText, position, kWhite, kBlack, maxWidth, size);
    if (!label) return label;
    label->Init();
    if (g_pTaskMan && QIM_SUCCEEDED(g_pTaskMan->AddTask(this, label.get()))) g_pTaskMan->m_bTreeChanged = 1;
    if (m_pWindow) label->AttachTo(m_pWindow->GetMeshNode());
    label->SetJustify(justification);
    label->SetColour(colour);
    return label;
}

void ResultsScreen::AddLine(const XString& name, const char* pValue, const XMath::XColor4ub& colour, float y)
{
    // The name label is kept in m_Names even when it is null. The count is handed the window as
    // its parent and is not kept by the screen.
    m_Names.push_back(AddText(name, {-kLineX, y, 0.0f}, kNameWidth, kLineSize, kTextAlignLeftFlag, colour));
    QimPtr<StaticText> count = StaticText::Create("Wins", pValue, {kLineX, y, 0.0f}, 0, kTextAlignRightFlag, m_pWindow.get(),
                                                  kSceneText, 0, kLineSize, 0.0f);
    if (count) count->SetColour(colour);
}

uint32_t ResultsScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    for (uint32_t i = 0; i < m_uModelCount; ++i) m_Models[i].Update(clock);
    return 20;
}

void ResultsScreen::OnContinue()
{
    // The push clears this screen: the hold keeps it alive to the end of its callback.
    QimPtr<ResultsScreen> hold(this);
    // The rows are passed as a pointer into m_Rows, so this screen has to outlive the call for
    // that reason as well.
    StatsScreen::ScreenStackPush(m_Rows.data(), static_cast<uint32_t>(m_Rows.size()),
                                 m_pCallbacks[StatsRecord::kNextRound], m_pCallbacks[StatsRecord::kPlayAgain],
                                 m_pCallbacks[StatsRecord::kQuit]);
}

void ResultsScreen::Shutdown()
{
    if (s_pInstance == this) s_pInstance = nullptr;
    // The flag makes a second Shutdown harmless to the count, and the test above zero keeps the
    // count from dropping below it.
    if (m_bMenuOpened && g_pFlowLink && g_pFlowLink->m_nOverlayCount > 0) --g_pFlowLink->m_nOverlayCount;
    m_bMenuOpened = 0;
    // The figures are child tasks of this screen and are let go before the base shuts down.
    // Setting the count to 0 afterwards stops Update from ticking released models.
    for (uint32_t i = 0; i < m_uModelCount; ++i) m_Models[i].Release(this);
    m_uModelCount = 0;
    BaseScreen::Shutdown();
}
