// The mirror: a block copied to three devices through lossy links, the empty block, offers
// and chunks that change nothing, peers that come and go, the checks of a chunk and of its
// sender, and the failures of its buffer.
#include <gtest/gtest.h>

#include <vector>

#include "net/session/tNetMemory.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetHarness.h"
#include "tests/net/transport/NetTransportFixture.h"

namespace {

// Plays the far end of one mirror by hand, or runs three mirrors against each other over
// NetHarness. In the packets, kind 20 offers a version and length, 21 answers it, 22 carries a
// chunk and 23 acknowledges the bytes held. The fixture tests build these with Packet, deliver
// them with Hear and let time pass with RunTo, because a mirror sends its packets from Update.
// CopyToThree does the whole copy between devices and hands back the blocks held, with the
// sender's first.
tNetAddress Peer(uint32_t id)
{
    tNetAddress a;
    a.SetPeerId(id);
    return a;
}

std::vector<uint8_t> Block(uint32_t n, uint32_t seed)
{
    std::vector<uint8_t> b(n);
    // The pattern repeats only after 2,048 bytes, so a chunk stored at a wrong multiple of 554 is
    // very likely to differ. With seed 7 it begins 0, 17, 33.
    for (uint32_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 131u + seed) >> 3);
    return b;
}

// Keeps one running time for the whole test: m_uNow is the next step still to be played, so
// successive RunTo calls continue where the last one ended, even with another mirror.
class Mirror : public NetTransportTest {
protected:
    void SetUp() override
    {
        NetTransportTest::SetUp();
        NetFakeClock::Set(1000);
    }
    // Two updates at the same clock value bring the mirror up without using any of the test's
    // time.
    void OpenMirror(tNetMirror& m, bool sender)
    {
        m.SetChannel(0);
        m.Open(sender);
        m.SetSession(&m_Session);
        m.SetSender(Peer(2));
        m.Update();
        m.Update();
    }
    // Ten header bytes: channel 0, the kind, four session bytes, then a and b low byte first. For
    // kind 22, b is the chunk's end and the tail opens with its two-byte start, so {3, 0, 4, 5, 6}
    // with b = 6 holds bytes 3 to 5.
    static std::vector<uint8_t> Packet(uint8_t kind, uint16_t a, uint16_t b, const std::vector<uint8_t>& tail = {})
    {
        std::vector<uint8_t> p = {0, kind, 0, 0, 0, 0, static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8),
                                  static_cast<uint8_t>(b), static_cast<uint8_t>(b >> 8)};
        p.insert(p.end(), tail.begin(), tail.end());
        return p;
    }
    static void Hear(tNetMirror& m, const std::vector<uint8_t>& p, uint32_t from = 2)
    {
        // Channel and kind are not counted in the length. A chunk of 3 bytes is 15 long and passes
        // 13, which is the end less the start plus 10.
        m.ProcessPacket(Peer(from), p.data(), static_cast<uint32_t>(p.size() - 2));
    }
    void RunTo(tNetMirror& m, uint32_t ms)
    {
        // Steps of 20 ms, the given time included: RunTo 1500 from 1000 leaves the clock at 1500
        // and m_uNow at 1520.
        for (; m_uNow <= ms; m_uNow += 20) {
            NetFakeClock::Set(m_uNow);
            m.Update();
        }
    }

    uint32_t m_uNow = 1000;
    tNetSession m_Session;
};

