/*
 * Lets the player pick a challenge and a human-controlled team, shows the opponents and starts the
 * match. Init builds the team names, then the selector rows, which settle the current team, and
 * only then the detail, which reads both choices. A change in either row goes through
 * RestartDetail, while Update runs the timer that swaps the best time and the opponents. The two
 * views share m_bShowBestTime, which names the view to come next, and m_nDetailDelay, which
 * RefreshDetail sets for the view just drawn.
 */
#include "game/screens/match/ChallengesScreen.h"

#include <algorithm>
#include <cstdio>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "frontend/framework/windows/StaticText.h"
#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/data/TrophyData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TextMan.h"
#include "game/framework/services/Analytics.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/screens/teams/CreateTeam.h"
#include "game/screens/teams/EditTeam.h"

QIM_DEFINE_GUID(CLSID_ChallengesScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x13);

QIM_BEGIN_INTERFACE_MAP(ChallengesScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ChallengesScreen, BaseScreen, &CLSID_ChallengesScreen)

namespace {

using Action = GenericCallback::ZeroParam<ChallengesScreen>;

constexpr uint8_t kSceneText = 23;
constexpr uint32_t kRequestToMatch = 2;
constexpr uint32_t kPersonalities = 5;
// By computer level: the name key of its team and of its personality.
constexpr const char* kTeamNameKeys[kPersonalities] = {"Team.Name.6", "Team.Name.5", "Team.Name.7", "Team.Name.4",
                                                       "Team.Name.8"};
constexpr const char* kPersonalityKeys[kPersonalities] = {"FEText.CPUPersonality1", "FEText.CPUPersonality2",
                                                          "FEText.CPUPersonality3", "FEText.CPUPersonality4",
                                                          "FEText.CPUPersonality5"};
constexpr const char* kChallengeKeys[ChallengesScreen::kChallenges] = {
    "Text.Challenge.01", "Text.Challenge.02", "Text.Challenge.03", "Text.Challenge.04", "Text.Challenge.05",
    "Text.Challenge.06", "Text.Challenge.07", "Text.Challenge.08", "Text.Challenge.09", "Text.Challenge.10",
    "Text.Challenge.11", "Text.Challenge.12", "Text.Challenge.13", "Text.Challenge.14", "Text.Challenge.15",
    "Text.Challenge.16", "Text.Challenge.17", "Text.Challenge.18", "Text.Challenge.19", "Text.Challenge.20",
    "Text.Challenge.21", "Text.Challenge.22", "Text.Challenge.23", "Text.Challenge.24", "Text.Challenge.25",
    "Text.Challenge.26", "Text.Challenge.27", "Text.Challenge.28", "Text.Challenge.29", "Text.Challenge.30",
    "Text.Challenge.31", "Text.Challenge.32", "Text.Challenge.33", "Text.Challenge.34", "Text.Challenge.35"};
constexpr XMath::XColor4ub kStampColour = {255, 255, 255, 150};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

// Without a text manager this gives an empty string, while Text below gives the key itself.
XString FoundText(const char* pKey) { return g_pTextMan ? g_pTextMan->FindText(pKey) : XString(); }
XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

// Null for a missing page, a missing window or a window that is not a list, since the class is
// checked before the cast. The screen keeps the null and skips the part that needs the list.
ListBox* FindList(RootWindow* pRoot, const char* pId)
{
    BaseWindow* found = pRoot ? pRoot->FindWindow(pId) : nullptr;
    return found && ClassDerivesFrom(found->GetClass(), ListBox::GetClassObject()) ? static_cast<ListBox*>(found)
                                                                                    : nullptr;
}

// Held to the last position: a team whose current challenge is stored as 35 gets 34, and no team
// gives 0.
uint32_t CurrentChallengeOf(const TeamData* pTeam)
{
    return pTeam ? std::min(pTeam->GetCurrentChallenge(), ChallengesScreen::kChallenges - 1) : 0;
}

}  // namespace

