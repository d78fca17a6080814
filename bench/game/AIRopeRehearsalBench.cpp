// The rope planner's rehearsal steps a second (a plan code on the phantom, then its 20 ms rope
// step) from the ground of a cave towards a point 150 units along, run to their end (a found
// swing or the 30,000 ms limit), beside the same number of bare rope simulation steps of the
// phantom. Heap allocations inside the rehearsals are counted: with no team logic here the
// creature is no computer's, so each rope shot of the phantom logs its analytics event, which
// allocates; the planner itself allocates nothing.
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "bench/HeapCount.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIRopeMan.h"

namespace {

// The cave of 640 x 320 units: ground up to y 80, a roof from y 240.
constexpr float kFloorY = 80.05f, kStartX = 100.0f, kTargetX = 250.0f;

struct RopeWorld {
    GroundWorld world{1280, 640, true};
    PellumMan pellums;
    QimPtr<Pellum> creature;

    RopeWorld()
    {
        pellums.Init();
        creature = static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum));
        creature->Init();
        pellums.AddPellum(creature.get());
        creature->SetActive(true);
        creature->SetPositionXY(true, kStartX, kFloorY);
        pellums.SelectPellum(0);
    }
    ~RopeWorld()
    {
        AIRopeMan::GetInstance()->Reset();
        creature->Shutdown();
    }
};

void BM_RopeRehearsal(benchmark::State& state)
{
    RopeWorld w;
    AIRopeMan& planner = *AIRopeMan::GetInstance();
    uint64_t steps = 0, allocations = 0;
    bool found = false;
    for (auto _ : state) {
        const uint64_t before = s_heapAllocations;
        if (planner.StartSearch(kStartX, kFloorY, kTargetX, kFloorY)) state.SkipWithError("the quick test failed");
        do ++steps;
        while (!planner.UpdateSearch(&found));
        allocations += s_heapAllocations - before;
    }
    state.counters["found"] = found ? 1 : 0;
    state.counters["steps"] = double(steps) / double(state.iterations());
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_RopeRehearsal)->Unit(benchmark::kMillisecond);

// As many bare steps as one rehearsal takes.
void BM_RopeSimulationSteps(benchmark::State& state)
{
    RopeWorld w;
    AIRopeMan& planner = *AIRopeMan::GetInstance();
    uint64_t perRun = 0;
    bool found = false;
    planner.StartSearch(kStartX, kFloorY, kTargetX, kFloorY);
    do ++perRun;
    while (!planner.UpdateSearch(&found));
    const float start[3] = {kStartX, kFloorY, 0};
    uint64_t steps = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = s_heapAllocations;
        w.pellums.BeginRopeSimulation(start);
        for (uint64_t i = 0; i < perRun; ++i) w.pellums.StepRopeSimulation();
        w.pellums.ResetSimulation();
        allocations += s_heapAllocations - before;
        steps += perRun;
    }
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_RopeSimulationSteps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_RopeRehearsal", "BM_RopeSimulationSteps"}});
}
