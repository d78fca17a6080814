// The game flow as the input code sees it, until the game-flow state machine is built: the
// pause depth, the number of front-end overlays open over the match, the "Misc" sound bank and
// the last transition asked for; the shell reads its state and pending request; the theme
// bundles the background manager loads.
#pragma once
#include <cstdint>
#include <string>

class GameFlow;
inline GameFlow* g_pGameFlow = nullptr;

// The states and requests the shell asks about.
enum GameFlowState : int32_t { kGameFlowToMatch = 4, kGameFlowMatch = 5, kGameFlowLeave = 7 };
enum FlowRequest : int32_t { kFlowRequestNone = 0, kFlowRequestToMatch = 2, kFlowRequestLeave = 5 };

class GameFlow {
public:
    GameFlow() { g_pGameFlow = this; }
    ~GameFlow() { g_pGameFlow = nullptr; }

    uint32_t m_nPauseCount = 0;
    uint32_t m_nOverlayCount = 0;
    int32_t m_hMiscBank = -1;
    int32_t m_eState = 0;
    int32_t m_eRequest = kFlowRequestNone;

    // Fades the screen: kind 1 to the colour, 2 back from it, over the duration (seconds).
    void StartFade(int32_t kind, int32_t, int32_t, float duration)
    {
        m_nLastFade = kind;
        m_fLastFadeDuration = duration;
        ++m_nFades;
    }
    int32_t m_nLastFade = 0;
    float m_fLastFadeDuration = 0.0f;
    int32_t m_nFades = 0;

    // 1: leave the match for the front end.
    void RequestTransition(int32_t n) { m_nTransition = n; }
    int32_t m_nTransition = 0;

    // The theme's bundle; the one loaded before stays until UnloadPreviousThemeBundle.
    void LoadThemeBundle(const char* pTheme)
    {
        m_PreviousThemeBundle = m_ThemeBundle;
        m_ThemeBundle = pTheme;
    }
    void UnloadPreviousThemeBundle() { m_PreviousThemeBundle.clear(); }
    std::string m_ThemeBundle;
    std::string m_PreviousThemeBundle;
};
