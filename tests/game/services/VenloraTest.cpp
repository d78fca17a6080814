/*
 * Tests when the rating prompt appears, what its buttons do and how the network check answers,
 * with clock, main-thread queue, alerts and connection all faked. Launch() plays one run of the
 * program: it drops the loaded defaults, lets Venlora count the launch in UserDefaults.plist and
 * runs what was queued on the host. A prompt then ends up in the host's alerts together with its
 * delegate, through which Answer() presses a button. The plist file is the only thing carried from
 * one launch to the next, so tests set it up beforehand and read it back afterwards.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "game/framework/services/NetworkProbe.h"
#include "game/framework/services/UserDefaults.h"
#include "game/framework/services/Venlora.h"
#include "tests/game/services/RecordingUrlOpener.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestEngine.h"

namespace {

constexpr double kDay = 86400.0;
constexpr double kNow = 1798329600.0;  // 2026-12-27 00:00:00 UTC

class FakeHost : public VenloraHost {
public:
    double Now() override { return now; }
    void QueueOnMainThread(std::function<void()> fn) override
    {
        std::lock_guard<std::mutex> hold(lock);
        queued.push_back(std::move(fn));
        changed.notify_all();
    }
    // Holding the delegate keeps the Venlora object alive until the button is pressed, as Launch()
    // itself lets go of it at once.
    void ShowAlert(const VenloraAlert& alert, std::shared_ptr<Venlora> pDelegate) override
    {
        alerts.push_back(alert);
        delegate = std::move(pDelegate);
    }
    // Runs what was queued; how many.
    size_t RunQueued()
    {
        // The functions are taken out under the lock but run without it. One that queues another
        // would otherwise lock the same mutex twice; its addition waits for the next call.
        std::vector<std::function<void()>> run;
        {
            std::lock_guard<std::mutex> hold(lock);
            run.swap(queued);
        }
        for (auto& fn : run) fn();
        return run.size();
    }
    // Needs a prompt that has been shown and not yet answered, since each alert's delegate is used
    // up by one answer.
    void Answer(int button)
    {
        auto pDelegate = std::move(delegate);
        pDelegate->clickedButtonAtIndex(button);
    }

    double now = kNow;
    // Guards only the queue; the alerts, the delegate and the time are used without it.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::function<void()>> queued;
    std::vector<VenloraAlert> alerts;
    std::shared_ptr<Venlora> delegate;
};

class FakeProbe : public NetworkProbe {
public:
    // Fills in the flags even when it reports failure, so a caller that ignored the result would
    // take the host for reachable.
    bool ReadReachabilityFlags(uint32_t* pFlags) override
    {
        *pFlags = flags;
        return bReadable;
    }
    bool StartConnection(const std::string& address, double timeoutSeconds) override
    {
        // Recorded before the answer is given, so attempts that are set to fail are kept as well.
        addresses.push_back(address);
        timeouts.push_back(timeoutSeconds);
        return bConnects;
    }
    bool bReadable = true;
    bool bConnects = true;
    uint32_t flags = kReachable;
    std::vector<std::string> addresses;
    std::vector<double> timeouts;
};

class VenloraTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_pFolders = std::make_unique<StorageTestFolders>();
        // Follows the making of the folders, so that the defaults are next loaded from this test's
        // file and not kept from an earlier test.
        UserDefaults::ResetStandard();
    }
    void TearDown() override
    {
        UserDefaults::ResetStandard();
        m_pFolders.reset();
        EngineTest::TearDown();
    }
    std::string DefaultsPath() const { return m_pFolders->Writable() + "/UserDefaults.plist"; }
    void WriteDefaults(const PlistDict& dict)
    {
        std::string text;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(WritePropertyList(dict, &text), S_OK);
        StorageTestFolders::WriteFile(DefaultsPath(), text);
    }
    // The file as it is on disk.
    PlistDict ReadDefaults()
    {
        const std::string text = StorageTestFolders::ReadFile(DefaultsPath());
        PlistDict dict;
        // Fails the test when the file does not parse, so the checks on the counters cannot pass
        // on an unreadable file.
        EXPECT_EQ(ReadPropertyList(text.data(), text.size(), &dict), S_OK);
        return dict;
    }
    // Points at the fixture's own fakes, so a Venlora built from it must not be used after the
    // fixture is gone. The version is taken at the time of the call: changing m_version affects
    // the next launch.
    VenloraServices Services()
    {
        VenloraServices services;
        services.pHost = &m_host;
        services.pProbe = &m_probe;
        services.settings = {m_version, "store.example.com", 123456789, "https://probe.example.com/"};
        return services;
    }
    // One run's launch from the file on disk; whether the prompt was queued.
    bool Launch(double now)
    {
        // Makes the launch start from what is on disk, as a new process would.
        UserDefaults::ResetStandard();
        m_host.now = now;
        std::make_shared<Venlora>(Services())->_appLaunched();
        // There is no waiting here: a prompt counts only if it is already queued when _appLaunched
        // returns.
        return m_host.RunQueued() > 0;
    }

    std::unique_ptr<StorageTestFolders> m_pFolders;
    std::string m_version = "2.0";
    FakeHost m_host;
    FakeProbe m_probe;
};

PlistDict Counters(const char* pVersion, double date, uint32_t count, bool bDeclined, bool bRated)
{
    return {{Venlora::kCurrentVersion, PlistValue::String(pVersion)},
            {Venlora::kLaunchDate, PlistValue::Real(date)},
            {Venlora::kLaunchCount, PlistValue::Integer(count)},
            {Venlora::kDeclinedToRate, PlistValue::Bool(bDeclined)},
            {Venlora::kRatedCurrentVersion, PlistValue::Bool(bRated)}};
}

TEST_F(VenloraTest, DecisionTable)
{
    struct Case {
        const char* pName;
        const char* pFile;  // null: no file; "" : the counters below
        PlistDict before;
        bool bOnline;
        bool bPrompt;
        uint32_t countAfter;
        double dateAfter;
    };
    // The launch is counted first and then judged. With 14 stored it becomes 15 and no prompt
    // comes; with 15 stored it becomes 16 and one does. The age must be more than 30 days, so
    // exactly 30 gives none and one second more is enough. Launches are counted even when the
    // prompt is declined, rated or held back by the network. A changed version starts again at 1
    // with today's date, and an unset date becomes today's, which makes the age zero.
    const Case cases[] = {
        {"first launch", nullptr, {}, true, false, 1, kNow},
        {"unreadable defaults", "<plist><dict><key>x", {}, true, false, 1, kNow},
        {"14 at 40 days", "", Counters("2.0", kNow - 40 * kDay, 14, false, false), true, false, 15, kNow - 40 * kDay},
        {"15 at 40 days", "", Counters("2.0", kNow - 40 * kDay, 15, false, false), true, true, 16, kNow - 40 * kDay},
        {"exactly 30 days", "", Counters("2.0", kNow - 30 * kDay, 15, false, false), true, false, 16, kNow - 30 * kDay},
        {"30 days and a second", "", Counters("2.0", kNow - 30 * kDay - 1, 15, false, false), true, true, 16,
         kNow - 30 * kDay - 1},
        {"declined", "", Counters("2.0", kNow - 40 * kDay, 20, true, false), true, false, 21, kNow - 40 * kDay},
        {"rated", "", Counters("2.0", kNow - 40 * kDay, 20, false, true), true, false, 21, kNow - 40 * kDay},
        {"version change", "", Counters("1.9", kNow - 90 * kDay, 40, true, true), true, false, 1, kNow},
        {"no network", "", Counters("2.0", kNow - 40 * kDay, 15, false, false), false, false, 16, kNow - 40 * kDay},
        {"date not set", "", Counters("2.0", 0, 15, false, false), true, false, 16, kNow},
        // Counters another program wrote: a negative count is none (never 4294967291 + 1), a
        // date no clock gives is not set, and the largest count does not wrap round.
        {"a negative count", "<plist><dict><key>kVenloraCurrentVersion</key><string>2.0</string>"
         "<key>kVenloraLaunchDate</key><real>1.0</real><key>kVenloraLaunchCount</key><integer>-5</integer></dict></plist>",
         {}, true, false, 1, 1.0},
        {"a date that is no number", "<plist><dict><key>kVenloraCurrentVersion</key><string>2.0</string>"
         "<key>kVenloraLaunchDate</key><real>nan</real><key>kVenloraLaunchCount</key><integer>20</integer></dict></plist>",
         {}, true, false, 21, kNow},
        {"an infinite date", "<plist><dict><key>kVenloraCurrentVersion</key><string>2.0</string>"
         "<key>kVenloraLaunchDate</key><real>-inf</real><key>kVenloraLaunchCount</key><integer>20</integer></dict></plist>",
         {}, true, false, 21, kNow},
        {"the largest count", "", Counters("2.0", kNow - 40 * kDay, 0x7FFFFFFF, false, false), true, true, 0x7FFFFFFF,
         kNow - 40 * kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        std::filesystem::remove(DefaultsPath());
        // Written as raw text, so a case can hold what Counters() cannot build, such as a count of
        // -5.
        if (c.pFile && *c.pFile) StorageTestFolders::WriteFile(DefaultsPath(), c.pFile);
        if (c.pFile && !*c.pFile) WriteDefaults(c.before);
        m_probe.bConnects = c.bOnline;
        EXPECT_EQ(Launch(kNow), c.bPrompt);
        PlistDict after = ReadDefaults();
        EXPECT_EQ(after[Venlora::kCurrentVersion].strValue, "2.0");
        // The kinds are checked too: reading uValue or dValue alone would not show a counter
        // stored as another kind.
        EXPECT_EQ(after[Venlora::kLaunchCount].eKind, PlistValue::kInteger);
        EXPECT_EQ(after[Venlora::kLaunchCount].uValue, c.countAfter);
        EXPECT_EQ(after[Venlora::kLaunchDate].eKind, PlistValue::kReal);
        EXPECT_EQ(after[Venlora::kLaunchDate].dValue, c.dateAfter);
        // Both flags were true under 1.9, so this shows that the new version clears the earlier
        // answers.
        if (std::string(c.pName) == "version change") {
            EXPECT_FALSE(after[Venlora::kDeclinedToRate].bValue);
            EXPECT_FALSE(after[Venlora::kRatedCurrentVersion].bValue);
        }
    }
}

TEST_F(VenloraTest, UserDefaultsThatDoNotParseAreKeptAside)
{
    const std::string damaged = "<plist><dict><key>kVenloraLaunchCount</key>";
    StorageTestFolders::WriteFile(DefaultsPath(), damaged);
    DebugCapture capture;
    // Whether a prompt came does not matter here; the launch only makes the defaults load and be
    // saved.
    Launch(kNow);
    EXPECT_NE(capture.Text().find("cannot be read (it is a file that does not parse): moved to " + DefaultsPath() +
                                  ".unreadable-"),
              std::string::npos)
        << capture.Text();
    std::string aside;
    // The new name is known only up to "unreadable-", so the file is looked for by that beginning.
    for (const auto& e : std::filesystem::directory_iterator(m_pFolders->Writable()))
        if (e.path().filename().string().rfind("UserDefaults.plist.unreadable-", 0) == 0) aside = e.path().string();
    EXPECT_EQ(StorageTestFolders::ReadFile(aside), damaged) << "nothing of it is lost";
    // The count starts from nothing, so this launch is the first.
    EXPECT_EQ(ReadDefaults()[Venlora::kLaunchCount].uValue, 1u) << "a fresh file in its place";
}

TEST_F(VenloraTest, NetworkTest)
{
    struct Case {
        bool bReadable;
        uint32_t flags;
        bool bConnects;
        bool bAnswer;
    };
    // Being online takes readable flags, a usable route and a connection that starts. Reachable is
    // a route unless a connection is still required; a transient connection is one even with that
    // flag set and kReachable clear.
    const Case cases[] = {
        {false, NetworkProbe::kReachable, true, false},
        {true, 0, true, false},
        {true, NetworkProbe::kReachable, true, true},
        {true, NetworkProbe::kReachable | NetworkProbe::kConnectionRequired, true, false},
        {true, NetworkProbe::kTransientConnection | NetworkProbe::kConnectionRequired, true, true},
        {true, NetworkProbe::kReachable, false, false},
    };
    for (const Case& c : cases) {
        m_probe.bReadable = c.bReadable;
        m_probe.flags = c.flags;
        m_probe.bConnects = c.bConnects;
        DebugCapture log;
        // The object lives on the stack here, so the network check must work without a shared
        // owner.
        EXPECT_EQ(Venlora(Services()).connectedToNetwork(), c.bAnswer);
        const bool bLogged = log.Text().find("Error. Could not recover network reachability flags") != std::string::npos;
        EXPECT_EQ(bLogged, !c.bReadable);
    }
    // These belong to the last case, whose connection fails: the attempt was made with the address
    // from the settings and a timeout of 20 seconds.
    EXPECT_EQ(m_probe.addresses.back(), "https://probe.example.com/");
    EXPECT_EQ(m_probe.timeouts.back(), 20.0);
    // The probe of the settings makes no connection and only answers its setting.
    FixedNetworkProbe offline(false), online(true);
    VenloraServices services = Services();
    services.pProbe = &offline;
    EXPECT_FALSE(Venlora(services).connectedToNetwork());
    services.pProbe = &online;
    EXPECT_TRUE(Venlora(services).connectedToNetwork());
    services.settings.networkTestAddress.clear();
    // Without an address to test, the answer is no even though this probe says online.
    EXPECT_FALSE(Venlora(services).connectedToNetwork());
}

TEST_F(VenloraTest, ButtonsAndLaterRuns)
{
    RecordingUrlOpener opener;
    // The first launch makes 14 into 15, too few; the second makes it 16 and brings the prompt.
    WriteDefaults(Counters("2.0", kNow - 40 * kDay, 14, false, false));
    EXPECT_FALSE(Launch(kNow));
    // The prompt: the game's texts, here all missing.
    ASSERT_TRUE(Launch(kNow + 1)) << "15 launches counted, 40 days: the prompt";
    // Only the second launch showed an alert.
    ASSERT_EQ(m_host.alerts.size(), 1u);
    EXPECT_EQ(m_host.alerts[0].title, "Error: FEText.VenloraMessageTitle Missing");
    EXPECT_EQ(m_host.alerts[0].cancelButton, "Error: FEText.VenloraCancelTitle Missing");
    // Button numbers start with the cancel button as 0, so these two are 1 (rate) and 2 (later).
    EXPECT_EQ(m_host.alerts[0].otherButtons,
              (std::vector<std::string>{"Error: FEText.VenloraRateTitle Missing", "Error: FEText.VenloraRateLaterTitle Missing"}));
    // "Later" stores nothing: the prompt comes again.
    const std::string before = StorageTestFolders::ReadFile(DefaultsPath());
    m_host.Answer(2);
    // Compares the whole file, so not even a rewritten counter would go unnoticed.
    EXPECT_EQ(StorageTestFolders::ReadFile(DefaultsPath()), before);
    ASSERT_TRUE(Launch(kNow + 2));
    // "Rate" opens the review page and ends the prompts for the version.
    m_host.Answer(1);
    // Host and id come from the settings in Services(); the rest of the address is fixed.
    EXPECT_EQ(opener.Opened(),
              std::vector<std::string>{"https://store.example.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?"
                                       "id=123456789&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software"});
    EXPECT_TRUE(ReadDefaults()[Venlora::kRatedCurrentVersion].bValue);
    EXPECT_FALSE(Launch(kNow + 3));
    // A new version starts over; "cancel" then ends the prompts for it.
    m_version = "2.1";
    // The counters are stored under 2.1 already. Left under 2.0, the launch would start over at 1
    // and no prompt could come.
    WriteDefaults(Counters("2.1", kNow - 40 * kDay, 15, false, false));
    ASSERT_TRUE(Launch(kNow + 4));
    m_host.Answer(0);
    EXPECT_TRUE(ReadDefaults()[Venlora::kDeclinedToRate].bValue);
    EXPECT_FALSE(Launch(kNow + 5));
    // Stored as 15, then 16 with the prompt and 17 on the launch after it: declining does not stop
    // the counting.
    EXPECT_EQ(ReadDefaults()[Venlora::kLaunchCount].uValue, 17u);
    // Still the one page from "Rate"; cancelling opened nothing.
    EXPECT_EQ(opener.Opened().size(), 1u);
}

TEST_F(VenloraTest, NoStoreAddressWithoutItsSettings)
{
    RecordingUrlOpener opener;
    VenloraServices services = Services();
    services.settings.storeHost.clear();
    auto pVenlora = std::make_shared<Venlora>(services);
    // Pressed directly, without a launch or an alert. Button 1 is the one that opens the review
    // page when a store host is set.
    pVenlora->clickedButtonAtIndex(1);
    EXPECT_TRUE(opener.Opened().empty());
}

}  // namespace
