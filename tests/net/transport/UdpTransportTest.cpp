// The packet layer between two devices over UDP on loopback: broadcast, receive and dispatch,
// the receive limits, and the datagrams of strangers.
#include <gtest/gtest.h>

#include <vector>

#include "net/NetworkMan.h"
#include "net/session/tNetSession.h"
#include "tests/net/transport/NetTransportFixture.h"
#include "tests/net/transport/NetUdpTransport.h"

namespace {

// Two transports that know each other directly: A is peer 1 to B, and B is peer 2 to A.
class UdpDevices : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_A.Open(tNetUdpSocket::Loopback(10)));
        ASSERT_TRUE(m_B.Open(tNetUdpSocket::Loopback(11)));
        // The peer entries copy address and port from the sockets, so both must be open first.
        m_A.AddPeer({2, m_B.GetSocket().GetAddress(), m_B.GetSocket().GetPort()});
        m_B.AddPeer({1, m_A.GetSocket().GetAddress(), m_A.GetSocket().GetPort()});
    }
    // The installed instance is a member of the fixture, so the global pointer is cleared before
    // the members are destroyed.
    void TearDown() override { NetiPhoneAbstract::SetInstanceForTests(nullptr); }
    // Pumps the transport until nothing more arrives.
    static void Drain(NetUdpTransport& t)
    {
        while (t.GetSocket().Poll(50)) t.Pump();
    }

    NetUdpTransport m_A, m_B;
};

TEST_F(UdpDevices, ABroadcastReachesThePeersChannelObject)
{
    tNetSession sender;
    NetiPhoneAbstract::SetInstanceForTests(&m_A);
    // 566 bytes is the largest size the receiver accepts; the test below shows 567 being dropped.
    std::vector<uint8_t> packet(566);
    // The changing pattern lets the comparison catch shifted or missing bytes. Byte 0 is then set
    // to the channel, 4.
    for (size_t i = 0; i < packet.size(); ++i) packet[i] = static_cast<uint8_t>(i * 7);
    packet[0] = 4;
    EXPECT_EQ(sender.Broadcast(packet.data(), 566), 0);
    EXPECT_EQ(sender.Broadcast(packet.data(), 11), 0);

    // From here the manager works on B's queue, where both packets wait until they are dispatched.
    NetiPhoneAbstract::SetInstanceForTests(&m_B);
    Drain(m_B);
    NetworkMan man;
    tNetSession session;
    CountingChannel pipe;
    man.SetSessionForTests(&session);
    man.SetChannelForTests(4, &pipe);
    ASSERT_EQ(m_B.m_Queue.size(), 2u);
    EXPECT_EQ(m_B.m_Queue.front().bytes, packet);
    man.DispatchPackets();
    ASSERT_EQ(pipe.m_Seen.size(), 2u);
    // The first two bytes are not counted as payload: 566 gives 564, and 11 gives 9.
    EXPECT_EQ(pipe.m_Seen[0].payload, 564u);
    EXPECT_EQ(pipe.m_Seen[1].payload, 9u);
    EXPECT_EQ(pipe.m_Seen[1].peer, 1u);
}

TEST_F(UdpDevices, OversizedDatagramsAreDroppedAndCountedOnArrival)
{
    // Port 0 asks the system for a free port, so this socket shares A's address but not its port.
    tNetUdpSocket raw;
    ASSERT_TRUE(raw.Open(m_A.GetSocket().GetAddress(), 0));
    // The peer's own socket sends: 567, 10,240 and 20,000 bytes, then one that fits.
    for (uint32_t n : {567u, 10240u, 20000u, 566u}) {
        std::vector<uint8_t> bytes(n, 0x5A);
        bytes[0] = 4;
        ASSERT_TRUE(m_A.GetSocket().SendTo(m_B.GetSocket().GetAddress(), m_B.GetSocket().GetPort(), bytes.data(), n));
    }
    const uint8_t stranger[] = {4, 40, 0, 0, 0, 0};
    ASSERT_TRUE(raw.SendTo(m_B.GetSocket().GetAddress(), m_B.GetSocket().GetPort(), stranger, sizeof(stranger)))
        << "same address, another port";
    Drain(m_B);
    // Only 567, 10,240 and 20,000 count as lost; the stranger's datagram has a counter of its own.
    EXPECT_EQ(m_B.GetNumPacketsReceivedLost(), 3);
    EXPECT_EQ(m_B.m_nStrangers, 1u);
    ASSERT_EQ(m_B.m_Queue.size(), 1u);
    EXPECT_EQ(m_B.m_Queue.front().bytes.size(), 566u);
    EXPECT_EQ(m_B.m_Queue.front().peerId, 1u);
}

TEST(UdpSocket, AConnectedSocketHearsOnlyItsPeer)
{
    tNetUdpSocket a, b, c;
    ASSERT_TRUE(a.Open(tNetUdpSocket::Loopback(20), 0));
    ASSERT_TRUE(b.Open(tNetUdpSocket::Loopback(21), 0));
    ASSERT_TRUE(c.Open(tNetUdpSocket::Loopback(22), 0));
    // A connected UDP socket takes datagrams from that one address and port only, so this must
    // come before anything is sent to a.
    ASSERT_TRUE(a.Connect(b.GetAddress(), b.GetPort()));
    const uint8_t hello[] = {1, 2, 3};
    // The lengths 3, 2 and 1 tell the senders apart. c sends first, so an unfiltered socket would
    // return 3 where 2 is expected.
    ASSERT_TRUE(c.SendTo(a.GetAddress(), a.GetPort(), hello, 3));
    ASSERT_TRUE(b.SendTo(a.GetAddress(), a.GetPort(), hello, 2));
    ASSERT_TRUE(a.Send(hello, 1));
    ASSERT_TRUE(a.Poll(200));
    uint8_t buffer[8];
    uint32_t from = 0;
    uint16_t port = 0;
    EXPECT_EQ(a.Receive(buffer, sizeof(buffer), &from, &port), 2);
    EXPECT_EQ(from, b.GetAddress());
    EXPECT_EQ(port, b.GetPort());
    EXPECT_EQ(a.Receive(buffer, sizeof(buffer), &from, &port), -1) << "the stranger's datagram never arrives";
    ASSERT_TRUE(b.Poll(200));
    // Even with no room in the buffer, Receive returns the datagram's length and fills in the
    // sender.
    EXPECT_EQ(b.Receive(buffer, 0, &from, &port), 1) << "its whole length, nothing read";
    EXPECT_EQ(from, a.GetAddress());
    EXPECT_FALSE(a.Poll(0));
}

}  // namespace
