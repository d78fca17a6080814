// The front-end manager: its queue against screen changes, the screen stack's bounds, the return
// screens, the end-of-match screens, the pause button's rules, the message screen's hold on the
// input and the hidden sequences.
#include <gtest/gtest.h>

#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/screens/StackedScreens.h"
#include "game/framework/GameFlowLink.h"
#include "tests/frontend/FrontendTest.h"
#include "tests/support/DebugCapture.h"

namespace {

// The game as the manager asks it, with what it was told.
class FakeGame : public FrontendGame {
public:
    // Hands out a copy of the pad that the test has set up, whichever player is asked for.
    void ReadMenuPad(PadState* pPad, uint32_t, uint32_t) const override { *pPad = pad; }
    // Gives the same number each time until a test changes it; taking it does not reset it here.
    uint32_t TakeReturnScreen() const override { return returnScreen; }
    void SetUIScreen(uint32_t screen) const override { Note("ui " + std::to_string(screen)); }
    uint32_t GetLogicType() const override { return logicType; }
    void ClearTeams() const override { Note("clear teams"); }
    void SetupPracticeGame() const override { Note("practice"); }
    void ClearCheatMask() const override { Note("clear cheats"); }
    void SetCheatBit(uint32_t n) const override { Note("cheat " + std::to_string(n)); }
    void ToggleCheatBit(uint32_t n) const override { Note("toggle " + std::to_string(n)); }
    bool IsDemoMatch() const override { return demo; }
    bool MatchAllowsPause() const override { return allowsPause; }
    // The player number that ends up as the last figure of the noted message call, as in "message
    // 7 2 5 3".
    uint32_t GetFrontEndPlayer() const override { return 3; }
    bool ForwardToMessageScreen(uint32_t gameTime, uint32_t flags, uint32_t extra, uint32_t player) const override
    {
        // Noted only while a message shows, so an empty list of calls does not prove that the
        // manager did not ask.
        if (message)
            Note("message " + std::to_string(gameTime) + " " + std::to_string(flags) + " " + std::to_string(extra) + " " +
                 std::to_string(player));
        return message;
    }
    void HideHudElement(uint32_t n) const override { Note("hide " + std::to_string(n)); }
    void ShowBackgroundModels() const override { Note("models"); }
    // The interface's methods are const, so the recorder is too, and the list it writes to is
    // mutable.
    void Note(const std::string& line) const { calls.push_back(line); }

    PadState pad = {};
    uint32_t returnScreen = 0;
    uint32_t logicType = 0;
    bool demo = false;
    bool allowsPause = true;
    bool message = false;  // the match's message screen shows a message
    mutable std::vector<std::string> calls;
};

// Keeps the requested transitions in order and ignores fades and theme bundles. The flow state
// that the tests write, m_eState, comes from the base class.
class FakeFlow : public GameFlowLink {
public:
    void RequestTransition(uint32_t request) override { requests.push_back(request); }
    void StartFade(int32_t, int32_t, int32_t, float) override {}
    void LoadThemeBundle(const char*) override {}
    void UnloadPreviousThemeBundle() override {}
    std::vector<uint32_t> requests;
};

class Manager : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        // Installed once the base fixture has made the manager, so what SetUp itself does is not
        // noted in game.calls.
        FrontendGame::Install(&game);
    }
    void TearDown() override
    {
        // The fake game is a member of this fixture, so its pointer is withdrawn first. The
        // manager's Shutdown in the base TearDown then runs with no game installed.
        FrontendGame::Install(nullptr);
        FrontendTest::TearDown();
    }
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        // Lists the records from the bottom up, so back() is the top one. These are the pushed
        // records, which need not have a screen on show.
        for (uint32_t i = 0; i < frontend->GetScreenCount(); ++i) names.emplace_back(frontend->GetScreen(i)->name.c_str());
        return names;
    }
    std::string Shown() const
    {
        const BaseScreen* s = frontend->GetCurrentScreen();
        // The name of the screen actually built, or an empty string when there is none. Comparing
        // it with the last name of Stack() tells whether the top record is on show.
        return s ? s->m_Name.c_str() : "";
    }
    // Releases the buttons (bit numbers) in one tick.
    void Release(std::initializer_list<int32_t> codes)
    {
        game.pad.uReleased = 0;
        // Each code is a bit number, so code 3 sets 0x8. Several codes in one call are released in
        // the same tick.
        for (int32_t c : codes) game.pad.uReleased |= 1u << c;
        frontend->HandleInput(0, 0, 0);
        // Cleared again so that a later HandleInput in the same test does not see these buttons as
        // released a second time.
        game.pad.uReleased = 0;
    }
    void Enter(const FrontendMan::Sequence& s, uint32_t count)
    {
        // One code per tick, since codes released together would not have an order.
        for (uint32_t i = 0; i < count; ++i) Release({s.codes[i]});
    }
