// The screens of a turn-based match over the running match: the sending screen's result shown
// no sooner than 4 s after it appeared, its Retry back to sending, its buttons; the results
// screen's title and line from the local participant's side, for a win and a draw; the abort
// screen's pause; the results creature's clips; and the open-menu count of each, which never goes below 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/TeamData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/screens/match/AsyncAbortScreen.h"
#include "game/screens/match/AsyncResultsScreen.h"
#include "game/screens/match/AsyncSendingScreen.h"
#include "tests/game/screens/InMatchMenuTest.h"
#include "tests/net/async/AsyncMatchScope.h"

namespace {

// The fixture gives the screens what they read: the strings, a team logic whose standing the tests
// write by hand, and two teams. Time moves only when a test calls Step, so the moments checked
// below are exact.
class AsyncScreens : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the string bank and the game data used below are reached
        // through what it has set up.
        InMatchMenuTest::SetUp();
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.AsyncSending", "Sending"},      {"FEText.AsyncSendSuccess", "Sent"},
            {"FEText.AsyncSendFailed", "Not sent"},  {"FEText.Retry", "Retry"},
            {"Text.Exit", "Exit"},                   {"FEText.YouWon", "Won"},
            {"FEText.YouLost", "Lost"},              {"FEText.YouTied", "Tied"},
            {"FEText.AsyncSignedOut", "Signed out"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        // Every line of a kind reads the same, whichever the screen picks.
        for (int n = 1; n <= 7; ++n) {
            // The loop registers keys ending in 1 to 7 for both kinds, 14 in all. The names
            // between percent signs are filled in by the screen, which is what the expected bodies
            // further down check.
            m_keys.push_back("FEText.AsyncGameWon." + std::to_string(n));
            ASSERT_EQ(drm->RegisterString(m_keys.back().c_str(), "%Winner% beat %Loser%", TextMan::kFrontEndGroup, 0x20), S_OK);
            m_keys.push_back("FEText.AsyncGameTied." + std::to_string(n));
            ASSERT_EQ(drm->RegisterString(m_keys.back().c_str(), "%Player1Name% and %Player2Name%", TextMan::kFrontEndGroup,
                                          0x20),
                      S_OK);
        }
        m_teams = static_cast<TeamLogic*>(CreateTaskObject(CLSID_TeamLogic));
        ASSERT_TRUE(m_teams);
        GameData* game = g_pGameDataMan->GetGameData();
        // The list is emptied first so that "Reds" is team 0 and "Blues" team 1; the winner
        // numbers in the tests rely on these positions.
        game->m_Team.Remove(0, game->m_Team.GetCount());
        for (const char* name : {"Reds", "Blues"}) {
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetTeamName(name);
            game->m_Team.Append(team.get());
        }
    }
    void TearDown() override
    {
        // The screens are taken down while the team logic and the base fixture are still there,
        // and only then are those released.
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
        m_teams = nullptr;
        InMatchMenuTest::TearDown();
    }
    // The standing: the living sides and the winner.
    void Stand(uint32_t livingSides, uint32_t winner)
    {
        // The state is written directly, so a test can set a standing without playing a match to
        // reach it.
        m_teams->m_State.livingAlliances.uValue = livingSides;
        m_teams->m_State.winner.uValue = winner;
    }
    // A null pointer counts as not shown, so a negative check alone would also pass for a button
    // that was never made. The Retry test therefore asserts its pointers first.
    static bool Shown(const StaticText* p) { return p && p->m_bVisible && p->m_bEnabled; }

    QimPtr<TeamLogic> m_teams;
    std::vector<std::string> m_keys;
};

