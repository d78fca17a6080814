// The threads of asynchronous matches: the service's completions on its worker thread while
// the logic thread polls the send result and carries out the matchmaker's choice made on
// another thread, the alerts raised on those threads shown on the main one, and two services
// taking turns in one folder at once.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/net/async/AsyncMatchScope.h"

namespace {

TEST(AsyncMatchThreads, TheLogicThreadSeesChoicesAndResultsMadeOnOtherThreads)
{
    AsyncMatchScope scope("alice", "Alice");
    AsyncMatchMan* async = AsyncMatchMan::GetInstance();
    GCTurnBasedMatchHelper* helper = GCTurnBasedMatchHelper::theInstance();
    // The matchmaker's thread chooses; the logic thread ticks until the match is entered.
    std::thread chooser([helper] { helper->ChooseAutomatch(); });
    while (!async->IsActive()) {
        async->Update();
        std::this_thread::yield();
    }
    chooser.join();
    EXPECT_EQ(async->GetPlayerAlias(0), "Alice");
    EXPECT_EQ(helper->GetOverallMatchState(), kMatchState_OurTurn);

    // The sends complete on the worker thread while the logic thread polls; the failure script
    // fails two of them.
    scope.Service().FailNextSends(2);
    for (int32_t expected : {2, 2}) {
        helper->sendTurnWithData(std::vector<uint8_t>(AsyncMatchData::kSize, 1));
        int32_t result = 0;
        while ((result = async->GetLastSendResult()) == 0) std::this_thread::yield();
        EXPECT_EQ(result, expected);
    }
    helper->sendTurnWithData(std::vector<uint8_t>(AsyncMatchData::kSize, 2));
    while (async->GetLastSendResult() == 0) {
        // The logic thread reads the match while the completion replaces it.
        EXPECT_FALSE(helper->getMatchID().empty());
        std::this_thread::yield();
    }
    EXPECT_EQ(async->GetLastSendResult(), 1);
    EXPECT_EQ(helper->GetCurrentMatch()->currentParticipant, 1);
}

// The alerts shown, with the thread each was shown on; written on the main thread only.
std::vector<std::pair<std::string, std::thread::id>> s_Alerts;

TEST(AsyncMatchThreads, AlertsRaisedOnOtherThreadsShowOnTheMainThread)
{
    AsyncMatchScope scope("alice", "Alice");
    s_Alerts.clear();
    AsyncMatchLink::s_pfnShowAlert = [](const char* pKey) { s_Alerts.emplace_back(pKey, std::this_thread::get_id()); };
    const std::thread::id main = std::this_thread::get_id();
    GCTurnBasedMatchHelper* helper = GCTurnBasedMatchHelper::theInstance();

    // A completion on the service's worker thread hands over a match the opponent has quit.
    TurnBasedMatch quit;
    quit.matchId = "q1";
    quit.participants = {{"alice", "Alice", kParticipantActive, kOutcomeNone, 1000},
                         {"bob", "Bob", kParticipantDone, kOutcomeQuit, 2000}};
    std::promise<std::thread::id> worker;
    scope.Service().LoadMatches([&](bool, const std::vector<TurnBasedMatch>&) {
        helper->didFindMatch(quit);
        worker.set_value(std::this_thread::get_id());
    });
    EXPECT_NE(worker.get_future().get(), main);
    scope.Service().WaitIdle();
    EXPECT_TRUE(s_Alerts.empty()) << "nothing is shown off the main thread";
    EXPECT_EQ(scope.MainThread().Run(), 1u);
    ASSERT_EQ(s_Alerts.size(), 1u);
    EXPECT_EQ(s_Alerts[0], std::make_pair(std::string("FEText.OpponentHasResigned"), main));

    // A logic thread refuses a record one byte short while the main thread runs its queue.
    TurnBasedMatch current = helper->GetCurrentMatch().value_or(TurnBasedMatch());
    current.hasMatchData = true;
    current.matchData.assign(AsyncMatchData::kSize - 1, 0);
    helper->SetCurrentMatch(current);
    std::atomic<bool> done{false};
    std::thread logic([&] {
        EXPECT_FALSE(AsyncMatchMan::GetInstance()->ReceiveMatchData());
        done.store(true, std::memory_order_release);
    });
    size_t ran = 0;
    while (!done.load(std::memory_order_acquire)) {
        ran += scope.MainThread().Run();
        std::this_thread::yield();
    }
    logic.join();
    ran += scope.MainThread().Run();
    EXPECT_EQ(ran, 1u);
    ASSERT_EQ(s_Alerts.size(), 2u);
    EXPECT_EQ(s_Alerts[1], std::make_pair(std::string("FEText.AsyncMatchDataError"), main));

    // On the main thread itself the alert shows at once.
    helper->SetCurrentMatch(current);
    EXPECT_FALSE(AsyncMatchMan::GetInstance()->ReceiveMatchData());
    EXPECT_EQ(s_Alerts.size(), 3u);
    EXPECT_EQ(scope.MainThread().Run(), 0u);
    AsyncMatchLink::s_pfnShowAlert = nullptr;
}

TEST(AsyncMatchThreads, TwoServicesTakeTurnsInOneFolderAtOnce)
{
    AsyncMatchScope scope("alice", "Alice");
    TurnBasedService& alice = scope.Service();
    TurnBasedService bob(scope.Folder().string());
    bob.SetLocalPlayer("bob", "Bob");
    std::promise<TurnBasedMatch> opened;
    alice.Invite({"bob"}, [&](bool, const TurnBasedMatch& m) { opened.set_value(m); });
    const std::string id = opened.get_future().get().matchId;
    ASSERT_FALSE(id.empty());
    constexpr int kTurns = 20;
    // Each player sends whenever the match says it is that player's turn.
    auto play = [&id](TurnBasedService& service, int32_t seat, uint8_t mark) {
        int sent = 0;
        while (sent < kTurns) {
            std::promise<bool> done;
            service.EndTurn(id, 1 - seat, 60, std::vector<uint8_t>(64, mark), [&](bool ok, const TurnBasedMatch&) {
                done.set_value(ok);
            });
            if (done.get_future().get()) ++sent;
            else std::this_thread::yield();
        }
    };
    std::thread a(play, std::ref(alice), 0, uint8_t{'a'});
    std::thread b(play, std::ref(bob), 1, uint8_t{'b'});
    a.join();
    b.join();
    std::promise<std::vector<TurnBasedMatch>> listed;
    alice.LoadMatches([&](bool, const std::vector<TurnBasedMatch>& m) { listed.set_value(m); });
    const std::vector<TurnBasedMatch> matches = listed.get_future().get();
    ASSERT_EQ(matches.size(), 1u);
    // Alice began, so after forty alternating turns it is hers again, with Bob's bytes.
    EXPECT_EQ(matches[0].currentParticipant, 0);
    EXPECT_EQ(matches[0].matchData, std::vector<uint8_t>(64, 'b'));
}

}  // namespace
