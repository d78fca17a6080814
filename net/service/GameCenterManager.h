// The platform-facing side of the game service: signs the player in (and hands the signed-in
// identity to the turn-based matches), reports one score or one achievement at a time and keeps
// the player's earned achievements once loaded. Completions arrive on the service's thread;
// they write the save store (which holds its own lock) and clear the glue's busy byte. The
// achievement cache is shared between those threads and kept under a lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "net/service/GameService.h"

class GameCenterManager {
public:
    static GameCenterManager* theInstance();

    // The service from now on (null: none, and the game service is unavailable). Not owned.
    void SetService(GameService* pService);
    GameService* GetService() const { return m_pService.load(std::memory_order_acquire); }

    bool isGameCenterAvailable() const;
    bool isPlayerAuthenticated() const;
    void authenticateLocalUser();
    void showLeaderboards();
    void showAchievementsPlease();
    void reportScore(uint32_t value, const std::string& category, uint32_t index);
    void submitAchievement(const std::string& identifier, uint32_t index);
    // Forgets the loaded achievements (a new service, tests).
    void ClearCache();

private:
    // Tells the turn-based matches who is signed in.
    void RegisterIdentity();
    static void Confirmed(uint32_t index);

    std::atomic<GameService*> m_pService{nullptr};
    std::mutex m_CacheLock;
    std::optional<std::map<std::string, double>> m_EarnedAchievementCache;
};
