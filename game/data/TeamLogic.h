// The teams of the match as the input code sees them, until the team logic is built: the
// player id of the team whose turn it is.
#pragma once
#include <cstdint>

class TeamLogic {
public:
    TeamLogic() { s_pInstance = this; }
    ~TeamLogic() { s_pInstance = nullptr; }
    static TeamLogic* GetInstance() { return s_pInstance; }

    int32_t GetCurrentPlayerId() const { return m_nCurrentPlayerId; }

    int32_t m_nCurrentPlayerId = -1;

private:
    static inline TeamLogic* s_pInstance = nullptr;
};
