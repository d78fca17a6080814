// 1,000 ticks of 16 creatures and the phantom standing and falling on a landscape, beside the
// same ticks of 17 plain physical bodies of the creatures' box; both count the allocations per
// tick (engine and operator new), which must be 0 for the creatures. And 1,000 ticks of 16
// creatures on a 1920 x 1024 cave, two walking, one sliding and thirteen standing, beside 16
// standing on the same cave. And 300 ticks of 16 creatures, one flying the jet pack and one
// teleporting, beside 300 ticks of 16 standing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "bench/HeapCount.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/framework/input/PadState.h"
#include "src/core/object/QimAlloc.h"

namespace {

constexpr uint32_t kTicks = 1000;
constexpr uint32_t kBodies = 17;

// Half of them stand on the ground, half fall onto it from 40 units above.
float StartHeight(uint32_t i) { return i % 2 ? 120.0f : 80.0f; }

// Each iteration ticks the bodies 1,000 times (the step first in each tick) and puts them back
// where they started; the allocations of the ticks are counted.
template <class Body, class Step>
void TickFromHere(benchmark::State& state, std::vector<QimPtr<Body>>& all, const Step& step, uint32_t ticks = kTicks)
{
    std::vector<std::vector<uint8_t>> saved;
    for (auto& b : all) {
        saved.emplace_back(b->GetStateSize());
        b->SaveState(saved.back().data());
    }
    uint32_t time = 0;
    const uint64_t engine = QimAllocationCount(), news = s_heapAllocations.load();
    for (auto _ : state) {
        for (uint32_t t = 0; t < ticks; ++t) {
            step(t);
            for (auto& b : all) b->Update(time += 20);
        }
        state.PauseTiming();
        for (size_t i = 0; i < all.size(); ++i) {
            all[i]->LoadState(saved[i].data());
            all[i]->MoveRecordToPosition();
        }
        state.ResumeTiming();
    }
    const double ticked = double(state.iterations()) * ticks;
    state.counters["allocs_per_tick"] = double(QimAllocationCount() - engine + s_heapAllocations.load() - news) / ticked;
    for (auto& b : all) b->Shutdown();
}

template <class Body>
void TickAll(benchmark::State& state, std::vector<QimPtr<Body>>& all)
{
    for (uint32_t i = 0; i < all.size(); ++i) all[i]->SetPositionXY(true, 20.0f + 35.0f * float(i), StartHeight(i));
    TickFromHere(state, all, [](uint32_t) {});
}

void BM_PellumTicks(benchmark::State& state)
{
    GroundWorld world;
    PellumMan pellums;
    std::vector<QimPtr<Pellum>> all;
    for (uint32_t i = 0; i < kBodies; ++i) {
        QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
        p->Init();
        // The last is the phantom, moving as a real one.
        if (i == kBodies - 1)
            p->SetPhantom(true);
        else
            pellums.AddPellum(p.get());
        p->SetTeam(int32_t(i % 4));
        p->SetActive(true);
        all.push_back(p);
    }
    pellums.SelectPellum(0);
    TickAll(state, all);
    for (auto& p : all) p->GetGravestone()->Shutdown();
}
BENCHMARK(BM_PellumTicks);

void BM_PlainBodyTicks(benchmark::State& state)
{
    GroundWorld world;
    std::vector<QimPtr<CollidableEntity>> all;
    for (uint32_t i = 0; i < kBodies; ++i) {
        QimPtr<CollidableEntity> b(static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity)));
        b->Init();
        CollisionRecord templ = {};
        templ.uType = kCollideCreature;
        templ.uFlags = 0xFFFF;
        templ.vOffset[1] = 2.5f;
        templ.fHalfWidth = 1.0f;
        templ.fHalfHeight = 2.5f;
        b->AddCollisionRecord(templ);
        all.push_back(b);
    }
    TickAll(state, all);
}
BENCHMARK(BM_PlainBodyTicks);

