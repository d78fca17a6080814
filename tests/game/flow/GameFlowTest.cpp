// The game flow without bundles: the request edges state by state, a pending leave that
// nothing replaces, the ignored request values, nested pauses, the theme table, the input
// flags while overlays are open, the soak run, the attract demo only when armed, the
// extra-weapons carry through the save store, the bounded leave, and a boot into the front end
// without bundles or an application.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "game/ai/AIMan.h"
#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/data/GameData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/SaveStore.h"
#include "net/transport/NetiPhoneInternet.h"
#include "net/NetworkMan.h"
#include "tests/game/GameTestTasks.h"

namespace {

// Fixture that holds one flow and, for the tests that ask for it, a game data store. The tests
// write the flow's state, deadline and request members directly and then call Update with a time
// of their choice, so each step can be checked without playing through the steps before it.
class Flow : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Creating the object is enough to publish it: g_pGameFlow must already point to the flow
        // here, before it is root or has ticked.
        m_flow = QimPtr<GameFlow>(static_cast<GameFlow*>(CreateTaskObject(CLSID_GameFlow)));
        ASSERT_TRUE(m_flow);
        ASSERT_EQ(g_pGameFlow, m_flow.get());
    }
    void TearDown() override
    {
        // Some tests make the flow the root task. The root has to let go of it before m_flow does,
        // or the flow would outlive the next line and g_pGameFlow would still be set.
        if (g_pTaskMan) g_pTaskMan->ClearRoot();
        m_flow = nullptr;
        EXPECT_EQ(g_pGameFlow, nullptr);
        m_store.reset();
        GameTest::TearDown();
    }
    // A flow in the state with the request posted, deadlines far ahead, after one tick at t.
    void RunRequest(uint32_t state, uint32_t request, uint32_t t = 1000)
    {
        // The state is written directly, so nothing that normally happens on the way into it has
        // run. A test that needs such effects has to set them up itself.
        m_flow->m_eState = state;
        // The request left by an earlier call has to be wiped by hand, because a pending leave
        // would refuse the new one.
        m_flow->m_eRequest = kFlowRequestNone;
        // With the deadline at the largest value no timed step falls due in this tick, so a change
        // of state comes from the request. It also means that a smaller deadline seen afterwards
        // was written by the transition.
        m_flow->m_uDeadline = 0xFFFFFFFFu;
        m_flow->RequestTransition(request);
        m_flow->Update(t);
    }
    void MakeStore()
    {
        m_store.emplace();
        m_store->Init();
    }

    QimPtr<GameFlow> m_flow;
    // Optional, because most edges need no game data: the store exists from MakeStore until
    // TearDown, and goes after the flow has been released.
    std::optional<GameDataMan> m_store;
};

TEST_F(Flow, RequestEdges)
{
    struct Case {
        uint32_t state, request;
        uint32_t after, pending;
    };
    // A request that the state cannot honour stays pending: asking for a match in kGameFlowToMatch
    // changes neither the state nor the request. An honoured one is cleared, except the leave,
    // which stays posted even after it has taken effect.
    const Case cases[] = {
        {kGameFlowFrontEnd, kFlowRequestToMatch, kGameFlowToMatch, kFlowRequestNone},
        {kGameFlowToMatch, kFlowRequestToMatch, kGameFlowToMatch, kFlowRequestToMatch},
        {kGameFlowMatch, kFlowRequestToMatch, kGameFlowMatch, kFlowRequestToMatch},
        {kGameFlowMatch, kFlowRequestToFrontEnd, kGameFlowToFrontEnd, kFlowRequestNone},
        {kGameFlowToFrontEnd, kFlowRequestToFrontEnd, kGameFlowToFrontEnd, kFlowRequestToFrontEnd},
        {kGameFlowFrontEnd, kFlowRequestToFrontEnd, kGameFlowFrontEnd, kFlowRequestToFrontEnd},
        {kGameFlowFrontEnd, kFlowRequestQuit, kGameFlowQuitting, kFlowRequestNone},
        {kGameFlowMatch, kFlowRequestQuit, kGameFlowQuitting, kFlowRequestNone},
        {kGameFlowToMatch, kFlowRequestQuit, kGameFlowToMatch, kFlowRequestQuit},
        {kGameFlowToFrontEnd, kFlowRequestLeave, kGameFlowLeave, kFlowRequestLeave},
        {kGameFlowMatch, kFlowRequestLeave, kGameFlowLeave, kFlowRequestLeave},
    };
    for (const Case& c : cases) {
        RunRequest(c.state, c.request);
        EXPECT_EQ(m_flow->m_eState, c.after) << c.state << " " << c.request;
        EXPECT_EQ(m_flow->m_eRequest, c.pending) << c.state << " " << c.request;
    }
}

