// The shell's sleep, close and wake calls on the online socket from the main thread while the
// logic thread ticks the transport: they never overlap a tick (run under ThreadSanitizer in
// its own build).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/framework/SaveStore.h"
#include "net/transport/NetiPhoneInternet.h"
#include "net/transport/tNetUdpSocket.h"

namespace {

TEST(OnlineSocketThreads, SleepCloseAndWakeFromTheMainThreadWhileTicksRun)
{
    SaveStore::GetInstance()->SetString("RSUIString", "threads");
    NetiPhoneInternetImpl::SetServerHostName("127.0.0.82");
    tNetUdpSocket server;
    ASSERT_TRUE(server.Open(tNetUdpSocket::Loopback(82), 6681));
    NetiPhoneInternet transport;
    NetiPhoneInternetImpl* impl = transport.GetImpl();
    std::atomic<bool> done = false;
    std::atomic<uint32_t> heard = 0;
    std::thread logic([&] {
        const uint8_t packet[4] = {1, 2, 3, 4};
        for (uint32_t tick = 0; tick < 4000; ++tick) {
            transport.Update();
            transport.SendSomeData(packet, 4);
            if (tick % 151 == 0) transport.StartNetworkSearch(tick % 2 == 0);
            uint8_t buffer[128];
            uint32_t from = 0;
            uint16_t port = 0;
            while (server.Receive(buffer, sizeof(buffer), &from, &port) >= 0) ++heard;
        }
        done = true;
    });
    uint32_t rounds = 0;
    while (!done) {
        impl->SleepSocket();
        impl->disconnectAndCloseSocket();
        std::this_thread::yield();
        impl->WakeUpSocket();
        ++rounds;
    }
    logic.join();
    NetiPhoneInternetImpl::SetServerHostName("");
    EXPECT_GT(rounds, 0u);
    EXPECT_FALSE(impl->IsGoneToSleep());
    EXPECT_FALSE(transport.IsClientVersionOld());
}

}  // namespace
