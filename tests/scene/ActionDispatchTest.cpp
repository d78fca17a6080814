// The dispatch rules: which handler each action class and action instance compiles for each
// node class, from the registered tables of DispatchTestClasses.h.
#include <map>
#include <string>

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/nodes/XCore.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "tests/scene/DispatchTestClasses.h"
#include "tests/scene/SceneTest.h"

namespace {

using namespace TestHandlers;

// Checks which handler an action ends up with for a node class by reading the compiled handler
// array and turning the pointer found there into a name. The table tests compare those names,
// class by class, with expected rows. Later tests change something first, such as an instance
// override, a late node class, a moved index or a held-back rebuild, and then look again. Node
// classes are initialised before any lookup, because a lookup takes its array position from the
// class's flags.
std::string HandlerName(XActionHandler h)
{
    // ShapeB, CoreC and Never appear in no expected row; they are named so that a wrong pick reads
    // clearly in a failure. Handlers are told apart by address alone, so a new test handler needs
    // an entry here or it shows up as "unknown".
    static const std::map<XActionHandler, std::string> names = {
        {&XAction::NullHandler, "Null"},
        {&XAction::DefaultSceneFuncHandler, "DefaultSceneFunc"},
        {&XAction::DefaultInteriorNodeHandler, "DefaultInteriorNode"},
        {&XAction::DefaultGroupHandler, "DefaultGroup"},
        {&XAction::DefaultCoreHandler, "DefaultCore"},
        {&XAction::DefaultShapeHandler, "DefaultShape"},
        {&SubGroupA, "SubGroupA"}, {&GroupA, "GroupA"}, {&NodeA, "NodeA"}, {&ShapeA, "ShapeA"}, {&Never, "Never"},
        {&ShapeB, "ShapeB"}, {&InteriorB, "InteriorB"}, {&CoreB, "CoreB"}, {&CoreC, "CoreC"}, {&ShapeC, "ShapeC"},
        {&Override, "Override"},
    };
    auto it = names.find(h);
    return it == names.end() ? "unknown" : it->second;
}

// Each test makes its own actions through these helpers, so an override added to one action stays
// within its test.
class ActionDispatch : public SceneTest {
protected:
    void QueueSceneTestClasses() override { QueueDispatchTestClasses(); }

