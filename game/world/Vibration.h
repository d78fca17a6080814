// The device vibration as the match logic sees it, until the audio and vibration unit is
// built: it counts the requests.
#pragma once
#include <cstdint>

class Vibration {
public:
    static void Vibrate() { ++s_nRequests; }
    static inline uint32_t s_nRequests = 0;
};
