// Our turn-based match service, in place of the platform's: a folder holds a folder per match
// with the match's description ("match.json") and the bytes of its last turn ("matchdata"),
// each replaced whole (a temporary file renamed over it) while the match folder's lock is
// held, so that several programs can share the folder. Every request runs on the service's
// worker thread, which also calls its completion; a failure script makes the next sends fail.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "net/service/ServiceWorker.h"
#include "net/async/TurnBasedMatch.h"

class TurnBasedService {
public:
    // ok, and the match as the service now keeps it (empty when the request failed early).
    using MatchDone = std::function<void(bool ok, const TurnBasedMatch& match)>;
    using ListDone = std::function<void(bool ok, const std::vector<TurnBasedMatch>& matches)>;

    explicit TurnBasedService(std::string folder);
    ~TurnBasedService();
    TurnBasedService(const TurnBasedService&) = delete;
    TurnBasedService& operator=(const TurnBasedService&) = delete;

    // The signed-in player the requests act for.
    void SetLocalPlayer(const std::string& playerId, const std::string& alias);
    std::string GetLocalPlayerId() const;
    std::string GetLocalPlayerAlias() const;
    const std::string& GetFolder() const { return m_Folder; }

    // The matches the local player takes part in, in the order of their ids.
    void LoadMatches(ListDone done);
    // Takes the seat of a match that waits for an opponent, or opens a new match for that many
    // players with the local player as participant 0 and the other seats waiting.
    void Automatch(uint32_t players, MatchDone done);
    // Opens a new match with the local player as participant 0 and the players invited.
    void Invite(const std::vector<std::string>& playerIds, MatchDone done);
    // The sends: each needs the match open with the local player as its current participant.
    // The turn passes to participant next with that many seconds for it.
    void EndTurn(const std::string& matchId, int32_t next, uint32_t timeout, std::vector<uint8_t> data, MatchDone done);
    // The match ends with one outcome per participant.
    void EndMatchInTurn(const std::string& matchId, std::vector<uint32_t> outcomes, std::vector<uint8_t> data,
                        MatchDone done);
    // The local player quits with the outcome, passing the turn on.
    void QuitInTurn(const std::string& matchId, uint32_t outcome, int32_t next, uint32_t timeout,
                    std::vector<uint8_t> data, MatchDone done);
    // The next k sends fail without touching the folder.
    void FailNextSends(uint32_t k);
    // Returns once every request made so far has completed.
    void WaitIdle();

    // The folder name of a match id: the id itself when it is made only of letters, digits, '.',
    // '_' and '-' and is not "." or "..", else 16 hex digits of its hash.
    static std::string FolderNameOf(const std::string& matchId);

private:
    void Post(std::function<void()> job);
    bool TakeFailure();
    // The match's folder under the service folder.
    std::string MatchFolder(const std::string& matchId) const;
    // Reads, changes (false refuses) and writes one match while its folder is locked.
    bool Change(const std::string& matchId, const std::function<bool(TurnBasedMatch&)>& change, TurnBasedMatch* pOut);
    // Makes a new match folder and writes the match there, with a fresh id.
    bool Open(TurnBasedMatch& match);
    bool IsCurrentLocal(const TurnBasedMatch& match) const;

    const std::string m_Folder;
    mutable std::mutex m_IdentityLock;
    std::string m_PlayerId;
    std::string m_Alias;
    uint32_t m_uOpened = 0;

    // Last: it ends, running what is still queued, before the fields above go.
    ServiceWorker m_Worker;
};