TEST_F(Mirror, AnEmptyBlockIsStableOnTheOfferAndTheSenderEndsAfterTheEmptyChunk)
{
    tNetMirror receiver;
    OpenMirror(receiver, false);
    Hear(receiver, Packet(20, 1, 0));
    // Length 0 needs no chunk, so the version is complete as soon as the offer is heard, before
    // another update.
    EXPECT_FALSE(receiver.TestFlag(kMirrorUnstable));
    EXPECT_EQ(receiver.GetStableVersion(), 1u);
    RunTo(receiver, 1500);
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    EXPECT_EQ(m_Transport.m_Sent[0], Packet(21, 1, 0));

    m_Transport.m_Sent.clear();
    tNetMirror sender;
    sender.SetChannel(0);
    sender.Open(true);
    sender.SetSession(&m_Session);
    sender.AddPeer(Peer(3));
    // A null pointer is accepted with length 0, and the empty block still counts as version 1.
    ASSERT_TRUE(sender.SetData(nullptr, 0));
    // Opened at 1540, offered at 2040, sending from 2540, the empty chunk at 3040.
    RunTo(sender, 2100);
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    EXPECT_EQ(m_Transport.m_Sent[0], Packet(20, 1, 0));
    // The answer lets the sender leave the offer stage; without it there would be no chunk to
    // expect next.
    Hear(sender, Packet(21, 1, 0), 3);
    RunTo(sender, 3100);
    ASSERT_EQ(m_Transport.m_Sent.size(), 2u);
    EXPECT_EQ(m_Transport.m_Sent[1], Packet(22, 1, 0, {0, 0})) << "the empty chunk 0..0";
    Hear(sender, Packet(23, 1, 0), 3);
    RunTo(sender, 3600);
    EXPECT_FALSE(sender.TestFlag(kMirrorUnstable));
    EXPECT_EQ(sender.GetStableVersion(), 1u);
    // Once the acknowledgement of 0 bytes covers the whole block, nothing more is sent.
    EXPECT_EQ(m_Transport.m_Sent.size(), 2u);
}

TEST_F(Mirror, AReceiverChecksEachChunkAndStoresOnlyTheNextInOrder)
{
    tNetMirror receiver;
    OpenMirror(receiver, false);
    // Version 3 is taken as the first one: a receiver needs a newer version, not the next in
    // sequence.
    Hear(receiver, Packet(20, 3, 6));
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    EXPECT_FALSE(receiver.GetData(&bytes, &length)) << "incomplete";
    // Chunks dropped: another version, a length that is not end - start + 10, start past end,
    // end past the length, another sender, one too short to hold its start, another channel,
    // another session.
    const std::vector<std::pair<std::vector<uint8_t>, uint32_t>> dropped = {
        {Packet(22, 2, 3, {0, 0, 1, 2, 3}), 2}, {Packet(22, 3, 3, {0, 0, 1, 2}), 2},
        {Packet(22, 3, 3, {4, 0}), 2},          {Packet(22, 3, 7, {0, 0, 1, 2, 3, 4, 5, 6, 7}), 2},
        {Packet(22, 3, 3, {0, 0, 1, 2, 3}), 4}, {Packet(22, 3, 0, {0}), 2},
    };
    for (const auto& [p, from] : dropped) Hear(receiver, p, from);
    // A chunk that would be stored as it stands, so the changed channel and then the changed
    // session are each the sole reason to drop it.
    std::vector<uint8_t> foreign = Packet(22, 3, 3, {0, 0, 1, 2, 3});
    foreign[0] = 16;
    Hear(receiver, foreign);
    foreign[0] = 0, foreign[2] = 9;
    Hear(receiver, foreign);
    RunTo(receiver, 2000);
    EXPECT_EQ(m_Transport.m_Sent.size(), 1u) << "only the offer's answer: no chunk passed";

    // Out of order: acknowledged, not stored.
    Hear(receiver, Packet(22, 3, 6, {3, 0, 4, 5, 6}));
    RunTo(receiver, 2500);
    ASSERT_EQ(m_Transport.m_Sent.size(), 2u);
    // The acknowledgement gives the bytes held, still 0, and not the end of the chunk heard, which
    // tells the sender where to go on.
    EXPECT_EQ(m_Transport.m_Sent[1], Packet(23, 3, 0));
    Hear(receiver, Packet(22, 3, 3, {0, 0, 1, 2, 3}));
    // The same chunk that was refused before now starts at the 3 bytes held, so it is stored and
    // completes the 6.
    Hear(receiver, Packet(22, 3, 6, {3, 0, 4, 5, 6}));
    ASSERT_TRUE(receiver.GetData(&bytes, &length));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(receiver.GetStableVersion(), 3u);

    // An offer not newer: answered, nothing changed.
    Hear(receiver, Packet(20, 3, 9));
    Hear(receiver, Packet(20, 2, 9));
    m_Transport.m_Sent.clear();
    RunTo(receiver, 3100);
    // Sent after the list was cleared, so hearing a packet only makes a reply due and Update sends
    // it. Two offers give one answer and two chunks one acknowledgement, and the answer names the
    // version and length held, 3 and 6, not the 9 offered.
    EXPECT_EQ(m_Transport.m_Sent, (std::vector<std::vector<uint8_t>>{Packet(21, 3, 6), Packet(23, 3, 6)}));
    ASSERT_TRUE(receiver.GetData(&bytes, &length));
    EXPECT_EQ(length, 6u);
}

