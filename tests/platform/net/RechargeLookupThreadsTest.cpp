// The recharge minutes are written by the lookup's thread while the logic thread reads the
// period: one atomic value, no lock.
#include <gtest/gtest.h>

#include "net/service/GoldenDonkeyTimer.h"
#include "platform/net/GoldenDonkeyTimerImpl.h"
#include "tests/platform/net/TestHttpServer.h"
#include "tests/support/DebugCapture.h"

namespace {

TEST(RechargeLookupThreadsTest, TheLogicThreadReadsWhileTheAnswerArrives)
{
    GoldenDonkeyTimer* timer = GoldenDonkeyTimer::GetInstance();
    timer->Reset();
    TestHttpServer server(TestHttpServer::Answer(200, "30"));
    DebugCapture quiet;
    GoldenDonkeyTimerImpl impl({"127.0.0.1", server.Port(), {}});
    GoldenDonkeyTimer::SetLookup(&impl);
    timer->StartLookup();
    // Every read gives one of the two periods, never a torn value.
    for (int i = 0; i < 20000; ++i) {
        const double seconds = timer->GetRechargeSeconds();
        ASSERT_TRUE(seconds == 3600.0 || seconds == 1800.0) << seconds;
        if (seconds == 1800.0) break;
    }
    impl.Join();
    EXPECT_EQ(timer->GetRechargeSeconds(), 1800.0);
    GoldenDonkeyTimer::SetLookup(nullptr);
    timer->Reset();
}

}  // namespace
