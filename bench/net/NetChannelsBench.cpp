// The session library's channels between three devices on loopback through the fault proxies,
// measured on the fake clock: a resync of identical, one-chunk, 10 % and 100 % differing
// blocks (wire bytes beside the differing chunks' packets and both CRC tables, time beside
// 50 ms a chunk sent), a pad changing every tick through the data pipe at the shell's 42 ms of
// game time per 32 ms frame (bytes a 500 ms window beside the pipe's 556, and the gaps), and
// the mirror's time to stable for the match set-up's and a team's sizes beside n / 554 + 2
// exchanges of a second. The CPU figure is the CRC table over the largest block, beside zlib's
// crc32 over the same chunks.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/data/GameData.h"
#include "game/data/GameDataClasses.h"
#include "game/data/RankData.h"
#include "game/data/SaveGameData.h"
#include "game/data/save/tNetStream.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/match/GameSnapshot.h"
#include "net/session/tNetDataGram.h"
#include "net/session/tNetDataGramPadState.h"
#include "net/session/tNetDataPipe.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetResyncher.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "tests/net/NetHarness.h"
#include "tests/net/NetTestSnapshot.h"

namespace {

// 262,144 bytes of landscape and 49,152 of task state for each device.
constexpr uint32_t kLand = 2048 * 1024 / 8, kTasks = 48 * 1024;

// Sets the drop rate alone, so 100 loses about one packet in ten; the other rates keep their
// defaults.
UdpFault::Rates Loss(int64_t perMille)
{
    UdpFault::Rates r;
    r.drop = static_cast<uint32_t>(perMille);
    return r;
}

// Rounds up, so a partial last chunk counts as a whole one: kChunkSize + 1 bytes make 2 chunks,
// and 0 bytes make none.
uint32_t ChunksOf(uint32_t n) { return (n + tNetResyncher::kChunkSize - 1) / tNetResyncher::kChunkSize; }

// Arguments: per cent of the chunks differing on two of the three devices (-1: one chunk),
// loss per mille.
void BM_Resync(benchmark::State& state)
{
    const int64_t differing = state.range(0);
    for (auto _ : state) {
        NetHarness h;
        h.Open(3, 5, Loss(state.range(1)));
        NetTestGame games[3];
        std::unique_ptr<NetTestSnapshot> local[3], working[3];
        tNetResyncher r[3];
        uint32_t changed = 0;
        for (uint32_t k = 0; k < 3; ++k) {
            // All devices get the same two patterns, so their blocks agree until bytes are flipped
            // below.
            games[k].landscape = NetTestPattern(kLand, 1);
            games[k].taskState = NetTestPattern(kTasks, 2);
            local[k] = std::make_unique<NetTestSnapshot>(games[k]);
            working[k] = std::make_unique<NetTestSnapshot>(games[k]);
            r[k].SetSnapshots(local[k].get(), working[k].get());
            const std::vector<tNetAddress> others = h.GetOthers(k);
            r[k].SetSynchs(others.data(), 2);
            h.Get(k).man.SetChannelForTests(5, &r[k]);
            r[k].Open(&h.Get(k).session);
            // k is captured by value because the loop variable is gone when the later steps run;
            // the arrays outlive those steps and are captured by reference.
            h.Get(k).update = [&r, &games, k] {
                r[k].Update();
                games[k].Tick();
            };
        }
        h.Step();
        // The chunks that must cross: those that differ, and task chunk 0 when none of the task
        // states differs.
        for (uint32_t k : {1u, 2u}) {
            // Starts again for each device. Both receive the same flips, so the count left after
            // the loop stands for either of them and is not a sum over the two.
            changed = 0;
            for (auto* block : {&games[k].landscape, &games[k].taskState}) {
                const uint32_t chunks = ChunksOf(static_cast<uint32_t>(block->size()));
                uint32_t flipped = 0;
                for (uint32_t i = 0; i < chunks; ++i) {
                    // -1 flips only landscape chunk 17. Otherwise the leading chunks are flipped,
                    // rounded up: 10 per cent of 45 chunks takes i = 0 to 4, since 400 < 450 but
                    // 500 is not, so 5 chunks. 0 flips none and 100 flips them all.
                    const bool flip = differing < 0 ? block == &games[k].landscape && i == 17 : i * 100 < chunks * differing;
                    // One changed bit in the first byte makes the whole chunk differ; that byte
                    // exists even in a partial last chunk.
                    if (flip) (*block)[i * tNetResyncher::kChunkSize] ^= 1, ++flipped;
                }
                // With -1 the landscape adds 1 and the untouched task state adds 1 for its chunk
                // 0, so changed is 2. With 0 both blocks add nothing.
                changed += block == &games[k].taskState && flipped == 0 && differing != 0 ? 1 : flipped;
            }
        }
        // Drops what was sent while opening and in the first step, so the byte count covers the
        // resync alone.
        for (uint32_t k = 0; k < 3; ++k) h.Get(k).transport.m_Sent.clear();
        const uint32_t start = h.Now();
        // The snapshots come after the flips and so contain them. Only device 0, whose blocks were
        // left alone, passes true to Synchronise.
        for (uint32_t k = 0; k < 3; ++k) {
            r[k].Snapshot();
            r[k].Synchronise(false, k == 0);
        }
        // The resync counts as done when no device is busy any more, so the time is that of the
        // slowest.
        h.StepUntil([&] { return !r[0].TestFlag(kResyncBusy) && !r[1].TestFlag(kResyncBusy) && !r[2].TestFlag(kResyncBusy); },
                    200000);
        double wire = 0, chunksSent = 0;
        for (uint32_t k = 0; k < 3; ++k) {
            for (const auto& p : h.Get(k).transport.m_Sent) {
                wire += static_cast<double>(p.size());
                // The second byte of a packet is its kind. Each logged packet counts, so a chunk
                // sent twice under loss adds 2 here and 100 ms to the reference time.
                if (p[1] == kResyncSnd) ++chunksSent;
            }
        }
        // Four bytes of CRC for each chunk of both blocks.
        const double tables = 4.0 * (ChunksOf(kLand) + ChunksOf(kTasks));
        state.counters["wire_bytes"] = wire;
        // Identical blocks have a reference of 0. The one-chunk case, with changed at 2, has 1,132
        // bytes plus the tables.
        state.counters["ref_bytes"] = differing == 0 ? 0 : changed * 566.0 + tables;
        state.counters["sync_ms"] = h.Now() - start;
        state.counters["ref_ms"] = 50.0 * chunksSent;
        state.counters["chunks_sent"] = chunksSent;
        // The chunks a larger landscape could still add before reaching the resyncher's limit.
        state.counters["chunk_margin"] = tNetResyncher::kMaxChunks - ChunksOf(kLand);
    }
}
// The counters are assigned, not summed, and come from the fake clock, so a single iteration gives
// the whole result.
BENCHMARK(BM_Resync)
    ->Args({0, 0})->Args({-1, 0})->Args({10, 0})->Args({100, 0})
    ->Args({0, 100})->Args({-1, 100})->Args({10, 100})->Args({100, 100})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

// A pad that changes every tick: a frame delta and a pad state (20 bytes) a 20 ms tick of game
// time, 42 ms of it per 32 ms frame of the clock the pipe sends by. A gap starts a new turn.
void BM_PipePadStream(benchmark::State& state)
{
    for (auto _ : state) {
        NetHarness h;
        h.Open(2, 7, Loss(state.range(0)));
        tNetDataPipe pipes[2];
        uint32_t gameMs = 0, appended = 0, gaps = 0, windowsOverLimit = 0, windowBytes = 0, windowStart = 0;
        // Peer 1 is device 0, the writing end; device 1 is told to take its data from there.
        tNetAddress owner;
        owner.SetPeerId(1);
        for (uint32_t k = 0; k < 2; ++k) {
            h.Get(k).man.SetChannelForTests(4, &pipes[k]);
            pipes[k].Open(&h.Get(k).session);
            pipes[k].Update();
            pipes[k].SetMode(1, k == 0, k == 0 ? tNetAddress{} : owner);
        }
        h.Get(0).update = [&] {
            // The remainder carries over to the next frame. 42 ms gives two ticks and leaves 2 ms;
            // by the tenth frame 18 + 42 = 60 gives three ticks and leaves none.
            for (gameMs += 42; gameMs >= 20; gameMs -= 20) {
                tNetDataGramFrameDelta delta;
                delta.SetDelta(20);
                tNetDataGramPadState pad;
                // The running byte count serves as the button value because it differs from one
                // tick to the next.
                pad.SetButtons(appended);
                pipes[0].Send(delta.GetBytes());
                pipes[0].Send(pad.GetBytes());
                // The delta and the pad together are 20 bytes. This counts what is offered to the
                // pipe, whatever reaches the other side.
                appended += 20, windowBytes += 20;
            }
            // Checked once a 32 ms frame, so a window closes after 16 frames, at 512 ms. It then
            // holds 33 or 34 ticks, 660 or 680 bytes, which is above the pipe's limit.
            if (h.Now() - windowStart >= 500) {
                windowsOverLimit += windowBytes > tNetDataPipe::kMaxTail;
                windowBytes = 0, windowStart = h.Now();
            }
            pipes[0].Update();
        };
        h.Get(1).update = [&] {
            // Everything that has arrived is taken out before the error flag is looked at.
            while (pipes[1].Recv()) {
            }
            // Both ends are given their mode again, the writer first, as in the set-up. Device 1's
            // update reaches straight into device 0's pipe, so no packet has to carry the news.
            if (pipes[1].TestFlag(kPipeDataError)) {
                ++gaps;
                pipes[0].SetMode(1, true);
                pipes[1].SetMode(1, false, owner);
            }
            pipes[1].Update();
        };
        const uint32_t seconds = 20;
        // 625 frames make 26,250 ms of game time, or 1,312 whole ticks and 26,240 bytes; over 40
        // half seconds that is 656 bytes a window.
        for (uint32_t t = 0; t < seconds * 1000; t += 32) h.Step(32);
        state.counters["bytes_per_window"] = appended / (seconds * 2.0);
        state.counters["ref_window"] = tNetDataPipe::kMaxTail;
        state.counters["windows_over"] = windowsOverLimit;
        state.counters["gaps"] = gaps;
    }
}
BENCHMARK(BM_PipePadStream)->Arg(0)->Arg(100)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arguments: block bytes, peers, loss per mille.
void BM_MirrorToStable(benchmark::State& state)
{
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    const uint32_t peers = static_cast<uint32_t>(state.range(1));
    for (auto _ : state) {
        NetHarness h;
        h.Open(peers + 1, 11, Loss(state.range(2)));
        std::vector<std::unique_ptr<tNetMirror>> mirrors;
        // Runs to peers inclusive, because device 0 is the sender and the others receive.
        for (uint32_t k = 0; k <= peers; ++k) {
            mirrors.push_back(std::make_unique<tNetMirror>());
            // Refers to the mirror on the heap, not to the vector's slot, so the channel pointer
            // and the update below stay valid when the vector grows.
            tNetMirror& m = *mirrors.back();
            h.Get(k).man.SetChannelForTests(0, &m);
            m.SetChannel(0);
            m.Open(k == 0);
            m.SetSession(&h.Get(k).session);
            // Every mirror names peer 1, device 0, as the sender, the sender itself included.
            tNetAddress sender;
            sender.SetPeerId(1);
            m.SetSender(sender);
            h.Get(k).update = [&m] { m.Update(); };
        }
        const std::vector<tNetAddress> others = h.GetOthers(0);
        // Only the sender gets a peer list, and it gets it before the data.
        mirrors[0]->SetPeers(others.data(), peers);
        const std::vector<uint8_t> block = NetTestPattern(n, 3);
        mirrors[0]->SetData(block.data(), n);
        const uint32_t start = h.Now();
        h.StepUntil(
            [&] {
                // The version is checked beside the flag, so a mirror that is merely quiet before
                // the block arrives does not pass as stable.
                for (const auto& m : mirrors)
                    if (m->TestFlag(kMirrorUnstable) || m->GetStableVersion() != 1) return false;
                return true;
            },
            600000);
        state.counters["stable_ms"] = h.Now() - start;
        // The division is not rounded: 1,108 bytes give 2 + 2 exchanges, 4,000 ms, and 277 bytes
        // give 2.5, 2,500 ms.
        state.counters["ref_ms"] = (n / 554.0 + 2) * 1000;
    }
}

// The stream sizes of the match set-up and of a team of the default profile.
void StreamSizes(uint32_t* pGameData, uint32_t* pTeam)
{
    // The classes of all modules and of the game data are queued before QimInitialise; the default
    // data and the stream below are built from them.
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    // The class table ends with a null pointer.
    for (QimClass* const* c = GetGameDataClasses(); *c; ++c) QimClass::QueueRegistration(*c);
    if (QimInitialise(0) != S_OK) std::abort();
    // mkdtemp replaces the X's in place, so the name must be a writable array. Files then go to a
    // fresh folder and not to a real profile.
    char pattern[] = "/tmp/qim_bench_net_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    SetWritableFolder(pattern);
    SaveLocationTable::Reset();
    QimPtr<IXStorage> files;
    files.Attach(XIPhoneStorage::Create(""));
    SetDefaultStorage(files);
    auto* store = new GameDataMan();
    store->CreateDefaultData();
    tNetStream stream;
    // The container classes are registered with the stream before it is asked for any size.
    for (const QimClass* c : {GameData::GetClassObject(), TeamData::GetClassObject(), SchemeData::GetClassObject(),
                              StringName::GetClassObject(), WeaponSchemeData::GetClassObject(), RankData::GetClassObject()})
        stream.RegisterContainerClass(*c->GetClassId());
    *pGameData = stream.GetContainerSize(store->GetGameData()) + 1;
    *pTeam = stream.GetContainerSize(store->GetSaveGameData()->m_Team[0]) + 1;
}

void BM_SnapshotChunkCrcs(benchmark::State& state)
{
    const std::vector<uint8_t> block = NetTestPattern(tNetResyncher::kMaxBlock, 9);
    for (auto _ : state) {
        uint32_t x = 0;
        // Each call reads a full chunk, so kMaxBlock has to be a whole multiple of kChunkSize.
        for (uint32_t at = 0; at < block.size(); at += tNetResyncher::kChunkSize)
            x ^= SnapshotCrc32(block.data() + at, tNetResyncher::kChunkSize);
        // Folding the CRCs into one value and handing it over keeps the compiler from dropping the
        // work.
        benchmark::DoNotOptimize(x);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_SnapshotChunkCrcs);

// Same pattern, chunk size and folding as the benchmark above, so only the CRC routine differs.
void BM_ZlibChunkCrcs(benchmark::State& state)
{
    const std::vector<uint8_t> block = NetTestPattern(tNetResyncher::kMaxBlock, 9);
    for (auto _ : state) {
        uint32_t x = 0;
        // The inner crc32 call with a null buffer returns zlib's starting value, so each chunk
        // gets its own CRC instead of continuing the last one.
        for (uint32_t at = 0; at < block.size(); at += tNetResyncher::kChunkSize)
            x ^= static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), block.data() + at, tNetResyncher::kChunkSize));
        benchmark::DoNotOptimize(x);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_ZlibChunkCrcs);

}  // namespace

int main(int argc, char** argv)
{
    uint32_t gameData = 0, team = 0;
    // Has to run first: the sizes are arguments of the mirror benchmarks, which are therefore
    // registered here at run time and not by a BENCHMARK line.
    StreamSizes(&gameData, &team);
    std::printf("stream sizes: match set-up %u bytes, team %u bytes\n", gameData, team);
    // Two sizes, three peer counts and two loss rates make 12 runs.
    for (uint32_t n : {gameData, team})
        for (int64_t peers : {1, 2, 3})
            for (int64_t loss : {0, 100})
                benchmark::RegisterBenchmark("BM_MirrorToStable", BM_MirrorToStable)
                    ->Args({n, peers, loss})
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
    return RunBenchmarksWithRatios(argc, argv, {{"BM_SnapshotChunkCrcs", "BM_ZlibChunkCrcs"}});
}