    // Gives null when the class creates nothing or the object has no IXAction.
    static QimPtr<IXAction> MakeAction(const QimClass* actionClass)
    {
        QimPtr<IUnknown> made(const_cast<QimClass*>(actionClass)->CreateInstance());
        IXAction* action = nullptr;
        if (made) made->QueryInterface(IID_IXAction, reinterpret_cast<void**>(&action));
        QimPtr<IXAction> held(action);
        // QueryInterface handed out a counted reference and the smart pointer has taken its own,
        // so the first one is given back here.
        if (action) action->Release();
        return held;
    }
    // The index is read from the class flags on every call, so a class whose index has moved is
    // looked up at its new place. A missing array and an index past its end give the same text,
    // which matches no expected name.
    static std::string HandlerOf(IXAction* action, const QimClass* nodeClass)
    {
        uint32_t count = 0;
        const XActionHandler* handlers = action->GetDispatchTable()->GetHandlers(&count);
        uint32_t index = nodeClass->GetFlags() & kClassIndexMask;
        if (!handlers || index >= count) return "out of range";
        return HandlerName(handlers[index]);
    }
    // A fatal assertion needs a void function and leaves only this helper; the calling test
    // carries on after it.
    static void InitialiseNodeClasses()
    {
        for (QimClass* c : NodeClasses()) ASSERT_EQ(QimClass::Initialise(c), S_OK) << c->GetName();
    }
    // The order is tied to the columns of kCases and of the expected list in the override test, so
    // a class added here needs a column in both. TestLateNode is left out because one test needs
    // it uninitialised.
    static std::vector<QimClass*> NodeClasses()
    {
        return {XNode::GetClassObject(),        XInteriorNode::GetClassObject(),   XGroup::GetClassObject(),
                TestSubGroup::GetClassObject(), TestSubSubGroup::GetClassObject(), XShape::GetClassObject(),
                XCore::GetClassObject(),        XSceneFunc::GetClassObject(),      XParameterChunk::GetClassObject()};
    }
};

// The expected handler of every node class, in the order of NodeClasses().
struct DispatchCase {
    // Chooses the class through ActionClassNamed and labels failures.
    const char* action;
    // All nine must be filled: a short row would leave null pointers, which cannot be compared
    // with a std::string.
    const char* handlers[9];
};

// Columns: XNode, XInteriorNode, XGroup, TestSubGroup, TestSubSubGroup, XShape, XCore,
// XSceneFunc, XParameterChunk.
constexpr DispatchCase kCases[] = {
    // The default traversal; classes without a row keep the null handler, subclasses inherit.
    {"XAction",
     {"Null", "DefaultInteriorNode", "DefaultGroup", "DefaultGroup", "DefaultGroup", "DefaultShape", "DefaultCore",
      "DefaultSceneFunc", "Null"}},
    // XGroup's row wins over XNode's whatever the order; the this-class-only row stays at
    // TestSubGroup while TestSubSubGroup still gets XGroup's handler; the unregistered row and
    // the row with a requirement change nothing.
    {"TestActionA",
     {"NodeA", "NodeA", "GroupA", "SubGroupA", "GroupA", "ShapeA", "DefaultCore", "DefaultSceneFunc", "Null"}},
    // A's sticky XShape entry holds against B's plain row; B's XInteriorNode row reaches every
    // group class, as entries inherited from the parent action are replaceable.
    {"TestActionB",
     {"NodeA", "InteriorB", "InteriorB", "InteriorB", "InteriorB", "ShapeA", "CoreB", "DefaultSceneFunc", "Null"}},
    // B's sticky this-class-only XCore entry holds against C's plain row; C's sticky row
    // replaces A's sticky one.
    {"TestActionC",
     {"NodeA", "InteriorB", "InteriorB", "InteriorB", "InteriorB", "ShapeC", "CoreB", "DefaultSceneFunc", "Null"}},
};

// Any name not tested for falls through to TestActionC, so a new row in kCases needs its own
// branch here.
const QimClass* ActionClassNamed(const std::string& name)
{
    if (name == "XAction") return XAction::GetClassObject();
    if (name == "TestActionA") return TestActionA::GetClassObject();
    if (name == "TestActionB") return TestActionB::GetClassObject();
    return TestActionC::GetClassObject();
}

TEST_F(ActionDispatch, ClassTablesFollowTheRules)
{
    InitialiseNodeClasses();
    for (const DispatchCase& c : kCases) {
        SCOPED_TRACE(c.action);
        // A new action has no overrides, so what it reports is the table of its class.
        QimPtr<IXAction> action = MakeAction(ActionClassNamed(c.action));
        ASSERT_TRUE(action);
        std::vector<QimClass*> nodes = NodeClasses();
        for (size_t i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(HandlerOf(action.get(), nodes[i]), c.handlers[i]) << nodes[i]->GetName();
    }
}

TEST_F(ActionDispatch, InstanceOverridesAndTheirRemoval)
{
    InitialiseNodeClasses();
    QimPtr<IXAction> overridden = MakeAction(TestActionB::GetClassObject());
    QimPtr<IXAction> other = MakeAction(TestActionB::GetClassObject());
    IXActionDispatchTable* table = overridden->GetDispatchTable();
    ASSERT_EQ(table->AddHandler(XGroup::GetClassObject(), &Override, 0), S_OK);
    // Adding succeeds even though the entry has no effect: the shape column below still expects
    // ShapeA.
    ASSERT_EQ(table->AddHandler(XShape::GetClassObject(), &Override, 0), S_OK);
    // Passed on to the group's subclasses; the sticky shape entry holds.
    const char* expected[] = {"NodeA", "InteriorB", "Override", "Override", "Override",
                              "ShapeA", "CoreB",    "DefaultSceneFunc", "Null"};
    std::vector<QimClass*> nodes = NodeClasses();
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(HandlerOf(overridden.get(), nodes[i]), expected[i]) << nodes[i]->GetName();
        // kCases[2] is the TestActionB row; the second action must still match it, which shows
        // that overrides belong to one instance and not to the class.
        EXPECT_EQ(HandlerOf(other.get(), nodes[i]), kCases[2].handlers[i])
            << "the other action " << nodes[i]->GetName();
    }
    // InteriorB is what XGroup gets from the class table, but it was never added to this instance,
    // so there is nothing to remove.
    EXPECT_EQ(table->RemoveHandler(XGroup::GetClassObject(), &InteriorB), E_FAIL) << "no such override";
    EXPECT_EQ(table->AddHandler(nullptr, &Override, 0), E_INVALIDARG);
    EXPECT_EQ(table->AddHandler(XAction::GetClassObject(), &Override, 0), E_INVALIDARG) << "not a node class";
    EXPECT_EQ(table->RemoveHandler(XGroup::GetClassObject(), &Override), S_OK);
    // The shape override never won, yet it still counts as one and has to go before the array can
    // be shared again.
    EXPECT_EQ(table->RemoveHandler(XShape::GetClassObject(), &Override), S_OK);
    // Without overrides the action shares its class's array again.
    auto* classTable = static_cast<XActionClass*>(TestActionB::GetClassObject())->GetClassTable();
    uint32_t n1 = 0, n2 = 0;
    // Compares the array addresses, not their contents: equal handlers in a separate copy would
    // fail.
    EXPECT_EQ(table->GetHandlers(&n1), classTable->GetHandlers(&n2));
    EXPECT_EQ(n1, n2);
}

TEST_F(ActionDispatch, ANodeClassInitialisedLaterIsCovered)
{
    InitialiseNodeClasses();
    QimPtr<IXAction> action = MakeAction(TestActionA::GetClassObject());
    // If the class were already initialised, the action made above would not predate it and the
    // test would prove nothing.
    ASSERT_FALSE(TestLateNode::GetClassObject()->IsInitialised());
    ASSERT_EQ(QimClass::Initialise(TestLateNode::GetClassObject()), S_OK);
    // TestLateNode has no expectation of its own; it gets the handler of XNode's row.
    EXPECT_EQ(HandlerOf(action.get(), TestLateNode::GetClassObject()), "NodeA");
}

TEST_F(ActionDispatch, IndicesMovedByAPinAreFollowed)
{
    InitialiseNodeClasses();
    QimPtr<IXAction> action = MakeAction(TestActionA::GetClassObject());
    // Static, as the registration refers to the pins by address.
    static constinit XContainerIndexPin pins[] = {{&CLSID_XGroup, 40}, {nullptr, 0}};
    static constinit ComponentRegistration pinRegistration = {
        nullptr, 7, 0, nullptr, "TestPins", &XContainerClass::AddIndexPins, pins};
    ComponentRegistry::Register(&pinRegistration);
    ComponentRegistry::RegisterPending();
    // Non-fatal checks from here on let the test reach the Unregister call even when one fails.
    EXPECT_EQ(XGroup::GetClassObject()->GetFlags() & kClassIndexMask, 40u);
    EXPECT_EQ(HandlerOf(action.get(), XGroup::GetClassObject()), "GroupA");
    // Only XGroup is pinned; its subclass, at its own index, must still inherit GroupA.
    EXPECT_EQ(HandlerOf(action.get(), TestSubSubGroup::GetClassObject()), "GroupA");
    ComponentRegistry::Unregister(&pinRegistration);
}

TEST_F(ActionDispatch, RebuildsAreHeldBackWhileEveryClassIsInitialised)
{
    auto* root = static_cast<XActionClass*>(XAction::GetClassObject());
    auto* a = static_cast<XActionClass*>(TestActionA::GetClassObject());
    // Has to come before any class is initialised by this test, which is why InitialiseNodeClasses
    // is not called here.
    ASSERT_EQ(XAction::SetDispatchRefreshEnabled(0), S_OK);
    ASSERT_EQ(QimClass::InitialiseAll(), S_OK);
    ASSERT_TRUE(a->IsInitialised());
    EXPECT_EQ(root->GetClassTable(), nullptr) << "nothing built while held back";
    EXPECT_EQ(a->GetClassTable(), nullptr);
    ASSERT_EQ(XAction::SetDispatchRefreshEnabled(1), S_OK);
    // Enabling the refresh is enough to build the tables; no action has been made yet. Fatal,
    // since the table is dereferenced below.
    ASSERT_NE(a->GetClassTable(), nullptr);
    EXPECT_TRUE(root->GetClassTable()->IsCompiled());
    EXPECT_TRUE(a->GetClassTable()->IsCompiled());
    QimPtr<IXAction> action = MakeAction(a);
    EXPECT_EQ(HandlerOf(action.get(), XGroup::GetClassObject()), "GroupA");
    // Marked stale, compiled again on demand.
    XActionDispatchTable::MarkAllStale();
    // The table object survives being marked stale and only loses its compiled state. This must be
    // checked before the next lookup, which compiles it again through the action's request for
    // handlers.
    EXPECT_FALSE(a->GetClassTable()->IsCompiled());
    EXPECT_EQ(HandlerOf(action.get(), TestSubGroup::GetClassObject()), "SubGroupA");
    EXPECT_TRUE(a->GetClassTable()->IsCompiled());
}

TEST_F(ActionDispatch, ActionClassesTakeSlots)
{
    InitialiseNodeClasses();
    // Only the most derived action is made, yet its three base classes are expected to hold slots
    // too, numbered from the root down: XAction 0, then A, B and C.
    QimPtr<IXAction> c = MakeAction(TestActionC::GetClassObject());
    uint32_t slots[] = {static_cast<XActionClass*>(XAction::GetClassObject())->GetActionIndex(),
                        static_cast<XActionClass*>(TestActionA::GetClassObject())->GetActionIndex(),
                        static_cast<XActionClass*>(TestActionB::GetClassObject())->GetActionIndex(),
                        static_cast<XActionClass*>(TestActionC::GetClassObject())->GetActionIndex()};
    EXPECT_EQ(slots[0], 0u);
    EXPECT_EQ(slots[1], 1u);
    EXPECT_EQ(slots[2], 2u);
    EXPECT_EQ(slots[3], 3u);
}

}  // namespace
