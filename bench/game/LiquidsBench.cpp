// One frame of the liquids: the water's waves and 130-vertex surface, the lava's waves with its
// 514- and 528-vertex strips, and 256 rising bubbles; each beside a plain loop writing as many
// vertices (or bubble records) into float arrays. The refracting sea's vertex building (its
// grid at 1920 x 1080 and its 128 rays) is set beside clearing the same arrays with memset. The frames count the engine's allocations,
// which must be none.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/app/GameModule.h"
#include "game/world/liquids/BaseLava.h"
#include "game/world/liquids/BaseWater.h"
#include "game/world/liquids/BubbleMan.h"
#include "game/world/liquids/PCWater.h"
#include "game/world/liquids/ScreenWaveGrid.h"
#include "game/world/liquids/iPhone3GSWater.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"

namespace {

struct Engine {
    Engine()
    {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        QimInitialise(0);  // the math unit's tables, which the waves' sine and cosine read
        SetDebugOutputEnabled(false);
        water = static_cast<BaseWater*>(CreateTaskObject(CLSID_PCWater));
        water->Init();
        lava = static_cast<BaseLava*>(CreateTaskObject(CLSID_PCLava));
        lava->Init();
        bubbles = static_cast<BubbleMan*>(CreateTaskObject(CLSID_BubbleMan));
        bubbles->Init();
        sea = static_cast<iPhone3GSWater*>(CreateTaskObject(CLSID_iPhone3GSWater));
        sea->Init();
    }
    QimPtr<BaseWater> water;
    QimPtr<BaseLava> lava;
    QimPtr<BubbleMan> bubbles;
    QimPtr<iPhone3GSWater> sea;
};

Engine& GetEngine()
{
    static Engine s_engine;
    return s_engine;
}

// A frame every 1/30 s.
uint32_t s_clock = 0;

void CountAllocations(benchmark::State& state, uint64_t before)
{
    state.counters["allocs_per_frame"] =
        static_cast<double>(QimAllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_WaterFrame(benchmark::State& state)
{
    Engine& e = GetEngine();
    const uint64_t before = QimAllocationCount();
    for (auto _ : state) {
        s_clock += 33;
        e.water->FrameUpdate(s_clock);
        benchmark::DoNotOptimize(e.water->GetWaveHeights());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_WaterFrame);

void BM_LavaFrame(benchmark::State& state)
{
    Engine& e = GetEngine();
    const uint64_t before = QimAllocationCount();
    for (auto _ : state) {
        s_clock += 33;
        e.lava->FrameUpdate(s_clock);
        benchmark::DoNotOptimize(e.lava->GetWaveHeights());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_LavaFrame);

// The bubbles kept at 256, below the surface: those that reach it are put back on the floor.
void BM_BubblesFrame(benchmark::State& state)
{
    Engine& e = GetEngine();
    const uint64_t before = QimAllocationCount();
    for (auto _ : state) {
        s_clock += 33;
        while (e.bubbles->GetBubbleCount() < BubbleMan::kMaxBubbles)
            e.bubbles->AddBubble(static_cast<float>(e.bubbles->GetBubbleCount()), 0.0f);
        e.bubbles->FrameUpdate(s_clock);
        benchmark::DoNotOptimize(e.bubbles->GetBubbleCount());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_BubblesFrame);

// References: as many vertices (five floats each) written into plain arrays, from a sine per
// column as the surfaces' waves have.
void WritePlainVertices(std::vector<float>& out, uint32_t columns, uint32_t vertices, float t)
{
    float heights[256];
    for (uint32_t i = 0; i < columns; ++i) heights[i] = std::sin(0.1f * static_cast<float>(i) + t);
    for (uint32_t v = 0; v < vertices; ++v) {
        float* p = &out[5 * v];
        p[0] = static_cast<float>(v);
        p[1] = 45.0f + heights[(v / 2) % columns];
        p[2] = 0.0f;
        p[3] = static_cast<float>(v) * 0.01f;
        p[4] = (v & 1) ? 1.0f : 0.0f;
    }
}

void BM_Reference_Water130Vertices(benchmark::State& state)
{
    std::vector<float> out(5 * 130);
    float t = 0;
    for (auto _ : state) {
        WritePlainVertices(out, 64, 130, t += 0.033f);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Reference_Water130Vertices);

void BM_Reference_Lava1042Vertices(benchmark::State& state)
{
    std::vector<float> out(5 * 1042);
    float t = 0;
    for (auto _ : state) {
        WritePlainVertices(out, 256, 1042, t += 0.033f);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Reference_Lava1042Vertices);

// 256 records of six floats moved up and wobbled, and 256 sprites (position and size) written.
void BM_Reference_256Sprites(benchmark::State& state)
{
    std::vector<float> records(6 * 256, 1.0f), sprites(5 * 256);
    for (auto _ : state) {
        for (uint32_t i = 0; i < 256; ++i) {
            float* r = &records[6 * i];
            r[1] = std::fmod(r[1] + 0.033f * r[2], 45.0f);
            r[0] += r[3] * std::sin(r[1] * r[4]);
            float* s = &sprites[5 * i];
            s[0] = r[0], s[1] = r[1], s[2] = 0, s[3] = r[5], s[4] = r[5];
        }
        benchmark::DoNotOptimize(sprites.data());
    }
}
BENCHMARK(BM_Reference_256Sprites);

constexpr uint32_t kGridWidth = 1920, kGridHeight = 1080;

void BM_StencilWaterVertices(benchmark::State& state)
{
    Engine& e = GetEngine();
    ScreenWaveGrid grid(kGridWidth, kGridHeight);
    const uint64_t before = QimAllocationCount();
    for (auto _ : state) {
        s_clock += 33;
        grid.Build(s_clock);
        e.sea->UpdateRays(0.033f);
        benchmark::DoNotOptimize(grid.GetPositions());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_StencilWaterVertices);

// The same arrays: the grid's pixel vertices, normalised positions and texture coordinates, and
// the rays' positions and texture coordinates.
void BM_Reference_StencilWaterMemset(benchmark::State& state)
{
    const ScreenWaveGrid grid(kGridWidth, kGridHeight);
    const size_t n = grid.GetVertexCount();
    std::vector<float> vertices(5 * n), positions(3 * n), uv(2 * n);
    std::vector<float> rays(iPhone3GSWater::kRayCount * iPhone3GSWater::kRayVertices * 5);
    for (auto _ : state) {
        for (std::vector<float>* v : {&vertices, &positions, &uv, &rays}) {
            std::memset(v->data(), 0, v->size() * sizeof(float));
            benchmark::DoNotOptimize(v->data());
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Reference_StencilWaterMemset);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_WaterFrame", "BM_Reference_Water130Vertices"},
                                       {"BM_LavaFrame", "BM_Reference_Lava1042Vertices"},
                                       {"BM_BubblesFrame", "BM_Reference_256Sprites"},
                                       {"BM_StencilWaterVertices", "BM_Reference_StencilWaterMemset"},
                                   });
}
