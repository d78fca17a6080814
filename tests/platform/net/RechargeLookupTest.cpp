// The Dodeda Zaziru's recharge lookup end to end: the game's front, the platform's worker and
// its HTTP client against a server on the loopback network.
#include <gtest/gtest.h>

#include <chrono>

#include "net/service/GoldenDonkeyTimer.h"
#include "platform/net/GoldenDonkeyTimerImpl.h"
#include "tests/platform/net/TestHttpServer.h"
#include "tests/support/DebugCapture.h"

namespace {

constexpr const char* kFailed = "\n********** FAILED to get dodeda zaziru cooldown time from server **********\n\n";

// The timer is one shared instance, so it is reset before and after each test; otherwise a lookup
// started in one test would keep the next from starting its own.
class RechargeLookupTest : public testing::Test {
protected:
    void SetUp() override { GoldenDonkeyTimer::GetInstance()->Reset(); }
    void TearDown() override
    {
        // Also covers a test that ended early: the timer must not keep a pointer to an
        // implementation on that test's stack.
        GoldenDonkeyTimer::SetLookup(nullptr);
        GoldenDonkeyTimer::GetInstance()->Reset();
    }
    static GoldenDonkeyTimerImpl::Settings At(uint16_t port, int32_t timeoutMs = 10000)
    {
        GoldenDonkeyTimerImpl::Settings s{"127.0.0.1", port, {}};
        s.http.timeoutMs = timeoutMs;
        return s;
    }
    // One lookup through the game's front; the period it leaves and the log.
    static double LookUp(const GoldenDonkeyTimerImpl::Settings& settings, std::string* pLog)
    {
        // Opened before the worker starts, so that its messages are caught from the first one on.
        DebugCapture log;
        {
            GoldenDonkeyTimerImpl impl(settings);
            GoldenDonkeyTimer::SetLookup(&impl);
            GoldenDonkeyTimer::GetInstance()->StartLookup();
            // Waits for the worker, so its result is in place before the lookup is taken away and
            // the period read.
            impl.Join();
            GoldenDonkeyTimer::SetLookup(nullptr);
        }
        *pLog = log.Text();
        return GoldenDonkeyTimer::GetInstance()->GetRechargeSeconds();
    }
};

TEST_F(RechargeLookupTest, TheBodyGivesThePeriod)
{
    // Minutes times 60: 30 gives 1800. A result of 0, also from text without a number, is logged
    // as 0 but leaves the hour. Negative minutes stay negative, so -5 gives -300. Both directions
    // stop at 10080 minutes, a week, or 604800 seconds.
    const struct {
        const char* body;
        double seconds;
        const char* line;
    } cases[] = {
        {"30", 1800.0, "= 30 mins"},
        {"0", 3600.0, "= 0 mins"},
        {"abc", 3600.0, "= 0 mins"},
        {"", 3600.0, "= 0 mins"},
        {"-5", -300.0, "= -5 mins"},
        {" 45 minutes\n", 2700.0, "= 45 mins"},
        {"99999999999", 604800.0, "= 10080 mins"},
        {"-99999999999999999999999", -604800.0, "= -10080 mins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Without this only the first case would ask its server, since a timer starts its lookup
        // once.
        GoldenDonkeyTimer::GetInstance()->Reset();
        TestHttpServer server(TestHttpServer::Answer(200, c.body));
        std::string log;
        EXPECT_EQ(LookUp(At(server.Port()), &log), c.seconds);
        EXPECT_NE(log.find(std::string("********** Dodeda zaziru cooldown time from server ") + c.line), std::string::npos)
            << log;
        EXPECT_EQ(server.Requests(), 1);
    }
    // Just over the limit and exactly on it; then a sign before the number and text after it.
    EXPECT_EQ(GoldenDonkeyTimer::ParseMinutes("10081"), 10080);
    EXPECT_EQ(GoldenDonkeyTimer::ParseMinutes("10080"), 10080);
    EXPECT_EQ(GoldenDonkeyTimer::ParseMinutes("+7x"), 7);
}

TEST_F(RechargeLookupTest, TheRequestAsksForTheConfiguredTime)
{
    TestHttpServer server(TestHttpServer::Answer(200, "30"));
    std::string log;
    LookUp(At(server.Port()), &log);
    const std::string head = "GET /config/time HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
    // Compared as a prefix, so the request line and Host must come first and in this order, while
    // Connection may stand anywhere.
    EXPECT_EQ(server.LastRequest().substr(0, head.size()), head);
    EXPECT_NE(server.LastRequest().find("Connection: close\r\n"), std::string::npos);
}

TEST_F(RechargeLookupTest, AFailedLookupLeavesAnHour)
{
    GoldenDonkeyTimer::SetRechargeMinutes(0);
    // The body is a good "30", so a result of 1800 would mean the status had been overlooked.
    for (const int32_t status : {500, 404}) {
        SCOPED_TRACE(status);
        GoldenDonkeyTimer::GetInstance()->Reset();
        TestHttpServer server(TestHttpServer::Answer(status, "30"));
        std::string log;
        EXPECT_EQ(LookUp(At(server.Port()), &log), 3600.0);
        EXPECT_NE(log.find("status " + std::to_string(status)), std::string::npos) << log;
        EXPECT_NE(log.find(kFailed), std::string::npos);
    }
    // Refused: a port that was just free.
    uint16_t closed = 0;
    {
        // Takes a free port and gives it up at the end of the block, so a connection to it is
        // refused.
        TestHttpServer gone("");
        closed = gone.Port();
    }
    GoldenDonkeyTimer::GetInstance()->Reset();
    std::string log;
    EXPECT_EQ(LookUp(At(closed), &log), 3600.0);
    EXPECT_NE(log.find("cannot connect"), std::string::npos) << log;
    EXPECT_NE(log.find(kFailed), std::string::npos);
    // No host: nothing is asked.
    GoldenDonkeyTimer::GetInstance()->Reset();
    EXPECT_EQ(LookUp({"", 80, {}}, &log), 3600.0);
    EXPECT_NE(log.find("no host"), std::string::npos) << log;
    EXPECT_NE(log.find(kFailed), std::string::npos);
    // A body over the cap is no answer.
    GoldenDonkeyTimer::GetInstance()->Reset();
    // 2 + 65536 bytes that would read as 30 minutes if they were accepted, since text after the
    // number does not matter.
    TestHttpServer big(TestHttpServer::Answer(200, "30" + std::string(64 * 1024, ' ')));
    EXPECT_EQ(LookUp(At(big.Port()), &log), 3600.0);
    EXPECT_NE(log.find("larger than its cap"), std::string::npos) << log;
}

TEST_F(RechargeLookupTest, AFailureKeepsTheMinutesThatWereThere)
{
    // 20 minutes give 1200 seconds. The failed answer says 30, so 1800 would show that its body
    // was used.
    GoldenDonkeyTimer::SetRechargeMinutes(20);
    TestHttpServer server(TestHttpServer::Answer(500, "30"));
    std::string log;
    EXPECT_EQ(LookUp(At(server.Port()), &log), 1200.0);
}

TEST_F(RechargeLookupTest, TheLookupRunsOncePerRun)
{
    TestHttpServer server(TestHttpServer::Answer(200, "30"));
    GoldenDonkeyTimerImpl impl(At(server.Port()));
    GoldenDonkeyTimer::SetLookup(&impl);
    GoldenDonkeyTimer* timer = GoldenDonkeyTimer::GetInstance();
    EXPECT_FALSE(timer->IsLookupStarted());
    timer->StartLookup();
    // The second call may find the first lookup still running, the third comes after it has ended;
    // neither sends another request.
    timer->StartLookup();
    impl.Join();
    timer->StartLookup();
    impl.Join();
    EXPECT_TRUE(timer->IsLookupStarted());
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(timer->GetRechargeSeconds(), 1800.0);
}

TEST_F(RechargeLookupTest, WithoutALookupThePeriodIsAnHour)
{
    // No lookup is set here, and the call must do no harm.
    GoldenDonkeyTimer::GetInstance()->StartLookup();
    EXPECT_EQ(GoldenDonkeyTimer::GetInstance()->GetRechargeSeconds(), 3600.0);
}

TEST_F(RechargeLookupTest, AHangingServerIsLeftAtTheTimeOut)
{
    TestHttpServer server("", true);
    std::string log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LookUp(At(server.Port(), 200), &log), 3600.0);
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the client really waited its 200 ms. The upper one leaves room
    // for a slow machine but stays well below the default of 10000 ms.
    EXPECT_GE(took, std::chrono::milliseconds(200));
    EXPECT_LT(took, std::chrono::milliseconds(3000));
    EXPECT_NE(log.find("the answer timed out"), std::string::npos) << log;
    EXPECT_NE(log.find(kFailed), std::string::npos);
}

// The destructor waits for the worker no longer than the time-out.
TEST_F(RechargeLookupTest, ShutDownWaitsNoLongerThanTheTimeOut)
{
    TestHttpServer server("", true);
    DebugCapture quiet;
    const auto start = std::chrono::steady_clock::now();
    {
        // Started on the implementation itself, without the timer and without Join, so the end of
        // this block is where the wait happens.
        GoldenDonkeyTimerImpl impl(At(server.Port(), 300));
        impl.StartServerLookup();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
}

}  // namespace
