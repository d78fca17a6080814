// What the front-end manager and the screens ask of the game systems above them: the players'
// pads, the message screen, the game set-up and the match, the HUD and the front-end background,
// the models that screens show, and the shell's adverts. The game module installs the answers when it queues the game's classes;
// until then (and in a program without the game) every question gets its neutral answer.
#pragma once
#include <cstdint>

#include "game/framework/BaseEntity.h"
#include "game/framework/input/PadState.h"
#include "src/core/object/QimPtr.h"

struct IXResourceInstance;

class FrontendGame {
public:
    virtual ~FrontendGame() = default;

    // The one installed, or the neutral answers.
    static FrontendGame& Get()
    {
        static FrontendGame s_Neutral;
        return s_pInstalled ? *s_pInstalled : s_Neutral;
    }
    // Null goes back to the neutral answers; the caller keeps the object alive meanwhile.
    static void Install(FrontendGame* pGame) { s_pInstalled = pGame; }

    // The front-end player's pad (cleared without players).
    virtual void ReadMenuPad(PadState* pPad, uint32_t mode, uint32_t serial) const
    {
        (void)mode;
        (void)serial;
        PadState::Clear(pPad);
    }
    virtual uint32_t GetFrontEndPlayer() const { return 0; }
    // The match's message screen takes the input while it shows a message: true when it did.
    virtual bool ForwardToMessageScreen(uint32_t, uint32_t, uint32_t, uint32_t) const { return false; }
    // The second aspect correction of the device's screen.
    virtual float GetAspectB() const { return 1.0f; }

    // The set-up: the screen to return to after a match (read and reset to the main menu), the
    // screen remembered for the next return, the logic type, the teams and the cheats.
    virtual uint32_t TakeReturnScreen() const { return 0; }
    virtual void SetUIScreen(uint32_t) const {}
    virtual uint32_t GetLogicType() const { return 0; }
    virtual bool HasUserHumanTeam() const { return false; }
    virtual void ClearTeams() const {}
    virtual void SetupPracticeGame() const {}
    virtual void ClearCheatMask() const {}
    virtual void SetCheatBit(uint32_t) const {}
    virtual void ToggleCheatBit(uint32_t) const {}
    virtual bool IsDemoMatch() const { return false; }
    // Lock flag n of the profile (the items bought, the modes opened); clear without a profile.
    virtual bool GetLockFlag(int32_t) const { return false; }
    // The profile's file: read into the profile (one that does not load leaves the profile in
    // memory, written afresh), written from it, and the status of the last read or write (1
    // succeeded, 2 failed); the profile's music and effect volumes applied. Without a game
    // nothing is read or written, and every operation succeeds.
    virtual void LoadProfile() const {}
    virtual void SaveProfile() const {}
    virtual int32_t GetProfileStatus() const { return 1; }
    virtual void ApplyVolumes() const {}

    // The match: the game systems' part of whether the pause button may pause it (the
    // turn-based status screens, the landscape screen, the network and turn-based rules).
    virtual bool MatchAllowsPause() const { return true; }
    virtual void EndMatch() const {}
    virtual void HideHudElement(uint32_t) const {}
    virtual void ShowHudElement(uint32_t) const {}
    virtual bool IsWeaponPanelOpen() const { return false; }
    virtual void ShowBackgroundModels() const {}
    // A mesh entity made by class id, its model named and loaded in the scene layer; null when
    // the class makes no mesh entity. Its drawable goes to *ppInstance, null when the model did
    // not load.
    virtual QimPtr<BaseEntity> MakeMesh(const GUID& clsid, const char* pModel, uint8_t scene,
                                        IXResourceInstance** ppInstance) const
    {
        (void)clsid;
        (void)pModel;
        (void)scene;
        *ppInstance = nullptr;
        return {};
    }

    // The shell's interstitial advert of the kind (4 after a multiplayer match, 5 after a level):
    // whether one was shown. The shell answers it; without a shell nothing is shown.
    static bool ShowInterstitialAd(int32_t kind) { return s_pfnShowInterstitialAd && s_pfnShowInterstitialAd(kind); }
    static inline bool (*s_pfnShowInterstitialAd)(int32_t kind) = nullptr;
    // The shell's more-games page: whether one is cached (asking starts the caching when none
    // is), and showing it. Without a shell none is cached.
    static bool HasMoreAppsCached() { return s_pfnHasMoreAppsCached && s_pfnHasMoreAppsCached(); }
    static void ShowMoreApps()
    {
        if (s_pfnShowMoreApps) s_pfnShowMoreApps();
    }
    static inline bool (*s_pfnHasMoreAppsCached)() = nullptr;
    static inline void (*s_pfnShowMoreApps)() = nullptr;
    // The shell asks the ad service to show its pending notifications; without a shell none.
    static void ShowAdNotifications()
    {
        if (s_pfnShowAdNotifications) s_pfnShowAdNotifications();
    }
    static inline void (*s_pfnShowAdNotifications)() = nullptr;

private:
    static inline FrontendGame* s_pInstalled = nullptr;
};
