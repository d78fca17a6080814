// One frame of 500 resource instances (null instances, a shape under each root) moved, turned
// and scaled through the instance setters, then the bound and cull-and-sort pass over their
// scene bin; beside the same 500 groups whose transform cores get the same values written
// straight into their fields, and the same pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/XNullDescriptor.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/XCamera.h"
#include "src/scene/actions/XBoundAction.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"

namespace {

// Builds two matching scenes once, 500 resource instances in the manager's scene bin and 500
// hand-built groups under a separate bin selector, and times the same frame on each. Both
// benchmarks take their position, rotation and scale from one function of frame and index, then
// run one shared bound and cull pass, so the difference between them is the cost of going through
// the instance setters. The fixture's objects live for the whole run, and each benchmark changes
// only its own scene.
constexpr int kInstances = 500;

template <class I>
I* Make(const GUID& clsid, const GUID& iid)
{
    void* p = nullptr;
    // By COM convention QueryInterface adds the reference that the caller then holds; the fixture
    // keeps it for the whole run.
    QimCreateInstance(clsid)->QueryInterface(iid, &p);
    return static_cast<I*>(p);
}

XShape* NewShape()
{
    XShape* shape = QimNewContainer<XShape>();
    shape->SetBounds({0.0f, 0.0f, 0.0f, 1.0f});
    return shape;
}

struct Frame {
    Frame()
    {
        // Each module's classes are queued and its unit registered before QimInitialise, and the
        // first object is created only after that.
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
        // The cast goes down in two steps, through the interface the pointer belongs to and then
        // to the concrete class, whose own methods the fixture calls.
        manager = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made));
        // Sized to the exact number of instances created below, and set before Initialise.
        manager->SetPoolSize(kResourceNull, kInstances);
        cull = Make<IXCullSortAction>(CLSID_XCullSortAction, IID_IXCullSortAction);
        bound = Make<IXBoundAction>(CLSID_XBoundAction, IID_IXBoundAction);
        camera = Make<IXCamera>(CLSID_XCamera, IID_IXCamera);
        manager->Initialise(cull);

        descriptor = QimNewObject<XNullDescriptor>();
        descriptor->AddRef();
        descriptor->SetResourceId(XString("locator"));
        descriptor->Bind();
        instances.resize(kInstances, nullptr);
        for (IXResourceInstance*& instance : instances) {
            descriptor->CreateInstance(&instance, 0, 0);
            // A shape goes under each instance's root so that the pass has something to bound and
            // cull, as in the reference groups.
            static_cast<XNullInstance*>(instance)->GetRoot()->GetChildren().Append(NewShape());
        }

        // The reference tree is selector, interior node, group, shape, with the transform as the
        // group's core. The transforms vector takes no references of its own: its pointers rely on
        // the tree, which the AddRef on the selector keeps alive.
        reference = QimNewContainer<XBinSelector>();
        reference->AddRef();
        XInteriorNode* node = QimNewContainer<XInteriorNode>();
        reference->GetChildren().Append(node);
        for (int i = 0; i < kInstances; ++i) {
            XGroup* group = QimNewContainer<XGroup>();
            XTransform* transform = QimNewContainer<XTransform>();
            group->SetCore(transform);
            group->GetChildren().Append(NewShape());
            node->GetChildren().Append(group);
            transforms.push_back(transform);
        }
    }

    // The pass every frame ends with, the same for both.
    void BoundAndCull(XBinSelector* pBin)
    {
        // Bounds come first, so that culling works on this frame's transforms and not the last
        // one's. Culling and camera are set again after every Reset.
        bound->Apply(pBin);
        cull->Reset();
        cull->SetCulling(1);
        cull->SetCamera(camera);
        cull->Apply(pBin);
    }

    // The frame number wraps at 97, which keeps the values small however long the run, while
    // position and scale still change on every frame. For frame 100 and i = 10, f is 3 and k is
    // 10: position (3.1, 2.8, -5), rotation (0, 0, 0.013), scale (1.003, 1.006, 1).
    static void Values(int frame, int i, XMath::XVector3f* p, XMath::XVector3f* r, XMath::XVector3f* s)
    {
        const float f = static_cast<float>(frame % 97), k = static_cast<float>(i);
        *p = {k * 0.01f + f, f - k * 0.02f, -5.0f};
        *r = {0.0f, 0.0f, 0.001f * (f + k)};
        *s = {1.0f + 0.001f * f, 1.0f + 0.002f * f, 1.0f};
    }

    XGraphicalResourceManager* manager;
    IXCullSortAction* cull;
    IXBoundAction* bound;
    IXCamera* camera;
    XNullDescriptor* descriptor;
    std::vector<IXResourceInstance*> instances;
    XBinSelector* reference;
    std::vector<XTransform*> transforms;
};

// Built on the first call, which both benchmarks make ahead of their timed loop, so set-up is not
// measured.
Frame& GetFrame()
{
    static Frame s_frame;
    return s_frame;
}

void BM_InstancesMovedAndCulled(benchmark::State& state)
{
    Frame& frame = GetFrame();
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < kInstances; ++i) {
            XMath::XVector3f p, r, s;
            Frame::Values(n, i, &p, &r, &s);
            IXResourceInstance* instance = frame.instances[static_cast<size_t>(i)];
            instance->SetPosition(&p, 0);
            instance->SetRotation(&r, 0);
            instance->SetScale(&s, 0);
        }
        frame.BoundAndCull(frame.manager->GetSceneBin(0));
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_InstancesMovedAndCulled);

void BM_ReferenceTransformFieldsAndCulled(benchmark::State& state)
{
    Frame& frame = GetFrame();
    // Starts from 0 as in the instance benchmark, so both go through the same series of values.
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < kInstances; ++i) {
            XMath::XVector3f p, r, s;
            Frame::Values(n, i, &p, &r, &s);
            XTransform* transform = frame.transforms[static_cast<size_t>(i)];
            transform->SetTranslate(p);
            transform->SetRotate(r);
            transform->SetScale(s);
        }
        frame.BoundAndCull(frame.reference);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_ReferenceTransformFieldsAndCulled);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_InstancesMovedAndCulled", "BM_ReferenceTransformFieldsAndCulled"}});
}
