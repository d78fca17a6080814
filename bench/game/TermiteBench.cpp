// The termites' worst planning tick: a launch deep in solid rock, where each of the five trial
// paths runs its full 100 steps and every step is a disc test of the landscape mask; beside it
// the plain work it is made of, one disc test of the mask repeated 500 times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/actors/weapon/animals/TermiteRound.h"
#include "src/app/AppRandom.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 640;
constexpr float kNest[3] = {320.0f, 160.0f, 0.0f};

// The world with every pixel solid.
void FillRock(GroundWorld& world)
{
    for (int32_t r = 0; r < kHeight; ++r)
        for (int32_t c = 0; c < kWidth; ++c) world.land.Pixel(c, r) = 0xFF336699u;
    world.land.MarkCellsDirty(0, 0, kWidth - 1, kHeight - 1);
    world.land.FlushCellChanges();
}

void BM_TermitePlanningTick(benchmark::State& state)
{
    GroundWorld world;
    FillRock(world);
    QimPtr<TermiteRound> termites(static_cast<TermiteRound*>(CreateTaskObject(CLSID_TermiteRound)));
    termites->Init();
    termites->Launch(0, kNest, false, false);
    SeedLogicRandom(97);
    for (auto _ : state) {
        termites->GetTermiteState().m_nStep = 0;
        termites->PlanPaths();
        benchmark::DoNotOptimize(termites->GetTermiteState().m_anScore[0]);
    }
    if (termites->GetTermiteState().m_anScore[2] != TermiteRound::kMaxSteps) state.SkipWithError("a path left the rock");
    termites->Shutdown();
}
BENCHMARK(BM_TermitePlanningTick);

void BM_MaskDiscTests(benchmark::State& state)
{
    GroundWorld world;
    FillRock(world);
    constexpr int32_t n = TermiteRound::kDiscSize, half = n / 2;
    std::vector<uint8_t> disc(n * n);
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c) disc[r * n + c] = (c - half) * (c - half) + (r - half) * (r - half) < half * half ? 0xFF : 0;
    const int32_t column = int32_t(kNest[0] * 2) - half, row = kHeight - half - int32_t(kNest[1] * 2);
    for (auto _ : state) {
        int32_t solid = 0;
        for (int32_t i = 0; i < TermiteRound::kTrialPaths * TermiteRound::kMaxSteps; ++i)
            solid += world.land.IsMaskSolid(column + (i & 7), row, n, n, disc.data());
        benchmark::DoNotOptimize(solid);
    }
}
BENCHMARK(BM_MaskDiscTests);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_TermitePlanningTick", "BM_MaskDiscTests"}});
}
