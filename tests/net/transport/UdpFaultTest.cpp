// Two devices through the seeded fault proxy: what arrives intact is dispatched, what was cut
// under the head is dropped, what was padded past the limit is dropped and counted, and one
// seed gives one run.
#include <gtest/gtest.h>

#include "net/NetworkMan.h"
#include "net/session/tNetBytes.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetFakeClock.h"
#include "tests/net/transport/NetTransportFixture.h"
#include "tests/net/transport/NetUdpTransport.h"
#include "tests/net/transport/UdpFault.h"

namespace {

// What one run leaves for comparison: the proxy's counts for a's direction, the dispatched packets
// sorted by payload length, and b's own count of lost packets.
struct FaultRun {
    UdpFault::Counts counts;
    uint32_t whole = 0, cut = 0;
    int32_t lost = 0;
};

// Runs sender, proxy and receiver in one thread, so the order of events is fixed by the calls
// here. The checks inside are EXPECT because ASSERT needs a function returning void.
FaultRun SendThroughFaults(uint32_t seed)
{
    NetUdpTransport a, b;
    UdpFault proxy;
    FaultRun run;
    EXPECT_TRUE(a.Open(tNetUdpSocket::Loopback(10)) && b.Open(tNetUdpSocket::Loopback(11)));
    EXPECT_TRUE(proxy.Open(tNetUdpSocket::Loopback(9), a.GetSocket().GetAddress(), a.GetSocket().GetPort(),
                           b.GetSocket().GetAddress(), b.GetSocket().GetPort(), seed));
    // Each device knows the other only as one of the proxy's sockets. b must list socket 1 as peer
    // 1, since that is where the forwarded datagrams come from.
    a.AddPeer({2, proxy.GetSocketFor(0).GetAddress(), proxy.GetSocketFor(0).GetPort()});
    b.AddPeer({1, proxy.GetSocketFor(1).GetAddress(), proxy.GetSocketFor(1).GetPort()});
    UdpFault::Rates rates;
    rates.drop = rates.duplicate = rates.holdBack = rates.truncate = rates.pad = 100;
    rates.holdBackCount = 3;
    proxy.SetRates(0, rates);

    tNetSession sender, receiver;
    // Broadcast sends through the installed instance, so a stands here while sending and b while
    // dispatching.
    NetiPhoneAbstract::SetInstanceForTests(&a);
    for (uint32_t i = 0; i < 300; ++i) {
        uint8_t packet[10] = {4, 40};
        // The index fills bytes 6 to 9, which makes every packet different.
        tNetWriteU32(packet + 6, i);
        sender.Broadcast(packet, sizeof(packet));
        // Waiting for the datagram before pumping lets the proxy handle one at a time, in sending
        // order, which a repeatable run depends on.
        if (proxy.GetSocketFor(0).Poll(20)) proxy.Pump();
        // The receiver drains as it goes, so that its socket's buffer never fills.
        b.Pump();
    }
    // Near the end fewer than three others may follow a held datagram. Releasing the rest lets
    // each one arrive, as the sum for whole packets expects.
    proxy.Release();
    while (b.GetSocket().Poll(50)) b.Pump();

    NetiPhoneAbstract::SetInstanceForTests(&b);
    NetworkMan man;
    CountingChannel pipe;
    man.SetSessionForTests(&receiver);
    man.SetChannelForTests(4, &pipe);
    man.DispatchPackets();
    // a and b are locals, so the global pointer must not outlive them.
    NetiPhoneAbstract::SetInstanceForTests(nullptr);
    // A whole packet of 10 bytes shows 8 of payload, the first two not being counted; any other
    // length was cut.
    for (const CountingChannel::Seen& seen : pipe.m_Seen) (seen.payload == 8 ? run.whole : run.cut)++;
    run.counts = proxy.GetCounts(0);
    run.lost = b.GetNumPacketsReceivedLost();
    return run;
}

TEST(UdpFault, WhatArrivesWholeIsDispatchedAndOneSeedGivesOneRun)
{
    const FaultRun run = SendThroughFaults(12345);
    const UdpFault::Counts& c = run.counts;
    // Each datagram meets exactly one fate. Delayed ones are not in the sum because no delay rate
    // is set.
    EXPECT_EQ(c.passed + c.dropped + c.duplicated + c.heldBack + c.truncated + c.padded, 300u);
    for (uint32_t n : {c.dropped, c.duplicated, c.heldBack, c.truncated, c.padded}) EXPECT_GT(n, 10u);
    // A duplicated packet is dispatched twice, a held one once but later.
    EXPECT_EQ(run.whole, c.passed + 2 * c.duplicated + c.heldBack);
    EXPECT_LE(run.cut, c.truncated) << "cut ones of 6 bytes or more still carry a head";
    EXPECT_EQ(run.lost, static_cast<int32_t>(c.padded)) << "padded past 566 bytes: dropped and counted";

    const FaultRun again = SendThroughFaults(12345);
    EXPECT_EQ(again.whole, run.whole);
    EXPECT_EQ(again.cut, run.cut);
    EXPECT_EQ(again.counts.dropped, c.dropped);
    EXPECT_EQ(again.counts.padded, c.padded);
}

// Two raw sockets through the proxy pumped here, with a script for a's direction.
class ScriptedFault : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_A.Open(tNetUdpSocket::Loopback(12), 0) && m_B.Open(tNetUdpSocket::Loopback(13), 0));
        ASSERT_TRUE(m_Proxy.Open(tNetUdpSocket::Loopback(9), m_A.GetAddress(), m_A.GetPort(), m_B.GetAddress(),
                                 m_B.GetPort(), 1));
    }
    // Each datagram is pumped through before the next is sent, so the nth send meets the nth
    // script character.
    void Send(uint8_t n)
    {
        const uint8_t bytes[8] = {n};
        m_A.SendTo(m_Proxy.GetSocketFor(0).GetAddress(), m_Proxy.GetSocketFor(0).GetPort(), bytes, sizeof(bytes));
        m_Proxy.GetSocketFor(0).Poll(100);
        m_Proxy.Pump();
    }
    std::vector<uint8_t> Heard()
    {
        std::vector<uint8_t> first;
        uint8_t buffer[16];
        uint32_t address = 0;
        uint16_t port = 0;
        while (m_B.Poll(20))
            for (int32_t n; (n = m_B.Receive(buffer, sizeof(buffer), &address, &port)) >= 0;) first.push_back(buffer[0]);
        return first;
    }

    // Declared before the proxy, the clock is constructed first and destroyed last.
    NetFakeClock m_Clock;
    tNetUdpSocket m_A, m_B;
    UdpFault m_Proxy;
};

