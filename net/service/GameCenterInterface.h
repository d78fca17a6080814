// The game-facing side of the platform's game service. Earned achievements ("AchievementId_%d":
// 0 not earned, 1 earned and not yet confirmed, 2 confirmed, never back) and scores waiting to
// be reported ("leaderboard_%d_score", 0 nothing) are kept in the save store; every game-flow
// tick SubmitNext hands at most one of them to the service, scores first, lower numbers first,
// and never a second while one is in flight. While the service is unavailable nothing reaches
// it, but achievements still move to 1. Called on the logic thread; the busy byte is cleared by
// the completions on the service's thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "net/service/GameServiceDelegate.h"

class GameCenterInterface {
public:
    static constexpr uint32_t kAchievements = 28;
    static constexpr uint32_t kLeaderboards = 16;
    // The achievements' names by number: the parameter key of their "Trophy" event.
    static constexpr const char* kAchievementNames[kAchievements] = {
        "kTrophyNameAndFame",        "kTrophyAnywayUp",           "kTrophySixPest",
        "kTrophyProdForVictory",     "kTrophyIllTryAnythingOnce", "kTrophyDropYourLoad",
        "kTrophyHappyShopper",       "kTrophySixDollarPellum",    "kTrophyThrenksMissus",
        "kTrophyMineGott",           "kTrophyGetALobOn",          "kTrophyInYourOwnTime",
        "kTrophyCheekyFlocker",      "kTrophyOldestSwingerInTown", "kTrophyWindAssisted",
        "kTrophyFireStarter",        "kTrophyDeadEyeDick",        "kTrophyMinesADrink",
        "kTrophyGoingSolo",          "kTrophyMineKampf",          "kTrophyCollateralDamage",
        "kTrophyOneGoodTurn",        "kTrophyVorsheenGoodAtThis", "kTrophyDonkeyDodger",
        "kTrophyUltimateGoldenDonkey", "kTrophyTheFirstOfMany",   "kTrophySingledOut",
        "kTrophyDodgingTheBullet",
    };

    // When the root view has loaded: available when a service is installed and answers so; the
    // root view controller (none: null) becomes the service's delegate.
    static void Init(GameServiceDelegate* pRootViewController = nullptr);
    static bool IsAvailable() { return s_uAvailable.load(std::memory_order_acquire) != 0; }
    static bool IsPlayerAuthenticated();
    static void AuthenticateLocalUser();
    static void ShowLeaderboards();
    static void ShowAchievements();
    // Marks achievement n earned (0 to 1, with its "Trophy" event); 1 and 2 are left alone.
    static void ReportAchievement(uint32_t n);
    // The score waits in the store until it is reported.
    static void StoreLeaderboardScore(uint32_t n, uint32_t score);
    static void SubmitNext(bool bSubmit);

    static bool IsBusy() { return s_uBusy.load(std::memory_order_acquire) != 0; }
    // From a completion: the report in flight has ended.
    static void ClearBusy() { s_uBusy.store(0, std::memory_order_release); }
    // Unavailable and idle (tests, and the end of a run).
    static void Reset();

    static constexpr const char* kAchievementKey = "AchievementId_%d";
    static constexpr const char* kScoreKey = "leaderboard_%d_score";

private:
    static inline std::atomic<uint8_t> s_uAvailable{0};
    static inline std::atomic<uint8_t> s_uBusy{0};
};
