// The engine's debug log: two groups (game and engine) of three channels (message, warning,
// error), each channel switched by one bit of a six-bit mask and written with the millisecond
// clock ("%7d | ") to the debug output. Each group has four context streams that units and
// the game write to: message, debug (straight to the debug output, no time, no mask),
// warning and error, each with its line prefix.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

class XEventLogStream;

// Mask bits: game message, warning, error; engine message, error, warning.
constexpr uint32_t kLogGameMessages = 1;
constexpr uint32_t kLogGameWarnings = 2;
constexpr uint32_t kLogGameErrors = 4;
constexpr uint32_t kLogEngineMessages = 8;
constexpr uint32_t kLogEngineErrors = 16;
constexpr uint32_t kLogEngineWarnings = 32;
constexpr uint32_t kLogMaskAll = 63;

enum XLogGroupId : uint32_t { kLogGroupGame = 0, kLogGroupEngine = 1 };
enum XLogStreamKind : uint32_t { kLogMessage = 0, kLogDebug = 1, kLogWarning = 2, kLogError = 3 };

// The first call builds the log streams; later calls do nothing. 0, or E_FAIL (and nothing
// built) without memory.
HRESULT StartLogging();
// Tears the log streams down; a later StartLogging builds them again.
HRESULT StopLogging();
bool IsLoggingReady();
// The mask may be set before logging starts; it takes effect at the start. Initially 63.
void SetLogMask(uint32_t mask);
uint32_t GetLogMask();

// A context stream of a group (no reference added), null while logging is not ready.
XEventLogStream* GetLogContextStream(XLogGroupId group, XLogStreamKind kind);
// The event-log id of "Qim.Log", interned when logging starts.
uint16_t GetLogEventId();
