// The front-end manager: the task that owns whatever screen is on show (its only child task).
// It runs the triggered callbacks on its next tick, outside the window walks that fired them;
// it keeps the stack of screen records from which "back" rebuilds the previous screen rather
// than keeping it alive; it opens the front end's first screens after a match or at start, and
// the results, pause and other overlay screens during a match; it reads the menu pad, hands
// the input to the screen, turns the pause button into the pause screen and, in the front end,
// watches the last released buttons for thirteen hidden sequences. One instance runs the front
// end and another each match; the newest is the current one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/framework/FrontEndCallback.h"
#include "game/framework/BaseManager.h"
#include "game/framework/input/PadState.h"

QIM_DECLARE_GUID(CLSID_FrontendMan);

class BaseScreen;

class FrontendMan : public BaseManager {
    QIM_DECLARE_CLASS(FrontendMan)
public:
    // A row of the end-of-match statistics, handed on unchanged to the results screen.
    struct Stat {
        std::string text;
        uint32_t uColour = 0;  // RGBA
    };
    // A screen-stack record: what rebuilds its screen. Create clears the current screen, makes
    // the screen, activates it and attaches it under the manager.
    class ScreenStack {
    public:
        explicit ScreenStack(const char* pName) : name(pName) {}
        virtual ~ScreenStack() = default;
        virtual void Create() = 0;
        XString name;
    };
    // A hidden button sequence: button codes (bit numbers of the pad's buttons) and its action.
    struct Sequence {
        int32_t codes[10];
        uint32_t count;
        void (FrontendMan::*pfnAction)();
        char name[32];
    };

    static constexpr uint32_t kMaxScreens = 10;
    // Callbacks one pass of the queue runs at most; the rest wait for the next tick, so that
    // callbacks that trigger each other cannot hold the tick for ever.
    static constexpr uint32_t kMaxCallbacksPerPass = 250;
    static constexpr uint32_t kQueueSlots = 5;
    static constexpr uint32_t kCodeRing = 10;
    static constexpr uint32_t kSequenceCount = 13;
    static const Sequence s_Sequences[kSequenceCount];
    // The pause button's bit in the released mask, and the flow's match state.
    static constexpr uint32_t kPauseButton = 21;

    FrontendMan();
    ~FrontendMan();
    // The current instance (null while none lives).
    static FrontendMan* GetInstance();

    // Runs the callback queue; 20.
    uint32_t Update(uint32_t gameTime) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    // The screen's input, then the menu pad: the pause button and the hidden sequences.
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    // Empties the button ring and clears the in-match and paused flags.
    void Init() override;
    // Deletes every screen record, bottom first.
    void Shutdown() override;

    // Null is ignored. The queue grows as it needs: no callback is lost, and the order is kept.
    void QueueCallback(const QimPtr<FrontEndCallback>& pCallback);
    // Drops, unrun, the waiting callbacks that would call into the task; the others keep their
    // order.
    void DropCallbacksAimedAt(const TaskObject* pTask);
    // Drops every waiting callback unrun.
    void DropCallbacks();
    uint32_t GetQueuedCount() const { return m_uQueued; }

    // The stack: an eleventh record is refused (logged and deleted), and pop or show on an
    // empty stack do nothing. Push answers whether the record was taken.
    bool PushScreen(std::unique_ptr<ScreenStack> pRecord);
    void PopScreen();
    // Runs the queue first (a nested run from inside a callback), then the top record's Create.
    void ShowTopScreen();
    void ClearScreenStack();
    // Drops the queue and removes every child task: the screen on show and all under it.
    void ClearCurrentScreen();
    uint32_t GetScreenCount() const { return m_uScreenCount; }
    // Bottom first; null past the top.
    const ScreenStack* GetScreen(uint32_t n) const { return n < m_uScreenCount ? m_pScreens[n].get() : nullptr; }
    const ScreenStack* GetTopScreen() const { return m_uScreenCount ? m_pScreens[m_uScreenCount - 1].get() : nullptr; }
    // The screen on show (the first child task), or null.
    BaseScreen* GetCurrentScreen() const;

