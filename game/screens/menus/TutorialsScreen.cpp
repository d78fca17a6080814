/*
 * Lets the player pick a team and a lesson, then prepares a one-team match from them.
 * BuildTeamList filters the profile's teams into a name list, BuildMenu binds the two option rows
 * to m_nTeamPosition and m_nTutorial, and the row callbacks read those members back.
 * SelectTeamAtPosition turns the row position into a profile index and team, and ShowDescription
 * wraps the lesson's text into the line objects that Init made. Init must therefore create the
 * lines and the team list before it builds the menu. OnStart hands the result to the game data and
 * asks for the transition.
 */
#include "game/screens/menus/TutorialsScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TextMan.h"
#include "game/screens/teams/CreateTeam.h"
#include "game/screens/teams/EditTeam.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_TutorialsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x5A);

QIM_BEGIN_INTERFACE_MAP(TutorialsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(TutorialsScreen, BaseScreen, &CLSID_TutorialsScreen)

namespace {

using Action = GenericCallback::ZeroParam<TutorialsScreen>;

constexpr uint8_t kSceneFrontendText = 23;
constexpr uint32_t kRequestToMatch = 2;
constexpr XMath::XColor4ub kTextColour = {255, 255, 255, 255};
const char* const kTutorialNames[TutorialsScreen::kTutorials] = {"Text.Tutorial.01", "Text.Tutorial.02",
                                                                 "Text.Tutorial.03"};
const char* const kDescriptions[TutorialsScreen::kTutorials] = {"Text.Tutorial.Desc.01", "Text.Tutorial.Desc.02",
                                                                "Text.Tutorial.Desc.03"};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

// Null covers a missing profile, a negative index such as the -1 for "no team", and an index past
// the end; the sign is tested before the unsigned compare. The entry itself may also be null, so
// callers test the result.
TeamData* ProfileTeam(int32_t index)
{
    SaveGameData* profile = Profile();
    if (!profile || index < 0 || static_cast<uint32_t>(index) >= profile->m_Team.GetCount()) return nullptr;
    return profile->m_Team[static_cast<uint32_t>(index)];
}

// Without a text manager the key itself is shown.
XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

// The team's progress is capped to the last lesson: a stored 3 or more gives index 2. No team
// gives the first lesson.
int32_t TutorialOf(const TeamData* pTeam)
{
    return pTeam ? static_cast<int32_t>(std::min<uint32_t>(pTeam->GetCurrentTutorial(), TutorialsScreen::kTutorials - 1)) : 0;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the team
// and text types its smart pointers hold; both are complete in this file.
TutorialsScreen::TutorialsScreen() = default;

TutorialsScreen::~TutorialsScreen()
{
    for (QimPtr<XTextInstance>& line : m_apDescription) line = nullptr;
    m_pTeam = nullptr;
    m_pTeamNames.reset();
}

void TutorialsScreen::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_TutorialsScreen, "TutorialsScreen", show); }

void TutorialsScreen::Init()
{
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "Tutorials", 0.0f, 40.0f, 0.0f, 400.0f, 100.0f, FrontEndPalette[0], FrontEndPalette[2],
                            FrontEndPalette[1], 1, 0);
    // Each slot is filled on its own. A resource that cannot be made, or is not text, leaves its
    // slot null and the others go on, so later loops test every line. The kind is checked before
    // the cast.
    for (QimPtr<XTextInstance>& line : m_apDescription) {
        QimPtr<IXResourceInstance> made;
        if (QimHelp::CreateResourceInstance("Font", made.Receive(), kSceneFrontendText) < 0 || !made ||
            made->GetKind() != kResourceText)
            continue;
        line = static_cast<XTextInstance*>(made.get());
        line->SetColour(kTextColour);
        line->SetAlignment(0);
        const XMath::XVector3f scale = {kTextSize, kTextSize, kTextSize};
        line->SetScale(&scale, 0);
        line->SetTextUTF8("Un-initialized description");
        if (m_pListBox)
            if (IXResourceInstance* node = m_pListBox->GetMeshNode()) node->AttachChild(line.get(), nullptr);
    }
    // Zero keeps the placeholder text hidden: if there is no menu, BuildMenu returns before
    // ShowDescription and Update shows no line.
    m_uDescriptionLines = 0;
    // The team row takes its strings and count from this list, so the list comes first.
    BuildTeamList();
    BuildMenu();
    SetBackCallback(Action::Make(this, &TutorialsScreen::Back));
    // Allows one push to the team editor or the team creator in this activation.
    m_bArmed = 1;
}

