// One update of the network manager of a hosting device in its lobby with three joined players,
// dispatching 20 and 200 queued packets of a lobby's mix (keep-alives, repeated join requests,
// mirror and sequencer answers), beside a loop that takes the same packets from the same queue
// and copies each into a counter of its channel. The update allocates nothing from the engine's
// heap per tick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetSession.h"
#include "src/core/object/QimAlloc.h"
#include "tests/net/NetFakeClock.h"
#include "tests/net/transport/NetQueueTransport.h"
#include "tests/net/NetTestSnapshot.h"
#include "tests/net/session/PlayerSetPackets.h"

namespace {

using namespace PlayerSetPackets;

// Brings the manager to a full lobby in its constructor, so both benchmarks start from the same
// state. Members are destroyed in reverse order, so man goes before the transport and clock it ran
// on.
struct Lobby {
    Lobby()
    {
        NetiPhoneAbstract::SetInstanceForTests(&transport);
        transport.m_bKeepSent = false;
        transport.m_bEveryPeerConnected = true;
        tNetSession::m_bNetworkInit = 1;
        // The hook is a plain function pointer, so the lambda captures nothing. Its snapshots are
        // statics because the pointers it hands out must outlive the call; later lobbies in the
        // process share them.
        NetworkLink::s_pfnGetSnapshots = [](tNetSnapshot** ppLocal, tNetSnapshot** ppWorking) {
            static NetTestGame s_Game;
            static NetTestSnapshot s_Local(s_Game), s_Working(s_Game);
            *ppLocal = &s_Local, *ppWorking = &s_Working;
        };
        const char* names[] = {"lead"};
        man.AddLocalPlayers(1, names, names);
        man.HostGame("lead");
        // Gives the manager up to 400 ticks, 8000 on the fake clock, to open the lobby, and stops
        // early once the flag is set.
        for (int i = 0; i < 400 && !man.TestFlag(kNetworkLobby); ++i) Tick();
        const char* joiners[] = {"ann", "bob", "cy"};
        for (uint32_t k = 0; k < 3; ++k) {
            // The joiners are peers 2, 3 and 4. Their requests stay in packets, which is how Queue
            // later repeats them.
            packets.push_back({k + 2, JoinRequest({{255, k + 1, joiners[k], joiners[k]}})});
            Deliver(packets.back());
            Tick();
            // A request becomes pending only after a tick has taken it from the transport, hence
            // the ticks before and after the acceptance.
            if (tNetPlayer* p = man.GetPendingJoinRequest()) man.AcceptPlayer(p->GetPlayerKey());
            Tick();
        }
        // The mix: each joiner's keep-alive and repeated request, and its answers to the
        // session mirror, the lead's mirror and the sequencer.
        for (uint32_t k = 0; k < 3; ++k) {
            const uint8_t id = static_cast<uint8_t>(16 + k);
            packets.push_back({k + 2, KeepAlive(1, {id, 64})});
            packets.push_back({k + 2, std::vector<uint8_t>{0, 21, 0, 0, 0, 0, 0, 0, 0, 0}});
            packets.push_back({k + 2, std::vector<uint8_t>{64, 23, 0, 0, 0, 0, 0, 0, 0, 0}});
            packets.push_back({k + 2, std::vector<uint8_t>{3, 30, 0, 0, 0, 0, 0, 0}});
        }
        Tick(50);
    }
    // Clears both process-wide pointers before the members go, so neither is left set once this
    // transport is gone.
    ~Lobby()
    {
        NetworkLink::s_pfnGetSnapshots = nullptr;
        NetiPhoneAbstract::SetInstanceForTests(nullptr);
    }
    struct Packet {
        uint32_t from;
        std::vector<uint8_t> bytes;
    };
    void Deliver(const Packet& p) { transport.Deliver(p.from, p.bytes.data(), static_cast<uint32_t>(p.bytes.size())); }
    void Queue(int64_t n)
    {
        // Cycles through the 15 stored packets. For n = 20 all go once, then indices 0 to 4 again:
        // the three join requests and the first two answers of peer 2.
        for (int64_t i = 0; i < n; ++i) Deliver(packets[static_cast<size_t>(i) % packets.size()]);
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the update, so the first tick runs at 1020.
            now += 20;
            NetFakeClock::Set(now);
            man.TimedUpdate(0);
        }
    }

    NetFakeClock clock;
    NetQueueTransport transport;
    NetworkMan man;
    std::vector<Packet> packets;
    uint32_t now = 1000;
};

void BM_NetworkManTimedUpdate(benchmark::State& state)
{
    Lobby lobby;
    if (lobby.man.GetNumPlayers() != 4) state.SkipWithError("the lobby did not fill");
    // Read after the lobby is built, so setup does not count. The span includes the paused Queue
    // calls, so queueing must not use that heap either.
    const uint64_t allocations = QimAllocationCount();
    int64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lobby.Queue(state.range(0));
        state.ResumeTiming();
        lobby.Tick();
        ++ticks;
    }
    if (QimAllocationCount() != allocations) state.SkipWithError("the update allocated");
    // A lobby that lost a player would make the update cheaper, so the result counts only if all
    // four are still there.
    if (lobby.man.GetNumPlayers() != 4 || !lobby.man.TestFlag(kNetworkLobby)) state.SkipWithError("the lobby broke up");
    state.SetItemsProcessed(ticks * state.range(0));
}
BENCHMARK(BM_NetworkManTimedUpdate)->Arg(20)->Arg(200);

void BM_CopyIntoChannelCounters(benchmark::State& state)
{
    Lobby lobby;
    uint64_t counters[256] = {};
    uint8_t buffer[tNetSession::kReceiveBuffer];
    for (auto _ : state) {
        state.PauseTiming();
        lobby.Queue(state.range(0));
        state.ResumeTiming();
        uint32_t size = 0, peer = 0;
        for (;;) {
            // A size of 0 means the queue is empty and ends the loop.
            lobby.transport.ReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
            if (size == 0) break;
            // The channel is the packet's first byte, so 256 counters cover every index.
            counters[buffer[0]] += size;
        }
        benchmark::DoNotOptimize(counters);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyIntoChannelCounters)->Arg(20)->Arg(200);

}  // namespace

int main(int argc, char** argv)
{
    // Each pair sets an update against its yardstick with the same packet count. The names must
    // match the registered ones, argument included.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_NetworkManTimedUpdate/20", "BM_CopyIntoChannelCounters/20"},
                                    {"BM_NetworkManTimedUpdate/200", "BM_CopyIntoChannelCounters/200"}});
}
