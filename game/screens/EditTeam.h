// The settings of one team: registered with its class id and a record that holds the team it
// edits; its page is a bare screen so far, which keeps the team of its record.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "game/data/TeamData.h"

QIM_DECLARE_GUID(CLSID_EditTeam);

class EditTeam : public BaseScreen {
    QIM_DECLARE_CLASS(EditTeam)
public:
    // The record ("EditTeam") holds the team, shown at once.
    static void ScreenStackPush(const QimPtr<TeamData>& pTeam);
    // Profile team n, or null past the profile's teams.
    static QimPtr<TeamData> GetProfileTeam(uint32_t n);

    // The team of the record that made the screen.
    QimPtr<TeamData> m_pTeam;
};
