// A busy frame of a match, as `pellums --headless --fake-clock 32` runs it on the built game
// folder: four teams on the "Island" level of the "Sport" theme, the camera at its farthest
// overview so that every creature is on screen, the sea with its bubbles, the particles of an
// explosion in the sky set off again every second, and the HUD. Each iteration is one 32 ms
// frame (the logic update and the draw action, on both of the shell's threads): once with
// Mesa drawing it, once with the GL calls counted but not sent, which leaves the game's own CPU
// work. The summary gives the game's frame against Mesa's and against the 32 ms frame budget;
// the counters give the heap allocations and GL calls per frame.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "bench/BenchRatios.h"
#include "bench/HeapCount.h"
#include "bench/engine/GlCallCount.h"
#include "bench/game/BusyMatch.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/hud/HudMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/liquids/BubbleMan.h"

namespace {

constexpr uint32_t kFramesPerBlast = 31;  // about a second of frames
constexpr double kFrameBudgetSeconds = 0.032;

struct Bench : BusyMatch {
    // Outside the measured frames: the next turn's hot seat answered, the HUD with its wind bar,
    // clocks and team bars shown, the farthest overview again, and an explosion high over the
    // level that neither carves nor hurts.
    void Stage()
    {
        PlayToTurn();
        run->WithGame([] {
            const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
            if (HudMan* hud = HudMan::GetInstance()) {
                hud->ShowAll();
                for (uint32_t element : {kHudElementWindBar, kHudElementClocks, kHudElementTeamBars})
                    hud->ShowElement(element);
            }
            if (Camera* camera = Camera::GetInstance()) {
                camera->SetZoomLevel(2);
                camera->SetMode(kCameraModeOverview);
            }
            if (!g_pExplosionMan || !land) return;
            ExplosionParams blast{};
            blast.fX = land->GetWorldWidth() / 2;
            blast.fY = land->GetWorldHeight() * 0.9f;
            blast.nEffectFlag = 0;
            g_pExplosionMan->Explode(blast, nullptr);
        });
    }
};

// Shut down in main, not among the static destructors: the game's own statics are gone by then.
std::unique_ptr<Bench> g_pBench;

Bench& GetBench()
{
    if (!g_pBench) g_pBench = std::make_unique<Bench>();
    return *g_pBench;
}

void BusyFrame(benchmark::State& state, bool drawn)
{
    Bench& b = GetBench();
    if (!b.run) return state.SkipWithError("no busy match");
    CountGlCalls(drawn);
    uint64_t allocations = 0, calls = 0, frames = 0, pellums = 0, bubbles = 0, hud = 0;
    for (auto _ : state) {
        if (frames % kFramesPerBlast == 0) {
            state.PauseTiming();
            b.Stage();
            state.ResumeTiming();
        }
        const uint64_t allocated = s_heapAllocations, called = s_glCalls;
        b.run->RunFrame();
        allocations += s_heapAllocations - allocated;
        calls += s_glCalls - called;
        // The driver's drawing finishes within its frame, not in the frames measured after it.
        if (drawn) XglLibraryApi().Finish();
        ++frames;
    }
    b.run->WithGame([&] {
        pellums = PellumMan::GetInstance() ? PellumMan::GetInstance()->GetNumPellums() : 0;
        bubbles = BubbleMan::GetInstance() ? BubbleMan::GetInstance()->GetBubbleCount() : 0;
        hud = HudMan::GetInstance() ? std::popcount(HudMan::GetInstance()->GetElementMask()) : 0;
    });
    CountGlCalls(true);
    const double n = static_cast<double>(frames ? frames : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["gl_calls_per_frame"] = static_cast<double>(calls) / n;
    state.counters["pellums"] = static_cast<double>(pellums);
    state.counters["bubbles"] = static_cast<double>(bubbles);
    state.counters["hud_elements"] = static_cast<double>(hud);
}

void BusyMatchFrameWithMesa(benchmark::State& state) { BusyFrame(state, true); }
void BusyMatchFrameGlCounted(benchmark::State& state) { BusyFrame(state, false); }

// Process CPU time: the logic thread's update and the driver's threads count as well.
BENCHMARK(BusyMatchFrameWithMesa)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BusyMatchFrameGlCounted)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const int result =
        RunBenchmarksWithRatios(argc, argv,
                                {{"BusyMatchFrameGlCounted/process_time", "BusyMatchFrameWithMesa/process_time"},
                                 {"BusyMatchFrameGlCounted/process_time", "32 ms frame budget", kFrameBudgetSeconds}});
    g_pBench.reset();
    return result;
}
