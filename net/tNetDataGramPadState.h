// The pad datagram: one tick's pad of the turn player, sent to the peer and stored, run-length
// encoded, in the record of a turn-based match. 20 bytes as they travel.
#pragma once
#include <cstdint>
#include <cstring>

constexpr uint8_t kNetDataGramPadState = 5;

struct tNetDataGramPadState {
    uint8_t uKind = kNetDataGramPadState;
    uint8_t aButtons[4] = {};  // little-endian
    int8_t aAnalogue[13] = {};
    uint8_t aRepeat[2] = {};  // little-endian

    uint32_t GetButtons() const
    {
        return uint32_t{aButtons[0]} | uint32_t{aButtons[1]} << 8 | uint32_t{aButtons[2]} << 16 |
               uint32_t{aButtons[3]} << 24;
    }
    void SetButtons(uint32_t b)
    {
        for (int i = 0; i < 4; ++i) aButtons[i] = static_cast<uint8_t>(b >> (8 * i));
    }
    uint16_t GetRepeat() const { return static_cast<uint16_t>(aRepeat[0] | aRepeat[1] << 8); }
    void SetRepeat(uint16_t n)
    {
        aRepeat[0] = static_cast<uint8_t>(n);
        aRepeat[1] = static_cast<uint8_t>(n >> 8);
    }
};
static_assert(sizeof(tNetDataGramPadState) == 20);
