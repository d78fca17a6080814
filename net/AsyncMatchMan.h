// The asynchronous (turn-based) match manager as the player manager sees it, until those
// matches are built: whether the current creature is the local participant's, and the pad
// datagrams of the received turn, and the folder that keeps the match's files. It exists only
// while a turn-based match runs.
#pragma once
#include <string>
#include <vector>

#include "net/tNetDataGramPadState.h"

class AsyncMatchMan {
public:
    AsyncMatchMan() { s_pInstance = this; }
    ~AsyncMatchMan() { s_pInstance = nullptr; }
    static AsyncMatchMan* GetInstance() { return s_pInstance; }
    static bool IsActive() { return s_pInstance != nullptr; }
    // Whether the device runs turn-based matches at all (off unless a test or the platform
    // says so), and the matchmaker shown for at most that many players.
    static bool IsSupported() { return s_bSupported; }
    static void ShowMatches(uint32_t maxPlayers)
    {
        ++s_nShowMatches;
        s_uShowMatchesPlayers = maxPlayers;
    }
    static inline bool s_bSupported = false;
    static inline int32_t s_nShowMatches = 0;
    static inline uint32_t s_uShowMatchesPlayers = 0;
    // The match's folder inside the save folder: "AsyncSnapshots/" and the match id.
    std::string GetSnapshotFolder() const { return "AsyncSnapshots/" + m_MatchId; }

    bool IsCurrentPellumLocal() const { return m_bCurrentPellumLocal; }
    // 0 unknown, 1 this device's turn, 2 the opponent's.
    uint32_t GetOverallMatchState() const { return m_uOverallMatchState; }
    // Sends the turn just played (with the match's end when it is over); the result comes
    // later: 1 sent, 2 failed, anything else still going.
    void SendTurn(bool matchOver)
    {
        ++m_nSends;
        m_bSentMatchOver = matchOver;
        m_uLastSendResult = 0;
    }
    uint32_t GetLastSendResult() const { return m_uLastSendResult; }
    // The device class of the other participant's device.
    uint32_t GetOpponentDeviceKind() const { return m_uOpponentDeviceKind; }
    // The platform alias of participant n; empty when it has none.
    std::string GetPlayerAlias(uint32_t n) const { return n < m_PlayerAliases.size() ? m_PlayerAliases[n] : std::string(); }
    // One tick of the received turn per call (repeat counts consumed), null at its end.
    const tNetDataGramPadState* NextReceivedPadState()
    {
        while (m_uNext < m_Received.size()) {
            const tNetDataGramPadState& d = m_Received[m_uNext];
            if (m_uRepeat < d.GetRepeat()) {
                ++m_uRepeat;
                return &d;
            }
            ++m_uNext;
            m_uRepeat = 0;
        }
        return nullptr;
    }

    bool m_bCurrentPellumLocal = true;
    uint32_t m_uOverallMatchState = 0;
    uint32_t m_uLastSendResult = 0;
    int32_t m_nSends = 0;
    bool m_bSentMatchOver = false;
    uint32_t m_uOpponentDeviceKind = 5;
    std::string m_MatchId;
    std::vector<tNetDataGramPadState> m_Received;
    std::vector<std::string> m_PlayerAliases;

private:
    size_t m_uNext = 0;
    uint32_t m_uRepeat = 0;
    static inline AsyncMatchMan* s_pInstance = nullptr;
};
