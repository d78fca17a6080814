// The datagram commands of a turn's stream besides the pad state: the turn's start, the game
// clock's step since the command before, and the turn's end. Their first byte is their kind;
// values travel low byte first.
#pragma once
#include <cstdint>

#include "net/session/tNetBytes.h"

constexpr uint8_t kNetDataGramTurnEntry = 1, kNetDataGramFrameDelta = 2, kNetDataGramTurnEnd = 3;

// The game clock (ms) at which the turn starts (kind 1) or ended (kind 3).
template <uint8_t Kind>
struct tNetDataGramClock {
    uint8_t aBytes[5] = {Kind};
    uint32_t GetClock() const { return tNetReadU32(aBytes + 1); }
    void SetClock(uint32_t ms) { tNetWriteU32(aBytes + 1, ms); }
    const uint8_t* GetBytes() const { return aBytes; }
};
using tNetDataGramTurnEntry = tNetDataGramClock<kNetDataGramTurnEntry>;
using tNetDataGramTurnEnd = tNetDataGramClock<kNetDataGramTurnEnd>;

struct tNetDataGramFrameDelta {
    uint8_t aBytes[2] = {kNetDataGramFrameDelta};
    uint8_t GetDelta() const { return aBytes[1]; }
    void SetDelta(uint8_t ms) { aBytes[1] = ms; }
    const uint8_t* GetBytes() const { return aBytes; }
};
