// The pause menu over a match held by the flow: its rows and their clock line, Continue's
// delayed close, the nesting of the pause switch, network play, the quit with its save, the
// close without a pause screen, the state block, and the pause button's refusals.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/GameData.h"
#include "game/data/logic/TurnLogic.h"
#include "game/hud/HudMan.h"
#include "game/world/audio/SampleNames.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// Opens the pause menu the way an interruption does, fires its rows by id and follows the effects
// on the flow's two counts: open menu levels and pauses of the match. A plain match is held while
// a menu is open, whereas network and turn-based matches run on beneath it. Continue closes after
// a countdown of ticks, and Quit asks a question, saves and then asks the flow for the front end.
// Sounds are recorded as sample numbers, which tests clear before the step they want to hear.
class PauseMenu : public InMatchMenuTest {
protected:
    // Returns the instance the front end opened, or null if it opened none, so callers assert on
    // it before use.
    PauseScreen* Open()
    {
        frontend->PauseForInterruption();
        return PauseScreen::GetInstance();
    }
    static ScrolledMenu* Menu(PauseScreen* pScreen)
    {
        // Each link may be missing, and a null anywhere gives null, so Rows then returns an empty
        // list.
        return pScreen && pScreen->m_pListBox ? pScreen->m_pListBox->m_pMenu : nullptr;
    }
    static std::vector<std::string> Rows(PauseScreen* pScreen)
    {
        // Spacer rows are included and share the id "Pad", so the lists compare the layout and not
        // just the usable entries.
        std::vector<std::string> ids;
        if (ScrolledMenu* menu = Menu(pScreen))
            for (uint32_t i = 0; i < menu->GetItemCount(); ++i) ids.emplace_back(menu->GetItem(i)->m_Id.c_str());
        return ids;
    }
    static BaseWindow* Row(PauseScreen* pScreen, const char* pId)
    {
        // Finds a window by id, which suits the named rows; "Pad" occurs several times and would
        // not pick out one row.
        return pScreen ? pScreen->m_pOverlayRoot->FindWindow(pId) : nullptr;
    }
};

const std::vector<std::string> kAllRows = {"Pad", "Continue", "Pad", "Settings", "Pad", "Pad",
                                           "Quit", "Pad", "Pad", "TimeandDate", "Pad"};

// The tests below compare bare sample numbers, so this one ties the constant to its name in the
// sample table.
TEST_F(PauseMenu, TheSampleIsPauseTick) { EXPECT_STREQ(GetEffectSampleEntry(PauseScreen::kPauseTickSample), "pausetick"); }

TEST_F(PauseMenu, OpensItsRowsHoldsTheMatchAndRefreshesTheClockFromTheSecondFrame)
{
    PauseScreen* pause = Open();
    ASSERT_TRUE(pause);
    EXPECT_EQ(CurrentName(), "PauseScreen");
    EXPECT_EQ(Rows(pause), kAllRows);
    EXPECT_EQ(pause->m_bScreenButtonsEnabled, 0);
    EXPECT_EQ(pause->m_pPageRoot->m_bSelectable, 0);
    EXPECT_TRUE(pause->m_pBackCallback);
    EXPECT_EQ(OpenMenus(), 1u);
    EXPECT_EQ(Pauses(), 1u);
    EXPECT_TRUE(PauseScreen::IsGamePaused());
    EXPECT_EQ(samples, std::vector<int32_t>{41});
    // The hold has several parts that must go together: the flow's pause, the task manager's
    // count, the sounds and the message screen. The test of Continue checks that each is released.
    EXPECT_EQ(g_pTaskMan->m_nPauseCount, 1) << "the match clock is held";
    EXPECT_TRUE(SoundInstanceList::GetInstance()->IsPaused());
    EXPECT_TRUE(GenericScreen::IsSuspended());
    EXPECT_TRUE(PauseScreen::IsDarkenedByPause());

    // 2025-12-29 09:20:00 UTC, then an hour, a minute and a second later.
    ASSERT_TRUE(pause->m_pTimeAndDate);
    EXPECT_EQ(pause->m_pTimeAndDate->m_Text, "Dec 29, 2025");
    EXPECT_EQ(pause->m_pTimeAndDate->m_Value, "9:20:00 AM");
    // 3661 seconds are 1 h 1 min 1 s, so 9:20:00 becomes 10:21:01. The three added days take Dec
    // 29 over the year's end to Jan 1, 2026.
    s_now = kNow + 3661 + 86400 * 3;
    pause->FrameUpdate(500);
    EXPECT_EQ(pause->m_pTimeAndDate->m_Value, "9:20:00 AM") << "the first frame only takes the clock";
    // The same clock value again must not refresh the line. It changes at 520, the first value
    // later than the 500 taken by the first frame.
    pause->FrameUpdate(500);
    EXPECT_EQ(pause->m_pTimeAndDate->m_Value, "9:20:00 AM") << "not later than the first";
    pause->FrameUpdate(520);
    EXPECT_EQ(pause->m_pTimeAndDate->m_Value, "10:21:01 AM");
    EXPECT_EQ(pause->m_pTimeAndDate->m_Text, "Jan 1, 2026");
    // Twelve hours on, the digits stay the same and AM turns to PM, so a line that had stopped
    // refreshing would be noticed.
    s_now += 12 * 3600;
    pause->FrameUpdate(540);
    EXPECT_EQ(pause->m_pTimeAndDate->m_Value, "10:21:01 PM") << "every frame from then on";
}

