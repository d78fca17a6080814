// Compiling the game's 39 cut-out models from their rigs (the rig read, its picture drawn, its
// clips sampled, the mesh written in the engine's binary form) beside writing the same built
// meshes with the engine's writer alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/core/object/QimEngine.h"
#include "tools/ObjectFileTool.h"
#include "tools/bundle/CutOutSource.h"

namespace {

// Compares the whole path from rig file to binary mesh with its last step alone. GameModels lists
// the rig and name pairs, and Bench starts the engine and builds each model once, keeping the
// descriptors. One benchmark then rebuilds and writes every model in each iteration, while the
// other only writes the kept descriptors. The gap between them is therefore the cost of building.
struct Model {
    std::string rig, name;
};

// 3 crates, 1 barrel, 4 creature models and 31 gravestones make the 39. They come from only seven
// rig files, since one rig can yield several models that differ by name.
std::vector<Model> GameModels()
{
    const std::string crates = QIM_CONTENT_SOURCE_DIR "/bundles/crates/";
    std::vector<Model> models = {{crates + "Crate.json", "Crate"}, {crates + "Crate.json", "Utility"}, {crates + "Crate.json", "Health"},
                                 {crates + "Barrel.json", "Barrel"}};
    const std::string creature = QIM_CONTENT_SOURCE_DIR "/bundles/creature/";
    for (const auto& [rig, name] : {std::pair{"frimbo.json", "frimbo"}, std::pair{"ThinkBubble.json", "ThinkBubble"},
                                    std::pair{"Thoughts.json", "Thoughts1"}, std::pair{"DeathPlunger.json", "DeathPlunger"}})
        models.push_back({creature + rig, name});
    for (int g = 1; g <= 31; ++g) {
        // The longest name, "G31", takes four bytes with its terminator.
        char name[8];
        std::snprintf(name, sizeof name, "G%d", g);
        models.push_back({QIM_CONTENT_SOURCE_DIR "/bundles/graves/Gravestone.json", name});
    }
    return models;
}

struct Bench {
    Bench()
    {
        QueueObjectFileToolModules();
        QimInitialise(0);
        for (const Model& m : models) {
            CutOutModel model;
            std::string error;
            // A failure is printed and the loop goes on, so built still gets one entry per model,
            // in the order of models.
            if (!BuildCutOutModelFile(m.rig, m.name, QIM_FONT_FOLDER, &model, &error)) std::fprintf(stderr, "%s\n", error.c_str());
            built.push_back(model.descriptor);
        }
    }
    // Member initialisers run before the constructor's body, so the list is already filled when
    // Bench() loops over it.
    std::vector<Model> models = GameModels();
    std::vector<QimPtr<XMeshDescriptor>> built;
};

Bench& TheBench()
{
    // The object is never deleted, so its descriptors are not released while the program's statics
    // are being destroyed.
    static Bench* s = new Bench();  // kept for the run
    return *s;
}

void BM_CompileTheCutOutModels(benchmark::State& state)
{
    // Needed here too, although this benchmark never reads built: the first call starts the
    // engine, and making it here keeps that outside the timing.
    Bench& b = TheBench();
    std::string bytes, error;
    for (auto _ : state) {
        size_t total = 0;
        for (const Model& m : b.models) {
            CutOutModel model;
            // Called afresh for every entry, so an iteration goes through the gravestone rig 31
            // times.
            BuildCutOutModelFile(m.rig, m.name, QIM_FONT_FOLDER, &model, &error);
            BinaryObjectBytes(model.descriptor.get(), &bytes, &error);
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// A complete cut-out mesh writes the same bytes every time: its writer has nothing left to strip.
void BM_WriteTheBuiltModels(benchmark::State& state)
{
    Bench& b = TheBench();
    std::string bytes, error;
    for (auto _ : state) {
        size_t total = 0;
        for (const QimPtr<XMeshDescriptor>& d : b.built) {
            BinaryObjectBytes(d.get(), &bytes, &error);
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// One iteration covers all 39 models, so the time shown is for the set, not for one mesh.
BENCHMARK(BM_CompileTheCutOutModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheBuiltModels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_CompileTheCutOutModels", "BM_WriteTheBuiltModels"}});
}
