// The computer player's trace lines: printed nowhere.
#pragma once

inline void AIDebugPrintf(const char*, ...) {}
