// The resyncher between three devices with blocks of a match's sizes: identical snapshots, one
// differing chunk on a clean line and through lossy links, forced and refused comparisons,
// a kill, a lost sender, the receiver's time limit, oversized blocks and the clock's wrap.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "net/session/tNetResyncher.h"
#include "tests/net/NetHarness.h"
#include "tests/net/NetTestSnapshot.h"
#include "tests/net/transport/NetTransportFixture.h"

namespace {

// A landscape mask of 2,048 x 1,024 pixels and a task-state block of 48 KiB.
constexpr uint32_t kLand = 2048 * 1024 / 8, kTasks = 48 * 1024;

// The three games start from the same patterns, so a test creates a difference by altering m_Games
// before it calls Compare, which captures the data. After that it steps the harness with Settle or
// StepUntilState and reads the flags, the games and the sent packets.
class ThreeDevices {
public:
    explicit ThreeDevices(const UdpFault::Rates& rates = {}, uint32_t start = 1000, uint32_t land = kLand)
    {
        // The ASSERT macros return from the function and cannot be used in a constructor, so a
        // failed Open is recorded and the setup goes on.
        EXPECT_TRUE(m_Harness.Open(3, 5, rates, start));
        for (uint32_t k = 0; k < 3; ++k) {
            m_Games[k].landscape = NetTestPattern(land, 1);
            m_Games[k].taskState = NetTestPattern(kTasks, 2);
            m_Local[k] = std::make_unique<NetTestSnapshot>(m_Games[k]);
            m_Working[k] = std::make_unique<NetTestSnapshot>(m_Games[k]);
            tNetResyncher& r = m_Resync[k];
            r.SetSnapshots(m_Local[k].get(), m_Working[k].get());
            const std::vector<tNetAddress> others = m_Harness.GetOthers(k);
            r.SetSynchs(others.data(), 2);
            NetHarness::Device& d = m_Harness.Get(k);
            d.man.SetChannelForTests(5, &r);
            r.Open(&d.session);
            // The task service completes snapshots at the end of the tick.
            d.update = [this, k] {
                m_Resync[k].Update();
                m_Games[k].Tick();
            };
        }
        // Runs the resynchers once after Open, so that their first update lies before the first
        // Compare.
        m_Harness.Step();
    }
    // Every device captures and compares; device 0 played the turn.
    void Compare(bool forced1 = false)
    {
        for (uint32_t k = 0; k < 3; ++k) {
            m_Resync[k].Snapshot();
            // Only device 1 can be forced, and only device 0 passes true as the second argument,
            // which makes it the expected source of the data in these tests.
            m_Resync[k].Synchronise(k == 1 && forced1, k == 0);
        }
    }
    bool AnyBusy() const
    {
        for (const tNetResyncher& r : m_Resync)
            if (r.TestFlag(kResyncBusy)) return true;
        return false;
    }
    bool Settle(uint32_t maxMs = 120000)
    {
        // Settled means no longer busy, not successful: a comparison that failed also ends the
        // wait, so callers have to check kResyncFailed or the data afterwards.
        return m_Harness.StepUntil([this] { return !AnyBusy(); }, maxMs);
    }
    bool StepUntilState(uint32_t k, tNetResyncher::State state, uint32_t maxMs = 60000)
    {
        return m_Harness.StepUntil([&] { return m_Resync[k].GetState() == state; }, maxMs);
    }
    // What device k sent of a kind.
    std::vector<std::vector<uint8_t>> Sent(uint32_t k, uint8_t kind)
    {
        // The packets are copied, so a result stays valid when ClearSent is called later. Byte 0
        // of a packet is the channel and byte 1 the kind.
        std::vector<std::vector<uint8_t>> out;
        for (const auto& p : m_Harness.Get(k).transport.m_Sent)
            if (p[0] == kResyncChannel && p[1] == kind) out.push_back(p);
        return out;
    }
    void ClearSent()
    {
        for (uint32_t k = 0; k < 3; ++k) m_Harness.Get(k).transport.m_Sent.clear();
    }
    // Everything device 0 sends is lost from now on.
    void CutDevice0()
    {
        // Both links of device 0 are scripted because a transfer has two receivers. The link
        // between devices 1 and 2 is left as it was.
        m_Harness.GetProxy(0, 1).SetScript(0, "x");
        m_Harness.GetProxy(0, 2).SetScript(0, "x");
    }

