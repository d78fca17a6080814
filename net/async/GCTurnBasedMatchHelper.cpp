/*
 * Stands between the turn-based service and AsyncMatchMan. A match chosen in the matchmaker
 * reaches didFindMatch, which stores it as the current match and leaves an overall state and a
 * pending action for AsyncMatchMan::Update. Sends start from that stored match, and their
 * completions replace it and set the result that the game polls. The current match is guarded by
 * m_MatchLock, while the state and the result are atomics, so completions may come from another
 * thread.
 */
#include "net/async/GCTurnBasedMatchHelper.h"

#include <cstring>
#include <filesystem>
#include <future>

#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveLocationTable.h"
#include "net/async/AsyncMatchLink.h"
#include "net/async/AsyncMatchMan.h"
#include "net/service/GameCenterInterface.h"
#include "net/service/GameCenterManager.h"
#include "net/async/TurnBasedService.h"
#include "src/core/object/QimDebug.h"

namespace {

// Whether the game flow is entering, running or leaving a match, or is asked to.
bool IsFlowInGame()
{
    const GameFlowLink* flow = g_pFlowLink;
    if (!flow) return false;
    switch (flow->m_eState) {
    case kGameFlowToMatch:
    case kGameFlowMatch:
    case kGameFlowLeave:
    case kGameFlowToFrontEnd: return true;
    // A transition that is requested but not yet begun counts too, which closes the gap between
    // the request and the change of state.
    default: return flow->m_eRequest == 1 || flow->m_eRequest == 2;
    }
}

// The check for an empty id keeps a signed-out player from being taken for a participant whose id
// is empty as well.
bool IsSelf(const TurnBasedParticipant& p, const std::string& self) { return !self.empty() && p.playerId == self; }

}  // namespace

GCTurnBasedMatchHelper* GCTurnBasedMatchHelper::theInstance()
{
    static GCTurnBasedMatchHelper s_Instance;
    return &s_Instance;
}

void GCTurnBasedMatchHelper::ShowAlert(const char* pKey)
{
    // The key is copied into the closure, which may run after the caller's text is gone. It must
    // not be null, as a std::string cannot be built from null; GetRefusalText's null for an
    // accepted record must not get here.
    GameCenterManager::theInstance()->RunOnMainThread([key = std::string(pKey)] { AsyncMatchLink::ShowAlert(key.c_str()); },
                                                      pKey);
}

void GCTurnBasedMatchHelper::SetService(TurnBasedService* pService) { m_pService.store(pService, std::memory_order_release); }

bool GCTurnBasedMatchHelper::IsAuthenticated() const
{
    const TurnBasedService* service = GetService();
    // Both sides have to know the player: the game service by its sign-in, and the turn-based
    // service by the id that registerAsEventHandler hands it.
    return service && GameCenterInterface::IsPlayerAuthenticated() && !service->GetLocalPlayerId().empty();
}

void GCTurnBasedMatchHelper::registerAsEventHandler()
{
    TurnBasedService* matches = GetService();
    const GameService* service = GameCenterManager::theInstance()->GetService();
    // Nothing is remembered when a service is absent or the player is signed out, so this has to
    // be called again after the sign-in.
    if (!matches || !service || !service->IsPlayerAuthenticated()) return;
    matches->SetLocalPlayer(service->GetPlayerId(), service->GetPlayerAlias());
    WriteDebugOutput("*** Turn based event handler successfully registered ***\n");
}

void GCTurnBasedMatchHelper::showTurnBasedMatchesWithMaxPlayers(uint32_t maxPlayers)
{
    if (!IsAuthenticated()) return;
    m_bMatchmakerShown = true;
    ++m_uMatchmakerRequests;
    m_uRequestMaxPlayers = maxPlayers;
    // Names from an earlier invitation must not stick to this request, which invites nobody.
    m_RequestInvites.clear();
    AsyncMatchLink::ShowMatchmaker(2, maxPlayers, false);
}

