// What the game's subsystems see of the game flow, which sits on the floor above them: the flow's
// state, its pause and overlay counts with the pause and resume, its clock with the attract
// deadline, the misc sound bank, its busy byte and the attract demo's arming, and the requests
// they may make of it. The flow derives from it; g_pFlowLink is the flow while one lives.
#pragma once
#include <cstdint>

enum GameFlowState : uint32_t {
    kGameFlowIdle = 0,
    kGameFlowBoot = 1,
    kGameFlowToFrontEnd = 2,
    kGameFlowFrontEnd = 3,
    kGameFlowToMatch = 4,
    kGameFlowMatch = 5,
    kGameFlowQuitting = 6,
    kGameFlowLeave = 7,
};

class GameFlowLink {
public:
    // The front end's idle time before the attract demo starts.
    static constexpr uint32_t kAttractIdleMs = 30000;

    GameFlowLink();
    GameFlowLink(const GameFlowLink&) = delete;
    GameFlowLink& operator=(const GameFlowLink&) = delete;

    // Requests 1, 2, 3 and 5 (0 withdraws a pending one); a pending 5 is never replaced.
    virtual void RequestTransition(uint32_t request) = 0;
    // Kind 1 fades to the colour, 2 back from it, at the rate.
    virtual void StartFade(int32_t kind, int32_t flags, int32_t arg, float rate) = 0;
    // Theme bundles by theme name; the previous theme's stays until it is unloaded.
    virtual void LoadThemeBundle(const char* pName) = 0;
    virtual void UnloadPreviousThemeBundle() = 0;
    // The landscape bundles of every theme (or the first six) but the current; and all of them
    // but the current one away again. Here nothing is loaded.
    virtual void LoadAllLandscapeBundles(bool all) { (void)all; }
    virtual void UnloadLandscapeBundlesExceptCurrent() {}
    // The pause count nests: the first pause holds the match (its world too unless input only),
    // the last resume lets it go. Here only the count moves.
    virtual void Pause(bool inputOnly)
    {
        (void)inputOnly;
        ++m_nPauseCount;
    }
    virtual void Resume()
    {
        if (m_nPauseCount > 0) --m_nPauseCount;
    }
    // The busy byte, which the leave state waits on.
    virtual void SetBusy(bool busy) { m_bBusy = busy ? 1 : 0; }
    // The soak run and attract demos need it set; the title screen clears it.
    void ArmAttractDemo(bool armed) { m_bAttractDemoArmed = armed ? 1 : 0; }

    uint32_t m_eState = kGameFlowIdle;
    // The transition request waiting for the next tick (0 none).
    uint32_t m_eRequest = 0;
    uint32_t m_nPauseCount = 0;
    uint32_t m_nOverlayCount = 0;
    uint32_t m_uTime = 0;
    uint32_t m_uDeadline = 0;
    int32_t m_hMiscBank = -1;
    uint8_t m_bBusy = 0;
    uint8_t m_bAttractDemoArmed = 0;

protected:
    ~GameFlowLink();
};

// The game flow while one lives, else null.
extern GameFlowLink* g_pFlowLink;