TEST_F(Flow, TheWaysIntoAndOutOfAMatchFadeOutAndInAgain)
{
    RunRequest(kGameFlowFrontEnd, kFlowRequestToMatch, 500);
    // The count covers both halves, the fade out and the fade in, so one transition adds 2. It is
    // not reset between calls, which is why the next transition is expected to bring it to 4.
    EXPECT_EQ(m_flow->m_nFades, 2);
    EXPECT_EQ(m_flow->m_nLastFade, 2);
    EXPECT_EQ(m_flow->m_nLastFadeFlags, 1);
    EXPECT_EQ(m_flow->m_fLastFadeDuration, 1.2f);
    EXPECT_EQ(m_flow->m_uDeadline, 600u) << "100 ms in state 4";
    RunRequest(kGameFlowMatch, kFlowRequestToFrontEnd, 700);
    EXPECT_EQ(m_flow->m_nFades, 4);
    EXPECT_EQ(m_flow->m_uDeadline, 800u);
    RunRequest(kGameFlowMatch, kFlowRequestQuit, 900);
    // Quitting waits 10 ms rather than 100: 900 + 10 = 910. The two updates below show that the
    // deadline is inclusive, with nothing at 909 and the leave at 910.
    EXPECT_EQ(m_flow->m_uDeadline, 910u);
    m_flow->Update(909);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowQuitting});
    m_flow->Update(910);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowLeave});
}

TEST_F(Flow, APendingRequestWaitsForItsState)
{
    // Request 2 in state 4 is honoured only after the next return to state 3.
    RunRequest(kGameFlowToMatch, kFlowRequestToMatch);
    // Only the state is put back, with no second RequestTransition, so the change on the next tick
    // must come from the request still waiting from the first one.
    m_flow->m_eState = kGameFlowFrontEnd;
    m_flow->Update(1020);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowToMatch});
    EXPECT_EQ(m_flow->m_eRequest, uint32_t{kFlowRequestNone});
}

TEST_F(Flow, NothingReplacesALeave)
{
    m_flow->RequestTransition(kFlowRequestLeave);
    for (uint32_t r : {0u, 1u, 2u, 3u})
        m_flow->RequestTransition(r);
    EXPECT_EQ(m_flow->m_eRequest, uint32_t{kFlowRequestLeave});
    // Being busy holds up a leave, as the network test below shows, so once a leave is pending the
    // flag can no longer be raised.
    m_flow->SetBusy(true);
    EXPECT_EQ(m_flow->m_bBusy, 0);
    m_flow->Update(0);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowLeave});
    EXPECT_EQ(m_flow->m_eRequest, uint32_t{kFlowRequestLeave}) << "never cleared";
    m_flow->SetBusy(false);
    EXPECT_EQ(m_flow->m_bBusy, 0);
}

TEST_F(Flow, RequestFourAndUnknownValuesAreIgnoredWithALine)
{
    // A valid request goes in first, so the loop can show that an ignored value also leaves the
    // pending request as it was.
    m_flow->RequestTransition(kFlowRequestToMatch);
    for (uint32_t r : {4u, 6u, 0xFFFFFFFFu}) {
        // Captured anew for each value, so that the line found belongs to this request and not to
        // the one before.
        testing::internal::CaptureStdout();
        m_flow->RequestTransition(r);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("GameFlow::RequestTransition: request " + std::to_string(r) + " ignored"), std::string::npos)
            << out;
        EXPECT_EQ(m_flow->m_eRequest, uint32_t{kFlowRequestToMatch});
    }
}

