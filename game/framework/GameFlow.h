// The game flow as the input code sees it, until the game-flow state machine is built: the
// pause depth, the number of front-end overlays open over the match, the "Misc" sound bank and
// the last transition asked for.
#pragma once
#include <cstdint>

class GameFlow;
inline GameFlow* g_pGameFlow = nullptr;

class GameFlow {
public:
    GameFlow() { g_pGameFlow = this; }
    ~GameFlow() { g_pGameFlow = nullptr; }

    uint32_t m_nPauseCount = 0;
    uint32_t m_nOverlayCount = 0;
    int32_t m_hMiscBank = -1;

    // 1: leave the match for the front end.
    void RequestTransition(int32_t n) { m_nTransition = n; }
    int32_t m_nTransition = 0;
};
