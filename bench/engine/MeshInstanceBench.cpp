// 200 mesh instances, each blending two looping clips of six curves (translation and rotation
// of one node, 10 keys each) at half weight, one manager update per frame (each instance's
// scheduler evaluates once); beside a hand-written loop that evaluates the same curves at the
// same clip times, blends them and writes the same transforms of the instances' graphs.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/game/BenchClipLibrary.h"
#include "bench/BenchRatios.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/nodes/XTransform.h"

namespace {

using namespace bench_clips;

// One shared Meshes object starts the engine, builds a small animated graph, binds it to a
// descriptor and makes the instances from it. The engine benchmark advances them through the
// manager; the reference goes straight to the transforms gathered from those same instances. Both
// therefore write to the same targets, and both count instances as items. Set-up happens on first
// use, outside the timed loops.
constexpr int kInstances = 200;

// The constructor's order matters: units are registered before QimInitialise, the manager gets its
// pool size and cull action before instances are made, and the descriptor gets its id and graph
// set before Bind. The raw pointers are not released here; the object is a static that lasts until
// the program exits.
struct Meshes {
    Meshes()
    {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QimInitialise(0);
        IUnknown* made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        made->AddRef();
        manager = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made));
        // The pool size and the number of instances made below come from one constant, so they
        // change together.
        manager->SetPoolSize(kResourceMesh, kInstances);
        void* p = nullptr;
        QimCreateInstance(CLSID_XCullSortAction)->QueryInterface(IID_IXCullSortAction, &p);
        cull = static_cast<IXCullSortAction*>(p);
        manager->Initialise(cull);

        // Model > Tile, the tile's transform animated.
        XGroup* model = QimNewContainer<XGroup>();
        model->SetName("Model");
        model->SetCore(QimNewContainer<XTransform>());
        XGroup* tile = QimNewContainer<XGroup>();
        tile->SetName("Tile");
        XTransform* core = QimNewContainer<XTransform>();
        tile->SetCore(core);
        model->GetChildren().Append(tile);
        // The library is tied to the node by the name "Tile". The same text names the group above
        // and is looked up in the instances below, so the three must stay equal.
        library = NewLibrary(core, "Tile", kAnimEntryCore);
        IUnknown* setObject = QimCreateInstance(CLSID_XGraphSet);
        setObject->QueryInterface(IID_IXGraphSet, &p);
        set = static_cast<IXGraphSet*>(p);
        set->AddGraph(&GUID_GeometryGraph, model, "Model");
        set->AddGraph(&GUID_AnimClipLibrary, library, "Clips");
        descriptor = QimNewObject<XMeshDescriptor>();
        descriptor->AddRef();
        descriptor->SetResourceId(XString("walker"));
        descriptor->SetGraphSet(set);
        descriptor->Bind();
        instances.resize(kInstances, nullptr);
        // The loop variable is a reference to the vector's element, so CreateInstance writes the
        // new pointer straight into the list.
        for (IXResourceInstance*& instance : instances) {
            descriptor->CreateInstance(&instance, 0, 0);
            auto* mesh = static_cast<XMeshInstance*>(instance);
            for (uint32_t c = 0; c < kClips; ++c) {
                int32_t id = 0;
                mesh->PlayAnim(c, kMeshPlayLoop | kMeshPlayIndependent, 1.0f, &id);
                // Each clip plays in the slot of its own index at weight 0.5, so with two clips
                // the weights add up to 1.
                mesh->SetAnimWeight(c, 0.5f);
            }
            // Looks the tile up in the instance, not in the source graph, and keeps its transform
            // for the reference loop. The static casts check nothing: the node has to be a group
            // and its core a transform, as built above.
            tiles.push_back(static_cast<XTransform*>(static_cast<XGroup*>(mesh->FindNode("Tile"))->GetCore()));
        }
    }

    XGraphicalResourceManager* manager;
    IXCullSortAction* cull;
    XAnimClipLibrary* library;
    IXGraphSet* set;
    XMeshDescriptor* descriptor;
    std::vector<IXResourceInstance*> instances;
    std::vector<XTransform*> tiles;
};

Meshes& GetMeshes()
{
    static Meshes s_meshes;
    return s_meshes;
}

void BM_MeshInstancesBlendTwoClips(benchmark::State& state)
{
    Meshes& meshes = GetMeshes();
    // A single call advances the instances by one frame; the time goes on from pass to pass and is
    // not reset.
    for (auto _ : state) meshes.manager->Update(kFrame);
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_MeshInstancesBlendTwoClips);

void BM_ReferenceHandWrittenBlend(benchmark::State& state)
{
    Meshes& meshes = GetMeshes();
    // Starts at zero and grows by a frame a pass, so the reference also evaluates its curves at a
    // new time in each pass.
    float time = 0.0f;
    for (auto _ : state) {
        time += kFrame;
        for (XTransform* t : meshes.tiles) BlendByHand(meshes.library, time, t);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_ReferenceHandWrittenBlend);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_MeshInstancesBlendTwoClips", "BM_ReferenceHandWrittenBlend"}});
}
