// A turn-based service in a folder of its own for one test, signed in as the given player, the
// service side pointed at it, the match manager told it is supported and the test's thread the
// main thread (alerts raised elsewhere wait for MainThread().Run()); the manager, the service
// side and the links are back to a fresh state afterwards.
#pragma once
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "net/async/AsyncMatchLink.h"
#include "net/async/AsyncMatchMan.h"
#include "net/async/GCTurnBasedMatchHelper.h"
#include "net/async/TurnBasedMatch.h"
#include "net/async/TurnBasedService.h"
#include "tests/support/TestGameService.h"
#include "tests/support/TestMainQueue.h"

class AsyncMatchScope {
public:
    explicit AsyncMatchScope(const char* pPlayer = "p0", const char* pAlias = "Alice");
    ~AsyncMatchScope();
    AsyncMatchScope(const AsyncMatchScope&) = delete;
    AsyncMatchScope& operator=(const AsyncMatchScope&) = delete;

    TurnBasedService& Service() { return *m_pService; }
    const std::filesystem::path& Folder() const { return m_Folder; }
    TestMainQueue& MainThread() { return m_MainThread; }

    // A running two-participant match of the players, participant `current` to play (having
    // played before when `played`), taken through the matchmaker's match-found path; the
    // pending action it leads to is dropped unless `keepAction`. Returns the match.
    TurnBasedMatch ChooseMatch(const std::vector<std::string>& players, int32_t current, bool played,
                               bool keepAction = false, const std::string& matchId = "m1");
    // The match manager plays a match: active, the local player participant 0 and another
    // player participant 1, the current creature of team 0 (local) or 1, and the overall state
    // our turn (participant 0 current) or observing (participant 1 current).
    void PlayAsActive(bool currentPellumLocal, bool ourTurn = true, const std::string& matchId = "m1");
    // The same with a match the service keeps, opened by automatch, so that its sends go through.
    TurnBasedMatch PlayServiceMatch();

private:
    static inline std::atomic<uint32_t> s_uScopes{0};
    TestMainQueue m_MainThread;
    std::filesystem::path m_Folder;
    TurnBasedService* m_pService = nullptr;
    int32_t (*m_pfnPellumTeam)() = nullptr;
    static inline int32_t s_nPellumTeam = -1;
};

inline AsyncMatchScope::AsyncMatchScope(const char* pPlayer, const char* pAlias)
{
    m_Folder = std::filesystem::temp_directory_path() /
               ("async_service_" + std::to_string(::getpid()) + "_" + std::to_string(s_uScopes++));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    m_pService = new TurnBasedService(m_Folder.string());
    m_pService->SetLocalPlayer(pPlayer, pAlias);
    TestGameService::Use(true, true);
    m_pfnPellumTeam = AsyncMatchLink::s_pfnGetCurrentPellumTeam;
    GCTurnBasedMatchHelper::theInstance()->Reset();
    GCTurnBasedMatchHelper::theInstance()->SetService(m_pService);
    AsyncMatchMan::GetInstance()->Reset();
    AsyncMatchMan::GetInstance()->Init();
}

inline AsyncMatchScope::~AsyncMatchScope()
{
    m_pService->WaitIdle();
    AsyncMatchLink::s_pfnGetCurrentPellumTeam = m_pfnPellumTeam;
    GCTurnBasedMatchHelper::theInstance()->SetService(nullptr);
    GCTurnBasedMatchHelper::theInstance()->Reset();
    AsyncMatchMan::GetInstance()->Reset();
    TestGameService::Remove();
    delete m_pService;
    std::error_code error;
    std::filesystem::remove_all(m_Folder, error);
}

inline TurnBasedMatch AsyncMatchScope::ChooseMatch(const std::vector<std::string>& players, int32_t current, bool played,
                                            bool keepAction, const std::string& matchId)
{
    TurnBasedMatch match;
    match.matchId = matchId;
    match.status = kMatchStatusOpen;
    for (const std::string& id : players) match.participants.push_back({id, id + "-alias", kParticipantActive, kOutcomeNone, 0});
    // Participant 0 has played, and the current one too when it is said to have.
    match.participants[0].lastTurnDate = 1000;
    if (played) match.participants[static_cast<size_t>(current)].lastTurnDate = 2000;
    match.currentParticipant = current;
    GCTurnBasedMatchHelper::theInstance()->didFindMatch(match);
    if (!keepAction) AsyncMatchMan::GetInstance()->SetPendingAction(AsyncMatchMan::kActionNone);
    return match;
}

inline void AsyncMatchScope::PlayAsActive(bool currentPellumLocal, bool ourTurn, const std::string& matchId)
{
    ChooseMatch({m_pService->GetLocalPlayerId(), "someone-else"}, ourTurn ? 0 : 1, true, false, matchId);
    s_nPellumTeam = currentPellumLocal ? 0 : 1;
    AsyncMatchLink::s_pfnGetCurrentPellumTeam = [] { return s_nPellumTeam; };
    AsyncMatchMan::GetInstance()->SetActive(true);
}

inline TurnBasedMatch AsyncMatchScope::PlayServiceMatch()
{
    GCTurnBasedMatchHelper* helper = GCTurnBasedMatchHelper::theInstance();
    helper->ChooseAutomatch();
    AsyncMatchMan::GetInstance()->SetPendingAction(AsyncMatchMan::kActionNone);
    AsyncMatchMan::GetInstance()->SetActive(true);
    return helper->GetCurrentMatch().value_or(TurnBasedMatch());
}
