/*
 * Sits between the game and the service manager: game events are recorded in the save store, and
 * SubmitNext later passes them on one at a time. Two atomic flags steer this. Init sets the
 * availability flag, without which no call is forwarded to the service, and the busy flag is
 * raised before a report is handed over and holds back the next until ClearBusy.
 */
#include "net/service/GameCenterInterface.h"

#include <cstdio>
#include <string>

#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "net/service/GameCenterManager.h"
#include "src/core/object/QimDebug.h"

namespace {

// The cast matches the %d in the key formats; number 3 gives "AchievementId_3".
std::string Key(const char* pFormat, uint32_t n)
{
    char key[48];
    std::snprintf(key, sizeof key, pFormat, static_cast<int>(n));
    return key;
}

}  // namespace

void GameCenterInterface::Init(GameServiceDelegate* pRootViewController)
{
    GameCenterManager* manager = GameCenterManager::theInstance();
    if (manager->isGameCenterAvailable()) {
        WriteDebugOutput("Game Center is available on this hardware device\n");
        s_uAvailable.store(1, std::memory_order_release);
        // The delegate is handed over only when the service is available; otherwise the one passed
        // in is dropped.
        manager->SetDelegate(pRootViewController);
    } else {
        WriteDebugOutput("Game Center is NOT available on this hardware device\n");
        s_uAvailable.store(0, std::memory_order_release);
    }
}

bool GameCenterInterface::IsPlayerAuthenticated()
{
    return IsAvailable() && GameCenterManager::theInstance()->isPlayerAuthenticated();
}

void GameCenterInterface::AuthenticateLocalUser()
{
    if (IsAvailable()) GameCenterManager::theInstance()->authenticateLocalUser();
}

void GameCenterInterface::ShowLeaderboards()
{
    if (IsAvailable()) GameCenterManager::theInstance()->showLeaderboards();
}

void GameCenterInterface::ShowAchievements()
{
    if (IsAvailable()) GameCenterManager::theInstance()->showAchievementsPlease();
}

void GameCenterInterface::ReportAchievement(uint32_t n)
{
    if (n >= kAchievements) {
        WriteDebugOutputF("GameCenterInterface: no achievement %u\n", n);
        return;
    }
    SaveStore* store = SaveStore::GetInstance();
    const std::string key = Key(kAchievementKey, n);
    // Any state but 0 returns here, so the event is logged once per achievement and a confirmed
    // one is not set back to 1.
    if (store->GetUInt(key.c_str()) != 0) return;
    store->SetUInt(key.c_str(), 1);
    const std::string minutes = std::to_string(static_cast<int32_t>(store->GetUInt("LifeTimeMinutes")));
    Analytics::LogEventWithParameter(Analytics::kTrophyEvent, kAchievementNames[n], minutes.c_str(), false);
}

// Replaces a score still waiting for the same leaderboard without comparing the two. A score of 0
// leaves nothing to report.
void GameCenterInterface::StoreLeaderboardScore(uint32_t n, uint32_t score)
{
    if (n >= kLeaderboards) {
        WriteDebugOutputF("GameCenterInterface: no leaderboard %u\n", n);
        return;
    }
    SaveStore::GetInstance()->SetUInt(Key(kScoreKey, n).c_str(), score);
}

void GameCenterInterface::SubmitNext(bool bSubmit)
{
    if (!IsAvailable() || IsBusy()) return;
    if (!IsPlayerAuthenticated() || !bSubmit) return;
    SaveStore* store = SaveStore::GetInstance();
    GameCenterManager* manager = GameCenterManager::theInstance();
    for (uint32_t n = 0; n < kLeaderboards; ++n) {
        const std::string key = Key(kScoreKey, n);
        store->SetUInt(key.c_str(), 0, true);
        const uint32_t value = store->GetUInt(key.c_str());
        if (value == 0) continue;
        // Raised before the call, because the completion may clear it from another thread; raised
        // afterwards, it could overwrite that clear and block every later report.
        s_uBusy.store(1, std::memory_order_release);
        WriteDebugOutputF("Attempt to submit score %u to leaderboard %u\n", value, n);
        manager->reportScore(value, std::to_string(n), n);
        return;
    }
    // Reached only when no leaderboard has a score waiting, so achievements hold until the scores
    // are through.
    for (uint32_t n = 0; n < kAchievements; ++n) {
        // Skips both 0, not earned, and 2, confirmed. The state stays 1 here, so an achievement
        // whose report fails is found again on a later tick.
        if (store->GetUInt(Key(kAchievementKey, n).c_str()) != 1) continue;
        s_uBusy.store(1, std::memory_order_release);
        WriteDebugOutputF("Attempt to submit Achievement %u\n", n);
        manager->submitAchievement(std::to_string(n), n);
        return;
    }
}

// Clears only the two flags; what waits in the save store stays there for the next Init.
void GameCenterInterface::Reset()
{
    s_uAvailable.store(0, std::memory_order_release);
    s_uBusy.store(0, std::memory_order_release);
}
