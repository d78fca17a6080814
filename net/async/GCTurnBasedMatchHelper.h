// The service side of asynchronous matches: it talks to the turn-based service, takes the
// matchmaker's choice (here a scripted choice made on the main thread), keeps the chosen match,
// sends turns and match ends and reports how the last send went. The service's completions
// arrive on its worker thread: the send result and the overall state are atomic, the current
// match is kept under a lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/async/TurnBasedMatch.h"

class TurnBasedService;

enum AsyncOverallMatchState : int32_t {
    kMatchState_Unknown = 0,
    kMatchState_OurTurn = 1,
    kMatchState_Observe = 2,
};

class GCTurnBasedMatchHelper {
public:
    // Seconds the next participant has for a turn: seven days.
    static constexpr uint32_t kTurnTimeout = 604800;

    static GCTurnBasedMatchHelper* theInstance();
    // The view controller's alert with the text of the key, shown on the main thread whichever
    // thread asks (the service's completions arrive on its worker, the matchmaker's choice on
    // its own thread).
    static void ShowAlert(const char* pKey);

    // The service the matches go through; null, and turn-based matches are not supported. The
    // service outlives its use here.
    void SetService(TurnBasedService* pService);
    TurnBasedService* GetService() const { return m_pService.load(std::memory_order_acquire); }
    bool isTurnBasedSupported() const { return GetService() != nullptr; }
    bool IsAuthenticated() const;

    // When the game service has the player signed in: the matches act for that player (their
    // id and alias) from now on, from any thread.
    void registerAsEventHandler();

    // The matchmaker: shown for the request when the player is signed in. The last request's
    // maximum and invited players stay readable (the scripted matchmaker answers them).
    void showTurnBasedMatchesWithMaxPlayers(uint32_t maxPlayers);
    uint32_t GetMatchmakerRequests() const { return m_uMatchmakerRequests; }
    uint32_t GetRequestMaxPlayers() const { return m_uRequestMaxPlayers; }
    const std::vector<std::string>& GetRequestInvites() const { return m_RequestInvites; }
    bool IsMatchmakerShown() const { return m_bMatchmakerShown; }

    // The scripted matchmaker: a new automatched or invited match, or one of the player's
    // matches, waits for the service and then takes the match-found path. False when the
    // service failed.
    bool ChooseAutomatch();
    bool ChooseInvite(const std::vector<std::string>& playerIds);
    std::vector<TurnBasedMatch> LoadMatchesNow();

    // The matchmaker's answers (main thread).
    void didFindMatch(const TurnBasedMatch& match);
    void wasCancelled();
    void playerQuitForMatch(const TurnBasedMatch& match);
    void handleInviteFromGameCenter(const std::vector<std::string>& playerIds);

    // Loads the player's matches and, on the worker thread, removes the snapshot folders of
    // every match not among them.
    void processCurrentTurnBasedMatches();

    // The sends: the result goes to 0 at once, then 1 or 2 from the completion.
    void sendTurnWithData(std::vector<uint8_t> data);
    void sendEndMatchWithData(std::vector<uint8_t> data, int32_t winner);
    int32_t GetLastSendResult() const { return m_nLastSendResult.load(std::memory_order_acquire); }
    int32_t GetOverallMatchState() const { return m_nOverallMatchState.load(std::memory_order_acquire); }

    // The current match, copied; none until one is chosen.
    std::optional<TurnBasedMatch> GetCurrentMatch() const;
    std::string getMatchID() const;
    uint32_t getNumMatchPlayers() const;
    bool isParticipantLocal(uint32_t index) const;
    int32_t getLocalPlayerIndex() const;
    // The local alias into the buffer, terminated; false when signed out or when it does not
    // fit (the buffer then holds an empty text).
    bool getLocalPlayerAlias(char* pBuffer, size_t maxLength) const;

    // Makes the match the current one (the match-found path, and each completed send).
    void SetCurrentMatch(const TurnBasedMatch& match);
    // Forgets the match, the requests and the results (tests).
    void Reset();

private:
    void SetResultFromCompletion(bool ok, const TurnBasedMatch& match, const char* pSuccess, const char* pFailure);

    std::atomic<TurnBasedService*> m_pService{nullptr};
    mutable std::mutex m_MatchLock;
    std::optional<TurnBasedMatch> m_CurrentMatch;
    std::atomic<int32_t> m_nLastSendResult{0};
    std::atomic<int32_t> m_nOverallMatchState{kMatchState_Unknown};
    bool m_bMatchmakerShown = false;
    uint32_t m_uMatchmakerRequests = 0;
    uint32_t m_uRequestMaxPlayers = 0;
    std::vector<std::string> m_RequestInvites;
};
