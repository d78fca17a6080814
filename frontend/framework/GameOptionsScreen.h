// The game-options screen as the shell sees it, until the front-end screens are built: the
// autosave requests at termination are counted.
#pragma once
#include <atomic>
#include <cstdint>

class GameOptionsScreen {
public:
    static void RequestAutoSave() { ++s_nAutoSaveRequests; }
    static inline std::atomic<uint32_t> s_nAutoSaveRequests = 0;
};
