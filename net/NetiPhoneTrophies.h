// The achievements' hooks. Built: the unlock of an achievement, with its two flags kept in the
// save store ("challenge_%d_pending" and "challenge_%d_unlocked", %d = n + 1, registered false
// and loaded on first use), its "Trophy" event and its hand-over to TrophiesThread; the
// per-tick update that saves the flags (the store file is written the tick after an unlock)
// and submits to the game service; and the leaderboard scores. The profile's trophy record is
// cached for the achievement code, and the match events are still recorded as counts and last
// values until the conditions are built.
#pragma once
#include <cstdint>

#include "game/framework/ReplayLink.h"
#include "src/core/serial/XContainer.h"

class NetiPhoneTrophies {
public:
    static constexpr uint32_t kTrophiesNum = 28;
    // The trophies' names by number: also the parameter key of their "Trophy" event.
    static constexpr const char* kTrophyNames[kTrophiesNum] = {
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
    // Keeps a reference to the record (null forgets the cached one).
    static void CacheTrophyData(XContainer* pTrophyData);
    static XContainer* GetCachedTrophyData() { return s_pCached; }

    struct Events {
        uint32_t uWeaponsUsed, uLastWeapon;
        uint32_t uDamageDealt, uDamageKind;
        uint32_t uKills, uPellumEvents, uCratesCollected, uMinesUsed;
        uint32_t uChallengesCompleted, uLastChallenge, uWarzonesCompleted, uLastWarzone;
        uint32_t uPostMatchUpdates, uMatchResets, uTurnResets;
        uint32_t uUnlocks, uLastUnlock;
        int32_t nLastSlot;
        bool bHumanFired;  // a human-controlled creature fired in this match
        uint32_t uPellumsDamaged, uLastDamagedTeam, uLastTurnTeam;
        const void* pLastDamaged;
        uint32_t uMaxDamage, uBigHits, uBarrelsExploded;
    };
    static Events& Recorded() { return s_Events; }
    static void ClearRecorded() { s_Events = Events{}; }

    static void WeaponUsed(int32_t slot, uint32_t kind) { ++s_Events.uWeaponsUsed, s_Events.uLastWeapon = kind, s_Events.nLastSlot = slot; }
    static void AddDamageDealt(int32_t slot, uint32_t amount) { s_Events.uDamageDealt += amount, s_Events.nLastSlot = slot; }
    static void OnDamageKind(int32_t slot, uint32_t amount) { s_Events.uDamageKind += amount, s_Events.nLastSlot = slot; }
    static void OnKill(int32_t slot, const void*) { ++s_Events.uKills, s_Events.nLastSlot = slot; }
    static void OnPellumEvent(int32_t slot, uint32_t) { ++s_Events.uPellumEvents, s_Events.nLastSlot = slot; }
    static void OnCrateCollected(int32_t slot) { ++s_Events.uCratesCollected, s_Events.nLastSlot = slot; }
    static void OnMineUsed(int32_t slot) { ++s_Events.uMinesUsed, s_Events.nLastSlot = slot; }
    static void ChallengeCompleted(uint32_t challenge) { ++s_Events.uChallengesCompleted, s_Events.uLastChallenge = challenge; }
    static void WarzoneCompleted(uint32_t mission) { ++s_Events.uWarzonesCompleted, s_Events.uLastWarzone = mission; }
    static void UpdatePostMatch() { ++s_Events.uPostMatchUpdates; }
    static void ResetMatch()
    {
        ++s_Events.uMatchResets;
        s_Events.bHumanFired = false;
    }
    static void SetHumanFiredFlag() { s_Events.bHumanFired = true; }
    // A creature of one team hurt in another team's turn; nothing within a team, nor while the
    // instant replay plays the turn back (the hurt was counted when it was played).
    static void OnPellumDamaged(uint32_t team, uint32_t turnTeam, const void* pPellum)
    {
        if (team == turnTeam || ReplayLink::IsReplayPlaying()) return;
        ++s_Events.uPellumsDamaged, s_Events.uLastDamagedTeam = team, s_Events.uLastTurnTeam = turnTeam;
        s_Events.pLastDamaged = pPellum;
    }
    static void MaxDamageInflicted(uint32_t amount)
    {
        if (amount > s_Events.uMaxDamage) s_Events.uMaxDamage = amount;
    }
    static void OnBigHit(uint32_t) { ++s_Events.uBigHits; }
    static void OnBarrelExploded(int32_t slot) { ++s_Events.uBarrelsExploded, s_Events.nLastSlot = slot; }
    static void ResetTurn() { ++s_Events.uTurnResets; }

    // Every game-flow tick, in the front end and in matches: TrophiesThread's per-tick work,
    // then at most one report to the game service.
    static void Update();
    // Achievement n earned (0 to 27; others are refused and logged); again for one already
    // earned changes nothing.
    static void Unlock(uint32_t n);
    static void UnlockFirstTrophy() { Unlock(0); }
    // When changed: both flag lists to the store, and the store's file written.
    static void SaveFlags();
    static void UpdateLeaderboard(uint32_t n, uint32_t score);
    static bool IsUnlocked(uint32_t n) { return n < kTrophiesNum && Flags().bUnlocked[n]; }
    static bool IsPending(uint32_t n) { return n < kTrophiesNum && Flags().bPending[n]; }
    static bool IsDirty() { return Flags().bDirty; }
    // Registers the store's keys and loads the flags again (a new store, tests).
    static void LoadFlags();

private:
    struct TrophyFlags {
        bool bPending[kTrophiesNum];
        bool bUnlocked[kTrophiesNum];
        bool bDirty;
        bool bLoaded;
    };
    static TrophyFlags& Flags();

    static inline XContainer* s_pCached = nullptr;
    static inline Events s_Events{};
    static inline TrophyFlags s_Flags{};
};
