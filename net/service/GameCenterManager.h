// The platform-facing side of the game service: signs the player in (and hands the signed-in
// identity to the turn-based matches), reports one score or one achievement at a time and keeps
// the player's earned achievements once loaded. Completions arrive on the service's thread;
// they write the save store (which holds its own lock) and clear the glue's busy byte. The
// achievement cache is shared between those threads and kept under a lock. What the delegate
// (the root view controller) is told is queued onto the main thread, from whichever thread, and
// so are the turn-based matches' alerts raised off it.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "net/service/GameService.h"
#include "net/service/GameServiceDelegate.h"

class GameCenterManager {
public:
    static GameCenterManager* theInstance();

    // The service from now on (null: none, and the game service is unavailable). Not owned.
    void SetService(GameService* pService);
    GameService* GetService() const { return m_pService.load(std::memory_order_acquire); }

    // Queues a call for the main thread, from any thread.
    using MainQueue = std::function<void(std::function<void()>)>;
    // Where the delegate's calls go, and the thread they run on (an empty queue: dropped and
    // logged).
    void SetMainThreadQueue(MainQueue queue, std::thread::id mainThread);
    // Not owned; null: none, and every call is a missed method.
    void SetDelegate(GameServiceDelegate* pDelegate) { m_pDelegate.store(pDelegate, std::memory_order_release); }
    GameServiceDelegate* GetDelegate() const { return m_pDelegate.load(std::memory_order_acquire); }
    // On the main thread only: the delegate performs the selector with the argument (none:
    // the error alone), or "Missed Method" is logged.
    void callDelegate(const std::string& selector, const std::optional<std::string>& arg, const std::string& error);
    // callDelegate queued for the main thread; not waited for.
    void callDelegateOnMainThread(std::string selector, std::optional<std::string> arg, std::string error);
    // The call at once on the main thread; from any other thread queued for it and not waited
    // for (no queue: dropped and logged with what it was).
    void RunOnMainThread(std::function<void()> call, const std::string& what);

    bool isGameCenterAvailable() const;
    bool isPlayerAuthenticated() const;
    void authenticateLocalUser();
    // When signed in, the delegate's showLeaderboard or showAchievements on the main thread.
    void showLeaderboards();
    void showAchievementsPlease();
    void reportScore(uint32_t value, const std::string& category, uint32_t index);
    void submitAchievement(const std::string& identifier, uint32_t index);
    // Forgets the loaded achievements and descriptions (a new service, tests).
    void ClearCache();
    // Once signed in and while none are kept: the service's achievement descriptions, kept.
    void cacheAchievementDescriptions();
    // The kept description of the achievement; none before they are loaded or for an unknown one.
    std::optional<std::string> GetAchievementDescription(const std::string& identifier);

private:
    // The sign-in found complete: the turn-based matches take the player's events, and the
    // descriptions are loaded.
    void SignedIn();
    bool IsMainThread();
    // Queues the call for the main thread; false, logged, when there is no queue.
    bool Queue(std::function<void()> call, const std::string& what);
    static void Confirmed(uint32_t index);

    std::atomic<GameService*> m_pService{nullptr};
    std::atomic<GameServiceDelegate*> m_pDelegate{nullptr};
    std::mutex m_QueueLock;
    MainQueue m_MainQueue;
    std::thread::id m_MainThread;
    std::mutex m_CacheLock;
    std::optional<std::map<std::string, double>> m_EarnedAchievementCache;
    std::optional<std::map<std::string, std::string>> m_AchievementDescriptionCache;
};
