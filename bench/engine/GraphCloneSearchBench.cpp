// The clone action copying a graph of 10,001 nodes (one interior node over 100 groups of 99
// named shapes), beside a hand-written recursive copy of plain structs of the same shape and
// fields; and the search action finding the last shape by name, beside a linear scan of a
// vector of the same names.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XCloneAction.h"
#include "src/scene/actions/XSearchAction.h"
#include "src/scene/nodes/XShape.h"

namespace {

// One lazily built Graph holds the same tree three ways: as engine nodes, as PlainNode structs and
// as a flat list of names. The engine's clone and search actions run over the first, and their
// references run over the other two. The four benchmarks share that one object, so building it
// falls outside the timed loops. Each reports the node count as its items per pass, which makes
// the rates comparable, and main pairs each action with its reference.
constexpr int kGroups = 100;
constexpr int kShapesPerGroup = 99;
// 1 root + 100 groups + 100 * 99 shapes = 10,001.
constexpr int kNodes = 1 + kGroups + kGroups * kShapesPerGroup;

// The reference: the fields a node carries (bounds, mode, name) and its children.
struct PlainNode {
    float bounds[4] = {0, 0, 0, -1};
    int mode = 1;
    std::string name;
    std::vector<std::unique_ptr<PlainNode>> children;
};

// Copies a node's own fields, then calls itself for its children, so the recursion goes as deep as
// the tree: three levels here. Ownership of the whole copy passes to the caller, and dropping the
// returned pointer frees it.
std::unique_ptr<PlainNode> Copy(const PlainNode& node)
{
    auto copy = std::make_unique<PlainNode>();
    std::copy(std::begin(node.bounds), std::end(node.bounds), copy->bounds);
    copy->mode = node.mode;
    copy->name = node.name;
    // Reserving up front means the child vector does not reallocate while it fills.
    copy->children.reserve(node.children.size());
    for (const auto& child : node.children) copy->children.push_back(Copy(*child));
    return copy;
}

// The constructor has a fixed order: the units are queued and registered, then QimInitialise runs,
// and only then are nodes and actions made. Node names are given in step to the engine tree, the
// plain tree and the name list, so a change to one has to be made to the others.
struct Graph {
    Graph()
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
        root = QimNewContainer<XInteriorNode>();
        root->SetName("root");
        plainRoot.name = "root";
        // Names are listed parent first: root, group0, shape0 to shape98, group1, shape99 and so
        // on.
        names.push_back("root");
        int n = 0;
        for (int g = 0; g < kGroups; ++g) {
            std::string groupName = "group" + std::to_string(g);
            XGroup* group = QimNewContainer<XGroup>();
            group->SetName(groupName.c_str());
            root->GetChildren().Append(group);
            auto plainGroup = std::make_unique<PlainNode>();
            plainGroup->name = groupName;
            names.push_back(groupName);
            for (int s = 0; s < kShapesPerGroup; ++s) {
                // The counter runs on across groups, so shape names are unique: group 3 starts at
                // shape297, and the last shape is shape9899.
                std::string shapeName = "shape" + std::to_string(n++);
                XShape* shape = QimNewContainer<XShape>();
                shape->SetName(shapeName.c_str());
                group->GetChildren().Append(shape);
                auto plainShape = std::make_unique<PlainNode>();
                plainShape->name = shapeName;
                plainGroup->children.push_back(std::move(plainShape));
                names.push_back(shapeName);
            }
            // The group is moved in after its shapes are added, since the local pointer is empty
            // from here on.
            plainRoot.children.push_back(std::move(plainGroup));
        }
        // This is entry 10,000 of the list, counted from zero, so the linear scan has to compare
        // every name before it matches.
        last = names.back();
        QimCreateInstance(CLSID_XCloneAction)->QueryInterface(IID_IXCloneAction, reinterpret_cast<void**>(clone.Receive()));
        clone->SetCloneMode(kCloneModeDeep);
        QimCreateInstance(CLSID_XSearchAction)->QueryInterface(IID_IXSearchAction, reinterpret_cast<void**>(search.Receive()));
        search->SetSearchName(last.c_str());
    }
    QimPtr<XInteriorNode> root;
    PlainNode plainRoot;
    std::vector<std::string> names;
    std::string last;
    QimPtr<IXCloneAction> clone;
    QimPtr<IXSearchAction> search;
};

Graph& GetGraph()
{
    // Built on the first call and kept until the program exits, so the engine is started once
    // however many benchmarks run.
    static Graph s_graph;
    return s_graph;
}

void BM_CloneAction(benchmark::State& state)
{
    Graph& graph = GetGraph();
    // Each pass replaces (and so frees) the copy of the pass before, as the reference frees its.
    for (auto _ : state) {
        graph.clone->Apply(graph.root);
        benchmark::DoNotOptimize(graph.clone->GetResult());
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_CloneAction)->Unit(benchmark::kMicrosecond);

void BM_RecursiveStructCopy(benchmark::State& state)
{
    Graph& graph = GetGraph();
    for (auto _ : state) {
        // The copy goes out of scope at the end of the pass, so freeing its 10,001 nodes is part
        // of the measured time.
        std::unique_ptr<PlainNode> copy = Copy(graph.plainRoot);
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_RecursiveStructCopy)->Unit(benchmark::kMicrosecond);

void BM_SearchActionByName(benchmark::State& state)
{
    Graph& graph = GetGraph();
    for (auto _ : state) {
        HRESULT hr = graph.search->Apply(graph.root);
        benchmark::DoNotOptimize(hr);
    }
    // Checked once after the loop, so a search that misses is reported as an error without adding
    // work to the timed passes.
    if (!graph.search->GetFoundNode()) state.SkipWithError("the last shape was not found");
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_SearchActionByName)->Unit(benchmark::kMicrosecond);

void BM_LinearNameScan(benchmark::State& state)
{
    Graph& graph = GetGraph();
    for (auto _ : state) {
        // The list's size stands for "not found", as no valid index can equal it.
        size_t found = graph.names.size();
        for (size_t i = 0; i < graph.names.size(); ++i)
            if (graph.names[i] == graph.last) {
                found = i;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_LinearNameScan)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_CloneAction", "BM_RecursiveStructCopy"},
                                    {"BM_SearchActionByName", "BM_LinearNameScan"}});
}