TEST_F(AsyncScreens, TheResultShowsNoSoonerThanFourSecondsAfterTheScreenAppeared)
{
    struct Case {
        uint32_t setAt;  // ms after the first tick
        int32_t result;
        uint32_t shownAt;
    };
    // The first result comes at 1000 and is held until 4000, the second comes after the 4 s have
    // passed and shows in the same tick, and the third is a failure known from the start, which is
    // held just as long.
    for (const Case c : {Case{1000, 1, 4000}, Case{10000, 2, 10000}, Case{0, 2, 4000}}) {
        SCOPED_TRACE(c.setAt);
        AsyncSendingScreen::ScreenStackPush();
        AsyncSendingScreen* s = AsyncSendingScreen::GetCurrent();
        ASSERT_TRUE(s);
        EXPECT_EQ(CurrentName(), "AsyncSendingScreen");
        // The clock does not start at 0, so the wait has to count from the screen's first tick: a
        // result due at 4000 shows when the clock reads 4500. A wait measured from clock zero
        // would end at 3500 and fail the check.
        const uint32_t start = 500;
        // Zero stands for "not shown yet". If the result never shows, the loop ends after 12000
        // and the comparison below fails on this zero.
        uint32_t shown = 0;
        for (uint32_t t = 0; t <= 12000 && !shown; t += 20) {
            // The result is set before the step, so the same tick can show it. The test is for
            // equality, so setAt has to be a multiple of the 20 ms step, or the result would never
            // be set.
            if (t == c.setAt) s->SetResult(c.result);
            Step(start + t);
            if (s->IsResultShown()) shown = t;
        }
        EXPECT_EQ(shown, c.shownAt);
        ASSERT_TRUE(s->m_pMessage);
        // The message moves up to -30 with the result; while sending it stands at -20, as the next
        // test checks.
        EXPECT_EQ(s->m_pMessage->m_Position.y, -30.0f);
        EXPECT_TRUE(Shown(s->m_pExitButton.get()));
        EXPECT_EQ(Shown(s->m_pRetryButton.get()), c.result == 2) << "Retry only after a failure";
        // Each case needs a newly made screen, since the 4 s run from its appearance.
        frontend->ClearCurrentScreen();
    }
}

TEST_F(AsyncScreens, RetryGoesBackToSendingAndTheNextResultShowsOnTheNextTick)
{
    AsyncSendingScreen::ScreenStackPush();
    AsyncSendingScreen* s = AsyncSendingScreen::GetCurrent();
    ASSERT_TRUE(s && s->m_pMessage && s->m_pExitButton && s->m_pRetryButton);
    EXPECT_EQ(s->m_pMessage->m_Position.y, -20.0f);
    EXPECT_FALSE(Shown(s->m_pExitButton.get()));
    EXPECT_FALSE(Shown(s->m_pRetryButton.get()));
    Step(100);
    s->SetResult(2);
    // The first tick was at 100, so this is exactly 4000 ms later, the earliest moment at which
    // the failure may show.
    Step(4100);
    ASSERT_TRUE(s->IsResultShown());
    EXPECT_EQ(s->GetButtonState(), 0u);
    // One press has to undo the whole result state: the result returns to 0, the message to its
    // sending position, and both buttons disappear.
    Fire(s->m_pRetryButton.get());
    EXPECT_EQ(s->GetButtonState(), AsyncSendingScreen::kRetryPressed);
    EXPECT_FALSE(s->IsResultShown());
    EXPECT_EQ(s->GetResult(), 0);
    EXPECT_EQ(s->m_pMessage->m_Position.y, -20.0f);
    EXPECT_FALSE(Shown(s->m_pExitButton.get()));
    EXPECT_FALSE(Shown(s->m_pRetryButton.get()));
    Step(4120);
    EXPECT_FALSE(s->IsResultShown()) << "no result yet";
    s->SetResult(1);
    EXPECT_EQ(s->GetButtonState(), 0u) << "the result clears the buttons";
    // Only 40 ms have passed since Retry was pressed, yet the result shows: the 4 s count from the
    // screen's appearance, now 4040 ms ago, and do not start again.
    Step(4140);
    EXPECT_TRUE(s->IsResultShown());
    EXPECT_FALSE(Shown(s->m_pRetryButton.get()));
    Fire(s->m_pExitButton.get());
    EXPECT_EQ(s->GetButtonState(), AsyncSendingScreen::kExitPressed);
}

TEST_F(AsyncScreens, EachScreenCountsAsAnOpenMenuWhileItIsUp)
{
    // A function pointer does not carry default arguments, so the flag that other tests leave out
    // has to be passed here.
    for (void (*push)(bool) : {&AsyncSendingScreen::ScreenStackPush, &AsyncResultsScreen::ScreenStackPush,
                               &AsyncAbortScreen::ScreenStackPush}) {
        m_flow->m_nOverlayCount = 0;
        push(true);
        // The trace comes after the push because it takes its label from the screen that is now
        // current.
        SCOPED_TRACE(CurrentName());
        EXPECT_EQ(OpenMenus(), 1u);
        frontend->ClearCurrentScreen();
        EXPECT_EQ(OpenMenus(), 0u);
        // Closed with the count already at 0, it stays there.
        push(true);
        // The count is set to 0 behind the open screen's back, so closing it has nothing left to
        // take away.
        m_flow->m_nOverlayCount = 0;
        frontend->ClearCurrentScreen();
        EXPECT_EQ(OpenMenus(), 0u);
    }
    EXPECT_EQ(AsyncSendingScreen::GetCurrent(), nullptr);
    EXPECT_EQ(AsyncResultsScreen::GetCurrent(), nullptr);
    EXPECT_EQ(AsyncAbortScreen::GetCurrent(), nullptr);
}

