/*
 * Turns the profile's human-controlled teams into a list of names and a picked name back into the
 * profile's current team. The names are built either with an option row or as a bare list, and
 * m_nSelected is a position among those names, not an index into the profile. ApplyTeamSelection
 * therefore needs one of the two builders to have run since Init, and finds its way back to the
 * profile by name.
 */
#include "game/screens/match/BaseMultiPlayerScreen.h"

#include <algorithm>
#include <cstring>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_BaseMultiPlayerScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x12);

QIM_BEGIN_INTERFACE_MAP(BaseMultiPlayerScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseMultiPlayerScreen, BaseScreen, &CLSID_BaseMultiPlayerScreen)

namespace {

constexpr float kSelectorWidth = 360.0f;
constexpr float kSelectorHeight = 20.0f;
constexpr float kLabelFraction = 0.4f;
constexpr float kValueFraction = 0.45f;

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

}  // namespace

void BaseMultiPlayerScreen::ListHumanTeams(uint32_t creatures)
{
    m_pTeamNames = std::make_unique<StringList>();
    // Minus one marks that no team outside the built-in ones has been met yet, so that the first
    // such team sets the selection and later ones leave it alone.
    m_nSelected = -1;
    if (SaveGameData* profile = Profile())
        for (TeamData* team : profile->m_Team) {
            if (!team || team->GetControl() != 0) continue;
            team->SetAlliedGroup(0);
            if (creatures) team->SetNumPellums(creatures);
            // The count before the name is added is the place it will get: after two names, the
            // next team is selected as 2.
            if (m_nSelected < 0 && !team->GetDefaultTeam()) m_nSelected = static_cast<int32_t>(m_pTeamNames->GetCount());
            m_pTeamNames->Add(team->GetTeamName().c_str(), 0);
        }
    m_nSelected = std::max(m_nSelected, 0);
}

uint32_t BaseMultiPlayerScreen::Update(uint32_t gameTime)
{
    BaseScreen::Update(gameTime);
    return 20;
}

void BaseMultiPlayerScreen::Init()
{
    BaseScreen::Init();
    m_pTeamNames.reset();
    const SaveGameData* profile = Profile();
    m_nCurrentTeam = profile ? static_cast<int32_t>(profile->GetCurrentTeamIndex()) : 0;
    m_nSelected = 0;
}

OptionMenuItem* BaseMultiPlayerScreen::AddTeamSelector(ScrolledMenu* pMenu)
{
    m_pTeamNames = std::make_unique<StringList>();
    if (const SaveGameData* profile = Profile())
        for (uint32_t i = 0; i < profile->m_Team.GetCount(); ++i) {
            const TeamData* team = profile->m_Team[i];
            if (team && team->GetControl() == 0) m_pTeamNames->Add(team->GetTeamName().c_str(), 0);
            // Computer teams take no place in the names, so the place is counted after the add:
            // with human, computer, human and current index 2, two names exist and 1 is selected.
            if (static_cast<int32_t>(i) == m_nCurrentTeam) m_nSelected = static_cast<int32_t>(m_pTeamNames->GetCount()) - 1;
        }
    if (!pMenu) return nullptr;
    const uint32_t count = m_pTeamNames->GetCount();
    OptionMenuItem* row = pMenu->AddOptionItem("Team", "FEText.Team", m_pTeamNames->GetStrings(), count, &m_nSelected,
                                               nullptr, nullptr, kSelectorWidth, kSelectorHeight, kLabelFraction,
                                               kValueFraction, 1.0f, 0);
    if (row && count == 0) row->m_bEnabled = 0;
    return row;
}

void BaseMultiPlayerScreen::ApplyTeamSelection()
{
    SaveGameData* profile = Profile();
    // A list without names or a position of -1 stops here, before GetString is asked for a place
    // that does not exist.
    if (!profile || !m_pTeamNames || m_nSelected < 0 || static_cast<uint32_t>(m_nSelected) >= m_pTeamNames->GetCount())
        return;
    const char* name = m_pTeamNames->GetString(static_cast<uint32_t>(m_nSelected));
    for (uint32_t i = 0; i < profile->m_Team.GetCount(); ++i) {
        const TeamData* team = profile->m_Team[i];
        if (team && std::strcmp(team->GetTeamName().c_str(), name) == 0) {
            profile->SetCurrentTeamIndex(i);
            return;
        }
    }
    WriteDebugOutputF("BaseMultiPlayerScreen::ApplyTeamSelection: no profile team is named \"%s\"\n", name);
}
