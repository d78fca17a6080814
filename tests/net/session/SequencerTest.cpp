// The sequencer: the barrier alone and with peers, which numbers count, the wrap of the
// numbers, a peer ahead, and three devices meeting through lossy links across the clock's
// wrap.
#include <gtest/gtest.h>

#include <vector>

#include "net/session/tNetSequencer.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetHarness.h"
#include "tests/net/transport/NetTransportFixture.h"

namespace {

// Drives one sequencer by hand: Hear feeds it packets as if from a peer, and RunTo moves the fake
// clock and returns what it sent. No real peers are involved.
class Sequencer : public NetTransportTest {
protected:
    void SetUp() override
    {
        NetTransportTest::SetUp();
        NetFakeClock::Set(1000);
        m_Sequencer.Open(&m_Session);
        m_Sequencer.Update();
        // The first firing of the timer, with nothing to tell.
        m_Sequencer.Update();
    }
    void Peers(std::initializer_list<uint32_t> ids)
    {
        std::vector<tNetAddress> a(ids.size());
        size_t i = 0;
        for (uint32_t id : ids) a[i++].SetPeerId(id);
        m_Sequencer.SetPeers(a.data(), static_cast<uint32_t>(a.size()));
    }
    void Hear(uint32_t from, uint8_t number, uint8_t waiting, uint32_t length = 8)
    {
        // Bytes 6 and 7 carry the sender's number and whether it still waits. The ninth byte only
        // backs the call with length 9, and the length handed over is two less than the packet's,
        // so 8 becomes 6.
        std::vector<uint8_t> p = {3, 30, 0, 0, 0, 0, number, waiting, 0};
        tNetAddress a;
        a.SetPeerId(from);
        m_Sequencer.ProcessPacket(a, p.data(), length - 2);
    }
    // Runs to the time; the packets sent meanwhile.
    std::vector<std::vector<uint8_t>> RunTo(uint32_t ms)
    {
        m_Transport.m_Sent.clear();
        // The end time is included and the next run starts 20 ms later. After RunTo(1480),
        // RunTo(1500) therefore makes a single update, at 1500.
        for (uint32_t t = m_uNow; t <= ms; t += 20) {
            NetFakeClock::Set(t);
            m_Sequencer.Update();
        }
        m_uNow = ms + 20;
        return m_Transport.m_Sent;
    }

