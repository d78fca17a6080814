/*
 * Turns the profile's team list into a list of human teams for a chooser and keeps the position,
 * the profile index and the team pointer in step. Choose builds the list and settles the starting
 * team; ApplyPosition later follows the chooser's position back to a profile team. Choose has to
 * come first, because without its names ApplyPosition returns false.
 */
#include "game/screens/modes/HumanTeamChoice.h"

#include <cstring>

#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "src/core/object/QimDebug.h"

namespace {

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

}  // namespace

HumanTeamChoice::HumanTeamChoice() = default;
HumanTeamChoice::~HumanTeamChoice() = default;

bool HumanTeamChoice::Choose(const char* pOwner)
{
    m_pNames = std::make_unique<StringList>();
    m_nPosition = 0;
    m_nIndex = -1;
    m_pTeam = nullptr;
    SaveGameData* profile = Profile();
    const int32_t teams = profile ? static_cast<int32_t>(profile->m_Team.GetCount()) : 0;
    int32_t first = -1, last = -1;
    for (int32_t i = 0; i < teams; ++i)
        if (const TeamData* team = profile->m_Team[static_cast<uint32_t>(i)]; team && team->GetControl() == 0) {
            if (first < 0) first = i;
            last = i;
            m_pNames->Add(team->GetTeamName().c_str(), i);
        }
    if (first < 0) {
        WriteDebugOutputF("%s: the profile has no human team; nothing can be played\n", pOwner);
        return false;
    }
    // Read as signed, a stored 0xFFFFFFFF is -1 and takes the first human team. With four teams,
    // human at 0 and 2, a stored 4 gives 2 and a stored 1, a computer team, gives 0.
    int32_t chosen = static_cast<int32_t>(profile->GetCurrentTeamIndex());
    if (chosen >= teams) chosen = last;
    else if (chosen < 0 || !profile->m_Team[static_cast<uint32_t>(chosen)] ||
             profile->m_Team[static_cast<uint32_t>(chosen)]->GetControl() != 0)
        chosen = first;
    if (static_cast<uint32_t>(chosen) != profile->GetCurrentTeamIndex())
        profile->SetCurrentTeamIndex(static_cast<uint32_t>(chosen));
    // The position counts human teams alone: with human teams at 0 and 2, chosen index 2 is
    // position 1.
    for (uint32_t n = 0; n < m_pNames->GetCount(); ++n)
        if (m_pNames->GetId(n) == chosen) m_nPosition = static_cast<int32_t>(n);
    m_nIndex = chosen;
    m_pTeam = profile->m_Team[static_cast<uint32_t>(chosen)];
    return true;
}

bool HumanTeamChoice::ApplyPosition(const char* pOwner)
{
    SaveGameData* profile = Profile();
    if (!profile || m_nPosition < 0 || static_cast<uint32_t>(m_nPosition) >= GetCount()) return false;
    const char* name = m_pNames->GetString(static_cast<uint32_t>(m_nPosition));
    // Matching is by name and not by the id stored in Choose, so of two teams with the same name
    // the first in the profile wins.
    for (uint32_t i = 0; i < profile->m_Team.GetCount(); ++i)
        if (TeamData* team = profile->m_Team[i]; team && std::strcmp(team->GetTeamName().c_str(), name) == 0) {
            profile->SetCurrentTeamIndex(i);
            m_nIndex = static_cast<int32_t>(i);
            m_pTeam = team;
            return true;
        }
    WriteDebugOutputF("%s: no profile team is named \"%s\"; the team stays\n", pOwner, name);
    return false;
}
