// The game's answers to what the front end asks of the systems above it: the players' pads, the
// match's message screen, the game set-up, the HUD, the background and the match's pause rules.
// The game module installs the one instance when it queues the game's classes.
#pragma once
#include "frontend/framework/FrontendGame.h"

class GameFrontend : public FrontendGame {
public:
    void ReadMenuPad(PadState* pPad, uint32_t mode, uint32_t serial) const override;
    uint32_t GetFrontEndPlayer() const override { return 0; }
    bool ForwardToMessageScreen(uint32_t gameTime, uint32_t flags, uint32_t extra, uint32_t player) const override;
    float GetAspectB() const override;

    uint32_t TakeReturnScreen() const override;
    void SetUIScreen(uint32_t screen) const override;
    uint32_t GetLogicType() const override;
    bool HasUserHumanTeam() const override;
    void ClearTeams() const override;
    void SetupPracticeGame() const override;
    void ClearCheatMask() const override;
    void SetCheatBit(uint32_t n) const override;
    void ToggleCheatBit(uint32_t n) const override;
    bool IsDemoMatch() const override;
    bool GetLockFlag(int32_t n) const override;
    // The store's profile file; the volumes a file brings are brought into 0 to 1 first.
    void LoadProfile() const override;
    void SaveProfile() const override;
    int32_t GetProfileStatus() const override;
    void ApplyVolumes() const override;

    // No turn-based status screen, the landscape screen gone or suspended; then over a network
    // the landscape ready, in a turn-based match the turn far enough on (and on the opponent's
    // turn its waiting state).
    bool MatchAllowsPause() const override;
    // The results are done with: the match goes back to the front end.
    void EndMatch() const override;
    void HideHudElement(uint32_t n) const override;
    void ShowHudElement(uint32_t n) const override;
    bool IsWeaponPanelOpen() const override;
    void ShowBackgroundModels() const override;
    // A BaseMesh (or a class derived from it) by class id.
    QimPtr<BaseEntity> MakeMesh(const GUID& clsid, const char* pModel, uint8_t scene,
                                IXResourceInstance** ppInstance) const override;
};