TEST_F(PauseMenu, ContinueClosesFiveTicksLaterWithTheRowsLiveMeanwhile)
{
    PauseScreen* pause = Open();
    ASSERT_TRUE(pause);
    Fire(Row(pause, "Continue"));
    // The darkening goes at the press, while the menu itself stays until the countdown ends.
    EXPECT_FALSE(PauseScreen::IsDarkenedByPause());
    // Runs one tick fewer than the countdown, so the menu must still be there after each of them.
    for (int tick = 1; tick < PauseScreen::kCloseTicks; ++tick) {
        pause->Update(0);
        ASSERT_EQ(PauseScreen::GetInstance(), pause) << "tick " << tick;
    }
    EXPECT_EQ(Pauses(), 1u);
    // The rows still react while the close counts down.
    Fire(Row(pause, "Continue"));
    // A full countdown again. It is long enough whether or not the second press starts the count
    // anew.
    for (int tick = 1; tick <= PauseScreen::kCloseTicks; ++tick) Step();
    // Asks for the instance instead of using the old pointer, since the closed screen may no
    // longer exist.
    EXPECT_EQ(PauseScreen::GetInstance(), nullptr);
    EXPECT_EQ(frontend->GetScreenCount(), 0u);
    EXPECT_EQ(OpenMenus(), 0u);
    EXPECT_EQ(Pauses(), 0u);
    EXPECT_FALSE(PauseScreen::IsGamePaused());
    EXPECT_EQ(g_pTaskMan->m_nPauseCount, 0);
    EXPECT_FALSE(SoundInstanceList::GetInstance()->IsPaused());
    EXPECT_FALSE(GenericScreen::IsSuspended());
    EXPECT_FALSE(frontend->m_bPaused);
}

TEST_F(PauseMenu, AnOpenWeaponPanelClosesForThePauseAndContinueReopensIt)
{
    std::optional<HudMan> hud;
    hud.emplace();
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        // Set before the menu opens, because opening it closes the panel and must remember whether
        // it was open.
        hud->m_bWeaponPanelOpen = open;
        PauseScreen* pause = Open();
        ASSERT_TRUE(pause);
        EXPECT_FALSE(hud->m_bWeaponPanelOpen) << "closed for the pause";
        Fire(Row(pause, "Continue"));
        // The panel is back at the press itself, before the ticks that close the menu.
        EXPECT_EQ(hud->m_bWeaponPanelOpen, open) << "reopened only when it was open";
        // Lets the countdown finish, so the next round opens a new menu and not the one still
        // closing.
        for (int tick = 0; tick < PauseScreen::kCloseTicks; ++tick) Step();
        ASSERT_EQ(PauseScreen::GetInstance(), nullptr);
    }
}