    NetHarness m_Harness;
    NetTestGame m_Games[3];
    std::unique_ptr<NetTestSnapshot> m_Local[3], m_Working[3];
    tNetResyncher m_Resync[3];
};

TEST(Resyncher, IdenticalSnapshotsExchangeOnlySummaries)
{
    ThreeDevices d;
    d.Compare();
    ASSERT_TRUE(d.Settle(5000));
    for (uint32_t k = 0; k < 3; ++k) {
        const auto syns = d.Sent(k, kResyncSyn);
        EXPECT_GE(syns.size(), 1u);
        EXPECT_LE(syns.size(), 3u) << "one, and answers to waiting peers";
        for (const auto& p : syns) EXPECT_EQ(p.size(), 58u);
        EXPECT_TRUE(d.Sent(k, kResyncSnd).empty());
        EXPECT_FALSE(d.m_Resync[k].TestFlag(kResyncDataError));
        // Agreement must leave the games untouched, so not even a restore of equal data may take
        // place.
        EXPECT_EQ(d.m_Games[k].nRestores, 0u);
    }
}

// Device 0's (stage, chunk) pairs sent, stages numbered from the first sequence seen.
std::map<int, std::set<uint32_t>> ChunksByStage(const std::vector<std::vector<uint8_t>>& snds)
{
    std::map<int, std::set<uint32_t>> stages;
    if (snds.empty()) return stages;
    // Packets are kept in sending order, so the first one gives the base. The cast back to uint8_t
    // keeps the numbering right when the sequence wraps: with a first sequence of 254, a later 1
    // gives stage 3.
    const uint8_t first = snds[0][6];
    // The chunk number is little-endian in bytes 10 and 11, so 44 and 1 give 300. The set folds
    // together repeats and the copies sent to two receivers.
    for (const auto& p : snds) stages[static_cast<uint8_t>(p[6] - first)].insert(p[10] | p[11] << 8);
    return stages;
}

// On a clean line exactly the tables, the differing chunk and task chunk 0 cross; through
// faults a few more (a stage's first acknowledgement may be lost).
void ExpectOneChunkRepair(ThreeDevices& d, bool clean)
{
    // Device 0 is included on purpose: it too must restore exactly once, although its data is the
    // reference.
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(d.m_Games[k].landscape, d.m_Games[0].landscape) << k;
        EXPECT_EQ(d.m_Games[k].taskState, d.m_Games[0].taskState) << k;
        EXPECT_EQ(d.m_Games[k].nRestores, 1u) << k;
        EXPECT_FALSE(d.m_Resync[k].TestFlag(kResyncFailed));
    }
    // Stage 0 carries the landscape table, stage 1 landscape chunks, stage 2 the task table and
    // stage 3 task chunks. With 548 bytes a chunk, 262,144 bytes make 479 chunks, and 4 bytes for
    // each make the table of 1,916.
    const auto stages = ChunksByStage(d.Sent(0, kResyncSnd));
    // 479 landscape chunks: a table of 1,916 bytes in 4 chunks; 90 task chunks: 360 bytes.
    const std::map<int, std::set<uint32_t>> expected = {{0, {0, 1, 2, 3}}, {1, {17}}, {2, {0}}, {3, {0}}};
    if (clean) {
        EXPECT_EQ(stages, expected);
    } else {
        // Leaves the function when the number of stages is wrong, because at() below throws for a
        // stage that was never sent.
        ASSERT_EQ(stages.size(), 4u);
        EXPECT_EQ(stages.at(0), expected.at(0));
        EXPECT_TRUE(stages.at(1).count(17));
        EXPECT_LT(stages.at(1).size(), 40u) << "of 479";
        EXPECT_LT(stages.at(3).size(), 20u) << "of 90";
    }
    // Receivers never send data chunks; data flows from device 0 alone.
    for (uint32_t k : {1u, 2u}) EXPECT_TRUE(d.Sent(k, kResyncSnd).empty());
}

TEST(Resyncher, OneDifferingLandscapeChunkCrossesAloneWithTheTables)
{
    ThreeDevices d;
    // Offset 9,321 is the sixth byte of chunk 17, and the XOR guarantees a difference. Devices 1
    // and 2 get the same change, so device 0's data has to win against two devices that agree with
    // each other.
    for (uint32_t k : {1u, 2u}) d.m_Games[k].landscape[17 * 548 + 5] ^= 0x40;
    d.ClearSent();
    d.Compare();
    ASSERT_TRUE(d.Settle());
    ExpectOneChunkRepair(d, true);
    // A data packet is an 18 byte header and the payload, whose length is little-endian in bytes
    // 14 and 15. A full chunk has 36 and 2 there, which is 548, and makes a packet of 566 bytes.
    for (const auto& p : d.Sent(0, kResyncSnd)) EXPECT_EQ(p.size(), 18u + (p[14] | p[15] << 8));
    for (uint32_t k = 0; k < 3; ++k)
        for (const auto& p : d.Sent(k, kResyncFin)) EXPECT_EQ(p.size(), 7u);
    // The part after the 7 bytes fits one bit for each chunk of the stage, rounded up to bytes: 1
    // for the tables of 4 and 1 chunks, 12 for 90 task chunks and 60 for 479 landscape chunks.
    for (const auto& p : d.Sent(1, kResyncAck)) EXPECT_TRUE(p.size() == 7u + 1 || p.size() == 7u + 12 || p.size() == 7u + 60);
    EXPECT_FALSE(d.Sent(1, kResyncFin).empty());
}

