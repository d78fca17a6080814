// Graph filters: their actions run begin, Apply and end in list order up to the first failure;
// the list operations; the finds by class name and class id. Graph-filter contexts: items by
// name with counted objects and a wrapping value total.
#include <string>
#include <vector>

#include "src/core/object/Qimmo.h"
#include "src/scene/actions/XBoundAction.h"
#include "src/scene/actions/XCloneAction.h"
#include "src/scene/actions/XCompareGraphsAction.h"
#include "src/scene/actions/XTextureActions.h"
#include "src/scene/actions/XTransparencyActions.h"
#include "src/scene/actions/XUpdateAction.h"
#include "src/scene/graph/XGraphFilter.h"
#include "src/scene/graph/XGraphFilterContext.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/shading/XShader.h"
#include "tests/scene/SceneTest.h"

QIM_DEFINE_GUID(CLSID_ScriptedAction, 0x6A01C7E2, 0x14B0, 0x4E61, 0x8C, 0x2D, 0x71, 0x05, 0x3B, 0x9E, 0x41, 0x01);

namespace {

// Shared by the scripted actions, so that one sequence shows the order across several of them. It
// outlives a test, hence the clearing in SetUp.
std::vector<std::string> g_log;

// Logs its three steps as "<tag> begin", "<tag> apply", "<tag> end" and fails the step asked.
class ScriptedAction : public QimActionImpl<IXAction> {
    // Stands in for a real action in the filter's list. Tag and failing step are set after
    // creation, as objects are made by class id.
    QIM_DECLARE_CLASS(ScriptedAction)
public:
    std::string tag;
    std::string failStep;
    // An HRESULT with the top bit set is a failure. Its own value shows that Apply hands back the
    // action's code and not a general one.
    static constexpr HRESULT kFailure = static_cast<HRESULT>(0x80001111u);

    HRESULT BeginApply(XContainer*) override { return Step("begin"); }
    HRESULT Apply(XContainer*) override { return Step("apply"); }
    HRESULT EndApply(XContainer*) override { return Step("end"); }

private:
    HRESULT Step(const char* step)
    {
        // Logged before the result is chosen, so a failing step still appears in the log.
        g_log.push_back(tag + " " + step);
        // An empty failStep matches none of the three names, so the action succeeds throughout.
        return failStep == step ? kFailure : S_OK;
    }
};

}  // namespace