public:
    // What a record's Create does first.
    void Replace() { frontend->ClearCurrentScreen(); }
    // Public, like Replace, because the test bodies belong to classes derived from Manager, and
    // C++ does not let those form &Manager::ShowTop on a protected member.
    void ShowTop() { frontend->ShowTopScreen(); }

protected:

    FakeGame game;
    FakeFlow flow;
};

TEST_F(Manager, CallbacksRunInFiringOrderAndAScreenChangeDropsTheLaterOnes)
{
    // The pointer that Named returns is gone at the end of this statement, so the callback lives
    // on only through the queue's own reference.
    Named("first")->Trigger("a", -1);
    Named("second")->Trigger("b", -1);
    frontend->Update(0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first", "second"}));

    log.lines.clear();
    Named("before")->Trigger("a", -1);
    // Replace runs second of the three. "before" has already been logged by then, while "after" is
    // still waiting and is dropped with the old screen.
    GenericCallback::ZeroParam<Manager>::Make(this, &Manager::Replace)->Trigger("b", -1);
    Named("after")->Trigger("c", -1);
    frontend->Update(0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"before"});
    EXPECT_EQ(frontend->GetQueuedCount(), 0u);

    // Showing from inside a callback runs those still waiting first.
    log.lines.clear();
    StartScreen::ScreenStackPush(false);
    // This callback is ahead of "waiting" in the queue. Showing the screen runs the waiting one
    // first, where clearing the screen above dropped it, so its line appears and the start screen
    // still comes up.
    GenericCallback::ZeroParam<Manager>::Make(this, &Manager::ShowTop)->Trigger("a", -1);
    Named("waiting")->Trigger("b", -1);
    frontend->Update(0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"waiting"});
    EXPECT_EQ(Shown(), "StartScreen");
}

TEST_F(Manager, AnEleventhRecordIsRefusedAndAnEmptyStackPopsAndShowsNothing)
{
    // Both calls are made on an empty stack and must simply return, leaving no current screen.
    frontend->PopScreen();
    frontend->ShowTopScreen();
    EXPECT_EQ(frontend->GetCurrentScreen(), nullptr);
    for (uint32_t i = 0; i < FrontendMan::kMaxScreens; ++i) StartScreen::ScreenStackPush(false);
    AttractScreen::ScreenStackPush();
    BaseScreen* shown = frontend->GetCurrentScreen();
    DebugCapture capture;
    GameSetUp::ScreenStackPush();
    EXPECT_NE(capture.Text().find("holds 10 records; \"GameSetUp\" is refused"), std::string::npos);
    // The refused push has to leave both the number of records and the screen on show unchanged,
    // not just print the message.
    EXPECT_EQ(frontend->GetScreenCount(), 10u);
    EXPECT_EQ(frontend->GetCurrentScreen(), shown) << "the screen on show stays";
}