TEST_F(ScriptedFault, AHeldDatagramGoesAfterKOthers)
{
    UdpFault::Rates rates;
    rates.holdBackCount = 2;
    m_Proxy.SetRates(0, rates);
    // 1 is held, 2 and 3 pass, then 1 is due after two others, and 4 follows.
    ASSERT_TRUE(m_Proxy.SetScript(0, "h..."));
    for (uint8_t n = 1; n <= 4; ++n) Send(n);
    EXPECT_EQ(Heard(), (std::vector<uint8_t>{2, 3, 1, 4}));
}

TEST_F(ScriptedFault, ADelayedDatagramGoesWhenItsTimeHasCome)
{
    UdpFault::Rates rates;
    rates.delayMs = 100;
    m_Proxy.SetRates(0, rates);
    // The script picks which datagram waits and the rates say how long: sent at 1000 with 100 ms,
    // 1 is due at 1100, so the pump at 1099 must leave it.
    ASSERT_TRUE(m_Proxy.SetScript(0, "w."));
    NetFakeClock::Set(1000);
    Send(1);
    Send(2);
    NetFakeClock::Set(1099);
    m_Proxy.Pump();
    EXPECT_EQ(Heard(), (std::vector<uint8_t>{2}));
    NetFakeClock::Set(1100);
    m_Proxy.Pump();
    EXPECT_EQ(Heard(), (std::vector<uint8_t>{1}));
    EXPECT_EQ(m_Proxy.GetCounts(0).delayed, 1u);
}

TEST_F(ScriptedFault, AScriptOfAnotherCharacterIsRefused)
{
    // The script starts over when it runs out, so a single x drops both datagrams.
    ASSERT_TRUE(m_Proxy.SetScript(0, "x"));
    EXPECT_FALSE(m_Proxy.SetScript(0, "x?"));
    Send(1);
    Send(2);
    EXPECT_TRUE(Heard().empty()) << "the script before stays";
}

}  // namespace