// List positions and profile indices differ once a team is left out. With a player team, a
// computer team and another player team, the list has positions 0 and 1, stored with profile
// indices 0 and 2. The position starts at the current team's entry, or at 0 when that team is not
// listed.
void TutorialsScreen::BuildTeamList()
{
    const SaveGameData* profile = Profile();
    m_pTeamNames = std::make_unique<StringList>();
    m_nTeamPosition = 0;
    m_nTeamIndex = profile ? static_cast<int32_t>(profile->GetCurrentTeamIndex()) : -1;
    m_pTeam = ProfileTeam(m_nTeamIndex);
    if (!profile) return;
    for (uint32_t i = 0; i < profile->m_Team.GetCount(); ++i) {
        const TeamData* team = profile->m_Team[i];
        if (!team || team->GetControl() != 0) continue;
        if (m_pTeam && team->GetTeamName() == m_pTeam->GetTeamName())
            m_nTeamPosition = static_cast<int32_t>(m_pTeamNames->GetCount());
        m_pTeamNames->Add(team->GetTeamName().c_str(), static_cast<int32_t>(i));
    }
}

// Goes from position to name to profile index, stopping at the first team with that name. The
// choice is written back as the profile's current team, so building the menu can already change
// it: if the current team was a computer team, the first listed team takes its place. An empty
// list leaves the profile untouched and m_pTeam null.
void TutorialsScreen::SelectTeamAtPosition()
{
    const uint32_t count = m_pTeamNames ? m_pTeamNames->GetCount() : 0;
    m_nTeamIndex = -1;
    if (count != 0 && m_nTeamPosition >= 0 && static_cast<uint32_t>(m_nTeamPosition) < count) {
        const std::string name = m_pTeamNames->GetString(static_cast<uint32_t>(m_nTeamPosition));
        const SaveGameData* profile = Profile();
        for (uint32_t i = 0; profile && i < profile->m_Team.GetCount() && m_nTeamIndex < 0; ++i)
            if (const TeamData* team = profile->m_Team[i]; team && name == team->GetTeamName().c_str())
                m_nTeamIndex = static_cast<int32_t>(i);
    }
    if (SaveGameData* profile = Profile(); profile && m_nTeamIndex >= 0)
        profile->SetCurrentTeamIndex(static_cast<uint32_t>(m_nTeamIndex));
    m_pTeam = ProfileTeam(m_nTeamIndex);
    m_nTutorial = TutorialOf(m_pTeam.get());
}

void TutorialsScreen::BuildMenu()
{
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    if (!menu) return;
    const uint32_t teams = m_pTeamNames ? m_pTeamNames->GetCount() : 0;
    m_pTeamItem = menu->AddOptionItem("Team", "FEText.Team", teams ? m_pTeamNames->GetStrings() : nullptr, teams,
                                      &m_nTeamPosition, nullptr, Action::Make(this, &TutorialsScreen::OnTeamChanged),
                                      350.0f, 13.0f, 0.4f, 0.45f, 1.0f, 0);
    // Must precede the rest: it sets the lesson the tutorial row is bound to and the team that
    // decides whether Start is enabled.
    SelectTeamAtPosition();
    if (m_pTeamItem) {
        m_pTeamItem->SetSquareCallback(Action::Make(this, &TutorialsScreen::OnEditTeam));
        m_pTeamItem->SetHintCallback(Action::Make(this, &TutorialsScreen::OnHint));
        m_pTeamItem->SetTriangleCallback(Action::Make(this, &TutorialsScreen::OnCreateTeam));
    }
    m_pTutorialItem = menu->AddOptionItem("Tutorial", "FEText.Tutorial", kTutorialNames, kTutorials, &m_nTutorial, nullptr,
                                          Action::Make(this, &TutorialsScreen::ShowDescription), 350.0f, 13.0f, 0.4f,
                                          0.45f, 1.0f, 0);
    m_nTutorial = TutorialOf(m_pTeam.get());
    if (BaseWindow* spacer = menu->AddEditItem("Spacer", "", "", nullptr, 350.0f, 5.0f)) spacer->m_bEnabled = 0;
    TextMenuItem* start = menu->AddTextItem("Start", "FEText.StartGame", Action::Make(this, &TutorialsScreen::OnStart), 15.0f);
    // Without a team of the player's own there is nothing to start.
    if (start && !m_pTeam) start->m_bEnabled = 0;
    for (int i = 0; i < 2; ++i)
        if (BaseWindow* spacer = menu->AddEditItem("Spacer", "", "", nullptr, 350.0f, 15.0f)) spacer->m_bEnabled = 0;
    ShowDescription();
}

