// The hand-over of a turn-based match through a turn-based service in a test folder, with its
// screens: the send with its retries, the save of the turn files, the results, the wait for the
// opponent and the abort when the game-service login is lost.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/FrontendMan.h"
#include "game/data/save/SaveData.h"
#include "game/framework/SaveLocationTable.h"
#include "game/screens/match/AsyncAbortScreen.h"
#include "game/screens/match/AsyncResultsScreen.h"
#include "game/screens/match/AsyncSendingScreen.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "tests/game/logic/TurnTestMatch.h"
#include "tests/support/TestGameService.h"

namespace {

class AsyncHandOverTest : public TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        // The screens' buttons make their callbacks there.
        m_callbacks = CreateTask(CLSID_CallbackPool);
        TaskBirthMessage birth(1);
        ASSERT_EQ(m_callbacks->HandleMessage(&birth), S_OK);
        QimPtr<IXStorage> files;
        files.Attach(XIPhoneStorage::Create(""));
        SetDefaultStorage(files);
        SaveLocationTable::Reset();
        TurnLogic::s_HandOver = {};
        TestGameService::Use(true, true);
        m_match = m_async.PlayServiceMatch();
        ASSERT_FALSE(m_match.matchId.empty());
        m_folder = AsyncMatchMan::GetInstance()->GetSnapshotFolder();
        Start({{1}, {1}});
        Tick(2);
    }
    void TearDown() override
    {
        SaveData::GetTurnSnapshot().Free();
        TurnLogic::s_HandOver = {};
        TestGameService::Use(true, true);
        SaveLocationTable::Reset();
        SetDefaultStorage(nullptr);
        m_frontend.ClearCurrentScreen();  // the auto-save screen goes before the live counts are checked
        m_callbacks = nullptr;
        TurnTest::TearDown();
    }
    void HandOverAt(uint32_t subState)
    {
        S().uState = kTurnHandingOver;
        S().uSubState = subState;
    }
    uint32_t Sub() { return S().uSubState; }
    // The name of the newest screen record.
    std::string Top() const
    {
        const FrontendMan::ScreenStack* top = m_frontend.GetTopScreen();
        return top ? top->name.c_str() : "none";
    }
    static AsyncSendingScreen& Sending()
    {
        AsyncSendingScreen* screen = AsyncSendingScreen::GetCurrent();
        if (!screen) throw std::runtime_error("no sending screen is up");
        return *screen;
    }
    int32_t Result() { return AsyncMatchMan::GetInstance()->GetLastSendResult(); }

    AsyncMatchScope m_async;
    TurnBasedMatch m_match;
    std::string m_folder;
    QimPtr<BaseTask> m_callbacks;
    FrontendMan m_frontend;
};

TEST_F(AsyncHandOverTest, SendRetriesSaveAndResults)
{
    TurnLogic::s_HandOver.bTurnPending = true;
    HandOverAt(3);
    m_hud.ShowAll();
    m_hud.ShowElement(12);
    Tick();
    EXPECT_EQ(Sub(), 8u);
    EXPECT_EQ(Top(), "AsyncSendingScreen");
    EXPECT_EQ(m_frontend.GetScreenCount(), 1u);
    EXPECT_TRUE(m_hud.IsHiddenAll());
    EXPECT_FALSE(m_hud.IsShown(12));
    // Five failures are retried; the sixth shows the failure.
    m_async.Service().FailNextSends(6);
    for (int fail = 1; fail <= 6; ++fail) {
        SCOPED_TRACE(fail);
        Tick();
        EXPECT_EQ(Sub(), 9u);
        m_async.Service().WaitIdle();
        EXPECT_EQ(Result(), 2);
        Tick();
        EXPECT_EQ(Sub(), fail < 6 ? 8u : 11u);
        EXPECT_EQ(TurnLogic::s_HandOver.nFailedSends, fail);
    }
    EXPECT_EQ(Sending().GetResult(), 2);
    Tick(3);
    EXPECT_EQ(Sub(), 11u) << "waits for the user";
    // Try again: the count starts over and this time the turn is sent.
    Sending().OnRetry();
    Tick();
    EXPECT_EQ(Sub(), 8u);
    EXPECT_EQ(TurnLogic::s_HandOver.nFailedSends, 0);
    Tick();
    // The match's first hand-over followed no turn of this device's: it took no turn snapshot,
    // and while none is complete the files wait.
    EXPECT_FALSE(SaveData::GetTurnSnapshot().IsComplete());
    m_async.Service().WaitIdle();
    EXPECT_EQ(Result(), 1);
    Tick();
    EXPECT_EQ(Sub(), 10u);
    // The service has the turn: the opponent's.
    EXPECT_EQ(GCTurnBasedMatchHelper::theInstance()->GetCurrentMatch()->currentParticipant, 1);
    // The turn files wait for the turn snapshot.
    Tick(2);
    EXPECT_EQ(Sub(), 10u);
    SaveData::DeleteSeed(nullptr, false);
    Tick(2);
    EXPECT_EQ(Sub(), 11u);
    EXPECT_EQ(Sending().GetResult(), 1);
    EXPECT_EQ(Sending().GetButtonState(), 0u) << "the result clears the buttons";
    EXPECT_EQ(SaveData::LoadTurnNumber(m_folder.c_str()), Turn().GetTurnCount());
    Sending().OnExit();
    Tick();
    EXPECT_EQ(Sub(), 7u);
    const uint32_t saves = m_frontend.GetScreenCount();
    Tick(2);
    EXPECT_EQ(m_frontend.GetScreenCount(), saves + 1);
    EXPECT_FALSE(TurnLogic::s_HandOver.bResultsDone);
}