TEST_F(PauseMenu, TheSwitchNestsThroughTheFlowsCounts)
{
    PauseScreen::PauseGame(true);
    PauseScreen::PauseGame(true);
    // After two opens and one close a menu level remains, yet the match already runs: levels are
    // counted, but a single close is enough to end the pause.
    PauseScreen::PauseGame(false);
    EXPECT_EQ(OpenMenus(), 1u);
    EXPECT_FALSE(PauseScreen::IsGamePaused());
    EXPECT_EQ(Pauses(), 0u) << "the match runs";
    EXPECT_EQ(samples, std::vector<int32_t>{41}) << "only the first paused it";
    PauseScreen::PauseGame(false);
    // One close more than there were opens. The counts are unsigned, so lowering them below zero
    // would wrap to a huge number.
    PauseScreen::PauseGame(false);
    EXPECT_EQ(OpenMenus(), 0u) << "an unmatched close lowers nothing";
    EXPECT_EQ(Pauses(), 0u);

    // In the front end the flow pauses, silently.
    struct Case {
        uint32_t state, request;
        bool ticks;
    };
    // Every case pauses the flow, but the tick depends on state and request together: the front
    // end is silent with request 0 and ticks with 2 or 5.
    const Case cases[] = {{kGameFlowFrontEnd, 0, false}, {kGameFlowFrontEnd, 2, true}, {kGameFlowFrontEnd, 5, true},
                          {kGameFlowToMatch, 0, true},   {kGameFlowLeave, 0, true},   {kGameFlowQuitting, 0, false}};
    for (const Case& c : cases) {
        // Folds both numbers into one for the failure message, the request being the last digit.
        SCOPED_TRACE(c.state * 10 + c.request);
        samples.clear();
        m_flow->m_eState = c.state;
        m_flow->m_eRequest = c.request;
        PauseScreen::PauseGame(true);
        EXPECT_EQ(Pauses(), 1u);
        EXPECT_EQ(samples.size(), c.ticks ? 1u : 0u);
        PauseScreen::PauseGame(false);
        EXPECT_EQ(Pauses(), 0u);
    }
}

TEST_F(PauseMenu, SettingsAndBackTickAgainWithoutASecondDarkening)
{
    ASSERT_TRUE(Open());
    Fire(Row(PauseScreen::GetInstance(), "Settings"));
    EXPECT_EQ(CurrentName(), "GameOptionsScreen");
    EXPECT_EQ(Pauses(), 1u) << "the options hold the match as a menu level of their own";
    EXPECT_TRUE(PauseScreen::IsDarkenedByPause());
    // Drops the tick from opening the menu, so the single 41 below can come just from the return.
    samples.clear();
    Current()->Back();
    // Fetched again, because the options took the place of the earlier pause screen.
    ASSERT_TRUE(PauseScreen::GetInstance());
    EXPECT_EQ(samples, std::vector<int32_t>{41});
    EXPECT_EQ(OpenMenus(), 1u);
    EXPECT_TRUE(PauseScreen::IsDarkenedByPause());
}

TEST_F(PauseMenu, InANetworkMatchTheMatchRunsAndQuittingGoesToThePlayerReview)
{
    NetworkMan network;
    network.SetFlagsForTests({kNetworkMatchOpen});
    PauseScreen* pause = Open();
    ASSERT_TRUE(pause);
    // The menu level is counted as usual, but the match is neither paused nor ticked.
    EXPECT_EQ(Pauses(), 0u);
    EXPECT_TRUE(samples.empty());
    EXPECT_EQ(OpenMenus(), 1u);
    EXPECT_EQ(Rows(pause), kAllRows);
    Fire(Row(pause, "Quit"));
    ASSERT_TRUE(Question());
    EXPECT_NE(std::string(Question()->m_Text.c_str()).find("Leave?"), std::string::npos);
    // 0 accepts the question and 1 declines it. Accepting stores the next screen in both the game
    // data and the feedback data, asks the network to leave and starts the save.
    Answer(0);
    EXPECT_EQ(g_pGameDataMan->GetGameData()->GetUIScreen(), kPlayerReview);
    EXPECT_EQ(g_pGameDataMan->GetFeedbackData()->GetUIScreen(), kPlayerReview);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
    EXPECT_EQ(network.GetRequestedAction(), kNetActionLeave);
}

