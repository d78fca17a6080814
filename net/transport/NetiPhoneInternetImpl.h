// The online transport's platform side: the UDP socket connected to the game server (so only
// the server's address and port are heard), the reachability monitor of the server's host,
// the matching state machine and the records of the server's last replies. The server's host
// name is a setting, empty by default: an empty name is never reachable, so no socket opens
// and nothing leaves the machine.
// Every tick receives at most one datagram and hands it to the reply handler. The shell's
// sleep, wake and close calls come from the main thread; they and every operation here hold
// the object's lock, so they never overlap a tick.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "net/transport/Reachability.h"
#include "net/session/tNetReceiveQueue.h"
#include "net/transport/tNetUdpSocket.h"
#include "net/transport/tWPProtocol.h"

class NetiPhoneInternet;

class NetiPhoneInternetImpl {
public:
    enum eMatchingState : int32_t {
        eMatchingIdle = 0,
        eMatchingClientVersionOld = 1,
        eMatchingRequestTimedOut = 2,
        eMatchingCreateUser = 3,
        eMatchingHostGame = 4,
        eMatchingSearchGame = 5,
        eMatchingJoinGame = 6,
        eMatchingInLobby = 7,
        eMatchingInGame = 8,
        eMatchingHideGame = 9,
        eMatchingLeaveGame = 10,
    };
    static constexpr uint32_t kStateCount = 11;
    static constexpr uint32_t kMaxResends = 3;
    // The monitor checks the host again every this many ticks.
    static constexpr uint32_t kReachabilityTicks = 250;
    // The largest datagram read whole; a longer one is cut and then refused by its length.
    static constexpr uint32_t kReceiveBytes = 1024;
    static constexpr uint32_t kMaxRelayDatagram = kWPPeerDataHeader + 566;

    struct sUser {
        uint32_t m_uUserID = 0, m_uEnterGameKey = 0;
        uint8_t m_bDLCButton = 0;
    };
    struct sCreatedGame {
        uint32_t m_uGameID = 0, m_uLeaveGameKey = 0;
    };
    struct sSearchGameInfo {
        uint32_t m_uGameID = 0;
        char m_sGameName[kWPTextWidth + 1] = {};
        char m_sSchemeName[kWPTextWidth + 1] = {};
        uint32_t m_uSchemeID = 0, m_uMaxPlayers = 0, m_uNumPlayers = 0;
    };
    struct sSearchResults {
        int32_t m_NumGames = 0;
        sSearchGameInfo m_games[kWPMaxGames];
    };
    struct sJoinedGame {
        uint32_t m_uLeaveGameKey = 0, m_uNumPlayers = 0;
        char m_Players[kWPMaxRoomPlayers][kWPTextWidth + 1] = {};
    };
    struct sRoomInfo {
        uint32_t m_uGameID = 0;
        char m_Players[kWPMaxRoomPlayers][kWPTextWidth + 1] = {};
        uint8_t m_uNumPlayers = 0, m_bHidden = 0;
    };

    // The server host of objects made from now on.
    static void SetServerHostName(const char* pName);
    static std::string GetServerHostName();
    // The state's time-out in ticks.
    static uint32_t GetTimeout(int32_t state);
    static const char* const g_MatchingStateNames[kStateCount];

    // Made by its transport, which builds the requests; the instance while it lives.
    explicit NetiPhoneInternetImpl(NetiPhoneInternet* pOwner);
    ~NetiPhoneInternetImpl();
    NetiPhoneInternetImpl(const NetiPhoneInternetImpl&) = delete;
    NetiPhoneInternetImpl& operator=(const NetiPhoneInternetImpl&) = delete;
    // The instance, or null before the online transport's first use.
    static NetiPhoneInternetImpl* GetExisting() { return s_pCurrent.load(); }

    // The shell's, on the main thread.
    void SleepSocket();
    void disconnectAndCloseSocket();
    void WakeUpSocket();

    // The tick: reachability, one receive, the state machine.
    void Update();
    void setMatchingState(int32_t state);
    // One datagram from the server: unreadable ones (a foreign magic, or shorter than the bytes
    // read from their type) are dropped and counted, and so are stale ones: a reply that ends a
    // request while the machine waits for another (a duplicated or late datagram).
    void HandleDatagram(const uint8_t* pBytes, size_t size);
    // Sends one request; an unconnected socket is only opened and the request dropped.
    void sendSomeDataRawToServer(const uint8_t* pBytes, uint32_t length);
    // Relays one session packet to the room.
    void sendSomeDataPeers(const uint8_t* pBytes, uint32_t length);
    void sessionReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId);
    void ResetServerState();
    void ResetServerStateCompletely();
    bool tryConnectSocket();

    int32_t GetMatchingState();
    int32_t GetQueuedState();
    int32_t GetCancelledReason();
    void ClearCancelledReason();
    int32_t GetLastServerPacketResponse();
    bool IsUserCreated();
    bool IsGameConnected();
    void SetGameConnected(bool connected);
    bool IsSocketConnected();
    bool IsGoneToSleep() const { return m_bGoneToSleep; }
    bool IsServerReachable();
    uint32_t GetGameID();
    void SetGameID(uint32_t id);
    uint32_t GetEnterRoomKey();
    uint32_t GetLeaveRoomKey();
    sUser GetUser();
    sSearchResults GetSearchResults();
    sJoinedGame GetJoinedGame();
    sRoomInfo GetRoomInfo();
    uint32_t GetResends();
    int32_t GetNumPacketsReceivedLost();
    int32_t GetNumPacketsReceivedTooLong();
    int32_t GetNumRepliesRefused();
    int32_t GetNumForeignRoomPackets();
    int32_t GetNumStaleReplies();

private:
    void HandleReply(uint32_t type, const uint8_t* pBytes, size_t size);
    // The state whose request a reply of that type ends (idle: none).
    static int32_t AnsweredState(uint32_t type);

    NetiPhoneInternet* m_pOwner;
    std::recursive_mutex m_Lock;
    std::unique_ptr<tNetUdpSocket> m_pSocket;
    bool m_bSocketConnected = false;
    std::atomic<bool> m_bGoneToSleep = false;
    tNetReceiveQueue m_ReceiveQueue;
    int32_t m_uNumPacketsReceivedTooLong = 0;
    int32_t m_uNumRepliesRefused = 0;
    int32_t m_uNumForeignRoomPackets = 0;
    int32_t m_uNumStaleReplies = 0;
    Reachability m_Reachability;
    bool m_bReachabilityChecked = false;
    uint32_t m_uTicksSinceReachability = 0;
    bool m_bUserCreated = false;
    bool m_bIsGameConnected = false;
    uint32_t m_uGameID = 0;
    uint32_t m_uEnterRoomKey = 0;
    uint32_t m_uLeaveRoomKey = 0;
    int32_t m_eLastServerPacketResponse = 0;
    sUser m_User;
    sCreatedGame m_CreatedGame;
    sSearchResults m_SearchResults;
    sJoinedGame m_JoinedGame;
    sRoomInfo m_RoomInfo;
    uint32_t m_uJoinRoomFail = 0;
    uint32_t m_uCreateJoinRoomFail = 0;
    int32_t m_MatchingState = eMatchingIdle;
    int32_t m_MatchingStateNext = eMatchingIdle;
    int32_t m_MatchingCancelledReason = 0;
    uint32_t m_uNumServerResends = 0;
    uint32_t m_uTicksSinceLastServerRequest = 0;
    uint8_t m_ReceiveBuffer[kReceiveBytes];

    static inline std::atomic<NetiPhoneInternetImpl*> s_pCurrent = nullptr;
};