bool GCTurnBasedMatchHelper::ChooseAutomatch()
{
    TurnBasedService* service = GetService();
    if (!service || !IsAuthenticated()) return false;
    // Turns the service's callback into a blocking call. The promise lives on this stack frame and
    // is captured by reference, which holds because get() waits for the callback. The callback
    // must come exactly once: with none this waits forever, and a second set_value would throw. It
    // also must not depend on the waiting thread to be delivered.
    std::promise<std::optional<TurnBasedMatch>> found;
    service->Automatch(2, [&found](bool ok, const TurnBasedMatch& m) {
        found.set_value(ok ? std::optional<TurnBasedMatch>(m) : std::nullopt);
    });
    const std::optional<TurnBasedMatch> match = found.get_future().get();
    if (match) didFindMatch(*match);
    // True means that the service found a match; didFindMatch may still have ignored it.
    return match.has_value();
}

bool GCTurnBasedMatchHelper::ChooseInvite(const std::vector<std::string>& playerIds)
{
    TurnBasedService* service = GetService();
    if (!service || !IsAuthenticated()) return false;
    // The same wait as in ChooseAutomatch, with the same demands on the callback.
    std::promise<std::optional<TurnBasedMatch>> found;
    service->Invite(playerIds, [&found](bool ok, const TurnBasedMatch& m) {
        found.set_value(ok ? std::optional<TurnBasedMatch>(m) : std::nullopt);
    });
    const std::optional<TurnBasedMatch> match = found.get_future().get();
    if (match) didFindMatch(*match);
    return match.has_value();
}

std::vector<TurnBasedMatch> GCTurnBasedMatchHelper::LoadMatchesNow()
{
    TurnBasedService* service = GetService();
    if (!service || !IsAuthenticated()) return {};
    std::promise<std::vector<TurnBasedMatch>> loaded;
    service->LoadMatches([&loaded](bool ok, const std::vector<TurnBasedMatch>& m) {
        // A failed load gives an empty list, which the caller cannot tell from having no matches.
        loaded.set_value(ok ? m : std::vector<TurnBasedMatch>());
    });
    return loaded.get_future().get();
}

// Sorts a match into one of the pending actions of AsyncMatchMan: 1 starts it, 2 joins it and 3
// loads the snapshot. The tests run from the most special case down, so their order matters: a
// quit match, a new one, an ended one, our turn, and finally the opponent's turn.
void GCTurnBasedMatchHelper::didFindMatch(const TurnBasedMatch& match)
{
    AsyncMatchMan* async = AsyncMatchMan::GetInstance();
    const int32_t pending = async->GetPendingAction();
    WriteDebugOutputF("Action = %d\n", pending);
    WriteDebugOutputF("InGame = %d\n", IsFlowInGame() ? 1 : 0);
    // One match at a time: a second choice is ignored while an action waits or the game is in a
    // match, so the current match is not swapped under it.
    if (pending != 0 || IsFlowInGame()) return;
    const TurnBasedService* service = GetService();
    const std::string self = service ? service->GetLocalPlayerId() : std::string();
    bool localQuit = false, remoteQuit = false;
    // One participant who has quit is enough to keep the match closed. The alert appears only when
    // the local player is not among those who quit.
    for (const TurnBasedParticipant& p : match.participants)
        if (p.outcome == kOutcomeQuit) (IsSelf(p, self) ? localQuit : remoteQuit) = true;
    if (localQuit || remoteQuit) {
        WriteDebugOutputF("Game has been quit - bLocalPlayerQuit = %d, bRemotePlayerQuit = %d\n", localQuit, remoteQuit);
        if (!localQuit) ShowAlert("FEText.OpponentHasResigned");
        return;
    }
    if (match.participants.empty()) return;
    // The match is stored before the action is published, because Update reads it as soon as it
    // sees the action. The state goes to unknown meanwhile, so the previous match's state is not
    // read with this one.
    SetCurrentMatch(match);
    m_nOverallMatchState.store(kMatchState_Unknown, std::memory_order_release);
    int32_t action = 0;
    int32_t state = kMatchState_Unknown;
    // The first participant has no turn on record, so the match is new and there is neither data
    // to join nor a snapshot to load.
    if (match.participants[0].lastTurnDate == 0) {
        action = 1;
        state = kMatchState_OurTurn;
        bool invited = false;
        for (const TurnBasedParticipant& p : match.participants) invited |= p.status == kParticipantInvited;
        WriteDebugOutput(invited ? "Starting turn based match with an invited opponent\n"
                                 : "Starting turn based match with an automatch opponent\n");
        WriteDebugOutputF("Analytics event: %s\n",
                          invited ? "Started Async Game With Invite" : "Started Async Game With Automatch");
    } else if (match.status == kMatchStatusEnded) {
        // Finds the participant with the latest turn. Dates 100, 250 and 0 give index 1; on equal
        // dates the lower index stays.
        size_t last = 0;
        for (size_t i = 1; i < match.participants.size(); ++i)
            if (match.participants[i].lastTurnDate != 0 &&
                match.participants[i].lastTurnDate > match.participants[last].lastTurnDate)
                last = i;
        if (IsSelf(match.participants[last], self)) {
            WriteDebugOutput("**** Player took last turn in ended match so prevent going into game ****\n");
            // The local player made the final turn, so there is nothing left to replay: the state
            // is set but no action is left.
            m_nOverallMatchState.store(kMatchState_Observe, std::memory_order_release);
            return;
        }
        WriteDebugOutput("**** Player didn't take last turn in ended match so go into game ****\n");
        action = 3;
        // Counts as our turn although the match is over, so LoadFromSnapshot demands a snapshot
        // one turn behind and the opponent's last turn can be replayed on it.
        state = kMatchState_OurTurn;
    } else if (const TurnBasedParticipant* current = match.GetCurrent(); current && IsSelf(*current, self)) {
        // A current player without a turn of their own has no snapshot yet and joins from the
        // record's seed; one who has played loads the snapshot.
        action = current->lastTurnDate == 0 ? 2 : 3;
        state = kMatchState_OurTurn;
    } else {
        // Someone else is to move, so the snapshot is loaded just to look at, whatever its turn
        // number.
        action = 3;
        state = kMatchState_Observe;
    }
    // The state must come before the action. SetPendingAction stores with release and
    // GetPendingAction loads with acquire, so a tick that sees the action also sees this state.
    m_nOverallMatchState.store(state, std::memory_order_release);
    async->SetPendingAction(action);
    m_bMatchmakerShown = false;
}

