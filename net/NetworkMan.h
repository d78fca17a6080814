// The network manager as the player manager sees it, until network play is built: a session
// flag word, the turn player and a queue of received datagram commands. Tests fill it in.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "tNetDataGramPadState.h"

constexpr uint32_t kNetworkMatchOpen = 1u << 7;
constexpr uint32_t kNetPlayerLocal = 2;

class tNetPlayer {
public:
    uint32_t GetId() const { return m_uId; }
    bool GetFlag(uint32_t flag) const { return (m_uFlags & flag) != 0; }

    uint32_t m_uId = 0;
    uint32_t m_uFlags = 0;
};

class NetworkMan {
public:
    NetworkMan() { s_pInstance = this; }
    ~NetworkMan() { s_pInstance = nullptr; }
    static NetworkMan* GetInstance() { return s_pInstance; }

    bool TestFlag(uint32_t bit) const { return (m_uFlags & bit) != 0; }
    // Whether a network manager exists and has a network match open.
    static bool IsMatchOpen() { return s_pInstance && s_pInstance->TestFlag(kNetworkMatchOpen); }
    tNetPlayer* GetTurnPlayer() const { return m_pTurnPlayer; }
    // The session's player with the id, or null.
    tNetPlayer* GetPlayerById(uint32_t id) const
    {
        for (tNetPlayer* player : m_Players)
            if (player->GetId() == id) return player;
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

    uint32_t m_uFlags = 0;
    tNetPlayer* m_pTurnPlayer = nullptr;
    std::vector<tNetPlayer*> m_Players;
    uint8_t m_uDueKind = 0;
    std::deque<tNetDataGramPadState> m_Received;
    std::vector<tNetDataGramPadState> m_Sent;

private:
    tNetDataGramPadState m_Current;
    static inline NetworkMan* s_pInstance = nullptr;
};
