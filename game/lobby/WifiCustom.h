// The search for games on the online server with settings: the match type, a scheme (one of
// the first five or any), the team and a number of players (two to four or any). The search
// item stores the team and asks the network manager to search; the chosen match type, scheme
// and player count are not handed to the search. Found games go on to the games list.
#pragma once
#include <cstdint>

#include "game/lobby/OnlineSettingsScreen.h"

QIM_DECLARE_GUID(CLSID_WifiCustom);

class WifiCustom : public OnlineSettingsScreen {
    QIM_DECLARE_CLASS(WifiCustom)
public:
    // The schemes offered before "any".
    static constexpr uint32_t kListedSchemes = 5;

    WifiCustom();
    ~WifiCustom();

    // The screen's record ("WifiCustom"), shown at once.
    static void ScreenStackPush();

    // Found games: the games list; a failed session: back; else the ranked restriction; 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;

    void OnSearch();
};