QIM_BEGIN_INTERFACE_MAP(ScriptedAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(ScriptedAction, XAction, &CLSID_ScriptedAction)

namespace {

template <class I>
QimPtr<I> Make(const GUID& clsid, const GUID& iid)
{
    // Owns the reference that QueryInterface takes, and stays null when creation or the query
    // fails. The counts tested below include no further reference from the creation.
    QimPtr<I> out;
    IUnknown* object = QimCreateInstance(clsid);
    EXPECT_NE(object, nullptr);
    if (object) object->QueryInterface(iid, reinterpret_cast<void**>(out.Receive()));
    return out;
}

class GraphFilter : public SceneTest {
protected:
    void QueueSceneTestClasses() override { QimClass::QueueRegistration(ScriptedAction::GetClassObject()); }
    void SetUp() override
    {
        SceneTest::SetUp();
        g_log.clear();
        filter = Make<IXGraphFilter>(CLSID_XGraphFilter, IID_IXGraphFilter);
        node = QimNewContainer<XNode>();
    }
    void TearDown() override
    {
        // The members are released here because they would otherwise live until the fixture's
        // destructor, after SceneTest::TearDown.
        filter = nullptr;
        node = nullptr;
        actions.clear();
        SceneTest::TearDown();
    }
    // Appends a new action to the filter and to the fixture's own list. That second reference
    // keeps the returned plain pointer usable after the filter has dropped the action.
    ScriptedAction* Add(const char* tag, const char* failStep = "")
    {
        QimPtr<IXAction> action = Make<IXAction>(CLSID_ScriptedAction, IID_IXAction);
        // The cast holds because the class id above creates exactly this class.
        auto* scripted = static_cast<ScriptedAction*>(action.get());
        scripted->tag = tag;
        scripted->failStep = failStep;
        filter->AddAction(action);
        actions.push_back(action);
        return scripted;
    }

    QimPtr<IXGraphFilter> filter;
    QimPtr<XNode> node;
    std::vector<QimPtr<IXAction>> actions;
};

TEST_F(GraphFilter, IsAnActionClassWithItsInterfaceMap)
{
    QimClass* cls = filter->GetClass();
    EXPECT_EQ(cls->GetKind(), kClassKindAction);
    EXPECT_EQ(cls->GetParent(), XAction::GetClassObject());
    for (const GUID* iid : {&IID_IXTypedObject, &IID_IXGraphFilter, &IID_IXGraphFilterAction, &IID_IXAction}) {
        void* p = nullptr;
        EXPECT_EQ(filter->QueryInterface(*iid, &p), S_OK);
        // A successful query has taken a reference, which is given back here.
        if (p) static_cast<IUnknown*>(p)->Release();
    }
    EXPECT_EQ(filter->GetOption(), 1u);
    EXPECT_EQ(filter->SetOption(7), S_OK);
    EXPECT_EQ(filter->GetOption(), 7u);
    EXPECT_EQ(filter->GetGraphFilter(), nullptr);
    EXPECT_EQ(filter->GetActionCount(), 0u);
    EXPECT_EQ(filter->Apply(node), S_OK);  // an empty list
}

TEST_F(GraphFilter, ApplyRunsEachActionsStepsUpToTheFirstFailure)
{
    struct Case {
        const char* failFirst;
        const char* failSecond;
        HRESULT hr;
        std::vector<std::string> log;
    };
    // Each row names the failing step of A and of B, then the result and the log expected. In the
    // last row A runs its three steps and B stops at apply, so the log has five entries and no "B
    // end".
    const Case cases[] = {
        {"", "", S_OK, {"A begin", "A apply", "A end", "B begin", "B apply", "B end"}},
        {"begin", "", ScriptedAction::kFailure, {"A begin"}},
        {"apply", "", ScriptedAction::kFailure, {"A begin", "A apply"}},
        {"end", "", ScriptedAction::kFailure, {"A begin", "A apply", "A end"}},
        {"", "apply", ScriptedAction::kFailure, {"A begin", "A apply", "A end", "B begin", "B apply"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.failFirst) + "/" + c.failSecond);
        while (filter->GetActionCount()) filter->RemoveAction(0);
        // One filter serves all rows, so it is emptied before the new pair goes in.
        Add("A", c.failFirst);
        Add("B", c.failSecond);
        // Drops the entries of the row before, leaving only what this Apply logs.
        g_log.clear();
        EXPECT_EQ(filter->Apply(node), c.hr);
        EXPECT_EQ(g_log, c.log);
    }
}

TEST_F(GraphFilter, ListOperationsKeepOneReferencePerAction)
{
    ScriptedAction* a = Add("A");
    ScriptedAction* b = Add("B");
    QimPtr<IXAction> c = Make<IXAction>(CLSID_ScriptedAction, IID_IXAction);
    // Inserting at 1 moves B from place 1 to place 2, as the three lookups below confirm.
    EXPECT_EQ(filter->InsertAction(1, c), S_OK);
    EXPECT_EQ(filter->GetActionCount(), 3u);
    EXPECT_EQ(filter->GetAction(0), static_cast<IXAction*>(a));
    EXPECT_EQ(filter->GetAction(1), c.get());
    EXPECT_EQ(filter->GetAction(2), static_cast<IXAction*>(b));
    // One reference from the filter and one from the fixture's list. The latter remains after the
    // removal, which is why a can still be read.
    EXPECT_EQ(a->m_uRefCount, 2u);
    EXPECT_EQ(filter->RemoveAction(0), S_OK);
    EXPECT_EQ(a->m_uRefCount, 1u);  // released
    EXPECT_EQ(filter->GetAction(0), c.get());
    EXPECT_EQ(filter->GetActionCount(), 2u);
    // Two actions are left at places 0 and 1, so 2 is already out of range for a removal. For an
    // insertion, 3 lies beyond even the end of the list.
    EXPECT_EQ(filter->RemoveAction(2), E_INVALIDARG);
    EXPECT_EQ(filter->InsertAction(3, c), E_INVALIDARG);
    // A lookup out of range gives null where the two changes above give an error code.
    EXPECT_EQ(filter->GetAction(2), nullptr);
}

TEST_F(GraphFilter, FindsTheFirstActionOfAClassByNameAndById)
{
    // The list becomes update, A, B, bound at places 0 to 3. Both scripted actions match the
    // class, and the finds must give the first, 1.
    QimPtr<IXAction> update = Make<IXAction>(CLSID_XUpdateAction, IID_IXAction);
    filter->AddAction(update);
    Add("A");
    Add("B");
    QimPtr<IXAction> bound = Make<IXAction>(CLSID_XBoundAction, IID_IXAction);
    filter->AddAction(bound);
    EXPECT_EQ(filter->FindActionByClassName("ScriptedAction"), 1u);
    EXPECT_EQ(filter->FindActionByClassName("XBoundAction"), 3u);
    EXPECT_EQ(filter->FindActionByClassName("XUpdateAction"), 0u);
    // A registered name or id that is not in the list gives 0xFFFFFFFF, and so does a name in the
    // wrong case.
    EXPECT_EQ(filter->FindActionByClassName("XSearchAction"), 0xFFFFFFFFu);
    EXPECT_EQ(filter->FindActionByClassName("scriptedaction"), 0xFFFFFFFFu);
    EXPECT_EQ(filter->FindActionByClassId(&CLSID_ScriptedAction), 1u);
    EXPECT_EQ(filter->FindActionByClassId(&CLSID_XBoundAction), 3u);
    EXPECT_EQ(filter->FindActionByClassId(&CLSID_XGraphFilter), 0xFFFFFFFFu);
}

// The bound action carries a graph filter through the graph-filter interface; its own map
// still answers only its interface, IXAction and IXTypedObject.
TEST_F(GraphFilter, TheBoundActionHoldsAGraphFilter)
{
    QimPtr<IXBoundAction> bound = Make<IXBoundAction>(CLSID_XBoundAction, IID_IXBoundAction);
    // Reached by the C++ conversion to a base class, since QueryInterface refuses this interface
    // below.
    IXGraphFilterAction* asFilterAction = bound;
    EXPECT_EQ(asFilterAction->SetGraphFilter(filter), S_OK);
    EXPECT_EQ(bound->GetGraphFilter(), filter.get());
    // One reference is the fixture's and one the bound action's. Releasing the action brings the
    // count back to 1.
    EXPECT_EQ(static_cast<XGraphFilter*>(filter.get())->m_uRefCount, 2u);
    void* p = nullptr;
    EXPECT_EQ(bound->QueryInterface(IID_IXGraphFilterAction, &p), E_NOINTERFACE);
    bound = nullptr;
    EXPECT_EQ(static_cast<XGraphFilter*>(filter.get())->m_uRefCount, 1u);
}

// The actions that carry a graph filter answer its interface; the others keep their maps.
TEST_F(GraphFilter, GraphFilterActionsAnswerTheirInterface)
{
    struct Case {
        const GUID* clsid;
        bool answers;
    };
    // The expected answer is stated for each class, so an entry added to or dropped from an
    // interface map shows up here.
    const Case cases[] = {
        {&CLSID_XCloneAction, true},           {&CLSID_XCalculateMipMapsAction, true},
        {&CLSID_XCustomizeTexturesAction, true}, {&CLSID_XOptimizeTexturesAction, true},
        {&CLSID_XUpdateTransparencyAction, true}, {&CLSID_XBoundAction, false},
        {&CLSID_XInitTransparencyAction, false}, {&CLSID_XCompareGraphsAction, false},
    };
    for (const Case& c : cases) {
        QimPtr<IXAction> action = Make<IXAction>(*c.clsid, IID_IXAction);
        ASSERT_NE(action, nullptr);
        SCOPED_TRACE(action->GetClass()->GetName());
        // Receives the query's reference and releases it at the end of the turn, along with the
        // action and the reference that the action holds on the filter.
        QimPtr<IXGraphFilterAction> asFilterAction;
        HRESULT hr = action->QueryInterface(IID_IXGraphFilterAction, reinterpret_cast<void**>(asFilterAction.Receive()));
        EXPECT_EQ(hr, c.answers ? S_OK : E_NOINTERFACE);
        // Classes that do not answer the interface have nothing more to check.
        if (!asFilterAction) continue;
        EXPECT_EQ(asFilterAction->GetGraphFilter(), nullptr);
        EXPECT_EQ(asFilterAction->SetGraphFilter(filter), S_OK);
        EXPECT_EQ(asFilterAction->GetGraphFilter(), filter.get());
    }
    EXPECT_EQ(static_cast<XGraphFilter*>(filter.get())->m_uRefCount, 1u);  // the actions are gone again
}

class GraphFilterContext : public SceneTest {};

TEST_F(GraphFilterContext, ItemsByNameHoldTheirObjects)
{
    QimPtr<IXGraphFilterContext> context = Make<IXGraphFilterContext>(CLSID_XGraphFilterContext, IID_IXGraphFilterContext);
    ASSERT_NE(context, nullptr);
    QimPtr<XNode> first = QimNewContainer<XNode>();
    QimPtr<XNode> second = QimNewContainer<XNode>();
    EXPECT_EQ(context->SetItem("x", first, 3), S_OK);
    // One reference is the local pointer's and one the context's.
    EXPECT_EQ(first->m_uRefCount, 2u);
    EXPECT_EQ(context->SetItem("x", second, 3), S_OK);  // the same name: one item
    // Replacing the item under a name gives up the reference to the object it held before.
    EXPECT_EQ(first->m_uRefCount, 1u);
    EXPECT_EQ(context->GetItem("x"), static_cast<IUnknown*>(second.get()));
    // An item may carry a value without an object, and the value may be negative.
    EXPECT_EQ(context->SetItem("y", nullptr, -1), S_OK);
    // Null comes back for an item without an object as well as for an unknown name, so GetItem
    // alone cannot tell the two apart.
    EXPECT_EQ(context->GetItem("y"), nullptr);
    EXPECT_EQ(context->GetItem("z"), nullptr);
    // The replaced "x" counts once: 3 - 1 = 2. Had both of its values been added, the total would
    // be 5.
    EXPECT_EQ(context->GetValueTotal(), 2u);
    EXPECT_EQ(context->SetItem("w", nullptr, -5), S_OK);
    // The total is unsigned, so -3 appears as 2^32 - 3.
    EXPECT_EQ(context->GetValueTotal(), 0xFFFFFFFDu);  // 3 - 1 - 5, wrapped
    EXPECT_EQ(context->RemoveItem("y"), S_OK);
    // The first removal took the item away, so the name is now unknown and the call fails.
    EXPECT_EQ(context->RemoveItem("y"), E_FAIL);
    EXPECT_EQ(context->Clear(), S_OK);
    // Clear has released the context's reference, leaving only the local one.
    EXPECT_EQ(second->m_uRefCount, 1u);
    EXPECT_EQ(context->GetValueTotal(), 0u);
    EXPECT_EQ(context->GetClass(), XGraphFilterContext::GetClassObject());
}

}  // namespace
