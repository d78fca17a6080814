// The root of the game task tree and the game's top-level state machine: it loads the asset
// bundles once the start-up service has handed over, switches between the front end and a
// match, and quits. Other parts never change the state: they post a request that the flow
// carries out at the end of its next tick when the state allows it. It also owns the nested
// pause of a running match, the landscape themes' bundles, the attract demo and the
// challenge soak run.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "game/framework/BaseManager.h"
#include "game/framework/GameFlowLink.h"

QIM_DECLARE_GUID(CLSID_GameFlow);

class FrontendMan;

enum FlowRequest : uint32_t {
    kFlowRequestNone = 0,
    kFlowRequestToFrontEnd = 1,
    kFlowRequestToMatch = 2,
    kFlowRequestQuit = 3,
    kFlowRequestLeave = 5,
};

// HandleInput's flag bit for input that front-end overlays over the match take.
constexpr uint32_t kInputBlocked = 2;

// A landscape theme's bundle and its bit in the flow's loaded-bundle mask.
struct ThemeBundleEntry {
    const char* pName;
    const char* pPath;
    uint32_t uBit;
};

class GameFlow : public BaseManager, public GameFlowLink {
    QIM_DECLARE_CLASS(GameFlow)
public:
    // The bundle rows, in table order, with their bits of m_uLoadedBundles.
    enum BundleRow : uint32_t {
        kRowGame,
        kRowIPadGame,
        kRowNormalGame,
        kRowIPadFrontend,
        kRowNormalFrontend,
        kRowFrontEnd,
        kRowSuper,
        kRowIPadSuper,
        kRowNormalSuper,
        kRowTemp,
        kRowHiFi,
        kRowHiFiPhone,
        kBundleRows
    };
    struct BundleEntry {
        const char* pPath;
        uint32_t uBit;
    };
    static const BundleEntry s_Bundles[kBundleRows];
    static constexpr uint32_t kNumThemes = 14;
    static const ThemeBundleEntry s_Themes[kNumThemes];

    static constexpr uint32_t kStateWaitMs = 100;
    static constexpr uint32_t kQuitWaitMs = 10;
    static constexpr uint32_t kDemoMatchMs = 60000;
    static constexpr uint32_t kSoakChallenges = 35;
    static constexpr uint32_t kMaxAttractDemos = 9;
    static constexpr uint32_t kSoakCheat = 13;
    static constexpr float kFadeRate = 1.2f;
    static constexpr float kReplayTimeScale = 0.6f;
    // Network updates UpdateLeave runs at most while it waits for the network to go idle.
    static constexpr uint32_t kLeaveWaitLimit = 200;

    GameFlow();
    ~GameFlow();

    void Init() override;
    uint32_t Update(uint32_t gameTime) override;
    // The front end's manager gets the input as it came, the match logic with InputFlags.
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    // kInputBlocked added while overlays are open, unless a remote player has the turn.
    uint32_t InputFlags(uint32_t flags) const;
    void Shutdown() override;

    void RequestTransition(uint32_t request) override;
    // Input only (the network throttle) keeps the match's world running.
    void Pause(bool inputOnly) override;
    void Resume() override;
    // Not while leaving, nor with the leave pending.
    void SetBusy(bool busy) override;

    void LoadThemeBundle(const char* pName) override;
    void UnloadPreviousThemeBundle() override;
    void LoadAllLandscapeBundles(bool all) override;
    void UnloadLandscapeBundlesExceptCurrent() override;
    // The row of the theme (exact name), -1 for none.
    static int32_t FindTheme(const char* pName);

    // Handed to the fade service as it stands, and kept as the last call.
    void StartFade(int32_t kind, int32_t flags, int32_t arg, float rate) override;
    int32_t m_nLastFade = 0;
    int32_t m_nLastFadeFlags = 0;
    int32_t m_nLastFadeArg = 0;
    float m_fLastFadeDuration = 0.0f;
    int32_t m_nFades = 0;

    // The hidden diagnostic line; null clears it. Safe from any thread: the text is handed
    // over under a lock and the next tick takes it.
    void SetDebugText(const char* pText);
    std::string GetDebugText() const;
    const std::string& GetStateText() const { return m_StateText; }
    void OnChallengeSoakToggled() {}

    uint32_t m_uLoadedBundles = 0;
    // The front end's manager while one runs (a reference).
    QimPtr<TaskObject> m_pFrontendMan;
    uint32_t m_NumDemoGamesPlayed = 0;
    int32_t m_nCurrentTheme = -1;
    int32_t m_nPreviousTheme = -1;

private:
    void Reset();
    void StateLog();
    // Every state change writes the state line (and a log line).
    void SetState(uint32_t state);
    void Boot();
    void EnterFrontEnd();
    void UpdateFrontEnd();
    void LeaveFrontEnd();
    void EnterMatch();
    void UpdateMatch();
    void EndMatch();
    void LeaveMatch();
    void UpdateLeave();
    void ProcessRequest();
    // Stops the title music, removes the front end's tasks and drops unused sound banks.
    void TearDownFrontEnd();
    void LoadBundle(const char* pPath, uint32_t bit);
    void UnloadBundle(const char* pPath, uint32_t bit);
    void LoadRow(BundleRow row) { LoadBundle(s_Bundles[row].pPath, s_Bundles[row].uBit); }
    void UnloadRow(BundleRow row) { UnloadBundle(s_Bundles[row].pPath, s_Bundles[row].uBit); }
    // A child made by class id, initialised and added; null (logged) when the class is missing.
    TaskObject* AddChild(const GUID& clsid, const char* pName);
    // The phase's front-end manager, kept in m_pFrontendMan; null when it could not be made.
    FrontendMan* AddFrontendMan();
    // The tick's own line, replaced by a text handed over since the last tick.
    void TakeDebugText(const char* pOwnLine);

    // Whether the pause of a match stopped the game clock.
    bool m_bClockPaused = false;
    std::string m_StateText;
    std::string m_DebugText;
    mutable std::mutex m_TextLock;
    std::string m_PendingDebugText;
    bool m_bDebugTextPending = false;
};

// The one game flow (null while none lives).
extern GameFlow* g_pGameFlow;
