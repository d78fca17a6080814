// The game's one network manager, an engine service: it owns the channel objects of the
// network library for one session (session, player set, mirror, sequencer, data pipe and
// resyncher), updates them every 20 ms, hands each received packet to the channel its first
// byte names, and runs the session as a state machine. Screens and game code poll its flag word
// and data version; every failure ends the session through the clean-up with a message shown
// under the id "Net". From the lobby on, its states run the match in lock-step: the loading
// handshake, the turn cycle in which only the turn owner sends its pad states, and the match's
// end and restart (NetworkManMatch.cpp).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "net/transport/tNetAddress.h"
#include "net/session/tNetDataGramPadState.h"
#include "net/session/tNetDebugSpooler.h"
#include "net/session/tNetFlags.h"
#include "net/session/tNetPlayer.h"
#include "src/app/TaskKinds.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_NetworkMan);

class QimClass;
class XContainer;
class tNetDataPipe;
class tNetFoundGame;
class tNetMirror;
class tNetPlayerSet;
class tNetResyncher;
class tNetSequencer;
class tNetSession;
class tNetThrottle;

// The flag word, by bit number.
constexpr uint32_t kNetworkIdle = 0;
// A request or a transition is pending.
constexpr uint32_t kNetworkBusy = 1;
// Found games are listed.
constexpr uint32_t kNetworkBrowsing = 2;
// Left to the lobby screens; no state sets them.
constexpr uint32_t kNetworkScreenFlag3 = 3, kNetworkScreenFlag4 = 4;
constexpr uint32_t kNetworkHost = 5;
// The channels are set up.
constexpr uint32_t kNetworkMatchOpen = 7;
// The match has not started loading.
constexpr uint32_t kNetworkLobby = 8;
// The game may load the match and must report it loaded.
constexpr uint32_t kNetworkLoading = 9;
constexpr uint32_t kNetworkMatchRunning = 10;
// The match is over; the next start is awaited.
constexpr uint32_t kNetworkMatchOver = 11;
// The data pipe or the resyncher saw a data error in this turn.
constexpr uint32_t kNetworkDataError = 13;
// The last session ended in failure.
constexpr uint32_t kNetworkLastFailed = 14;

// Requested actions.
constexpr uint32_t kNetActionNone = 0, kNetActionSearch = 2, kNetActionEndTurn = 3, kNetActionJoin = 4,
                   kNetActionHost = 5, kNetActionStart = 6, kNetActionLoaded = 7, kNetActionBeginTurn = 8,
                   kNetActionSnapshot = 9, kNetActionLeave = 10, kNetActionEndMatch = 11;

class NetworkMan : public Service {
    QIM_DECLARE_CLASS(NetworkMan)
public:
    static constexpr uint32_t kUpdateMs = 20;
    static constexpr uint32_t kMaxPeers = 4;
    static constexpr uint32_t kMaxResults = 4;
    static constexpr uint32_t kMaxMessage = 28;
    static constexpr uint8_t kNoOwner = 255;
    static constexpr float kLowBattery = 0.21f;
    static constexpr const char* kMessageId = "Net";

    // One player's line of the network results screen.
    struct PlayerResult {
        XString name;
        uint32_t uValue = 0;
        uint32_t uKills = 0;
        uint32_t uLosses = 0;
    };

    NetworkMan();
    ~NetworkMan();
    static NetworkMan* GetInstance() { return s_pInstance; }