void GCTurnBasedMatchHelper::wasCancelled()
{
    WriteDebugOutput("Turn based multiplayer UI cancelled\n");
    m_bMatchmakerShown = false;
}

void GCTurnBasedMatchHelper::playerQuitForMatch(const TurnBasedMatch& match)
{
    TurnBasedService* service = GetService();
    const size_t n = match.participants.size();
    if (!service || n == 0 || match.currentParticipant < 0) return;
    const size_t current = static_cast<size_t>(match.currentParticipant);
    // Looks for the next participant who has not quit, wrapping round the end: with 3 participants
    // and current 2 it tries 0, then 1. If the others have all quit, the turn stays with the
    // current one.
    size_t next = current;
    for (size_t step = 1; step < n; ++step) {
        const size_t i = (current + step) % n;
        if (match.participants[i].outcome != kOutcomeQuit) {
            next = i;
            break;
        }
    }
    // The match data is passed on unchanged, as quitting adds no turn. No completion is given, so
    // the last send result is not touched.
    service->QuitInTurn(match.matchId, kOutcomeQuit, static_cast<int32_t>(next), kTurnTimeout, match.matchData, nullptr);
}

void GCTurnBasedMatchHelper::handleInviteFromGameCenter(const std::vector<std::string>& playerIds)
{
    WriteDebugOutput("*** Invite from Game Center event received ***\n");
    // An invitation is taken only in the front end; without a flow object this test is passed
    // over.
    if (g_pFlowLink && g_pFlowLink->m_eState != kGameFlowFrontEnd) {
        WriteDebugOutput("Ignoring invite from game center event as we're not in the frontend\n");
        return;
    }
    if (!IsAuthenticated()) return;
    m_bMatchmakerShown = true;
    ++m_uMatchmakerRequests;
    m_uRequestMaxPlayers = 2;
    m_RequestInvites = playerIds;
    AsyncMatchLink::ShowMatchmaker(2, 2, true);
}