TEST_F(Mirror, PeersComeAndGoAndTheBlockIsBounded)
{
    tNetMirror sender;
    OpenMirror(sender, true);
    const std::vector<uint8_t> block = Block(100, 1);
    ASSERT_TRUE(sender.SetData(block.data(), 100));
    RunTo(sender, 1100);
    EXPECT_FALSE(sender.TestFlag(kMirrorUnstable)) << "no peers";
    // With no peers the sender is not unstable, but version 1 has not become stable either. Its
    // own data can be read all the same.
    EXPECT_EQ(sender.GetStableVersion(), 0u);
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    EXPECT_TRUE(sender.GetData(&bytes, &length));

    // A first peer starts the offer: the next step is at 1120, and 500 ms later gives 1620.
    sender.AddPeer(Peer(3));
    // Offered at 1620, sending from 2120, the empty chunk at 2620, the first real one at 3120.
    RunTo(sender, 1700);
    ASSERT_FALSE(m_Transport.m_Sent.empty());
    EXPECT_EQ(m_Transport.m_Sent.back(), Packet(20, 1, 100));
    Hear(sender, Packet(21, 1, 100), 3);
    RunTo(sender, 2700);
    // Acknowledging 0 bytes answers the empty chunk; the sender then begins the data at byte 0.
    Hear(sender, Packet(23, 1, 0), 3);
    RunTo(sender, 3200);
    // Ten header bytes, two for the start and all 100 of the block, which fits in one chunk.
    EXPECT_EQ(m_Transport.m_Sent.back().size(), 112u) << "the first real chunk";
    // A new peer mid-transfer: the same version offered again to all.
    sender.AddPeer(Peer(4));
    m_Transport.m_Sent.clear();
    RunTo(sender, 3800);
    // One packet for both peers. Peer 3 had already answered this version, yet the transfer starts
    // over for the two together.
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    EXPECT_EQ(m_Transport.m_Sent[0], Packet(20, 1, 100));

    for (uint32_t id : {5, 6, 7}) sender.AddPeer(Peer(id));
    // Peers 3, 4, 5 and 6 are held and 7 is turned away.
    EXPECT_EQ(sender.GetPeerCount(), 4u) << "a fifth peer is not taken";
    const tNetAddress keep[] = {Peer(4), Peer(9)};
    // Replaces the list: 4 stays, 9 comes in, and 3, 5 and 6 go.
    sender.SetPeers(keep, 2);
    EXPECT_EQ(sender.GetPeerCount(), 2u);

    std::vector<uint8_t> big(65536);
    // The length travels in 16 bits, so 65,535 is the largest block. A refused block leaves the
    // version as it was.
    EXPECT_FALSE(sender.SetData(big.data(), 65536));
    EXPECT_EQ(sender.GetVersion(), 1) << "refused, not cut";
    EXPECT_TRUE(sender.SetData(big.data(), 65535));
}

TEST_F(Mirror, ABufferThatCannotBeHadClosesAsFailed)
{
    tNetMirror receiver;
    OpenMirror(receiver, false);
    // Makes the next allocation fail. The counter is static and outlasts the test, so it is set
    // back to -1 right after the call meant to fail.
    tNetMemory::s_nFailAfter = 0;
    // The offer's length is what makes the receiver ask for its buffer, so the failure strikes
    // here and not at a chunk.
    Hear(receiver, Packet(20, 1, 50));
    tNetMemory::s_nFailAfter = -1;
    receiver.Update();
    EXPECT_EQ(receiver.GetFlags(), 1u << kMirrorClosed | 1u << kMirrorFailed);

    tNetMirror sender;
    OpenMirror(sender, true);
    tNetMemory::s_nFailAfter = 0;
    const uint8_t one = 1;
    EXPECT_FALSE(sender.SetData(&one, 1));
    tNetMemory::s_nFailAfter = -1;
    // SetData reports the failure at once by its result, but the closed state is checked only
    // after an update.
    sender.Update();
    EXPECT_EQ(sender.GetFlags(), 1u << kMirrorClosed | 1u << kMirrorFailed);
}

