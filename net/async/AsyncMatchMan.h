// The game's side of asynchronous matches: it carries out the matchmaker's choice (a new
// match, a join, a load from the device's own snapshot), builds and sends the turn record at
// the end of a local turn, hands the opponent's recorded pad states to the player manager one
// tick at a time and answers whether the current creature is the local participant's. One
// instance, made on first use and kept for the run; its active flag says a match is played.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "net/async/AsyncMatchData.h"

class AsyncMatchMan {
public:
    // What the matchmaker chose, carried out on the next tick.
    enum PendingAction : int32_t { kActionNone, kActionStart, kActionJoin, kActionLoad };

    static AsyncMatchMan* GetInstance();
    static bool IsActive() { return GetInstance()->m_bActive; }
    // The instance while a match is played, else null.
    static AsyncMatchMan* GetActive() { return IsActive() ? GetInstance() : nullptr; }
    // Whether the device plays turn-based matches (a service is there), and the matchmaker
    // shown for at most that many players.
    static bool IsSupported();
    static void ShowMatches(uint32_t maxPlayers);

    // Takes whether the service is there.
    void Init();
    // Each time the game service finds the player signed in, from any thread: the turn-based
    // matches take that player's events.
    static void RegisterAsEventHandler();
    void SetActive(bool active) { m_bActive = active; }
    // The snapshot clean-up; called on every entry into the front end, after the active flag
    // is cleared.
    void ProcessCurrentMatches();
    // Every tick: carries the pending action out and clears it.
    void Update();

    int32_t GetPendingAction() const { return m_nPendingAction.load(std::memory_order_acquire); }
    void SetPendingAction(int32_t action) { m_nPendingAction.store(action, std::memory_order_release); }

    // "AsyncSnapshots/" and the match's folder name, relative to the save folder, made there
    // when missing; empty when not supported or without a match.
    std::string GetSnapshotFolder() const;
    // Builds the record of the local turn and sends it as a turn or as the end of the match.
    void SendTurn(bool endOfMatch);
    // 0 pending, 1 sent, 2 failed.
    int32_t GetLastSendResult() const;
    // The pad state of the opponent's player on this tick of the replay: each received record
    // as many ticks as its repeat count, records counting 0 ticks skipped, the last record held
    // once they are used up, a neutral pad state when the turn recorded none.
    const tNetDataGramPadState& NextReceivedPadState();
    // Participant 0's or 1's alias from the received record; empty for any other number.
    std::string GetPlayerAlias(uint32_t participant) const;
    // The device type of the sender of the received record, within the known codes.
    uint32_t GetOpponentDeviceKind() const { return m_MatchDataRecieved.GetDeviceType(); }
    bool IsCurrentPellumLocal() const;
    bool IsTeamLocal(uint32_t team) const;
    int32_t GetOverallMatchState() const;
    uint8_t GetExtraWeaponsFlag() const { return m_MatchDataRecieved.m_bExtraWeapons; }

    // Reads the current match's data into the received record: false (with the log line or
    // the alert) when there is none, or it is refused.
    bool ReceiveMatchData();
    void StartNewMatch();
    void LoadFromSnapshot();

    const AsyncMatchData& GetOutgoing() const { return m_Outgoing; }
    AsyncMatchData& GetReceived() { return m_MatchDataRecieved; }
    uint32_t GetReplayIndex() const { return m_uReplayIndex; }

    // Back to the state of a fresh instance (tests).
    void Reset();

private:
    AsyncMatchMan();
    // Stores the local alias in the local participant's slot of the received record.
    void StoreLocalAlias();

    bool m_bSupported = false;
    bool m_bActive = false;
    std::atomic<int32_t> m_nPendingAction{kActionNone};
    AsyncMatchData m_Outgoing;
    AsyncMatchData m_MatchDataRecieved;
    uint32_t m_uReplayIndex = 0;
    tNetDataGramPadState m_Neutral;
};
