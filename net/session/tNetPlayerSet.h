// The player set, the owner of channel 2: the participants of one network session. A joining
// device asks the host to admit its players; the host gives each a session-wide id and
// broadcasts the roster; every device sends keep-alives for its players and a leave when it
// goes. Packets of channels 16 to 64 go to the mirror of the player with that id. It keeps the
// players that left during a match, so that the match can still name them, and the names of
// players the host removed, so that they cannot join again.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "net/transport/tNetAddress.h"
#include "net/session/tNetFlags.h"
#include "net/session/tNetPlayer.h"

class tNetSession;

// Flags: 0 closed, 1 busy, 2 failed (kept through closing), 3 running, 4 accepting players.
constexpr uint32_t kPlayerSetClosed = 0, kPlayerSetBusy = 1, kPlayerSetFailed = 2, kPlayerSetRunning = 3,
                   kPlayerSetAccepting = 4;
constexpr int32_t kPlayerSetRequestNone = 0, kPlayerSetRequestOpen = 1, kPlayerSetRequestClose = 2;
// Channel 2 kinds.
constexpr uint8_t kPlayerSetChannel = 2, kPlayerSetJoinRequest = 10, kPlayerSetRefusal = 11, kPlayerSetRoster = 12,
                  kPlayerSetLeave = 13, kPlayerSetKeepAlive = 14;
// Refusal reasons the host sends.
constexpr uint8_t kRefusalNotAccepting = 0, kRefusalRemoved = 5;

class tNetPlayerSet final : public tNetChannel {
public:
    static constexpr uint32_t kMaxPlayers = 8;
    static constexpr uint32_t kMaxDeparted = 8;
    static constexpr uint32_t kMaxRemovedNames = 16;
    static constexpr uint32_t kMaxEntries = 4;
    static constexpr uint32_t kMaxJoined = 4;
    // Packet lengths, channel and kind included.
    static constexpr uint32_t kJoinRequestSize = 538, kRefusalSize = 78, kRosterSize = 554, kLeaveSize = 74,
                              kKeepAliveSize = 11;
    static constexpr uint32_t kJoinTries = 50, kLeaveTries = 40;
    static constexpr uint32_t kJoinInterval = 500, kLeaveInterval = 40, kKeepAliveInterval = 2000, kRosterDelay = 200;
    static constexpr uint16_t kFirstKey = 4;
    static constexpr uint8_t kFirstId = 16, kLastId = 64;

    tNetPlayerSet() = default;
    ~tNetPlayerSet();
    tNetPlayerSet(const tNetPlayerSet&) = delete;
    tNetPlayerSet& operator=(const tNetPlayerSet&) = delete;

    void Open(tNetSession* pSession);
    void Close();
    void Update();
    void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) override;

    // Local players by unique name and display name; false (and the set failed) when one
    // cannot be created.
    bool AddLocalPlayers(uint32_t count, const char* const* ppNames, const char* const* ppDisplayNames);
    // Null when memory runs out; the address may be null.
    tNetPlayer* FindOrAddPlayer(const char* pName, const char* pDisplayName, const tNetAddress* pAddress, bool local,
                                uint32_t uid);

    uint32_t GetNumPlayers() const { return m_uCount; }
    tNetPlayer* GetPlayer(uint32_t index) const { return index < m_uCount ? m_apPlayers[index] : nullptr; }
    tNetPlayer* FindByName(const char* pName) const;
    tNetPlayer* FindByKey(uint16_t key) const;
    tNetPlayer* FindById(uint8_t id, bool includeDeparted) const;
    // The player whose team colour index is that, or null.
    tNetPlayer* FindByColourIndex(int32_t index) const;
    void SetLeadPlayer(tNetPlayer* pPlayer);
    tNetPlayer* GetLeadPlayer() const;
    tNetPlayer* GetPlayerAwaitingId() const;
    void AssignId(tNetPlayer* pPlayer);
    void KickByAddress(const tNetPlayer* pPlayer);
    void SetAcceptingPlayers(bool on) { SetFlags(on, {kPlayerSetAccepting}); }
    bool TestFlag(uint32_t n) const;
    uint32_t GetFlags() const { return m_uFlags; }
    uint32_t GetChangeCount() const { return m_uChangeCount; }
    void AddChange() { ++m_uChangeCount; }
    tNetSession* GetSession() const { return m_pSession; }
    void SendLeave();

    // The refusal of one of this device's players, as the host sent it.
    bool HasRefusal() const { return m_bRefused != 0; }
    uint8_t GetRefusalReason() const { return m_uRefusalReason; }
    uint32_t GetNumDeparted() const { return m_uDepartedCount; }
    const char* GetRemovedName(uint32_t i) const { return i < kMaxRemovedNames ? m_aRemovedNames[i] : ""; }

    using State = void (tNetPlayerSet::*)();
    void UpdateIdle();
    void UpdateOpening();
    void UpdateHostWaiting();
    void UpdateJoining();
    void UpdateRunning();
    void UpdateBeginLeaving();
    void UpdateAnnouncingLeave();
    void UpdateDroppingPlayers();
    State GetState() const { return m_pState; }

private:
    void SetFlags(bool set, std::initializer_list<uint32_t> bits) { m_uFlags = tNetSetFlags(m_uFlags, set, bits); }
    void Fail();
    bool IsHosting() const;
    bool IsLeaving() const;
    bool AllLocalJoined() const;
    tNetPlayer* FindRemote(uint32_t uid, const char* pName) const;
    uint8_t NextFreeId();
    void ScheduleRoster(uint32_t now);
    void Remove(uint32_t slot);
    void Depart(tNetPlayer* pPlayer);
    // The players of one call leave (removed = false).
    static void LeaveAll(tNetPlayer* const* ppPlayers, uint32_t n);
    // Channel and kind, the session id.
    void WriteHead(uint8_t* pPacket, uint8_t kind) const;
    void Send(const uint8_t* pPacket, uint32_t length) const;
    void SendJoinRequest();
    void SendRefusal(const uint8_t* pRequest, uint8_t reason);
    void SendRoster();
    void SendKeepAlive();
    void OnJoinRequest(const tNetAddress& from, const uint8_t* p, uint32_t now);
    void OnRefusal(const uint8_t* p);
    void OnRoster(const tNetAddress& from, const uint8_t* p);
    void OnLeave(const tNetAddress& from, const uint8_t* p, uint32_t now);
    void OnKeepAlive(const tNetAddress& from, const uint8_t* p, uint32_t now);

    State m_pState = &tNetPlayerSet::UpdateIdle;
    uint32_t m_uFlags = 1u << kPlayerSetClosed;
    int32_t m_nRequest = kPlayerSetRequestNone;
    tNetSession* m_pSession = nullptr;
    uint32_t m_uChangeCount = 0;
    uint32_t m_uCount = 0;
    tNetPlayer* m_apPlayers[kMaxPlayers] = {};
    uint32_t m_uDepartedCount = 0;
    tNetPlayer* m_apDeparted[kMaxDeparted] = {};
    uint32_t m_auLastCounts[kMaxPlayers] = {};
    char m_aRemovedNames[kMaxRemovedNames][tNetPlayer::kNameSize] = {};
    uint16_t m_uNextKey = kFirstKey;
    uint8_t m_uNextId = kLastId;
    uint32_t m_uSendTime = 0;
    uint32_t m_uRosterDeadline = 0xFFFFFFFFu;
    int32_t m_nTries = 0;
    uint32_t m_uKeepAliveTime = 0;
    uint8_t m_bHostReady = 0;
    uint8_t m_bRefused = 0;
    uint8_t m_uRefusalReason = 0;
};
