// The match's teams and alliances. So far only what the game-setup store asks of it: which
// colour a team shows, and whether a team logic exists at all.
#pragma once
#include <cstdint>

class TeamLogic {
public:
    TeamLogic();
    virtual ~TeamLogic();
    TeamLogic(const TeamLogic&) = delete;
    TeamLogic& operator=(const TeamLogic&) = delete;

    // The set-up team whose colour the team shows; in a network match the team of the
    // owning player's slot.
    virtual uint32_t GetTeamColourIndex(uint32_t team) const { return team; }
};

// The running match's team logic, null outside a match.
extern TeamLogic* g_pTeamLogic;
