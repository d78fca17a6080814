// The computer player's whole shot search with two teams of four creatures on the ground: the
// reachable positions (30 phantom steps a tick), then every kind that has candidates, stepped as
// the plan steps them (60 steps a tick for the bazooka, Uzi and sheep, 150 for the others), with
// the longest tick and the 99th percentile tick; beside as many bare phantom steps and bazooka
// trial steps, one after another.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/game/ArsenalWorld.h"
#include "bench/BenchRatios.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIShotSearch.h"
#include "tests/game/actors/TestPellums.h"

namespace {

constexpr int32_t kKinds[] = {0, 31, 1, 2, 3, 4, 18, 5, 13, 9, 11, 29, 10, 15, 6, 21, 35, 17, 20, 7, 8, 14, 33, 34, 42};
constexpr int kSearchStepsPerTick = 30;

struct SearchWorld {
    Arsenal arsenal;
    PellumMan pellums;
    std::vector<QimPtr<Pellum>> all;
    SearchWorld()
    {
        pellums.Init();
        for (uint32_t i = 0; i < 8; ++i) {
            QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
            p->Init();
            pellums.AddPellum(p.get());
            p->SetTeam(int32_t(i / 4));
            p->SetActive(true);
            p->SetPositionXY(true, 100.0f + 60.0f * float(i), 80.01f);
            p->SetResting(true);
            all.push_back(p);
        }
        pellums.SelectPellum(0);
    }
    ~SearchWorld()
    {
        RemoveTestPellums(pellums);
    }
};

// The counts of one whole search: phantom steps of the position search and steps of the kinds.
struct Counts {
    int64_t phantomSteps = 0, shotSteps = 0;
};

// One whole search; each tick's time into the list.
Counts RunSearch(SearchWorld& w, std::vector<double>* pTicks)
{
    Counts counts;
    AIShotSearch* search = AIShotSearch::GetInstance();
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    Pellum* me = w.all[0].get();
    search->BuildTargetList(me);
    search->ResetBestShot();
    const auto timed = [&](auto tick) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool done = tick();
        pTicks->push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        return done;
    };
    eval->BeginSearch(2000, me->GetPosition()[0], me->GetPosition()[1]);
    while (!timed([&] {
        for (int i = 0; i < kSearchStepsPerTick; ++i) {
            ++counts.phantomSteps;
            if (eval->StepSearch()) return true;
        }
        return false;
    })) {
    }
    eval->ScoreForShooting();
    for (int32_t kind : kKinds) {
        if (search->BeginWeapon(kind)) continue;
        const int perTick = kind == 0 || kind == 8 || kind == 14 ? 60 : 150;
        while (!timed([&] {
            for (int i = 0; i < perTick; ++i) {
                ++counts.shotSteps;
                if (search->StepWeapon(kind)) return true;
            }
            return false;
        })) {
        }
    }
    return counts;
}

void BM_WholeShotSearch(benchmark::State& state)
{
    SearchWorld w;
    std::vector<double> ticks;
    for (auto _ : state) RunSearch(w, &ticks);
    std::sort(ticks.begin(), ticks.end());
    if (!ticks.empty()) {
        state.counters["tick_max_us"] = ticks.back();
        state.counters["tick_p99_us"] = ticks[ticks.size() * 99 / 100];
        state.counters["ticks"] = double(ticks.size()) / double(state.iterations());
    }
}
BENCHMARK(BM_WholeShotSearch)->Unit(benchmark::kMillisecond);

// As many phantom walk steps and bazooka trial steps as one whole search takes, bare.
void BM_BareTrialSteps(benchmark::State& state)
{
    SearchWorld w;
    std::vector<double> ticks;
    const Counts counts = RunSearch(w, &ticks);
    WeaponMan& weapons = *w.arsenal.weapons;
    for (auto _ : state) {
        const float at[3] = {w.all[0]->GetPosition()[0], w.all[0]->GetPosition()[1], 0.0f};
        w.pellums.BeginSimulation(Pellum::kMoveWalkRight, at);
        for (int64_t i = 0; i < counts.phantomSteps; ++i) {
            if (i % 50 == 49) w.pellums.BeginSimulation(int32_t(i / 50 % 6), at);
            benchmark::DoNotOptimize(w.pellums.StepPhantom());
        }
        w.pellums.ReleasePhantom(1);
        const auto fresh = [&] {
            AIShotTrial t;
            t.m_nKind = WeaponKind::Bazooka;
            t.m_vOrigin = {at[0], at[1] + 2.5f, 0.0f};
            t.m_fAngle = 45.0f, t.m_fPower = 0.6f, t.m_nFacing = 1;
            return t;
        };
        AIShotTrial t = fresh();
        for (int64_t i = 0; i < counts.shotSteps; ++i) {
            w.pellums.SwitchToPhantom();
            const int32_t done = weapons.SimulateShot(t);
            w.pellums.SwitchToOriginal();
            if (done) t = fresh();
        }
    }
}
BENCHMARK(BM_BareTrialSteps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_WholeShotSearch", "BM_BareTrialSteps"}});
}