TEST(Resyncher, OneDifferingChunkIsRepairedThroughLossReorderingAndDuplication)
{
    const UdpFault::Rates rates = NetHarness::Lossy(3);
    ThreeDevices d(rates);
    for (uint32_t k : {1u, 2u}) d.m_Games[k].landscape[17 * 548 + 5] ^= 0x40;
    d.ClearSent();
    d.Compare();
    ASSERT_TRUE(d.Settle());
    ExpectOneChunkRepair(d, false);
}

TEST(Resyncher, OneForcedOfThreeWithAgreeingSummariesTransfersNothing)
{
    ThreeDevices d;
    d.Compare(true);
    ASSERT_TRUE(d.Settle(5000));
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(d.Sent(k, kResyncSnd).empty());
        EXPECT_FALSE(d.m_Resync[k].TestFlag(kResyncFailed));
    }
}

TEST(Resyncher, AKillMidTransferClosesInTheNextUpdateWithoutFailure)
{
    ThreeDevices d;
    d.m_Games[1].landscape[5] ^= 1;
    d.Compare();
    ASSERT_TRUE(d.StepUntilState(1, &tNetResyncher::UpdateRecv2));
    d.m_Resync[1].Kill();
    d.m_Harness.Step();
    d.m_Harness.Step();
    // Comparing the whole flag word also proves that the busy, failed and data error bits are
    // clear. The constants are bit numbers, hence the shift.
    EXPECT_EQ(d.m_Resync[1].GetFlags(), 1u << kResyncClosed);
}

TEST(Resyncher, LosingTheLeadRestartsTheReceiverAtTheCheck)
{
    ThreeDevices d;
    d.m_Games[1].landscape[5] ^= 1;
    d.Compare();
    ASSERT_TRUE(d.StepUntilState(1, &tNetResyncher::UpdateRecv1));
    tNetAddress lead;
    lead.SetPeerId(1);
    // Peer id 1 is device 0, the sender. The lead is forgotten within this call, while the return
    // to the check is only tested after the next step.
    d.m_Resync[1].RemoveImage(lead);
    EXPECT_EQ(d.m_Resync[1].GetLead(), -1);
    d.m_Harness.Step();
    EXPECT_EQ(d.m_Resync[1].GetState(), &tNetResyncher::UpdateCheck1);
}

// With the clock 10 s before its wrap, a transfer passes and the 60 s limit is not cut short.
TEST(Resyncher, AReceiverFails60SecondsAfterTheLeadChoiceAlsoAcrossTheClocksWrap)
{
    ThreeDevices d({}, 0xFFFFFFFFu - 10000);
    d.m_Games[1].landscape[5] ^= 1;
    d.Compare();
    ASSERT_TRUE(d.Settle());
    EXPECT_EQ(d.m_Games[1].landscape, d.m_Games[0].landscape);

    // The first transfer made the landscapes equal, so flipping the byte again creates a new
    // difference for the second comparison.
    d.m_Games[1].landscape[5] ^= 1;
    d.Compare();
    ASSERT_TRUE(d.StepUntilState(1, &tNetResyncher::UpdateRecv1));
    const uint32_t chosen = d.m_Harness.Now();
    d.CutDevice0();
    ASSERT_TRUE(d.m_Harness.StepUntil([&] { return d.m_Resync[1].TestFlag(kResyncFailed); }, 70000));
    // Unsigned subtraction gives the right span across the wrap: from 0xFFFFFFF0 to 0x0000EA50 it
    // yields 60,000.
    const uint32_t waited = d.m_Harness.Now() - chosen;
    EXPECT_GE(waited, 60000u);
    EXPECT_LE(waited, 60040u);
    // The limit belongs to the receiver. The sender is still busy at this point, which is why the
    // test waits for device 1's flag and not for Settle.
    EXPECT_TRUE(d.m_Resync[0].TestFlag(kResyncBusy)) << "a sender waits";
    EXPECT_FALSE(d.m_Resync[0].TestFlag(kResyncFailed));
}

