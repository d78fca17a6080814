// The held weapon's model work when a weapon is armed: the model of the kind loaded through the
// mesh entity, its draw, aim and hold clips looked up and the instance released, for the 26
// held weapon models in turn; beside the same work on one model (the bazooka's) 26 times over,
// so that the ratio is what changing models costs. Each runs 1,000 times; the counter "per model"
// is an iteration's time over its 26 loads.
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "bench/engine/GlBenchEngine.h"
#include "game/app/GameModule.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskObject.h"
#include "game/world/BaseMesh.h"
#include "src/core/text/XMemoryStream.h"

namespace {

// The held models with the draw, aim and hold clips their kinds look up (empty: none).
struct Held {
    const char *model, *draw, *aim, *hold;
};
const Held kHeld[] = {
    {"BazookaHeld", "Draw", "", ""},
    {"HomingHeld", "Draw", "Aim", ""},
    {"GrenadeHeld", "Draw", "", ""},
    {"ClusterHeld", "Draw", "", ""},
    {"BananaHeld", "Draw", "Aim", ""},
    {"DynamiteHeld", "DrawDynamite", "", "HoldDynamite"},
    {"AirStrikeHeld", "DrawAirstrike", "", "HoldAirstrike"},
    {"ShotgunHeld", "Draw", "Aim", ""},
    {"UziHeld", "Draw", "Aim", ""},
    {"FirepunchHeld", "DrawFirepunch", "", "HoldFirepunch"},
    {"DragonballHeld", "DrawDragonball", "", "HoldDragonball"},
    {"BlowtorchHeld", "DrawBlowtorch", "", ""},
    {"LandmineHeld", "DrawLandmine", "", "HoldLandmine"},
    {"SheepHeld", "DrawSheep", "", "HoldSheep"},
    {"KamikazeHeld", "DrawKamikaze", "", "HoldKamikaze"},
    {"HolyHandGrenadeHeld", "Draw", "", ""},
    {"GasPumpHeld", "Draw", "Aim", ""},
    {"SentrygunHeld", "DrawSentry", "", "HoldSentry"},
    {"FerretHeld", "DrawFerret", "", "HoldFerret"},
    {"TermiteHeld", "DrawTermite", "", "HoldTermite"},
    {"BoomerangHeld", "Draw", "Aim", ""},
    {"BaseballBatHeld", "DrawBaseballBat", "Aim", ""},
    {"PetrolbombHeld", "Draw", "Aim", ""},
    {"BuffaloHeld", "DrawBuffalo", "", "HoldBuffalo"},
    {"RedMagnetHeld", "DrawMagnet", "", "HoldMagnet"},
    {"BlueMagnetHeld", "DrawMagnet", "", "HoldMagnet"},
};
constexpr int kModels = sizeof(kHeld) / sizeof(kHeld[0]);

void QueueGameClasses()
{
    QueueGameModuleClasses();
    QimClass::QueueRegistration(XMemoryStream::GetClassObject());
}

struct Bench : GlBenchEngine {
    Bench() : GlBenchEngine(16, &QueueGameClasses)
    {
        if (!surface) return;
        SaveStore::Reset();
        resources->SetPoolSize(kResourceMesh, 2);
        if (!LoadBuiltBundle(QIM_GAME_DATA_DIR "/Bundles/GameBundle.bdl", "GameBundle")) return;
        mesh = QimPtr<BaseMesh>(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
        mesh->Init();
    }
    // The model loaded, its clips looked up and the instance let go; false when it is missing.
    bool Arm(const Held& held)
    {
        mesh->ChangeMesh(held.model);
        mesh->LoadMesh(0);
        if (!mesh->IsLoaded()) return false;
        int32_t found = mesh->FindAnim(held.draw);
        if (*held.aim) found += mesh->FindAnim(held.aim);
        if (*held.hold) found += mesh->FindAnim(held.hold);
        benchmark::DoNotOptimize(found);
        mesh->ReleaseInstance();
        return true;
    }

    QimPtr<BaseMesh> mesh;
};

Bench& GetBench()
{
    static Bench* s = new Bench();  // kept for the run
    return *s;
}

void Run(benchmark::State& state, bool allModels)
{
    Bench& b = GetBench();
    if (!b.surface) return state.SkipWithError("no GL surface or bundle");
    for (const Held& held : kHeld)
        if (!b.Arm(held)) return state.SkipWithError("a held model is missing from the bundle");
    for (auto _ : state)
        for (const Held& held : kHeld) b.Arm(allModels ? held : kHeld[0]);
    state.counters["per model"] = benchmark::Counter(static_cast<double>(kModels) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TwentySixHeldModels(benchmark::State& state) { Run(state, true); }
void BM_OneHeldModelTwentySixTimes(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_TwentySixHeldModels)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneHeldModelTwentySixTimes)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_TwentySixHeldModels/iterations:1000", "BM_OneHeldModelTwentySixTimes/iterations:1000"}});
}
