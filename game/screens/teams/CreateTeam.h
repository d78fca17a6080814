// The name entry of a new team: the on-screen keyboard over the screen below, refusing a full
// profile (16 teams of the player's own), an empty name and a name a profile team already has.
// The accepted name makes a new profile team, with the front-end manager's Control value for the
// next team, and hands over to the profile save; a team begun from the create-team prompt ends
// on the team manager.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/NewTeamState.h"
#include "frontend/framework/popups/SWKeyboard2.h"

QIM_DECLARE_GUID(CLSID_CreateTeam);

class CreateTeam : public BaseScreen {
    QIM_DECLARE_CLASS(CreateTeam)
public:
    static constexpr uint32_t kMaxUserTeams = 16;

    CreateTeam();
    ~CreateTeam();
    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_CreateTeam, "CreateTeam", show); }

    // The keyboard, or the full profile's pop-up.
    void Init() override;

    // The profile's teams that are not built in.
    static uint32_t CountUserTeams();
    // Whether a profile team has exactly that name.
    static bool IsTeamNameTaken(const XString& name);

    void OnTextChanged();
    void OnAccept();
    void OnCancel();
    void AddTeam();
    void OnBackToKeyboard();

    QimPtr<SWKeyboard2> m_pKeyboard;
};
