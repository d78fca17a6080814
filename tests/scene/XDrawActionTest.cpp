// The draw action base (default attributes, render context, the display-list handlers) and
// the scene gathering action.
#include "src/scene/actions/XDrawAction.h"

#include <cstring>
#include <numbers>
#include <string>

#include "src/core/object/Qimmo.h"
#include "src/scene/actions/XGatherSceneAction.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XDisplayList.h"
#include "src/scene/nodes/XMatrixEntry.h"
#include "src/scene/nodes/XSceneCamera.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "tests/scene/SceneTest.h"

namespace {

// Drives a minimal concrete draw action and the scene gathering action, and checks what they leave
// behind. In the draw tests a display list is applied and its effects are read from three places:
// the projection copied by the sink, the view matrix held by the action, and a global trace string
// that the scene functions append to. The gathering tests walk a small group tree and compare the
// resulting matrices with those of a second scene filled by hand. The test classes are queued for
// registration by the fixture, and instances are made only after the base fixture's setup has run.
QIM_DEFINE_GUID(IID_ITestProjectionSink, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x00, 0x7E);
QIM_DEFINE_GUID(CLSID_TestProjectionSink, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x01, 0x7E);
QIM_DEFINE_GUID(CLSID_TestDrawAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x01, 0x7F);

// A render context that only takes projections.
struct ITestProjectionSink : IUnknown {
    // The array parameter is really a pointer, so the compiler does not check its length; callers
    // must pass 16 readable floats.
    virtual HRESULT SetProjection(const float matrix[16]) = 0;

protected:
    // Protected and not virtual: nobody can delete through this interface, so lifetime is left to
    // the reference count.
    ~ITestProjectionSink() = default;
};

class TestProjectionSink : public QimObject<ITestProjectionSink, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestProjectionSink)
public:
    HRESULT SetProjection(const float matrix[16]) override
    {
        // The size comes from the member array, 64 bytes; sizeof on the parameter would give only
        // the size of a pointer.
        std::memcpy(last, matrix, sizeof last);
        ++calls;
        return S_OK;
    }
    float last[16] = {};
    int calls = 0;
};
QIM_BEGIN_INTERFACE_MAP(TestProjectionSink)
QIM_INTERFACE_ENTRY(IID_ITestProjectionSink, ITestProjectionSink)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestProjectionSink, TestProjectionSink, &CLSID_TestProjectionSink, kClassKindPlain, nullptr)

