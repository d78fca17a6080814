// The pad datagram: one tick's pad of the turn player, sent to the peer and stored, run-length
// encoded, in the record of a turn-based match. 20 bytes as they are stored; the turn's stream
// carries the first 18 (the repeat count stays behind).
#pragma once
#include <cstdint>
#include <cstring>

constexpr uint8_t kNetDataGramPadState = 5;

struct tNetDataGramPadState {
    uint8_t uKind = kNetDataGramPadState;
    uint8_t aButtons[4] = {};  // little-endian
    int8_t aAnalogue[13] = {};
    uint8_t aRepeat[2] = {};  // little-endian

    static constexpr uint32_t kAnalogueCount = 13;

    void SetKind() { uKind = kNetDataGramPadState; }
    uint32_t GetButtons() const
    {
        return uint32_t{aButtons[0]} | uint32_t{aButtons[1]} << 8 | uint32_t{aButtons[2]} << 16 |
               uint32_t{aButtons[3]} << 24;
    }
    void SetButtons(uint32_t b)
    {
        for (int i = 0; i < 4; ++i) aButtons[i] = static_cast<uint8_t>(b >> (8 * i));
    }
    // Analogue byte i, 0 to 12; out of range reads 0 and writes nothing.
    int8_t GetAnalog(uint32_t i) const { return i < kAnalogueCount ? aAnalogue[i] : 0; }
    void SetAnalog(uint32_t i, int8_t value)
    {
        if (i < kAnalogueCount) aAnalogue[i] = value;
    }
    uint16_t GetRepeat() const { return static_cast<uint16_t>(aRepeat[0] | aRepeat[1] << 8); }
    void SetRepeat(uint16_t n)
    {
        aRepeat[0] = static_cast<uint8_t>(n);
        aRepeat[1] = static_cast<uint8_t>(n >> 8);
    }
    void IncRepeat() { SetRepeat(static_cast<uint16_t>(GetRepeat() + 1)); }
    void DecRepeat() { SetRepeat(static_cast<uint16_t>(GetRepeat() - 1)); }
    const uint8_t* GetBytes() const { return reinterpret_cast<const uint8_t*>(this); }
};
static_assert(sizeof(tNetDataGramPadState) == 20);
