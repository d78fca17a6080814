// A plain action walking a graph of 4,096 shapes under 64 groups and 512 interior nodes,
// counting the shapes through a per-action handler, beside a hand-written recursive walk of the
// same graph that knows its node classes.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/nodes/XShape.h"

namespace {

// Counts the shapes of one fixed graph in two ways, by a general action with a registered handler
// and by a direct recursion. Both add to this counter, which each pass sets back to zero, so the
// value left after the loop belongs to the last pass alone. Each benchmark checks it against 4,096
// and reports an error if the walk missed or repeated shapes. The graph and the action are built
// once and shared.
uint32_t g_shapes = 0;

HRESULT CountShape(XActionBase*, XContainer*)
{
    ++g_shapes;
    return S_OK;
}

// Three levels under the root: 64 groups, 64 * 8 = 512 interior nodes and 512 * 8 = 4,096 shapes.
// Changing a loop bound means changing the 4096 in both benchmarks.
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
        // This reference and the action's are held to the end of the process; the struct has no
        // destructor to release them.
        root->AddRef();
        for (int g = 0; g < 64; ++g) {
            XGroup* group = QimNewContainer<XGroup>();
            root->GetChildren().Append(group);
            for (int i = 0; i < 8; ++i) {
                XInteriorNode* inner = QimNewContainer<XInteriorNode>();
                group->GetChildren().Append(inner);
                for (int s = 0; s < 8; ++s) inner->GetChildren().Append(QimNewContainer<XShape>());
            }
        }
        action = QimNewObject<XAction>();
        action->AddRef();
        // Only the shape class gets a handler here; groups and interior nodes are left to what the
        // action's table already does.
        action->GetDispatchTable()->AddHandler(XShape::GetClassObject(), &CountShape, 0);
    }
    XInteriorNode* root;
    XAction* action;
};

Graph& GetGraph()
{
    static Graph s_graph;
    return s_graph;
}

void BM_ActionApply(benchmark::State& state)
{
    Graph& graph = GetGraph();
    for (auto _ : state) {
        g_shapes = 0;
        graph.action->Apply(graph.root);
        benchmark::DoNotOptimize(g_shapes);
    }
    if (g_shapes != 4096) state.SkipWithError("not every shape was reached");
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_ActionApply);

// Reference: the same walk written out for the three classes of the graph.
void Walk(XContainer* node)
{
    // The comparison is for the exact class, and every other node is cast to an interior node
    // unchecked. A new kind of leaf in the graph would need its own test before the cast.
    if (node->GetClass() == XShape::GetClassObject()) {
        ++g_shapes;
        return;
    }
    for (XContainer* child : static_cast<XInteriorNode*>(node)->GetChildren()) Walk(child);
}

void BM_ReferenceWalk(benchmark::State& state)
{
    Graph& graph = GetGraph();
    for (auto _ : state) {
        g_shapes = 0;
        Walk(graph.root);
        benchmark::DoNotOptimize(g_shapes);
    }
    if (g_shapes != 4096) state.SkipWithError("not every shape was reached");
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_ReferenceWalk);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_ActionApply", "BM_ReferenceWalk"}});
}
