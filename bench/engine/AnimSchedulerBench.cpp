// 200 animated transforms, each playing two looping clips of six curves (translation and
// rotation, 10 keys each) at half weight, one frame at a time: through a scheduler and an
// animation instance per transform, beside a hand-written loop that evaluates the same curves
// at the same clip times, blends them and writes the same transforms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/game/BenchClipLibrary.h"
#include "bench/BenchRatios.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/animation/XAnimScheduler.h"
#include "src/scene/nodes/XTransform.h"

namespace {

using namespace bench_clips;

// Both benchmarks borrow one scene, built on the first GetScene call and kept until the program
// ends, so they write to the same transforms and read the same clip library. The scheduler side
// sets a time on each scheduler and updates it, while the reference side hands the library, the
// time and a transform to BlendByHand. Each run keeps a local clock that starts at zero and grows
// by kFrame per iteration.
constexpr int kTransforms = 200;

struct Scene {
    Scene()
    {
        // The modules are queued and registered before QimInitialise, and the objects below are
        // made after it.
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QimInitialise(0);
        for (int i = 0; i < kTransforms; ++i) {
            transforms.push_back(QimNewContainer<XTransform>());
            transforms.back()->AddRef();
        }
        // The library is made once and shared by all 200 instances. The destructor releases it
        // although no AddRef is made here, so the scene counts on NewLibrary handing over a
        // reference.
        library = NewLibrary(transforms[0]);
        for (XTransform* t : transforms) {
            XAnimInstance* instance = QimNewObject<XAnimInstance>();
            instance->AddRef();
            instance->SetClipLibrary(library);
            instance->BindObject(t);
            XAnimScheduler* scheduler = QimNewObject<XAnimScheduler>();
            scheduler->AddRef();
            scheduler->SetInstance(instance);
            for (uint32_t c = 0; c < kClips; ++c) {
                scheduler->Play(c, true, false, true, 0, 1, 0);
                // Two clips at 0.5 each give a total weight of 1.
                instance->SetClipWeight(c, 0.5f);
            }
            instances.push_back(instance);
            schedulers.push_back(scheduler);
        }
    }
    ~Scene()
    {
        // Teardown runs against the order of use: schedulers, then the instances they play, then
        // the transforms those are bound to. QimShutdown comes last, because the releases still
        // need the object system.
        for (XAnimScheduler* s : schedulers) s->Release();
        for (XAnimInstance* i : instances) i->Release();
        for (XTransform* t : transforms) t->Release();
        library->Release();
        QimShutdown();
    }
    XAnimClipLibrary* library = nullptr;
    std::vector<XTransform*> transforms;
    std::vector<XAnimInstance*> instances;
    std::vector<XAnimScheduler*> schedulers;
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void SchedulerFrames(benchmark::State& state)
{
    Scene& scene = GetScene();
    float time = 0.0f;
    for (auto _ : state) {
        time += kFrame;
        for (XAnimScheduler* s : scene.schedulers) {
            s->SetTime(time);
            s->Update();
        }
    }
    // An item is one transform for one frame, so 10 iterations count as 2,000 items.
    state.SetItemsProcessed(state.iterations() * kTransforms);
}

void ReferenceHandWrittenFrames(benchmark::State& state)
{
    Scene& scene = GetScene();
    float time = 0.0f;
    for (auto _ : state) {
        time += kFrame;
        for (XTransform* t : scene.transforms) BlendByHand(scene.library, time, t);
    }
    state.SetItemsProcessed(state.iterations() * kTransforms);
}

}  // namespace

BENCHMARK(ReferenceHandWrittenFrames);
BENCHMARK(SchedulerFrames);

int main(int argc, char** argv)
{
    // The pairs are matched by benchmark name, so renaming a function above means changing its
    // string here.
    return RunBenchmarksWithRatios(argc, argv, {{"SchedulerFrames", "ReferenceHandWrittenFrames"}});
}