TEST_F(AsyncScreens, TheResultsSpeakForTheLocalParticipant)
{
    AsyncMatchScope async("p1", "Bob");
    // This device plays participant 1, team 1.
    TurnBasedMatch match;
    match.matchId = "m1";
    // The id "p1" is the one given to the scope above, which makes the second entry the local
    // participant.
    match.participants = {{"p0", "Al", kParticipantActive, kOutcomeNone, 1000}, {"p1", "Bob", kParticipantActive, kOutcomeNone, 2000}};
    match.currentParticipant = 1;
    GCTurnBasedMatchHelper::theInstance()->SetCurrentMatch(match);
    struct Case {
        uint32_t living, winner;
        const char* title;
        const char* body;
    };
    // The winner counts only while exactly one side lives: with 0 or 2 living the result is a tie,
    // even where the last row names winner 1. In the lines, the winner decides the order of the
    // names for a win or a loss, while a tie keeps the team order.
    const Case cases[] = {
        {1, 1, "FEText.YouWon", "Blues beat Reds"},
        {1, 0, "FEText.YouLost", "Reds beat Blues"},
        {0, 0, "FEText.YouTied", "Reds and Blues"},
        {2, 1, "FEText.YouTied", "Reds and Blues"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Stand(c.living, c.winner);
        // Title and body are static and follow from the standing alone, so every case is checked
        // without opening a screen.
        EXPECT_STREQ(AsyncResultsScreen::GetTitleKey(), c.title);
        EXPECT_EQ(std::string(AsyncResultsScreen::GetBodyText().c_str()), c.body);
    }
    Stand(1, 1);
    AsyncResultsScreen::ScreenStackPush();
    AsyncResultsScreen* s = AsyncResultsScreen::GetCurrent();
    ASSERT_TRUE(s && s->m_pTitle && s->m_pTickButton);
    EXPECT_EQ(std::string(s->m_pTitle->m_Text.c_str()), "Won");
    EXPECT_GT(s->m_Text.GetLineCount(), 0u);
    EXPECT_FALSE(s->IsDone());
    // The fixture's creature has no clips, so each tick ends the one before: an outcome clip
    // (one "Breathe" owed) and "Breathe" take turns, never two outcome clips in a row.
    ASSERT_TRUE(s->m_Figure.pMesh);
    std::vector<int32_t> owed;
    // Six ticks, from 20 to 120, give six entries: the first tick starts an outcome clip with 1
    // repeat owed, the second plays it off and leaves 0, and so on.
    for (uint32_t t = 20; t <= 120; t += 20) {
        Step(t);
        owed.push_back(s->m_Figure.nRepeats);
    }
    EXPECT_EQ(owed, (std::vector<int32_t>{1, 0, 1, 0, 1, 0}));
    Fire(s->m_pTickButton.get());
    EXPECT_TRUE(s->IsDone());
}

TEST_F(AsyncScreens, TheAbortScreenPausesUntilItCloses)
{
    // The count is checked before the push, so the 1 seen afterwards is due to this screen.
    EXPECT_EQ(OpenMenus(), 0u);
    AsyncAbortScreen::ScreenStackPush();
    AsyncAbortScreen* s = AsyncAbortScreen::GetCurrent();
    ASSERT_TRUE(s && s->m_pExitButton);
    EXPECT_EQ(OpenMenus(), 1u);
    EXPECT_TRUE(GenericScreen::IsSuspended());
    EXPECT_EQ(Pauses(), 1u) << "outside a turn-based match the switch holds the match";
    EXPECT_GT(s->m_Text.GetLineCount(), 0u);
    Step(20);
    // A tick by itself must not count as a press; only firing the button sets the flag.
    EXPECT_FALSE(s->IsExitPressed());
    Fire(s->m_pExitButton.get());
    EXPECT_TRUE(s->IsExitPressed());
    // The press only sets a flag and the screen stays up until it is cleared here, which is what
    // ends the pause and the suspension. The pointer s must not be used after this.
    frontend->ClearCurrentScreen();
    EXPECT_EQ(OpenMenus(), 0u);
    EXPECT_EQ(Pauses(), 0u);
    EXPECT_FALSE(GenericScreen::IsSuspended());
}

}  // namespace
