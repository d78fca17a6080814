// The rating prompt's bookkeeping on its own thread, handing the prompt to the main thread
// (also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "game/framework/services/NetworkProbe.h"
#include "game/framework/services/UserDefaults.h"
#include "game/framework/services/Venlora.h"
#include "tests/support/StorageTestFolders.h"

namespace {

// QueueOnMainThread may be called from the bookkeeping thread, so queued changes hands under the
// lock. ShowAlert takes no lock: title and delegate belong to the thread that runs the queued
// call, which here is the test's own.
class ThreadHost : public VenloraHost {
public:
    double Now() override { return 1798329600.0; }
    void QueueOnMainThread(std::function<void()> fn) override
    {
        std::lock_guard<std::mutex> hold(lock);
        queued = std::move(fn);
        changed.notify_all();
    }
    void ShowAlert(const VenloraAlert& alert, std::shared_ptr<Venlora> pDelegate) override
    {
        title = alert.title;
        delegate = std::move(pDelegate);
    }
    std::mutex lock;
    std::condition_variable changed;
    std::function<void()> queued;
    std::string title;
    std::shared_ptr<Venlora> delegate;
};

TEST(VenloraThreads, AppLaunchedQueuesThePromptForTheMainThread)
{
    static ThreadHost s_host;  // outlives the bookkeeping thread
    static FixedNetworkProbe s_online(true);
    StorageTestFolders folders;
    UserDefaults::ResetStandard();
    // The launch date lies 40 days (40 * 86400 seconds) before the host's fixed Now(). The stored
    // count of 15 becomes 16 with this launch, which the end of the test checks.
    const PlistDict counters = {{Venlora::kCurrentVersion, PlistValue::String("2.0")},
                                {Venlora::kLaunchDate, PlistValue::Real(1798329600.0 - 40 * 86400.0)},
                                {Venlora::kLaunchCount, PlistValue::Integer(15)}};
    std::string text;
    ASSERT_EQ(WritePropertyList(counters, &text), S_OK);
    StorageTestFolders::WriteFile(folders.Writable() + "/UserDefaults.plist", text);

    VenloraServices services;
    services.pHost = &s_host;
    services.pProbe = &s_online;
    services.settings = {"2.0", "store.example.com", 1, "https://probe.example.com/"};
    Venlora::appLaunched(services);
    std::function<void()> showPrompt;
    {
        std::unique_lock<std::mutex> hold(s_host.lock);
        // The predicate is tested before sleeping, so a notification sent ahead of this wait is
        // not lost. After 20 seconds the test fails instead of hanging.
        ASSERT_TRUE(s_host.changed.wait_for(hold, std::chrono::seconds(20), [] { return bool(s_host.queued); }));
        // Moved out under the lock but called after its release: the mutex is not recursive, so a
        // call that queued again would otherwise block on itself.
        showPrompt = std::move(s_host.queued);
    }
    showPrompt();
    showPrompt = nullptr;
    EXPECT_EQ(s_host.title, "Error: FEText.VenloraMessageTitle Missing");
    Venlora::WaitForAppLaunched();
    Venlora::WaitForAppLaunched();  // once joined, nothing is left to wait for
    // Taken out of the static host, which would otherwise keep the delegate alive after the test.
    std::shared_ptr<Venlora> pDelegate = std::move(s_host.delegate);
    pDelegate->clickedButtonAtIndex(2);
    EXPECT_EQ(UserDefaults::Standard()->Get(Venlora::kLaunchCount)->uValue, 16u);
    pDelegate.reset();
    UserDefaults::ResetStandard();
}

}  // namespace
