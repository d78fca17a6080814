// The load manager as the landscape generator sees it, until the loading screens are built: a
// loading phase that a long load opens and closes, with counts the tests read.
#pragma once
#include <cstdint>

class LoadMan {
public:
    static void BeginLoading()
    {
        s_bLoading = true;
        ++s_nBegun;
    }
    // Ending a phase that is not open is harmless: several readers of one load may end it.
    static void EndLoading()
    {
        s_bLoading = false;
        ++s_nEnded;
    }
    static bool IsLoading() { return s_bLoading; }

    static inline bool s_bLoading = false;
    static inline uint32_t s_nBegun = 0, s_nEnded = 0;
};
