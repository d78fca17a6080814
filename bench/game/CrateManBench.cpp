// One tick of the crate manager's task tree with 24 crates resting in eight stacks of three and
// 8 barrels standing beside them, beside the same tick with all 32 of the pool asleep out of
// play: what the crates that lie about cost a tick.
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/actors/crates/CrateMan.h"

namespace {

constexpr float kGround = 80.0f;
constexpr float kCrateHeight = 6.4f;  // twice the record's half height

// The pool made whole under the task service's root; with resting set, the three crate rows in
// stacks and the barrels beside them, settled.
QimPtr<CrateMan> MakePool(bool resting)
{
    QimPtr<CrateMan> crates(static_cast<CrateMan*>(CreateTaskObject(CLSID_CrateMan)));
    g_pTaskMan->SetRoot(crates.get());  // SetRoot runs Init: the pool, asleep
    if (!resting) return crates;
    for (uint32_t stack = 0; stack < CrateMan::kSlots; ++stack) {
        const float x = 40.0f + 40.0f * float(stack);
        for (int32_t row = 0; row < kCrateKinds; ++row) {
            Crate& c = *crates->m_apCrates[row][stack];
            c.SetCrateFlags(CF_IN_PLAY);
            c.Activate(0, 1);
            const bool barrel = row == kCrateBarrel;
            c.PlaceAt(true, barrel ? x + 15.0f : x, kGround + (barrel ? 0.0f : kCrateHeight * float(row)));
        }
    }
    for (int t = 0; t < 200; ++t) g_pTaskMan->TimedUpdate(0);
    return crates;
}

void Tick(benchmark::State& state, bool resting)
{
    GroundWorld world;
    QimPtr<CrateMan> crates = MakePool(resting);
    for (auto _ : state) g_pTaskMan->TimedUpdate(0);
    for (auto& row : crates->m_apCrates)
        for (QimPtr<Crate>& c : row) c->Shutdown();
    g_pTaskMan->ClearRoot();
}

void BM_CratesRestingTick(benchmark::State& state) { Tick(state, true); }
BENCHMARK(BM_CratesRestingTick);

void BM_CratesAsleepTick(benchmark::State& state) { Tick(state, false); }
BENCHMARK(BM_CratesAsleepTick);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_CratesRestingTick", "BM_CratesAsleepTick"}});
}
