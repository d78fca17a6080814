// The end-of-match statistics for 4 teams of 4 creatures (the most a match has): the awards worked out, scored,
// sorted and turned into result rows, beside a plain sort of the same candidates' values
// (every creature in every category and every team in every team category).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <span>
#include <vector>

#include "bench/BenchRatios.h"
#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/FrontendMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/app/GameModule.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/StatsMan.h"
#include "src/app/AppModule.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFileFolders.h"

namespace {

constexpr uint32_t kTeams = TeamLogic::kMaxTeams, kPerTeam = TeamLogic::kMaxPellums, kPellums = kTeams * kPerTeam;

struct Match {
    Match()
    {
        QueueBaseModuleClasses();
        QueueAppModuleClasses();
        QueueGameModuleClasses();
        QimClass::RegisterQueued();
        // The store's defaults go to a save store in a folder of the benchmark's own.
        SetDebugOutputEnabled(false);
        char folder[] = "/tmp/qim_stats_bench_XXXXXX";
        if (mkdtemp(folder)) SetWritableFolder(folder);
        data.CreateDefaultData();
        // The creatures hang their models and gravestones in the task tree.
        taskMan = CreateTask(CLSID_TaskMan);
        // The results screen is handed callbacks, made in the pool.
        pool = CreateTask(CLSID_CallbackPool);
        TaskBirthMessage birth(1);
        pool->HandleMessage(&birth);
        stats = static_cast<StatsMan*>(CreateTaskObject(CLSID_StatsMan));
        stats->Init();
        uint32_t seed = 12345;
        for (uint32_t i = 0; i < kPellums; ++i) {
            QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
            p->Init();
            man.AddPellum(p.get());
            pellums[i] = p.get();
            for (uint32_t& s : std::span(p->Stats(), kPellumStatCount)) {
                seed = seed * 1664525u + 1013904223u;
                s = seed >> 24;
            }
        }
        teams.m_State.teamCount.uValue = kTeams;
        for (uint32_t t = 0; t < kTeams; ++t) {
            teams.m_State.teams[t].uCount = kPerTeam;
            for (uint32_t k = 0; k < kPerTeam; ++k) teams.m_State.teams[t].auPellums[k] = t * kPerTeam + k;
            QimPtr<TeamData> setup = CreateDataObject<TeamData>();
            setup->SetTeamName("Team");
            data.GetGameData()->m_Team.Append(setup.get());
        }
    }
    QimPtr<BaseTask> taskMan;
    QimPtr<BaseTask> pool;
    QimPtr<StatsMan> stats;
    Pellum* pellums[kPellums];  // the manager holds them
    PellumMan man;
    TeamLogic teams;
    GameDataMan data;
    FrontendMan frontend;
};

Match& GetMatch()
{
    static Match match;
    return match;
}

void BM_ShowEndOfMatchStats(benchmark::State& state)
{
    Match& m = GetMatch();
    for (auto _ : state) {
        m.stats->m_uFlags = 0;
        m.stats->ShowEndOfMatchStats();
        benchmark::DoNotOptimize(m.frontend.GetTopScreen());
        m.frontend.ClearScreenStack();
    }
}
BENCHMARK(BM_ShowEndOfMatchStats);

// Reference: the candidates' values gathered and sorted, highest first.
void BM_PlainSortOfTheScores(benchmark::State& state)
{
    Match& m = GetMatch();
    std::vector<uint32_t> values;
    values.reserve(kPellums * StatsMan::kCreatureCategories + kTeams * StatsMan::kTeamCategories);
    for (auto _ : state) {
        values.clear();
        for (uint32_t c = 0; c < StatsMan::kCreatureCategories; ++c)
            for (const Pellum* p : m.pellums) values.push_back(p->Stats()[c] * (c + 1));
        for (uint32_t c = 0; c < StatsMan::kTeamCategories; ++c)
            for (uint32_t t = 0; t < kTeams; ++t) {
                uint32_t sum = 0;
                for (uint32_t k = 0; k < kPerTeam; ++k) sum += m.pellums[t * kPerTeam + k]->Stats()[c];
                values.push_back(sum);
            }
        std::sort(values.begin(), values.end(), std::greater<>());
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_PlainSortOfTheScores);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_ShowEndOfMatchStats", "BM_PlainSortOfTheScores"}});
}
