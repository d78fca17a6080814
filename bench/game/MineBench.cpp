// One tick of the weapon manager's task tree with all 64 mines laid and armed on the ground,
// each scanning the 10 units around it for a creature (none comes), beside the same tick with
// the mine pool asleep out of play: what a field of armed mines costs a tick.
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/rounds/MineRound.h"

namespace {

constexpr float kGround = 80.0f;  // the top of the ground of the 1280 x 640 world

void Tick(benchmark::State& state, bool armed)
{
    GroundWorld world;
    QimPtr<WeaponMan> weapons(static_cast<WeaponMan*>(CreateTaskObject(CLSID_WeaponMan)));
    g_pTaskMan->SetRoot(weapons.get());  // SetRoot runs Init: the pools, asleep
    if (armed) {
        const float still[3] = {0, 0, 0};
        for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n) {
            auto& mine = static_cast<MineRound&>(*weapons->GetMine(n));
            const float at[3] = {10.0f + 9.0f * float(n), kGround + 1.0f, 0};
            mine.Launch(g_pTaskMan->m_uGameTime, at, false, false);
            mine.SetVelocity(still);
            mine.MarkLaid(false);
        }
        for (uint32_t t = 0; t <= MineRound::kArmingTime / 20 + 10; ++t) g_pTaskMan->TimedUpdate(0);
        for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n)
            if (static_cast<MineRound&>(*weapons->GetMine(n)).GetMineState().m_eMineState != MineRound::eMineArmed)
                state.SkipWithError("a mine did not arm");
    }
    for (auto _ : state) g_pTaskMan->TimedUpdate(0);
    for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
        if (CollidableEntity* member = weapons->GetPoolMember(i)) member->Shutdown();
    for (Round* single : {weapons->m_pBazookaRound.get(), weapons->m_pHomingRound.get(), weapons->m_pGrenadeRound.get()})
        single->Shutdown();
    g_pTaskMan->ClearRoot();
}

void BM_MinesArmedTick(benchmark::State& state) { Tick(state, true); }
BENCHMARK(BM_MinesArmedTick);

void BM_MinesAsleepTick(benchmark::State& state) { Tick(state, false); }
BENCHMARK(BM_MinesAsleepTick);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_MinesArmedTick", "BM_MinesAsleepTick"}});
}
