/*
 * Puts together a local match from a scheme and up to kMaxTeams profile teams, and starts it. The
 * chosen teams are kept as names in m_TeamNames and looked up in the profile when needed, while
 * m_nSchemePosition and m_nTeamPosition are places in lists whose ids are profile indices. Adding
 * or removing a team rebuilds the available list, the added list and the select menu, in that
 * order, then calls SetUpMatch. Page 0 holds these lists; page 1 edits one added team and writes
 * to it only when the change is applied.
 */
#include "game/screens/match/GameSetUp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/services/Analytics.h"
#include "game/screens/teams/CreateTeam.h"
#include "game/screens/teams/EditTeam.h"
#include "game/world/BaseMesh.h"
#include "game/world/background/FrontendBackground.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_GameSetUp, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x1C);

QIM_BEGIN_INTERFACE_MAP(GameSetUp)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GameSetUp, BaseScreen, &CLSID_GameSetUp)

namespace {

using Action = GenericCallback::ZeroParam<GameSetUp>;

constexpr uint8_t kSceneFrontendText = 23;
constexpr uint8_t kSceneChip = 24;
constexpr uint8_t kSceneModel = 25;
// The choices count from 1 but the rows' positions from 0, so position 3 stands for 4 creatures;
// the sides work the same way.
constexpr uint32_t kPellumValues = 4;
constexpr uint32_t kGroupValues = 4;
constexpr uint32_t kFortsGroupValues = 2;
constexpr uint32_t kSides = 4;
constexpr float kModelScale = 12.5f;
constexpr float kPi = 3.14159265f;
constexpr XMath::XVector3f kModelAt = {89.0f, 77.0f, 0.0f};
constexpr XMath::XVector3f kModelAtBareHead = {89.0f, 99.0f, 0.0f};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kRosterColour = {180, 180, 180, 255};
// The side row has no words to show: its choices are blank and told apart by the colour that
// ShowSideColour gives them.
const char* const kBlankValues[] = {" ", " ", " ", " "};

// The title and body keys of the built-in teams' information, by their name ids.
struct DefaultTeamInfo {
    const char* pNameId;
    const char* pTitle;
    const char* pBody;
};
// Searched by name id, not by position, so the order of the entries does not matter.
const DefaultTeamInfo kDefaultTeamInfo[] = {
    {"Team.Name.4", "FEText.ClownsTitle", "FEText.ClownsInfo"},
    {"Team.Name.5", "FEText.RookiesTitle", "FEText.RookiesInfo"},
    {"Team.Name.6", "FEText.WarlordsTitle", "FEText.WarlordsInfo"},
    {"Team.Name.7", "FEText.MarinesTitle", "FEText.MarinesInfo"},
    {"Team.Name.8", "FEText.vAdoTitle", "FEText.vAdoInfo"},
};
// The body used when no text is found for a team. ShowInfo recognises it by its characters and
// opens a notice instead of a message.
constexpr const char* kSecret = "topsecret";

const char* const kPersonalityKeys[] = {"FEText.CPUPersonality1", "FEText.CPUPersonality2", "FEText.CPUPersonality3",
                                        "FEText.CPUPersonality4", "FEText.CPUPersonality5"};
const char* const kPersonalityDescKeys[] = {"FEText.CPUPersonality1Desc", "FEText.CPUPersonality2Desc",
                                            "FEText.CPUPersonality3Desc", "FEText.CPUPersonality4Desc",
                                            "FEText.CPUPersonality5Desc"};
constexpr uint32_t kPersonalities = 5;

// The swatch's four colour strips, in side order.
const StaticGraphics::Frame kSwatchFrames[kSides] = {
    {66.0f, 5.0f, 54.0f, 22.0f}, {66.0f, 35.0f, 54.0f, 22.0f}, {66.0f, 96.0f, 54.0f, 22.0f}, {66.0f, 65.0f, 54.0f, 22.0f}};
const StaticGraphics::Frame kRemoveFrame = {42.0f, 38.0f, 36.0f, 36.0f};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

// A negative index gives null, so the -1 of FindProfileTeam can be passed straight in and one null
// check covers both steps.
TeamData* ProfileTeam(int32_t index)
{
    const SaveGameData* profile = Profile();
    return profile && index >= 0 && static_cast<uint32_t>(index) < profile->m_Team.GetCount()
               ? profile->m_Team[static_cast<uint32_t>(index)]
               : nullptr;
}

XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->FindText(pKey) : XString(); }

// The colour of side s (1 to 4); white for a side outside the table.
XMath::XColor4ub SideColour(uint32_t side)
{
    // Sides count from 1 and the table from 0: side 1 takes entry 0, side 4 entry 3.
    return side >= 1 && side <= kSides ? GameDataMan::GetTeamColourTable()[side - 1] : kWhite;
}

}  // namespace

GameSetUp::GameSetUp() = default;

GameSetUp::~GameSetUp()
{
    // The mesh instance is released while m_pModel still leads to it; once the pointer is cleared,
    // this class has no other way to reach it.
    if (m_pModel) m_pModel->ReleaseInstance();
    m_pModel = nullptr;
    m_pChip = nullptr;
}

void GameSetUp::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_GameSetUp, "GameSetUp", show); }

