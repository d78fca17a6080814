// Gives a team logic made for a test its teams directly: team t holds the creature indices of
// entry t, each team is its own alliance, and the current alliance is the first team's.
#pragma once
#include <initializer_list>

#include "game/data/logic/TeamLogic.h"

inline void SetTestTeams(TeamLogic& teams, std::initializer_list<std::initializer_list<uint32_t>> pellums)
{
    TeamLogic::State& s = teams.m_State;
    uint32_t t = 0;
    for (const auto& team : pellums) {
        TeamLogic::TeamRecord& r = s.teams[t];
        r.uCount = 0;
        for (uint32_t p : team) r.auPellums[r.uCount++] = p;
        r.uPlayerId = t;
        r.uAlliedGroup = t;
        r.uStatus = 0;
        r.bComputer = 0;
        s.alliances[t] = {1, {t, 0, 0}, 0, {kStateGuardWord, kStateGuardWord}};
        ++t;
    }
    s.teamCount.uValue = t;
    s.allianceSlots.uValue = t;
    s.currentAlliance.uValue = 0;
}
