// The packet layer: the limit on sent packets, the dispatch of received ones by their channel
// byte, the address type, and the debug registry with its sinks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/NetworkMan.h"
#include "net/session/tNetDebugRegistry.h"
#include "net/session/tNetSession.h"
#include "tests/net/transport/NetTransportFixture.h"

namespace {

using PacketLayer = NetTransportTest;

// Checks both sides of the limit: a refused packet returns -1, prints its size and never reaches
// the transport.
TEST_F(PacketLayer, SendsUpTo566BytesAndRefusesMore)
{
    tNetSession session;
    // One byte over the limit, so the same buffer serves both calls.
    std::vector<uint8_t> packet(567, 7);
    EXPECT_EQ(session.Broadcast(packet.data(), 566), 0);
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    EXPECT_EQ(m_Transport.m_Sent[0].size(), 566u);
    // Capturing starts after the accepted send, so the compared text is the refusal's alone.
    testing::internal::CaptureStdout();
    EXPECT_EQ(session.Broadcast(packet.data(), 567), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "packet too large (567 bytes)\n");
    EXPECT_EQ(m_Transport.m_Sent.size(), 1u);
}

TEST_F(PacketLayer, EachChannelByteReachesItsOwnerOnly)
{
    NetworkMan man;
    tNetSession session;
    // Indexed by channel number, which leaves slot 1 unused because no channel object is
    // registered for the session's own byte.
    CountingChannel owners[6];
    man.SetSessionForTests(&session);
    for (uint32_t c : {0u, 2u, 3u, 4u, 5u}) man.SetChannelForTests(c, &owners[c]);
    // channel byte -> the owner it reaches (-1 none; 1 is the session itself)
    const struct {
        uint8_t channel;
        // The values sit on the edges of the ranges: 16 and 64 are the first and last bytes that
        // go to owner 2, while 15 and 65 just outside reach nobody.
        int owner;
    } cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {16, 2}, {40, 2}, {64, 2},
                 {6, -1}, {15, -1}, {65, -1}, {255, -1}};
    for (const auto& c : cases) {
        // Sizes differ by channel so that a wrong length shows up: channel 40 gives 10 + 5 = 15
        // bytes, and its owner must be told 13.
        std::vector<uint8_t> packet(10 + c.channel % 7, 0);
        packet[0] = c.channel;
        Deliver(9, packet);
    }
    man.DispatchPackets();
    size_t total = 0;
    for (int o : {0, 2, 3, 4, 5}) {
        std::vector<uint8_t> expected;
        for (const auto& c : cases)
            if (c.owner == o) expected.push_back(c.channel);
        // An assertion rather than an expectation, since the loop below indexes m_Seen by the
        // expected count.
        ASSERT_EQ(owners[o].m_Seen.size(), expected.size()) << "owner " << o;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(owners[o].m_Seen[i].channel, expected[i]);
            EXPECT_EQ(owners[o].m_Seen[i].payload, 8u + expected[i] % 7) << "length - 2";
            EXPECT_EQ(owners[o].m_Seen[i].peer, 9u);
        }
        total += expected.size();
    }
    // Five direct channels and the three bytes 16, 40 and 64. The other four packets reach no one,
    // yet the empty queue shows that they were taken as well.
    EXPECT_EQ(total, 8u);
    EXPECT_TRUE(m_Transport.m_Queue.empty());

    // Without the owner's object the packet is dropped and the next one still taken.
    man.SetChannelForTests(3, nullptr);
    // Six bytes is the shortest packet that is still dispatched, so a missing owner is the one
    // reason for this packet to be dropped.
    Deliver(9, {3, 30, 0, 0, 0, 0});
    Deliver(9, {4, 40, 0, 0, 0, 0});
    man.DispatchPackets();
    // Owner 3 keeps its single packet from the first round, while owner 4 gets its second.
    EXPECT_EQ(owners[3].m_Seen.size(), 1u);
    EXPECT_EQ(owners[4].m_Seen.size(), 2u);
}

TEST_F(PacketLayer, PacketsShorterThanTheHeadAreDroppedAndTheRestTaken)
{
    NetworkMan man;
    tNetSession session;
    CountingChannel pipe;
    man.SetSessionForTests(&session);
    man.SetChannelForTests(4, &pipe);
    // Lengths 1 to 5 all fall short of the six-byte head, although their first byte names a
    // channel that has an owner.
    for (uint32_t n = 1; n <= 5; ++n) Deliver(3, std::vector<uint8_t>(n, 4));
    Deliver(3, {4, 40, 1, 2, 3, 4});
    man.DispatchPackets();
    ASSERT_EQ(pipe.m_Seen.size(), 1u);
    // The six-byte packet minus 2. A count of one also shows that the short packets before it did
    // not stop the loop.
    EXPECT_EQ(pipe.m_Seen[0].payload, 4u);

    // Nothing is taken while the session is busy, nor without a session.
    session.Kill();
    Deliver(3, {4, 40, 1, 2, 3, 4});
    man.DispatchPackets();
    man.SetSessionForTests(nullptr);
    man.DispatchPackets();
    EXPECT_EQ(m_Transport.m_Queue.size(), 1u);
}

