// The computer match headless, whole: four computer teams of the default scheme on a generated
// landscape played to their result with the computer player planning every turn, one match
// an iteration, median of five; beside as many ticks of the same match fed the computer
// player's recorded pad records with no planning (the plan writes the aim angle and the power
// straight into the weapon, so the replay's shots differ: the same set-up, pads and tick count,
// not the same match). Each reports the game time per CPU time, the largest single tick's CPU
// time (and, apart, the planning's, the largest hand-over tick's and the largest other tick's
// without the planning) and the heap allocations per tick after the first turn (the
// hand-over's, which write the turn files, counted apart); a second summary line puts each
// figure of the planned match beside the replay's.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/HeapCount.h"
#include "game/app/GameModule.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/TaskMan.h"
#include "src/app/AppModule.h"
#include "src/app/BaseTask.h"
#include "src/app/TaskKinds.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "src/scene/SceneModule.h"
#include "tests/determinism/ComputerMatch.h"
#include "tests/game/InputRoot.h"
#include "tests/game/physics/RecordingBody.h"

namespace {

struct Engine {
    Engine()
    {
        QueueBaseModuleClasses();
        QueueMathModuleClasses();
        QueueCtrModuleClasses();
        QueueAppModuleClasses();
        QueueSceneModuleClasses();
        QueueGameModuleClasses();
        QimClass::QueueRegistration(InputRoot::GetClassObject());
        QimClass::QueueRegistration(RecordingBody::GetClassObject());
        QimClass::RegisterQueued();
        SetDebugOutputEnabled(false);
        char folder[] = "/tmp/qim_computer_match_bench_XXXXXX";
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

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// What one played match shows.
struct MatchFigures {
    double gamePerCpu = 0;   // game seconds per CPU second
    double maxTickMs = 0;    // the largest tick's CPU time
    double maxPlanMs = 0;    // the largest planning of one tick
    double maxHandOverMs = 0;  // the largest hand-over tick, the planning apart
    double maxStepMs = 0;      // the largest other tick, the planning apart
    double allocsPerTick = 0;
    double handOverAllocsPerTick = 0;
    uint32_t ticks = 0;
    uint32_t checksum = 0;
};

// The figures of every repetition, per benchmark.
std::vector<MatchFigures> s_planned, s_replayed;
// The planned match's pad records, one a tick, which the replay injects.
std::vector<RawPadState> s_pads;
constexpr uint32_t kCapTicks = 180000;  // an hour of game time

MatchFigures PlayMatch(benchmark::State& state, bool planned)
{
    state.PauseTiming();
    auto match = std::make_unique<ComputerMatch>(QIM_CONTENT_DIR, planned);
    if (planned) s_pads.clear(), s_pads.reserve(kCapTicks);
    state.ResumeTiming();
    MatchFigures f;
    if (!match->IsReady()) {
        state.SkipWithError("the landscape could not be generated");
        return f;
    }
    uint64_t allocations = 0, ticks = 0, handOverAllocations = 0, handOverTicks = 0;
    // The replay plays as many ticks as the planned match took.
    const uint32_t cap = planned || s_pads.empty() ? kCapTicks : uint32_t(s_pads.size());
    const double start = ThreadSeconds();
    // Each tick's end is the next one's start: two clock reads a tick.
    double t0 = start;
    bool more = true;
    while (more && match->Ticks() < cap) {
        const bool counted = match->Turn().GetTurnCount() > 1;
        bool handOver = match->Turn().GetState() == kTurnHandingOver;
        const RawPadState* pad = planned ? nullptr : &s_pads[match->Ticks()];
        const uint64_t before = s_heapAllocations;
        match->Plan(pad);
        const double t1 = ThreadSeconds();
        more = match->Step();
        const double t2 = ThreadSeconds();
        handOver |= match->Turn().GetState() == kTurnHandingOver;
        f.maxTickMs = std::max(f.maxTickMs, (t2 - t0) * 1e3);
        f.maxPlanMs = std::max(f.maxPlanMs, (t1 - t0) * 1e3);
        double& step = handOver ? f.maxHandOverMs : f.maxStepMs;
        step = std::max(step, (t2 - t1) * 1e3);
        if (counted && more) {
            (handOver ? handOverAllocations : allocations) += s_heapAllocations - before;
            ++(handOver ? handOverTicks : ticks);
        }
        if (planned) s_pads.push_back(match->LastPad());
        t0 = t2;
    }
    const double cpu = t0 - start;
    state.PauseTiming();
    f.ticks = match->Ticks();
    f.gamePerCpu = cpu > 0 ? double(f.ticks) * ComputerMatch::kTickMs * 1e-3 / cpu : 0;
    f.allocsPerTick = ticks ? double(allocations) / double(ticks) : 0;
    f.handOverAllocsPerTick = handOverTicks ? double(handOverAllocations) / double(handOverTicks) : 0;
    f.checksum = match->IsOver() ? match->TickWithChecksum() : 0;
    match.reset();
    state.ResumeTiming();
    return f;
}

void Report(benchmark::State& state, const MatchFigures& f)
{
    state.counters["game_per_cpu"] = f.gamePerCpu;
    state.counters["max_tick_ms"] = f.maxTickMs;
    state.counters["max_plan_ms"] = f.maxPlanMs;
    state.counters["max_handover_ms"] = f.maxHandOverMs;
    state.counters["max_other_tick_ms"] = f.maxStepMs;
    state.counters["allocs_per_tick"] = f.allocsPerTick;
    state.counters["allocs_per_handover_tick"] = f.handOverAllocsPerTick;
    state.counters["ticks"] = f.ticks;
    state.counters["checksum"] = f.checksum;
}

void BM_ComputerMatch(benchmark::State& state)
{
    GetEngine();
    for (auto _ : state) {
        s_planned.push_back(PlayMatch(state, true));
        Report(state, s_planned.back());
    }
}
BENCHMARK(BM_ComputerMatch)->Iterations(1)->Repetitions(5);

// Reference: the same match fed the planned match's pad records, no computer player made.
void BM_Reference_PadReplay(benchmark::State& state)
{
    GetEngine();
    for (auto _ : state) {
        s_replayed.push_back(PlayMatch(state, false));
        Report(state, s_replayed.back());
    }
}
BENCHMARK(BM_Reference_PadReplay)->Iterations(1)->Repetitions(5);

double Median(const std::vector<MatchFigures>& runs, double MatchFigures::*figure)
{
    std::vector<double> v;
    for (const MatchFigures& f : runs) v.push_back(f.*figure);
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int result = RunBenchmarksWithRatios(
        argc, argv, {{"BM_ComputerMatch/iterations:1/repeats:5", "BM_Reference_PadReplay/iterations:1/repeats:5"}});
    if (s_planned.empty() || s_replayed.empty()) return result;
    const auto both = [](double MatchFigures::*figure) {
        return std::pair{Median(s_planned, figure), Median(s_replayed, figure)};
    };
    const auto [speed, speedRef] = both(&MatchFigures::gamePerCpu);
    const auto [tick, tickRef] = both(&MatchFigures::maxTickMs);
    const auto [plan, planRef] = both(&MatchFigures::maxPlanMs);
    const auto [handOver, handOverRef] = both(&MatchFigures::maxHandOverMs);
    const auto [other, otherRef] = both(&MatchFigures::maxStepMs);
    const auto [allocs, allocsRef] = both(&MatchFigures::allocsPerTick);
    const auto [handOverAllocs, handOverAllocsRef] = both(&MatchFigures::handOverAllocsPerTick);
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("match figures (planned / replayed, medians): game time per CPU time %.0fx / %.0fx = %.2fx (target >= 300x);"
                " largest tick %.3f / %.3f ms = %.2fx (target <= 2 ms), the largest planning of a tick %.3f / %.3f ms, the largest"
                " hand-over tick %.3f / %.3f ms and the largest other tick %.3f / %.3f ms, the planning apart;"
                " allocations per tick after the first turn %.4f / %.4f (target 0), per hand-over tick %.2f / %.2f;"
                " %u / %u ticks, checksums %08X / %08X\n",
                speed, speedRef, ratio(speed, speedRef), tick, tickRef, ratio(tick, tickRef), plan, planRef, handOver,
                handOverRef, other, otherRef, allocs, allocsRef, handOverAllocs, handOverAllocsRef, s_planned.back().ticks,
                s_replayed.back().ticks, s_planned.back().checksum, s_replayed.back().checksum);
    return result;
}
