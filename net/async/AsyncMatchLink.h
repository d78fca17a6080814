// What the asynchronous match code calls of the game on the floors above it: the match set-up
// and its seed, the turn files of a match folder, the standing of the match and its turn
// count, the recorded pad states, the current creature's team, and the view controller's
// alerts and matchmaker. The game module points them at the game's; until then each call does nothing
// and answers its neutral value (no set-up, no files, no teams, no creature, no alert).
#pragma once
#include <cstdint>

struct tNetDataGramPadState;

struct AsyncMatchLink {
    // Sets a two-sided turn-based match up for that many participants, from the seed or (null)
    // from the clock.
    static void SetupTurnBasedGame(uint32_t participants, const uint32_t* pSeed)
    {
        if (s_pfnSetupTurnBasedGame) s_pfnSetupTurnBasedGame(participants, pSeed);
    }
    // The next match starts from the snapshot of the match folder and returns to the main menu.
    static void LoadFromSnapshot()
    {
        if (s_pfnLoadFromSnapshot) s_pfnLoadFromSnapshot();
    }
    // Whether the set-up data exists, and its landscape seed.
    static bool GetLandSeed(uint32_t* pSeed) { return s_pfnGetLandSeed && s_pfnGetLandSeed(pSeed); }
    // The seed and turn number kept in the match folder (relative to the save folder): 0 and
    // -1 when they are not there.
    static uint32_t LoadSeed(const char* pFolder) { return s_pfnLoadSeed ? s_pfnLoadSeed(pFolder) : 0; }
    static int32_t LoadTurnNumber(const char* pFolder) { return s_pfnLoadTurnNumber ? s_pfnLoadTurnNumber(pFolder) : -1; }
    // Whether the turn logic, the team logic and the player manager exist; the turns played,
    // and the winning team when exactly one side has living creatures (else -1).
    static bool GetStanding(uint32_t* pTurnsPlayed, int32_t* pWinner)
    {
        return s_pfnGetStanding && s_pfnGetStanding(pTurnsPlayed, pWinner);
    }
    // The recorded pad states of the local turn and their count; null without a player manager.
    static const tNetDataGramPadState* GetPadBuffer(uint32_t* pCount)
    {
        *pCount = 0;
        return s_pfnGetPadBuffer ? s_pfnGetPadBuffer(pCount) : nullptr;
    }
    // The team of the current creature; -1 without a creature manager or a current creature.
    static int32_t GetCurrentPellumTeam() { return s_pfnGetCurrentPellumTeam ? s_pfnGetCurrentPellumTeam() : -1; }
    // Shows the alert with the text of the key; called on the main thread only
    // (GCTurnBasedMatchHelper::ShowAlert brings it there).
    static void ShowAlert(const char* pKey)
    {
        if (s_pfnShowAlert) s_pfnShowAlert(pKey);
    }
    // Presents the matchmaker for a request of min to max players; it shows the player's
    // existing matches only when the request invites nobody.
    static void ShowMatchmaker(uint32_t minPlayers, uint32_t maxPlayers, bool invitesSomeone)
    {
        if (s_pfnShowMatchmaker) s_pfnShowMatchmaker(minPlayers, maxPlayers, invitesSomeone);
    }

    static inline void (*s_pfnSetupTurnBasedGame)(uint32_t participants, const uint32_t* pSeed) = nullptr;
    static inline void (*s_pfnLoadFromSnapshot)() = nullptr;
    static inline bool (*s_pfnGetLandSeed)(uint32_t* pSeed) = nullptr;
    static inline uint32_t (*s_pfnLoadSeed)(const char* pFolder) = nullptr;
    static inline int32_t (*s_pfnLoadTurnNumber)(const char* pFolder) = nullptr;
    static inline bool (*s_pfnGetStanding)(uint32_t* pTurnsPlayed, int32_t* pWinner) = nullptr;
    static inline const tNetDataGramPadState* (*s_pfnGetPadBuffer)(uint32_t* pCount) = nullptr;
    static inline int32_t (*s_pfnGetCurrentPellumTeam)() = nullptr;
    static inline void (*s_pfnShowAlert)(const char* pKey) = nullptr;
    static inline void (*s_pfnShowMatchmaker)(uint32_t minPlayers, uint32_t maxPlayers, bool invitesSomeone) = nullptr;
};
