// The rating prompt hooked to the 60th frame: its bookkeeping thread, the prompt handed to
// the main thread's queue of calls and the answer stored; terminate waits for the thread
// (also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <thread>

#include "game/framework/DeviceInfo.h"
#include "game/framework/services/NetworkProbe.h"
#include "game/framework/services/Venlora.h"
#include "tests/platform/shell/ShellTest.h"

namespace {

class ShellRatingPrompt : public ShellLifeCycle {
protected:
    void SetUp() override
    {
        ShellLifeCycle::SetUp();
        delegate->pRatingProbe = &online;
    }
    void TearDown() override
    {
        Venlora::WaitForAppLaunched();
        ShellLifeCycle::TearDown();
    }
    // Counters of this version that call for the prompt at this launch: 40 days and 15
    // launches counted.
    static void PresetPromptDue(bool bDeclined = false)
    {
        UserDefaults* defaults = UserDefaults::Standard();
        defaults->Set(Venlora::kCurrentVersion, PlistValue::String(GetBundleVersion()));
        defaults->Set(Venlora::kLaunchDate, PlistValue::Real(GetSecondsSince1970() - 40 * 86400.0));
        defaults->Set(Venlora::kLaunchCount, PlistValue::Integer(15));
        defaults->Set(Venlora::kDeclinedToRate, PlistValue::Bool(bDeclined));
    }
    // Frames up to the 60th, whose launch call starts the bookkeeping; then its end.
    void RunToTheLaunchCall()
    {
        while (view->GetFrameCount() < EAGLView::kAppLaunchedFrame) Frame();
        Venlora::WaitForAppLaunched();
    }
    static uint32_t StoredLaunchCount()
    {
        // As written to disk, read back by a fresh load.
        UserDefaults::ResetStandard();
        return UserDefaults::Standard()->Get(Venlora::kLaunchCount).value_or(PlistValue()).AsUInt();
    }

    FixedNetworkProbe online{true};
    FixedNetworkProbe offline{false};
};

TEST_F(ShellRatingPrompt, TheSixtiethFrameAsksTheRatingPromptAndTheAnswerIsStored)
{
    PresetPromptDue();
    for (int i = 0; i < 58; ++i) Frame();
    ASSERT_EQ(view->GetFrameCount(), 59u);
    Venlora::WaitForAppLaunched();
    EXPECT_EQ(UserDefaults::Standard()->Get(Venlora::kLaunchCount)->AsUInt(), 15u) << "not before the 60th frame";
    RunToTheLaunchCall();
    EXPECT_TRUE(alerts.shown.empty()) << "the prompt waits for the main thread's next turn";
    Frame();
    ASSERT_EQ(alerts.shown.size(), 1u);
    // No texts loaded in this test: the text manager's stand-in words.
    EXPECT_EQ(alerts.shown[0].title, "Error: FEText.VenloraMessageTitle Missing");
    EXPECT_EQ(alerts.shown[0].message, "");
    EXPECT_EQ(alerts.shown[0].buttons,
              (std::vector<std::string>{"Error: FEText.VenloraCancelTitle Missing", "Error: FEText.VenloraRateTitle Missing",
                                        "Error: FEText.VenloraRateLaterTitle Missing"}));
    alerts.answers[0](0);  // cancel: never again for this version
    alerts.answers.clear();
    EXPECT_TRUE(UserDefaults::Standard()->Get(Venlora::kDeclinedToRate)->AsBool());
    EXPECT_EQ(StoredLaunchCount(), 16u);
    // Once per run: no second launch call.
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(StoredLaunchCount(), 16u);
}

TEST_F(ShellRatingPrompt, WithoutANetworkThePromptStaysAwayButTheLaunchCounts)
{
    PresetPromptDue();
    delegate->pRatingProbe = &offline;
    RunToTheLaunchCall();
    Frame();
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(StoredLaunchCount(), 16u);
}

TEST_F(ShellRatingPrompt, TerminateRightAfterTheLaunchCallWaitsForTheBookkeeping)
{
    PresetPromptDue(true);
    while (view->GetFrameCount() < EAGLView::kAppLaunchedFrame) Frame();
    delegate->applicationWillTerminate();
    // The counters are on disk when terminate returns: the thread was waited for.
    EXPECT_EQ(StoredLaunchCount(), 16u);
}

TEST_F(ShellRatingPrompt, MainThreadCallsRunInOrderAtTheNextTurnEvenWithTheTimersStopped)
{
    std::vector<int> ran;
    std::thread other([&] {
        view->PerformOnMainThread([&] { ran.push_back(1); });
        view->PerformOnMainThread([&] {
            ran.push_back(2);
            view->PerformOnMainThread([&] { ran.push_back(3); });  // the turn after
        });
    });
    other.join();
    EXPECT_TRUE(ran.empty());
    view->stopTimer();
    const uint32_t frames = view->GetFrameCount();
    view->AdvanceTimers(32);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    view->AdvanceTimers(32);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(view->GetFrameCount(), frames);
}

}  // namespace
