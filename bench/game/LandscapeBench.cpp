// The device landscape: a circle cut with the mask upkeep until no cell is left changed, beside
// a naive disc clear of a flat RGBA array; the worst crate-drop search over 1,000 cave
// landscapes (against the 20 ms of a tick, as a counter); and a full high-resolution mask load
// with the next frame's 200 chunk uploads, beside raw uploads of 200 chunks of 64 KB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/app/GameModule.h"
#include "game/framework/DeviceInfo.h"
#include "game/world/LandscapeMan.h"
#include "platform/EglOffscreenSurface.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/app/AppModule.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"

namespace {

// Builds a real LandscapeMan with a filled landscape, times its cutting, drop search and mask
// loading, and sets cutting and loading beside plain work of the same size. MakeManager starts the
// engine on first use and hands back a manager with its first fill already flushed, so the timed
// loops begin with settled cells. The device type and the landscape's pixel buffer and texture
// table are shared by the whole process. For that reason a case picks its device type before it
// makes its manager, and the high-resolution case puts the type back when it ends.
void StartEngine()
{
    // The static's initialiser runs on the first call alone, so several benchmarks can ask for the
    // engine. Classes are queued ahead of QimInitialise.
    static const bool s_engine = [] {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        return QimInitialise(0) == S_OK;
    }();
    (void)s_engine;
}

QimPtr<LandscapeMan> MakeManager(uint32_t width, uint32_t height, float unitsPerPixel)
{
    // The engine has to be up before CreateTaskObject can make an object from its class id.
    StartEngine();
    QimPtr<LandscapeMan> man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
    iPhoneLandscape& land = man->GetDeviceLandscape();
    land.SetUnitsPerPixel(unitsPerPixel);
    land.NewLandscape(width, height, false);
    // The top byte is alpha, and 0xFF there makes the pixel solid; a cut clears it.
    land.FillImage(0xFF336699u);
    // The fill's own upkeep is done here, so that it does not land in the first timed flush.
    land.MarkCellsDirty(0, 0, int32_t(width), int32_t(height));
    land.FlushCellChanges();
    return man;
}

void BM_CutCircle(benchmark::State& state)
{
    SetDeviceType(5);
    QimPtr<LandscapeMan> man = MakeManager(1280, 640, 1.0f);
    iPhoneLandscape& land = man->GetDeviceLandscape();
    const float r = float(state.range(0));
    for (auto _ : state) {
        // At one unit per pixel this is the middle of the 1280 x 640 landscape. The same circle is
        // cut on each pass, just as the naive loop goes over the same disc again.
        land.CutCircle(640, 320, r);
        land.FlushCellChanges();
    }
}
BENCHMARK(BM_CutCircle)->Arg(5)->Arg(20)->Arg(50)->Arg(100);

void BM_NaiveDiscClear(benchmark::State& state)
{
    std::vector<uint32_t> pixels(1280 * 640, 0xFF336699u);
    const int32_t r = int32_t(state.range(0));
    for (auto _ : state) {
        // Adding r to r * r takes in pixels up to about half a pixel beyond the radius: for r = 5
        // the limit is 30, so (5, 2) with 29 is cleared and (4, 4) with 32 is not. Row 319 is y =
        // 320 counted from the bottom, 640 - 1 - 320.
        for (int32_t y = -r; y <= r; ++y)
            for (int32_t x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r + r) pixels[size_t(319 - y) * 1280 + size_t(640 + x)] &= 0x00FFFFFFu;
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_NaiveDiscClear)->Arg(5)->Arg(20)->Arg(50)->Arg(100);

// Caves: solid rock with a dozen round chambers, the cavern rule on.
void BM_FindDropPositionCaves(benchmark::State& state)
{
    SetDeviceType(5);
    QimPtr<LandscapeMan> man = MakeManager(1280, 640, 0.48f);
    iPhoneLandscape& land = man->GetDeviceLandscape();
    double worst = 0;
    for (auto _ : state) {
        for (uint32_t seed = 1; seed <= 1000; ++seed) {
            // Rebuilding the caves is kept out of the reported time.
            state.PauseTiming();
            land.FillImage(0xFF336699u);
            land.MarkCellsDirty(0, 0, 1280, 640);
            // Reseeding makes a landscape depend on its own seed and not on the random numbers
            // drawn before it.
            SeedLogicRandom(seed);
            // 614 and 307 are the landscape's size in units, 1280 and 640 pixels at 0.48.
            for (int i = 0; i < 12; ++i)
                land.CutCircle(LogicRandomFloat() * 614, LogicRandomFloat() * 307, 20 + LogicRandomFloat() * 40);
            land.FlushCellChanges();
            land.SetFlags(LANDSCAPE_CAVERN);
            state.ResumeTiming();
            // The benchmark's own timer gives the sum of the searches, so the slowest single one
            // needs a clock around it.
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(man->FindDropPosition(true, true, true, 3.5f, -1));
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["tick_ms"] = 20;
}
// One iteration already covers the 1,000 seeds.
BENCHMARK(BM_FindDropPositionCaves)->Iterations(1)->Unit(benchmark::kMillisecond);

// Returns null when no surface can be created, and the callers then skip their benchmark. The
// caller keeps the surface for as long as it makes GL calls.
std::unique_ptr<EglOffscreenSurface> MakeSurface()
{
    std::string error;
    auto surface = EglOffscreenSurface::Create(8, 8, EglColourFormat::kRgba8888, &error);
    if (!surface || !surface->MakeCurrent()) std::fprintf(stderr, "no GL surface: %s\n", error.c_str());
    return surface;
}

void BM_LoadMaskAndUpload(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    SetDeviceType(9);
    iPhoneLandscape::ResetPixelBuffer();
    iPhoneLandscape::ResetTextureTable();
    {
        // Twice the pixels at half the units each gives the same 614.4 x 307.2 units. The inner
        // block ends the manager's life before the pixel buffer is reset below.
        QimPtr<LandscapeMan> man = MakeManager(2560, 1280, 0.24f);
        iPhoneLandscape& land = man->GetDeviceLandscape();
        land.CutCircle(300, 150, 40);
        land.FlushCellChanges();
        std::vector<uint8_t> snapshot(land.GetCellCount() * BaseLandscape::kMaskBytesPerCell);
        land.SaveMask(snapshot.data(), uint32_t(snapshot.size()), false);
        // A column-major orthographic matrix taking 0 to 614.4 and 0 to 307.2 onto -1 to 1, so the
        // whole landscape is in view: 20 x 10 chunks of 128 pixels, the 200 of the raw case.
        const float all[16] = {2.0f / 614.4f, 0, 0, 0, 0, 2.0f / 307.2f, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        // The state-cache record a render context would have.
        XglESState glState{};
        g_pGLState = &glState;
        XglES::ResetState(&glState);
        XglES::ReadCapabilities();
        for (auto _ : state) {
            land.LoadMask(snapshot.data(), uint32_t(snapshot.size()), false);
            // Drawing follows the load at once so that the changed chunks are uploaded within the
            // same timed pass, and Finish waits for the GPU to be done with them.
            land.Draw(all, {307, 153, 5000});
            g_gl.Finish();
        }
        // The record is a local of this block, so the global pointer must not outlive it.
        g_pGLState = nullptr;
    }
    SetDeviceType(5);
    iPhoneLandscape::ResetPixelBuffer();
}
BENCHMARK(BM_LoadMaskAndUpload)->Unit(benchmark::kMillisecond);

void BM_RawChunkUploads(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    // One chunk is 128 x 128 pixels of 4 bytes, which makes 65,536.
    std::vector<uint8_t> pixels(200 * 65536, 0x7F);
    uint32_t names[200];
    g_gl.GenTextures(200, names);
    for (auto _ : state) {
        for (uint32_t i = 0; i < 200; ++i) {
            g_gl.BindTexture(xgl::TEXTURE_2D, names[i]);
            g_gl.TexImage2D(xgl::TEXTURE_2D, 0, int32_t(xgl::RGBA), 128, 128, 0, xgl::RGBA, xgl::UNSIGNED_BYTE,
                            pixels.data() + size_t{i} * 65536);
        }
        g_gl.Finish();
    }
}
BENCHMARK(BM_RawChunkUploads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Names must match the registered ones, argument suffix included. The drop search has no
    // partner and is judged by its counters.
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_CutCircle/5", "BM_NaiveDiscClear/5"},
                                       {"BM_CutCircle/20", "BM_NaiveDiscClear/20"},
                                       {"BM_CutCircle/50", "BM_NaiveDiscClear/50"},
                                       {"BM_CutCircle/100", "BM_NaiveDiscClear/100"},
                                       {"BM_LoadMaskAndUpload", "BM_RawChunkUploads"},
                                   });
}