    // The first screens: the attract screen, or the start screen with the one to return to.
    void ShowReturnScreen();
    void ShowMatchResults(const Stat* pRows, uint32_t count);
    // The pause screen over the running match (the pause button, or the shell on focus loss).
    void PauseForInterruption();
    void OpenGoldenDonkeyUseScreen();
    void ClosePauseScreen();
    // The tick of the Dodeda Zaziru's first-use screen: its record goes and the match goes on.
    void CloseGoldenDonkeyUseScreen();
    void ReturnToFrontEnd();
    void RequestAutoSave();
    // Aims the world camera at the front-end plane.
    void ResetCamera();
    void SetInMatch() { m_bInMatch = 1; }
    // Hooks of the screens and the profile prompts; nothing happens.
    void SetMenuActive(bool) {}
    void ProfileAccessHook() {}
    void FrontEndEntryHook() {}

    // The menu sounds, from the "Misc" bank.
    void PlayPopSound();
    void PlayHighlightSound();
    void PlayCursorSelectSound();
    void PlayCrowdSound();
    void PlayCrowd2Sound();
    void PlayMineDudSound();
    void PlayDonkeyBraySound();
    void PlaySheepSound();
    // An interstitial of the kind, or the studio's own advert when it has one ready.
    void CheckAdvert(int32_t kind);

    // The actions screens bind.
    void GotoQuickStart();
    void StartPractice();
    void GotoSinglePlayer();
    void GotoGameSetUp();
    void GotoOptions();
    void GotoGameOptions();
    void GotoHowToPlay();
    void GotoCredits();
    void GotoGameStyle();
    void GotoTeamSettings();
    static constexpr int32_t kShopAdvertLocation = 2;
    static constexpr int32_t kShopInterstitialKind = 2;
    void GotoShop();
    void GotoOfflineStats();
    void NoAction() {}
    void CreateHumanTeam();
    void SelectGame(int32_t selection, BaseScreen* pScreen);
    void LaunchGameSelection(int32_t selection);
    void PromptCreateTeam(BaseScreen* pScreen);
    void AcceptCreateTeam();
    void DeclineCreateTeam() {}

    // The hidden sequences' actions.
    template <uint32_t kLevel>
    void OnLevelSequence();
    void OnChallengeTestSequence();

    uint8_t m_bInMatch = 0;
    uint8_t m_bPaused = 0;
    PadState m_MenuPad = {};
    int32_t m_nNewTeamPersonality = 0;  // the Control value of the next team made
    // Set by team creation when its team-name keyboard was last left by its accept: the team
    // manager opens on its names.
    uint8_t m_bNewTeamAccepted = 0;
    uint32_t m_uOldestCode = 0;
    uint32_t m_uNextCode = 0;
    int32_t m_Codes[kCodeRing] = {};

private:
    // The pause button's rules, beyond its bit.
    bool MayPause() const;
    // Stores the code and runs the first sequence it completes.
    void EnterCode(int32_t code);
    bool MatchesAt(const Sequence& sequence, uint32_t start) const;
    void PlayMisc(int32_t sample);
    // The HUD's match elements hidden, the match held, the screen on show replaced by the pushed one.
    void OpenOverlay(void (*pfnPush)(bool));
    // Back from the overlay: the pause screen's record goes (any overlay's when always).
    void LeaveOverlay(bool always);
    void EndTheMatch();
    // The first screens after the start screen, by the screen to return to.
    void ShowReturnFlow(uint32_t screen);

    // The oldest waiting callback first.
    QimPtr<FrontEndCallback> TakeCallback();

    // A ring of slots from the read index on, doubled when full (five to begin with).
    std::vector<QimPtr<FrontEndCallback>> m_Queue;
    uint32_t m_uRead = 0;
    uint32_t m_uQueued = 0;
    uint32_t m_uScreenCount = 0;
    std::unique_ptr<ScreenStack> m_pScreens[kMaxScreens];
};

// The current front-end manager (null while none lives); cleared only by the instance it names.
extern FrontendMan* g_pFrontendMan;
