// The base of the network lobby screens: the screen base with a team selector, an option row
// of the profile's human-controlled teams, and the step that stores the pick as the profile's
// current team. Nothing makes a plain one; the lobby screens set their own layouts.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/StringList.h"

QIM_DECLARE_GUID(CLSID_BaseMultiPlayerScreen);

class OptionMenuItem;
class ScrolledMenu;

class BaseMultiPlayerScreen : public BaseScreen {
    QIM_DECLARE_CLASS(BaseMultiPlayerScreen)
public:
    uint32_t Update(uint32_t gameTime) override;
    // The screen base's activation; no team names yet, the profile's current team read, the
    // first name selected.
    void Init() override;

    // The lobby screens ask before they apply a change of team.
    virtual bool IsTeamChangeAllowed() { return true; }
    // Rebuilds the team names (the human teams of the profile, in order, the current team's
    // place selected) and adds their option row "Team" to the menu; the row, or null. Without a
    // name the row is disabled.
    OptionMenuItem* AddTeamSelector(ScrolledMenu* pMenu);
    // The profile's human teams as the team names, each put on no side (and given that many
    // creatures when the count is not 0); the first that is not a built-in team is selected.
    void ListHumanTeams(uint32_t creatures = 0);
    // The first profile team with the selected name becomes the current team; nothing changes
    // without a selected name or a team of that name.
    void ApplyTeamSelection();

    std::unique_ptr<StringList> m_pTeamNames;
    int32_t m_nSelected = 0;
    int32_t m_nCurrentTeam = 0;
};