TEST_F(PauseMenu, InATurnBasedMatchTheLocalPlayerCannotQuitInTheMiddleOfTheirTurn)
{
    // Without Quit one spacer goes too, which leaves nine rows instead of eleven.
    const std::vector<std::string> noQuit = {"Pad", "Continue", "Pad", "Settings", "Pad",
                                             "Pad", "Pad", "TimeandDate", "Pad"};
    struct Case {
        bool turnLogic;
        uint32_t state;
        bool quit;
    };
    // Just the state in the middle of a turn removes Quit. The last case has no turn logic at all;
    // its state is not used and Quit stays.
    const Case cases[] = {{true, kTurnInTurn, false}, {true, kTurnPreTurn, true}, {true, kTurnHotSeat, true},
                          {true, kTurnAsyncObserve, true}, {false, 0, true}};
    // Switched on in a shared instance for all cases and off again at the end, so that later tests
    // do not see a turn-based match.
    AsyncMatchMan::GetInstance()->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Built before the menu opens, since the rows depend on it, and destroyed at the end of
        // each round, so the last case really has none.
        std::unique_ptr<TurnLogic> turn = c.turnLogic ? std::make_unique<TurnLogic>() : nullptr;
        if (turn) turn->m_State.uState = c.state;
        samples.clear();
        PauseScreen* pause = Open();
        ASSERT_TRUE(pause);
        EXPECT_EQ(Rows(pause), c.quit ? kAllRows : noQuit);
        EXPECT_EQ(Pauses(), 0u) << "the match runs";
        EXPECT_TRUE(samples.empty());
        if (c.quit) {
            Fire(Row(pause, "Quit"));
            ASSERT_TRUE(Question());
            EXPECT_NE(std::string(Question()->m_Text.c_str()).find("Forfeit?"), std::string::npos);
        }
        // Closes the menu even with the question still unanswered, so that each case opens a new
        // one.
        frontend->ClosePauseScreen();
        ASSERT_EQ(PauseScreen::GetInstance(), nullptr);
    }
    AsyncMatchMan::GetInstance()->SetActive(false);
}

TEST_F(PauseMenu, QuitSavesHoldingTheMatchThenAsksForTheFrontEndEveryTick)
{
    // Set beforehand so that the quit can be seen to clear it.
    g_pGameDataMan->GetFeedbackData()->SetShowChallengeMessage(true);
    PauseScreen* pause = Open();
    ASSERT_TRUE(pause);
    Fire(Row(pause, "Quit"));
    ASSERT_TRUE(Question());
    EXPECT_NE(std::string(Question()->m_Text.c_str()).find("Quit?"), std::string::npos);
    Answer(0);
    EXPECT_FALSE(g_pGameDataMan->GetFeedbackData()->GetShowChallengeMessage());
    EXPECT_EQ(PauseScreen::GetInstance(), nullptr);
    EXPECT_FALSE(PauseScreen::IsDarkenedByPause());
    ASSERT_EQ(CurrentName(), "AutoSaveScreen");
    EXPECT_EQ(s_writes, 1);
    EXPECT_EQ(Pauses(), 1u) << "held during the save";
    EXPECT_EQ(OpenMenus(), 1u);
    for (int tick = 0; tick < 4; ++tick) {
        // Cleared before each step, so a request seen afterwards was made in that very step. Ticks
        // 0 and 1 make none, while 2 and 3 each ask again.
        m_flow->m_eRequest = kFlowRequestNone;
        Step();
        EXPECT_EQ(CurrentName(), "AutoSaveScreen");
        EXPECT_EQ(m_flow->m_eRequest, tick < 2 ? kFlowRequestNone : kFlowRequestToFrontEnd) << tick;
    }
    EXPECT_EQ(s_writes, 1);
    // The flow leaves: the screens go and give their menu level back.
    m_flow->m_eState = kGameFlowLeave;
    frontend->ClearScreenStack();
    frontend->ClearCurrentScreen();
    EXPECT_EQ(OpenMenus(), 0u);
    EXPECT_EQ(Pauses(), 0u);
}

TEST_F(PauseMenu, NoOnlyPlaysThePopSound)
{
    PauseScreen* pause = Open();
    ASSERT_TRUE(pause);
    Fire(Row(pause, "Quit"));
    // Cleared after the question is up, so the one sound left comes from the answer.
    samples.clear();
    Answer(1);
    EXPECT_EQ(samples, std::vector<int32_t>{72});
    EXPECT_EQ(PauseScreen::GetInstance(), pause);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(s_writes, 0);
}

