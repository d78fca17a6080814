// One participant of a network session: a named player of one device, local or remote, with
// the session-wide id the host gave it, the address of its device and its own mirror, which
// sends a local player's published team to every other device and receives a remote one's.
// Its state is one of its own operations (Idle, Joining, Joined, Leaving), run once per update.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "net/transport/tNetAddress.h"
#include "net/session/tNetFlags.h"

class tNetMirror;
class tNetPlayerSet;

// Flags: 0 closed, 1 busy, 2 local, 3 connecting, 4 joined, 5 lead, 6 removed by the host,
// 7 failed (6 and 7 are kept through leaving).
constexpr uint32_t kNetPlayerClosed = 0, kNetPlayerBusy = 1, kNetPlayerLocal = 2, kNetPlayerConnecting = 3,
                   kNetPlayerJoined = 4, kNetPlayerLead = 5, kNetPlayerRemoved = 6, kNetPlayerFailed = 7;
constexpr int32_t kNetPlayerRequestNone = 0, kNetPlayerRequestStart = 1, kNetPlayerRequestLeave = 2;

class tNetPlayer {
public:
    static constexpr uint32_t kNameSize = 64;
    static constexpr uint8_t kNoId = 255;
    static constexpr uint32_t kKeepAliveMs = 25000;
    static constexpr int32_t kUnknownDevice = 12345;

    tNetPlayer();
    ~tNetPlayer();
    tNetPlayer(const tNetPlayer&) = delete;
    tNetPlayer& operator=(const tNetPlayer&) = delete;

    void Init(tNetPlayerSet* pOwner, const char* pName, const char* pDisplayName, uint16_t key, bool local);
    void Update();
    void Leave(bool removed);

    bool GetFlag(uint32_t n) const;
    uint32_t GetFlags() const { return m_uFlags; }
    void SetId(uint8_t id);
    void SetLead(bool on) { m_uFlags = tNetSetFlags(m_uFlags, on, {kNetPlayerLead}); }
    void RefreshKeepAlive();
    // A remote player's mirror takes its offers and chunks from this address.
    void SetAddress(const tNetAddress& address);
    void SetDeviceType(int32_t value) { m_nDeviceType = value; }
    void SetUid(uint32_t uid) { m_uUid = uid; }
    void SetMirrorData(const uint8_t* pBytes, uint32_t length);
    bool GetMirrorData(const uint8_t** ppBytes, uint32_t* pLength) const;
    void ProcessMirrorPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength);
    bool IsPeerUnavailable() const { return m_Address.IsUnavailable(); }

    const char* GetName() const { return m_Name; }
    const char* GetDisplayName() const { return m_DisplayName; }
    uint16_t GetPlayerKey() const { return m_uKey; }
    uint8_t GetId() const { return m_uId; }
    uint32_t GetUid() const { return m_uUid; }
    const tNetAddress& GetAddress() const { return m_Address; }
    int32_t GetDeviceType() const { return m_nDeviceType; }
    uint32_t GetInfo() const { return m_uInfo; }
    uint32_t GetChangeCount() const { return m_uChangeCount; }
    tNetMirror* GetMirror() const { return m_pMirror; }
    bool SameAddress(const tNetPlayer& other) const { return !m_Address.Differs(other.m_Address); }
    bool IsInLeaving() const { return m_pState == &tNetPlayer::UpdateLeaving; }

    // Tests of the match code: a player as a session would have left it, without a set; one
    // without a mirror gets one that holds whatever is set on it (tNetMirror::HoldForTests).
    void SetForTests(uint8_t id, std::initializer_list<uint32_t> flags, const char* pDisplayName = "", uint16_t key = 0);

    // The team colour index: the lobby's row of the player, -1 until it shows it.
    int32_t m_nColourIndex = -1;
    // The match code's own: the RGBA of the player's slot, and the team the player plays in
    // the match (-1 until it is settled).
    uint32_t m_uSlotColour = 0;
    int32_t m_nTeamSlot = -1;

    using State = void (tNetPlayer::*)();
    void UpdateIdle();
    void UpdateJoining();
    void UpdateJoined();
    void UpdateLeaving();
    State GetState() const { return m_pState; }

private:
    // Request cleared, flags = busy with the extras, failed and removed kept as asked; Leaving.
    void GoLeaving(uint32_t extra);

    uint32_t m_uUid = 0;
    State m_pState = &tNetPlayer::UpdateIdle;
    uint32_t m_uFlags = 1u << kNetPlayerClosed;
    int32_t m_nRequest = kNetPlayerRequestNone;
    tNetPlayerSet* m_pOwner = nullptr;
    uint32_t m_uChangeCount = 0;
    uint16_t m_uKey = 0;
    uint8_t m_uId = kNoId;
    char m_Name[kNameSize] = {};
    char m_DisplayName[kNameSize] = {};
    tNetAddress m_Address;
    uint32_t m_uKeepAliveDeadline = 0;
    tNetMirror* m_pMirror = nullptr;
    uint32_t m_uMirrorVersion = 0;
    int32_t m_nDeviceType = kUnknownDevice;
    uint32_t m_uInfo = 0;
};
