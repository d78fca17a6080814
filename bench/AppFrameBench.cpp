// One empty application frame (the update and render halves of the task application with an
// empty scene) beside the task manager's update and the render manager's frame called
// directly, on Mesa's off-screen surface: the application base's own overhead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "AppModule.h"
#include "AudioModule.h"
#include "BenchRatios.h"
#include "EglOffscreenSurface.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "QimHelpModule.h"
#include "QimTaskAppBase.h"
#include "SceneModule.h"
#include "XCtrModule.h"
#include "XInputModule.h"
#include "XMathModule.h"
#include "XSOglModule.h"
#include "XSoundModule.h"
#include "XZipModule.h"

namespace {

// Adds nothing to the base, so a frame measures the base class alone.
class EmptyApp : public QimHelp::QimTaskAppBase {};

// Holds the surface and the started application for both benchmarks. If no surface can be made
// current, construction stops early and app stays null, so a benchmark must test surface before it
// touches app.
struct Bench {
    Bench()
    {
        std::string error;
        surface = EglOffscreenSurface::Create(64, 64, EglColourFormat::kRgba8888, &error);
        if (!surface || !surface->MakeCurrent()) {
            std::fprintf(stderr, "no GL surface: %s\n", error.c_str());
            // Dropping a surface that was created but could not be made current leaves one test
            // for both failures.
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
        // The same 64 x 64 size as the surface above.
        words.SetFromText("/W:64 /H:64");
        QimHelp::SetCommandLine(&words);
        app = std::make_unique<EmptyApp>();
        app->Init("AppFrameBench", 1);
        // The word list is local to this constructor, so the command line is cleared before the
        // list is destroyed.
        QimHelp::SetCommandLine(nullptr);
    }

    std::unique_ptr<EglOffscreenSurface> surface;
    // Declared after surface and therefore destroyed first, while the surface still exists.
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

// Drives the managers owned by the application itself, so both benchmarks work on the same tasks
// and scene.
void BM_DirectPasses(benchmark::State& state)
{
    Bench& b = GetBench();
    if (!b.surface) return state.SkipWithError("no GL surface");
    TaskManager* tasks = b.app->GetTaskManager();
    IXRenderManager* render = b.app->GetRenderManager();
    // Starts from the application's run time, so the task manager's clock moves on from there:
    // from 1000, the first update gets 1032.
    uint32_t time = b.app->GetRunTime();
    for (auto _ : state) {
        time += 32;
        // Update takes a pointer, so it is given a copy and cannot alter the running time.
        uint32_t now = time;
        tasks->Update(&now);
        render->RenderFrame(32);
    }
}

BENCHMARK(BM_AppFrame);
BENCHMARK(BM_DirectPasses);

}  // namespace

// A ratio of 1.20x means that the application frame takes 20% more CPU time than the two direct
// calls.
int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {{"BM_AppFrame", "BM_DirectPasses"}}); }
