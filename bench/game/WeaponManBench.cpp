// 1,000 ticks of the weapon manager's task tree with its 192 pool members asleep and 8 live
// rounds flying and bouncing on a landscape, beside the same ticks of 8 plain physical bodies of
// the rounds' size; both count the allocations per tick (engine and operator new).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "bench/HeapCount.h"
#include "game/actors/WeaponMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "src/core/object/QimAlloc.h"

namespace {

constexpr uint32_t kTicks = 1000;
constexpr uint32_t kLive = 8;

// Where body i starts: apart, some on the ground and some falling onto it, thrown sideways.
void Place(CollidableEntity& b, uint32_t i)
{
    b.SetPositionXY(true, 40.0f + 70.0f * float(i), i % 2 ? 120.0f : 82.0f);
    b.SetVelocityXY(i % 3 ? 30.0f : -30.0f, 0);
}

// Each iteration runs the ticks and puts the bodies back; the allocations of the ticks count.
template <class Tick>
void Run(benchmark::State& state, const std::vector<CollidableEntity*>& bodies, Tick tick)
{
    std::vector<std::vector<uint8_t>> saved;
    for (CollidableEntity* b : bodies) {
        saved.emplace_back(b->GetStateSize());
        b->SaveState(saved.back().data());
    }
    uint32_t time = 0;
    const uint64_t engine = QimAllocationCount(), news = s_heapAllocations.load();
    for (auto _ : state) {
        for (uint32_t t = 0; t < kTicks; ++t) tick(time += 20);
        state.PauseTiming();
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->LoadState(saved[i].data());
            bodies[i]->MoveRecordToPosition();
        }
        state.ResumeTiming();
    }
    const double ticks = double(state.iterations()) * kTicks;
    state.counters["allocs_per_tick"] = double(QimAllocationCount() - engine + s_heapAllocations.load() - news) / ticks;
}

void BM_WeaponManTicks(benchmark::State& state)
{
    GroundWorld world;
    QimPtr<WeaponMan> weapons(static_cast<WeaponMan*>(CreateTaskObject(CLSID_WeaponMan)));
    g_pTaskMan->SetRoot(weapons.get());  // SetRoot runs Init: the pool, asleep
    std::vector<CollidableEntity*> live;
    for (uint32_t i = 0; i < kLive; ++i) {
        // Mines and cluster bombs without fuses: they bounce and roll for the whole run.
        Round* r = i % 2 ? weapons->GetPoolRound(WeaponMan::kClusters + i) : weapons->GetMine(i);
        const float at[3] = {0, 0, 0};
        r->Launch(0, at, false, false);
        r->GetRoundState().m_uFuseTime.v = 0;
        Place(*r, i);
        live.push_back(r);
    }
    Run(state, live, [](uint32_t) { g_pTaskMan->TimedUpdate(0); });
    for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
        if (CollidableEntity* m = weapons->GetPoolMember(i)) m->Shutdown();
    g_pTaskMan->ClearRoot();
}
BENCHMARK(BM_WeaponManTicks);

void BM_PlainBodyTicks(benchmark::State& state)
{
    GroundWorld world;
    std::vector<QimPtr<CollidableEntity>> all;
    std::vector<CollidableEntity*> bodies;
    for (uint32_t i = 0; i < kLive; ++i) {
        QimPtr<CollidableEntity> b(static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity)));
        b->Init();
        CollisionRecord templ = {};
        templ.uType = kCollideRound;
        templ.uFlags = 0xFFFB;
        templ.fHalfWidth = templ.fHalfHeight = 2.0f * 0.70710677f;
        b->AddCollisionRecord(templ);
        Place(*b, i);
        all.push_back(b);
        bodies.push_back(b.get());
    }
    Run(state, bodies, [&](uint32_t time) {
        for (auto& b : all) b->Update(time);
    });
    for (auto& b : all) b->Shutdown();
}
BENCHMARK(BM_PlainBodyTicks);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_WeaponManTicks", "BM_PlainBodyTicks"}});
}
