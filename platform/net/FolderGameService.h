// Our game service, in place of the platform's: a folder holds the local player ("player.json":
// {"id", "alias", "signedIn"}), the player's achievements at their percentages
// ("achievements.json": {"<id>": percent, ...}), their descriptions ("descriptions.json":
// {"<id>": text, ...}) and the scores reported ("scores.json": a list of {"category", "value",
// "player"}), each replaced whole (a temporary file renamed over it) while the folder's lock is
// held, as the turn-based service writes its matches. Every request runs on the service's
// worker thread, which also calls its completion; a delay before each request and failures of
// the next requests can be set. A missing or unreadable file reads as signed out and empty,
// logged. The sign-in and the standard views are log lines.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "net/service/GameService.h"
#include "net/service/ServiceWorker.h"

class FolderGameService : public GameService {
public:
    static constexpr const char* kPlayerFile = "player.json";
    static constexpr const char* kAchievementsFile = "achievements.json";
    static constexpr const char* kScoresFile = "scores.json";
    static constexpr const char* kDescriptionsFile = "descriptions.json";

    // With bSignInByDefault a folder without a player file gets one with the local player
    // signed in (the game's own folder, so that asynchronous matches work without a sign-in).
    FolderGameService(std::string folder, bool bSignInByDefault);
    ~FolderGameService() override;
    FolderGameService(const FolderGameService&) = delete;
    FolderGameService& operator=(const FolderGameService&) = delete;

    bool IsAvailable() const override { return m_bAvailable.load(std::memory_order_acquire); }
    bool IsPlayerAuthenticated() const override { return m_bSignedIn.load(std::memory_order_acquire); }
    std::string GetPlayerId() const override;
    std::string GetPlayerAlias() const override;
    // Reads the player file again: signed in as it says.
    void Authenticate(Done done) override;
    void LoadAchievements(AchievementsDone done) override;
    // "descriptions.json": {"<id>": "text", ...}; entries that are not text are skipped.
    void LoadAchievementDescriptions(DescriptionsDone done) override;
    void ReportScore(const std::string& category, int64_t value, Done done) override;
    void ReportAchievement(const std::string& id, double percent, Done done) override;

    void SetAvailable(bool bAvailable) { m_bAvailable.store(bAvailable, std::memory_order_release); }
    // Each request waits this long on the worker before it runs.
    void SetDelayMs(uint32_t ms) { m_uDelayMs.store(ms); }
    // The next k requests fail without touching the folder.
    void FailNext(uint32_t k) { m_Worker.FailNext(k); }
    // Returns once every request made so far has completed.
    void WaitIdle() { m_Worker.WaitIdle(); }
    const std::string& GetFolder() const { return m_Folder; }

private:
    // Runs the request on the worker after the delay; bFailed when a failure was set.
    void Post(std::function<void(bool bFailed)> job);
    void ReadPlayer();

    const std::string m_Folder;
    std::atomic<bool> m_bAvailable{true};
    std::atomic<bool> m_bSignedIn{false};
    std::atomic<uint32_t> m_uDelayMs{0};
    mutable std::mutex m_IdentityLock;
    std::string m_PlayerId, m_Alias;
    // Last: it ends, running what is still queued, before the fields above go.
    ServiceWorker m_Worker;
};