    HRESULT HandleMessage(Message* pMessage) override;
    uint32_t TimedUpdate(uint32_t time) override;
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }
    uint32_t Update(uint32_t) override { return kTaskStop; }
    uint32_t GetUpdateFlags() override { return kTaskTimed; }
    void OnAppBecameActive();
    void BeginCleanUp(uint32_t message);

    bool TestFlag(uint32_t n) const { return (m_uFlags >> n & 1) != 0; }
    uint32_t GetFlags() const { return m_uFlags; }
    // Whether a network manager exists and has a network match open.
    static bool IsMatchOpen() { return s_pInstance && s_pInstance->TestFlag(kNetworkMatchOpen); }
    uint32_t GetDataVersion() const { return m_uDataVersion; }
    // The next update raises the data version (a finished landscape does).
    void ForceNewDataVersion() { m_bForceANewDataVersion = 1; }
    uint32_t GetRequestedAction() const { return m_uAction; }
    uint32_t GetStateNumber() const { return m_uStateNumber; }
    uint32_t GetCurrentMessage() const { return m_uMessage; }
    bool ShowMessage(uint32_t n, uint32_t minimumMs);
    void StopAcceptingPlayers();
    void ResumeAcceptingPlayers();

    // Session requests.
    bool AddLocalPlayers(uint32_t count, const char* const* ppUniqueIds, const char* const* ppDisplayNames);
    void SearchForGames();
    void HostGame(const char* pUniqueId);
    void JoinGame(const char* pGameName);
    void LeaveGame();
    void RequestStartGame();
    void LoadingComplete();
    void RequestEndMatch();
    void RequestSnapshot();
    void BeginTurn(uint8_t playerId);
    void EndTurn();
    bool HasTurnOwner() const { return !TestFlag(kNetworkMatchOpen) || m_uTurnOwner != kNoOwner; }
    uint8_t GetTurnOwner() const { return m_uTurnOwner; }
    uint8_t GetPreviousTurnOwner() const { return m_uPreviousTurnOwner; }
    tNetPlayer* GetTurnPlayer() const;

    // Players and found games.
    uint32_t GetNumPlayers() const;
    tNetPlayer* GetPlayer(uint32_t index) const;
    tNetPlayer* GetPlayerByKey(uint16_t key) const;
    tNetPlayer* GetPlayerById(uint32_t id, bool includeDeparted = false) const;
    // The player whose team colour index is that (the statistics name players by colour).
    tNetPlayer* GetPlayerByColourIndex(int32_t index) const;
    tNetPlayer* GetPendingJoinRequest() const;
    void AcceptPlayer(uint16_t key);
    void DeclinePlayer(uint16_t key);
    uint32_t GetNumFoundGames() const;
    tNetFoundGame* GetFoundGame(uint32_t index) const;
    tNetPlayerSet* GetPlayerSet() const { return m_pPlayerSet; }
    tNetSession* GetSession() const { return m_pSession; }
    tNetMirror* GetMirror() const { return m_pMirror; }
    tNetSequencer* GetSequencer() const { return m_pSequencer; }
    tNetDataPipe* GetDataPipe() const { return m_pDataPipe; }
    tNetResyncher* GetResyncher() const { return m_pResyncher; }

    // Match set-up. The host publishes the coming match's set-up (a GameData) through the session
    // mirror, and every device reads a copy of it back once the mirror holds it whole; each
    // player's team (a TeamData) travels in the same way through that player's own mirror, set
    // on the device the player is local to. A read gives a new object of the class asked for,
    // or null when the bytes are missing, incomplete or of another class.
    void PublishGameData(XContainer* pGameData);
    template <class T>
    QimPtr<T> GetMirrorGameData() const
    {
        return Adopt<T>(ReadMirrorContainer(T::GetClassObject()));
    }
    // Nothing without such a player, or when the data cannot be written.
    void SendGameDataToPlayer(uint16_t key, XContainer* pData);
    template <class T>
    QimPtr<T> GetPlayerGameData(uint16_t key) const
    {
        return Adopt<T>(ReadPlayerContainer(key, T::GetClassObject()));
    }
    bool IsMatchDecided() const;

    uint32_t GetNumPlayerResults() const { return m_uResultCount; }
    const PlayerResult& GetPlayerResult(uint32_t i) const { return m_aResults[i < kMaxResults ? i : 0]; }
    // Tests of the review: the table's count as given and its first entries (at most four).
    void SetPlayerResultsForTests(uint32_t count, const PlayerResult* pResults, uint32_t entries)
    {
        m_uResultCount = count;
        for (uint32_t i = 0; i < entries && i < kMaxResults; ++i) m_aResults[i] = pResults[i];
    }

    // The kind of the received command due at this game clock, 0 when none is (frame deltas
    // before it are taken on the way).
    uint8_t HasDatagram();
    // The due command (valid until the next call), or null when none is due.
    const tNetDataGramPadState* Recv();
    // Sends the command while this device owns the turn, after frame deltas up to the game
    // clock (steps of 256 ms or more as several of at most 255).
    void SendDatagram(const tNetDataGramPadState& datagram);

    // Hands every received packet to the object of the channel its first byte names (0 the
    // session mirror, 1 the session, 2 the player set, 3 the sequencer, 4 the data pipe, 5 the
    // resyncher; 16 to 64 a player's mirror, through the player set), while a session exists
    // and is not busy. A packet shorter than its head, or one for a channel without an object,
    // is dropped and the next one taken.
    void DispatchPackets();

    using State = void (NetworkMan::*)();
    void UpdateIdle();
    void UpdateSearch1();
    void UpdateSearch2();
    void UpdateBrowse();
    void UpdateJoin();
    void UpdateHost1();
    void UpdateHost2();
    void UpdateOpenChannels();
    void UpdateWaitPlayerSet();
    void UpdateLobby();
    void UpdateLobbyDone();
    void UpdateLoading1();
    void UpdateLoading2();
    void UpdateLoading3();
    void UpdateLoading4();
    void UpdateLoading5();
    void UpdateLoading6();
    void UpdateLoading7();
    void UpdateLoading8();
    void UpdateTurnWait();
    void UpdateResync();
    void UpdateTurnBarrier();
    void UpdateLTurnEntry1();
    void UpdateLTurn();
    void UpdateRTurnEntry1();
    void UpdateRTurn();
    void UpdateMatchEnd1();
    void UpdateMatchEnd2();
    void UpdateRestart();
    void UpdateCleanUp();
    State GetState() const { return m_pState; }
    bool CheckPlayers();

    // Tests of the match code. The flag word holds exactly these bits; the players answer in
    // place of a player set's; a turn of that owner runs from that game clock, received up to
    // the last clock; the data pipe (made with tNetMemory, then the manager's) carries it.
    void SetFlagsForTests(std::initializer_list<uint32_t> bits) { m_uFlags = bits.size() ? tNetSetFlags(0, true, bits) : 0; }
    void SetDataVersionForTests(uint32_t version) { m_uDataVersion = version; }
    void SetStateNumberForTests(uint32_t n) { m_uStateNumber = n; }
    // Two devices of one test: the one whose turn it is to update.
    static void SetInstanceForTests(NetworkMan* pMan) { s_pInstance = pMan; }
    void SetPlayersForTests(std::vector<tNetPlayer*> players) { m_TestPlayers = std::move(players); }
    // While not empty, these are the found games.
    void SetFoundGamesForTests(std::vector<tNetFoundGame*> games) { m_TestFound = std::move(games); }
    void SetTurnForTests(uint8_t ownerId, uint32_t clock = 0) { SetTurnForTests(ownerId, clock, clock); }
    void SetTurnForTests(uint8_t ownerId, uint32_t clock, uint32_t lastClock)
    {
        m_uTurnOwner = ownerId, m_bInTurn = 1;
        m_uDeliveredClock = clock, m_uLastClock = lastClock;
    }
    void SetDataPipeForTests(tNetDataPipe* pPipe);
    void SetThrottleForTests(tNetThrottle* pThrottle) { m_pThrottle = pThrottle; }
    // Tests of the channels: the session the dispatch reads and the object of a channel (0 to
    // 5), in place of the manager's own.
    void SetSessionForTests(tNetSession* pSession);
    void SetChannelForTests(uint32_t channel, tNetChannel* pChannel) { m_apDispatch[channel] = pChannel; }
    // Tests of the set-up: the session mirror (made with tNetMemory), in place of the manager's
    // own; a clean-up destroys it as it does its own.
    void SetMirrorForTests(tNetMirror* pMirror) { m_pMirror = pMirror; }

