// One frame of cull and sort: 37 layers holding 2,000 shapes (six to a matrix group under each
// layer's bin selector, transparency classes in turn) into the 183 bins the render manager
// sets up, beside a bare loop over the same shapes that computes the same depths, collects
// items per bin, sorts each bin stably and flattens the bins.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/XCamera.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XDisplayList.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"

namespace {

// Both benchmarks time the same scene, which GetFrame builds once. CullSortOneFrame sends each
// layer's root through the engine's action and counts the children of the display list that comes
// out. ReferenceOneFrame walks the flat shape lists that were filled while the tree was built, so
// it pays for no traversal. Each side reports its list length as the counter "elements", which
// shows whether the two handled the same amount of work.
constexpr int kLayers = 37;
constexpr int kShapes = 2000;
constexpr int kShapesPerGroup = 6;
constexpr uint32_t kBins = 183;

// shapes and groupZ run in parallel: entry s of both belongs to one shape, and the reference loop
// reads them with a single index. The node pointers are raw.
struct Layer {
    XBinSelector* root;
    std::vector<XShape*> shapes;     // in traversal order
    std::vector<float> groupZ;       // the translation of each shape's matrix group
};

struct Frame {
    Frame()
    {
        // The classes are queued and their units registered before QimInitialise, and the first
        // object is created only after it.
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QimInitialise(0);

        void* p = nullptr;
        QimCreateInstance(CLSID_XCullSortAction)->QueryInterface(IID_IXCullSortAction, &p);
        action = static_cast<IXCullSortAction*>(p);
        action->SetBinCount(kBins);
        // Bins 0 to 181 alternate between mode 0 (even) and mode 1 (odd). The reference repeats
        // this split by parity, so a change here needs the same change there.
        for (uint32_t b = 0; b + 1 < kBins; ++b) action->SetBinSortMode(b, static_cast<int32_t>(b % 2));
        action->SetBinSortMode(kBins - 1, kBinDisabled);
        action->SetDefaultBin(0, 0);
        action->SetDefaultBin(1, 1);
        QimCreateInstance(CLSID_XCamera)->QueryInterface(IID_IXCamera, &p);
        camera = static_cast<IXCamera*>(p);

        int shape = 0;
        for (int l = 0; l < kLayers; ++l) {
            Layer layer;
            layer.root = QimNewContainer<XBinSelector>();
            // Layer keeps a bare pointer, so this count holds the root for the rest of the run.
            layer.root->AddRef();
            // The opaque bin is always even and the transparent one the odd bin after it. Layer 10
            // gets bins 40 and 41, and the last layer, 36, gets 144 and 145, so the disabled bin
            // 182 is never chosen.
            layer.root->SetOpaqueBin(static_cast<uint8_t>((4 * l) % 180));
            layer.root->SetTransparentBin(static_cast<uint8_t>((4 * l) % 180 + 1));
            // 2,000 over 37 layers is 54 with 2 left over, so layers 0 and 1 take 55 shapes and
            // the others 54.
            int count = kShapes / kLayers + (l < kShapes % kLayers ? 1 : 0);
            XGroup* group = nullptr;
            for (int s = 0; s < count; ++s, ++shape) {
                // Shape 8 of a layer falls in group 1 and gets z = -2. The depth repeats after
                // nine groups, so shape 54, where a layer has one, is back at -1.
                float z = -1.0f - static_cast<float>((s / kShapesPerGroup) % 9);
                if (s % kShapesPerGroup == 0) {
                    group = QimNewContainer<XGroup>();
                    XMatrix* core = QimNewContainer<XMatrix>();
                    core->SetMatrix({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, z}}});
                    group->SetCore(core);
                    layer.root->GetChildren().Append(group);
                }
                XShape* node = QimNewContainer<XShape>();
                // The class sits in bits 1 and 2 of the flags and cycles through 0, 1 and 2. The
                // counter runs on across layers, so layers do not all start with the same class.
                node->SetFlags(static_cast<uint32_t>(shape % 3) << 1);
                node->SetBounds({0.0f, 0.0f, -0.25f * static_cast<float>(s % 5), 1.0f});
                group->GetChildren().Append(node);
                layer.shapes.push_back(node);
                layer.groupZ.push_back(z);
            }
            layers.push_back(std::move(layer));
        }
    }

    IXCullSortAction* action;
    IXCamera* camera;
    std::vector<Layer> layers;
};

