// What the network library calls of the game, which sits on the floors above it: the front
// end's message overlay, the HUD's commentary line, the turn logic's end of a match whose
// other players all left, the front end's return to the player review, whether the results or
// statistics screen shows, whether a round has been won, how far the current match has come,
// the creatures' results, the match snapshots the resyncher compares, and the byte form of
// the set-ups the mirrors carry.
// The game module points them at the game's; until then a call does nothing (there is no
// overlay, no screen shows, no match is turn-based, there are no creatures and no set-up can
// be written or read).
#pragma once
#include <cstdint>

class QimClass;
class XContainer;
class tNetSnapshot;

// How far the current match has come.
enum class NetMatchStanding : uint32_t {
    kNotTurnBased,
    // A turn-based set-up without a game logic.
    kNoGameLogic,
    kNoTeams,
    kUndecided,
    // Some team has won the rounds the scheme asks for.
    kDecided,
};

// One creature of the match as the player results count it.
struct NetPellumResult {
    int32_t nTeam;
    uint32_t uKills;
    bool bDead;
};

struct NetworkLink {
    static constexpr uint32_t kMaxPellums = 16;

    // Adds the message to the overlay, which is made first when there is none.
    static void AddMessage(const char* pId, const char* pText, float x, float y, float z, bool busy)
    {
        if (s_pfnAddMessage) s_pfnAddMessage(pId, pText, x, y, z, busy);
    }
    static void RemoveMessage(const char* pId)
    {
        if (s_pfnRemoveMessage) s_pfnRemoveMessage(pId);
    }
    static bool HasMessageOverlay() { return s_pfnHasMessageOverlay && s_pfnHasMessageOverlay(); }
    // 1 or 2 once the player has answered the newest message with the id (then cleared), else 0.
    static int32_t TakeResult(const char* pId) { return s_pfnTakeResult ? s_pfnTakeResult(pId) : 0; }
    // Shows the text on the HUD when a HUD exists.
    static void ShowHudMessage(const char* pText)
    {
        if (s_pfnShowHudMessage) s_pfnShowHudMessage(pText);
    }
    // Tells the turn logic, when one exists, that the other players have all gone.
    static void OnAllPlayersLeft()
    {
        if (s_pfnOnAllPlayersLeft) s_pfnOnAllPlayersLeft();
    }
    // The front end opens the player review after the match.
    static void ReturnToPlayerReview()
    {
        if (s_pfnReturnToPlayerReview) s_pfnReturnToPlayerReview();
    }
    static bool IsResultsScreenShown() { return s_pfnIsResultsScreenShown && s_pfnIsResultsScreenShown(); }
    // Whether some team of the current match has won a round.
    static bool HasRoundBeenWon() { return s_pfnHasRoundBeenWon && s_pfnHasRoundBeenWon(); }
    static NetMatchStanding GetMatchStanding()
    {
        return s_pfnGetMatchStanding ? s_pfnGetMatchStanding() : NetMatchStanding::kNotTurnBased;
    }
    // The creatures into the array (at most kMaxPellums); -1 without a creature manager.
    static int32_t GetPellumResults(NetPellumResult* pOut)
    {
        return s_pfnGetPellumResults ? s_pfnGetPellumResults(pOut) : -1;
    }

    // The snapshot the resyncher captures and the one it rebuilds; null without a match.
    static void GetSnapshots(tNetSnapshot** ppLocal, tNetSnapshot** ppWorking)
    {
        *ppLocal = *ppWorking = nullptr;
        if (s_pfnGetSnapshots) s_pfnGetSnapshots(ppLocal, ppWorking);
    }

    // The container's bytes (valid until the next write); false when it cannot be written.
    static bool WriteContainer(XContainer* pObject, const uint8_t** ppBytes, uint32_t* pLength)
    {
        return s_pfnWriteContainer && s_pfnWriteContainer(pObject, ppBytes, pLength);
    }
    // A new container of exactly that class read from the bytes (the caller holds its one
    // reference); null when they hold no whole container of it.
    static XContainer* ReadContainer(const uint8_t* pBytes, uint32_t length, const QimClass* pClass)
    {
        return s_pfnReadContainer ? s_pfnReadContainer(pBytes, length, pClass) : nullptr;
    }
    // The host's match set-up as it is published: the coming match gets the extra weapons.
    static void PrepareSetUp(XContainer* pGameData)
    {
        if (s_pfnPrepareSetUp) s_pfnPrepareSetUp(pGameData);
    }

    static inline void (*s_pfnAddMessage)(const char* pId, const char* pText, float x, float y, float z, bool busy) = nullptr;
    static inline void (*s_pfnRemoveMessage)(const char* pId) = nullptr;
    static inline bool (*s_pfnHasMessageOverlay)() = nullptr;
    static inline int32_t (*s_pfnTakeResult)(const char* pId) = nullptr;
    static inline void (*s_pfnShowHudMessage)(const char* pText) = nullptr;
    static inline void (*s_pfnOnAllPlayersLeft)() = nullptr;
    static inline void (*s_pfnReturnToPlayerReview)() = nullptr;
    static inline bool (*s_pfnIsResultsScreenShown)() = nullptr;
    static inline bool (*s_pfnHasRoundBeenWon)() = nullptr;
    static inline NetMatchStanding (*s_pfnGetMatchStanding)() = nullptr;
    static inline int32_t (*s_pfnGetPellumResults)(NetPellumResult* pOut) = nullptr;
    static inline void (*s_pfnGetSnapshots)(tNetSnapshot** ppLocal, tNetSnapshot** ppWorking) = nullptr;
    static inline bool (*s_pfnWriteContainer)(XContainer* pObject, const uint8_t** ppBytes, uint32_t* pLength) = nullptr;
    static inline XContainer* (*s_pfnReadContainer)(const uint8_t* pBytes, uint32_t length, const QimClass* pClass) = nullptr;
    static inline void (*s_pfnPrepareSetUp)(XContainer* pGameData) = nullptr;
};
