// Multi-index compaction of a 10,000-vertex mesh: 50 x 50 quads with four vertices each
// (neighbouring quads repeat positions, every quad repeats the same four texture coordinates and
// one normal), 15,000 indices. The table-driven compaction the action uses, the whole action
// (four attributes, copies and index lists), and the direct element-against-element
// compaction that gives the same output.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XMultiIndexSetAction.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XIndexArray.h"
#include "tests/scene/actions/ReferenceCompaction.h"

namespace {

// Times three ways of compacting one shared mesh. TheMesh builds it once and hands it out as
// const, so each benchmark works on copies and each iteration starts from the same uncompacted
// data. The two compaction benchmarks call a function on plain vectors; only the action benchmark
// sets up the engine, because it creates engine objects.
constexpr int kQuads = 50;

// The 10,000 vertices hold 51 x 51 = 2,601 distinct positions, four distinct texture coordinates
// and one normal, so the attributes compact to very different sizes.
struct Mesh {
    Mesh()
    {
        for (int y = 0; y < kQuads; ++y)
            for (int x = 0; x < kQuads; ++x) {
                // Indices are 16 bits wide. The last quad starts at 9,996; 128 quads a side,
                // ending at 65,535, is the most that fits.
                const uint16_t first = static_cast<uint16_t>(coords.size());
                for (int corner = 0; corner < 4; ++corner) {
                    // Bit 0 of the corner steps in x and bit 1 in y, so corner 1 of the first quad
                    // and corner 0 of the next both give (1, 0, 0).
                    const int cx = x + (corner & 1), cy = y + (corner >> 1);
                    coords.push_back({static_cast<float>(cx), static_cast<float>(cy), 0.0f});
                    normals.push_back({0.0f, 0.0f, 1.0f});
                    uvs.push_back({static_cast<float>(corner & 1), static_cast<float>(corner >> 1)});
                }
                // Two triangles with the same winding share the edge 1-2; the second quad gives 4,
                // 5, 6, 6, 5, 7.
                for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(first + i));
            }
    }
    std::vector<XMath::XCoord3f> coords;
    std::vector<XMath::XNormal3f> normals;
    std::vector<XMath::XCoord2f> uvs;
    std::vector<uint16_t> indices;
};

const Mesh& TheMesh()
{
    static const Mesh s_mesh;
    return s_mesh;
}

struct Engine {
    Engine()
    {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QimInitialise(0);
    }
};

// Copies the values into a new set. No reference is taken here: the callers pass the result
// straight to a setter of the geo set.
template <class Set, class T>
Set* MakeSet(const std::vector<T>& values)
{
    Set* set = QimNewContainer<Set>();
    T* out = set->GetElements().MakeWritable(static_cast<uint32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) out[i] = values[i];
    return set;
}

void BM_TableCompaction(benchmark::State& state)
{
    const Mesh& mesh = TheMesh();
    uint32_t kept = 0;
    for (auto _ : state) {
        // Compaction gets writable pointers to both arrays, so both are copied anew, inside the
        // timing.
        std::vector<XMath::XCoord3f> elements = mesh.coords;
        std::vector<uint16_t> indices = mesh.indices;
        kept = CompactVertexElements(elements.data(), static_cast<uint32_t>(elements.size()), indices.data(),
                                     static_cast<uint32_t>(indices.size()));
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["kept"] = kept;
}
BENCHMARK(BM_TableCompaction);

void BM_DirectCompaction(benchmark::State& state)
{
    const Mesh& mesh = TheMesh();
    size_t kept = 0;
    for (auto _ : state) {
        // Only the indices are copied here, as the positions are passed from the const mesh.
        std::vector<uint16_t> indices = mesh.indices;
        kept = reference::Compact(mesh.coords, indices).size();
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_DirectCompaction);

// The whole action on a fresh geo set with positions, normals and texture coordinates.
void BM_MultiIndexAction(benchmark::State& state)
{
    static Engine s_engine;
    const Mesh& mesh = TheMesh();
    XMultiIndexSetAction* action = QimNewObject<XMultiIndexSetAction>();
    // This reference holds the action through all iterations, until the Release after the loop.
    action->AddRef();
    for (auto _ : state) {
        // Building the geo set is kept out of the timing. It has to be new each time, or the
        // action would meet an already processed one.
        state.PauseTiming();
        XIndexedTriangleSet* geo = QimNewContainer<XIndexedTriangleSet>();
        geo->AddRef();
        geo->SetCoordSet(MakeSet<XCoord3fSet>(mesh.coords));
        geo->SetNormalSet(MakeSet<XNormal3fSet>(mesh.normals));
        geo->SetTexCoordSet(MakeSet<XTexCoord2fSet>(mesh.uvs));
        XIndexSet* indices = QimNewContainer<XIndexSet>();
        uint16_t* out = indices->GetIndex().MakeWritable(static_cast<uint32_t>(mesh.indices.size()));
        for (size_t i = 0; i < mesh.indices.size(); ++i) out[i] = mesh.indices[i];
        geo->SetIndexSet(indices);
        state.ResumeTiming();
        action->Apply(geo);
        state.PauseTiming();
        // Released while the timer is stopped, so that tearing down the geo set is not counted.
        geo->Release();
        // The timer must be running again when the iteration ends, as the benchmark loop stops it
        // itself after the last one.
        state.ResumeTiming();
    }
    action->Release();
}
BENCHMARK(BM_MultiIndexAction);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_DirectCompaction", "BM_TableCompaction"},
                                       {"BM_MultiIndexAction", "BM_TableCompaction"},
                                   });
}