// The match is exact, including case, and the first team of a name wins, so two profile teams with
// one name cannot be told apart here. A null name or a missing profile gives -1.
int32_t GameSetUp::FindProfileTeam(const char* pName)
{
    const SaveGameData* profile = Profile();
    if (!profile || !pName) return -1;
    for (uint32_t i = 0; i < profile->m_Team.GetCount(); ++i) {
        const TeamData* team = profile->m_Team[i];
        if (team && std::strcmp(team->GetTeamName().c_str(), pName) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

uint32_t GameSetUp::GroupOf(const TeamData* pTeam) const
{
    // A stored group wins. Otherwise the third name in the list plays in group 3, and a team that
    // is not in the list falls back to 1. The team must not be null.
    if (const uint32_t group = pTeam->GetAlliedGroup()) return group;
    // As the match set-up takes it: a team without a group plays in its place's.
    for (uint32_t n = 0; n < m_uTeamCount; ++n)
        if (m_TeamNames[n] == pTeam->GetTeamName()) return n + 1;
    return 1;
}

uint32_t GameSetUp::SideOf(const TeamData* pTeam) const
{
    const uint32_t group = GroupOf(pTeam);
    // A forts game has two sides: odd groups go to side 1 and even ones to side 2, so groups 1, 2,
    // 3 and 4 become 1, 2, 1 and 2.
    return m_bFortsGame ? 2 - (group & 1) : group;
}

// ---- activation

void GameSetUp::Init()
{
    BaseScreen::Init();
    m_bModified = 0;
    m_pEditedTeam = nullptr;
    const SaveGameData* profile = Profile();
    // For the moment this holds the profile's scheme index; BuildSchemeList turns it into a
    // position in the list of schemes on offer.
    m_nSchemePosition = profile ? static_cast<int32_t>(profile->GetCurrentSchemeIndex()) : 0;
    // The teams of the match set-up, as they were chosen before; those the profile no longer has
    // leave the list and the set-up.
    m_uTeamCount = 0;
    // Remembered until the scheme is known, since the match can only be set up again once the
    // lists and the box exist.
    bool dropped = false;
    const GameData* match = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const uint32_t matchTeams = match ? match->m_Team.GetCount() : 0;
    if (matchTeams > kMaxTeams)
        WriteDebugOutputF("GameSetUp: the match set-up holds %u teams; the first %u are shown\n", matchTeams, kMaxTeams);
    for (uint32_t i = 0; i < matchTeams && i < kMaxTeams; ++i) {
        const TeamData* team = match->m_Team[i];
        if (!team) continue;
        if (FindProfileTeam(team->GetTeamName().c_str()) < 0) {
            WriteDebugOutputF("GameSetUp: no profile team is named \"%s\"; it leaves the set-up\n",
                              team->GetTeamName().c_str());
            dropped = true;
            continue;
        }
        m_TeamNames[m_uTeamCount++] = team->GetTeamName();
    }
    // The available teams are those not in m_TeamNames, so the names must be complete by now, and
    // PickStartTeam in turn searches the finished available list.
    BuildSchemeList();
    BuildAvailableTeams();
    PickStartTeam();

    m_pSetUpBox = AddListBox(0, "GameSetUp", 0.0f, 120.0f, 0.0f, 450.0f, 35.0f, FrontEndPalette[0], FrontEndPalette[2],
                             FrontEndPalette[1], 1, 0);
    if (m_pSetUpBox && m_pSetUpBox->m_pMenu) {
        const uint32_t count = m_pSchemes->GetCount();
        m_pSchemeItem = m_pSetUpBox->m_pMenu->AddOptionItem(
            "Scheme", "FEText.Scheme", m_pSchemes->GetStrings(), count, &m_nSchemePosition, nullptr,
            Action::Make(this, &GameSetUp::OnSchemeChanged), m_pSetUpBox->m_fWidth - 10.0f, 20.0f, 0.45f, 0.52f, 1.0f, 1);
        // With no scheme on offer the row is shown but cannot be used; SelectedScheme then gives
        // -1, which also keeps Start and Add off.
        if (m_pSchemeItem && count == 0) m_pSchemeItem->m_bEnabled = 0;
    }
    SetBackCallback(Action::Make(this, &GameSetUp::OnBack));
    m_pSelectBox = AddListBox(0, "SelectTeam", 0.0f, 8.0f, 0.0f, 450.0f, 154.0f, FrontEndPalette[0], FrontEndPalette[2],
                              FrontEndPalette[1], 1, 0);
    m_pAddedBox = AddListBox(0, "AddedTeams", 0.0f, -7.0f, 0.0f, 430.0f, 105.0f, FrontEndPalette[54],
                             FrontEndPalette[56], FrontEndPalette[55], 1, 0);
    if (m_pAddedBox) m_pAddedBox->SetBorderVisible(false);
    if (m_pSelectBox) {
        m_pStartText = StaticText::Create("Start", "FEText.StartGame", {215.0f, -110.0f, 0.0f}, 1, 8, m_pSelectBox.get(),
                                          kSceneFrontendText, 1, 25.0f, 0.0f);
        if (m_pStartText) m_pStartText->SetCrossCallback(Action::Make(this, &GameSetUp::OnStartGame));
    }
    // Needs the scheme row, whose information spot it sets, and has to come before the two lists
    // below, because SideOf reads the forts flag for their colours and for Start.
    m_bFortsGame = RefreshSchemeInfo() ? 1 : 0;
    if (m_bFortsGame) Analytics::LogEvent("FortsGame", false);
    // The set-up still holds teams the profile has lost. It is made again from the remaining
    // names, or emptied when there is no scheme to make it with.
    if (dropped) {
        if (SelectedScheme() >= 0) SetUpMatch();
        else if (g_pGameDataMan) g_pGameDataMan->ClearTeams();
    }
    BuildAddedTeamsList();
    BuildSelectTeamMenu();
    // Lets one press open the team editor or team creation; both clear it, so a second press does
    // not push another screen.
    m_bPushArmed = 1;
    CreateChip();
    // Page 1 is built once here and left without a team; ShowTeamPage fills it when a row is
    // tapped.
    BuildTeamPage();
    SetPageCount(1);
}

void GameSetUp::BuildSchemeList()
{
    m_pSchemes = std::make_unique<StringList>();
    const SaveGameData* profile = Profile();
    // Schemes that fail the lock test take no place, so the stored index has to be converted. With
    // schemes 0 to 3, scheme 1 left out and 2 stored, the position becomes 1 and its id is 2. If
    // the stored scheme itself is left out, the first one on offer is selected.
    const uint32_t stored = static_cast<uint32_t>(m_nSchemePosition);
    m_nSchemePosition = 0;
    if (!profile) return;
    for (uint32_t i = 0; i < profile->m_Scheme.GetCount(); ++i) {
        const SchemeData* scheme = profile->m_Scheme[i];
        if (!scheme || !g_pGameDataMan->GetLockFlag(static_cast<int32_t>(scheme->GetLockedLevel()))) continue;
        const StringName* name = scheme->GetSchemeName();
        if (i == stored) m_nSchemePosition = static_cast<int32_t>(m_pSchemes->GetCount());
        m_pSchemes->Add(name ? name->GetName().c_str() : "", static_cast<int32_t>(i));
    }
}

// Fills two lists in step, one for the row's texts and one for look-ups. m_nTeamPosition is used
// with both, so they must keep the same order and length; the id is the team's index in the
// profile.
void GameSetUp::BuildAvailableTeams()
{
    m_pAvailableNames = std::make_unique<StringList>();
    m_pAvailableKeys = std::make_unique<StringList>();
    const SaveGameData* profile = Profile();
    if (!profile) return;
    for (uint32_t i = 0; i < profile->m_Team.GetCount(); ++i) {
        const TeamData* team = profile->m_Team[i];
        if (!team) continue;
        bool added = false;
        for (uint32_t n = 0; n < m_uTeamCount && !added; ++n) added = m_TeamNames[n] == team->GetTeamName();
        if (added) continue;
        m_pAvailableNames->Add(team->GetTeamName().c_str(), static_cast<int32_t>(i));
        m_pAvailableKeys->Add(team->GetTeamName().c_str(), static_cast<int32_t>(i));
    }
}

// Looks for a human team to show first: the profile's current one if it is still available, else
// the first available one, which then becomes the profile's current team. If just computer teams
// are left, position 0 stays and the profile is not touched.
void GameSetUp::PickStartTeam()
{
    SaveGameData* profile = Profile();
    m_nTeamPosition = 0;
    if (!profile) return;
    uint32_t current = profile->GetCurrentTeamIndex();
    if (current >= profile->m_Team.GetCount()) current = 0;
    const uint32_t available = m_pAvailableKeys->GetCount();
    const TeamData* currentTeam = profile->m_Team.GetCount() ? profile->m_Team[current] : nullptr;
    for (uint32_t n = 0; n < available; ++n)
        if (static_cast<uint32_t>(m_pAvailableKeys->GetId(n)) == current && currentTeam && currentTeam->GetControl() == 0) {
            m_nTeamPosition = static_cast<int32_t>(n);
            return;
        }
    for (uint32_t n = 0; n < available; ++n) {
        const uint32_t index = static_cast<uint32_t>(m_pAvailableKeys->GetId(n));
        // No null check is needed, because BuildAvailableTeams leaves empty slots out; the list
        // has to be fresh for its ids to fit the profile.
        if (profile->m_Team[index]->GetControl() == 0) {
            m_nTeamPosition = static_cast<int32_t>(n);
            profile->SetCurrentTeamIndex(index);
            return;
        }
    }
}

// Gives the index in the profile, not the position in the row, or -1 when nothing is selected.
// Callers use it as the test for whether a match can be set up at all.
int32_t GameSetUp::SelectedScheme() const
{
    if (!m_pSchemes || m_nSchemePosition < 0 || static_cast<uint32_t>(m_nSchemePosition) >= m_pSchemes->GetCount())
        return -1;
    return m_pSchemes->GetId(static_cast<uint32_t>(m_nSchemePosition));
}

TeamData* GameSetUp::ShownAvailableTeam() const
{
    if (!m_pAvailableKeys || m_nTeamPosition < 0 || static_cast<uint32_t>(m_nTeamPosition) >= m_pAvailableKeys->GetCount())
        return nullptr;
    return ProfileTeam(m_pAvailableKeys->GetId(static_cast<uint32_t>(m_nTeamPosition)));
}

bool GameSetUp::RefreshSchemeInfo()
{
    const int32_t index = SelectedScheme();
    const SaveGameData* profile = Profile();
    const SchemeData* scheme = profile && index >= 0 ? profile->m_Scheme[static_cast<uint32_t>(index)] : nullptr;
    // Only a read-only scheme has information to open; for the others an empty callback takes away
    // the one a previous scheme may have left.
    if (m_pSchemeItem)
        m_pSchemeItem->SetHotSpotCallback(kInfoHotSpot, scheme && scheme->GetReadOnly()
                                                            ? Action::Make(this, &GameSetUp::OnShowSchemeInfo)
                                                            : QimPtr<FrontEndCallback>());
    return scheme && scheme->GetGameType() == 1;
}

void GameSetUp::OnSchemeChanged()
{
    // The flag comes first, since it changes the sides. Teams in groups 1 and 3 are opponents in
    // other games but share side 1 in a forts game, so their colours and the Start button must be
    // worked out again.
    m_bFortsGame = RefreshSchemeInfo() ? 1 : 0;
    BuildAddedTeamsList();
    BuildSelectTeamMenu();
}

// ---- page 0

void GameSetUp::BuildAddedTeamsList()
{
    ScrolledMenu* menu = m_pAddedBox ? m_pAddedBox->m_pMenu : nullptr;
    if (!menu) return;
    menu->Clear();
    const float width = m_pAddedBox->m_fWidth - 10.0f;
    for (uint32_t n = 0; n < m_uTeamCount; ++n) {
        // Looked up by name at each rebuild, so a change of control, creatures or group in the
        // profile shows up; a name no longer found gets no row.
        const TeamData* team = ProfileTeam(FindProfileTeam(m_TeamNames[n].c_str()));
        if (!team) continue;
        std::string value = "FEText.Human";
        if (team->GetControl() != 0) {
            const uint32_t control = team->GetControl();
            // Controls count from 1: control 3 takes the third personality. A value above 5 has no
            // name, and the row then shows just the computer icon.
            value = control <= kPersonalities ? std::string(Text(kPersonalityKeys[control - 1]).c_str()) + " " : "";
            value += Text("Text.Icon.CPU").c_str();
        }
        // The team's name is also the row's id, the string OnTeamRowTapped uses to find the team
        // again.
        RemoveTeamMenuItem* row = menu->AddRemoveTeamItem(
            m_TeamNames[n].c_str(), m_TeamNames[n].c_str(), value.c_str(),
            GenericCallback::ParamId<GameSetUp>::Make(this, &GameSetUp::OnTeamRowTapped), 1,
            static_cast<int32_t>(team->GetNumPellums()), width, 18.0f, 0.5f, 0.49f);
        if (row) row->SetColour(SideColour(SideOf(team)));
    }
    menu->AddSpacer("Padding", 40.0f);
    if (TextMenuItem* info = menu->AddTextItem("Info", "FE.Text.Roster", nullptr, 22.0f)) info->SetTextColour(kRosterColour);
}

// Compares each team with the side of the first one found, so none or one gives false. It goes by
// SideOf, not by the stored group: in a forts game groups 1 and 3 give false, and 1 and 2 give
// true.
bool GameSetUp::HasTwoSides() const
{
    bool seen = false;
    uint32_t first = 0;
    for (uint32_t n = 0; n < m_uTeamCount; ++n) {
        const TeamData* team = ProfileTeam(FindProfileTeam(m_TeamNames[n].c_str()));
        if (!team) continue;
        const uint32_t side = SideOf(team);
        if (!seen) {
            seen = true;
            first = side;
        } else if (side != first) {
            return true;
        }
    }
    return false;
}

void GameSetUp::BuildSelectTeamMenu()
{
    const bool scheme = SelectedScheme() >= 0;
    // OnStartGame repeats these conditions, so a change to one has to be made in the other as
    // well.
    const bool start = scheme && m_uTeamCount >= 2 && HasTwoSides();
    const uint32_t available = m_pAvailableNames ? m_pAvailableNames->GetCount() : 0;
    const bool add = scheme && available > 0 && m_uTeamCount < kMaxTeams;
    ScrolledMenu* menu = m_pSelectBox ? m_pSelectBox->m_pMenu : nullptr;
    // Dropped before the menu is cleared, so that Update, which looks at this row on each tick,
    // does not use one that has left the menu.
    m_pAddItem = nullptr;
    if (menu) {
        menu->Clear();
        const float width = m_pSelectBox->m_fWidth - 10.0f;
        // With no team left to offer, a plain row with a blank value takes the place of the
        // choice, so the square and triangle callbacks still have a row to sit on.
        if (available > 0)
            m_pAddItem = menu->AddOptionItem("AddTeam", "FEText.AddTeam", m_pAvailableNames->GetStrings(), available,
                                             &m_nTeamPosition, Action::Make(this, &GameSetUp::OnAddTeam), nullptr,
                                             width, 20.0f, 0.35f, 0.52f, 1.0f, 1);
        else
            m_pAddItem = menu->AddEditItem("AddTeam", "FEText.AddTeam", " ", nullptr, width, 20.0f);
        if (m_pAddItem) {
            m_pAddItem->SetSquareCallback(Action::Make(this, &GameSetUp::OnEditTeam));
            m_pAddItem->SetHintCallback(Action::Make(this, &GameSetUp::OnAddTeamHint));
            m_pAddItem->SetTriangleCallback(Action::Make(this, &GameSetUp::OnCreateTeam));
            // Set last: the row has its callbacks either way, and they check for themselves
            // whether there is anything to act on.
            if (!add) m_pAddItem->m_bEnabled = 0;
        }
    }
    if (m_pStartText) m_pStartText->m_bEnabled = start ? 1 : 0;
    SetDefaultSelection(m_pSetUpBox.get());
}

void GameSetUp::CreateChip()
{
    QimPtr<IXResourceInstance> made;
    // The kind is checked before the cast. On failure m_pChip stays null and the screen works
    // without the icon, as Update tests for it.
    if (QIM_FAILED(QimHelp::CreateResourceInstance("CPUChip", made.Receive(), kSceneChip, 0)) || !made ||
        made->GetKind() != kResourceSpriteSet)
        return;
    m_pChip = static_cast<XSpriteSetInstance*>(made.get());
    m_pChip->SetSpriteCount(1);
    m_pChip->SetFrameCount(1);
    m_pChip->GetFrameCoordArray()[0] = {0.0f, 0.0f};
    m_pChip->GetFrameSizeArray()[0] = {1.0f, 1.0f};
    m_pChip->GetPositionArray()[0] = {-28.0f, 62.0f, 0.0f};
    m_pChip->GetSizeArray()[0] = {18.0f, 18.0f};
    m_pChip->GetColorArray()[0] = kWhite;
    // Starts hidden; Update turns it on while the team on show is computer-controlled.
    m_pChip->GetEnableArray()[0] = 0;
    m_pChip->GetFrameNumberArray()[0] = 0;
    m_pChip->GetRotationArray()[0] = 0.0f;
    if (IXResourceInstance* node = m_pSelectBox ? m_pSelectBox->GetMeshNode() : nullptr) node->AttachChild(m_pChip.get(), nullptr);
}

uint32_t GameSetUp::Update(uint32_t gameTime)
{
    BaseScreen::Update(gameTime);
    // Read afresh on each tick, so the chip and the information spot follow the row without a
    // callback for a change of team.
    const TeamData* shown = ShownAvailableTeam();
    const bool computer = shown && shown->GetControl() != 0;
    if (m_pChip) {
        m_pChip->GetEnableArray()[0] = computer ? 1 : 0;
        // Once the list is full the chip takes another alpha, at the point where
        // BuildSelectTeamMenu disables the row it belongs to.
        m_pChip->GetColorArray()[0] = {255, 255, 255, m_uTeamCount == kMaxTeams ? kChipAlphaFull : uint8_t(255)};
    }
    // The spot changes only when the team on show changes kind.
    const WindowHotSpot* spot = m_pAddItem ? m_pAddItem->FindHotSpot(kInfoHotSpot) : nullptr;
    // The spot's present callback serves as the memory of the last state: it is replaced only if
    // one is set for a human team or missing for a computer team. A rebuilt row gets its own on
    // the next tick.
    if (spot && (spot->pCallback.get() != nullptr) != computer)
        m_pAddItem->SetHotSpotCallback(kInfoHotSpot, computer ? Action::Make(this, &GameSetUp::OnShowTeamInfo)
                                                              : QimPtr<FrontEndCallback>());
    // On page 0 the back style follows m_bModified on each tick, so setting it elsewhere lasts
    // only until the next one. On page 1 OnTeamOptionChanged decides it instead.
    if (m_uCurrentPage == 0) m_bBackStyle = m_bModified;
    return 20;
}

void GameSetUp::SetUpMatch() const
{
    const int32_t scheme = SelectedScheme();
    if (!g_pGameDataMan || scheme < 0) return;
    // Large enough because m_uTeamCount is kept at or below kMaxTeams, by the loop in Init and the
    // check in OnAddTeam.
    uint32_t indices[kMaxTeams];
    uint32_t count = 0;
    for (uint32_t n = 0; n < m_uTeamCount; ++n) {
        const int32_t index = FindProfileTeam(m_TeamNames[n].c_str());
        if (index < 0) {
            // A missing team is left out and the rest close up, so the set-up receives no gap and
            // count may be lower than m_uTeamCount.
            WriteDebugOutputF("GameSetUp: no profile team is named \"%s\"; the match is set up without it\n",
                              m_TeamNames[n].c_str());
            continue;
        }
        indices[count++] = static_cast<uint32_t>(index);
    }
    g_pGameDataMan->SetupGameWithTeams(static_cast<uint32_t>(scheme), indices, count);
}

void GameSetUp::OnAddTeam()
{
    TeamData* chosen = ShownAvailableTeam();
    if (!chosen || m_uTeamCount >= kMaxTeams || SelectedScheme() < 0) return;
    m_bModified = 1;
    uint32_t group = 1;
    // Finds the lowest group no added team uses. With 1 and 2 taken, group goes 1, 2, 3 and stops
    // there; with 1 and 3 taken it stops at 2. As fewer than kMaxTeams teams are in the list, the
    // result cannot exceed kMaxTeams.
    for (bool taken = true; taken; group += taken ? 1 : 0) {
        taken = false;
        for (uint32_t n = 0; n < m_uTeamCount && !taken; ++n) {
            const TeamData* team = ProfileTeam(FindProfileTeam(m_TeamNames[n].c_str()));
            taken = team && GroupOf(team) == group;
        }
    }
    // The smaller team needs both the stored low-graphics setting and a device that is not
    // IsHiFiDevice; either one alone leaves it at 4.
    const bool lowGraphics = SaveStore::GetInstance()->GetBool("bLowGFX") && !IsHiFiDevice();
    chosen->SetNumPellums(lowGraphics ? 3 : 4);
    chosen->SetAlliedGroup(group);
    m_TeamNames[m_uTeamCount++] = chosen->GetTeamName();
    // The name must be in m_TeamNames first, or the team would be listed as available again.
    BuildAvailableTeams();
    BuildAddedTeamsList();
    const uint32_t available = m_pAvailableKeys->GetCount();
    // The list has just lost an entry. If the last of five was added, position 4 becomes 3;
    // elsewhere the position stays and the next team moves into it. An empty list is skipped, as
    // available - 1 would wrap.
    if (available > 0 && static_cast<uint32_t>(m_nTeamPosition) > available - 1)
        m_nTeamPosition = static_cast<int32_t>(available - 1);
    BuildSelectTeamMenu();
    SetUpMatch();
}

void GameSetUp::OnStartGame()
{
    if (SelectedScheme() < 0 || m_uTeamCount < 2 || !HasTwoSides()) return;
    // Set up once more, because a new scheme or changed team options rebuild the page without
    // passing anything to the match.
    SetUpMatch();
    uint32_t humans = 0;
    for (uint32_t n = 0; n < m_uTeamCount; ++n) {
        const TeamData* team = ProfileTeam(FindProfileTeam(m_TeamNames[n].c_str()));
        if (team && team->GetControl() == 0) ++humans;
    }
    char count[16];
    // The logged value is the number of human teams, not of all teams: two humans and one computer
    // team give 2.
    std::snprintf(count, sizeof count, "%u", humans);
    Analytics::LogEventWithParameter("Multi Player", "localgame", count, true);
    if (g_pFlowLink) g_pFlowLink->RequestTransition(kRequestToMatch);
}

void GameSetUp::OnAddTeamHint()
{
    const std::string hint = std::string(Text("FEText.CreateTeam").c_str()) + " " + Text("Text.ButtonTriangle").c_str();
    // Joins two looked-up texts; if neither is found, the hint is a single space.
    m_Hint = hint.c_str();
}

void GameSetUp::OnEditTeam()
{
    // Without a team on show there is nothing to edit, and the guard stays armed.
    const TeamData* shown = ShownAvailableTeam();
    // The team is tested before the flag is cleared, so a press with nothing to show does not use
    // up the one push.
    if (!m_bPushArmed || !shown) return;
    m_bPushArmed = 0;
    EditTeam::ScreenStackPush(EditTeam::GetProfileTeam(static_cast<uint32_t>(FindProfileTeam(shown->GetTeamName().c_str()))));
}

void GameSetUp::OnCreateTeam()
{
    if (!m_bPushArmed) return;
    m_bPushArmed = 0;
    CreateTeam::ScreenStackPush();
}

// ---- information

void GameSetUp::ShowInfo(const char* pId, const char* pTitle, const char* pBody)
{
    const QimPtr<FrontEndCallback> close = Action::Make(this, &GameSetUp::OnClosePopup);
    if (std::strcmp(pBody, kSecret) == 0) PopupConfirmWindow::ShowNotice(pId, pTitle, pBody, 0, this, close);
    else PopupConfirmWindow::ShowMessage(pId, pTitle, pBody, 0, this, close);
}

void GameSetUp::OnShowTeamInfo()
{
    const TeamData* team = ShownAvailableTeam();
    if (!team) return;
    const char* title = team->GetTeamName().c_str();
    // Stays in use for a built-in team whose name id is not in the table and for a control outside
    // 1 to 5; the title is then the team's own name.
    const char* body = kSecret;
    if (team->GetDefaultTeam()) {
        for (const DefaultTeamInfo& info : kDefaultTeamInfo)
            if (team->GetTeamNameId() == info.pNameId) {
                title = info.pTitle;
                body = info.pBody;
            }
    } else if (team->GetControl() >= 1 && team->GetControl() <= kPersonalities) {
        // Control 1 takes the first description; the range test above keeps the index between 0
        // and 4.
        body = kPersonalityDescKeys[team->GetControl() - 1];
    }
    ShowInfo("ShowTeam", title, body);
}

void GameSetUp::OnShowSchemeInfo()
{
    const int32_t index = SelectedScheme();
    const SaveGameData* profile = Profile();
    const SchemeData* scheme = profile && index >= 0 ? profile->m_Scheme[static_cast<uint32_t>(index)] : nullptr;
    if (!scheme) return;
    // The title comes from the list by position and the text from the profile by index; the two
    // numbers differ as soon as a scheme has been left out.
    ShowInfo("ShowScheme", m_pSchemes->GetString(static_cast<uint32_t>(m_nSchemePosition)), scheme->GetSchemeHelp().c_str());
}

void GameSetUp::OnClosePopup() { PopupWindow::Close("NoID", this); }

// ---- page 1

void GameSetUp::BuildTeamPage()
{
    m_pTeamBox = AddListBox(1, "SetUpTeamBox", 0.0f, 108.0f, 0.0f, 440.0f, 35.0f, FrontEndPalette[0], FrontEndPalette[2],
                            FrontEndPalette[1], 1, 0);
    m_pPellumBox = AddListBox(1, "SetUpPellumBox", -161.0f, 6.0f, 0.0f, 118.0f, 135.0f, FrontEndPalette[54],
                              FrontEndPalette[56], FrontEndPalette[55], 1, 0);
    m_pOptionsBox = AddListBox(1, "SetUpOptionsBox", 69.0f, 6.0f, 0.0f, 302.0f, 135.0f, FrontEndPalette[0],
                               FrontEndPalette[2], FrontEndPalette[1], 1, 0);
    // The class is checked before the cast. If the model cannot be made, the page goes without it,
    // and the later uses test m_pModel and its instance.
    if (QimPtr<TaskObject> made = CreateTaskObject(CLSID_BaseMesh);
        made && ClassDerivesFrom(made->GetClass(), BaseMesh::GetClassObject())) {
        m_pModel = static_cast<BaseMesh*>(made.get());
        m_pModel->Init();
        if (g_pTaskMan && QIM_SUCCEEDED(g_pTaskMan->AddTask(this, m_pModel.get()))) g_pTaskMan->m_bTreeChanged = 1;
        m_pModel->SetMesh("frimbo");
        // The mesh must be loaded before the instance is asked for; everything below is skipped
        // when there is none.
        m_pModel->LoadMesh(kSceneModel);
        if (XMeshInstance* instance = m_pModel->GetInstance()) {
            // Half a turn about the y axis, with the same scale on all three axes so the figure
            // keeps its proportions.
            const XMath::XVector3f turn = {0.0f, kPi, 0.0f}, scale = {kModelScale, kModelScale, kModelScale};
            instance->SetRotation(&turn, 0);
            instance->SetScale(&scale, 0);
            // Hidden until ShowTeamPage, and hidden again by ShowMainPage.
            instance->SetVisible(false);
            XMath::XVector3f at = kModelAt;
            // Attached to the page's own node, if the page has one, so the figure belongs to page
            // 1 and not to the screen as a whole.
            if (BaseWindow* page = PlaceOnPage(1, &at); page && page->GetMeshNode())
                page->GetMeshNode()->AttachChild(instance, nullptr);
            m_pModel->PlayAnim(m_pModel->FindAnim("Breathe"), BaseMesh::kModeLoop, false, 1.0f, 0.0f);
        }
    }
    m_pRemoveButton = AddGraphic(1, "RemoveTeamButton", "festuff", 128, 128, &kRemoveFrame, 1, 0, {190.0f, -35.0f, 0.0f},
                                 36.0f, 36.0f, 0, kSceneFrontendText);
    // This graphic is what removes the team; the row of the same purpose in FillTeamPage has no
    // callback and serves as its label.
    if (m_pRemoveButton) m_pRemoveButton->SetHotSpotCallback(kMainHotSpot, Action::Make(this, &GameSetUp::OnRemoveTeam));
    m_pColourSwatch = AddGraphic(1, "TeamColourSwatch", "HUD2", 128, 128, kSwatchFrames, kSides, 0, {144.0f, 7.0f, 0.0f},
                                 54.0f, 22.0f, 0, kSceneFrontendText);
    const char* const labels[kOptionCount] = {"FEText.NumberOfPellums", "FEText.AlliedGroup"};
    for (uint32_t n = 0; n < kOptionCount; ++n) {
        // Rows and value lists are made for a team by AddTeamOption; until then the options are
        // empty and their positions 0.
        m_Options[n].pItem = nullptr;
        m_Options[n].pValues.reset();
        m_Options[n].label = labels[n];
        m_Options[n].selected = 0;
    }
}

void GameSetUp::OnTeamRowTapped(const char* pName)
{
    if (TeamData* team = ProfileTeam(FindProfileTeam(pName))) ShowTeamPage(team);
}

void GameSetUp::ShowTeamPage(TeamData* pTeam)
{
    // Filled before the page is shown. With nothing changed yet there is no forward button, and
    // Back leaves without a question.
    FillTeamPage(pTeam);
    GotoPage(1);
    if (m_pModel && m_pModel->GetInstance()) m_pModel->GetInstance()->SetVisible(true);
    SetForwardCallback(nullptr);
    m_bBackStyle = 0;
}

void GameSetUp::AddTeamOption(uint32_t n, const char* const* ppValues, uint32_t count, uint32_t selected)
{
    TeamOption& option = m_Options[n];
    ScrolledMenu* menu = m_pOptionsBox->m_pMenu;
    menu->AddSpacer("Padding", 12.0f);
    // Replaces the list the previous row was made from, so the menu must have been cleared first,
    // as FillTeamPage does. That method also makes sure the box and its menu exist, which is not
    // tested here.
    option.pValues = std::make_unique<StringList>();
    for (uint32_t i = 0; i < count; ++i) option.pValues->Add(ppValues[i], static_cast<int32_t>(i));
    // A value outside the choices falls back to the first. A count of 0 creatures arrives as 0 -
    // 1, wraps to a huge number and so becomes 0; 7 creatures arrive as 6 and become 0 too.
    option.selected = static_cast<int32_t>(selected < count ? selected : 0);
    option.pItem = menu->AddOptionItem(option.label.c_str(), option.label.c_str(), option.pValues->GetStrings(), count,
                                       &option.selected, nullptr, Action::Make(this, &GameSetUp::OnTeamOptionChanged),
                                       292.0f, 20.0f, 0.5f, 0.48f, 0.8f, 0);
}

void GameSetUp::FillTeamPage(TeamData* pTeam)
{
    m_pEditedTeam = pTeam;
    if (ScrolledMenu* menu = m_pTeamBox ? m_pTeamBox->m_pMenu : nullptr) {
        menu->Clear();
        menu->AddSpacer("Padding", 3.0f);
        menu->AddTextItem("TeamName", pTeam->GetTeamName().c_str(), nullptr, 27.0f);
    }
    if (ScrolledMenu* menu = m_pOptionsBox ? m_pOptionsBox->m_pMenu : nullptr) {
        menu->Clear();
        const XString mark = Text("FEText.PellumChar");
        std::string marks[kPellumValues];
        const char* pellums[kPellumValues];
        for (uint32_t i = 0; i < kPellumValues; ++i) {
            // Adds the mark i + 1 times, so the third value shows three marks and the row displays
            // the number as a row of figures.
            for (uint32_t k = 0; k <= i; ++k) marks[i] += mark.c_str();
            pellums[i] = marks[i].c_str();
        }
        AddTeamOption(kOptionPellums, pellums, kPellumValues, pTeam->GetNumPellums() - 1);
        if (m_Options[kOptionPellums].pItem) m_Options[kOptionPellums].pItem->m_bValueMatchesLabel = 0;
        const uint32_t side = SideOf(pTeam);
        // A forts game offers two sides and other games four. SideOf has already folded the group,
        // so in a forts game group 3 arrives as side 1 and selects position 0.
        AddTeamOption(kOptionAlliedGroup, kBlankValues, m_bFortsGame ? kFortsGroupValues : kGroupValues, side - 1);
        // Follows both calls because it reads the side option's row and position, which the second
        // one has just set.
        ShowSideColour();
        menu->AddSpacer("Padding", 17.0f);
        menu->AddEditItemSized("RemoveTeam", "FEText.RemoveTeam", " ", nullptr, menu->GetWidestItemWidth(), 20.0f,
                               0.75f, 0.2f);
    }
    if (m_pModel) {
        QimPtr<XSimpleShader> skin =
            g_pGameDataMan ? g_pGameDataMan->BuildTeamSkin(pTeam->GetHelmet(), pTeam->GetSkin(), 0, m_pModel.get(), false)
                           : QimPtr<XSimpleShader>();
        // The bare-headed figure is placed 22 further along y than one with a helmet, at 99
        // instead of 77.
        XMath::XVector3f at = pTeam->GetHelmet() ? kModelAt : kModelAtBareHead;
        at.x += kPageWidth;
        if (XMeshInstance* instance = m_pModel->GetInstance()) instance->SetPosition(&at, 0);
    }
}

void GameSetUp::ShowSideColour()
{
    const TeamOption& group = m_Options[kOptionAlliedGroup];
    // The position indexes both the colour table and the swatch's frames, so it must stay below
    // kSides. Both are in side order from 0, which keeps the row and the swatch in the same
    // colour.
    if (group.selected < 0 || group.selected >= static_cast<int32_t>(kSides)) return;
    const uint32_t selected = static_cast<uint32_t>(group.selected);
    if (group.pItem) group.pItem->SetValueColour(GameDataMan::GetTeamColourTable()[selected]);
    if (m_pColourSwatch) m_pColourSwatch->SetFrame(selected);
}

void GameSetUp::OnTeamOptionChanged()
{
    if (!m_pEditedTeam) return;
    // Compares with what the team holds now, not with the last choice, so going back to the old
    // values counts as no change: a team of 4 with position 3 selected gives 3 + 1 = 4. The side
    // is compared in its folded form.
    const bool changed = SideOf(m_pEditedTeam) != static_cast<uint32_t>(m_Options[kOptionAlliedGroup].selected) + 1 ||
                         m_pEditedTeam->GetNumPellums() != static_cast<uint32_t>(m_Options[kOptionPellums].selected) + 1;
    ShowSideColour();
    if (changed) {
        // The forward button appears only while there is something to apply, and the back style
        // then makes OnBack ask first.
        SetForwardCallback(Action::Make(this, &GameSetUp::OnApplyTeamOptions));
        m_bBackStyle = 1;
    } else {
        SetForwardCallback(nullptr);
        m_bBackStyle = 0;
    }
}

void GameSetUp::OnApplyTeamOptions()
{
    if (m_pEditedTeam) {
        // The team is first written here; leaving the page another way keeps its old values. In a
        // forts game the side is stored as the group, so applying turns group 3 into 1.
        m_pEditedTeam->SetNumPellums(static_cast<uint32_t>(m_Options[kOptionPellums].selected) + 1);
        m_pEditedTeam->SetAlliedGroup(static_cast<uint32_t>(m_Options[kOptionAlliedGroup].selected) + 1);
    }
    ShowMainPage();
}

void GameSetUp::OnRemoveTeam()
{
    if (m_pEditedTeam) {
        const XString name = m_pEditedTeam->GetTeamName();
        for (uint32_t n = 0; n < m_uTeamCount; ++n) {
            if (!(m_TeamNames[n] == name)) continue;
            // Closes the gap so the names stay in order without holes: removing B from A, B, C
            // leaves A, C, and the freed last slot is emptied. Teams without a stored group take
            // the number of their new place.
            for (uint32_t k = n; k + 1 < m_uTeamCount; ++k) m_TeamNames[k] = m_TeamNames[k + 1];
            m_TeamNames[--m_uTeamCount] = XString();
            break;
        }
        m_bModified = 1;
        BuildAvailableTeams();
        BuildAddedTeamsList();
        BuildSelectTeamMenu();
        SetUpMatch();
        // Comes last, after the flag was set above: with the list empty again there is nothing to
        // lose, so Back will not ask.
        if (m_uTeamCount == 0) m_bModified = 0;
    }
    ShowMainPage();
}

void GameSetUp::ShowMainPage()
{
    GotoPage(0);
    if (m_pModel && m_pModel->GetInstance()) m_pModel->GetInstance()->SetVisible(false);
    SetForwardCallback(nullptr);
    m_bBackStyle = 0;
    // Rebuilt on each return, since the options may have changed a team's creatures or side, and
    // with them its row, its colour and whether Start is on.
    BuildAddedTeamsList();
    BuildSelectTeamMenu();
}

// ---- leaving

void GameSetUp::OnBack()
{
    const bool onTeamPage = m_uCurrentPage == 1;
    // Without pending changes Back acts at once: from page 1 to the lists, from page 0 off the
    // screen.
    if (!m_bBackStyle) {
        if (onTeamPage) ShowMainPage();
        else OnDiscardConfirmed();
        return;
    }
    const XString question = g_pTextMan ? g_pTextMan->GetText("Prompt.DiscardChanges") : XString();
    // Yes does what an unquestioned Back would have done on the page it was asked from; No merely
    // closes the question and keeps the changes.
    PopupConfirmWindow::ShowQuestion(
        "Confirm", question.c_str(), PopupConfirmWindow::kYesNo, this,
        Action::Make(this, onTeamPage ? &GameSetUp::ShowMainPage : &GameSetUp::OnDiscardConfirmed),
        Action::Make(this, &GameSetUp::OnClosePopup), true);
}

void GameSetUp::OnDiscardConfirmed()
{
    // The match set-up outlives the screen and Init reads it back, so without this the given-up
    // teams would return at the next visit. An unchanged list is cleared as well.
    if (g_pGameDataMan) g_pGameDataMan->ClearTeams();
    Back();
}

void GameSetUp::Shutdown()
{
    m_pSchemes.reset();
    m_pAvailableNames.reset();
    m_pAvailableKeys.reset();
    for (TeamOption& option : m_Options) {
        option.pItem = nullptr;
        option.pValues.reset();
    }
    // The rows belong to the menus, so the pointers to them are dropped before the base shuts
    // down; the base comes last.
    m_pAddItem = nullptr;
    m_pSchemeItem = nullptr;
    if (g_pFrontendBackground) g_pFrontendBackground->HideLogos();
    BaseScreen::Shutdown();
}
