// The teams of the match as the input, statistics and game-setup code see them, until the team
// logic is built: the player id of the team whose turn it is, and each team's creatures (indices
// in the creature manager) and colour index.
#pragma once
#include <cstdint>
#include <vector>

class TeamLogic {
public:
    TeamLogic() { s_pInstance = this; }
    virtual ~TeamLogic() { s_pInstance = nullptr; }
    static TeamLogic* GetInstance() { return s_pInstance; }

    // The set-up team whose colour the team shows (in a network match the team of the owning
    // player's slot); the team itself while no teams are set.
    virtual uint32_t GetTeamColourIndex(uint32_t team) const
    {
        return team < m_Teams.size() ? m_Teams[team].uColourIndex : team;
    }

    int32_t GetCurrentPlayerId() const { return m_nCurrentPlayerId; }

    struct Team {
        std::vector<uint32_t> pellums;
        uint32_t uColourIndex = 0;
    };
    uint32_t GetNumTeams() const { return static_cast<uint32_t>(m_Teams.size()); }
    uint32_t GetNumPellums(uint32_t team) const
    {
        return team < m_Teams.size() ? static_cast<uint32_t>(m_Teams[team].pellums.size()) : 0;
    }
    uint32_t GetPellumIndex(uint32_t team, uint32_t i) const { return m_Teams[team].pellums[i]; }
    // The team holding the creature, or -1.
    int32_t FindTeamOfPellum(uint32_t pellum) const
    {
        for (size_t t = 0; t < m_Teams.size(); ++t)
            for (uint32_t p : m_Teams[t].pellums)
                if (p == pellum) return static_cast<int32_t>(t);
        return -1;
    }

    int32_t m_nCurrentPlayerId = -1;
    std::vector<Team> m_Teams;

private:
    static inline TeamLogic* s_pInstance = nullptr;
};