TEST_F(AsyncHandOverTest, FiveFailedSendsAreRetriedAndTheSixthAttemptGoesThrough)
{
    TurnLogic::s_HandOver.bTurnPending = true;
    HandOverAt(3);
    Tick();
    m_async.Service().FailNextSends(5);
    for (int attempt = 1; attempt <= 6; ++attempt) {
        SCOPED_TRACE(attempt);
        Tick();
        ASSERT_EQ(Sub(), 9u);
        m_async.Service().WaitIdle();
        EXPECT_EQ(Result(), attempt < 6 ? 2 : 1);
        Tick();
        EXPECT_EQ(Sub(), attempt < 6 ? 8u : 10u);
    }
    EXPECT_EQ(TurnLogic::s_HandOver.nFailedSends, 5);
    SaveData::DeleteSeed(nullptr, false);
    Tick(2);
    EXPECT_EQ(Sub(), 11u);
    EXPECT_EQ(Sending().GetResult(), 1);
    EXPECT_EQ(m_folder, "AsyncSnapshots/" + m_match.matchId);
    EXPECT_EQ(SaveData::LoadTurnNumber(m_folder.c_str()), Turn().GetTurnCount());
}

TEST_F(AsyncHandOverTest, OnlyAHandOverAfterThisDevicesTurnTakesATurnSnapshot)
{
    const uint32_t seed = 9;
    ASSERT_TRUE(SaveData::WriteFile(&seed, 4, SaveData::kSeedName, m_folder.c_str()));
    Turn().TurnHandingOver();
    Tick();
    EXPECT_FALSE(SaveData::GetTurnSnapshot().IsComplete());
    TurnLogic::s_HandOver.bTurnPending = true;
    Turn().TurnHandingOver();
    Tick();
    EXPECT_TRUE(SaveData::GetTurnSnapshot().IsComplete());
    EXPECT_EQ(SaveData::LoadSeed(m_folder.c_str()), seed) << "the match's seed stays";
}

