// The peer-to-peer transport's queues and peer list used from two threads: a frame thread
// pumps two devices' local sessions over loopback UDP and sends one packet per frame each,
// while the logic thread of each device queues packets, reads what arrived and asks about its
// peers. Run under ThreadSanitizer in the threaded tests' program.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "game/framework/SaveStore.h"
#include "net/transport/NetPeerToPeerImpl.h"
#include "platform/net/LocalUdpSession.h"

namespace {

constexpr uint16_t kPort = 7131;

TEST(PeerToPeerThreads, FramesSendWhileTheLogicQueuesAndReads)
{
    SaveStore::Reset();
    SaveStore* store = SaveStore::GetInstance();
    store->SetUInt("WiFiGameStyle", 1);
    store->SetUInt("WiFiGameMaxPlayers", 2);
    store->SetString("WiFiGameName", "Threads");
    auto host = std::make_unique<NetPeerToPeerImpl>();
    auto browser = std::make_unique<NetPeerToPeerImpl>();
    LocalUdpSession::Settings settings;
    settings.address = tNetUdpSocket::Loopback(201);
    settings.port = kPort;
    LocalUdpSession::Install(settings);
    host->startNetworkSearch(true);
    settings.address = tNetUdpSocket::Loopback(202);
    settings.probes = {{tNetUdpSocket::Loopback(201), kPort}};
    LocalUdpSession::Install(settings);
    browser->startNetworkSearch(false);
    ASSERT_FALSE(host->IsCancelled());

    std::atomic<bool> stop = false;
    std::thread frames([&] {
        while (!stop) {
            for (NetPeerToPeerImpl* d : {host.get(), browser.get()}) {
                d->pumpSession();
                d->sendNextDataInQueue();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Each device's logic: queue a numbered packet, read every waiting one, look at the peers.
    const auto logic = [&stop](NetPeerToPeerImpl* d, bool join, uint32_t* pReceived) {
        uint8_t buffer[576];
        for (uint32_t n = 0; !stop; ++n) {
            if (join && !d->IsConnected() && d->GetNumPeers() > 0 && d->GetPeer(0).isAlive())
                d->joinGame(d->GetPeer(0).pPeerId.c_str());
            const uint8_t packet[3] = {4, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
            d->sendSomeData(packet, sizeof(packet));
            for (uint32_t size = 1, peer = 0; size;) {
                size = 0;
                d->sessionReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
                if (size) ++*pReceived;
            }
            for (uint32_t i = 0; i < d->GetNumPeers(); ++i) d->isPeerConnected(static_cast<uint32_t>(std::stoul(d->GetPeer(i).pPeerId)));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    uint32_t hostReceived = 0, browserReceived = 0;
    std::thread hostLogic(logic, host.get(), false, &hostReceived);
    std::thread browserLogic(logic, browser.get(), true, &browserReceived);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && !(host->IsConnected() && browser->IsConnected()))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stop = true;
    hostLogic.join();
    browserLogic.join();
    frames.join();
    EXPECT_TRUE(host->IsConnected());
    EXPECT_TRUE(browser->IsConnected());
    EXPECT_GT(hostReceived, 10u);
    EXPECT_GT(browserReceived, 10u);
    // The logic queues faster than frames send: the send queue overflows and counts it.
    EXPECT_GT(host->GetNumPacketsSendLost(), 0);
    NetLocalSession::s_pfnCreate = nullptr;
    host.reset();
    browser.reset();
    SaveStore::Reset();
}

}  // namespace