// The two walkers take the turn in turn, each walking right every other tick; the slider is
// sent off again, the other way, whenever its slide has ended.
void CaveTicks(benchmark::State& state, bool moving)
{
    // 1920 x 1024: the landscape's chunks are 128 pixels, so 1080 rows cannot be made.
    GroundWorld world(1920, 1024, true);
    PellumMan pellums;
    std::vector<QimPtr<Pellum>> all;
    // The cave's floor pixel row 768 reports (1023 - 768) x 0.5 = 127.5: the feet stand 1.001
    // pixels above.
    static const float kFloor = 127.5f + 1.001f * 0.5f;
    for (uint32_t i = 0; i < PellumMan::kMaxPellums; ++i) {
        QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
        p->Init();
        pellums.AddPellum(p.get());
        p->SetTeam(int32_t(i % 4));
        p->SetActive(true);
        p->SetState(PELLUM_STATE_IDLE);
        p->m_Rec.m_nFacing.v = 1;
        const float x = i < 2 ? 640.0f + 60.0f * float(i) : i == 2 ? 560.0f : 20.0f + 30.0f * float(i - 3);
        p->SetPositionXY(true, x, kFloor);
        p->SetResting(true);
        all.push_back(p);
    }
    uint32_t slides = 0;
    TickFromHere(state, all, [&](uint32_t t) {
        if (!moving) return;
        pellums.SelectPellum(int32_t(t % 2));
        all[t % 2]->m_Rec.m_Pad.v.uHeld = kPadRight;
        if (all[2]->GetStateWord() != PELLUM_STATE_SLIDING) all[2]->StartSlide(slides++ % 2 ? 40.0f : -40.0f);
    });
    for (auto& p : all) p->GetGravestone()->Shutdown();
}

void BM_PellumCaveMoves(benchmark::State& state) { CaveTicks(state, true); }
BENCHMARK(BM_PellumCaveMoves);

void BM_PellumCaveStanding(benchmark::State& state) { CaveTicks(state, false); }
BENCHMARK(BM_PellumCaveStanding);

// The current creature climbs left on the jet pack for the 300 ticks (its fuel lasts); the
// second teleports from its place to 100 units right of it, and starts again once it has landed.
void UtilityTicks(benchmark::State& state, bool utilities)
{
    GroundWorld world;
    PellumMan pellums;
    std::vector<QimPtr<Pellum>> all;
    for (uint32_t i = 0; i < PellumMan::kMaxPellums; ++i) {
        QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
        p->Init();
        pellums.AddPellum(p.get());
        p->SetTeam(int32_t(i % 4));
        p->SetActive(true);
        p->SetState(PELLUM_STATE_IDLE);
        p->SetPositionXY(true, 300.0f + 20.0f * float(i), 80.0f);
        p->SetResting(true);
        all.push_back(p);
    }
    pellums.SelectPellum(0);
    constexpr uint32_t kUtilityTicks = 300;
    if (utilities) {
        Pellum& flyer = *all[0];
        flyer.SetHeldModel(WeaponKind::JetPack);
        flyer.SetState(PELLUM_STATE_JETPACK);
        flyer.m_Rec.m_nJetFuel.v = 300;
        flyer.m_Rec.m_Pad.v.uHeld = kPadLeft | kPadTwoFingers;
    }
    TickFromHere(
        state, all,
        [&](uint32_t) {
            if (!utilities) return;
            Pellum& jumper = *all[1];
            if (jumper.GetStateWord() == PELLUM_STATE_TELEPORTING) return;
            const float* at = jumper.GetPosition();
            const float target[3] = {at[0] > 400.0f ? at[0] - 100.0f : at[0] + 100.0f, 100.0f, 0};
            jumper.SetTeleportTarget(target);
            jumper.SetState(PELLUM_STATE_TELEPORTING, 2);
        },
        kUtilityTicks);
    for (auto& p : all) p->GetGravestone()->Shutdown();
}

void BM_PellumUtilities(benchmark::State& state) { UtilityTicks(state, true); }
BENCHMARK(BM_PellumUtilities);

void BM_PellumUtilitiesIdle(benchmark::State& state) { UtilityTicks(state, false); }
BENCHMARK(BM_PellumUtilitiesIdle);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_PellumTicks", "BM_PlainBodyTicks"},
                                    {"BM_PellumCaveMoves", "BM_PellumCaveStanding"},
                                    {"BM_PellumUtilities", "BM_PellumUtilitiesIdle"}});
}