TEST_F(PauseMenu, AFailingWriteOnQuitLeavesOnceThePromptIsAcknowledged)
{
    s_failWrites = true;
    PauseScreen* pause = Open();
    ASSERT_TRUE(pause);
    Fire(Row(pause, "Quit"));
    Answer(0);
    ASSERT_EQ(CurrentName(), "AutoSaveScreen");
    // Twice the steps in which a good save asks for the front end, and still no request: the
    // failed write waits for its prompt.
    for (int frame = 0; frame < 6; ++frame) Step();
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestNone) << "no hand-back while the service waits";
    EXPECT_FALSE(SaveGameUI::IsBusy(SaveGameUI::kIdleBit));
    // The prompt's one button ends the request.
    AnswerStoragePrompt();
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToFrontEnd);
}

TEST_F(PauseMenu, ClosingWithoutAPauseScreenLeavesTheStackButClearsTheDarkening)
{
    ASSERT_TRUE(Open());
    Fire(Row(PauseScreen::GetInstance(), "Settings"));
    ASSERT_EQ(CurrentName(), "GameOptionsScreen");
    // The pause screen was replaced by the options, so this close finds none. The stack must stay
    // as it is, while the darkening is still cleared.
    const uint32_t screens = frontend->GetScreenCount();
    frontend->ClosePauseScreen();
    EXPECT_EQ(frontend->GetScreenCount(), screens);
    EXPECT_EQ(CurrentName(), "GameOptionsScreen");
    EXPECT_FALSE(PauseScreen::IsDarkenedByPause()) << "the next match's pause darkens again";
    frontend->ClearScreenStack();
    frontend->ClearCurrentScreen();
    // A further close with no screens at all, then an unmatched end of the pause; neither may move
    // the level count from zero.
    frontend->ClosePauseScreen();
    EXPECT_EQ(OpenMenus(), 0u);
    PauseScreen::PauseGame(false);
    EXPECT_EQ(OpenMenus(), 0u);
}

TEST_F(PauseMenu, TheStateBlockIsTheStateByteThenTheSuspendedByte)
{
    PauseScreen* pause = Open();
    ASSERT_TRUE(pause);
    ASSERT_EQ(pause->GetStateSize(), 2u);
    pause->m_uState = 0xA5;
    pause->m_bSuspended = 1;
    // The third byte is a guard: it must still be 0x77 after the save, which shows that no more
    // than two bytes were written.
    uint8_t block[3] = {0, 0, 0x77};
    EXPECT_EQ(pause->SaveState(block), 2u);
    EXPECT_EQ(block[0], 0xA5);
    EXPECT_EQ(block[1], 1);
    EXPECT_EQ(block[2], 0x77);
    // Both fields are zeroed, so the values checked afterwards must come from the block. As the
    // two differ, a swapped order would show.
    pause->m_uState = 0;
    pause->m_bSuspended = 0;
    EXPECT_EQ(pause->LoadState(block), 2u);
    EXPECT_EQ(pause->m_uState, 0xA5);
    EXPECT_EQ(pause->m_bSuspended, 1);
}

TEST_F(PauseMenu, ThePauseButtonOpensOneMenuAndNoneOverASave)
{
    PressPause();
    ASSERT_TRUE(PauseScreen::GetInstance());
    const uint32_t screens = frontend->GetScreenCount();
    // The second press finds a menu open and must change neither the stack nor the count of menu
    // levels.
    PressPause();
    EXPECT_EQ(frontend->GetScreenCount(), screens) << "not a second one";
    EXPECT_EQ(OpenMenus(), 1u);

    frontend->ClosePauseScreen();
    ASSERT_EQ(frontend->GetScreenCount(), 0u);
    // The stack is empty apart from the save screen, so it is the save that makes the pause button
    // do nothing here.
    AutoSaveScreen::ScreenStackPush();
    ASSERT_TRUE(AutoSaveScreen::GetInstance());
    PressPause();
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
    EXPECT_EQ(PauseScreen::GetInstance(), nullptr);
}

}  // namespace
