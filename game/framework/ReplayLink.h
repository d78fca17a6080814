// What the floors below the match see of the instant replay, which sits on the match's floor:
// its state, and whether it is playing a turn back (the achievements count nothing then). The
// replay manager derives from it; g_pReplayLink is the replay manager while one lives.
#pragma once
#include <cstdint>

class ReplayLink {
public:
    enum State : uint32_t { kRecording = 0, kPlaying = 1, kStopped = 2 };

    ReplayLink();
    ReplayLink(const ReplayLink&) = delete;
    ReplayLink& operator=(const ReplayLink&) = delete;

    // True while a replay manager lives and plays a turn back.
    static bool IsReplayPlaying();

protected:
    ~ReplayLink();

    uint32_t m_uState = kStopped;
};

// The replay manager while one lives, else null.
extern ReplayLink* g_pReplayLink;