TEST(Resyncher, ABlockPastTheTablesFailsTheComparisonCleanly)
{
    // The landscape is one byte over the limit but equal on all devices. The change in the task
    // state makes the summaries differ, since equal ones would end the comparison without a
    // transfer.
    ThreeDevices d({}, 1000, tNetResyncher::kMaxBlock + 1);
    d.m_Games[1].taskState[40] ^= 1;
    d.Compare();
    ASSERT_TRUE(d.Settle(10000));
    for (uint32_t k = 0; k < 3; ++k) EXPECT_TRUE(d.m_Resync[k].TestFlag(kResyncFailed)) << k;
}

TEST(Resyncher, ARefusedResizeOrARestoreThatDoesNotFitFails)
{
    {
        ThreeDevices d;
        // Device 0's landscape is now kLand + 1 bytes, one more than device 1 accepts, so device 1
        // has to refuse the resize.
        d.m_Games[0].landscape.push_back(0);
        d.m_Games[1].uSizeLimit = kLand;
        d.Compare();
        ASSERT_TRUE(d.m_Harness.StepUntil([&] { return d.m_Resync[1].TestFlag(kResyncFailed); }, 10000));
    }
    {
        // A receiver with one more task than the sender's tree.
        ThreeDevices d;
        d.m_Games[1].taskState.resize(kTasks + 64);
        d.Compare();
        ASSERT_TRUE(d.m_Harness.StepUntil([&] { return d.m_Resync[1].TestFlag(kResyncFailed); }, 60000));
        // The failure stays with device 1: device 2, whose task state has the sender's size, still
        // restores.
        EXPECT_EQ(d.m_Games[2].nRestores, 1u);
    }
}

TEST(Resyncher, ABusyTaskServiceIsWaitedFor)
{
    ThreeDevices d;
    d.m_Games[1].landscape[9000] ^= 1;
    d.m_Games[2].bBusy = true;
    d.Compare();
    for (int i = 0; i < 10; ++i) d.m_Harness.Step();
    EXPECT_EQ(d.m_Resync[2].GetState(), &tNetResyncher::UpdateCheck1) << "no capture yet";
    d.m_Games[2].bBusy = false;
    ASSERT_TRUE(d.StepUntilState(2, &tNetResyncher::UpdateRestore1, 60000));
    d.m_Games[2].bBusy = true;
    for (int i = 0; i < 10; ++i) d.m_Harness.Step();
    EXPECT_EQ(d.m_Resync[2].GetState(), &tNetResyncher::UpdateRestore1) << "the restore waits";
    d.m_Games[2].bBusy = false;
    ASSERT_TRUE(d.Settle());
    EXPECT_EQ(d.m_Games[1].landscape, d.m_Games[0].landscape);
    // Device 2 had the same data as device 0 all along, yet it takes part in the transfer and
    // restores once.
    EXPECT_EQ(d.m_Games[2].nRestores, 1u);
}

class ResyncAlone : public NetTransportTest {};

TEST_F(ResyncAlone, SummariesRepeatEvery400MsWhileOneLacksAndAFifthSynchIsNotTaken)
{
    NetTestGame game;
    game.landscape = NetTestPattern(1000, 1);
    game.taskState = NetTestPattern(100, 2);
    NetTestSnapshot local(game), working(game);
    tNetSession session;
    tNetResyncher r;
    r.SetSnapshots(&local, &working);
    tNetAddress peers[5];
    for (uint32_t i = 0; i < 5; ++i) peers[i].SetPeerId(i + 2);
    r.SetSynchs(peers, 5);
    EXPECT_EQ(r.GetSynchCount(), 4u);
    r.Open(&session);
    NetFakeClock::Set(1000);
    r.Update();
    r.Snapshot();
    r.Synchronise(false, true);
    std::vector<uint32_t> times;
    // No peer ever answers, so the summary must keep repeating. The clock moves in steps of 20 ms,
    // which divide 400 evenly, so the intervals can be compared exactly.
    for (uint32_t t = 1000; t <= 2700; t += 20) {
        NetFakeClock::Set(t);
        const size_t before = m_Transport.m_Sent.size();
        r.Update();
        game.Tick();
        // Notes the time once per update, however many packets that update sent.
        if (m_Transport.m_Sent.size() > before) times.push_back(t);
    }
    ASSERT_GE(times.size(), 4u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 400u);
}

}  // namespace
