// The landscape-choice screen's seed, which the turn files carry: the screen sits above the save
// module, so the game module points these at it when it queues the game's classes. Each answers
// false while no landscape screen exists (and before the game module links them); the turn files
// then take the random landscape generator's seed instead.
#pragma once
#include <cstdint>

struct LandscapeSeedLink {
    static bool GetSeed(uint32_t* pSeed) { return s_pfnGetSeed && s_pfnGetSeed(pSeed); }
    static bool SetSeed(uint32_t seed) { return s_pfnSetSeed && s_pfnSetSeed(seed); }

    static inline bool (*s_pfnGetSeed)(uint32_t* pSeed) = nullptr;
    static inline bool (*s_pfnSetSeed)(uint32_t seed) = nullptr;
};
