// The achievements' hooks: game events from the turn and team logic, the creatures, crates,
// mines and the shop earn achievements 0 to 27 by the counts kept per turn, per match and in the
// profile's trophy record. An unlock keeps its two flags in the save store
// ("challenge_%d_pending" and "challenge_%d_unlocked", %d = n + 1, registered false and loaded
// on first use), logs its "Trophy" event and goes to TrophiesThread; the per-tick update saves
// the flags (the store file is written the tick after an unlock) and submits to the game
// service. Every event is also recorded as counts and last values for the tests of its callers.
#pragma once
#include <cstdint>

#include "game/framework/ReplayLink.h"
#include "net/service/GameCenterInterface.h"
#include "src/core/serial/XContainer.h"

class TeamData;

class NetiPhoneTrophies {
public:
    static constexpr uint32_t kTrophiesNum = 28;
    // The trophies' names by number: also the parameter key of their "Trophy" event.
    static constexpr const auto& kTrophyNames = GameCenterInterface::kAchievementNames;
    // Keeps a reference to the record (null forgets the cached one).
    static void CacheTrophyData(XContainer* pTrophyData);
    static XContainer* GetCachedTrophyData() { return s_pCached; }

    struct Events {
        uint32_t uWeaponsUsed, uLastWeapon;
        uint32_t uDamageReceived, uDamageTaken;
        uint32_t uKills, uCratesPickedUp, uMinesUsed;
        uint32_t uChallengesCompleted, uLastChallenge, uWarzonesCompleted, uLastWarzone;
        uint32_t uPostMatchUpdates, uTurnStarts, uMatchStarts;
        uint32_t uUnlocks, uLastUnlock;
        int32_t nLastSlot;
        bool bHumanFired;  // a human-controlled creature fired in this turn
        uint32_t uPellumsDrowned, uLastDamagedTeam, uLastTurnTeam;
        const void* pLastDamaged;
        uint32_t uMaxDamage, uBigHits, uBarrelsExploded;
    };
    static Events& Recorded() { return s_Events; }
    static void ClearRecorded() { s_Events = Events{}; }

    // The hooks (controller indices are recorded, not used). Ranked: a network match of exactly
    // two players; local: the turn of a player of this device (every turn outside network
    // matches). Replays count no damage, kill or drowning; asynchronous matches no kill, weapon
    // use, damage trophy or post-match check.
    static void WeaponUsed(int32_t slot, uint32_t kind);
    static void AddDamageReceived(int32_t slot, int32_t damage);
    static void OnDamageTaken(int32_t slot, int32_t damage);
    static void OnKill(int32_t slot, const void* pVictim);
    static void OnCratePickedUp(int32_t slot, uint32_t kind);
    static void OnMineUsed(int32_t slot);
    static void OnBarrelExploded(int32_t slot);
    // A challenge (0 to 34) or war-zone mission (0 to 29) won, or skipped with the Dodeda
    // Zaziru, by the human team: its time or its damage rating, and the leaderboards of the
    // time groups that are complete. Indices past the tables are refused and logged.
    static void ChallengeCompleted(uint32_t challenge, const TeamData* pTeam);
    static void WarzoneCompleted(uint32_t mission, const TeamData* pTeam);
    // Ratings 5 of a skip and of all 35 challenges, and the computer creatures it killed.
    static void CheckGoldenDonkeyTrophies();
    // At the end of every match but a tutorial, after the completion hooks.
    static void UpdatePostMatch();
    static void OnMatchStart(int32_t slot);
    static void OnTurnStart();
    static void SetHumanFiredFlag() { s_Events.bHumanFired = true; }
    // A creature of another team starts to drown: counted as a kill in a local turn, never
    // within a team nor while the instant replay plays the turn back.
    static void OnPellumDrowned(uint32_t turnTeam, uint32_t team, const void* pPellum);
    static void MaxDamageInflicted(uint32_t amount);
    static void OnBigHit(bool bEnemy, uint32_t damage);
    static void AddCashSpent(uint32_t amount);

    static bool IsGameRanked();
    static bool IsLocalTurn();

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
