// One tick of the weapon manager's task tree with all 30 flames burning on the ground (the
// burn's downhill step and landscape cuts every 200 ms, the touch checks every 200 ms) beside
// the same tick with the flame pool asleep out of play: what a field of fire costs a tick.
// Every burn period (150 ticks), untimed, the flames are put back and rekindled and the ground
// is made whole again, so that every timed tick burns alike.
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/actors/WeaponMan.h"

namespace {

constexpr float kGround = 80.0f;  // the top of the ground of the 1280 x 640 world
constexpr uint32_t kBurnTicks = Flame::kBurnTime / 20;

float FlameX(uint32_t n) { return 20.0f + 20.0f * float(n); }

void MakeGroundWhole(GroundWorld& world)
{
    const int32_t width = 1280, height = 640;
    for (int32_t r = height * 3 / 4; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) world.land.Pixel(c, r) = 0xFF336699u;
    world.land.MarkCellsDirty(0, 0, width - 1, height - 1);
    world.land.FlushCellChanges();
}

// The flames back just above their places, burning anew.
void Rekindle(WeaponMan& weapons)
{
    for (uint32_t n = 0; n < WeaponMan::kMaxFlames; ++n) weapons.GetFlame(n)->SetPositionXY(true, FlameX(n), kGround + 1.0f);
    weapons.PauseGroundFlames();
    weapons.RekindleGroundFlames();
}

void Tick(benchmark::State& state, bool burning)
{
    GroundWorld world;
    QimPtr<WeaponMan> weapons(static_cast<WeaponMan*>(CreateTaskObject(CLSID_WeaponMan)));
    g_pTaskMan->SetRoot(weapons.get());  // SetRoot runs Init: the pools, asleep
    if (burning) {
        const float still[3] = {0, 0, 0};
        for (uint32_t n = 0; n < WeaponMan::kMaxFlames; ++n) {
            const float at[3] = {FlameX(n), kGround + 1.5f, 0};
            weapons->GetFlame(n)->Ignite(at, still, 1000);
        }
        for (int t = 0; t < 100; ++t) g_pTaskMan->TimedUpdate(0);
        for (uint32_t n = 0; n < WeaponMan::kMaxFlames; ++n)
            if (weapons->GetFlame(n)->GetFlameState() != Flame::eFlameGround) state.SkipWithError("a flame did not land");
        MakeGroundWhole(world);
        Rekindle(*weapons);
    }
    uint32_t ticks = 0;
    for (auto _ : state) {
        g_pTaskMan->TimedUpdate(0);
        if (burning && ++ticks == kBurnTicks) {
            state.PauseTiming();
            MakeGroundWhole(world);
            Rekindle(*weapons);
            ticks = 0;
            state.ResumeTiming();
        }
    }
    for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
        if (CollidableEntity* member = weapons->GetPoolMember(i)) member->Shutdown();
    for (Round* single : {weapons->m_pBazookaRound.get(), weapons->m_pHomingRound.get(), weapons->m_pGrenadeRound.get()})
        single->Shutdown();
    g_pTaskMan->ClearRoot();
}

void BM_FlamesBurningTick(benchmark::State& state) { Tick(state, true); }
BENCHMARK(BM_FlamesBurningTick);

void BM_FlamesAsleepTick(benchmark::State& state) { Tick(state, false); }
BENCHMARK(BM_FlamesAsleepTick);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_FlamesBurningTick", "BM_FlamesAsleepTick"}});
}
