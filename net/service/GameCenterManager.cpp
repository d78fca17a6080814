/*
 * Requests to the game service start on the caller's thread and end in lambdas that the service
 * runs later. Score and achievement reports both test the sign-in first and clear the glue's busy
 * byte on whichever path ends them, failures included. An achievement report loads the earned
 * percentages if none are kept, then starts over and either finds the achievement at 100 or sends
 * it. What the delegate hears goes through Queue, so SetMainThreadQueue has to come first or the
 * call is dropped.
 */
#include "net/service/GameCenterManager.h"

#include <cassert>
#include <cstdio>

#include "game/framework/SaveStore.h"
#include "net/async/AsyncMatchMan.h"
#include "net/service/GameCenterInterface.h"
#include "net/async/GCTurnBasedMatchHelper.h"
#include "net/async/TurnBasedService.h"
#include "src/core/object/QimDebug.h"

namespace {

// "0" to "27", as the game writes them.
bool IsAchievementId(const std::string& id)
{
    // A leading zero is refused except in "0" itself, so "07" cannot stand beside "7" as a second
    // key for one achievement. Two characters at most also keep n at 99 or below; "27" gives 2,
    // then 2 * 10 + 7 = 27.
    if (id.empty() || id.size() > 2 || (id.size() == 2 && id[0] == '0')) return false;
    uint32_t n = 0;
    for (const char c : id) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    return n < GameCenterInterface::kAchievements;
}

}  // namespace

GameCenterManager* GameCenterManager::theInstance()
{
    // Built on the first call and kept until the program exits, which lets the service's
    // completions capture a bare this.
    static GameCenterManager s_Instance;
    return &s_Instance;
}

void GameCenterManager::SetService(GameService* pService)
{
    // The new service is in place before the caches are emptied, so a request that starts after
    // the clearing loads from the new one.
    m_pService.store(pService, std::memory_order_release);
    ClearCache();
}

void GameCenterManager::ClearCache()
{
    std::lock_guard<std::mutex> hold(m_CacheLock);
    m_EarnedAchievementCache.reset();
    m_AchievementDescriptionCache.reset();
}

void GameCenterManager::cacheAchievementDescriptions()
{
    GameService* service = GetService();
    if (!service || !service->IsPlayerAuthenticated()) return;
    {
        // The lock covers only this test. The completion below takes the same non-recursive mutex,
        // so holding it across the request would deadlock if the service answered within the call.
        // Two callers may both get past the test; the later answer then replaces the earlier one.
        std::lock_guard<std::mutex> hold(m_CacheLock);
        if (m_AchievementDescriptionCache) return;
    }
    service->LoadAchievementDescriptions([this](bool ok, const std::map<std::string, std::string>& descriptions) {
        // A failed load leaves the cache unset rather than empty, so the next sign-in asks again.
        if (!ok) {
            WriteDebugOutput("*** Error getting achievement descriptions ***\n");
            return;
        }
        WriteDebugOutput("*** Obtained Game Center achievement descriptions ***\n");
        std::lock_guard<std::mutex> hold(m_CacheLock);
        m_AchievementDescriptionCache = descriptions;
    });
}

// Gives back a copy made under the lock, so the caller's text stays valid when ClearCache runs on
// another thread.
std::optional<std::string> GameCenterManager::GetAchievementDescription(const std::string& identifier)
{
    std::lock_guard<std::mutex> hold(m_CacheLock);
    if (!m_AchievementDescriptionCache) return std::nullopt;
    const auto it = m_AchievementDescriptionCache->find(identifier);
    if (it == m_AchievementDescriptionCache->end()) return std::nullopt;
    return it->second;
}

bool GameCenterManager::isGameCenterAvailable() const
{
    const GameService* service = GetService();
    return service && service->IsAvailable();
}

bool GameCenterManager::isPlayerAuthenticated() const
{
    const GameService* service = GetService();
    return service && service->IsPlayerAuthenticated();
}

void GameCenterManager::SetMainThreadQueue(MainQueue queue, std::thread::id mainThread)
{
    std::lock_guard<std::mutex> hold(m_QueueLock);
    m_MainQueue = std::move(queue);
    m_MainThread = mainThread;
}

// A default-constructed thread id equals no running thread, so before SetMainThreadQueue this is
// false everywhere and RunOnMainThread turns to Queue, which logs and drops the call.
bool GameCenterManager::IsMainThread()
{
    std::lock_guard<std::mutex> hold(m_QueueLock);
    return std::this_thread::get_id() == m_MainThread;
}

void GameCenterManager::callDelegate(const std::string& selector, const std::optional<std::string>& arg,
                                     const std::string& error)
{
    assert(IsMainThread() && "the delegate is called on the main thread");
    GameServiceDelegate* delegate = GetDelegate();
    // The delegate gets a pointer into arg, valid only until PerformSelector returns.
    if (!delegate || !delegate->PerformSelector(selector, arg ? &*arg : nullptr, error))
        WriteDebugOutput("Missed Method\n");
}

bool GameCenterManager::Queue(std::function<void()> call, const std::string& what)
{
    MainQueue queue;
    {
        std::lock_guard<std::mutex> hold(m_QueueLock);
        // The queue is copied out and called without the lock. If it ran the call at once,
        // IsMainThread would lock m_QueueLock a second time on the same thread.
        queue = m_MainQueue;
    }
    if (!queue) {
        WriteDebugOutputF("GameCenterManager: no main thread for \"%s\"\n", what.c_str());
        return false;
    }
    queue(std::move(call));
    return true;
}

