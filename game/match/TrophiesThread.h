// Collects the achievements to report and the leaderboard scores and hands each to the game
// service's glue. It starts no thread: its operations run on their caller's thread (the logic
// thread during play); keepRunning switches its per-tick work on and off.
#pragma once
#include <atomic>
#include <cstdint>

class TrophiesThread {
public:
    static constexpr uint32_t kTrophies = 28;
    static constexpr uint32_t kLeaderboards = 16;

    struct LeaderboardEntry {
        bool bDirty;
        uint32_t uScore;
    };

    static TrophiesThread* getInstance();

    void startThread() { setKeepRunning(true); }
    void stopThread() { setKeepRunning(false); }
    bool keepRunning() const { return m_bKeepRunning.load(std::memory_order_acquire); }
    void setKeepRunning(bool bRun) { m_bKeepRunning.store(bRun, std::memory_order_release); }

    // Per tick, while running: the trophy flags are saved when changed, then every achievement
    // wanted is handed to the glue again, in ascending order.
    void updateTrophies();
    // Wants achievement n and hands it to the glue, unless it is known to be reported.
    void unlock(uint32_t n);
    void updateLeaderboard(uint32_t n, uint32_t score);

    bool WantsToUnlock(uint32_t n) const { return n < kTrophies && m_bWantToUnlock[n]; }
    const LeaderboardEntry& GetLeaderboard(uint32_t n) const { return m_Leaderboards[n < kLeaderboards ? n : 0]; }
    // As after construction (tests).
    void init();

private:
    TrophiesThread() { init(); }

    bool m_bWantToUnlock[kTrophies];
    bool m_bHaveUnlocked[kTrophies];
    LeaderboardEntry m_Leaderboards[kLeaderboards];
    std::atomic<bool> m_bKeepRunning{false};
};
