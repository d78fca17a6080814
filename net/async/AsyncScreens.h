// The screens of a turn-based match's hand-over, as the turn logic sees them until they are
// built: the sending screen (its result and the user's answer: byte 0 dismissed, byte 1 try
// again), the results screen and the abort screen, each pushed onto the screen stack and
// done when the user has finished with it.
#pragma once
#include <cstdint>

class AsyncSendingScreen {
public:
    static void ScreenStackPush() { ++s_nPushes, s_nResult = 0, s_Answer[0] = s_Answer[1] = 0; }
    static void SetResult(int32_t result) { s_nResult = result; }
    static const uint8_t* GetAnswer() { return s_Answer; }

    static inline int32_t s_nPushes = 0;
    static inline int32_t s_nResult = 0;
    static inline uint8_t s_Answer[2] = {};
};

class AsyncResultsScreen {
public:
    static void ScreenStackPush() { ++s_nPushes, s_bDone = false; }
    static bool IsDone() { return s_bDone; }

    static inline int32_t s_nPushes = 0;
    static inline bool s_bDone = false;
};

class AsyncAbortScreen {
public:
    static void ScreenStackPush() { ++s_nPushes, s_bExists = true, s_bDone = false; }
    static bool Exists() { return s_bExists; }
    static bool IsDone() { return s_bDone; }

    static inline int32_t s_nPushes = 0;
    static inline bool s_bExists = false;
    static inline bool s_bDone = false;
};