void ChallengesScreen::Init()
{
    m_nLayout = kLayout;
    BaseScreen::Init();
    m_pSelectChallenge = FindList(m_pPageRoot.get(), "SelectChallenge");
    m_pSelectTeam = FindList(m_pPageRoot.get(), "SelectTeam");
    m_pDetail = FindList(m_pPageRoot.get(), "Detail");
    if (SaveGameData* profile = Profile()) {
        const uint32_t count = profile->m_Team.GetCount();
        // A stored index past the end is moved to the last team: with 3 teams, 7 becomes 2. An
        // empty list leaves the index alone, as count - 1 would wrap.
        if (count && profile->GetCurrentTeamIndex() >= count) profile->SetCurrentTeamIndex(count - 1);
    }
    BuildTeamList();
    BuildSelectors();
    RefreshDetail();
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
    // Opening the team editor or team creation clears this, so a second press cannot push another
    // screen; Init sets it again.
    m_bTeamScreensAllowed = 1;
    if (m_pSelectChallenge) {
        const StaticGraphics::Frame whole = {0.0f, 0.0f, 64.0f, 64.0f};
        m_pStamp = StaticGraphics::Create("Stamp", "okstamp", 64, 64, &whole, 1, 0, {0.0f, -20.0f, 0.0f}, 40.0f, 40.0f,
                                          0, m_pSelectChallenge, kSceneText);
        if (m_pStamp) {
            m_pStamp->m_NormalColour = kStampColour;
            // Update decides from the first tick on whether the stamp shows.
            m_pStamp->m_bVisible = 0;
        }
        m_pStart = StaticText::Create("Start", "FEText.StartGame", {215.0f, -110.0f, 0.0f}, 1, kTextAlignRightFlag,
                                      m_pSelectChallenge, kSceneText, 0, 25.0f, 0.0f);
        if (m_pStart) {
            m_pStart->SetCrossCallback(Action::Make(this, &ChallengesScreen::OnStart));
            // Nothing starts without a team to play it.
            if (!m_pCurrentTeam) m_pStart->m_bEnabled = m_pStart->m_bSelectable = 0;
        }
    }
}

void ChallengesScreen::BuildTeamList()
{
    m_TeamNames.clear();
    m_nTeamListPos = 0;
    const SaveGameData* profile = Profile();
    if (!profile) return;
    const uint32_t current = profile->GetCurrentTeamIndex();
    const TeamData* currentTeam = current < profile->m_Team.GetCount() ? profile->m_Team[current] : nullptr;
    for (const TeamData* team : profile->m_Team) {
        if (!team || team->GetControl() != 0) continue;
        // Names are compared, not pointers; the size before the push is the position this team is
        // about to get. If two human teams bear the current team's name, the later one is marked.
        if (currentTeam && team->GetTeamName() == currentTeam->GetTeamName())
            m_nTeamListPos = static_cast<int32_t>(m_TeamNames.size());
        m_TeamNames.push_back(team->GetTeamName());
    }
}

// Clears the current team first, so an early return leaves none chosen and the index at -1.
// Otherwise the listed name is looked up in the profile, where the first team of that name wins.
void ChallengesScreen::TakeListedTeam()
{
    m_pCurrentTeam = nullptr;
    m_nCurrentTeamIndex = -1;
    SaveGameData* profile = Profile();
    if (!profile || m_nTeamListPos < 0 || static_cast<size_t>(m_nTeamListPos) >= m_TeamNames.size()) return;
    const XString& name = m_TeamNames[static_cast<size_t>(m_nTeamListPos)];
    for (uint32_t i = 0; i < profile->m_Team.GetCount(); ++i) {
        TeamData* team = profile->m_Team[i];
        if (!team || team->GetTeamName() != name) continue;
        m_pCurrentTeam = team;
        m_nCurrentTeamIndex = static_cast<int32_t>(i);
        profile->SetCurrentTeamIndex(i);
        return;
    }
}