void GCTurnBasedMatchHelper::processCurrentTurnBasedMatches()
{
    TurnBasedService* service = GetService();
    if (!service || !IsAuthenticated()) return;
    // Worked out here and captured by value, since the callback may run after this function has
    // returned.
    const std::filesystem::path root = std::filesystem::path(SaveLocationTable::GetInstance()->GetSavePath()) / "AsyncSnapshots";
    service->LoadMatches([root](bool ok, const std::vector<TurnBasedMatch>& matches) {
        // A failed load must not reach the loop: its list would not name the player's matches, and
        // their snapshots would be deleted.
        if (!ok) return;
        std::error_code error;
        std::filesystem::directory_iterator it(root, error);
        // No snapshot folder, or one that cannot be opened, means there is nothing to clean up.
        if (error) return;
        for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
            if (error) return;
            const std::string name = it->path().filename().string();
            bool kept = false;
            // Ids are compared as folder names, the form GetSnapshotFolder gives them on disk. An
            // entry that belongs to no listed match is removed, so an empty but successful list
            // clears the folder.
            for (const TurnBasedMatch& m : matches) kept |= TurnBasedService::FolderNameOf(m.matchId) == name;
            if (kept) continue;
            WriteDebugOutputF("Removing snapshot directory: %s\n", it->path().c_str());
            // Kept apart from the iterator's error, so one folder that cannot be removed does not
            // end the clean-up.
            std::error_code removeError;
            // A link is removed itself, never what it points at.
            if (it->symlink_status(removeError).type() == std::filesystem::file_type::directory)
                std::filesystem::remove_all(it->path(), removeError);
            else
                std::filesystem::remove(it->path(), removeError);
            if (removeError) WriteDebugOutputF("FAILED to remove snapshot directory: %s\n", it->path().c_str());
        }
    });
}

void GCTurnBasedMatchHelper::SetResultFromCompletion(bool ok, const TurnBasedMatch& match, const char* pSuccess,
                                                     const char* pFailure)
{
    if (ok) {
        // The service's updated match is stored before the result, so whoever sees 1 finds the new
        // match in place. After a failure the old match stays current and the turn can be sent
        // again from it.
        SetCurrentMatch(match);
        WriteDebugOutput(pSuccess);
    } else {
        WriteDebugOutput(pFailure);
    }
    m_nLastSendResult.store(ok ? 1 : 2, std::memory_order_release);
}

void GCTurnBasedMatchHelper::sendTurnWithData(std::vector<uint8_t> data)
{
    // Set to pending before anything else, so that a poll cannot pick up the answer to the
    // previous send.
    m_nLastSendResult.store(0, std::memory_order_release);
    TurnBasedService* service = GetService();
    const std::optional<TurnBasedMatch> match = GetCurrentMatch();
    // Also guards the division below: without participants there would be a remainder by zero.
    if (!service || !match || match->participants.empty()) {
        m_nLastSendResult.store(2, std::memory_order_release);
        return;
    }
    const int32_t n = static_cast<int32_t>(match->participants.size());
    // The turn goes to the following seat and wraps: with 2 participants, 0 hands to 1 and 1 hands
    // to 0. Without a current participant it goes to seat 0.
    const int32_t next = match->currentParticipant < 0 ? 0 : (match->currentParticipant + 1) % n;
    // Capturing this is sound for the shared instance, a function-local static that outlives the
    // call.
    service->EndTurn(match->matchId, next, kTurnTimeout, std::move(data), [this](bool ok, const TurnBasedMatch& m) {
        SetResultFromCompletion(ok, m, "********** Turn sent successfully **********\n",
                                "********** Error sending turn: \nDescription: the service refused the turn\n"
                                "Reason: \nSuggestion:  **********\n");
    });
}