TEST_F(Flow, PausesNest)
{
    m_flow->m_eState = kGameFlowMatch;
    m_flow->Resume();
    EXPECT_EQ(m_flow->m_nPauseCount, 0u) << "a resume at 0 does nothing";
    EXPECT_EQ(Man().m_nPauseCount, 0);
    // Two counters are in play: the flow's own, which goes up with each pause, and the task
    // manager's, which stops the game clock. Two pauses give 2 and 1, and the clock is released
    // when the flow's count is back at 0.
    m_flow->Pause(false);
    m_flow->Pause(true);
    EXPECT_EQ(m_flow->m_nPauseCount, 2u);
    EXPECT_EQ(Man().m_nPauseCount, 1) << "the game clock stops once";
    m_flow->Resume();
    EXPECT_EQ(m_flow->m_nPauseCount, 1u);
    EXPECT_EQ(Man().m_nPauseCount, 1) << "still paused";
    m_flow->Resume();
    EXPECT_EQ(m_flow->m_nPauseCount, 0u);
    EXPECT_EQ(Man().m_nPauseCount, 0);
    // Outside a match the count nests but the clock runs.
    m_flow->m_eState = kGameFlowFrontEnd;
    m_flow->Pause(false);
    EXPECT_EQ(m_flow->m_nPauseCount, 1u);
    EXPECT_EQ(Man().m_nPauseCount, 0);
    m_flow->Resume();
    EXPECT_EQ(Man().m_nPauseCount, 0);
    // A match paused and left before the resume: the clock runs again at the resume.
    m_flow->m_eState = kGameFlowMatch;
    m_flow->Pause(false);
    EXPECT_EQ(Man().m_nPauseCount, 1);
    // The resume must go by whether the clock was stopped, not by the current state. Here the
    // state is no longer a match but the clock has to be released, while in the front end case
    // above there was nothing to release and the count must not drop below 0.
    m_flow->m_eState = kGameFlowToFrontEnd;
    m_flow->Resume();
    EXPECT_EQ(Man().m_nPauseCount, 0);
}

// The online transport as the tick sees it, counting its pumps.
class PumpedTransport : public NetiPhoneInternet {
public:
    void Update() override { ++m_nPumps; }
    // The two losses differ so that the text " 7:3 " also proves their order: received first, then
    // sent.
    int32_t GetNumPacketsReceivedLost() override { return 7; }
    int32_t GetNumPacketsSendLost() override { return 3; }
    const char* GetSessionState() override { return "connected to 2"; }
    int32_t m_nPumps = 0;
};

TEST_F(Flow, EachTickPumpsTheActiveTransportAndShowsItsLossesAndState)
{
    PumpedTransport transport;
    // The transport lives on this test's stack, so the instance is set back to null before the
    // function ends and before the flow could tick again.
    NetiPhoneAbstract::SetInstanceForTests(&transport);
    m_flow->Update(0);
    m_flow->Update(20);
    NetiPhoneAbstract::SetInstanceForTests(nullptr);
    EXPECT_EQ(transport.m_nPumps, 2);
    EXPECT_NE(m_flow->GetDebugText().find(" 7:3 connected to 2 ver "), std::string::npos) << m_flow->GetDebugText();
}

