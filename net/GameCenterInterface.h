// The platform game service as the match code sees it, until the login is built: whether the
// local player is signed in.
#pragma once

class GameCenterInterface {
public:
    static bool IsPlayerAuthenticated() { return s_bAuthenticated; }
    static inline bool s_bAuthenticated = true;
};
