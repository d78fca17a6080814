// The in-match message screen under the task tree's root, with a scripted menu pad: the stack
// of messages by id and which one is on show, the answers a tap, a finger held from before and
// the circle button give, the suspension, the open-menu count, the refused fifth message and
// the quit question with its network wait.
#include <gtest/gtest.h>

#include <string>

#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/popups/PopUp.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "game/screens/menus/AttractScreen.h"
#include "game/screens/match/GenericScreen.h"
#include "game/screens/match/LandscapeScreen.h"
#include "game/world/generator/RandomLandscape.h"
#include "net/NetworkMan.h"
#include "tests/game/screens/FrontEndScreenTest.h"

namespace {

constexpr uint32_t kFinger = BaseScreen::kFingerButton;

// The menu pad as the test scripts it.
class ScriptedMenuPad : public FrontendGame {
public:
    // Hands out the same state on every read until the test changes it, so a released button has
    // to be cleared by the next step.
    void ReadMenuPad(PadState* pPad, uint32_t, uint32_t) const override { *pPad = pad; }
    PadState pad = {};
};

// Fixture for the message screen, which exists once and is reached through GetInstance. A message
// is queued and counted as soon as it is added, but its window is built by the next Update, so the
// tests call Update(0) before they look at the window.
class MessageScreen : public FrontEndScreenTest {
protected:
    void SetUp() override
    {
        FrontEndScreenTest::SetUp();
        WriteTuning({});
        ASSERT_EQ(LoadMemory("art", KindBundle({NewSheet("ScreenButtons").get(), NewSheet("feSlider").get()})), S_OK);
        for (auto [k, v] : {std::pair{"Prompt.Quit", "Quit?"}, std::pair{"FEText.LeaveGame", "Leave?"}})
            ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        FrontendGame::Install(&m_pad);
        // The count belongs to the flow object, so it starts from 0 here and OpenMenus then gives
        // only what this screen has opened.
        m_flow->m_nOverlayCount = 0;
        m_screen = GenericScreen::GetOrCreate();
        ASSERT_TRUE(m_screen);
        EXPECT_EQ(m_screen->GetParent(), root.get());
    }
    void TearDown() override
    {
        // A test may have removed the screen already, so it is asked for again and m_screen is not
        // used.
        if (GenericScreen* s = GenericScreen::GetInstance()) g_pTaskMan->RemoveTask(s->GetParent(), s);
        EXPECT_EQ(GenericScreen::GetInstance(), nullptr);
        // The suspension is static and outlives the screen. A test that ends suspended would
        // otherwise keep the next one's messages from showing.
        GenericScreen::SetSuspended(false);
        // The installed pad is a member of this fixture and must not stay installed after it.
        FrontendGame::Install(nullptr);
        FrontEndScreenTest::TearDown();
    }
    // A message without offset and without the busy sign, which is what most tests need.
    void Add(const char* pId, const char* pText) { m_screen->AddMessage(pId, pText, {0.0f, 0.0f, 0.0f}, false); }
    // One input step with the buttons held and released since the last.
    void Pad(uint32_t held, uint32_t released)
    {
        // Both fields are overwritten, so each call is one complete step and nothing is left over
        // from the step before.
        m_pad.pad.uHeld = held;
        m_pad.pad.uReleased = released;
        m_screen->HandleInput(0, 0, 0);
    }
    std::string Shown() const
    {
        const PopUp* w = m_screen->GetMessageWindow();
        return w ? w->m_Text.c_str() : "(none)";
    }
    PopupConfirmWindow* Question() const
    {
        // The question is a child of the overlay root, not of the message window, and its id is
        // "Quit".
        return dynamic_cast<PopupConfirmWindow*>(m_screen->m_pOverlayRoot->FindWindow("Quit"));
    }
    // Runs what the question's button fires.
    void Press(uint32_t button)
    {
        PopupConfirmWindow* q = Question();
        ASSERT_TRUE(q);
        BaseWindow* b = q->GetButton(button);
        ASSERT_TRUE(b);
        WindowHotSpot* hot = b->FindHotSpot(kMainHotSpot);
        ASSERT_TRUE(hot && hot->pCallback);
        hot->pCallback->Trigger(b->m_Id, -1);
        frontend->Update(0);
    }
    uint32_t OpenMenus() const { return m_flow->m_nOverlayCount; }