// Built on the first call and shared afterwards. Both benchmarks call it ahead of their timed
// loop, which keeps the set-up out of the figures.
Frame& GetFrame()
{
    static Frame s_frame;
    return s_frame;
}

// Each frame is a function of its own, so a profile singles one out.
[[gnu::noinline]] uint32_t CullSortOneFrame(Frame& frame)
{
    // Reset comes once per frame, ahead of the layers, and the display list is fetched after the
    // last Apply. Culling and camera are set again for each layer.
    frame.action->Reset();
    for (Layer& layer : frame.layers) {
        frame.action->SetCulling(1);
        frame.action->SetCamera(frame.camera);
        frame.action->Apply(layer.root);
    }
    auto* list = static_cast<XDisplayList*>(frame.action->GetDisplayList());
    return list->GetChildren().GetCount();
}

void BM_CullSortFrame(benchmark::State& state)
{
    Frame& frame = GetFrame();
    uint32_t elements = 0;
    for (auto _ : state) {
        elements = CullSortOneFrame(frame);
        benchmark::DoNotOptimize(elements);
    }
    state.counters["elements"] = elements;
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_CullSortFrame);

// Reference: the shapes already flat, their depths from the group's translation, items per
// bin in reused vectors, std::stable_sort per bin, one flat list.
struct RefItem {
    uint32_t key;
    XShape* node;
    float depth;
};

[[gnu::noinline]] void ReferenceOneFrame(Frame& frame, std::vector<std::vector<RefItem>>& bins,
                                        std::vector<void*>& list)
{
    // clear() keeps the capacity of the vectors, so once they have grown, later frames collect
    // without allocating.
    for (auto& bin : bins) bin.clear();
    list.clear();
    for (Layer& layer : frame.layers) {
        uint32_t opaque = layer.root->GetOpaqueBin(), transparent = layer.root->GetTransparentBin();
        for (size_t s = 0; s < layer.shapes.size(); ++s) {
            XShape* shape = layer.shapes[s];
            uint32_t t = (shape->GetFlags() >> 1) & 3;
            // Class 1 goes to the transparent bin, classes 0 and 2 to the opaque one. Class 3
            // would go to bin 0, but the scene sets no such flags.
            uint32_t bin = t == 1 ? transparent : t == 3 ? 0 : opaque;
            // The group matrices only translate, so adding the two z values gives the depth: shape
            // 8 has -0.75 + -2 = -2.75. The key is 0 for every item, which makes the sort by key
            // keep the order of collection.
            bins[bin].push_back({0, shape, shape->GetBounds().z + layer.groupZ[s]});
        }
    }
    for (uint32_t b = 0; b + 1 < kBins; ++b) {
        auto& bin = bins[b];
        // Odd bins sort by ascending depth, so -2.75 comes before -1. Equal depths stay in
        // traversal order because the sort is stable.
        if (b % 2)
            std::stable_sort(bin.begin(), bin.end(), [](const RefItem& x, const RefItem& y) { return x.depth < y.depth; });
        else
            std::stable_sort(bin.begin(), bin.end(), [](const RefItem& x, const RefItem& y) { return x.key < y.key; });
        for (const RefItem& item : bin) list.push_back(item.node);
    }
}

void BM_ReferenceCollectAndStableSort(benchmark::State& state)
{
    Frame& frame = GetFrame();
    std::vector<std::vector<RefItem>> bins(kBins);
    std::vector<void*> list;
    for (auto _ : state) {
        ReferenceOneFrame(frame, bins, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["elements"] = static_cast<double>(list.size());
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_ReferenceCollectAndStableSort);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_CullSortFrame", "BM_ReferenceCollectAndStableSort"}});
}
