// The engine's debug log: two groups (game and engine) of three channels (message, warning,
// error), selected by a six-bit mask and written with a millisecond time stamp to the debug
// output.
#pragma once
#include <cstdint>

#include "QimTypes.h"

// Mask bits: game message, warning, error; engine message, error, warning.
constexpr uint32_t kLogGameMessages = 1;
constexpr uint32_t kLogGameWarnings = 2;
constexpr uint32_t kLogGameErrors = 4;
constexpr uint32_t kLogEngineMessages = 8;
constexpr uint32_t kLogEngineErrors = 16;
constexpr uint32_t kLogEngineWarnings = 32;
constexpr uint32_t kLogMaskAll = 63;

// The first call builds the log streams; later calls do nothing. Returns 0.
HRESULT StartLogging();
// Tears the log streams down; a later StartLogging builds them again.
HRESULT StopLogging();
// The mask may be set before logging starts; it takes effect at the start.
void SetLogMask(uint32_t mask);
uint32_t GetLogMask();
