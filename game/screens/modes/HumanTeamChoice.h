// The chosen human team of the single-player mode screens: the names of the profile's human
// teams in profile order (each with its profile index as id), the chooser's position among
// them and the chosen team. The profile's current team index is taken as a signed number and
// brought into the human teams: past the teams it becomes the last human team, below 0 or on a
// computer team the first; the result is written back. Without a human team nothing is chosen.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/windows/StringList.h"
#include "src/core/object/QimPtr.h"

class TeamData;

class HumanTeamChoice {
public:
    HumanTeamChoice();
    ~HumanTeamChoice();

    // Lists the teams and chooses one from the profile's current team index; false (logged
    // under the owner's name) when the profile has no human team.
    bool Choose(const char* pOwner);
    // The first profile team named as the chooser's position becomes the chosen and current
    // team; false, with the team kept, when no team has that name.
    bool ApplyPosition(const char* pOwner);

    uint32_t GetCount() const { return m_pNames ? m_pNames->GetCount() : 0; }
    const char* const* GetNames() const { return GetCount() ? m_pNames->GetStrings() : nullptr; }
    TeamData* GetTeam() const { return m_pTeam.get(); }

    std::unique_ptr<StringList> m_pNames;
    int32_t m_nPosition = 0;
    int32_t m_nIndex = -1;  // in the profile's teams; -1 while none is chosen
    QimPtr<TeamData> m_pTeam;
};
