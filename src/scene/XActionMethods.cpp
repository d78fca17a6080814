// The default traversal: the handlers of "XAction_Methods", the table every action class
// inherits from. Rows for the node classes of the scene unit are kept here, one per class.
#include "ComponentRegistry.h"
#include "XAction.h"
#include "XCore.h"
#include "XSceneFunc.h"
#include "XShape.h"

namespace {

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XSceneFunc, &XAction::DefaultSceneFuncHandler, kActionModeInherit, 0},
    {&CLSID_XInteriorNode, &XAction::DefaultInteriorNodeHandler, kActionModeInherit, 0},
    {&CLSID_XGroup, &XAction::DefaultGroupHandler, kActionModeInherit, 0},
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XAction::DefaultShapeHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XAction, "XAction_Methods", nullptr, s_methods};

}  // namespace

ComponentRegistration* XAction::GetMethodsRegistration() { return &s_methodsRegistration; }

// Calls the stored function with the action and the node; 0.
HRESULT XAction::DefaultSceneFuncHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* sceneFunc = static_cast<XSceneFunc*>(pNode);
    if (void* function = sceneFunc->GetFunction()) reinterpret_cast<XSceneFunction>(function)(pAction, sceneFunc);
    return S_OK;
}

// Each child in order; the first failure ends the walk and is returned.
HRESULT XAction::DefaultInteriorNodeHandler(XActionBase* pAction, XContainer* pNode)
{
    return XActionTraverseAll(pAction, static_cast<XInteriorNode*>(pNode)->GetChildren());
}

// With a core: the group becomes the current group (and stays it) and the core decides;
// without one: as an interior node.
HRESULT XAction::DefaultGroupHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* group = static_cast<XGroup*>(pNode);
    XCore* core = group->GetCore();
    if (!core) return DefaultInteriorNodeHandler(pAction, pNode);
    pAction->SetCurrentGroup(group);
    return pAction->Traverse(core);
}

// Each child of the current group in order, stopping at the first failure; 0 without a group.
HRESULT XAction::DefaultCoreHandler(XActionBase* pAction, XContainer*)
{
    XGroup* group = pAction->GetCurrentGroup();
    return group ? XActionTraverseAll(pAction, group->GetChildren()) : S_OK;
}

// The shader (its result is not used), then the geometry, whose result is returned.
HRESULT XAction::DefaultShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* shape = static_cast<XShape*>(pNode);
    pAction->Traverse(shape->GetShader());
    return pAction->Traverse(shape->GetGeometry());
}
