// The platform game service as the match code and the main menu see it, until the login is
// built: whether the service is there at all (off unless a test or the platform says so),
// whether the local player is signed in, and the sign-in requests started.
#pragma once
#include <cstdint>

class GameCenterInterface {
public:
    static bool IsAvailable() { return s_bAvailable; }
    static bool IsPlayerAuthenticated() { return s_bAuthenticated; }
    static void AuthenticateLocalUser() { ++s_nSignIns; }
    static inline bool s_bAvailable = false;
    static inline bool s_bAuthenticated = true;
    static inline int32_t s_nSignIns = 0;
};
