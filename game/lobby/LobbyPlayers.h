// What the hosting and the joining screens do with the network players of this device: the one
// local player made from the device's unique id and name, and the team sent to the local player
// the set lists last.
#pragma once
#include <cstdint>

#include "net/session/tNetPlayer.h"

class NetworkMan;
class TeamData;

namespace LobbyPlayers {

// A name as the player set takes it: at most 63 characters and the terminator, the rest zero.
// A null text gives the empty name.
void CopyName(char (&out)[tNetPlayer::kNameSize], const char* pText);
// One local player (the device's unique id and name) when the set holds none yet; whether the
// set holds a player afterwards.
bool AddDevicePlayer(NetworkMan* pNet);
// The local player with the highest index, or null (players of other devices are skipped).
tNetPlayer* LastLocalPlayer(const NetworkMan* pNet);
// Sends the team to that player; false when there is none.
bool SendTeamToLocalPlayer(NetworkMan* pNet, TeamData* pTeam);

// The two steps of hosting after the team was sent. The first asks the manager to host with
// player 0 as host when it is idle, browsing or in either lobby-screen state; false, with
// nothing asked, while a request is pending or without a manager: the attempt ends there.
bool AskToHost(NetworkMan* pNet);
// Then, every tick: whether the answer is still awaited, the lobby was reached, or neither.
enum class HostResult { kWaiting, kLobby, kFailed };
HostResult HostOutcome(const NetworkMan* pNet);

}  // namespace LobbyPlayers