// The smallest back end: the base's handlers and a state manager.
class TestDrawAction : public IXDrawActionImpl<IXDrawAction, ITestProjectionSink, &IID_ITestProjectionSink> {
    QIM_DECLARE_CLASS(TestDrawAction)
public:
    // The bare base class reports no state manager, so this class attaches one itself; the default
    // attribute test reads its table through GetStateDefaults.
    TestDrawAction() { AttachStateManager(this); }
    bool ViewChanged() const { return IsViewMatrixChanged(); }
    void ClearChanged() { ClearViewMatrixChanged(); }
};
QIM_BEGIN_INTERFACE_MAP(TestDrawAction)
QIM_INTERFACE_ENTRY(IID_IXDrawAction, IXDrawAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXDrawAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXDrawAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(TestDrawAction, XDrawAction, &CLSID_TestDrawAction)

std::string g_trace;
// The trailing space separates entries, so the final string shows both which functions ran and in
// what order.
void TraceA(XActionBase*, XSceneFunc*) { g_trace += "shader "; }
void TraceB(XActionBase*, XSceneFunc*) { g_trace += "geometry "; }

// SetFunction takes an untyped pointer, so the cast hides the signature from the compiler. Taking
// a typed function pointer here keeps that check for callers: only functions of the form
// (XActionBase*, XSceneFunc*) are accepted.
QimPtr<XSceneFunc> MakeTracer(void (*fn)(XActionBase*, XSceneFunc*))
{
    QimPtr<XSceneFunc> f = QimNewContainer<XSceneFunc>();
    f->SetFunction(reinterpret_cast<void*>(fn));
    return f;
}

// Fills the matrix row by row with consecutive values: Counting(100) puts 109 at m[2][1] (i = 9)
// and ends with 115 at m[3][3]. Distinct elements make a transposed or shifted copy show up in a
// comparison.
XMath::XMatrix4f Counting(float from)
{
    XMath::XMatrix4f m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = from + static_cast<float>(i);
    return m;
}

class DrawActionBase : public SceneTest {
protected:
    void QueueSceneTestClasses() override
    {
        QimClass::QueueRegistration(TestProjectionSink::GetClassObject());
        QimClass::QueueRegistration(TestDrawAction::GetClassObject());
    }
    void SetUp() override
    {
        SceneTest::SetUp();
        // The trace is a global shared by all tests in this program, so text left by an earlier
        // test has to go first.
        g_trace.clear();
        action = QimNewObject<TestDrawAction>();
        sink = QimNewObject<TestProjectionSink>();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use both
        // pointers without checking them.
        ASSERT_TRUE(action && sink);
    }
    void TearDown() override
    {
        // The objects are released before the base fixture tears down what it set up for them.
        action = nullptr;
        sink = nullptr;
        SceneTest::TearDown();
    }
    QimPtr<TestDrawAction> action;
    QimPtr<TestProjectionSink> sink;
};

// Defaults are keyed by state slot, not by object: two cull faces compete for one slot, while the
// shade mode has its own.
TEST_F(DrawActionBase, ASecondDefaultOfTheSameSlotReplacesTheFirst)
{
    QimPtr<XCullFace> first = QimNewAttribute<XCullFace>();
    QimPtr<XCullFace> second = QimNewAttribute<XCullFace>();
    QimPtr<XShadeMode> shade = QimNewAttribute<XShadeMode>();
    EXPECT_EQ(action->SetDefaultAttribute(first), S_OK);
    EXPECT_EQ(action->SetDefaultAttribute(shade), S_OK);
    EXPECT_EQ(action->SetDefaultAttribute(second), S_OK);
    EXPECT_EQ(action->SetDefaultAttribute(nullptr), E_INVALIDARG);

    uint32_t count = 0;
    XAttribute* const* list = action->GetDefaultAttributeList(&count);
    ASSERT_EQ(count, 2u);
    // The replacement takes over the position of the first cull face, index 0, instead of being
    // appended after the shade mode.
    EXPECT_EQ(list[0], second.get());
    EXPECT_EQ(list[1], shade.get());
    EXPECT_EQ(first->m_uRefCount, 1u);  // only the test holds it now

    // The slot number doubles as the index into the state manager's table of defaults, which is
    // why it is checked against the table size before use.
    const uint32_t slot = second->GetStateSlot();
    ASSERT_NE(slot, 0u);
    uint32_t slots = 0;
    XAttribute* const* defaults = action->GetStateDefaults(&slots);
    ASSERT_LT(slot, slots);
    EXPECT_EQ(defaults[slot], second.get());

    // Removal by class: the list loses the entry, the state manager keeps it until the next set.
    EXPECT_EQ(action->RemoveDefaultAttribute(XCullFace::GetClassObject()), S_OK);
    EXPECT_EQ(action->RemoveDefaultAttribute(XCullFace::GetClassObject()), E_FAIL);
    action->GetDefaultAttributeList(&count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(action->GetStateDefaults(&slots)[slot], second.get());
    // A null class is reported like a class that has no entry, E_FAIL, whereas setting a null
    // attribute gives E_INVALIDARG.
    EXPECT_EQ(action->RemoveDefaultAttribute(nullptr), E_FAIL);
}

TEST_F(DrawActionBase, RenderContextNeedsTheBackEndsInterface)
{
    EXPECT_EQ(action->SetRenderContext(sink), S_OK);
    EXPECT_EQ(action->GetRenderContext(), static_cast<IUnknown*>(sink.get()));
    EXPECT_EQ(action->SetRenderContext(sink), S_OK);  // the same again keeps one reference
    // One reference is the fixture's and one the action's; a leak when setting the same context
    // twice would show as 3.
    EXPECT_EQ(sink->m_uRefCount, 2u);
    QimPtr<XImage> notAContext = QimNewContainer<XImage>();
    EXPECT_EQ(action->SetRenderContext(notAContext), E_INVALIDARG);
    // A refused context does not leave the previous one in place: the sink is dropped as well, and
    // its count falls back to 1 below.
    EXPECT_EQ(action->GetRenderContext(), nullptr);
    EXPECT_EQ(action->SetRenderContext(nullptr), E_INVALIDARG);
    EXPECT_EQ(sink->m_uRefCount, 1u);
    EXPECT_EQ(action->SetBufferSize(64), E_NOTIMPL);
}

TEST_F(DrawActionBase, DisplayListLoadsProjectionAndViewThenDrawsShaderAndGeometry)
{
    // The projection handler passes its matrix on to the render context, so the sink has to be set
    // before the list is applied.
    ASSERT_EQ(action->SetRenderContext(sink), S_OK);
    QimPtr<XProjectionMatrixEntry> projection = QimNewContainer<XProjectionMatrixEntry>();
    // The two matrices use separate ranges, 100 to 115 and 200 to 215, so a mix-up of projection
    // and view cannot go unnoticed.
    projection->SetMatrix(Counting(100));
    QimPtr<XMatrixEntry> view = QimNewContainer<XMatrixEntry>();
    view->SetMatrix(Counting(200));
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    QimPtr<XSceneFunc> shader = MakeTracer(&TraceA), geometry = MakeTracer(&TraceB);
    shape->SetShader(shader);
    shape->SetGeometry(geometry);
    QimPtr<XDisplayList> list = QimNewContainer<XDisplayList>();
    // The three slots are filled directly, in the order in which they are to be drawn. The node
    // pointers are declared before the list and thus destroyed after it, so the nodes outlive the
    // walk.
    void** items = list->GetChildren().MakeWritable(3);
    items[0] = projection.get();
    items[1] = view.get();
    items[2] = shape.get();

    // Cleared first, so that the flag found set after Apply must come from the view entry in the
    // list.
    action->ClearChanged();
    EXPECT_EQ(action->Apply(list), S_OK);
    EXPECT_EQ(sink->calls, 1);
    EXPECT_EQ(std::memcmp(sink->last, &projection->GetMatrix().m[0][0], sizeof sink->last), 0);
    // The view matrix stays in the action and is not sent to the sink, whose call count is 1 for
    // the projection alone.
    EXPECT_EQ(std::memcmp(action->GetViewMatrix(), &view->GetMatrix(), sizeof(XMath::XMatrix4f)), 0);
    EXPECT_TRUE(action->ViewChanged());
    EXPECT_EQ(g_trace, "shader geometry ");

    // Without a geometry the shader's result stands.
    shape->SetGeometry(nullptr);
    g_trace.clear();
    // The shape is applied directly here, which shows that its handler does not depend on an
    // enclosing display list.
    EXPECT_EQ(action->Apply(shape), S_OK);
    EXPECT_EQ(g_trace, "shader ");
}

TEST_F(DrawActionBase, FontBecomesCurrentAndTheBaseCannotBeApplied)
{
    QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
    EXPECT_EQ(action->Apply(font), S_OK);
    EXPECT_EQ(action->GetCurrentFont(), font.get());
    EXPECT_EQ(action->SetTime(2.5f), S_OK);
    EXPECT_EQ(action->GetTime(), 2.5f);

    IUnknown* made = QimCreateInstance(CLSID_XDrawAction);
    ASSERT_NE(made, nullptr);
    // Holds the raw pointer from QimCreateInstance for the rest of the test.
    QimPtr<IUnknown> hold = made;
    void* p = nullptr;
    ASSERT_EQ(made->QueryInterface(IID_IXDrawAction, &p), S_OK);
    QimPtr<IXDrawAction> drawAction;
    // QueryInterface has already added a reference for the caller; Attach takes it over, where a
    // plain assignment would count it a second time.
    drawAction.Attach(static_cast<IXDrawAction*>(p));
    // The base made by class id has no back end, so it refuses the same font that the test action
    // accepted above.
    EXPECT_EQ(drawAction->Apply(font), E_NOTIMPL);
    EXPECT_EQ(drawAction->GetStateManager(), nullptr);
}

class GatherScene : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The action and the scene are deliberately not connected here, since one test needs an
        // action without a scene.
        gather = QimNewObject<XGatherSceneAction>();
        scene = QimNewObject<XScene>();
        ASSERT_TRUE(gather && scene);
    }
    void TearDown() override
    {
        gather = nullptr;
        scene = nullptr;
        SceneTest::TearDown();
    }
    // Builds a group with a matrix core and a first child; further children can be appended later,
    // as is done for the proxy.
    static QimPtr<XGroup> GroupWith(XCore* core, XContainer* child)
    {
        QimPtr<XGroup> g = QimNewContainer<XGroup>();
        g->SetCore(core);
        g->GetChildren().Append(child);
        return g;
    }
    QimPtr<XGatherSceneAction> gather;
    QimPtr<XScene> scene;
};

