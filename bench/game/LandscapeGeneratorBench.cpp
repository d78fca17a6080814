// The landscape generator: every 20 ms step of whole generations over many seeds at both
// resolutions, normal and forts, each step's CPU time taken on its own (the slowest step and
// the 99th percentile against the 20 ms of a tick, the state whose step was slowest and the
// total of the steps, as counters), with one checksum over every finished mask and landscape
// as the label, so that two builds can be seen to make the same landscapes; and the mask
// synthesis beside a naive breadth-first flood fill of the same mask size and a memset.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
#include "src/core/storage/XMultiStorage.h"
#include "src/scene/SceneModule.h"
#include "tests/support/CommonStorage.h"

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
        chain = NewCommonStorage(QIM_CONTENT_DIR "/");
        SetDefaultStorage(chain);
        store.Init();
        store.GetGameData()->SetThemeName(XString("Jungle"));
        store.GetGameData()->SetNumLandscapeObjects(8);
        flow.m_eState = kGameFlowMatch;
    }
    QimPtr<XMultiStorage> chain;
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

// The CPU time of the calling thread, in milliseconds.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// FNV-1a a 32-bit word at a time, each step folding the high bits down so that every bit of
// a word reaches every bit of the sum.
uint32_t Fnv(uint32_t h, const uint32_t* pWords, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ pWords[i]) * 16777619u;
        h ^= h >> 15;
    }
    return h;
}

// Arguments: high resolution (0 or 1), forts (0 or 1), seeds.
void BM_GenerateSteps(benchmark::State& state)
{
    const bool hd = state.range(0) != 0, forts = state.range(1) != 0;
    const uint32_t seeds = uint32_t(state.range(2));
    Generation g(hd);
    World().store.GetGameData()->GetScheme()->SetGameType(forts ? 1 : 0);
    std::vector<double> steps;
    double slowest = 0, total = 0;
    uint32_t slowestState = 0, masks = 2166136261u, pixels = 2166136261u;
    for (auto _ : state) {
        for (uint32_t seed = 1; seed <= seeds; ++seed) {
            g.gen->Regenerate(seed * 2654435761u, 1);
            bool maskSeen = false;
            while (!g.gen->HasFinished()) {
                const uint32_t before = g.gen->m_State;
                const double start = ThreadCpuMs();
                g.gen->TimedUpdate(0);
                steps.push_back(ThreadCpuMs() - start);
                total += steps.back();
                if (steps.back() > slowest) slowest = steps.back(), slowestState = before;
                // The finished mask, once a generation, outside the timed steps.
                if (!maskSeen && g.gen->m_State == RandomLandscape::kPaddingOutMask) {
                    maskSeen = true;
                    const std::vector<uint8_t>& m = g.gen->m_WorkMask;
                    masks = Fnv(masks, reinterpret_cast<const uint32_t*>(m.data()), m.size() / 4);
                }
            }
            iPhoneLandscape& land = g.man->GetDeviceLandscape();
            for (uint32_t c = 0; const uint8_t* chunk = land.GetChunkPixels(c); ++c)
                pixels = Fnv(pixels, reinterpret_cast<const uint32_t*>(chunk), 128 * 128);
        }
    }
    std::sort(steps.begin(), steps.end());
    state.counters["max_step_cpu_ms"] = steps.empty() ? 0 : steps.back();
    state.counters["p99_step_cpu_ms"] = steps.empty() ? 0 : steps[steps.size() * 99 / 100];
    state.counters["total_step_cpu_s"] = total / 1e3;
    state.counters["slowest_state"] = slowestState;
    state.counters["steps"] = double(steps.size());
    state.counters["tick_ms"] = 20;
    char label[64];
    std::snprintf(label, sizeof(label), "masks %08X pixels %08X", masks, pixels);
    state.SetLabel(label);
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
        g.gen->SynthesiseMask();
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