TEST_F(Mirror, AMirrorClosedBeforeItsFirstUpdateCloses)
{
    tNetMirror m;
    m.Open(false);
    m.Close();
    m.Update();
    m.Update();
    // Closed without the failed flag: an early close is not taken for a failed buffer.
    EXPECT_EQ(m.GetFlags(), 1u << kMirrorClosed);
}

// Device 0 sends a block of n bytes to the other two; the time until all three are stable.
uint32_t CopyToThree(uint32_t n, const UdpFault::Rates& rates, std::vector<std::vector<uint8_t>>* pHeld,
                     uint32_t start = 1000)
{
    NetHarness h;
    EXPECT_TRUE(h.Open(3, 21, rates, start));
    tNetMirror mirrors[3];
    for (uint32_t k = 0; k < 3; ++k) {
        NetHarness::Device& d = h.Get(k);
        d.man.SetChannelForTests(0, &mirrors[k]);
        mirrors[k].SetChannel(0);
        mirrors[k].Open(k == 0);
        mirrors[k].SetSession(&d.session);
        // Device 0 has peer id 1 in the harness, so this names the one sender for the receivers.
        mirrors[k].SetSender(Peer(1));
        // The array is captured by reference and k by value; the callback must not run after this
        // function returns.
        d.update = [&mirrors, k] { mirrors[k].Update(); };
    }
    const std::vector<tNetAddress> others = h.GetOthers(0);
    mirrors[0].SetPeers(others.data(), 2);
    const std::vector<uint8_t> block = Block(n, 7);
    mirrors[0].SetData(block.data(), n);
    const uint32_t start = h.Now();
    const bool stable = h.StepUntil(
        [&] {
            // Both conditions are needed, as a mirror can be free of the unstable flag while its
            // stable version is still 0.
            for (const tNetMirror& m : mirrors)
                if (m.TestFlag(kMirrorUnstable) || m.GetStableVersion() != 1) return false;
            return true;
        },
        400000);
    EXPECT_TRUE(stable);
    for (const tNetMirror& m : mirrors) {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        EXPECT_TRUE(m.GetData(&bytes, &length));
        // Copied, because the mirrors end with this function. The blocks are appended, so the
        // caller passes an empty vector, or entry 0 below would belong to an earlier run.
        pHeld->emplace_back(bytes, bytes + length);
    }
    EXPECT_EQ((*pHeld)[0], block);
    return h.Now() - start;
}

TEST(MirrorDevices, A30KBlockIsStableAndIdenticalEverywhereInAboutNOver554Exchanges)
{
    std::vector<std::vector<uint8_t>> held;
    const uint32_t ms = CopyToThree(30000, {}, &held);
    EXPECT_EQ(held[1], held[0]);
    EXPECT_EQ(held[2], held[0]);
    // 55 chunks of data, the offer and the empty chunk: an exchange of about a second each.
    const uint32_t exchanges = 30000 / 554 + 2;
    // 30000 / 554 is 54, so exchanges is 56 and the bounds are 55,000 and 59,000 ms. The last 84
    // bytes need a 55th chunk, which makes 57 exchanges and lies within them.
    EXPECT_GE(ms, (exchanges - 1) * 1000);
    EXPECT_LE(ms, (exchanges + 3) * 1000);

    const UdpFault::Rates rates = NetHarness::Lossy();
    // The first run's three blocks must go, or the comparisons would look at them again. With
    // losses only the contents are checked, not the time.
    held.clear();
    CopyToThree(30000, rates, &held);
    EXPECT_EQ(held[1], held[0]);
    EXPECT_EQ(held[2], held[0]);
}

TEST(MirrorDevices, ATransferPassesTheClocksWrap)
{
    std::vector<std::vector<uint8_t>> held;
    // The clock passes zero about 2,000 ms after the start, in the middle of the transfer. 3,000
    // bytes take 6 chunks, so with the offer and the empty chunk about 8 seconds are expected,
    // under the limit of 10.
    const uint32_t ms = CopyToThree(3000, {}, &held, 0xFFFFFFFFu - 2000);
    EXPECT_EQ(held[1], held[0]);
    EXPECT_LE(ms, 10000u);
}

}  // namespace