TEST_F(PacketLayer, ANullAddressAsksTheTransportNothing)
{
    // With peer 0 set as both connected and unavailable, a question that got through to the
    // transport would be answered with yes; the null address must answer no by itself.
    m_Transport.m_uConnectedPeer = 0;
    m_Transport.m_uUnavailablePeer = 0;
    tNetAddress none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_FALSE(none.IsConnected()) << "the transport would say yes for peer 0";
    EXPECT_FALSE(none.IsUnavailable());
    none.Disconnect();
    EXPECT_TRUE(m_Transport.m_Disconnected.empty());

    tNetAddress peer;
    peer.SetPeerId(0x80000001u);
    m_Transport.m_uConnectedPeer = 0x80000001u;
    EXPECT_TRUE(peer.IsConnected());
    EXPECT_FALSE(peer.IsUnavailable());
    peer.Disconnect();
    EXPECT_EQ(m_Transport.m_Disconnected, std::vector<uint32_t>{0x80000001u});
    // The id is printed as a signed number: 0x80000001 is 2147483649, less 4294967296 gives
    // -2147483647.
    EXPECT_STREQ(peer.ToText(), "-2147483647");
    EXPECT_TRUE(peer.Differs(none));
}

TEST(NetDebugRegistry, KeepsModesMatchesNamesIgnoringCaseAndStopsAtIndexZero)
{
    tNetDebugRegistry* registry = tNetDebugRegistry::GetInstance();
    // The registry is one shared instance, so the test resets it at both ends to keep its names
    // from other tests.
    registry->Reset();
    // Indices are handed out downwards from 31. Index 0 doubles as the answer for a full table, so
    // 31 distinct names fit.
    EXPECT_EQ(registry->RegisterChannel("tNetSession", 3), 31);
    EXPECT_EQ(registry->RegisterChannel("NetworkMan", 4), 30);
    EXPECT_EQ(registry->GetChannel(30).mode, 2) << "a new name given 4 is stored with 2";
    EXPECT_EQ(registry->RegisterChannel("TNETSESSION", 4), 31);
    EXPECT_EQ(registry->GetChannel(31).mode, 3) << "4 keeps the mode";
    EXPECT_EQ(registry->RegisterChannel("tnetsession", 1), 31);
    EXPECT_EQ(registry->GetChannel(31).mode, 1);
    static char names[32][8];
    // Adds 29 names at indices 29 down to 1; with the two above, the table is then full.
    for (int i = 2; i < 31; ++i) {
        std::snprintf(names[i], sizeof(names[i]), "ch%d", i);
        EXPECT_EQ(registry->RegisterChannel(names[i], 1), 31 - i);
    }
    EXPECT_EQ(registry->RegisterChannel("the32nd", 1), 0) << "the 32nd distinct name";
    EXPECT_EQ(registry->GetChannel(0).pName, nullptr);
    // A second try gives 0 again, as the name was not stored the first time.
    EXPECT_EQ(registry->RegisterChannel("the32nd", 1), 0);
    registry->Reset();
}

// Counts flushes, to show that removing a sink flushes it.
class FlushCounter : public tNetDebugSpooler {
public:
    void Flush() override { ++m_nFlushes; }
    int m_nFlushes = 0;
};

TEST(NetDebugRegistry, SinksTakeSlotsThreeTwoOneAndAreFlushedOnRemoval)
{
    tNetDebugRegistry* registry = tNetDebugRegistry::GetInstance();
    registry->Reset();
    // One more than the registry's three usable slots, so the last one finds no place.
    FlushCounter sinks[4];
    for (FlushCounter& sink : sinks) registry->AddSpooler(&sink);
    EXPECT_EQ(registry->GetSpooler(3), &sinks[0]);
    EXPECT_EQ(registry->GetSpooler(2), &sinks[1]);
    EXPECT_EQ(registry->GetSpooler(1), &sinks[2]);
    EXPECT_EQ(registry->GetSpooler(0), nullptr) << "the fourth is not stored";
    registry->RemoveSpooler(&sinks[1]);
    EXPECT_EQ(registry->GetSpooler(2), nullptr);
    EXPECT_EQ(sinks[1].m_nFlushes, 1);
    // The freed middle slot is taken again, while sinks 0 and 2 hold the slots around it.
    registry->AddSpooler(&sinks[3]);
    EXPECT_EQ(registry->GetSpooler(2), &sinks[3]);
    testing::internal::CaptureStdout();
    sinks[0].Log("%s %d\n", "line", 5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "line 5\n");
    // The sinks are locals and the registry outlives them, so the reset has to come before they go
    // out of scope.
    registry->Reset();
}

}  // namespace