    ScriptedMenuPad m_pad;
    GenericScreen* m_screen = nullptr;
};

TEST_F(MessageScreen, TheNewestMessageShowsAndTheOlderReturnsWhenItGoes)
{
    m_screen->AddMessage("Net", "FEText.Connecting", {0.0f, 100.0f, 0.0f}, true);
    Add("Tut", "Jump now");
    EXPECT_EQ(OpenMenus(), 2u);
    // Net asked for an offset of 100 and Tut, added later, for 0. The position is the one for 0,
    // so Net's offset no longer counts.
    EXPECT_EQ(m_screen->GetWindowPosition().y, 136.0f) << "the last offset for all";
    m_screen->Update(0);
    ASSERT_EQ(Shown(), "Jump now");
    // Kept to compare the address later: removing an older message must not rebuild the window of
    // the newest.
    const PopUp* window = m_screen->GetMessageWindow();
    EXPECT_EQ(window->GetParent(), m_screen);
    EXPECT_EQ(window->m_bSliderShown, 0) << "the newest's busy flag";

    m_screen->RemoveMessage("Net");
    m_screen->Update(0);
    EXPECT_EQ(m_screen->GetMessageWindow(), window) << "the newer stays on show";
    EXPECT_EQ(OpenMenus(), 1u);
    ASSERT_EQ(m_screen->GetMessageCount(), 1);
    EXPECT_EQ(m_screen->GetMessageId(0), "Tut");

    // Net is now the newest and goes before any Update, so it never gets a window. Tut must come
    // back all the same.
    Add("Net", "FEText.Connecting");
    m_screen->RemoveMessage("Net");
    m_screen->Update(0);
    EXPECT_EQ(Shown(), "Jump now") << "the newest went, the older is built again";
    m_screen->RemoveMessage("Tut");
    // Removing an id that is not queued changes nothing. The open-menu count is unsigned and must
    // not go below 0.
    m_screen->RemoveMessage("Tut");
    EXPECT_EQ(Shown(), "(none)");
    EXPECT_EQ(OpenMenus(), 0u);
    EXPECT_FALSE(m_screen->IsShowingMessage());
}

TEST_F(MessageScreen, ATapAnswersOnlyAfterTheFingerWasSeenDown)
{
    struct Step {
        uint32_t held, released;
    };
    struct Case {
        const char* name;
        bool downBeforeMessage;
        std::vector<Step> steps;
        int32_t result;
        bool attractDemo = false;
    };
    // A tap gives 1 and the circle button 2. A release counts only if the press was seen while the
    // message was up, so a finger already down when it appears cannot answer it. A running attract
    // demo answers 2 without any input.
    const Case cases[] = {
        {"down then up", false, {{kFinger, 0}, {0, GenericScreen::kTouchReleased}}, 1},
        {"down before the message, then up", true, {{0, GenericScreen::kTouchReleased}}, 0},
        {"circle", false, {{0, GenericScreen::kCircleButton}}, 2},
        {"nothing", false, {{0, 0}}, 0},
        {"an attract demo runs", false, {{0, 0}}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen only needs the object to exist. The pointer keeps it alive until the end of
        // this case.
        QimPtr<TaskObject> attract;
        if (c.attractDemo) attract = CreateTaskObject(CLSID_AttractScreen);
        if (c.downBeforeMessage) Pad(kFinger, 0);
        Add("GameLogic", "Welcome");
        m_screen->Update(0);
        for (const Step& s : c.steps) Pad(s.held, s.released);
        // Asking with another id gives 0 and leaves the result in place for its owner.
        EXPECT_EQ(m_screen->TakeResult("Tut"), 0) << "another id";
        EXPECT_EQ(m_screen->TakeResult("GameLogic"), c.result);
        // Reading a result clears it, so an answer is acted on once.
        EXPECT_EQ(m_screen->TakeResult("GameLogic"), 0) << "taken";
        m_screen->RemoveMessage("GameLogic");
    }
}

// A message longer than its box rolls, and a finger may drag its text: letting go after a drag
// leaves the message unanswered, while the same finger put down and lifted without moving is a
// tap. The touch starts at the middle of the screen (inside the text's box) and a drag moves it
// 51 units up, past the 30 a drag needs.
TEST_F(MessageScreen, LettingGoAfterATextDragLeavesTheMessageUnanswered)
{
    // Thirty lines, more than the box shows. The check on the line counts below makes sure of it,
    // since a text that fits would not roll.
    std::string text = "Line 1";
    for (int i = 2; i <= 30; ++i) text += "\\nLine " + std::to_string(i);
    Add("GameLogic", text.c_str());
    m_screen->Update(0);
    ASSERT_NE(m_screen->GetMessageWindow(), nullptr);
    const TextLayout& block = m_screen->GetMessageWindow()->GetTextBlock();
    ASSERT_GT(block.GetLineCount(), block.GetMaxVisibleLines()) << "a rolling text";
    // One frame: the finger's position goes in before the input is handled, and Update then runs
    // on the result. Element 5 is the vertical position, and 48 there is the drag's 51 units.
    auto step = [&](uint32_t held, uint32_t released, int8_t y) {
        m_pad.pad.aAnalogue[4] = 0;
        m_pad.pad.aAnalogue[5] = y;
        Pad(held, released);
        m_screen->Update(0);
    };
    for (bool drag : {true, false}) {
        SCOPED_TRACE(drag ? "dragged" : "tapped");
        step(kFinger, 0, 0);
        // Touching the text starts tracking, but it becomes a drag only after the finger has moved
        // far enough.
        EXPECT_TRUE(block.IsTracking());
        step(kFinger, 0, drag ? 48 : 0);
        EXPECT_EQ(block.IsDragging(), drag);
        // Released where the finger was last, so that letting go adds no movement of its own.
        step(0, GenericScreen::kTouchReleased, drag ? 48 : 0);
        EXPECT_EQ(m_screen->TakeResult("GameLogic"), drag ? 0 : 1);
        EXPECT_FALSE(block.IsDragging());
        EXPECT_TRUE(m_screen->IsShowingMessage()) << "still up until its owner takes it away";
    }
}

TEST_F(MessageScreen, TheResultBelongsToTheNewestMessageOnly)
{
    Add("Net", "one");
    Add("Tut", "two");
    // An answer for a message that is not the newest is dropped and not kept for later, so Net has
    // no result afterwards.
    m_screen->Answer("Net", 1);
    EXPECT_EQ(m_screen->TakeResult("Net"), 0);
    m_screen->Answer("Tut", 1);
    // Asking for Net does not use up the answer that belongs to Tut.
    EXPECT_EQ(m_screen->TakeResult("Net"), 0);
    EXPECT_EQ(m_screen->TakeResult("Tut"), 1);
}

TEST_F(MessageScreen, SuspendedMessagesStayQueuedWithoutAWindow)
{
    Add("Tut", "Jump now");
    m_screen->Update(0);
    ASSERT_NE(m_screen->GetMessageWindow(), nullptr);
    GenericScreen::SetSuspended(true);
    // The window goes at once, without waiting for an Update.
    EXPECT_EQ(m_screen->GetMessageWindow(), nullptr);
    EXPECT_FALSE(m_screen->IsShowingMessage());
    m_screen->Update(0);
    EXPECT_EQ(m_screen->GetMessageWindow(), nullptr);
    // A complete tap, which would give 1 if the message were on show.
    Pad(kFinger, 0);
    Pad(0, GenericScreen::kTouchReleased);
    EXPECT_EQ(m_screen->TakeResult("Tut"), 0) << "no input while suspended";
    // A suspended message still counts as an open menu. Only removing it gives the count back.
    EXPECT_EQ(OpenMenus(), 1u);
    GenericScreen::SetSuspended(false);
    // True as soon as the suspension ends, although the window is built by the Update below.
    EXPECT_TRUE(m_screen->IsShowingMessage());
    m_screen->Update(0);
    EXPECT_EQ(Shown(), "Jump now");
}

TEST_F(MessageScreen, AFifthMessageIsRefused)
{
    // The id doubles as the text, so Shown tells which message is up. Messages are kept oldest
    // first, which puts "d" at index 3.
    for (const char* id : {"a", "b", "c", "d", "e"}) Add(id, id);
    EXPECT_EQ(m_screen->GetMessageCount(), 4);
    EXPECT_EQ(OpenMenus(), 4u);
    EXPECT_EQ(m_screen->GetMessageId(3), "d");
    m_screen->Update(0);
    EXPECT_EQ(Shown(), "d");
}

TEST_F(MessageScreen, GoingAwayGivesTheOpenMenusBack)
{
    Add("Net", "one");
    Add("Tut", "two");
    m_screen->ShowQuitPrompt();
    // Two messages and the quit question, each counted once. All three have to be given back when
    // the screen is removed, or the flow would go on counting menus that no longer exist.
    EXPECT_EQ(OpenMenus(), 3u);
    // From here on m_screen must not be used; the checks go through the static accessor and the
    // flow.
    g_pTaskMan->RemoveTask(root.get(), m_screen);
    EXPECT_EQ(GenericScreen::GetInstance(), nullptr);
    EXPECT_EQ(OpenMenus(), 0u);
}

TEST_F(MessageScreen, TheQuitQuestionByMatchAndAnswer)
{
    struct Case {
        bool network;
        uint32_t button;
        const char* text;
        uint32_t request;
    };
    // The last value is the flow request expected: 1 after yes (button 0) and 0 after no. A
    // network match has a different wording.
    for (const Case& c : {Case{false, 0, "Quit?", 1}, Case{false, 1, "Quit?", 0}, Case{true, 0, "Leave?", 1}}) {
        SCOPED_TRACE(testing::Message() << c.network << " " << c.button);
        NetworkMan net;
        if (c.network) net.SetFlagsForTests({kNetworkMatchOpen});
        m_flow->m_eRequest = kFlowRequestNone;
        m_screen->ShowQuitPrompt();
        // The second call finds the question open and adds neither a window nor a count.
        m_screen->ShowQuitPrompt();
        EXPECT_EQ(OpenMenus(), 1u) << "one question";
        EXPECT_TRUE(m_screen->IsShowingMessage());
        ASSERT_TRUE(Question());
        Press(c.button);
        EXPECT_EQ(m_screen->GetQuitPrompt(), nullptr);
        EXPECT_EQ(Question(), nullptr);
        EXPECT_EQ(OpenMenus(), 0u);
        EXPECT_EQ(m_flow->m_eRequest, c.request);
        // Yes asks the network to leave in the local match too; no leaves it alone.
        EXPECT_EQ(net.GetRequestedAction(), c.request ? kNetActionLeave : kNetActionNone);
    }
}

TEST_F(MessageScreen, TheQuestionOutlivesTheMessageWindowsTearDown)
{
    Add("Net", "FEText.Connecting");
    m_screen->Update(0);
    m_screen->ShowQuitPrompt();
    // The network replaces its message; a pause suspends the rest.
    m_screen->RemoveMessage("Net");
    // Removing and adding rebuilds the message window, and the suspension then takes it away
    // entirely. The question must survive both.
    Add("Net", "FEText.WaitingForPlayers");
    m_screen->Update(0);
    GenericScreen::SetSuspended(true);
    ASSERT_TRUE(Question());
    EXPECT_EQ(Question(), m_screen->GetQuitPrompt());
    EXPECT_EQ(Question()->GetParent(), m_screen->m_pOverlayRoot.get()) << "still in the tree";
    EXPECT_TRUE(m_screen->IsShowingMessage());
    // The question can still be answered while the messages are suspended. No closes it and leaves
    // the message queued, hence the count of 1.
    Press(1);
    EXPECT_EQ(OpenMenus(), 1u) << "the queued message's";
    EXPECT_EQ(m_flow->m_eRequest, uint32_t{kFlowRequestNone});
}

TEST_F(MessageScreen, ANetworkQuitWaitsForAStableLandscape)
{
    NetworkMan net;
    net.SetFlagsForTests({kNetworkMatchOpen, kNetworkHost});
    QimPtr<RandomLandscape> gen(static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape))));
    ASSERT_TRUE(gen);
    // While the landscape is being generated, the yes is only remembered as pending, and neither
    // the flow nor the network is asked for anything.
    gen->m_State = RandomLandscape::kGeneratingMask;
    LandscapeScreen landscape;
    m_flow->m_eRequest = kFlowRequestNone;
    m_screen->ShowQuitPrompt();
    Press(0);
    EXPECT_TRUE(m_screen->IsQuitPending());
    m_screen->Update(0);
    EXPECT_EQ(m_flow->m_eRequest, uint32_t{kFlowRequestNone});
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone);
    gen->m_State = RandomLandscape::kFinished;
    // Update looks at the generator again on each step. Once it has finished, this one sends both
    // requests and clears the pending state.
    m_screen->Update(0);
    EXPECT_FALSE(m_screen->IsQuitPending());
    EXPECT_EQ(m_flow->m_eRequest, uint32_t{kFlowRequestToFrontEnd});
    EXPECT_EQ(net.GetRequestedAction(), kNetActionLeave);
    // Set back to idle before the generator is released at the end of the test.
    gen->m_State = RandomLandscape::kIdle;
}

}  // namespace
