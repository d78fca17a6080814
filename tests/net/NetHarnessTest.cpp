// Three devices in one run through their fault proxies: everything arrives once and in order
// on a clean line, and under loss, reordering and duplication one seed gives one run.
#include <gtest/gtest.h>

#include <vector>

#include "net/session/tNetBytes.h"
#include "tests/net/NetHarness.h"
#include "tests/net/transport/NetTransportFixture.h"

namespace {

// A channel that keeps the sender and number of each packet.
class NumberChannel : public tNetChannel {
public:
    void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) override
    {
        if (payloadLength == 8) m_Seen.push_back(from.GetPeerId() << 16 | tNetReadU32(pPacket + 6));
    }
    std::vector<uint32_t> m_Seen;
};

// Every device broadcasts one numbered packet a step for 100 steps; what each device heard.
std::vector<std::vector<uint32_t>> RunThree(uint32_t seed, const UdpFault::Rates& rates)
{
    NetHarness harness;
    EXPECT_TRUE(harness.Open(3, seed, rates));
    NumberChannel channels[3];
    for (uint32_t k = 0; k < 3; ++k) {
        NetHarness::Device& d = harness.Get(k);
        d.man.SetChannelForTests(4, &channels[k]);
        d.update = [&d, &harness] {
            uint8_t packet[10] = {4, 40};
            tNetWriteU32(packet + 6, harness.Now() / 20);
            d.session.Broadcast(packet, sizeof(packet));
        };
    }
    for (int i = 0; i < 100; ++i) harness.Step();
    harness.Step();
    return {channels[0].m_Seen, channels[1].m_Seen, channels[2].m_Seen};
}

TEST(NetHarness, OnACleanLineEveryPacketArrivesOnceAndInOrder)
{
    const auto seen = RunThree(1, {});
    for (uint32_t k = 0; k < 3; ++k) {
        std::vector<uint32_t> expected;
        // Sent in step s (numbers 1 to 100), heard in step s + 1; device 0 updates first.
        for (uint32_t s = 1; s <= 100; ++s)
            for (uint32_t peer = 1; peer <= 3; ++peer)
                if (peer != k + 1) expected.push_back(peer << 16 | s);
        EXPECT_EQ(seen[k], expected) << "device " << k;
    }
}

TEST(NetHarness, UnderFaultsOneSeedGivesOneRun)
{
    const UdpFault::Rates rates = NetHarness::Lossy(2);
    const auto seen = RunThree(77, rates);
    for (uint32_t k = 0; k < 3; ++k) {
        // About 200 sent to each device: a fifth lost, a tenth twice.
        EXPECT_GT(seen[k].size(), 120u);
        EXPECT_LT(seen[k].size(), 220u);
        bool reordered = false;
        for (size_t i = 1; i < seen[k].size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if ((seen[k][j] >> 16) == (seen[k][i] >> 16) && (seen[k][j] & 0xFFFF) > (seen[k][i] & 0xFFFF)) reordered = true;
        EXPECT_TRUE(reordered) << "device " << k;
    }
    EXPECT_EQ(RunThree(77, rates), seen);
    EXPECT_NE(RunThree(78, rates), seen);
}

}  // namespace