void ChallengesScreen::BuildSelectors()
{
    if (ScrolledMenu* menu = m_pSelectTeam ? m_pSelectTeam->m_pMenu : nullptr) {
        std::vector<const char*> names;
        for (const XString& n : m_TeamNames) names.push_back(n.c_str());
        m_pTeamItem = menu->AddOptionItem("Team", "FEText.Team", names.data(), static_cast<uint32_t>(names.size()),
                                          &m_nTeamListPos, nullptr, Action::Make(this, &ChallengesScreen::OnTeamChanged),
                                          m_pSelectTeam->m_fWidth - 15.0f, 20.0f, 0.49f, 0.45f, 1.0f, 0);
        if (m_pTeamItem) {
            m_pTeamItem->SetSquareCallback(Action::Make(this, &ChallengesScreen::OnEditTeam));
            m_pTeamItem->SetTriangleCallback(Action::Make(this, &ChallengesScreen::OnCreateTeam));
        }
    }
    // The team has to be taken before the challenge is set below, which starts at that team's
    // current one.
    TakeListedTeam();
    if (ScrolledMenu* menu = m_pSelectChallenge ? m_pSelectChallenge->m_pMenu : nullptr)
        m_pChallengeItem = menu->AddOptionItem("Challenge", "FEText.Challenge", kChallengeKeys, kChallenges, &m_nChallenge,
                                               nullptr, Action::Make(this, &ChallengesScreen::OnChallengeChanged),
                                               m_pSelectChallenge->m_fWidth - 15.0f, 20.0f, 0.49f, 0.45f, 1.0f, 0);
    m_nChallenge = static_cast<int32_t>(CurrentChallengeOf(m_pCurrentTeam.get()));
}

void ChallengesScreen::OnTeamChanged()
{
    TakeListedTeam();
    const uint32_t c = CurrentChallengeOf(m_pCurrentTeam.get());
    // The row ends a little past the current challenge: at 4 it gets 7 entries, positions 0 to 6,
    // and at 34 the 37 is cut to 35.
    if (m_pChallengeItem)
        m_pChallengeItem->SetOptions(kChallengeKeys, static_cast<int32_t>(std::min(c + kChallengesAhead, kChallenges)));
    m_nChallenge = static_cast<int32_t>(c);
    RestartDetail();
}

void ChallengesScreen::OnChallengeChanged() { RestartDetail(); }

void ChallengesScreen::RestartDetail()
{
    // A new choice begins with the best time again if there is one to show, and drops the running
    // timer; the 0 start makes the next tick begin the count.
    m_bShowBestTime = 1;
    m_uDetailStart = 0;
    m_nDetailDelay = -1;
    RefreshDetail();
}

bool ChallengesScreen::IsCompleted() const
{
    return m_pCurrentTeam && m_nChallenge >= 0 && m_nChallenge < static_cast<int32_t>(kChallenges) &&
           (m_pCurrentTeam->GetChallengesCompleted() >> m_nChallenge & 1u);
}

// Draws one view and arms the timer for the other. For a completed challenge with cached trophy
// data the first call shows the time and sets 3000 ms, the next shows the opponents and sets 2000
// ms, and so on. Otherwise the opponents stay, because the delay is left at -1.
void ChallengesScreen::RefreshDetail()
{
    ScrolledMenu* menu = m_pDetail ? m_pDetail->m_pMenu : nullptr;
    if (!menu) return;
    menu->Clear();
    const bool times = NetiPhoneTrophies::GetCachedTrophyData() != nullptr;
    const float width = m_pDetail->m_fWidth, height = m_pDetail->m_fHeight;
    if (m_bShowBestTime && IsCompleted() && times) {
        ShowBestTime(width);
        m_nDetailDelay = kBestTimeMs;
        m_bShowBestTime = 0;
        return;
    }
    ShowEnemies(width, height);
    if (IsCompleted() && times) {
        m_bShowBestTime = 1;
        m_nDetailDelay = kEnemiesMs;
    }
}

void ChallengesScreen::ShowBestTime(float width)
{
    ScrolledMenu* menu = m_pDetail->m_pMenu;
    auto* trophies = static_cast<TrophyData*>(NetiPhoneTrophies::GetCachedTrophyData());
    XMFArray<int32_t>& times = trophies->m_ChallengeTimes;
    const uint32_t had = times.GetCount();
    // Times not yet stored are written as 0, so a list of 10 gets entries 10 to 34. Should
    // MakeWritable return null, the range check below still gives 0 for a missing one.
    if (had < kChallenges)
        if (int32_t* all = times.MakeWritable(kChallenges))
            for (uint32_t i = had; i < kChallenges; ++i) all[i] = 0;
    const uint32_t n = static_cast<uint32_t>(m_nChallenge);
    const int32_t ms = n < times.GetCount() ? std::max(times[n], 0) : 0;
    const int32_t seconds = ms / 1000;
    char text[32];
    // Hours are not padded: 3725000 ms is 3725 s and reads 1:02:05. Parts of a second are cut off.
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    menu->AddSpacer("Padding", 15.0f);
    menu->AddTextItemSized("Title", "FEText.BestTime", nullptr, 30.0f, width - 15.0f);
    menu->AddSpacer("Padding", 10.0f);
    if (TextMenuItem* time = menu->AddTextItemSized("Time", "", nullptr, 40.0f, width - 15.0f))
        time->SetDisplayText(text);
}

