// The turn and team logic in a scripted four-team match of stub creatures: ticks, with the
// heap allocations of the ticks before the match ends counted (there must be none but those of
// the hand-over ticks, which save the match's turn files), beside a
// tick of an empty task tree; and the state blocks of the match tree saved with their CRC-32,
// beside zlib's crc32 and a memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/HeapCount.h"
#include "game/app/GameModule.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/TaskMan.h"
#include "game/match/GameSnapshot.h"
#include "src/app/AppModule.h"
#include "src/app/BaseTask.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "tests/game/logic/ScriptedTurnMatch.h"

namespace {

ScriptedTurnMatchConfig FourTeams()
{
    ScriptedTurnMatchConfig config;
    config.uTeams = 4;
    config.uPellumsPerTeam = 4;
    config.uComputerTeam = 3;
    return config;
}

struct Engine {
    Engine()
    {
        QueueBaseModuleClasses();
        QueueMathModuleClasses();
        QueueCtrModuleClasses();
        QueueAppModuleClasses();
        QueueGameModuleClasses();
        QimClass::QueueRegistration(ScriptedTurnMatch::RootClass());
        QimClass::RegisterQueued();
        SetDebugOutputEnabled(false);
        char folder[] = "/tmp/qim_turn_bench_XXXXXX";
        if (mkdtemp(folder)) SetWritableFolder(folder);
        man = CreateTask(CLSID_TaskMan);
    }
    QimPtr<BaseTask> man;
};

Engine& GetEngine()
{
    static Engine engine;
    return engine;
}

void BM_ScriptedFourTeamMatchTick(benchmark::State& state)
{
    GetEngine();
    auto match = std::make_unique<ScriptedTurnMatch>(FourTeams());
    uint64_t ticks = 0, allocations = 0, handOverTicks = 0, handOverAllocations = 0, matches = 1;
    for (auto _ : state) {
        // The ticks that enter or leave the hand-over take the turn snapshot and write the files.
        bool handOver = match->Turn()->GetState() == kTurnHandingOver;
        const uint64_t before = s_heapAllocations;
        const bool more = match->Tick();
        handOver |= match->Turn()->GetState() == kTurnHandingOver;
        if (match->Turn()->GetState() < kTurnMatchOver) {
            (handOver ? handOverAllocations : allocations) += s_heapAllocations - before;
            ++(handOver ? handOverTicks : ticks);
        }
        if (!more) {
            state.PauseTiming();
            match.reset();
            match = std::make_unique<ScriptedTurnMatch>(FourTeams());
            ++matches;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_turn_tick"] = ticks ? static_cast<double>(allocations) / static_cast<double>(ticks) : 0.0;
    state.counters["allocs_per_handover_tick"] =
        handOverTicks ? static_cast<double>(handOverAllocations) / static_cast<double>(handOverTicks) : 0.0;
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_ScriptedFourTeamMatchTick);

// Reference: one tick of the task service over a tree of one task.
void BM_Reference_EmptyTreeTick(benchmark::State& state)
{
    GetEngine();
    g_pTaskMan->SetRoot(CreateTaskObject(CLSID_BaseEntity));
    for (auto _ : state) g_pTaskMan->TimedUpdate(0);
    g_pTaskMan->ClearRoot();
}
BENCHMARK(BM_Reference_EmptyTreeTick);

// The match tree part-way through, and its snapshot size.
struct Blocks {
    Blocks() : match(FourTeams())
    {
        for (int i = 0; i < 500; ++i) match.Tick();
        bytes.resize(g_pTaskMan->GetSnapshotSize(kTaskGroupTurn));
        copy.resize(bytes.size());
    }
    // Every block of the turn group, in tree order, as the task service saves them.
    uint32_t SaveAll()
    {
        uint8_t* cursor = bytes.data() + kSnapshotHeaderSize;
        Save(g_pTaskMan->m_pRoot, cursor);
        return static_cast<uint32_t>(cursor - bytes.data());
    }
    static void Save(TaskObject* t, uint8_t*& cursor)
    {
        for (; t; t = t->GetNextSibling()) {
            if (t->m_uGroups & kTaskGroupTurn) cursor += t->SaveState(cursor);
            Save(t->GetFirstChild(), cursor);
        }
    }
    ScriptedTurnMatch match;
    std::vector<uint8_t> bytes, copy;
};

void BM_SaveAllBlocksWithCrc(benchmark::State& state)
{
    GetEngine();
    Blocks b;
    for (auto _ : state) {
        const uint32_t size = b.SaveAll();
        benchmark::DoNotOptimize(SnapshotCrc32(b.bytes.data(), size));
    }
    state.counters["bytes"] = static_cast<double>(b.SaveAll());
}
BENCHMARK(BM_SaveAllBlocksWithCrc);

void BM_Reference_ZlibCrc32(benchmark::State& state)
{
    GetEngine();
    Blocks b;
    const uint32_t size = b.SaveAll();
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0L, b.bytes.data(), size));
}
BENCHMARK(BM_Reference_ZlibCrc32);

void BM_Reference_Memcpy(benchmark::State& state)
{
    GetEngine();
    Blocks b;
    const uint32_t size = b.SaveAll();
    for (auto _ : state) {
        std::memcpy(b.copy.data(), b.bytes.data(), size);
        benchmark::DoNotOptimize(b.copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Reference_Memcpy);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_ScriptedFourTeamMatchTick", "BM_Reference_EmptyTreeTick"},
                                    {"BM_SaveAllBlocksWithCrc", "BM_Reference_ZlibCrc32"},
                                    {"BM_SaveAllBlocksWithCrc", "BM_Reference_Memcpy"}});
}