TEST_F(Manager, TheCurrentInstanceIsClearedOnlyByItself)
{
    // A second manager made while the first still exists becomes the current instance at once.
    QimPtr<FrontendMan> match = static_cast<FrontendMan*>(CreateTaskObject(CLSID_FrontendMan));
    EXPECT_EQ(FrontendMan::GetInstance(), match.get());
    frontend->Shutdown();
    frontend = nullptr;
    EXPECT_EQ(FrontendMan::GetInstance(), match.get()) << "the older one goes without taking the newer";
    // TearDown shuts down and removes whatever frontend points to, so the newer manager is handed
    // over to it.
    frontend = match;
}

TEST_F(Manager, TheReturnScreenBuildsTheStartScreenAndTheOneAfterTheMatch)
{
    struct Case {
        uint32_t screen;
        // From the bottom up: the last name is the screen that must be on show, with the start
        // screen beneath it where there are two.
        std::vector<std::string> stack;
        std::vector<std::string> calls;
        std::vector<uint32_t> requests;
    };
    // Screen 2, for example, puts the quick start screen over the start screen and notes "ui 1".
    // Screen 6 adds no second screen but sets up practice and requests transition 2, and 11 ends
    // like 1.
    const Case cases[] = {
        {0, {"AttractScreen"}, {}, {}},
        {1, {"StartScreen"}, {"clear teams", "models"}, {}},
        {2, {"StartScreen", "QuickStartScreen"}, {"clear teams", "models", "ui 1"}, {}},
        {3, {"StartScreen", "GameSetUp"}, {"models"}, {}},
        {5, {"StartScreen", "CampaignScreen"}, {"clear teams", "models"}, {}},
        {6, {"StartScreen"}, {"clear teams", "models", "practice"}, {2}},
        {7, {"StartScreen", "PlayerReview"}, {"clear teams", "models"}, {}},
        {9, {"StartScreen", "SurvivalScreen"}, {"clear teams", "models"}, {}},
        {10, {"StartScreen", "WarzoneScreen"}, {"clear teams", "models"}, {}},
        {11, {"StartScreen"}, {"clear teams", "models"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The stack is cleared before the two lists, so anything that clearing it reports is not
        // counted as part of ShowReturnScreen.
        frontend->ClearScreenStack();
        game.calls.clear();
        flow.requests.clear();
        game.returnScreen = c.screen;
        // A value other than 0 makes the reset visible: each row but the first must bring the
        // count back to 0, and screen 0 must leave the 3.
        StatsRecord::s_uPlayAgainCount = 3;
        frontend->ShowReturnScreen();
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(Shown(), c.stack.back());
        EXPECT_EQ(game.calls, c.calls);
        EXPECT_EQ(flow.requests, c.requests);
        EXPECT_EQ(StatsScreen::GetPlayAgainCount(), c.screen == 0 ? 3u : 0u) << "the attract screen leaves the count";
    }
    // Back from the campaign rebuilds the start screen.
    frontend->ClearScreenStack();
    game.returnScreen = 5;
    frontend->ShowReturnScreen();
    // The campaign screen lies over a start screen record, so going back uncovers that record and
    // its screen has to be built again.
    frontend->GetCurrentScreen()->Back();
    EXPECT_EQ(Shown(), "StartScreen");
}

TEST_F(Manager, TheMatchResultsGoToTheStatisticsScreenForCampaignLogicElseToTheResults)
{
    // The second row has an empty text and colour 0 and must still be kept, which is why the
    // record is expected to hold two rows.
    const FrontendMan::Stat rows[] = {{"Stat.A", 0x11223344u}, {"", 0}};
    for (uint32_t logic = 0; logic < 6; ++logic) {
        SCOPED_TRACE(logic);
        frontend->ClearScreenStack();
        game.logicType = logic;
        frontend->ShowMatchResults(rows, 2);
        // Logic types 2, 4 and 5 get the statistics screen, and 0, 1 and 3 the results screen.
        const bool stats = logic == 2 || logic == 4 || logic == 5;
        EXPECT_EQ(Stack(), std::vector<std::string>{stats ? "StatsScreen" : "ResultsScreen"});
        // Both screens are pushed with a StatsRecord, so the cast holds for either branch. The
        // pointer is borrowed from the stack and is not used after the update below.
        const auto* record = static_cast<const StatsRecord*>(frontend->GetTopScreen());
        ASSERT_EQ(record->rows.size(), 2u);
        EXPECT_EQ(record->rows[0].text, "Stat.A");
        EXPECT_EQ(record->rows[0].uColour, 0x11223344u);
        EXPECT_NE(record->pCallbacks[0], record->pCallbacks[1]);
        // The third saves: it pushes the auto-save screen.
        record->pCallbacks[2]->Trigger("save", -1);
        // The trigger only queues the save; the auto-save record appears on the stack when the
        // queue runs here.
        frontend->Update(0);
        EXPECT_EQ(Stack().back(), "AutoSaveScreen");
    }
}

TEST_F(Manager, ThePauseButtonPausesOnlyARunningMatchWithNothingOverIt)
{
    struct Case {
        const char* name;
        uint32_t state;
        bool demo, allows, paused;
        const char* over;  // a screen on show over the match
        bool pauses;
    };
    const Case cases[] = {
        {"a running match", kGameFlowMatch, false, true, false, nullptr, true},
        {"the front end", kGameFlowFrontEnd, false, true, false, nullptr, false},
        {"a demo", kGameFlowMatch, true, true, false, nullptr, false},
        {"the game refuses", kGameFlowMatch, false, false, false, nullptr, false},
        {"already paused", kGameFlowMatch, false, true, true, nullptr, false},
        {"statistics", kGameFlowMatch, false, true, false, "StatsScreen", false},
        {"results", kGameFlowMatch, false, true, false, "ResultsScreen", false},
        {"rank", kGameFlowMatch, false, true, false, "RankScreen", false},
        {"auto-save", kGameFlowMatch, false, true, false, "AutoSaveScreen", false},
    };
    // Set once for all rows, so "the front end" row is refused because of the flow state and not
    // because the manager is outside a match.
    frontend->SetInMatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frontend->ClearScreenStack();
        // Each of these is a plain BaseScreen that differs only in its name, so the name is what
        // has to keep the match from pausing.
        if (c.over) BaseScreen::ScreenStackPushT(CLSID_BaseScreen, c.over, true);
        flow.m_eState = c.state;
        game.demo = c.demo;
        game.allowsPause = c.allows;
        frontend->m_bPaused = c.paused;
        // Emptied after the row is set up, so that the list compared below holds only what the
        // button caused.
        game.calls.clear();
        Release({FrontendMan::kPauseButton});
        // When nothing is paused, the top must still be the screen that was over the match, or the
        // stack must still be empty.
        EXPECT_EQ(Stack().empty() ? "" : Stack().back(), c.pauses ? "PauseScreen" : c.over ? c.over : "");
        if (c.pauses) {
            EXPECT_EQ(game.calls, (std::vector<std::string>{"hide 12", "hide 11", "hide 15", "hide 13", "hide 14",
                                                            "hide 16", "hide 19"}));
            EXPECT_EQ(Shown(), "PauseScreen");
            EXPECT_TRUE(frontend->m_bPaused);
            // Closing has to undo both effects of the button: the paused flag and the record on
            // the stack.
            frontend->ClosePauseScreen();
            EXPECT_FALSE(frontend->m_bPaused);
            EXPECT_TRUE(Stack().empty());
        }
    }
    // On the match's instance during a demo any button ends it.
    game.demo = true;
    flow.requests.clear();
    // The flow state is still kGameFlowMatch from the last row and SetInMatch still applies, so
    // the demo flag is what turns this release into transition request 1.
    Release({3});
    EXPECT_EQ(flow.requests, std::vector<uint32_t>{1});
}

TEST_F(Manager, AShownMessageTakesTheInputFromTheScreenButNotThePauseButton)
{
    StartScreen::ScreenStackPush();
    BaseScreen* screen = frontend->GetCurrentScreen();
    ASSERT_TRUE(screen);
    // The finger down 10 pad steps right of the centre: 18.75 units.
    game.pad.uHeld = BaseScreen::kFingerButton;
    // 10 steps at 1.875 units each give the 18.75 expected once the message is gone.
    game.pad.aAnalogue[4] = 10;
    game.message = true;
    frontend->HandleInput(7, 2, 5);
    // The first three figures are HandleInput's own arguments, passed on in order; the 3 is the
    // player from FakeGame.
    EXPECT_EQ(game.calls, std::vector<std::string>{"message 7 2 5 3"});
    EXPECT_EQ(screen->m_fTouchX, 0.0f) << "the screen read no input";
    // The pad is left as it was, so the message is the only difference between the two calls, and
    // the touch position now reaches the screen.
    game.message = false;
    game.calls.clear();
    frontend->HandleInput(7, 2, 5);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_FLOAT_EQ(screen->m_fTouchX, 18.75f);

    // The manager still reads the pause button under a message.
    game.pad = {};
    game.message = true;
    frontend->SetInMatch();
    flow.m_eState = kGameFlowMatch;
    Release({FrontendMan::kPauseButton});
    // back() on an empty vector is undefined, so the test stops here if no screen was pushed.
    ASSERT_FALSE(Stack().empty());
    EXPECT_EQ(Stack().back(), "PauseScreen");
}

TEST_F(Manager, AHiddenSequenceIsTheLastCodesEnteredUninterruptedAndEmptiesTheRing)
{
    // The tables count from 0 and the cheats from 1: index 2 is "Level 003" and sets cheat 3, and
    // index 12 toggles 13.
    const FrontendMan::Sequence& level3 = FrontendMan::s_Sequences[2];
    const FrontendMan::Sequence& level9 = FrontendMan::s_Sequences[8];
    EXPECT_STREQ(level3.name, "Level 003");
    EXPECT_EQ(level9.count, 9u);
    for (const FrontendMan::Sequence& s : FrontendMan::s_Sequences)
        for (uint32_t i = 0; i < s.count; ++i) {
            // Release shifts 1u by the code, so each code must stay a valid bit number; the limit
            // here leaves bit 31 out as well.
            EXPECT_LT(s.codes[i], 31);
            EXPECT_TRUE(s.codes[i] != 1 && s.codes[i] != 13 && s.codes[i] != 17) << s.name;
        }
    // Two stray codes come first, to show that a sequence need not start with an empty ring: only
    // the last codes entered count.
    Release({22});
    Release({25});
    Enter(level3, 8);
    // The old cheats are cleared before the new one is set. The other order would wipe out the
    // cheat just entered.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"clear cheats", "cheat 3"}));
    EXPECT_EQ(samples, std::vector<int32_t>{45});
    // The ring counts as empty when the oldest and the next position are equal, so the codes of
    // the match cannot be used again.
    EXPECT_EQ(frontend->m_uOldestCode, frontend->m_uNextCode);

    // Interrupted by another button: nothing.
    game.calls.clear();
    Enter(level3, 4);
    Release({26});
    // The last eight codes are now three of the first half, 26, and the second half, so they do
    // not match although all eight of the sequence were entered.
    for (uint32_t i = 4; i < 8; ++i) Release({level3.codes[i]});
    EXPECT_TRUE(game.calls.empty());

    // The ring was emptied by the match: its last codes start no other one.
    Enter(level9, 9);
    // The leftovers of the interrupted attempt are still in the ring, and the nine codes after
    // them match all the same.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"clear cheats", "cheat 9"}));
    game.calls.clear();
    Enter(FrontendMan::s_Sequences[12], 8);
    // This entry toggles its cheat and does not clear the others first, unlike the level sequences
    // above.
    EXPECT_EQ(game.calls, std::vector<std::string>{"toggle 13"});
}

}  // namespace
