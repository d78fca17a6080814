// One source of pads for the match or the front end: keeps the current and previous raw pad
// (part of the snapshot, so a restored turn replays from the pads it had) and takes only the
// pads of its own source.
#pragma once
#include "game/framework/BaseEntity.h"
#include "game/framework/input/PadState.h"

QIM_DECLARE_GUID(CLSID_Player);

// Control kinds.
constexpr uint32_t kPlayerLocal = 0;
constexpr uint32_t kPlayerRemote = 1;
constexpr uint32_t kPlayerComputer = 2;
constexpr uint32_t kPlayerKind3 = 3;
constexpr uint32_t kPlayerNone = 4;

// Flags.
constexpr uint32_t kPlayerRecording = 0x01;
constexpr uint32_t kPlayerKind3Flag = 0x02;
constexpr uint32_t kPlayerFrontend = 0x04;
constexpr uint32_t kPlayerReplay = 0x08;
constexpr uint32_t kPlayerRemoteSource = 0x10;

class Player : public BaseEntity {
    QIM_DECLARE_CLASS(Player)
public:
    struct GuardedPad {
        uint32_t uGuard;
        RawPadState pad;
        uint32_t uGuardEnd;
    };
    struct State {
        GuardedPad current;
        GuardedPad previous;
    };
    static_assert(sizeof(State) == 56);

    Player();

    void Init() override;
    uint32_t Update(uint32_t) override { return 20; }
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    // No control, no flags, a fresh serial, no pad id.
    void Reset();
    void SetRawPad(const RawPadState& pad);
    void SetControlKind(uint32_t kind);
    void SetRecording(bool on);
    void SetReplay(bool on);
    // The source whose pads the player takes: replay, else remote, else its control kind.
    uint32_t GetEffectiveSource() const;

    const RawPadState& GetRawPad() const { return m_State.current.pad; }
    RawPadState& GetRawPad() { return m_State.current.pad; }
    const RawPadState& GetPreviousRawPad() const { return m_State.previous.pad; }

    uint32_t m_uControlKind = kPlayerNone;
    uint32_t m_uFlags = 0;
    uint32_t m_uSerial = 0;
    int32_t m_nPadId = -1;
    // The achievement slot whose events the player earns; -1 reports none.
    int32_t m_nTrophySlot = -1;

private:
    State m_State;
};
