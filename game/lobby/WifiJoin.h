// The step between the list of found games and the lobby: made with the chosen game's name, it
// publishes the player's team to the device's network player, asks the network manager to join
// the game of that name and waits, showing only the backdrop. Once the session is established
// it sends the team again and goes on to the lobby; when the manager falls back to idle it goes
// back (past the games list as well when the join failed). Its record carries the game's name,
// so showing the record again (back from the lobby) joins the same game again.
#pragma once
#include "game/screens/match/BaseMultiPlayerScreen.h"

QIM_DECLARE_GUID(CLSID_WifiJoin);

class TeamData;

class WifiJoin : public BaseMultiPlayerScreen {
    QIM_DECLARE_CLASS(WifiJoin)
public:
    WifiJoin();
    ~WifiJoin();

    // The record ("WifiJoin") with the game's name, shown at once.
    static void ScreenStackPush(const char* pGameName);

    // Back when the manager is idle (twice after a failure) or without a team; on to the lobby once the session
    // is established; 20.
    uint32_t Update(uint32_t gameTime) override;
    // The game's name from the record, the team names, the match set-up on a host, then the
    // team published and the join asked for.
    void Init() override;

    // The human teams' names, the current team's place (or the last human team's before it)
    // selected.
    void BuildTeamNames();
    // The first profile team of that name, copied on no side, to the local player listed last
    // (made first when the set holds no player); false when nothing could be published.
    bool PublishTeam(const char* pName);

    XString m_GameName;
    QimPtr<TeamData> m_pTeamCopy;
    // The profile holds no human team: nothing was published or asked for.
    uint8_t m_bNoTeam = 0;
};
