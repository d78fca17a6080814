// Packets through the network library between two devices on loopback UDP: the session's
// broadcast, the test transport, the receive and the dispatch into a counting channel object,
// beside bare sendto and recvfrom on the same sockets; and one dispatch of 20 and of 200 queued
// packets (a tick has 20 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "net/NetworkMan.h"
#include "net/session/tNetSession.h"
#include "tests/net/transport/NetUdpTransport.h"

namespace {

// A whole batch is sent before any of it is read, so the receiving socket must be able to hold 16
// packets, 9,056 bytes at the larger size.
constexpr int kBatch = 16;

// The end of the library's path: it reads one byte of each packet and counts it, so the benchmark
// can tell whether all of them arrived.
class CountingChannel : public tNetChannel {
public:
    void ProcessPacket(const tNetAddress&, const uint8_t* pPacket, uint32_t payloadLength) override
    {
        m_uBytes += payloadLength + pPacket[1];
        ++m_nPackets;
    }
    uint64_t m_uBytes = 0;
    int64_t m_nPackets = 0;
};

// Both ends live in one process: a is peer 1 and b is peer 2. The sockets are opened before the
// peers are added, because each side is given the other's actual address and port.
struct Devices {
    Devices()
    {
        a.Open(tNetUdpSocket::Loopback(10));
        b.Open(tNetUdpSocket::Loopback(11));
        a.AddPeer({2, b.GetSocket().GetAddress(), b.GetSocket().GetPort()});
        b.AddPeer({1, a.GetSocket().GetAddress(), a.GetSocket().GetPort()});
        // Otherwise the transport would keep a copy of every packet, and that cost would grow with
        // the iterations.
        a.m_bKeepSent = false;
        man.SetSessionForTests(&receiver);
        man.SetChannelForTests(4, &pipe);
    }
    // The instance is a global pointer to a or b, so it is cleared before those members are
    // destroyed.
    ~Devices() { NetiPhoneAbstract::SetInstanceForTests(nullptr); }

    NetUdpTransport a, b;
    NetworkMan man;
    tNetSession sender, receiver;
    CountingChannel pipe;
};

// The length must be at least 2. Byte 0 is the channel, 4, where Devices puts its counting
// channel.
std::vector<uint8_t> Packet(int64_t length)
{
    std::vector<uint8_t> packet(static_cast<size_t>(length), 0x33);
    packet[0] = 4, packet[1] = 40;
    return packet;
}

void BM_NetPackets(benchmark::State& state)
{
    Devices d;
    const std::vector<uint8_t> packet = Packet(state.range(0));
    const uint32_t length = static_cast<uint32_t>(packet.size());
    for (auto _ : state) {
        // The session sends through the current global transport, so it is a's for the broadcasts
        // and b's for receiving, switched in every pass.
        NetiPhoneAbstract::SetInstanceForTests(&d.a);
        for (int i = 0; i < kBatch; ++i) d.sender.Broadcast(packet.data(), length);
        NetiPhoneAbstract::SetInstanceForTests(&d.b);
        // Pump moves the packets from the socket to the transport's queue; DispatchPackets then
        // hands them to the channel.
        d.b.Pump();
        d.man.DispatchPackets();
    }
    // A lost packet would skip work and make the time look too good, so the counts must match
    // exactly.
    if (d.pipe.m_nPackets != state.iterations() * kBatch) state.SkipWithError("packets lost on loopback");
    state.SetItemsProcessed(d.pipe.m_nPackets);
}
BENCHMARK(BM_NetPackets)->Arg(11)->Arg(566);

void BM_BareSendRecv(benchmark::State& state)
{
    Devices d;
    const std::vector<uint8_t> packet = Packet(state.range(0));
    const uint32_t length = static_cast<uint32_t>(packet.size());
    const tNetUdpSocket& from = d.a.GetSocket();
    const tNetUdpSocket& to = d.b.GetSocket();
    uint8_t buffer[tNetSession::kReceiveBuffer];
    int64_t received = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) from.SendTo(to.GetAddress(), to.GetPort(), packet.data(), length);
        uint32_t address = 0;
        uint16_t port = 0;
        // A negative result means nothing is waiting and ends the loop, before received is raised.
        for (int32_t n; (n = to.Receive(buffer, sizeof(buffer), &address, &port)) >= 0; ++received)
            bytes += static_cast<uint32_t>(n) + buffer[1];
    }
    benchmark::DoNotOptimize(bytes);
    if (received != state.iterations() * kBatch) state.SkipWithError("packets lost on loopback");
    state.SetItemsProcessed(received);
}
BENCHMARK(BM_BareSendRecv)->Arg(11)->Arg(566);

// Queued packets taken and dispatched in one go, as a tick does.
void BM_DispatchQueued(benchmark::State& state)
{
    Devices d;
    NetiPhoneAbstract::SetInstanceForTests(&d.b);
    const std::vector<uint8_t> packet = Packet(40);
    for (auto _ : state) {
        // Deliver queues the packet as coming from peer 1 without using a socket. The queueing is
        // timed along with the dispatch.
        for (int64_t i = 0; i < state.range(0); ++i) d.b.Deliver(1, packet.data(), 40);
        d.man.DispatchPackets();
    }
    state.SetItemsProcessed(d.pipe.m_nPackets);
}
BENCHMARK(BM_DispatchQueued)->Arg(20)->Arg(200);

}  // namespace

int main(int argc, char** argv)
{
    // The part after the slash is the Arg value, so a size changed at a BENCHMARK line must be
    // changed here too.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_NetPackets/11", "BM_BareSendRecv/11"},
                                    {"BM_NetPackets/566", "BM_BareSendRecv/566"}});
}
