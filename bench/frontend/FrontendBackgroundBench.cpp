// One frame of the front-end background (the promotion logo sliding, the logo's clock, the
// backdrop placed) over the models of the mesh test bundle, beside the frame update of an
// entity that does nothing.
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "game/app/GameModule.h"
#include "game/framework/BaseEntity.h"
#include "game/framework/SaveStore.h"
#include "game/world/background/FrontendBackground.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/game/world/mesh/MeshBundle.h"

namespace {

struct Engine {
    Engine()
    {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueMeshBundleClasses();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        QimInitialise(0);
        SetDebugOutputEnabled(false);
        resources = NewMeshResourceManager(16);
        background = static_cast<FrontendBackground*>(CreateTaskObject(CLSID_FrontendBackground));
        background->Init();
        background->ShowModelsWithFade();
        empty = static_cast<BaseEntity*>(CreateTaskObject(CLSID_BaseEntity));
    }
    QimPtr<XGraphicalResourceManager> resources;
    QimPtr<FrontendBackground> background;
    QimPtr<BaseEntity> empty;
};

Engine& GetEngine()
{
    static Engine s_engine;
    return s_engine;
}

void BM_FrontendBackgroundFrame(benchmark::State& state)
{
    Engine& e = GetEngine();
    if (!e.background->GetBackdrop() || !e.background->GetLogo()) {
        state.SkipWithError("the mesh bundle's models are missing");
        return;
    }
    uint32_t clock = 0;
    for (auto _ : state) {
        // The promotion logo in and out again, so every frame moves and places it.
        if (clock % 3000 == 0) e.background->ShowPromoLogo();
        if (clock % 3000 == 1500) e.background->ResetPromoTimer();
        clock += 33;
        benchmark::DoNotOptimize(e.background->FrameUpdate(clock));
    }
}
BENCHMARK(BM_FrontendBackgroundFrame);

void BM_Reference_EmptyTaskFrame(benchmark::State& state)
{
    Engine& e = GetEngine();
    TaskObject* task = e.empty.get();
    uint32_t clock = 0;
    for (auto _ : state) {
        clock += 33;
        benchmark::DoNotOptimize(task->FrameUpdate(clock));
    }
}
BENCHMARK(BM_Reference_EmptyTaskFrame);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_FrontendBackgroundFrame", "BM_Reference_EmptyTaskFrame"}});
}