TEST_F(Flow, ThemeTable)
{
    const char* names[] = {"Manhattan", "Medieval", "Sport", "Construction", "Cheese", "England", "Warzone",
                           "Arctic",    "London",   "Hawaii", "Space",       "Hell",   "Jungle",  "Vidar"};
    // The result is the position in the theme table, which the steps further down use as theme
    // numbers: Sport is 2, Hell 11 and Vidar 13.
    for (int32_t i = 0; i < 14; ++i) EXPECT_EQ(GameFlow::FindTheme(names[i]), i) << names[i];
    // A theme's name and its file need not match: the entry found as "Vidar" loads the Forts
    // bundle.
    EXPECT_STREQ(GameFlow::s_Themes[13].pPath, "bundles:/FortsTheme.bdl");
    // The comparison is case sensitive, so "sport" is not found although "Sport" is.
    for (const char* unknown : {"sport", "Atlantis", ""}) EXPECT_EQ(GameFlow::FindTheme(unknown), -1) << unknown;
    EXPECT_EQ(GameFlow::FindTheme(nullptr), -1);
    // One mask for bundles and themes: no bit used twice.
    uint32_t bits = 0;
    for (const auto& b : GameFlow::s_Bundles) {
        EXPECT_EQ(bits & b.uBit, 0u) << b.pPath;
        bits |= b.uBit;
    }
    // The bits gathered from the bundles are kept for this loop, which is what catches a theme
    // that shares a bit with a bundle as well as with another theme.
    for (const auto& t : GameFlow::s_Themes) {
        EXPECT_EQ(bits & t.uBit, 0u) << t.pPath;
        bits |= t.uBit;
    }

    struct Step {
        const char* pLoad;  // null: unload the previous one
        int32_t current, previous;
    };
    // The steps run on one flow, each starting where the last one ended. Sport again changes
    // nothing, Hell moves 2 to previous, and the unload clears it. An unknown name still replaces
    // the current theme, giving -1 with 11 as previous, and loading Vidar from -1 leaves no
    // previous one.
    const Step steps[] = {
        {"Sport", 2, -1},     {"Sport", 2, -1},  {"Hell", 11, 2}, {nullptr, 11, -1},
        {"Hell", 11, -1},     {"Atlantis", -1, 11}, {nullptr, -1, -1}, {"Vidar", 13, -1},
    };
    for (const Step& s : steps) {
        if (s.pLoad) m_flow->LoadThemeBundle(s.pLoad);
        else m_flow->UnloadPreviousThemeBundle();
        EXPECT_EQ(m_flow->m_nCurrentTheme, s.current) << (s.pLoad ? s.pLoad : "unload");
        EXPECT_EQ(m_flow->m_nPreviousTheme, s.previous) << (s.pLoad ? s.pLoad : "unload");
    }
}

TEST_F(Flow, TheThemeBundlesAskedForByName)
{
    // No resource manager here: every load fails, is logged by name and sets no bit.
    m_flow->LoadThemeBundle("Construction");
    testing::internal::CaptureStdout();
    m_flow->LoadAllLandscapeBundles(false);
    const std::string out = testing::internal::GetCapturedStdout();
    std::string loads;
    // Collects the path from each log line: "Bundle " has 7 characters and the path runs up to the
    // next space. The search is case sensitive, so the "bundles:/" inside a path does not count as
    // a new line.
    for (size_t at = out.find("Bundle "); at != std::string::npos; at = out.find("Bundle ", at + 1))
        loads += out.substr(at + 7, out.find(' ', at + 7) - at - 7) + " ";
    EXPECT_EQ(loads,
              "bundles:/ManhattanTheme.bdl bundles:/MedievalTheme.bdl bundles:/SportTheme.bdl "
              "bundles:/CheeseTheme.bdl bundles:/EnglandTheme.bdl ");
    EXPECT_EQ(m_flow->m_uLoadedBundles, 0u);
    m_flow->UnloadLandscapeBundlesExceptCurrent();
    EXPECT_EQ(m_flow->m_nCurrentTheme, 3);
    EXPECT_EQ(m_flow->m_nPreviousTheme, -1);
}

