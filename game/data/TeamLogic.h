// The teams of the match as the input code and the game-setup store see them, until the team
// logic is built: the player id of the team whose turn it is, and which colour a team shows.
#pragma once
#include <cstdint>

class TeamLogic {
public:
    TeamLogic() { s_pInstance = this; }
    virtual ~TeamLogic() { s_pInstance = nullptr; }
    static TeamLogic* GetInstance() { return s_pInstance; }

    // The set-up team whose colour the team shows; in a network match the team of the
    // owning player's slot.
    virtual uint32_t GetTeamColourIndex(uint32_t team) const { return team; }

    int32_t GetCurrentPlayerId() const { return m_nCurrentPlayerId; }

    int32_t m_nCurrentPlayerId = -1;

private:
    static inline TeamLogic* s_pInstance = nullptr;
};
