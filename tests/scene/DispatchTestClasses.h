// Node and action classes of the dispatch tests. The actions' handler tables:
//   TestActionA (parent XAction): TestSubGroup this-class-only, XGroup, XNode, XShape sticky,
//       a row for a class that is never registered, a row with a requirement byte;
//   TestActionB (parent A): XShape, XInteriorNode, XCore sticky this-class-only;
//   TestActionC (parent B): XCore, XShape sticky.
#pragma once
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/nodes/XNode.h"

QIM_DECLARE_GUID(CLSID_TestSubGroup);
QIM_DECLARE_GUID(CLSID_TestSubSubGroup);
QIM_DECLARE_GUID(CLSID_TestLateNode);
QIM_DECLARE_GUID(CLSID_TestNeverRegistered);
QIM_DECLARE_GUID(CLSID_TestActionA);
QIM_DECLARE_GUID(CLSID_TestActionB);
QIM_DECLARE_GUID(CLSID_TestActionC);

class TestSubGroup : public XGroup {
    QIM_DECLARE_CONTAINER(TestSubGroup)
};
class TestSubSubGroup : public TestSubGroup {
    QIM_DECLARE_CONTAINER(TestSubSubGroup)
};
// Queued like the others, initialised only when a test asks for it.
class TestLateNode : public XNode {
    QIM_DECLARE_CONTAINER(TestLateNode)
};

class TestActionA : public QimActionImpl<IXAction> {
    QIM_DECLARE_CLASS(TestActionA)
};
class TestActionB : public QimActionImpl<IXAction> {
    QIM_DECLARE_CLASS(TestActionB)
};
class TestActionC : public QimActionImpl<IXAction> {
    QIM_DECLARE_CLASS(TestActionC)
};

// The handlers the tables name; each returns 0.
namespace TestHandlers {
HRESULT SubGroupA(XActionBase*, XContainer*);
HRESULT GroupA(XActionBase*, XContainer*);
HRESULT NodeA(XActionBase*, XContainer*);
HRESULT ShapeA(XActionBase*, XContainer*);
HRESULT Never(XActionBase*, XContainer*);
HRESULT ShapeB(XActionBase*, XContainer*);
HRESULT InteriorB(XActionBase*, XContainer*);
HRESULT CoreB(XActionBase*, XContainer*);
HRESULT CoreC(XActionBase*, XContainer*);
HRESULT ShapeC(XActionBase*, XContainer*);
HRESULT Override(XActionBase*, XContainer*);
}  // namespace TestHandlers

// Queues the classes and registers the three handler tables.
void QueueDispatchTestClasses();