    uint32_t m_uNow = 1020;
    tNetSession m_Session;
    tNetSequencer m_Sequencer;
};

TEST_F(Sequencer, AloneItBroadcastsOnceAndPassesAtTheNextSendTime)
{
    m_Sequencer.Advance();
    EXPECT_TRUE(m_Sequencer.TestFlag(kSequencerBusy));
    EXPECT_TRUE(RunTo(1480).empty());
    EXPECT_TRUE(m_Sequencer.TestFlag(kSequencerBusy));
    // The timer last fired at 1000 in SetUp, so 1500 is the next send time. With no peers the
    // waiting byte is already 0, and the same update passes the barrier.
    EXPECT_EQ(RunTo(1500), (std::vector<std::vector<uint8_t>>{{3, 30, 0, 0, 0, 0, 1, 0}}));
    EXPECT_FALSE(m_Sequencer.TestFlag(kSequencerBusy));
    EXPECT_TRUE(RunTo(4000).empty());
    // Without peers the answer is the argument itself, as the next line shows with false.
    EXPECT_TRUE(m_Sequencer.IsPeerAhead(true));
    EXPECT_FALSE(m_Sequencer.IsPeerAhead(false));
}

TEST_F(Sequencer, APeerBehindIsNotAcknowledgedButItsWaitingKeepsThisDeviceTalking)
{
    Peers({2});
    m_Sequencer.Advance();
    EXPECT_EQ(RunTo(1500), (std::vector<std::vector<uint8_t>>{{3, 30, 0, 0, 0, 0, 1, 1}}));
    Hear(2, 0, 1);
    EXPECT_EQ(RunTo(2000), (std::vector<std::vector<uint8_t>>{{3, 30, 0, 0, 0, 0, 1, 1}}));
    EXPECT_TRUE(m_Sequencer.TestFlag(kSequencerBusy));
    Hear(2, 1, 1);
    // Peer 2 has now reached number 1, so this device stops waiting. It still sends once more
    // because the peer reported that it waits.
    EXPECT_EQ(RunTo(2500), (std::vector<std::vector<uint8_t>>{{3, 30, 0, 0, 0, 0, 1, 0}}));
    EXPECT_FALSE(m_Sequencer.TestFlag(kSequencerBusy));
    // Passed: only a waiting peer on the previous, current or next number brings an answer.
    const std::vector<std::pair<uint8_t, size_t>> numbers = {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {255, 0}, {200, 0}};
    for (const auto& [number, answers] : numbers) {
        Hear(2, number, 1);
        // The span of 480 ms from m_uNow makes 25 updates and holds exactly one send time, so one
        // waiting packet brings at most one answer. This device is on 1; 255 is two behind it and
        // gets none.
        EXPECT_EQ(RunTo(m_uNow + 480).size(), answers) << int{number};
    }
}

TEST_F(Sequencer, APeerOnTheNextNumberIsAhead)
{
    Peers({2, 3});
    m_Sequencer.Advance();
    // A peer on number 2 has also met barrier 1, so only peer 2 holds this device back.
    Hear(3, 2, 0);
    EXPECT_TRUE(m_Sequencer.IsPeerAhead(false));
    EXPECT_TRUE(m_Sequencer.TestFlag(kSequencerBusy)) << "peer 2 has said nothing";
    Hear(2, 1, 0);
    RunTo(1500);
    EXPECT_FALSE(m_Sequencer.TestFlag(kSequencerBusy));
    m_Sequencer.Advance();
    EXPECT_FALSE(m_Sequencer.IsPeerAhead(false));
}

TEST_F(Sequencer, StrangersAndOtherLengthsAreIgnored)
{
    Peers({2});
    m_Sequencer.Advance();
    // This packet and the next two carry the right number and would complete the barrier if the
    // sender or the length were not checked.
    Hear(5, 1, 0);
    Hear(2, 1, 0, 9);
    Hear(2, 1, 0, 7);
    RunTo(1500);
    EXPECT_TRUE(m_Sequencer.TestFlag(kSequencerBusy));
    Peers({2, 3, 4, 5, 6});
    EXPECT_EQ(m_Sequencer.GetPeerCount(), 4u) << "a fifth peer is not taken";
    // SetPeers replaces the list, so peer 2 is now a stranger, and the barrier entered earlier
    // completes with peer 3 alone.
    Peers({3});
    EXPECT_EQ(m_Sequencer.GetPeerCount(), 1u);
    Hear(2, 1, 0);
    Hear(3, 1, 0);
    RunTo(2000);
    EXPECT_FALSE(m_Sequencer.TestFlag(kSequencerBusy));
}

TEST_F(Sequencer, TheNumbersWrapFrom255To0)
{
    Peers({2});
    // Advance may be called again before a barrier is met; the number still grows by one each
    // time, from 0 to 255.
    for (int i = 0; i < 255; ++i) m_Sequencer.Advance();
    EXPECT_EQ(m_Sequencer.GetCurrent(), 255);
    // Number 0 follows 255, so this peer counts as one ahead and not as 255 behind.
    Hear(2, 0, 0);
    EXPECT_TRUE(m_Sequencer.IsPeerAhead(false));
    m_Sequencer.Advance();
    EXPECT_EQ(m_Sequencer.GetCurrent(), 0);
    Hear(2, 0, 0);
    RunTo(1500);
    EXPECT_FALSE(m_Sequencer.TestFlag(kSequencerBusy));
}

TEST(SequencerDevices, ThreeDevicesPassABarrierThroughLossAcrossTheClocksWrap)
{
    const UdpFault::Rates rates = NetHarness::Lossy();
    NetHarness h;
    ASSERT_TRUE(h.Open(3, 9, rates, 0xFFFFFFFFu - 10000));
    tNetSequencer seq[3];
    for (uint32_t k = 0; k < 3; ++k) {
        NetHarness::Device& d = h.Get(k);
        d.man.SetChannelForTests(3, &seq[k]);
        const std::vector<tNetAddress> others = h.GetOthers(k);
        seq[k].SetPeers(others.data(), 2);
        seq[k].Open(&d.session);
        // The loop counter is captured by value because the function runs long after the loop has
        // ended.
        d.update = [&seq, k] { seq[k].Update(); };
    }
    h.Step();
    for (int barrier = 1; barrier <= 3; ++barrier) {
        // Device 2 comes to the barrier two seconds late.
        seq[0].Advance();
        seq[1].Advance();
        for (int i = 0; i < 100; ++i) h.Step();
        // Device 2 is still on the previous number, so neither of the others may have passed,
        // however many packets were lost or repeated.
        EXPECT_TRUE(seq[0].TestFlag(kSequencerBusy) && seq[1].TestFlag(kSequencerBusy));
        seq[2].Advance();
        EXPECT_TRUE(h.StepUntil([&] { return !seq[0].TestFlag(kSequencerBusy) && !seq[1].TestFlag(kSequencerBusy) &&
                                             !seq[2].TestFlag(kSequencerBusy); },
                                30000))
            << "barrier " << barrier;
        // The numbers start at 0 and each device advances once per round, so the number equals the
        // barrier's count.
        for (tNetSequencer& s : seq) EXPECT_EQ(s.GetCurrent(), barrier);
    }
}

}  // namespace
