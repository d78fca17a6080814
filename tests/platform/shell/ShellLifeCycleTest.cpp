// The delegate's life cycle against the stand-ins of what it calls: resign, become active and
// terminate; the advertising client's veto and the advert operations.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/PauseScreen.h"
#include "game/app/GameFlow.h"
#include "game/data/logic/TurnLogic.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "net/transport/NetiPhoneInternet.h"
#include "net/transport/NetiPhoneInternetImpl.h"
#include "net/NetworkMan.h"
#include "platform/shell/PellumsiPhonePSNAppDelegate.h"
#include "platform/shell/ShellSettings.h"
#include "tests/game/audio/FakeAudioDevice.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "tests/platform/shell/ShellTest.h"

namespace {

// Calls the delegate's life-cycle callbacks directly and reads the results from what they touch:
// the front end's screen stack, the transport, the store's file, the view's frame counters and the
// advert client's list of calls. The fixture hands over a delegate that is already launched and
// active, so the lists hold entries before a test begins. Managers such as `FrontendMan`,
// `GameFlow` and `NetworkMan` are local objects that are never passed to the delegate; it finds
// them while they exist, so their scope is part of each test's set-up.
TEST_F(ShellLifeCycle, ResignPausesOnlyARunningTurnWithNothingOverIt)
{
    FrontendMan frontend;
    struct Case {
        uint32_t flowState;
        uint32_t overlays;
        bool turnLogic;
        int32_t turnState;
        bool asyncMatch;
        bool pauseScreen;
        bool pauses;
    };
    // The first row is the one that pauses: match state, no overlay, turn state 7, no async match,
    // no pause screen. The other rows each break one of these conditions, so a failing row points
    // at the check that was lost. In the row without turn logic the turn state 0 is not used.
    const Case cases[] = {
        {kGameFlowMatch, 0, true, 7, false, false, true},    {kGameFlowMatch, 0, true, 14, false, false, false},
        {kGameFlowMatch, 0, true, 15, false, false, false},  {kGameFlowMatch, 1, true, 7, false, false, false},
        {kGameFlowMatch, 0, false, 0, false, false, false},  {kGameFlowMatch, 0, true, 7, true, false, false},
        {kGameFlowMatch, 0, true, 7, false, true, false},    {kGameFlowToMatch, 0, true, 7, false, false, false},
        {kGameFlowLeave, 0, true, 7, false, false, false},
    };
    // Each pause pushes the pause screen's record.
    for (const Case& c : cases) {
        // The record pushed by an earlier row's pause would otherwise still be on the stack.
        frontend.ClearScreenStack();
        std::optional<PauseScreen> pause;  // a pause screen already up
        if (c.pauseScreen) pause.emplace();
        // Counted after the optional pause screen is built, so that whatever its construction adds
        // is not taken for a pause made by the resign.
        const uint32_t before = frontend.GetScreenCount();
        {
            // The flow, the turn and the async match live only within these braces. They are gone,
            // in reverse order, before the delegate becomes active again, so no row leaves its
            // match behind for the next.
            GameFlow flow;
            flow.m_eState = c.flowState;
            flow.m_nOverlayCount = c.overlays;
            std::unique_ptr<TurnLogic> turn = c.turnLogic ? std::make_unique<TurnLogic>() : nullptr;
            if (turn) turn->m_State.uState = static_cast<uint32_t>(c.turnState);
            std::optional<AsyncMatchScope> async;
            if (c.asyncMatch) async.emplace().PlayAsActive(true);
            delegate->applicationWillResignActive();
        }
        EXPECT_EQ(frontend.GetScreenCount() - before, c.pauses ? 1u : 0u)
            << "state " << c.flowState << " overlays " << c.overlays << " turn " << c.turnState;
        // Pairs with the resign above, so that the next row resigns from the active state again.
        delegate->applicationDidBecomeActive();
    }
    // No game flow at all pauses nothing either.
    frontend.ClearScreenStack();
    // The last row's flow was destroyed with its block, so this resign finds none.
    delegate->applicationWillResignActive();
    EXPECT_EQ(frontend.GetScreenCount(), 0u);
}

TEST_F(ShellLifeCycle, ResignSleepsTheSocketWritesTheStoreAndStopsTheTimers)
{
    NetiPhoneInternet transport;
    NetiPhoneInternetImpl& internet = *transport.GetImpl();
    NetworkMan network;
    // In a session, so that becoming active again ends it with message 24.
    network.SetFlagsForTests({kNetworkMatchOpen});
    // Only set in memory here. The test never asks for a save, so finding the key in the file
    // below shows that the resign wrote it.
    SaveStore::GetInstance()->SetUInt("Probe", 7);
    delegate->applicationWillResignActive();
    EXPECT_TRUE(internet.IsGoneToSleep());
    EXPECT_FALSE(internet.IsSocketConnected());
    EXPECT_NE(StorageTestFolders::ReadFile(SaveStore::GetInstance()->GetPath()).find("Probe"), std::string::npos);
    EXPECT_FALSE(view->IsTimerRunning());
    EXPECT_TRUE(delegate->bLostControl);
    // Taken after the resign; the 1000 ms that follow are far more than the 32 ms frame period, so
    // running timers would change the count.
    const uint32_t frames = view->GetFrameCount();
    view->AdvanceTimers(1000);
    EXPECT_EQ(view->GetFrameCount(), frames);  // no frames while inactive
    // Back: the socket wakes, the network manager recovers, the timers run again.
    delegate->applicationDidBecomeActive();
    EXPECT_FALSE(internet.IsGoneToSleep());
    EXPECT_EQ(network.GetCurrentMessage(), 24u);
    EXPECT_FALSE(delegate->bLostControl);
    EXPECT_TRUE(view->IsTimerRunning());
    // One full period after the restart gives exactly one frame; the time that passed while
    // inactive is not made up.
    view->AdvanceTimers(32);
    EXPECT_EQ(view->GetFrameCount(), frames + 1);
    // The frame queued an update on the logic thread. It has to end before the network manager and
    // the transport go out of scope.
    view->WaitForLogic();
}

TEST_F(ShellLifeCycle, BecomingActiveCachesTheAdvertsInOrder)
{
    // The calls were made by the fixture's activation. The whole list is compared, so an extra,
    // missing or reordered call fails: the start first, then six interstitial locations, then the
    // more apps page.
    const std::vector<std::string> expected = {std::string("start ") + ShellSettings::kAdvertAppId + " " +
                                                   ShellSettings::kAdvertAppSignature,
                                               "cache Default",
                                               "cache Startup",
                                               "cache Level Complete",
                                               "cache PostMultiplayer",
                                               "cache IAP Store",
                                               "cache Level Start",
                                               "cache more apps Home Screen"};
    EXPECT_EQ(delegate->adverts.calls, expected);
    EXPECT_FALSE(delegate->adverts.bFirstSessionInterstitials);
}

TEST_F(ShellLifeCycle, TerminateStopsEverythingBeforeTheEngineGoes)
{
    // The profile's save goes on the front end's stack.
    FrontendMan frontend;
    // A device that knows whether it is current: deactivating the audio suspends it.
    auto device = std::make_unique<FakeAudioDevice>();
    // The player takes over the device below, so this plain pointer is valid only as long as the
    // player keeps it.
    FakeAudioDevice* fake = device.get();
    OpenALSoundPlayer* player = OpenALSoundPlayer::GetInstance();
    player->SetDevice(std::move(device));
    player->Init();
    SaveStore::GetInstance()->SetUInt("Written", 1);
    // Lets the queued logic update finish, so that terminate begins with the logic thread idle.
    view->WaitForLogic();
    delegate->applicationWillTerminate();
    // Fatal on failure, because the next line reads through the result.
    ASSERT_TRUE(frontend.GetTopScreen());
    EXPECT_EQ(frontend.GetTopScreen()->name, "AutoSaveScreen");
    EXPECT_FALSE(fake->m_bCurrent) << "the audio was deactivated";
    EXPECT_NE(StorageTestFolders::ReadFile(SaveStore::GetInstance()->GetPath()).find("Written"), std::string::npos);
    EXPECT_FALSE(view->IsTimerRunning());
    // Read after terminate. A direct draw and the timers are then both tried, and neither may add
    // a frame or an update.
    const uint32_t frames = view->GetFrameCount(), updates = view->GetLogicUpdateCount();
    view->drawView();
    view->AdvanceTimers(1000);
    EXPECT_EQ(view->GetFrameCount(), frames);
    EXPECT_EQ(view->GetLogicUpdateCount(), updates);
}

TEST_F(ShellLifeCycle, TheVetoKeepsAdvertsOutOfMatches)
{
    // Has to come before the flow below is built, since the veto finds the flow as soon as it
    // exists.
    EXPECT_TRUE(MatchAllowsAdverts());  // no game flow yet
    GameFlow flow;
    struct Case {
        uint32_t state;
        uint32_t request;
        bool allowed;
    };
    // Either the state or the request can veto. State 3 allows adverts by itself, yet with a
    // request to enter or leave a match it refuses them, while requests 1 and 3 change nothing.
    const Case cases[] = {{0, kFlowRequestNone, true},          {3, kFlowRequestNone, true},
                          {kGameFlowToMatch, kFlowRequestNone, false}, {kGameFlowMatch, kFlowRequestNone, false},
                          {6, kFlowRequestNone, true},          {kGameFlowLeave, kFlowRequestNone, false},
                          {3, kFlowRequestToMatch, false},      {3, kFlowRequestLeave, false},
                          {3, 1, true},                         {3, 3, true}};
    for (const Case& c : cases) {
        flow.m_eState = c.state;
        flow.m_eRequest = c.request;
        EXPECT_EQ(delegate->shouldDisplayInterstitial("Default"), c.allowed) << c.state << " " << c.request;
        EXPECT_EQ(delegate->shouldDisplayMoreApps("Home Screen"), c.allowed);
        EXPECT_EQ(delegate->shouldDisplayLoadingViewForMoreApps(), c.allowed);
    }
}

TEST_F(ShellLifeCycle, TheClientAsksTheVetoBeforeItShowsAnything)
{
    AdvertClient& ads = delegate->adverts;
    GameFlow flow;
    flow.m_eState = kGameFlowMatch;
    // Drops the caching calls left by the activation, so the list shows only what follows.
    ads.calls.clear();
    // Kind 3 is the "Level Start" location. A vetoed interstitial returns false, whereas the more
    // apps call below still returns 1, so that result does not prove that a page was displayed.
    EXPECT_FALSE(ShowInterstitialAd(3));
    EXPECT_EQ(ShowMoreApps(), 1);  // asked for: the client keeps it from the match
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"vetoed Level Start", "vetoed more apps Home Screen"}));
    EXPECT_TRUE(ads.HasCachedInterstitial("Level Start")) << "kept for later";
    flow.m_eState = 3;  // the front end
    ads.calls.clear();
    EXPECT_TRUE(ShowInterstitialAd(3));
    EXPECT_EQ(ShowMoreApps(), 1);
    // Each display uses up the cached item, so a new one is requested right after it.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"show Level Start", "cache Level Start", "show more apps Home Screen",
                                                   "cache more apps Home Screen"}));
}