void ChallengesScreen::ShowEnemies(float width, float height)
{
    ScrolledMenu* menu = m_pDetail->m_pMenu;
    const ChallengeTable& table = g_pGameDataMan->GetChallengeTable();
    const uint32_t n = static_cast<uint32_t>(m_nChallenge);
    const uint32_t pellums[3] = {table.PellumsInTeam1[n], table.PellumsInTeam2[n], table.PellumsInTeam3[n]};
    const uint32_t levels[3] = {table.AI1Level[n], table.AI2Level[n], table.AI3Level[n]};
    const uint32_t taking = static_cast<uint32_t>(std::count_if(pellums, pellums + 3, [](uint32_t p) { return p != 0; }));
    // An opponent's row is 25 high, and half of the height the rows leave goes above them: at a
    // height of 125 with two rows, 37.5.
    menu->AddSpacer("Padding", (height - 25.0f * static_cast<float>(taking)) / 2.0f);
    const XString cpu = Text("Text.Icon.CPU");
    // Entry 0 of the colour table is passed over. The counter moves only for teams that take part,
    // so with creatures in the first and third team these get colours 1 and 2.
    uint32_t colour = 1;
    for (uint32_t k = 0; k < 3; ++k) {
        if (pellums[k] == 0) continue;
        // The reader clamps the file's levels; a table filled in code is held to the five too.
        const uint32_t level = std::min(levels[k], kPersonalities - 1);
        const std::string value = std::string(FoundText(kPersonalityKeys[level]).c_str()) + " " + cpu.c_str();
        EditMenuItem* item = menu->AddEditItem("Enemy", kTeamNameKeys[level], value.c_str(), nullptr, width - 15.0f, 25.0f);
        if (item) item->SetColour(GameDataMan::GetTeamColourTable()[colour]);
        ++colour;
    }
}

uint32_t ChallengesScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    // The flag already names the next view, so it is 1 while the opponents show and 0 while the
    // time does. Without trophy data it stays 1, and a completed challenge keeps its stamp.
    if (m_pStamp) m_pStamp->m_bVisible = IsCompleted() && m_bShowBestTime ? 1 : 0;
    if (m_nDetailDelay != -1) {
        if (m_uDetailStart == 0) m_uDetailStart = clock;
        // Unsigned subtraction keeps the elapsed time right even when the clock wraps.
        if (clock - m_uDetailStart > static_cast<uint32_t>(m_nDetailDelay)) {
            m_uDetailStart = clock;
            // Switched off before the refresh, which arms it again only for a completed challenge.
            m_nDetailDelay = -1;
            RefreshDetail();
        }
    }
    return 20;
}

void ChallengesScreen::OnStart()
{
    if (!m_pCurrentTeam || !g_pGameDataMan) return;
    g_pGameDataMan->SetUIScreen(kChallenge);
    char value[32];
    // Logged by its position, so the first challenge appears as 0.
    std::snprintf(value, sizeof value, "Challenge = %d", m_nChallenge);
    Analytics::LogEventWithParameter("Single Player", "Challenges", value, true);
    g_pGameDataMan->SetupChallenge(m_pCurrentTeam.get(), static_cast<uint32_t>(m_nChallenge));
    if (g_pFlowLink) g_pFlowLink->RequestTransition(kRequestToMatch);
}

void ChallengesScreen::OnEditTeam()
{
    if (!m_bTeamScreensAllowed || !m_pCurrentTeam) return;
    m_bTeamScreensAllowed = 0;
    EditTeam::ScreenStackPush(m_pCurrentTeam);
}

void ChallengesScreen::OnCreateTeam()
{
    if (!m_bTeamScreensAllowed) return;
    m_bTeamScreensAllowed = 0;
    CreateTeam::ScreenStackPush();
}
