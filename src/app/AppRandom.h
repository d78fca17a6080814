// The application's two random generators and the functions the game draws through: the
// logic generator, whose state travels in game snapshots and must give the same values on
// every device, and the local one for presentation code. The tag texts are ignored.
#pragma once
#include <cstdint>

#include "src/core/math/XRandom.h"
#include "src/core/object/QimTypes.h"

// The logic generator's position, as a game snapshot keeps it.
struct LogicRandomState {
    uint32_t uCount;
    int16_t iBank;
    int16_t iRept;
    uint32_t auWords[4];
};
static_assert(sizeof(LogicRandomState) == 24);

// Both are built (seeded from the clock) on first use and live for the whole run.
XRandom& GetLogicRandom();
XRandom& GetLocalRandom();

uint32_t LogicRandomU32(const char* pTag = nullptr);
// (raw & 0xFFFFFE) / 16777215 as a float; 0.5 with fixed output.
float LogicRandomFloat(const char* pTag = nullptr);
// The truncation of n x LogicRandomFloat (in float): below n, or 0 for n = 0.
uint32_t LogicRandomBelow(uint32_t n, const char* pTag = nullptr);
void SeedLogicRandom(uint32_t seed);
LogicRandomState GetLogicRandomState();
// E_INVALIDARG, keeping the state, for a position no generator can be in.
HRESULT SetLogicRandomState(const LogicRandomState& state);
// Formats the logic generator's dump and shows it nowhere.
void DumpLogicRandomState(const char* pTag);

uint32_t LocalRandomU32(const char* pTag = nullptr);
float LocalRandomFloat(const char* pTag = nullptr);