TEST_F(ShellLifeCycle, InterstitialsByKindFallBackToTheDefaultLocation)
{
    // Kinds 1 to 5 have their own location; values outside that range, such as 0, 6 and -1, get
    // the default one.
    const std::pair<int, const char*> kinds[] = {{1, "Startup"},  {2, "IAP Store"},      {3, "Level Start"},
                                                 {4, "PostMultiplayer"}, {5, "Level Complete"}, {0, "Default"},
                                                 {6, "Default"},  {-1, "Default"}};
    for (auto [kind, location] : kinds) EXPECT_STREQ(InterstitialLocation(kind), location) << kind;
    AdvertClient& ads = delegate->adverts;
    ads.calls.clear();
    EXPECT_TRUE(ShowInterstitialAd(1));  // cached at activation; closed, and the next one cached
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"show Startup", "cache Startup"}));
    ads.calls.clear();
    // From here a cache request is recorded but fills nothing, which keeps an emptied location
    // empty.
    ads.bCachesOnRequest = false;
    ads.interstitials.erase("Startup");
    EXPECT_TRUE(ShowInterstitialAd(1));  // not cached now: the default one instead
    // Startup is missing, so it is requested and the cached default is shown instead. The
    // default's replacement never arrives, which leaves both locations empty for the next call.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"cache Startup", "show Default", "cache Default"}));
    ads.calls.clear();
    EXPECT_FALSE(ShowInterstitialAd(1));  // neither
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"cache Startup", "cache Default"}));
    EXPECT_EQ(ShowMoreApps(), 1);
    // With no page cached the call returns 0, unlike the vetoed case, where a cached page gave 1.
    ads.moreApps.clear();
    EXPECT_EQ(HasMoreAppsCached(), 0);
    EXPECT_EQ(ShowMoreApps(), 0);
    // Requests fill the cache again, at once, so the page is there on the next line.
    ads.bCachesOnRequest = true;
    CacheMoreApps();
    EXPECT_EQ(HasMoreAppsCached(), 1);
}

}  // namespace
