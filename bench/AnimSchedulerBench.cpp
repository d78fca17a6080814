// 200 animated transforms, each playing two looping clips of six curves (translation and
// rotation, 10 keys each) at half weight, one frame at a time: through a scheduler and an
// animation instance per transform, beside a hand-written loop that evaluates the same curves
// at the same clip times, blends them and writes the same transforms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "AnimCurveEvaluation.h"
#include "HalfFloat.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "Qimmo.h"
#include "SceneModule.h"
#include "XAnimScheduler.h"
#include "XCtrModule.h"
#include "XMathModule.h"
#include "XTransform.h"

namespace {

constexpr int kTransforms = 200;
constexpr int kClips = 2;
constexpr int kCurves = 6;
constexpr int kKeys = 10;
// At 30 frames a second the 1.5 s clips loop every 45 frames.
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kDuration = 1.5f;

// Walks the object's fields in order and gives the position of the first one with this name. A
// name that isn't found gives 0, which is also the index of the first field, so callers must pass
// names the class really has.
uint8_t FieldIndex(XContainer* pObject, const char* pName)
{
    XContainerClass* c = pObject->GetContainerClass();
    for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i)
        if (std::strcmp(c->GetField(i)->GetName(), pName) == 0) return static_cast<uint8_t>(i);
    return 0;
}

struct Scene {
    Scene()
    {
        // Every module is queued and registered before QimInitialise, and the first engine object
        // is created only after it.
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QimInitialise(0);
        library = QimNewObject<XAnimClipLibrary>();
        library->AddRef();
        library->SetEntryCount(kCurves);
        for (int i = 0; i < kTransforms; ++i) {
            transforms.push_back(QimNewContainer<XTransform>());
            transforms.back()->AddRef();
        }
        const uint8_t translate = FieldIndex(transforms[0], "Translate");
        const uint8_t rotate = FieldIndex(transforms[0], "Rotate");
        for (int e = 0; e < kCurves; ++e) {
            XAnimEntry* entry = library->GetEntry(e);
            // Entries 0 to 2 drive the three components of Translate and 3 to 5 those of Rotate:
            // entry 4 is Rotate, component 1. The hand-written loop relies on this order when it
            // splits its six values.
            entry->FieldIndex = e < 3 ? translate : rotate;
            entry->Component = static_cast<uint8_t>(e % 3);
        }
        // The fixed seed gives the same curves in every run, so figures from different runs can be
        // compared.
        std::mt19937 gen(37);
        std::uniform_real_distribution<float> value(-2.0f, 2.0f);
        for (int c = 0; c < kClips; ++c) {
            XAnimCurveArray* curves = nullptr;
            // The call hands back the new clip's curve array, which is then filled in place, one
            // curve per entry.
            library->AddClipWithCurves({c ? "Run" : "Walk", kDuration}, &curves, 0);
            for (int e = 0; e < kCurves; ++e) {
                XAnimCurve curve;
                curve.Flags = kAnimCurveContributes;
                curve.EntryIndex = static_cast<uint16_t>(e);
                // Keys are spread evenly from 0 to the full duration: key 0 lies at 0 s, key 3 at
                // 1.5 * 3 / 9 = 0.5 s and key 9 at 1.5 s.
                for (int k = 0; k < kKeys; ++k)
                    curve.Keys.push_back({FloatToHalf(kDuration * k / (kKeys - 1)), FloatToHalf(value(gen)),
                                          FloatToHalf(0.05f), FloatToHalf(value(gen)), FloatToHalf(0.05f),
                                          FloatToHalf(value(gen))});
                curves->push_back(curve);
            }
        }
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
                // Two clips at 0.5 add up to a full weight; the 0.5f in the hand-written loop must
                // change together with this.
                instance->SetClipWeight(c, 0.5f);
            }
            instances.push_back(instance);
            schedulers.push_back(scheduler);
        }
    }
    ~Scene()
    {
        // Users go before what they use: schedulers, then instances, then the transforms and the
        // library, with the engine shut down last.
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
    // Built by whichever benchmark asks first, before its timed loop, and then shared, so both
    // write to the same transforms.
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
            // The scheduler gets the running time unwrapped, so looping is part of its measured
            // work; the other loop wraps the time itself.
            s->SetTime(time);
            s->Update();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTransforms);
}

void ReferenceHandWrittenFrames(benchmark::State& state)
{
    Scene& scene = GetScene();
    float time = 0.0f;
    for (auto _ : state) {
        time += kFrame;
        // Frame 46 is at about 1.533 s, which wraps to 0.033 s.
        const float clipTime = std::fmod(time, kDuration);
        for (XTransform* t : scene.transforms) {
            // Cleared for each transform because the clips are summed into it: samples of 2 and -1
            // blend to 0.5.
            float values[kCurves] = {};
            for (uint32_t c = 0; c < kClips; ++c) {
                XAnimCurveArray& curves = *scene.library->GetCurves(c);
                // The curves are evaluated afresh for every transform although all share them, 200
                // * 2 * 6 = 2,400 evaluations a frame, to match one instance per transform.
                for (int e = 0; e < kCurves; ++e) values[e] += 0.5f * EvaluateAnimChannel(&curves[e], clipTime);
            }
            t->SetTranslate({values[0], values[1], values[2]});
            t->SetRotate({values[3], values[4], values[5]});
        }
    }
    state.SetItemsProcessed(state.iterations() * kTransforms);
}

}  // namespace

BENCHMARK(ReferenceHandWrittenFrames);
BENCHMARK(SchedulerFrames);
BENCHMARK_MAIN();
