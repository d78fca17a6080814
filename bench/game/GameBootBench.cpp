// The game's boot to the front end (engine start, the start-up service's schedule with its
// 5000 ms of legal text in 20 ms engine frames, the game flow's bundles, shut-down) with the
// built bundles, in wall time, beside loading the same bundle files with the plain object
// loader alone.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchRatios.h"
#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/framework/DeviceInfo.h"
#include "platform/EglOffscreenSurface.h"
#include "platform/shell/EngineEntry.h"
#include "src/core/object/XViewGlobals.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/storage/XFileFolders.h"

namespace {

// The files a HiFi phone's boot opens, in order.
constexpr const char* kBootFiles[] = {
    "NormalPreLoad.bdl", "PreLoad.bdl",     "Startup.bdl",     "Lang_EU.bdl",        "NormalSuper.bdl",
    "SuperBundle.bdl",   "HiFiIphone4.bdl", "NormalFrontend.bdl", "FrontEndBundle.bdl",
};

struct Surface {
    Surface()
    {
        std::string error;
        surface = EglOffscreenSurface::Create(16, 16, EglColourFormat::kRgba8888, &error);
        if (surface && !surface->MakeCurrent()) surface.reset();
        gWidth = 960;
        gHeight = 640;
        SetGameFolder(QIM_GAME_DATA_DIR);
        std::snprintf(g_GamePath, sizeof(g_GamePath), "%s/", QIM_GAME_DATA_DIR);
        // The profile and save store go to a folder of the run's own.
        char pattern[] = "/tmp/qim_bootbench_XXXXXX";
        if (mkdtemp(pattern)) writable = pattern;
        SetWritableFolder(writable);
        SetDeviceType(4);
    }
    ~Surface()
    {
        std::error_code ignored;
        if (!writable.empty()) std::filesystem::remove_all(writable, ignored);
    }
    std::unique_ptr<EglOffscreenSurface> surface;
    std::string writable;
};

Surface& GetSurface()
{
    static Surface s_surface;
    return s_surface;
}

void BootToFrontEnd(benchmark::State& state)
{
    if (!GetSurface().surface) return state.SkipWithError("no GL surface");
    for (auto _ : state) {
        if (StartEngine() != S_OK || !g_pApp) return state.SkipWithError("the engine did not start");
        int frames = 0;
        while ((!g_pGameFlow || g_pGameFlow->m_eState != kGameFlowFrontEnd) && frames < 1000) {
            g_pApp->FrameUpdate(20);
            ++frames;
        }
        const bool reached = g_pGameFlow && g_pGameFlow->m_eState == kGameFlowFrontEnd;
        AppShutdown();
        if (!reached) return state.SkipWithError("the front end was not reached");
    }
}

void LoadTheBootBundles(benchmark::State& state)
{
    if (!GetSurface().surface) return state.SkipWithError("no GL surface");
    // The engine's classes must be registered for the loader to build the objects.
    if (StartEngine() != S_OK) return state.SkipWithError("the engine did not start");
    for (auto _ : state) {
        for (const char* name : kBootFiles) {
            const std::string path = std::string(QIM_GAME_DATA_DIR) + "/Bundles/" + name;
            IXSerializable* root = nullptr;
            if (LoadObjectFromFile(path.c_str(), &root) != S_OK || !root) {
                AppShutdown();
                return state.SkipWithError(("cannot load " + path).c_str());
            }
            root->Release();
        }
    }
    AppShutdown();
}

}  // namespace

BENCHMARK(BootToFrontEnd)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTheBootBundles)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BootToFrontEnd/real_time", "LoadTheBootBundles/real_time"}});
}