TEST_F(Flow, OpenOverlaysBlockTheMatchInputUnlessARemotePlayerHasTheTurn)
{
    NetworkMan net;
    tNetPlayer local, remote;
    local.SetForTests(1, {kNetPlayerLocal});
    remote.SetForTests(2, {});
    net.SetPlayersForTests({&local, &remote});
    net.SetFlagsForTests({kNetworkMatchOpen});
    struct Case {
        uint32_t overlays;
        tNetPlayer* turn;
        uint32_t flags;
    };
    // Bit 1 is the input passed in and an open overlay adds bit 2, giving 3. That holds with
    // nobody's turn or the local player's; on the remote player's turn the flags stay 1 although
    // an overlay is open.
    const Case cases[] = {{0, nullptr, 1}, {1, nullptr, 3}, {2, &local, 3}, {1, &remote, 1}, {0, &local, 1}};
    for (const Case& c : cases) {
        m_flow->m_nOverlayCount = c.overlays;
        net.SetTurnForTests(c.turn ? c.turn->GetId() : NetworkMan::kNoOwner);
        EXPECT_EQ(m_flow->InputFlags(1), c.flags) << c.overlays;
    }
    // The front end's manager gets the input unchanged.
    m_flow->m_nOverlayCount = 1;
    net.SetTurnForTests(NetworkMan::kNoOwner);
    m_flow->m_pFrontendMan = Make("FE");
    GameLog().clear();
    m_flow->HandleInput(0, 0, 0);
    EXPECT_EQ(GameLog(), std::vector<std::string>{"FE.input 0"});
    m_flow->m_pFrontendMan = nullptr;
}

TEST_F(Flow, TheSoakRunPlaysTheChallengesInTurn)
{
    MakeStore();
    m_store->SetCheatBit(GameFlow::kSoakCheat);
    testing::internal::CaptureStdout();
    // The challenges number 35, so 37 rounds go through all of them and show the count starting
    // again with 1 and 2.
    for (uint32_t i = 0; i < 37; ++i) {
        // Putting the state back stands for the end of a match, so the next update picks the
        // following challenge without any request being posted.
        m_flow->m_eState = kGameFlowFrontEnd;
        m_flow->Update(1000);
        ASSERT_EQ(m_flow->m_eState, uint32_t{kGameFlowToMatch}) << "on to the challenge";
        ASSERT_EQ(m_flow->m_eRequest, uint32_t{kFlowRequestNone});
    }
    const std::string out = testing::internal::GetCapturedStdout();
    // Challenges 0 to 34, then 0 and 1 again: the count after each set-up.
    std::string expected;
    for (uint32_t n = 1; n <= 35; ++n) expected += "m_NumDemoGamesPlayed " + std::to_string(n) + "\n";
    expected += "m_NumDemoGamesPlayed 1\nm_NumDemoGamesPlayed 2\n";
    std::string counts;
    for (size_t at = out.find("m_NumDemoGamesPlayed"); at != std::string::npos;
         at = out.find("m_NumDemoGamesPlayed", at + 1))
        counts += out.substr(at, out.find('\n', at) - at + 1);
    EXPECT_EQ(counts, expected);
}

TEST_F(Flow, NoAttractDemoUnlessArmed)
{
    MakeStore();
    m_flow->m_uTime = 1234;
    m_store->SetAttractDemoEnabled(true);
    // The idle time is 30000 ms counted from the flow's own clock: 1234 + 30000 = 31234.
    EXPECT_EQ(m_flow->m_uDeadline, 31234u) << "enabling restarts the idle countdown";
    m_flow->m_uTime = 0;
    m_flow->m_eState = kGameFlowFrontEnd;
    m_flow->m_uDeadline = 30000;
    // The deadline is reached and the demo is enabled in the store, yet nothing starts: arming the
    // flow is a separate condition.
    m_flow->Update(30000);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowFrontEnd}) << "not armed";
    EXPECT_EQ(m_store->m_bDemoMatch, 0);
    m_flow->ArmAttractDemo(true);
    // One 20 ms tick short of the deadline. The unarmed update above must not have moved that
    // deadline, or the update at 30000 would not start the demo either.
    m_flow->Update(29980);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowFrontEnd}) << "not yet idle long enough";
    m_flow->Update(30000);
    EXPECT_EQ(m_store->m_bDemoMatch, 1);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowToMatch});
    const uint32_t teams = m_store->GetGameData()->m_Team.GetCount();
    EXPECT_GE(teams, 2u);
    EXPECT_LE(teams, 4u);
}