// The tree is root > [top, outer group > inner group > [deep, proxy]]. Both deep and proxy lie
// under the translation and the rotation, while top lies under no matrix core at all.
TEST_F(GatherScene, CamerasAndProxiesAreReportedWithTheirCorePaths)
{
    QimPtr<XTransform> outer = QimNewContainer<XTransform>();
    outer->SetTranslate({10, 0, 0});
    QimPtr<XTransform> inner = QimNewContainer<XTransform>();
    inner->SetRotate({0, 0, std::numbers::pi_v<float> / 2});
    QimPtr<XSceneCamera> deep = QimNewContainer<XSceneCamera>();
    QimPtr<XSceneCamera> top = QimNewContainer<XSceneCamera>();
    QimPtr<XProxy> proxy = QimNewContainer<XProxy>();
    QimPtr<XGroup> innerGroup = GroupWith(inner, deep);
    innerGroup->GetChildren().Append(proxy.get());
    QimPtr<XGroup> outerGroup = GroupWith(outer, innerGroup);
    QimPtr<XGroup> root = QimNewContainer<XGroup>();
    root->GetChildren().Append(top.get());
    root->GetChildren().Append(outerGroup.get());

    EXPECT_EQ(gather->Apply(root), E_FAIL);  // no scene yet: nothing is walked
    ASSERT_EQ(gather->SetScene(scene), S_OK);
    ASSERT_EQ(gather->Apply(root), S_OK);
    EXPECT_EQ(scene->GetCameraCount(), 2u);
    EXPECT_EQ(scene->GetProxyCount(), 1u);

    // The same nodes recorded by hand with the paths the gathering must have seen.
    QimPtr<XScene> expected = QimNewObject<XScene>();
    // A path lists the matrix cores from the root downwards, outermost first, and not the groups
    // that carry them.
    XContainer* path[] = {outer.get(), inner.get()};
    expected->AddCamera(deep, root, path, 2);
    expected->AddProxy(proxy, root, path, 2);
    expected->AddCamera(top, root, nullptr, 0);
    const XMath::XMatrix43f *got = nullptr, *want = nullptr;
    // Entries are looked up by node and root together. Exact comparison is possible because both
    // scenes work out their matrices from the same cores in the same order.
    for (XNode* node : {static_cast<XNode*>(deep.get()), static_cast<XNode*>(top.get())}) {
        ASSERT_EQ(scene->GetCameraMatrix(node, root, &got), S_OK);
        ASSERT_EQ(expected->GetCameraMatrix(node, root, &want), S_OK);
        EXPECT_EQ(std::memcmp(got, want, sizeof *got), 0);
    }
    ASSERT_EQ(scene->GetProxyMatrix(proxy, root, &got), S_OK);
    ASSERT_EQ(expected->GetProxyMatrix(proxy, root, &want), S_OK);
    EXPECT_EQ(std::memcmp(got, want, sizeof *got), 0);
    // The camera under the translation is not where the one at the root is.
    expected->GetCameraMatrix(top, root, &want);
    // got still points at the proxy's matrix, with its translation by 10 and its rotation, while
    // want is now that of the camera with an empty path. This guards against the comparisons above
    // passing merely because all matrices are equal.
    EXPECT_NE(std::memcmp(got, want, sizeof *got), 0);

    // Gathering again reports every node again; the scene keeps one entry per node.
    ASSERT_EQ(gather->Apply(root), S_OK);
    EXPECT_EQ(scene->GetCameraCount(), 2u);
}

// A draw action would run this shader and leave "shader " in the trace; gathering passes the shape
// by and still succeeds.
TEST_F(GatherScene, ShapesAreNotEntered)
{
    QimPtr<XSceneFunc> tracer = MakeTracer(&TraceA);
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    shape->SetShader(tracer);
    QimPtr<XGroup> root = QimNewContainer<XGroup>();
    root->GetChildren().Append(shape.get());
    // This fixture does not clear the trace in SetUp, so the test does it itself.
    g_trace.clear();
    gather->SetScene(scene);
    EXPECT_EQ(gather->Apply(root), S_OK);
    EXPECT_EQ(g_trace, "");
}

}  // namespace
