// The default traversal: the handlers of "XAction_Methods", the table every action class
// inherits from. Rows for the node classes of the scene unit are kept here, one per class.
#include "ComponentRegistry.h"
#include "XAction.h"
#include "XCore.h"
#include "XGeoSet.h"
#include "XSceneFunc.h"
#include "XShape.h"

namespace {

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XSceneFunc, &XAction::DefaultSceneFuncHandler, kActionModeInherit, 0},
    {&CLSID_XInteriorNode, &XAction::DefaultInteriorNodeHandler, kActionModeInherit, 0},
    {&CLSID_XGroup, &XAction::DefaultGroupHandler, kActionModeInherit, 0},
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XAction::DefaultShapeHandler, kActionModeInherit, 0},
    {&CLSID_XGeoSet, &XAction::DefaultGeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedGeoSet, &XAction::DefaultIndexedGeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTexCoordSet, &XAction::DefaultMultiTexCoordSetHandler, kActionModeInherit, 0},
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

// The vertex-data sets in the order CoordSet, ColorSet, NormalSet, TexCoordSet, WeightSet;
// their results are not used. 0.
HRESULT XAction::DefaultGeoSetHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* geoSet = static_cast<XGeoSet*>(pNode);
    pAction->Traverse(geoSet->GetCoordSet());
    pAction->Traverse(geoSet->GetColorSet());
    pAction->Traverse(geoSet->GetNormalSet());
    pAction->Traverse(geoSet->GetTexCoordSet());
    pAction->Traverse(geoSet->GetWeightSet());
    return S_OK;
}

// Nothing without an index array; else the index array (whose failure is returned), then the
// sets as a geo set.
HRESULT XAction::DefaultIndexedGeoSetHandler(XActionBase* pAction, XContainer* pNode)
{
    XContainer* indexSet = static_cast<XIndexedGeoSet*>(pNode)->GetIndexSet();
    if (!indexSet) return S_OK;
    HRESULT hr = pAction->Traverse(indexSet);
    if (hr < 0) return hr;
    return DefaultGeoSetHandler(pAction, pNode);
}

// Each texture-coordinate set in order, a failure included; their results are not used. 0.
// The list is held for the walk, so a handler may change the field.
HRESULT XAction::DefaultMultiTexCoordSetHandler(XActionBase* pAction, XContainer* pNode)
{
    QimArray* array = static_cast<XMultiTexCoordSet*>(pNode)->GetTexCoordSets().GetArray();
    array->AddRef();
    auto* sets = static_cast<XTexCoordSet* const*>(array->GetData());
    for (uint32_t i = 0, n = array->GetCount(); i < n; ++i) pAction->Traverse(sets[i]);
    array->Release();
    return S_OK;
}