TEST_F(Flow, TheExtraWeaponsUnlockIsCarriedThroughTheStore)
{
    MakeStore();
    SaveStore* store = SaveStore::GetInstance();
    struct Case {
        int32_t resume;
        bool stored, unlocked;
        bool storedAfter, unlockedAfter;
    };
    // With resume at 0 the unlock flag is written to the store, so a stored true with no unlock
    // becomes false. With resume at 1 it goes the other way, and the stored value sets or clears
    // the flag. Each direction is tried with both values.
    const Case cases[] = {
        {0, true, false, false, false}, {0, false, true, true, true}, {1, true, false, true, true},
        {1, false, false, false, false},
    };
    for (const Case& c : cases) {
        store->SetBool("WDZLvC", c.stored, false);
        // Both the stored value and the flag outlast a case, so each one is set explicitly,
        // including to false.
        if (c.unlocked) m_store->SetLockFlag(GameDataMan::kLockFlagExtraWeapons);
        else m_store->ClearExtraWeaponsFlag();
        m_store->GetDebug().nLoadReplay = c.resume;
        m_flow->m_eState = kGameFlowToMatch;
        // A deadline of 0 makes the change into the match fall due in the single update at time 0,
        // where the carry takes place.
        m_flow->m_uDeadline = 0;
        m_flow->Update(0);
        EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowMatch});
        EXPECT_EQ(store->GetBool("WDZLvC"), c.storedAfter) << c.resume << c.stored << c.unlocked;
        EXPECT_EQ(m_store->GetLockFlag(GameDataMan::kLockFlagExtraWeapons), c.unlockedAfter)
            << c.resume << c.stored << c.unlocked;
        // Entering the match gave the flow child tasks. They are taken away so that the next case
        // enters its match without those of this one.
        Man().RemoveChildTasks(m_flow);
    }
    m_store->GetDebug().nLoadReplay = 0;
}

TEST_F(Flow, LeavingPumpsTheNetworkUntilItIsIdleButOnlySoLong)
{
    NetworkMan net;
    const char* names[] = {"me"};
    ASSERT_TRUE(net.AddLocalPlayers(1, names, names));
    net.SearchForGames();
    m_flow->m_eState = kGameFlowLeave;
    m_flow->m_bBusy = 1;
    // The state is already kGameFlowLeave, but while the flow is busy the network is left alone:
    // the requested search is still there.
    m_flow->Update(0);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionSearch) << "busy screens finish first";
    m_flow->m_bBusy = 0;
    testing::internal::CaptureStdout();
    // This single update runs the network's own updates in a loop until it reports idle, so the
    // session is closed by the time it returns.
    m_flow->Update(20);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(net.TestFlag(kNetworkIdle)) << "the session closed in the leave's updates";
    EXPECT_EQ(net.GetPlayerSet(), nullptr);
    EXPECT_EQ(out.find("the network did not go idle"), std::string::npos) << out;

    // A search under way shows "Disconnecting" for a second, longer than the leave waits.
    m_flow->m_eState = kGameFlowLeave;
    net.SearchForGames();
    // Two updates carry the request into a search that is really running. Such a search takes
    // longer to close than one that was just asked for, which is what the limit is tested with.
    net.TimedUpdate(0);
    net.TimedUpdate(0);
    ASSERT_EQ(net.GetState(), &NetworkMan::UpdateSearch2);
    testing::internal::CaptureStdout();
    m_flow->Update(40);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("the network did not go idle after 200 updates"), std::string::npos) << out;
    // The loop gave up after its 200 updates with the clean-up still in progress: the leave goes
    // on rather than hanging on a network that does not become idle.
    EXPECT_EQ(net.GetState(), &NetworkMan::UpdateCleanUp);
    EXPECT_EQ(net.GetCurrentMessage(), 7u);
}