TEST_F(AsyncHandOverTest, TheLastTurnSentShowsTheResults)
{
    TurnLogic::s_HandOver.bMatchOver = true;
    TurnLogic::s_HandOver.bTurnPending = true;
    HandOverAt(3);
    Tick(2);
    m_async.Service().WaitIdle();
    EXPECT_EQ(GCTurnBasedMatchHelper::theInstance()->GetCurrentMatch()->status, uint32_t{kMatchStatusEnded});
    SaveData::DeleteSeed(nullptr, false);
    Tick(3);
    ASSERT_EQ(Sub(), 11u);
    Sending().OnExit();
    Tick();
    EXPECT_EQ(Sub(), 12u);
    EXPECT_EQ(Top(), "AsyncResultsScreen");
    EXPECT_EQ(AsyncSendingScreen::GetCurrent(), nullptr) << "the results screen took its place";
    Tick(2);
    EXPECT_EQ(Sub(), 12u);
    ASSERT_TRUE(AsyncResultsScreen::GetCurrent());
    AsyncResultsScreen::GetCurrent()->OnTick();
    Tick();
    EXPECT_EQ(Sub(), 7u);

    // A match over when it was not this device's turn goes straight to the results.
    TurnLogic::s_HandOver = {};
    TurnLogic::s_HandOver.bMatchOver = true;
    const uint32_t screens = m_frontend.GetScreenCount();
    HandOverAt(3);
    Tick();
    EXPECT_EQ(Sub(), 12u);
    EXPECT_EQ(m_frontend.GetScreenCount(), screens + 1);
    EXPECT_EQ(Top(), "AsyncResultsScreen");
    ASSERT_TRUE(AsyncResultsScreen::GetCurrent());
    EXPECT_FALSE(AsyncResultsScreen::GetCurrent()->IsDone());

    // The last turn, its send given up after every retry: the user's answer ends the hand-over
    // without the results, which the opponent never got.
    TurnLogic::s_HandOver = {};
    TurnLogic::s_HandOver.bMatchOver = true;
    TurnLogic::s_HandOver.bTurnPending = true;
    HandOverAt(3);
    Tick();
    // The service refuses sends for the ended match.
    for (int fail = 1; fail <= 6; ++fail) {
        Tick();
        m_async.Service().WaitIdle();
        Tick();
    }
    ASSERT_EQ(Sub(), 11u);
    EXPECT_EQ(TurnLogic::s_HandOver.nFailedSends, 6);
    Sending().OnExit();
    Tick();
    EXPECT_EQ(Sub(), 7u);
    Tick(2);
    EXPECT_EQ(Sub(), 7u);
    EXPECT_EQ(AsyncResultsScreen::GetCurrent(), nullptr) << "no results screen";
    EXPECT_NE(Top(), "AsyncResultsScreen");
}

TEST_F(AsyncHandOverTest, OverallMatchStateChoosesTheNextStep)
{
    HandOverAt(3);
    GCTurnBasedMatchHelper::theInstance()->Reset();
    Tick(3);
    EXPECT_EQ(S().uState, static_cast<uint32_t>(kTurnHandingOver));
    EXPECT_EQ(Sub(), 3u);
    m_async.ChooseMatch({"p0", "p1"}, 1, true);
    Tick();
    EXPECT_EQ(S().uState, static_cast<uint32_t>(kTurnAsyncObserve));
    EXPECT_TRUE(m_hud.m_bTurnPendingBox);
    EXPECT_TRUE(m_hud.m_bPauseButton);
    EXPECT_TRUE(m_hud.IsShown(2));
    Tick(3);
    EXPECT_EQ(S().uState, static_cast<uint32_t>(kTurnAsyncObserve)) << "no tick of its own";
    HandOverAt(3);
    m_async.ChooseMatch({"p0", "p1"}, 0, true);
    Tick();
    EXPECT_EQ(S().uState, static_cast<uint32_t>(kTurnPreTurn));
}

TEST_F(AsyncHandOverTest, ALostLoginAbortsThroughTheAbortScreen)
{
    HandOverAt(3);
    TestGameService::Use(true, false);
    Tick();
    EXPECT_EQ(Top(), "AsyncAbortScreen");
    EXPECT_EQ(Sub(), 3u) << "the rest of the tick is skipped";
    Tick(3);
    EXPECT_EQ(m_frontend.GetScreenCount(), 1u) << "pushed once";
    ASSERT_TRUE(AsyncAbortScreen::GetCurrent());
    AsyncAbortScreen::GetCurrent()->OnExit();
    Tick();
    EXPECT_EQ(m_frontend.GetScreenCount(), 2u) << "the profile is saved";
    EXPECT_TRUE(TurnLogic::s_HandOver.bAbortHandled);
    TestGameService::Use(true, true);
    Tick(3);
    EXPECT_EQ(S().uState, static_cast<uint32_t>(kTurnHandingOver)) << "the turn logic has stopped";
    EXPECT_EQ(m_frontend.GetScreenCount(), 2u);
}

}  // namespace