void GCTurnBasedMatchHelper::sendEndMatchWithData(std::vector<uint8_t> data, int32_t winner)
{
    m_nLastSendResult.store(0, std::memory_order_release);
    TurnBasedService* service = GetService();
    const std::optional<TurnBasedMatch> match = GetCurrentMatch();
    if (!service || !match) {
        m_nLastSendResult.store(2, std::memory_order_release);
        return;
    }
    // Starts as a tie for everyone, which is what a winner of -1 leaves. The winning team number
    // is used as a participant index: winner 1 of 2 gives lost, won.
    std::vector<uint32_t> outcomes(match->participants.size(), kOutcomeTied);
    if (winner >= 0)
        for (size_t i = 0; i < outcomes.size(); ++i)
            outcomes[i] = i == static_cast<size_t>(winner) ? kOutcomeWon : kOutcomeLost;
    service->EndMatchInTurn(match->matchId, std::move(outcomes), std::move(data), [this](bool ok, const TurnBasedMatch& m) {
        SetResultFromCompletion(ok, m,
                                "********** End match sent successfully **********\n"
                                "Analytics event: Completed Async Game\n",
                                "********** Error sending end match: \nDescription: the service refused the end of "
                                "the match\nReason: \nSuggestion:  **********\n");
    });
}

void GCTurnBasedMatchHelper::SetCurrentMatch(const TurnBasedMatch& match)
{
    std::lock_guard<std::mutex> lock(m_MatchLock);
    m_CurrentMatch = match;
}

// Returns a copy, so callers can work on it without the lock while a completion stores a newer
// match.
std::optional<TurnBasedMatch> GCTurnBasedMatchHelper::GetCurrentMatch() const
{
    std::lock_guard<std::mutex> lock(m_MatchLock);
    return m_CurrentMatch;
}

// Takes just the id under the lock, which spares copying the whole match with its data.
std::string GCTurnBasedMatchHelper::getMatchID() const
{
    std::lock_guard<std::mutex> lock(m_MatchLock);
    return m_CurrentMatch ? m_CurrentMatch->matchId : std::string();
}

uint32_t GCTurnBasedMatchHelper::getNumMatchPlayers() const
{
    std::lock_guard<std::mutex> lock(m_MatchLock);
    return m_CurrentMatch ? static_cast<uint32_t>(m_CurrentMatch->participants.size()) : 0;
}

bool GCTurnBasedMatchHelper::isParticipantLocal(uint32_t index) const
{
    // The mutex is not recursive, so nothing called while it is held may use another getter that
    // locks it, such as getMatchID.
    std::lock_guard<std::mutex> lock(m_MatchLock);
    // Without a turn-based match each participant counts as local; with one, a signed-out player
    // or an index past the end is not.
    if (!m_CurrentMatch) return true;
    if (!IsAuthenticated() || index >= m_CurrentMatch->participants.size()) return false;
    return IsSelf(m_CurrentMatch->participants[index], GetService()->GetLocalPlayerId());
}

int32_t GCTurnBasedMatchHelper::getLocalPlayerIndex() const
{
    std::lock_guard<std::mutex> lock(m_MatchLock);
    if (!m_CurrentMatch || !IsAuthenticated()) return -1;
    const std::string self = GetService()->GetLocalPlayerId();
    for (size_t i = 0; i < m_CurrentMatch->participants.size(); ++i)
        if (IsSelf(m_CurrentMatch->participants[i], self)) return static_cast<int32_t>(i);
    return -1;
}

bool GCTurnBasedMatchHelper::getLocalPlayerAlias(char* pBuffer, size_t maxLength) const
{
    if (!pBuffer || maxLength == 0) return false;
    // Emptied first, so the buffer holds a terminated text on the failure paths below as well.
    pBuffer[0] = 0;
    if (!IsAuthenticated()) return false;
    const std::string alias = GetService()->GetLocalPlayerAlias();
    // An alias that does not fit with its terminator is refused, not cut: a buffer of 256 takes
    // 255 characters, and the copy then moves 256 bytes.
    if (alias.size() >= maxLength) return false;
    std::memcpy(pBuffer, alias.c_str(), alias.size() + 1);
    return true;
}

// Clears the match, the results and the matchmaker request; the service pointer stays set.
void GCTurnBasedMatchHelper::Reset()
{
    {
        std::lock_guard<std::mutex> lock(m_MatchLock);
        m_CurrentMatch.reset();
    }
    m_nLastSendResult.store(0, std::memory_order_release);
    m_nOverallMatchState.store(kMatchState_Unknown, std::memory_order_release);
    m_bMatchmakerShown = false;
    m_uMatchmakerRequests = m_uRequestMaxPlayers = 0;
    m_RequestInvites.clear();
}
