// Pads: the only form in which input reaches the match. Every source (the touch screen, the
// computer player, the network peer, the turn-based match record, the replay) produces raw
// pads; tasks read a PadState with the edges of one player and one tick.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr uint32_t kPadAnalogueCount = 13;

// Where a raw pad comes from; a player takes only the pads of its own source.
enum PadSource : uint8_t {
    kPadSourceLocal = 0,
    kPadSourceRemote = 1,
    kPadSourceComputer = 2,
    kPadSourceReplay = 3,
    kPadSourceNone = 4,
};

// Button bits, shared by every source.
enum PadButton : uint32_t {
    kPadTap = 1u << 1,
    kPadWeaponPanel = 1u << 2,
    kPadFuse = 1u << 3,
    kPadFire = 1u << 4,  // the computer player's CROSS
    kPadLeft = 1u << 5,
    kPadRight = 1u << 6,
    kPadJump = 1u << 7,  // the computer player's SQUARE
    kPadZoom = 1u << 8,
    kPadPan = 1u << 9,
    kPadAim = 1u << 10,
    kPadGirder = 1u << 11,
    kPadTarget = 1u << 12,
    kPadTwoFingers = 1u << 13,
    kPadWindBar = 1u << 14,
    kPadGoldenDonkey = 1u << 15,
    kPadFrontendXRegion = 1u << 16,
    kPadOneFinger = 1u << 17,
    kPadAimUp = 1u << 18,    // set only by the computer player
    kPadAimDown = 1u << 19,  // set only by the computer player
    kPadAnyTouch = 1u << 20,
    kPadPause = 1u << 21,
    kPadUp = 1u << 22,
    kPadMenuRight = 1u << 23,
    kPadDown = 1u << 24,
    kPadMenuLeft = 1u << 25,
    kPadR2 = 1u << 26,
    kPadTriangle = 1u << 27,
    kPadO = 1u << 28,
    kPadX = 1u << 29,
};

// The unit in which pads travel between sources and players.
struct RawPadState {
    uint32_t uButtons = 0;
    int8_t aAnalogue[kPadAnalogueCount] = {};
    uint8_t uSerial = 0;  // filled in by the routing
    uint8_t uSource = kPadSourceNone;
    uint8_t uPadding = 0;
};
static_assert(sizeof(RawPadState) == 20);

// What a task reads for one player and one tick.
struct PadState {
    uint32_t uPrevHeld;  // buttons held at the previous read
    uint32_t uHeld;
    uint32_t uReleased;  // down at the previous read, up now
    uint32_t uPressed;   // up at the previous read, down now
    uint32_t uLatch;     // pressed and still held
    uint32_t uStamp;     // tick of the last edge computation
    int8_t aAnalogue[kPadAnalogueCount];

    // Everything but the previous-held word.
    static void Clear(PadState* pPad)
    {
        std::memset(&pPad->uHeld, 0, offsetof(PadState, aAnalogue) + kPadAnalogueCount - offsetof(PadState, uHeld));
    }
    // Held, released and analogue; the edges still to be consumed stay.
    static void ClearHeld(PadState* pPad)
    {
        pPad->uHeld = pPad->uReleased = 0;
        std::memset(pPad->aAnalogue, 0, kPadAnalogueCount);
    }
};

// Read modes: the block flags that the input hooks pass on. Blocked input reads as released,
// and while an overlay holds the match only players fed by the network are read.
constexpr uint32_t kPadReadNormal = 0;
constexpr uint32_t kPadReadBlocked = 1;     // bit 0
constexpr uint32_t kPadReadRemoteOnly = 2;  // bit 1

// Reads of PlayerMan's players (none living: the pad is cleared as for an unknown serial).
void ReadGamePad(PadState* pPad, uint32_t mode, uint32_t serial);
void ReadMenuPad(PadState* pPad, uint32_t mode, uint32_t serial);
// The four front-end players into pads[0..3]; out is their OR (the analogue bytes summed).
void ReadMergedMenuPads(PadState* pOut, PadState* pPads, uint32_t mode);
