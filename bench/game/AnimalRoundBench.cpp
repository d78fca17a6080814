// 1,000 ticks each of a walking sheep, a running buffalo and a crawling ferret on the floor of
// a cave, beside 1,000 ticks of a bazooka shell in flight through it.
#include <benchmark/benchmark.h>

#include "bench/game/ArsenalWorld.h"
#include "bench/BenchRatios.h"
#include "game/actors/weapon/animals/BuffaloRound.h"
#include "game/actors/weapon/animals/FerretRound.h"
#include "game/actors/weapon/animals/SheepRound.h"

namespace {

constexpr uint32_t kTicks = 1000;
// The cave's floor surface (row 480 of 640 at 0.5 units a pixel) and a height in its middle.
constexpr float kFloor = 79.5f, kMiddle = 160.0f;

// The pool round launched facing right from the point, its fuse taken away so that it runs the
// whole time.
Round& Launch(Arsenal& arsenal, uint32_t entry, float x, float y)
{
    arsenal.weapons->m_pWeapon->SetFacing(1);
    Round& r = *arsenal.weapons->GetPoolRound(entry);
    const float at[3] = {x, y, 0};
    r.Launch(0, at, false, false);
    r.GetRoundState().m_uFuseTime.v = 0;
    return r;
}

void BM_SheepWalk(benchmark::State& state)
{
    Arsenal arsenal(true);
    Round& sheep = Launch(arsenal, WeaponMan::kSheep, 20, kFloor + 4.0f);
    sheep.Update(20);  // its first hop done
    RunTicksFromSaved(state, sheep, kTicks, [&](uint32_t time) { sheep.Update(time); });
}
BENCHMARK(BM_SheepWalk);

void BM_BuffaloRun(benchmark::State& state)
{
    Arsenal arsenal(true);
    Round& buffalo = Launch(arsenal, WeaponMan::kBuffalo, 20, kFloor + 4.0f);
    RunTicksFromSaved(state, buffalo, kTicks, [&](uint32_t time) { buffalo.Update(time); });
}
BENCHMARK(BM_BuffaloRun);

void BM_FerretCrawl(benchmark::State& state)
{
    Arsenal arsenal(true);
    Round& ferret = Launch(arsenal, WeaponMan::kFerrets, 20, kFloor + 2.0f);
    RunTicksFromSaved(state, ferret, kTicks, [&](uint32_t time) { ferret.Update(time); });
}
BENCHMARK(BM_FerretCrawl);

void BM_BazookaFlight(benchmark::State& state)
{
    Arsenal arsenal(true);
    Round& shell = *arsenal.weapons->m_pBazookaRound;
    const float at[3] = {20, kMiddle, 0};
    shell.Launch(0, at, false, false);
    shell.GetRoundState().m_uFuseTime.v = 0;
    // Level through the cave's middle.
    shell.GetState().gravityScale.v = 0;
    shell.SetVelocityXY(30, 0);
    RunTicksFromSaved(state, shell, kTicks, [&](uint32_t time) { shell.Update(time); });
}
BENCHMARK(BM_BazookaFlight);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_SheepWalk", "BM_BazookaFlight"},
                                    {"BM_BuffaloRun", "BM_BazookaFlight"},
                                    {"BM_FerretCrawl", "BM_BazookaFlight"}});
}
