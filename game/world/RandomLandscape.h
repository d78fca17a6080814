// The random landscape generator as the landscape manager sees it, until the generator is
// built: a level picture stops it, and the stops are counted.
#pragma once
#include <cstdint>

class RandomLandscape {
public:
    static void Stop() { ++s_nStops; }
    static inline uint32_t s_nStops = 0;
};
