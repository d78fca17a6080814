// A transport that reaches nothing: no session ever opens, so it finds no game, sends and
// receives nothing and is never cancelled; the status queries of the online game server
// answer false (AlwaysTrue true), and the pump and the server resets do nothing. The
// transports that are not built yet, and those of tests, start from it.
#pragma once
#include "net/transport/NetiPhoneAbstract.h"

class NetOfflineTransport : public NetiPhoneAbstract {
public:
    void Update() override {}
    void StartNetworkSearch(bool) override {}
    void DisconnectFromNetwork() override {}
    void StopAdvertisingGame() override {}
    bool IsConnected() override { return false; }
    bool IsCancelled() override { return false; }
    void SendSomeData(const uint8_t*, uint32_t) override {}
    int32_t GetNumPacketsReceivedLost() override { return 0; }
    void ReceiveSomeData(uint8_t*, uint32_t, uint32_t* pSize, uint32_t* pPeerId) override { *pSize = *pPeerId = 0; }
    const char* GetSessionState() override { return "no session"; }
    uint32_t GetNumFoundGames() override { return 0; }
    PeerInformationImpl* GetFoundGame(uint32_t) override { return nullptr; }
    int32_t GetNumPacketsSendLost() override { return 0; }
    void JoinGame(const char*) override {}
    void CleanUp() override {}
    uint32_t GetNumPeersConnected() override { return 0; }
    bool IsPeerConnected(uint32_t) override { return false; }
    bool IsPeerUnavailable(uint32_t) override { return false; }
    void DisconnectPeer(uint32_t) override {}
    bool IsGameFull() override { return false; }
    bool WasRemovedFromGame() override { return false; }
    bool AlwaysTrue() override { return true; }
    bool IsClientVersionOld() override { return false; }
    bool HasRequestTimedOut() override { return false; }
    bool IsMatchingCancelled() override { return false; }
    bool IsHostDeclined() override { return false; }
    bool IsJoinDeclined() override { return false; }
    void ResetServerState() override {}
    void ResetServerStateCompletely() override {}
};
