// What the delegate starts at launch beside the frames: the analytics and engagement sessions
// with the remote configuration, the report of an uncaught exception; the view controller's
// alerts and the Linux network test.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "game/framework/services/AnalyticsEventFile.h"
#include "game/framework/services/NetworkProbe.h"
#include "platform/shell/InterfaceNetworkProbe.h"
#include "platform/shell/ShellSettings.h"
#include "src/core/storage/XFileFolders.h"
#include "tests/platform/shell/ShellTest.h"

namespace {

// Checks what a launch sets going by reading the traces it leaves: the engagement client's calls,
// the analytics event file, the remote configuration and the alerts shown. The fixture has already
// launched the delegate, so the first expectations of a test describe that launch. The
// configuration is read during launch, so a changed file counts only after another launch. The
// network probe's test at the end needs no delegate and uses plain `TEST`.
TEST_F(ShellLifeCycle, LaunchStartsTheSessionsAndReadsTheRemoteConfiguration)
{
    EXPECT_EQ(delegate->engagement.calls, (std::vector<std::string>{std::string("start ") + ShellSettings::kEngagementGameKey}));
    EXPECT_EQ(StorageTestFolders::ReadFile(AnalyticsEventFile::GetPath()), "{\"type\":\"startSession\"}\n");
    EXPECT_FALSE(IsRemoteConfigReceived());  // no configuration file
    EXPECT_FALSE(GetRemoteConfigBool(kShowBrastowUpsell, false));
    // Must be written before the launch call below, which is what reads it.
    StorageTestFolders::WriteFile(GetWritableFolder() + "/" + RemoteConfigFile::kFileName,
                                  R"({"ShowBrastowUpsell": true, "BrastowAppStoreURL": "https://example.com/app"})");
    delegate->applicationDidFinishLaunching();  // a new run
    EXPECT_TRUE(IsRemoteConfigReceived());
    // The fallback is false, as in the check before the file existed, so true can only come from
    // the file.
    EXPECT_TRUE(GetRemoteConfigBool(kShowBrastowUpsell, false));
    EXPECT_EQ(GetRemoteConfigString(kBrastowAppStoreURL, ""), "https://example.com/app");
}

TEST_F(ShellLifeCycle, AnUncaughtExceptionIsReportedToTheEngagementClient)
{
    ReportUncaughtException("bad_alloc");
    // Only the newest entry is compared, because the launch's start call is already in the list.
    EXPECT_EQ(delegate->engagement.calls.back(), "exception bad_alloc");
    ShowAdNotifications();
    EXPECT_EQ(delegate->engagement.calls.back(), "show notifications");
}

// An exception that leaves a thread's function ends the program through the handler.
void ThrowOutOfAThread()
{
    // An exception leaving a thread's function goes to `std::terminate`, which runs the installed
    // handler. The join keeps the thread object alive until then; destroying it unjoined would
    // also terminate, but without this exception to report.
    std::thread([] { throw std::runtime_error("the landscape ran out of pixels"); }).join();
}

TEST_F(ShellLifeCycle, TheLaunchInstallsTheUncaughtExceptionReport)
{
    // In this style the child process runs the test binary afresh up to the death statement, so
    // the fixture's launch installs the handler there too. A bare fork would carry over only the
    // calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the logic thread is running
    EXPECT_DEATH(ThrowOutOfAThread(), "Uncaught exception: the landscape ran out of pixels");
}

TEST_F(ShellLifeCycle, TheViewControllersAlerts)
{
    PellumsViewController& controller = delegate->pellumsViewController;
    controller.showAlertWithTitle("No connection");
    controller.showGameCenterAlertWithMessage("FEText.Anything");
    controller.achievementMetadataRetreived(true, "Sharpshooter", "Hit three in a row", "");
    // Failure is reported by the flag here and by the error text in the next call, where the flag
    // says success; both lead to the same error alert.
    controller.achievementMetadataRetreived(false, "", "", "");
    controller.achievementMetadataRetreived(true, "Sharpshooter", "Hit three in a row", "timed out");
    controller.processGameCenterAuth("");  // signed in: logged only
    controller.processGameCenterAuth("The player cancelled");
    // The first five calls alert at once. The sixth alert is queued for the main thread, and the
    // frame below runs it.
    EXPECT_EQ(alerts.shown.size(), 5u) << "the sign-in error waits for the main thread's next turn";
    Frame();
    struct Expected {
        const char* title;
        const char* message;
    };
    // Without the text manager the game service's title is a blank.
    const Expected expected[] = {{" ", "No connection"},
                                 {" ", ""},
                                 {"Sharpshooter", "Congratulation you have earned Achievement Hit three in a row"},
                                 {"Achievement Earned", "Error in Achievement Earned"},
                                 {"Achievement Earned", "Error in Achievement Earned"},
                                 {" ", "The player cancelled"}};
    // Fatal on failure, because the loop indexes the alerts by the size of the expected list.
    ASSERT_EQ(alerts.shown.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(alerts.shown[i].title, expected[i].title) << i;
        EXPECT_EQ(alerts.shown[i].message, expected[i].message) << i;
        EXPECT_EQ(alerts.shown[i].buttons, std::vector<std::string>{"OK"}) << i;
    }
}

TEST(InterfaceNetworkProbe, ReachabilityFromTheInterfacesAndNoConnectionMade)
{
    InterfaceNetworkProbe probe;
    // All bits are set beforehand, so a probe that leaves the variable alone, or only adds bits to
    // it, fails the mask check below.
    uint32_t flags = 0xFFFFFFFFu;
    ASSERT_TRUE(probe.ReadReachabilityFlags(&flags));
    EXPECT_EQ(flags & ~NetworkProbe::kReachable, 0u);  // reachable or not; never a connection required
    // The accepted addresses have an http or https scheme and a host; another scheme, a missing
    // host or a space in the host is refused.
    const std::pair<const char*, bool> addresses[] = {{"https://www.example.com/", true},
                                                      {"http://example.com", true},
                                                      {"", false},
                                                      {"file:///etc/passwd", false},
                                                      {"https://", false},
                                                      {"https://exa mple.com/", false}};
    for (auto [address, startable] : addresses) EXPECT_EQ(probe.StartConnection(address, 20.0), startable) << address;
    // The same address was accepted with 20.0 above, so it is the zero that refuses it.
    EXPECT_FALSE(probe.StartConnection("https://www.example.com/", 0.0));
}

}  // namespace
