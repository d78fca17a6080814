// 16 creatures ("frimbo", the built cut-out model of twelve parts) walking, each on its own walk
// clip, one mesh update, one resource update and one drawn frame per frame; beside 16 two-node
// cut-out models (the gravestone "G1" of the same bundle) playing their clip the same way. The
// counter "per creature" is the frame's time over the 16.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "bench/engine/GlBenchEngine.h"
#include "game/app/GameModule.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskObject.h"
#include "game/world/BaseMesh.h"
#include "src/XSOGLES/XglApi.h"
#include "src/core/text/XMemoryStream.h"

namespace {

constexpr int kSize = 128;
constexpr int kModels = 16;
const char* const kWalks[] = {"WalkD6", "WalkD4", "WalkD2", "Walk", "WalkU2", "WalkU4", "WalkU6", "WalkShallow"};

void QueueGameClasses()
{
    QueueGameModuleClasses();
    QimClass::QueueRegistration(XMemoryStream::GetClassObject());
}

struct Bench : GlBenchEngine {
    Bench() : GlBenchEngine(kSize, &QueueGameClasses)
    {
        if (!surface) return;
        SaveStore::Reset();
        resources->SetPoolSize(kResourceMesh, 2 * kModels);
        if (!LoadBuiltBundle(QIM_GAME_DATA_DIR "/Bundles/SuperBundle.bdl", "SuperBundle")) return;
        // Four rows of four across the view, each model at a tenth of its size.
        for (int i = 0; i < kModels; ++i) {
            creatures.push_back(Model("frimbo", kWalks[i % 8], i));
            fixtures.push_back(Model("G1", "GraveBob", i));
        }
    }
    static QimPtr<BaseMesh> Model(const char* pName, const char* pClip, int i)
    {
        QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
        mesh->Init();
        mesh->SetMesh(pName);
        mesh->LoadMesh(0);
        if (!mesh->IsLoaded()) return mesh;
        mesh->SetScale(0.1f);
        const XMath::XVector3f at = {-0.75f + 0.5f * static_cast<float>(i % 4), -0.9f + 0.5f * static_cast<float>(i / 4), 0.0f};
        mesh->GetInstance()->SetPosition(&at, 0);
        mesh->GetInstance()->SetVisible(false);
        mesh->PlayAnim(mesh->FindAnim(pClip), BaseMesh::kModeLoop, false, 1.0f, 0.0f);
        return mesh;
    }

    std::vector<QimPtr<BaseMesh>> creatures, fixtures;
};

Bench& GetBench()
{
    static Bench* s = new Bench();  // kept for the run
    return *s;
}

// One frame of 20 ms for each of the models: their updates, the resources' update, the draw.
void RunFrames(benchmark::State& state, std::vector<QimPtr<BaseMesh>>& models)
{
    Bench& b = GetBench();
    if (!b.surface) return state.SkipWithError("no GL surface or bundle");
    for (const QimPtr<BaseMesh>& m : models)
        if (!m->IsLoaded()) return state.SkipWithError("a model is missing from the bundle");
    for (const QimPtr<BaseMesh>& m : models) m->GetInstance()->SetVisible(true);
    uint32_t now = 0;
    const auto frame = [&] {
        now += 20;
        for (const QimPtr<BaseMesh>& m : models) m->Update(now);
        b.resources->Update(0.02f);
        b.manager->RenderFrame(20);
    };
    frame();  // untimed: the first frame pays for one-time set-up
    g_gl.Finish();
    for (auto _ : state) frame();
    g_gl.Finish();
    for (const QimPtr<BaseMesh>& m : models) m->GetInstance()->SetVisible(false);
    state.counters["per creature"] =
        benchmark::Counter(static_cast<double>(kModels) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                                                    benchmark::Counter::kInvert);
}

void BM_SixteenWalkingCreatures(benchmark::State& state) { RunFrames(state, GetBench().creatures); }
void BM_SixteenTwoNodeModels(benchmark::State& state) { RunFrames(state, GetBench().fixtures); }
BENCHMARK(BM_SixteenWalkingCreatures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixteenTwoNodeModels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_SixteenWalkingCreatures", "BM_SixteenTwoNodeModels"}});
}
