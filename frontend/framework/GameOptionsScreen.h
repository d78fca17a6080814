// The game-options screen, until it is built: a bare screen pushed by name; the shell's autosave
// requests at termination are counted.
#pragma once
#include <atomic>
#include <cstdint>

#include "frontend/screens/StackedScreens.h"

class GameOptionsScreen : public StackedScreen<kGameOptionsScreenName> {
public:
    static void RequestAutoSave() { ++s_nAutoSaveRequests; }
    static inline std::atomic<uint32_t> s_nAutoSaveRequests = 0;
};
