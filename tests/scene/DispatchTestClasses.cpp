/*
 * Supplies a small family of node and action classes, with a handler table for each action, for
 * tests of how an action finds the handler for a node's class. TestActionC derives from
 * TestActionB and that from TestActionA, and their tables overlap: XShape and XCore have a row in
 * all three, with different modes. The handlers do nothing but succeed, so what distinguishes them
 * is their address. A test must call QueueDispatchTestClasses before the classes and tables are
 * known to the registries.
 */
#include "tests/scene/DispatchTestClasses.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/nodes/XCore.h"
#include "src/scene/nodes/XShape.h"

QIM_DEFINE_GUID(CLSID_TestSubGroup, 0x7E57D15B, 0x0001, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 1);
QIM_DEFINE_GUID(CLSID_TestSubSubGroup, 0x7E57D15B, 0x0001, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 2);
QIM_DEFINE_GUID(CLSID_TestLateNode, 0x7E57D15B, 0x0001, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 3);
// No class is defined for this identifier, yet a row in TestActionA's table names it, so the
// lookup has to cope with a row whose class is not there.
QIM_DEFINE_GUID(CLSID_TestNeverRegistered, 0x7E57D15B, 0x0001, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 4);
QIM_DEFINE_GUID(CLSID_TestActionA, 0x7E57D15B, 0x0002, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 1);
QIM_DEFINE_GUID(CLSID_TestActionB, 0x7E57D15B, 0x0002, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 2);
QIM_DEFINE_GUID(CLSID_TestActionC, 0x7E57D15B, 0x0002, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 3);

// The field lists are empty because these classes matter only for their place in the hierarchy:
// TestSubSubGroup sits below TestSubGroup, which sits below XGroup, while TestLateNode hangs
// directly from XNode.
QIM_BEGIN_FIELDS(TestSubGroup)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(TestSubGroup, XGroup, &CLSID_TestSubGroup)
QIM_BEGIN_FIELDS(TestSubSubGroup)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(TestSubSubGroup, TestSubGroup, &CLSID_TestSubSubGroup)
QIM_BEGIN_FIELDS(TestLateNode)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(TestLateNode, XNode, &CLSID_TestLateNode)

#define TEST_ACTION_CLASS(Class, Parent)              \
    QIM_BEGIN_INTERFACE_MAP(Class)                    \
    QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)       \
    QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)  \
    QIM_END_INTERFACE_MAP()                           \
    QIM_IMPLEMENT_ACTION_CLASS(Class, Parent, &CLSID_##Class)
TEST_ACTION_CLASS(TestActionA, XAction)
TEST_ACTION_CLASS(TestActionB, TestActionA)
TEST_ACTION_CLASS(TestActionC, TestActionB)

namespace TestHandlers {
#define TEST_HANDLER(Name) \
    HRESULT Name(XActionBase*, XContainer*) { return S_OK; }
TEST_HANDLER(SubGroupA)
TEST_HANDLER(GroupA)
TEST_HANDLER(NodeA)
TEST_HANDLER(ShapeA)
TEST_HANDLER(Never)
TEST_HANDLER(ShapeB)
TEST_HANDLER(InteriorB)
TEST_HANDLER(CoreB)
TEST_HANDLER(CoreC)
TEST_HANDLER(ShapeC)
TEST_HANDLER(Override)
}  // namespace TestHandlers

namespace {

using namespace TestHandlers;

// The row of nulls ends the table, since no length is stored with it. XNode and its descendants
// XGroup and TestSubGroup have rows of their own, so a lookup has several candidates to choose
// from.
constinit const XActionHandlerRow s_rowsA[] = {
    {&CLSID_TestSubGroup, &SubGroupA, kActionModeThisClass, 0},
    {&CLSID_XGroup, &GroupA, kActionModeInherit, 0},
    {&CLSID_XNode, &NodeA, kActionModeInherit, 0},
    {&CLSID_XShape, &ShapeA, kActionModeSticky, 0},
    {&CLSID_TestNeverRegistered, &Never, kActionModeInherit, 0},
    {&CLSID_XCore, &Never, kActionModeInherit, 1},
    {nullptr, nullptr, 0, 0},
};
constinit const XActionHandlerRow s_rowsB[] = {
    {&CLSID_XShape, &ShapeB, kActionModeInherit, 0},
    {&CLSID_XInteriorNode, &InteriorB, kActionModeInherit, 0},
    {&CLSID_XCore, &CoreB, kActionModeStickyThisClass, 0},
    {nullptr, nullptr, 0, 0},
};
constinit const XActionHandlerRow s_rowsC[] = {
    {&CLSID_XCore, &CoreC, kActionModeInherit, 0},
    {&CLSID_XShape, &ShapeC, kActionModeSticky, 0},
    {nullptr, nullptr, 0, 0},
};

// Each entry ties a table to the identifier of its action class. The array is writable because
// Register takes a non-const pointer, and static so that the entries outlive the call.
constinit ComponentRegistration s_registrations[] = {
    {nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_TestActionA, "TestActionA_Methods", nullptr,
     s_rowsA},
    {nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_TestActionB, "TestActionB_Methods", nullptr,
     s_rowsB},
    {nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_TestActionC, "TestActionC_Methods", nullptr,
     s_rowsC},
};

}  // namespace

void QueueDispatchTestClasses()
{
    // Parents come before the classes derived from them; keep that order when adding one.
    QimClass* const classes[] = {
        TestSubGroup::GetClassObject(), TestSubSubGroup::GetClassObject(), TestLateNode::GetClassObject(),
        TestActionA::GetClassObject(),  TestActionB::GetClassObject(),     TestActionC::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
    for (ComponentRegistration& r : s_registrations) ComponentRegistry::Register(&r);
}
