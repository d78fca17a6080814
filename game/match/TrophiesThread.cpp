/*
 * Passes achievements and leaderboard scores to GameCenterInterface as soon as they arrive. An
 * achievement also stays marked as wanted, and updateTrophies reports it again on each call while
 * keepRunning is on.
 */
#include "game/match/TrophiesThread.h"

#include <cstring>

#include "net/service/GameCenterInterface.h"
#include "game/match/NetiPhoneTrophies.h"
#include "src/core/object/QimDebug.h"

TrophiesThread* TrophiesThread::getInstance()
{
    static TrophiesThread s_Instance;
    return &s_Instance;
}

void TrophiesThread::init()
{
    std::memset(m_bWantToUnlock, 0, sizeof m_bWantToUnlock);
    std::memset(m_bHaveUnlocked, 0, sizeof m_bHaveUnlocked);
    for (LeaderboardEntry& e : m_Leaderboards) e = {false, 0};
}

void TrophiesThread::updateTrophies()
{
    if (!keepRunning()) return;
    NetiPhoneTrophies::SaveFlags();
    bool want[kTrophies];
    // The loop works from a copy, so marks set while it runs wait for the next call.
    std::memcpy(want, m_bWantToUnlock, sizeof want);
    for (uint32_t n = 0; n < kTrophies; ++n)
        if (want[n]) GameCenterInterface::ReportAchievement(n);
}

void TrophiesThread::unlock(uint32_t n)
{
    if (n >= kTrophies) {
        WriteDebugOutputF("TrophiesThread: no trophy %u\n", n);
        return;
    }
    if (m_bHaveUnlocked[n]) return;
    m_bWantToUnlock[n] = true;
    GameCenterInterface::ReportAchievement(n);
}

void TrophiesThread::updateLeaderboard(uint32_t n, uint32_t score)
{
    if (n >= kLeaderboards) {
        WriteDebugOutputF("TrophiesThread: no leaderboard %u\n", n);
        return;
    }
    // The latest score replaces the stored one even when it is lower.
    m_Leaderboards[n] = {true, score};
    GameCenterInterface::StoreLeaderboardScore(n, score);
}
