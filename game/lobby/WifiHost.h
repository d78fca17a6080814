// The settings of a game this device hosts on the online server: the match type, the scheme,
// the team and the number of players (two). The host item sends the chosen team to the
// device's network player and asks the network manager to host; the screen goes on to the
// lobby once the session is open, back when it is not. The scheme row opens the scheme editor
// (square) or a new scheme (triangle), the team row a new team (triangle), each at most once
// per activation.
#pragma once
#include <cstdint>

#include "game/lobby/OnlineSettingsScreen.h"

QIM_DECLARE_GUID(CLSID_WifiHost);

class TeamData;

class WifiHost : public OnlineSettingsScreen {
    QIM_DECLARE_CLASS(WifiHost)
public:
    // The scheme editor's layout.
    static constexpr uint32_t kSchemeLayout = 48;
    static constexpr uint32_t kHintBytes = 256;

    WifiHost();
    ~WifiHost();

    // The screen's record ("WifiHost"), shown at once.
    static void ScreenStackPush();

    // The ranked restriction; back after a failed session; else the hosting step; 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;

    void OnHostGame();
    void OnEditScheme();
    void OnCreateScheme();
    void OnCreateTeam();
    // The square on the team row: the buttons disarmed, nothing opened.
    void OnDisarm();
    void OnSchemeHint();
    void OnTeamHint();
    // The hosting steps, one a tick.
    void StateRequestHost();
    void StateWaitHost();

    using State = void (WifiHost::*)();
    State m_pfnState = nullptr;
    QimPtr<TeamData> m_pTeamCopy;
    uint8_t m_bButtonsArmed = 0;
    char m_SchemeHint[kHintBytes] = {};
    char m_TeamHint[kHintBytes] = {};

private:
    // Whether the buttons were armed; they are not afterwards.
    bool Disarm();
};
