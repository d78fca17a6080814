// The online game-server transport: registers the device as a user of the server, creates,
// finds, joins, hides and leaves rooms, keeps the room alive with pings and relays the
// session's packets through the server; every refusal or silence becomes a status the
// network manager reads. The platform side (socket, state machine, reply records) is made on
// first use; this object builds the requests and keeps the pending kicks and the device's
// user id text ("RSUIString" keeps the first one made across runs).
#pragma once
#include <cstdint>
#include <memory>

#include "net/transport/NetiPhoneAbstract.h"
#include "net/transport/NetiPhoneInternetImpl.h"

class NetiPhoneInternet : public NetiPhoneAbstract {
public:
    static constexpr uint32_t kKickSlots = 4;
    static constexpr uint32_t kUserIdLength = 41;

    NetiPhoneInternet();
    ~NetiPhoneInternet() override;
    static NetiPhoneInternet* GetInstance();

    // The platform side, made on first use with the server host set then.
    NetiPhoneInternetImpl* GetImpl();
    bool IsServerReachable() { return GetImpl()->IsServerReachable(); }

    void Update() override;
    void StartNetworkSearch(bool host) override;
    void DisconnectFromNetwork() override;
    void StopAdvertisingGame() override;
    bool IsConnected() override { return GetImpl()->IsGameConnected(); }
    bool IsCancelled() override;
    void SendSomeData(const uint8_t* pBytes, uint32_t length) override { GetImpl()->sendSomeDataPeers(pBytes, length); }
    int32_t GetNumPacketsReceivedLost() override { return GetImpl()->GetNumPacketsReceivedLost(); }
    void ReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId) override;
    const char* GetSessionState() override { return "N/A"; }
    uint32_t GetNumFoundGames() override;
    // Null for an index outside the last search reply.
    PeerInformationImpl* GetFoundGame(uint32_t index) override;
    int32_t GetNumPacketsSendLost() override { return 0; }
    void JoinGame(const char* pId) override;
    void CleanUp() override;
    // The room's other members (0 with no room).
    uint32_t GetNumPeersConnected() override;
    bool IsPeerConnected(uint32_t) override { return true; }
    bool IsPeerUnavailable(uint32_t) override { return false; }
    void DisconnectPeer(uint32_t peerId) override;
    bool IsGameFull() override { return GetImpl()->GetCancelledReason() == 4; }
    bool WasRemovedFromGame() override { return GetImpl()->GetCancelledReason() == 5; }
    bool AlwaysTrue() override { return true; }
    bool IsClientVersionOld() override;
    bool HasRequestTimedOut() override;
    bool IsMatchingCancelled() override { return GetImpl()->GetCancelledReason() != 0; }
    bool IsHostDeclined() override { return GetImpl()->GetCancelledReason() == 2; }
    bool IsJoinDeclined() override { return GetImpl()->GetCancelledReason() == 3; }
    void ResetServerState() override { GetImpl()->ResetServerState(); }
    void ResetServerStateCompletely() override { GetImpl()->ResetServerStateCompletely(); }

    // The platform side's: the request of the current state.
    void ServerSendRequest();
    // The platform side's: the server confirmed the removal of that user.
    void ConfirmKick(uint32_t userId);
    const uint32_t* GetKickSlots() const { return m_aKickSlots; }
    // The device's user id text: made from the creation time, the clock, a value of the run and
    // the system version, cut to 41 characters, unless "RSUIString" holds one already.
    const char* MakeUserIdString();

private:
    void ServerCreateUser();
    void ServerHostGame();
    void ServerSearchGame();
    void ServerJoinGame();
    void ServerLeaveRoom();
    void ServerRoomRequest(uint32_t type, uint32_t size, uint32_t userId);

    uint32_t m_aKickSlots[kKickSlots] = {};
    int64_t m_nCreationTime;
    uint64_t m_uCreationClock;
    char m_sUserId[kUserIdLength + 1] = {};
    std::unique_ptr<NetiPhoneInternetImpl> m_pImpl;
    std::unique_ptr<PeerInformationImpl> m_pFoundGame;
};
