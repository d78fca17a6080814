// One empty application frame (the update and render halves of the task application with an
// empty scene) beside the task manager's update and the render manager's frame called
// directly, on Mesa's off-screen surface: the application base's own overhead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchRatios.h"
#include "game/world/audio/AudioModule.h"
#include "platform/EglOffscreenSurface.h"
#include "src/XSOGLES/XSOglModule.h"
#include "src/app/AppModule.h"
#include "src/app/input/XInputModule.h"
#include "src/app/sound/XSoundModule.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/qimhelp/QimHelpModule.h"
#include "src/qimhelp/QimTaskAppBase.h"
#include "src/scene/SceneModule.h"
#include "src/zip/XZipModule.h"

namespace {

// One application on a 64 by 64 off-screen surface serves both benchmarks, built on the first
// GetBench call. One side goes through FrameUpdate and FrameRender; the other fetches the task and
// render managers from that same application and calls them itself. The class adds nothing to its
// base, so the difference between the two is the base's work. If the surface cannot be had, no
// application is made and both benchmarks skip with an error.
class EmptyApp : public QimHelp::QimTaskAppBase {};

struct Bench {
    Bench()
    {
        std::string error;
        surface = EglOffscreenSurface::Create(64, 64, EglColourFormat::kRgba8888, &error);
        if (!surface || !surface->MakeCurrent()) {
            std::fprintf(stderr, "no GL surface: %s\n", error.c_str());
            // A null surface doubles as the failure flag: the benchmarks test it before they touch
            // app, which is still null after this return.
            surface.reset();
            return;
        }
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueOglModuleClasses();
        RegisterOglUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueInputModuleClasses();
        RegisterInputUnit();
        QueueRenderModuleClasses();
        RegisterRenderUnit();
        QueueZipModuleClasses();
        RegisterZipUnit();
        QueueQimHelpModuleClasses();
        RegisterQimHelpUnit();
        QueueSoundModuleClasses();
        RegisterSoundUnit();
        QueueAudioModuleClasses();
        QimInitialise(0);
        QimHelp::StringList words;
        // The size given to the application matches the surface made above.
        words.SetFromText("/W:64 /H:64");
        QimHelp::SetCommandLine(&words);
        app = std::make_unique<EmptyApp>();
        app->Init("AppFrameBench", 1);
        // The word list lives on this constructor's stack, so the global pointer to it is cleared
        // before it goes out of scope.
        QimHelp::SetCommandLine(nullptr);
    }

    // Members are destroyed in reverse order, so the application goes first while its surface
    // still exists. Swapping these two lines would turn that round.
    std::unique_ptr<EglOffscreenSurface> surface;
    std::unique_ptr<EmptyApp> app;
};

Bench& GetBench()
{
    static Bench s_bench;
    return s_bench;
}

void BM_AppFrame(benchmark::State& state)
{
    Bench& b = GetBench();
    if (!b.surface) return state.SkipWithError("no GL surface");
    for (auto _ : state) {
        b.app->FrameUpdate(32);
        b.app->FrameRender(32);
    }
}

void BM_DirectPasses(benchmark::State& state)
{
    Bench& b = GetBench();
    if (!b.surface) return state.SkipWithError("no GL surface");
    TaskManager* tasks = b.app->GetTaskManager();
    IXRenderManager* render = b.app->GetRenderManager();
    // The clock carries on from the application's run time instead of restarting at zero, and then
    // moves by the same 32 per frame as the other benchmark.
    uint32_t time = b.app->GetRunTime();
    for (auto _ : state) {
        time += 32;
        // Update takes the time by pointer, so it gets a fresh copy and cannot disturb the running
        // clock.
        uint32_t now = time;
        tasks->Update(&now);
        render->RenderFrame(32);
    }
}

BENCHMARK(BM_AppFrame);
BENCHMARK(BM_DirectPasses);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {{"BM_AppFrame", "BM_DirectPasses"}}); }
