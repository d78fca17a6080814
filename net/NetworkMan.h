// The network manager as the player manager sees it, until network play is built: a session
// flag word, the turn player and a queue of received datagram commands. Tests fill it in. The
// start-up creates it by class id as one of the game's services.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/tNetAddress.h"
#include "net/tNetDataGramPadState.h"
#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_NetworkMan);

// Set while no network session is being set up or played.
constexpr uint32_t kNetworkIdle = 1u << 0;

class GameData;
class TeamData;
class tNetSession;

constexpr uint32_t kNetworkMatchOpen = 1u << 7;
// A finished landscape raises the data version of the session.
constexpr uint32_t kNetworkForceDataVersion = 1u << 5;
constexpr uint32_t kNetPlayerLocal = 2;
// The player has published a team for the match.
constexpr uint32_t kNetPlayerHasTeam = 4;
// The player takes part in the match being started.
constexpr uint32_t kNetPlayerInMatch = 1u << 4;
// End the turn now; the match has been left (only the auto-save runs).
constexpr uint32_t kNetworkEndTurnNow = 1u << 13;
constexpr uint32_t kNetworkMatchLeft = 1u << 14;

class tNetPlayer {
public:
    uint32_t GetId() const { return m_uId; }
    bool GetFlag(uint32_t flag) const { return (m_uFlags & flag) != 0; }

    const std::string& GetDisplayName() const { return m_displayName; }
    uint32_t GetDeviceType() const { return m_uDeviceType; }
    // The key of the player's team set-up in the session.
    uint32_t GetPlayerKey() const { return m_uPlayerKey; }

    uint32_t m_uId = 0;
    uint32_t m_uFlags = 0;
    uint32_t m_uColourIndex = 0;
    uint32_t m_uSlotColour = 0;  // RGBA of the player's slot
    std::string m_displayName;
    uint32_t m_uPlayerKey = 0;
    // The team the player plays in the match; -1 until it is settled.
    int32_t m_nTeamSlot = -1;
    uint32_t m_uDeviceType = 5;  // the device class of the player's device
};

class NetworkMan : public Service {
    QIM_DECLARE_CLASS(NetworkMan)
public:
    NetworkMan() { s_pInstance = this; }
    ~NetworkMan()
    {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    uint32_t TimedUpdate(uint32_t) override { return kTaskStop; }
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }
    static NetworkMan* GetInstance() { return s_pInstance; }

    bool TestFlag(uint32_t bit) const { return (m_uFlags & bit) != 0; }
    // Whether a network manager exists and has a network match open.
    static bool IsMatchOpen() { return s_pInstance && s_pInstance->TestFlag(kNetworkMatchOpen); }
    tNetPlayer* GetTurnPlayer() const { return m_pTurnPlayer; }
    uint32_t GetNumPlayers() const { return static_cast<uint32_t>(m_Players.size()); }
    tNetPlayer* GetPlayer(uint32_t i) const { return i < m_Players.size() ? m_Players[i] : nullptr; }
    // By player id (byColour 0) or by team colour index (byColour 1); null when none matches.
    tNetPlayer* GetPlayerById(uint32_t id, uint32_t byColour = 0) const
    {
        for (tNetPlayer* p : m_Players)
            if ((byColour ? p->m_uColourIndex : p->m_uId) == id) return p;
        return nullptr;
    }
    // The kind of the datagram command due in this frame, 0 when none is.
    uint8_t HasDatagram() const { return m_uDueKind; }
    // The next received datagram (valid until the next call), or null.
    const tNetDataGramPadState* Recv()
    {
        if (m_Received.empty()) return nullptr;
        m_Current = m_Received.front();
        m_Received.pop_front();
        m_uDueKind = 0;
        return &m_Current;
    }
    void SendDatagram(const tNetDataGramPadState& datagram) { m_Sent.push_back(datagram); }
    void RequestEndMatch() { ++m_nEndMatchRequests; }
    void RequestStartGame() { ++m_nStartGameRequests; }
    // Leaving the application: the session is closed, and the updates that follow let it go
    // idle; counted until sessions are built.
    void LeaveGame() { ++m_nLeaveGames; }
    uint32_t Update(uint32_t) override
    {
        ++m_nUpdates;
        return kTaskStop;
    }
    // The shell regained focus; counted until sessions are built.
    void OnAppBecameActive() { ++m_nBecameActive; }
    // The turn hand-over as the turn logic tells it; counted until network play exists.
    void BeginTurn(uint8_t playerId) { m_nLastTurnPlayer = playerId, ++m_nTurnsBegun; }
    void EndTurn() { ++m_nTurnsEnded; }
    uint32_t HasTurnOwner() const { return m_uHasTurnOwner; }
    void RequestSnapshot() { ++m_nSnapshotRequests; }
    // The session's copy of the match set-up (null when the session has none) and the team
    // set-up of each player by key.
    GameData* GetMirrorGameData() const { return m_pMirrorGameData; }
    TeamData* GetPlayerGameData(uint32_t key) const { return key < m_PlayerGameData.size() ? m_PlayerGameData[key] : nullptr; }
    // This device has built its match; counted until sessions are built.
    void LoadingComplete() { ++m_nLoadingComplete; }
    // Recorded: the player's id and the team sent.
    void SendGameDataToPlayer(const tNetPlayer* pPlayer, TeamData* pTeam)
    {
        m_SentGameData.emplace_back(pPlayer->GetId(), pTeam);
    }

    // Hands every received packet to the object of the channel its first byte names (0 the
    // session mirror, 1 the session, 2 the player set, 3 the sequencer, 4 the data pipe, 5 the
    // resyncher; 16 to 64 a player's mirror, through the player set), while a session exists
    // and is not busy. A packet shorter than its head, or one for a channel without an object,
    // is dropped and the next one taken.
    void DispatchPackets();

    tNetSession* m_pSession = nullptr;
    tNetChannel* m_pMirror = nullptr;
    tNetChannel* m_pPlayerSet = nullptr;
    tNetChannel* m_pSequencer = nullptr;
    tNetChannel* m_pDataPipe = nullptr;
    tNetChannel* m_pResyncher = nullptr;
    uint32_t m_uFlags = 0;
    bool m_bForceANewDataVersion = false;
    tNetPlayer* m_pTurnPlayer = nullptr;
    std::vector<tNetPlayer*> m_Players;
    uint32_t m_nEndMatchRequests = 0;
    uint32_t m_nStartGameRequests = 0;
    uint32_t m_nLeaveGames = 0, m_nUpdates = 0;
    uint32_t m_nBecameActive = 0;
    int32_t m_nLastTurnPlayer = -1;
    uint32_t m_nTurnsBegun = 0, m_nTurnsEnded = 0, m_nSnapshotRequests = 0;
    uint32_t m_uHasTurnOwner = 1;
    uint8_t m_uDueKind = 0;
    GameData* m_pMirrorGameData = nullptr;
    std::vector<TeamData*> m_PlayerGameData;
    uint32_t m_nLoadingComplete = 0;
    std::deque<tNetDataGramPadState> m_Received;
    std::vector<tNetDataGramPadState> m_Sent;
    std::vector<std::pair<uint32_t, TeamData*>> m_SentGameData;

private:
    tNetDataGramPadState m_Current;
    static inline NetworkMan* s_pInstance = nullptr;
};