void GameCenterManager::callDelegateOnMainThread(std::string selector, std::optional<std::string> arg, std::string error)
{
    // Copied before the selector is moved into the lambda, because Queue still needs the name for
    // its log line.
    const std::string what = selector;
    Queue([this, selector = std::move(selector), arg = std::move(arg), error = std::move(error)] {
        callDelegate(selector, arg, error);
    }, what);
}

void GameCenterManager::RunOnMainThread(std::function<void()> call, const std::string& what)
{
    // On the main thread the call has finished when this returns. From another thread it may not
    // have begun, so it must not capture references to the caller's locals.
    if (IsMainThread()) call();
    else Queue(std::move(call), what);
}

// Runs on the caller's thread when the player was already signed in, otherwise on the thread that
// completes Authenticate.
void GameCenterManager::SignedIn()
{
    AsyncMatchMan::RegisterAsEventHandler();
    cacheAchievementDescriptions();
}

void GameCenterManager::authenticateLocalUser()
{
    GameService* service = GetService();
    if (!service) return;
    // This branch sends no "processGameCenterAuth:"; the delegate is told only of a sign-in that
    // Authenticate has just completed.
    if (service->IsPlayerAuthenticated()) {
        SignedIn();
        return;
    }
    service->Authenticate([this](bool ok) {
        WriteDebugOutput(ok ? "Notification received - player is signed in to Game Center\n"
                            : "Notification received - player is NOT signed in to Game Center\n");
        if (!ok) return;
        SignedIn();
        callDelegateOnMainThread("processGameCenterAuth:", std::nullopt, "");
    });
}

void GameCenterManager::showLeaderboards()
{
    if (isPlayerAuthenticated()) callDelegateOnMainThread("showLeaderboard", std::nullopt, "");
}

void GameCenterManager::showAchievementsPlease()
{
    if (isPlayerAuthenticated()) callDelegateOnMainThread("showAchievements", std::nullopt, "");
}

void GameCenterManager::reportScore(uint32_t value, const std::string& category, uint32_t index)
{
    GameService* service = GetService();
    if (!service || !service->IsPlayerAuthenticated()) {
        // No request goes out here, so no completion would come to clear the busy byte. The stored
        // score keeps its value.
        GameCenterInterface::ClearBusy();
        return;
    }
    service->ReportScore(category, value, [index](bool ok) {
        if (ok) {
            WriteDebugOutputF("Submit score to leaderboard %u completed with success\n", index);
            char key[48];
            std::snprintf(key, sizeof key, GameCenterInterface::kScoreKey, static_cast<int>(index));
            // Set to 0 only on success, so a refused score keeps its value in the store. The write
            // comes before ClearBusy, so the report counts as busy until the store is up to date.
            SaveStore::GetInstance()->SetUInt(key, 0);
        }
        GameCenterInterface::ClearBusy();
    });
}

// Reached both when the service has just accepted a report and when the cache shows the
// achievement was already complete. Either way the store ends with 2 under its key.
void GameCenterManager::Confirmed(uint32_t index)
{
    WriteDebugOutputF("Submited Achievement %u completed with success\n", index);
    char key[48];
    std::snprintf(key, sizeof key, GameCenterInterface::kAchievementKey, static_cast<int>(index));
    SaveStore::GetInstance()->SetUInt(key, 2);
    GameCenterInterface::ClearBusy();
}

void GameCenterManager::submitAchievement(const std::string& identifier, uint32_t index)
{
    GameService* service = GetService();
    if (!service || !service->IsPlayerAuthenticated()) {
        GameCenterInterface::ClearBusy();
        return;
    }
    // Both answers are taken out under the lock and acted on after it is released, since the paths
    // below start requests or call this method again.
    bool bLoaded = false, bDone = false;
    {
        std::lock_guard<std::mutex> hold(m_CacheLock);
        if (m_EarnedAchievementCache) {
            bLoaded = true;
            const auto it = m_EarnedAchievementCache->find(identifier);
            // Only a full 100 counts as done: an achievement kept at 99.5 is reported again.
            bDone = it != m_EarnedAchievementCache->end() && it->second >= 100.0;
        }
    }
    if (!bLoaded) {
        service->LoadAchievements([this, identifier, index](bool ok, const std::map<std::string, double>& percents) {
            if (!ok) {
                GameCenterInterface::ClearBusy();
                return;
            }
            std::map<std::string, double> ours;
            for (const auto& [id, percent] : percents) {
                // Identifiers outside the game's own range are left out of the cache, so it never
                // holds a key this game would not write.
                if (IsAchievementId(id)) ours[id] = percent;
                else WriteDebugOutputF("GameCenterManager: achievement \"%s\" of the service ignored\n", id.c_str());
            }
            {
                std::lock_guard<std::mutex> hold(m_CacheLock);
                m_EarnedAchievementCache = std::move(ours);
            }
            // Second pass, now on the service's thread. The cache is set even if the player has
            // earned nothing, so this pass goes on to report instead of loading again, unless
            // ClearCache ran in between.
            submitAchievement(identifier, index);
        });
        return;
    }
    if (bDone) {
        Confirmed(index);
        return;
    }
    service->ReportAchievement(identifier, 100.0, [this, identifier, index](bool ok) {
        if (!ok) {
            GameCenterInterface::ClearBusy();
            return;
        }
        {
            std::lock_guard<std::mutex> hold(m_CacheLock);
            // If the cache was cleared while the report was under way it stays unset. A new map
            // with this single entry would pass for the complete list and stop the next submission
            // from loading the rest.
            if (m_EarnedAchievementCache) (*m_EarnedAchievementCache)[identifier] = 100.0;
        }
        Confirmed(index);
    });
}
