// The session of the network library, the owner of channel 1: it hosts a game, searches for
// hosted games and joins one through the active transport, keeps the found games (at most
// 25), holds the session id that every packet head carries, and sends and receives every
// channel's packets. Its state is one of its own operations, run once per update; a request
// code asks for a transition, and a flag word tells where it stands.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "net/transport/tNetAddress.h"
#include "net/session/tNetFlags.h"
#include "net/transport/tNetFoundGame.h"
#include "net/session/tNetRandom.h"

// Flags: 0 closed, 1 busy, 2 hosting, 3 searching, 5 started or joined, 6 joined, 7 failed.
constexpr uint32_t kSessionClosed = 0, kSessionBusy = 1, kSessionHosting = 2, kSessionSearching = 3,
                   kSessionStarted = 5, kSessionJoined = 6, kSessionFailed = 7;
// Requests.
constexpr uint32_t kSessionRequestNone = 0, kSessionRequestHost = 1, kSessionRequestSearch = 2,
                   kSessionRequestClose = 4;

// Channel 1 kinds: 2 a hosted game's answer to a search, 3 a game withdrawn.
constexpr uint8_t kSessionChannel = 1, kSessionGameAnswer = 2, kSessionGameWithdrawn = 3;

class tNetSession final : public tNetChannel {
public:
    static constexpr uint32_t kMaxFoundGames = 25;
    // A packet's head: channel, kind and the sender's session id.
    static constexpr uint32_t kHeadSize = 6;
    // What every reader of received packets gives Receive.
    static constexpr uint32_t kReceiveBuffer = 576;
    static constexpr uint32_t kNameSize = 64;
    // A game answer's payload before its extra bytes.
    static constexpr uint32_t kAnswerSize = 84;

    tNetSession();
    ~tNetSession();
    tNetSession(const tNetSession&) = delete;
    tNetSession& operator=(const tNetSession&) = delete;

    void Host(const char* pGameName);
    void StartSearch();
    // Keeps only the found game of that name and joins it; with none left the session fails.
    void Join(const char* pGameName);
    void SetStarted(bool on) { SetFlags(on, {kSessionStarted}); }
    void Kill();
    void Update() { (this->*m_pState)(); }

    bool TestFlag(uint32_t n) const { return (m_uFlags >> n & 1) != 0; }
    // Sets or clears the bits named; an empty list means every bit.
    void SetFlags(bool set, std::initializer_list<uint32_t> bits) { m_uFlags = tNetSetFlags(m_uFlags, set, bits); }
    uint32_t GetFlags() const { return m_uFlags; }
    uint32_t GetRequest() const { return m_uRequest; }
    uint32_t GetChangeCount() const { return m_uChangeCount; }
    uint32_t GetSessionId() const { return m_uSessionId; }
    const char* GetGameName() const { return m_GameName; }
    uint32_t GetNumFoundGames() const { return m_uNumFound; }
    tNetFoundGame* GetFoundGame(uint32_t index) const { return index < m_uNumFound ? m_ppFound[index] : nullptr; }

    // To every peer: 0, or -1 for a packet over 566 bytes (not sent, logged).
    int32_t Broadcast(const uint8_t* pPacket, uint32_t length);
    // The next received packet into the buffer (capacity bytes) with its sender; false when
    // none is waiting.
    bool Receive(tNetAddress* pFrom, uint32_t* pLength, uint8_t* pBuffer, uint32_t capacity);
    void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) override;

    // Set once the first session of the run has spent its extra initialisation update.
    static inline uint8_t m_bNetworkInit = 0;
    tNetRandom m_Random;

    // The states, by name in the debug output.
    void UpdateIdle();
    void UpdateInitNetwork1();
    void UpdateHost1();
    void UpdateHost2();
    void UpdateHost3();
    void UpdateSearch1();
    void UpdateSearch2();
    void UpdateClosing1();
    void UpdateClosing2();
    void UpdateClosing3();
    using State = void (tNetSession::*)();
    State GetState() const { return m_pState; }

private:
    void Close(bool failed);
    void StirClock();
    // Whether the online transport is yet to connect (the peer-to-peer one goes on at once).
    static bool WaitsForConnection();
    void TakeNewFoundGames();
    // A new empty record at the end of the list; null when the list is full or memory ran out
    // (the session then has failed).
    tNetFoundGame* AppendFoundGame(bool* pFailed);
    void RemoveFoundGame(uint32_t index);
    void FreeFoundGames();
    void ProcessGameAnswer(const tNetAddress& from, const uint8_t* pPayload, uint32_t payloadLength);

    uint32_t m_uEnumerated = 0;
    State m_pState = &tNetSession::UpdateIdle;
    uint32_t m_uFlags = 1u << kSessionClosed;
    uint32_t m_uRequest = kSessionRequestNone;
    uint32_t m_uChangeCount = 0;
    uint32_t m_uSessionId = 0;
    char m_GameName[kNameSize] = {};
    uint32_t m_uNumFound = 0;
    tNetFoundGame** m_ppFound = nullptr;
};
