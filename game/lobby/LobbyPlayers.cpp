/*
 * Turns the device into a network player, hands that player a team and carries a hosting request
 * to its outcome, keeping all state in the network manager passed in and reporting failure when
 * that is null.
 */
#include "game/lobby/LobbyPlayers.h"

#include <cstring>

#include "game/data/TeamData.h"
#include "game/framework/DeviceInfo.h"
#include "net/NetworkMan.h"

namespace LobbyPlayers {

void CopyName(char (&out)[tNetPlayer::kNameSize], const char* pText)
{
    // Clearing everything first leaves a terminator even when strncpy cuts a long text.
    std::memset(out, 0, sizeof(out));
    if (pText) std::strncpy(out, pText, sizeof(out) - 1);
}

bool AddDevicePlayer(NetworkMan* pNet)
{
    if (!pNet) return false;
    // A set that already has a player is left alone, so repeated calls add no second one.
    if (pNet->GetNumPlayers() > 0) return true;
    char uniqueId[tNetPlayer::kNameSize], displayName[tNetPlayer::kNameSize];
    CopyName(uniqueId, GetUniqueHostName());
    CopyName(displayName, GetDeviceName());
    const char* ids[] = {uniqueId};
    const char* names[] = {displayName};
    return pNet->AddLocalPlayers(1, ids, names) && pNet->GetNumPlayers() > 0;
}

tNetPlayer* LastLocalPlayer(const NetworkMan* pNet)
{
    if (!pNet) return nullptr;
    // The test comes before the decrement: 3 players give 2, 1, 0, and none gives no pass.
    for (uint32_t i = pNet->GetNumPlayers(); i-- > 0;)
        if (tNetPlayer* player = pNet->GetPlayer(i); player && player->GetFlag(kNetPlayerLocal)) return player;
    return nullptr;
}

bool SendTeamToLocalPlayer(NetworkMan* pNet, TeamData* pTeam)
{
    tNetPlayer* player = LastLocalPlayer(pNet);
    if (!player) return false;
    pNet->SendGameDataToPlayer(player->GetPlayerKey(), pTeam);
    return true;
}

bool AskToHost(NetworkMan* pNet)
{
    if (!pNet || pNet->TestFlag(kNetworkBusy)) return false;
    // In other states, or without a player 0, nothing is asked, yet the result is still true.
    if (pNet->TestFlag(kNetworkIdle) || pNet->TestFlag(kNetworkBrowsing) || pNet->TestFlag(kNetworkScreenFlag3) ||
        pNet->TestFlag(kNetworkScreenFlag4))
        if (const tNetPlayer* lead = pNet->GetPlayer(0)) pNet->HostGame(lead->GetName());
    return true;
}

HostResult HostOutcome(const NetworkMan* pNet)
{
    if (pNet && pNet->TestFlag(kNetworkBusy)) return HostResult::kWaiting;
    return pNet && pNet->TestFlag(kNetworkLobby) ? HostResult::kLobby : HostResult::kFailed;
}

}  // namespace LobbyPlayers
