// The names of the 34 sound banks: bank 0 holds the effects, the others are speech voices.
// Only the name table so far; loading banks comes with the audio manager.
#pragma once
#include <cstdint>

class SoundBankMan {
public:
    static constexpr uint32_t kNumBanks = 34;
    static uint32_t GetNumBanks() { return kNumBanks; }
    // "Dutch" for any number past the table.
    static const char* GetBankName(uint32_t n);
};