TEST_F(Flow, BootWithoutBundlesGoesOnToTheFrontEnd)
{
    // Nor is there an application whose camera the front end would aim.
    ASSERT_EQ(g_pApp, nullptr);
    ASSERT_NE(AppLink::s_pfnSetCameraEye, nullptr) << "the link leads to the application";
    MakeStore();
    // Chooses where the boot leads: 1 goes to the front end, and 0, as in the tests below,
    // straight to a match.
    m_store->GetDebug().uFrontend = 1;
    // As the root task the flow is now driven by Tick instead of direct Update calls. Nothing runs
    // yet, so the state is still the boot.
    Man().SetRoot(m_flow);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowBoot});
    testing::internal::CaptureStdout();
    Tick();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Bundle bundles:/NormalSuper.bdl failed to load"), std::string::npos) << out;
    EXPECT_EQ(m_flow->m_uLoadedBundles, 0u);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowToFrontEnd});
    // Four ticks of 20 ms make 80 ms of the 100 ms wait, and the fifth reaches the deadline.
    Tick(4);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowToFrontEnd}) << "100 ms";
    Tick();
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowFrontEnd});
    EXPECT_STREQ(m_flow->GetFirstChild()->GetClass()->GetName(), "PlayerMan");
    // The front end's manager is the flow's, with the attract screen of a fresh profile on show.
    ASSERT_TRUE(m_flow->m_pFrontendMan);
    EXPECT_EQ(m_flow->m_pFrontendMan.get(), g_pFrontendMan);
    ASSERT_TRUE(g_pFrontendMan->GetCurrentScreen());
    EXPECT_STREQ(g_pFrontendMan->GetCurrentScreen()->m_Name.c_str(), "AttractScreen");
    EXPECT_FALSE(g_pFrontendMan->m_bInMatch);
}

TEST_F(Flow, ADebugStartGoesStraightIntoAMatch)
{
    MakeStore();
    m_store->GetDebug().uFrontend = 0;
    Man().SetRoot(m_flow);
    Tick();
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowToMatch});
    Tick(4);
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowToMatch}) << "100 ms";
    Tick();
    EXPECT_EQ(m_flow->m_eState, uint32_t{kGameFlowMatch});
    std::string children;
    // Walks the children in sibling order, so the comparison checks their sequence as well as
    // which ones exist.
    for (TaskObject* t = m_flow->GetFirstChild(); t; t = t->GetNextSibling())
        children += std::string(children.empty() ? "" : " ") + t->GetClass()->GetName();
    // The debug set-up has a computer team: its player sits between the replay and the pads.
    EXPECT_EQ(children, "ReplayMan AIMan PlayerMan GameLogic FrontendMan");
    // Four steps from the first child lead to the fifth, the FrontendMan at the end of the list:
    // the pointer the flow keeps is that very child.
    EXPECT_EQ(m_flow->m_pFrontendMan.get(),
              m_flow->GetFirstChild()->GetNextSibling()->GetNextSibling()->GetNextSibling()->GetNextSibling());
    EXPECT_TRUE(static_cast<FrontendMan*>(m_flow->m_pFrontendMan.get())->m_bInMatch) << "the match's own instance";
    // Six ticks have passed since the start, so both clocks at 0 show that entering the match
    // resets them.
    EXPECT_EQ(m_flow->m_uTime, 0u) << "the match clock starts at 0";
    EXPECT_EQ(Man().m_uGameTime, 0u);
}

TEST_F(Flow, AMatchOfHumanTeamsHasNoComputerPlayer)
{
    MakeStore();
    m_store->GetDebug().uFrontend = 0;
    Man().SetRoot(m_flow);
    Tick();
    ASSERT_EQ(m_flow->m_eState, uint32_t{kGameFlowToMatch});
    GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    ASSERT_TRUE(game);
    // The first tick has already set up the teams, and the match's tasks are created five ticks
    // later. The control values have to be changed in between, since they decide whether an AIMan
    // is made.
    for (uint32_t i = 0; i < game->m_Team.GetCount(); ++i) game->m_Team[i]->m_uControl = 0;
    Tick(5);
    ASSERT_EQ(m_flow->m_eState, uint32_t{kGameFlowMatch});
    std::string children;
    for (TaskObject* t = m_flow->GetFirstChild(); t; t = t->GetNextSibling())
        children += std::string(children.empty() ? "" : " ") + t->GetClass()->GetName();
    EXPECT_EQ(children, "ReplayMan PlayerMan GameLogic FrontendMan");
    // The child list alone would miss a computer player created elsewhere, so the global instance
    // is checked too.
    EXPECT_EQ(AIMan::GetInstance(), nullptr);
}

}  // namespace