void TutorialsScreen::OnTeamChanged()
{
    // The selection comes first because it sets m_nTutorial to the new team's lesson, which
    // ShowDescription then reads.
    SelectTeamAtPosition();
    if (m_pTutorialItem) m_pTutorialItem->SetOptions(kTutorialNames, kTutorials);
    ShowDescription();
}

void TutorialsScreen::ShowDescription()
{
    // The row writes this member directly, so it is brought into 0 to 2 before it indexes the
    // three descriptions.
    m_nTutorial = std::clamp(m_nTutorial, 0, kTutorials - 1);
    const XString text = Text(kDescriptions[m_nTutorial]);
    // The first line object doubles as the ruler: Wrap puts each trial text into it and reads the
    // width. Its content is scratch until the loop below sets the real text, so measuring has to
    // be finished by then. With no first line, the width is 0, all words fit, and only the "\n"
    // markers break lines.
    XTextInstance* measure = m_apDescription[0].get();
    const auto width = [&](const std::string& s) {
        if (!measure) return 0.0f;
        measure->SetTextUTF8(s.c_str());
        return measure->GetWidth();
    };
    const std::vector<std::string> lines = text.IsEmpty() ? std::vector<std::string>{}
                                                          : Wrap(text.c_str(), width, kWrapWidth, kDescriptionLines);
    m_uDescriptionLines = static_cast<uint32_t>(lines.size());
    for (uint32_t j = 0; j < kDescriptionLines; ++j) {
        XTextInstance* line = m_apDescription[j].get();
        if (!line) continue;
        line->SetTextUTF8(j < lines.size() ? lines[j].c_str() : "");
        // Lines go down in steps of 15 from -16, so the fifth stands at -76.
        const XMath::XVector3f at = {0.0f, -16.0f - 15.0f * static_cast<float>(j), 0.0f};
        line->SetPosition(&at, 0);
        line->SetColour(kTextColour);
    }
}

uint32_t TutorialsScreen::Update(uint32_t gameTime)
{
    BaseScreen::Update(gameTime);
    const bool shown = m_pListBox && m_pListBox->m_bVisible;
    // Set again on each tick, after the base update, so the lines follow the list box as it is
    // now; slots past the wrapped count stay hidden.
    for (uint32_t j = 0; j < kDescriptionLines; ++j)
        if (XTextInstance* line = m_apDescription[j].get()) line->SetVisible(shown && j < m_uDescriptionLines);
    return 20;
}

void TutorialsScreen::OnHint()
{
    const std::string hint = std::string(Text("FEText.CreateTeam").c_str()) + " " + Text("Text.ButtonTriangle").c_str();
    m_Hint = hint.c_str();
}

void TutorialsScreen::OnEditTeam()
{
    // OnCreateTeam shares this flag, so whichever runs first blocks the other until Init arms it
    // again. Without a team the method returns before clearing it, and creating a team stays
    // possible.
    if (!m_bArmed || !m_pTeam) return;
    m_bArmed = 0;
    EditTeam::ScreenStackPush(m_pTeam);
}

void TutorialsScreen::OnCreateTeam()
{
    if (!m_bArmed) return;
    m_bArmed = 0;
    CreateTeam::ScreenStackPush();
}

void TutorialsScreen::OnStart()
{
    const SaveGameData* profile = Profile();
    if (!g_pGameDataMan || !profile || !m_pTeam || m_nTeamIndex < 0) return;
    const uint32_t team = static_cast<uint32_t>(m_nTeamIndex);
    // The game data is edited only after this succeeds, since the settings below apply to the game
    // just set up. On failure the player stays on this screen.
    if (!g_pGameDataMan->SetupGameWithTeams(profile->GetCurrentSchemeIndex(), &team, 1)) return;
    GameData* game = g_pGameDataMan->GetGameData();
    // The lessons work on two creatures.
    if (game->m_Team.GetCount() != 0 && game->m_Team[0] && game->m_Team[0]->GetNumPellums() < 2) {
        game->m_Team[0]->SetNumPellums(2);
        game->SetNumPellums(2);
    }
    game->SetLogicType(kLogicTypeTutorial);
    // The level code counts from 0 and the file name from 1: the third lesson has code 2 and level
    // "Tutorial3".
    game->SetLevelCode(static_cast<uint32_t>(m_nTutorial));
    game->SetLevelType(kLevelTypeImageFile);
    char level[24];
    std::snprintf(level, sizeof level, "Tutorial%d", m_nTutorial + 1);
    game->SetLevelFile(XString(level));
    g_pGameDataMan->SetUIScreen(kTutorialReturn);
    // Requested last, when the lesson, the level and the return screen are all in place.
    if (g_pFlowLink) g_pFlowLink->RequestTransition(kRequestToMatch);
}