private:
    template <class T>
    static QimPtr<T> Adopt(XContainer* pObject)
    {
        QimPtr<T> held;
        held.Attach(static_cast<T*>(pObject));
        return held;
    }
    XContainer* ReadMirrorContainer(const QimClass* pClass) const;
    XContainer* ReadPlayerContainer(uint16_t key, const QimClass* pClass) const;
    void SetFlags(bool set, std::initializer_list<uint32_t> bits) { m_uFlags = tNetSetFlags(m_uFlags, set, bits); }
    void SetState(State state);
    void Request(uint32_t action);
    // The requests of a match are ignored while none is open.
    bool NeedsOpenMatch() const { return !TestFlag(kNetworkMatchOpen); }
    void StartCleanUp(bool failed);
    void FailWithMessage(uint32_t message);
    void PollTransport();
    void CheckPlayerSet();
    void SendPeers();
    void CountResults();
    bool CreateSession();
    // The silent failure clean-up of an object that could not be had.
    void FailSilently() { StartCleanUp(true); }
    void SendLeaveIfUndecided();
    // Whether the action is requested; it is then taken (set back to none).
    bool TakeAction(uint32_t action);
    // Frame deltas of at most 255 ms from the last clock up to the clock.
    void SendFrameDeltas(uint32_t clock);
    // Past the barrier deadline: the waiting message.
    void ShowWaitingAfterDeadline(uint32_t message);
    void FillPlayerResults();
    void ChooseTurnOwner();
    void FollowRemoteTurn();
    // The game's speed follows the target (without a throttle, before the task's birth, nothing).
    void SetThrottleTarget(uint32_t target);
    // Destroys the channel object once it reports closed; false while it is still closing.
    template <class T>
    bool CloseAndDestroy(T*& pObject, tNetChannel*& pDispatch);

    tNetDebugSpooler m_Spooler;
    State m_pState = &NetworkMan::UpdateIdle;
    uint32_t m_uFlags = 1u << kNetworkIdle;
    uint32_t m_uAction = kNetActionNone;
    tNetPlayerSet* m_pPlayerSet = nullptr;
    tNetSession* m_pSession = nullptr;
    uint8_t m_bForceANewDataVersion = 0;
    uint32_t m_uDataVersion = 0;
    uint32_t m_uLastMirrorVersion = 0, m_uLastSessionCount = 0, m_uLastPlayerSetCount = 0;
    tNetMirror* m_pMirror = nullptr;
    tNetSequencer* m_pSequencer = nullptr;
    tNetThrottle* m_pThrottle = nullptr;
    tNetDataPipe* m_pDataPipe = nullptr;
    uint32_t m_uStateNumber = 0;
    uint8_t m_bInTurn = 0;
    uint8_t m_bTurnOwnerLocal = 0;
    uint8_t m_uTurnOwner = kNoOwner;
    uint8_t m_uPreviousTurnOwner = kNoOwner;
    // The turn's clocks: the last sent or announced, and the last handed to the game.
    uint32_t m_uLastClock = 0;
    uint32_t m_uDeliveredClock = 0;
    // Where the follower looks next for frame deltas and for the turn's end.
    uint32_t m_uSearchDelta = 0, m_uSearchEnd = 0;
    uint32_t m_uBarrierDeadline = 0;
    uint32_t m_uResultCount = 0;
    PlayerResult m_aResults[kMaxResults];
    tNetResyncher* m_pResyncher = nullptr;
    uint32_t m_uMessage = 0;
    uint32_t m_uMessageEnd = 0;
    uint8_t m_bMessagePending = 0;
    uint8_t m_bFailed = 0;
    uint8_t m_bShowDisconnecting = 0;
    uint8_t m_bCleaningUp = 0;
    // The channel objects packets go to (the manager's own, or those tests give).
    tNetChannel* m_apDispatch[6] = {};
    tNetSession* m_pDispatchSession = nullptr;
    std::vector<tNetPlayer*> m_TestPlayers;
    std::vector<tNetFoundGame*> m_TestFound;
    tNetDataGramPadState m_Current;

    static inline NetworkMan* s_pInstance = nullptr;
    // Set while this machine has joined a game as a client; cleared by every clean-up.
    static inline uint8_t s_bJoinedAsClient = 0;
};
