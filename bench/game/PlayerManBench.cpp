// The player manager's tick with all four match players recording into the replay, beside
// copying the same four pads into an array; and the playback of a full replay (7,200
// entries), beside copying the entries. Both count the heap allocations per tick, which must
// be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/HeapCount.h"
#include "game/app/GameModule.h"
#include "game/framework/TaskMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/match/input/ReplayMan.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/Qimmo.h"

namespace {

// Builds a task manager with a player manager and a replay manager under its root, and times them
// against plain memory copies. Pads go from PadFor through InjectPadState into the player manager,
// whose Update records them in the replay; playback runs the other way, from the replay's Update
// to the match player's raw pad. GetEngine makes one set for the whole process, so recording
// flags, pad ids and recorded entries carry over between benchmarks, and both engine benchmarks
// set what they need before their timed loops.
struct Engine {
    Engine()
    {
        QueueBaseModuleClasses();
        QueueAppModuleClasses();
        QueueGameModuleClasses();
        QimClass::RegisterQueued();
        // Follows the registration because objects are created by class id, and comes before the
        // first use of g_pTaskMan on the next line.
        man = CreateTask(CLSID_TaskMan);
        g_pTaskMan->SetRoot(CreateTaskObject(CLSID_BaseManager));
        players = static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan));
        players->Init();
        g_pTaskMan->AddTask(g_pTaskMan->m_pRoot, players.get());
        replay = static_cast<ReplayMan*>(CreateTaskObject(CLSID_ReplayMan));
        replay->Init();
        g_pTaskMan->AddTask(g_pTaskMan->m_pRoot, replay.get());
    }
    // Declared first and so destroyed last, after the pointers to the two tasks it runs.
    QimPtr<BaseTask> man;
    QimPtr<PlayerMan> players;
    QimPtr<ReplayMan> replay;
};

Engine& GetEngine()
{
    static Engine s_engine;
    return s_engine;
}

// Buttons hold for eight ticks and then step by 7, while the analogue value moves every tick. Tick
// 200 for player 2 gives buttons 25 * 7 + 2 = 177 and, cast to int8_t, an analogue value of -56.
RawPadState PadFor(uint32_t tick, uint32_t player)
{
    RawPadState pad;
    pad.uButtons = (tick >> 3) * 7 + player;
    pad.aAnalogue[0] = static_cast<int8_t>(tick);
    pad.uSource = kPadSourceLocal;
    return pad;
}

void BM_PlayerManUpdate_AllRecording(benchmark::State& state)
{
    Engine& e = GetEngine();
    for (uint32_t i = 0; i < 4; ++i) {
        e.players->GetMatchPlayer(i)->m_nPadId = static_cast<int32_t>(i);
        e.players->GetMatchPlayer(i)->SetRecording(true);
    }
    e.replay->StartRecording();
    uint32_t tick = 0;
    // Read after the setup, so that only allocations made inside the loop are counted.
    const uint64_t before = s_heapAllocations;
    for (auto _ : state) {
        for (uint8_t i = 0; i < 4; ++i) e.players->InjectPadState(i, PadFor(tick, i));
        e.players->Update(tick * 20);
        // At four entries a tick, 7,200 entries last 1,800 ticks. Starting again when the
        // recording has ended keeps the later ticks recording as well.
        if (!e.replay->IsRecording()) e.replay->StartRecording();
        ++tick;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(s_heapAllocations - before) / static_cast<double>(tick);
}
BENCHMARK(BM_PlayerManUpdate_AllRecording);

void BM_Reference_CopyFourPads(benchmark::State& state)
{
    std::vector<RawPadState> record(ReplayMan::kMaxEntries);
    uint32_t tick = 0, at = 0;
    for (auto _ : state) {
        for (uint32_t i = 0; i < 4; ++i) {
            record[at] = PadFor(tick, i);
            // Wraps to the start after the last entry, so the copy runs for any number of
            // iterations in a fixed buffer.
            at = at + 1 == record.size() ? 0 : at + 1;
        }
        benchmark::DoNotOptimize(record.data());
        ++tick;
    }
}
BENCHMARK(BM_Reference_CopyFourPads);

void BM_ReplayPlayback_7200Entries(benchmark::State& state)
{
    Engine& e = GetEngine();
    // With one player recording, kMaxEntries ticks fill the replay. The other three flags are
    // cleared because the recording benchmark leaves them set on the shared players.
    for (uint32_t i = 0; i < 4; ++i) e.players->GetMatchPlayer(i)->SetRecording(i == 0);
    e.players->GetMatchPlayer(0)->m_nPadId = 0;
    e.replay->StartRecording();
    for (uint32_t t = 0; t < ReplayMan::kMaxEntries; ++t) {
        e.players->InjectPadState(0, PadFor(t, 0));
        e.players->Update(t * 20);
    }
    // One iteration plays a whole recording, so playback ticks need a count of their own for the
    // average below.
    uint64_t ticks = 0;
    const uint64_t before = s_heapAllocations;
    for (auto _ : state) {
        e.replay->StartReplay();
        while (e.replay->IsPlaying()) {
            e.replay->Update(0);
            ++ticks;
        }
        benchmark::DoNotOptimize(e.players->GetMatchPlayer(0)->GetRawPad().uButtons);
    }
    state.counters["allocs_per_tick"] = static_cast<double>(s_heapAllocations - before) / static_cast<double>(ticks);
}
BENCHMARK(BM_ReplayPlayback_7200Entries);

void BM_Reference_Copy7200Entries(benchmark::State& state)
{
    std::vector<ReplayMan::Entry> from(ReplayMan::kMaxEntries), to(ReplayMan::kMaxEntries);
    for (auto _ : state) {
        for (uint32_t i = 0; i < ReplayMan::kMaxEntries; ++i) to[i] = from[i];
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_Reference_Copy7200Entries);

}  // namespace

int main(int argc, char** argv)
{
    // BENCHMARK registers a function under its own name, so renaming a benchmark means changing
    // its string here too.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_PlayerManUpdate_AllRecording", "BM_Reference_CopyFourPads"},
                                    {"BM_ReplayPlayback_7200Entries", "BM_Reference_Copy7200Entries"}});
}
