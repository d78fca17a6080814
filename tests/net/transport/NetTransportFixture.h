// Tests of the library on the queue transport, which is the active one while they run, with
// the millisecond clock held where the test sets it.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "net/transport/NetiPhoneAbstract.h"
#include "net/transport/tNetAddress.h"
#include "tests/net/NetFakeClock.h"
#include "tests/net/transport/NetQueueTransport.h"

class NetTransportTest : public testing::Test {
protected:
    void SetUp() override { NetiPhoneAbstract::SetInstanceForTests(&m_Transport); }
    void TearDown() override { NetiPhoneAbstract::SetInstanceForTests(nullptr); }

    void Deliver(uint32_t peer, const std::vector<uint8_t>& bytes)
    {
        m_Transport.Deliver(peer, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    NetFakeClock m_Clock;
    NetQueueTransport m_Transport;
};

// A channel object that keeps what it was handed.
class CountingChannel : public tNetChannel {
public:
    void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) override
    {
        m_Seen.push_back({from.GetPeerId(), pPacket[0], payloadLength});
    }
    struct Seen {
        uint32_t peer;
        uint8_t channel;
        uint32_t payload;
    };
    std::vector<Seen> m_Seen;
};
