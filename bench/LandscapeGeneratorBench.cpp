// The landscape generator: every 20 ms step of whole generations over many seeds at both
// resolutions, normal and forts, timed one by one (the slowest step and the 99th percentile
// against the 20 ms of a tick, and the state whose step was slowest, as counters; the total
// CPU time as the figure); and the mask
// synthesis step beside a naive breadth-first flood fill of the same mask size and a memset.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/app/GameFlow.h"
#include "game/app/GameModule.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/world/LandscapeMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "net/NetworkMan.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/scene/SceneModule.h"

namespace {

// The engine, the built landscape content as "common:", a set-up store and the game flow in
// its match state; made once.
struct GeneratorWorld {
    GeneratorWorld()
    {
        SetDebugOutputEnabled(false);  // the generator prints its states
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        QimInitialise(0);
        SetGameFolder(QIM_CONTENT_DIR);
        chain = static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
        files.Attach(XIPhoneStorage::Create(""));
        chain->AddStorage(files);
        chain->AddAlias("common", QIM_CONTENT_DIR "/", nullptr);
        SetDefaultStorage(chain);
        store.Init();
        store.GetGameData()->SetThemeName(XString("Jungle"));
        store.GetGameData()->SetNumLandscapeObjects(8);
        flow.m_eState = kGameFlowMatch;
    }
    QimPtr<XMultiStorage> chain;
    QimPtr<IXStorage> files;
    GameDataMan store;
    GameFlow flow;
    NetworkMan net;  // a device on its own, so that the tablet builds high resolution
};

GeneratorWorld& World()
{
    static GeneratorWorld s_world;
    return s_world;
}

// A generator over a fresh landscape of the device's size.
struct Generation {
    explicit Generation(bool hd)
    {
        World();
        SetDeviceType(hd ? 6 : 5);
        iPhoneLandscape::ResetPixelBuffer();
        man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
        man->GetDeviceLandscape().SetUnitsPerPixel(0.48f);
        man->GetDeviceLandscape().NewLandscape(hd ? 2560 : 1280, hd ? 1280 : 640, true);
        gen = static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape)));
        gen->Reset();
    }
    ~Generation()
    {
        gen = nullptr;
        man = nullptr;
        iPhoneLandscape::ResetPixelBuffer();
    }
    QimPtr<LandscapeMan> man;
    QimPtr<RandomLandscape> gen;
};

// Arguments: high resolution (0 or 1), forts (0 or 1), seeds.
void BM_GenerateSteps(benchmark::State& state)
{
    const bool hd = state.range(0) != 0, forts = state.range(1) != 0;
    const uint32_t seeds = uint32_t(state.range(2));
    Generation g(hd);
    World().store.GetGameData()->GetScheme()->SetGameType(forts ? 1 : 0);
    std::vector<double> steps;
    double slowest = 0;
    uint32_t slowestState = 0;
    for (auto _ : state) {
        for (uint32_t seed = 1; seed <= seeds; ++seed) {
            g.gen->Regenerate(seed * 2654435761u, 1);
            while (!g.gen->HasFinished()) {
                const uint32_t before = g.gen->m_State;
                const auto start = std::chrono::steady_clock::now();
                g.gen->TimedUpdate(0);
                steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                if (steps.back() > slowest) slowest = steps.back(), slowestState = before;
            }
        }
    }
    std::sort(steps.begin(), steps.end());
    state.counters["max_step_ms"] = steps.empty() ? 0 : steps.back();
    state.counters["p99_step_ms"] = steps.empty() ? 0 : steps[steps.size() * 99 / 100];
    state.counters["slowest_state"] = slowestState;
    state.counters["steps"] = double(steps.size());
    state.counters["tick_ms"] = 20;
}
// 1,000 seeds a case, or QIM_GENERATOR_SEEDS (the test script's brief run takes a few).
const int64_t kSeeds = [] {
    const char* text = std::getenv("QIM_GENERATOR_SEEDS");
    const long n = text ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 ? int64_t{n} : int64_t{1000};
}();
BENCHMARK(BM_GenerateSteps)
    ->ArgNames({"hd", "forts", "seeds"})
    ->Args({0, 0, kSeeds})
    ->Args({0, 1, kSeeds})
    ->Args({1, 0, kSeeds})
    ->Args({1, 1, kSeeds})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The first step alone: layout, outlines, curves, repair, drawing and filling of the mask.
void BM_MaskSynthesis(benchmark::State& state)
{
    Generation g(false);
    World().store.GetGameData()->GetScheme()->SetGameType(0);
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        g.gen->Regenerate(seed++ * 2654435761u, 1);
        state.ResumeTiming();
        g.gen->BeginMask();
        benchmark::DoNotOptimize(g.gen->m_GenMask.data());
    }
}
BENCHMARK(BM_MaskSynthesis)->Unit(benchmark::kMillisecond);

// A naive four-way breadth-first fill of the whole empty 1280 x 640 mask from its middle.
void BM_NaiveBfsFill(benchmark::State& state)
{
    const int32_t w = 1280, h = 640;
    std::vector<uint8_t> mask(size_t(w) * h);
    for (auto _ : state) {
        std::fill(mask.begin(), mask.end(), 0);
        std::deque<std::pair<int32_t, int32_t>> queue{{w / 2, h / 2}};
        mask[size_t(h / 2) * w + w / 2] = 255;
        while (!queue.empty()) {
            const auto [x, y] = queue.front();
            queue.pop_front();
            const int32_t next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next)
                if (n[0] >= 0 && n[0] < w && n[1] >= 0 && n[1] < h && !mask[size_t(n[1]) * w + n[0]]) {
                    mask[size_t(n[1]) * w + n[0]] = 255;
                    queue.push_back({n[0], n[1]});
                }
        }
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(BM_NaiveBfsFill)->Unit(benchmark::kMillisecond);

void BM_MemsetMask(benchmark::State& state)
{
    std::vector<uint8_t> mask(1280 * 640);
    for (auto _ : state) {
        std::memset(mask.data(), 255, mask.size());
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(BM_MemsetMask)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_MaskSynthesis", "BM_NaiveBfsFill"}, {"BM_MaskSynthesis", "BM_MemsetMask"}});
}
