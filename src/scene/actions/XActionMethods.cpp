// The default traversal: the handlers of "XAction_Methods", the table every action class
// inherits from. Rows for the node classes of the scene unit are kept here, one per class.
#include "src/core/object/ComponentRegistry.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XContainerSelector.h"
#include "src/scene/nodes/XCore.h"
#include "src/scene/nodes/XDisplayList.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XIndexArray.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"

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
    {&CLSID_XSwitch, &XAction::DefaultSwitchHandler, kActionModeInherit, 0},
    {&CLSID_XChildSelector, &XAction::DefaultChildSelectorHandler, kActionModeInherit, 0},
    {&CLSID_XDetail, &XAction::DefaultDetailHandler, kActionModeInherit, 0},
    {&CLSID_XTraversalMask, &XAction::DefaultTraversalMaskHandler, kActionModeInherit, 0},
    {&CLSID_XSkin, &XAction::DefaultSkinHandler, kActionModeInherit, 0},
    {&CLSID_XDisplayList, &XAction::DefaultDisplayListHandler, kActionModeInherit, 0},
    {&CLSID_XExternalReference, &XAction::DefaultExternalReferenceHandler, kActionModeInherit, 0},
    {&CLSID_XBinSelector, &XAction::DefaultBinSelectorHandler, kActionModeInherit, 0},
    {&CLSID_XBinModifier, &XAction::DefaultBinModifierHandler, kActionModeInherit, 0},
    {&CLSID_XPlatformSelector, &XAction::DefaultPlatformSelectorHandler, kActionModeInherit, 0},
    {&CLSID_XContainerSelector, &XAction::DefaultContainerSelectorHandler, kActionModeInherit, 0},
    {&CLSID_XTransform, &XAction::DefaultTransformHandler, kActionModeSticky, 0},
    {&CLSID_XPivotTransform, &XAction::DefaultPivotTransformHandler, kActionModeSticky, 0},
    {&CLSID_XJointTransform, &XAction::DefaultJointTransformHandler, kActionModeSticky, 0},
    {&CLSID_XViewPlaneAlignTransform, &XAction::DefaultViewPlaneAlignTransformHandler, kActionModeSticky, 0},
    {&CLSID_XSimpleShader, &XAction::DefaultSimpleShaderHandler, kActionModeInherit, 0},
    {&CLSID_XMultiShader, &XAction::DefaultMultiShaderHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTexShader, &XAction::DefaultMultiTexShaderHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTexFont, &XAction::DefaultMultiTexFontHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTexFontPage, &XAction::DefaultMultiTexFontPageHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTextureStage, &XAction::DefaultMultiTextureStageHandler, kActionModeInherit, 0},
    {&CLSID_XTextureMap, &XAction::DefaultTextureMapHandler, kActionModeInherit, 0},
    {&CLSID_XTextureStage, &XAction::DefaultTextureStageHandler, kActionModeInherit, 0},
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

namespace {

// Dispatches element i of a list when it is below the count, holding the list for the visit
// so that a handler may change the field; 0 otherwise.
template <class T>
HRESULT TraverseElement(XActionBase* pAction, const XMFArray<T*>& list, uint32_t i)
{
    QimArray* array = list.GetArray();
    if (i >= array->GetCount()) return S_OK;
    array->AddRef();
    HRESULT hr = pAction->Traverse(static_cast<T* const*>(array->GetData())[i]);
    array->Release();
    return hr;
}

// The child of the current group at the index, if any.
HRESULT TraverseGroupChild(XActionBase* pAction, uint32_t i)
{
    XGroup* group = pAction->GetCurrentGroup();
    return group ? TraverseElement(pAction, group->GetChildren(), i) : S_OK;
}

}  // namespace

// Every child of the current group; the switch's mask is not consulted.
HRESULT XAction::DefaultSwitchHandler(XActionBase* pAction, XContainer* pNode)
{
    return DefaultCoreHandler(pAction, pNode);
}

// Only the selected child, and none when the selection is not below the child count.
HRESULT XAction::DefaultChildSelectorHandler(XActionBase* pAction, XContainer* pNode)
{
    return TraverseGroupChild(pAction, static_cast<XChildSelector*>(pNode)->GetSelectedChild());
}

// The children only when the action's traversal flags and the mask share a bit.
HRESULT XAction::DefaultTraversalMaskHandler(XActionBase* pAction, XContainer* pNode)
{
    if (!(pAction->GetTraversalFlags() & static_cast<XTraversalMask*>(pNode)->GetMask())) return S_OK;
    return DefaultSwitchHandler(pAction, pNode);
}

// One child: Detail rounded down, clamped to the children (NaN picks the first).
HRESULT XAction::DefaultDetailHandler(XActionBase* pAction, XContainer* pNode)
{
    XGroup* group = pAction->GetCurrentGroup();
    if (!group || group->GetChildren().GetCount() == 0) return S_OK;
    const uint32_t last = group->GetChildren().GetCount() - 1;
    const float detail = static_cast<XDetail*>(pNode)->GetDetail();
    uint32_t child = 0;
    if (detail >= static_cast<float>(last))
        child = last;
    else if (detail >= 1.0f)
        child = static_cast<uint32_t>(detail);
    return TraverseGroupChild(pAction, child);
}

// The skeleton first (its failure is returned), then the skin as an interior node.
HRESULT XAction::DefaultSkinHandler(XActionBase* pAction, XContainer* pNode)
{
    HRESULT hr = pAction->Traverse(static_cast<XSkin*>(pNode)->GetSkeleton());
    if (hr < 0) return hr;
    return pAction->TraverseAs(XInteriorNode::GetClassObject(), pNode);
}

// Each listed container in order, stopping at the first failure. The list holds no
// references: its owner keeps the objects alive while it is walked.
HRESULT XAction::DefaultDisplayListHandler(XActionBase* pAction, XContainer* pNode)
{
    const XMFArray<void*>& children = static_cast<XDisplayList*>(pNode)->GetChildren();
    QimArray* array = children.GetArray();
    array->AddRef();
    auto* elements = static_cast<void* const*>(array->GetData());
    HRESULT hr = S_OK;
    for (uint32_t i = 0, n = array->GetCount(); i < n && hr >= 0; ++i)
        hr = pAction->Traverse(static_cast<XContainer*>(elements[i]));
    array->Release();
    return hr < 0 ? hr : S_OK;
}

HRESULT XAction::DefaultExternalReferenceHandler(XActionBase* pAction, XContainer* pNode)
{
    return pAction->Traverse(static_cast<XExternalReference*>(pNode)->GetResolvedTarget());
}

HRESULT XAction::DefaultBinSelectorHandler(XActionBase* pAction, XContainer* pNode)
{
    return pAction->TraverseAs(XGroup::GetClassObject(), pNode);
}

HRESULT XAction::DefaultBinModifierHandler(XActionBase* pAction, XContainer* pNode)
{
    return pAction->TraverseAs(XGroup::GetClassObject(), pNode);
}

// The children only when the platform set holds the iPhone.
HRESULT XAction::DefaultPlatformSelectorHandler(XActionBase* pAction, XContainer* pNode)
{
    if (!(static_cast<XPlatformSelector*>(pNode)->GetPlatform() & kPlatformIPhone)) return S_OK;
    return pAction->TraverseAs(XInteriorNode::GetClassObject(), pNode);
}

HRESULT XAction::DefaultContainerSelectorHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* selector = static_cast<XContainerSelector*>(pNode);
    return TraverseElement(pAction, selector->GetChoices(), selector->GetCurrentChoice());
}

HRESULT XAction::DefaultTransformHandler(XActionBase* pAction, XContainer* pNode)
{
    static_cast<XTransform*>(pNode)->UpdateIfDirty();
    return pAction->TraverseAs(XMatrix::GetClassObject(), pNode);
}

HRESULT XAction::DefaultPivotTransformHandler(XActionBase* pAction, XContainer* pNode)
{
    static_cast<XPivotTransform*>(pNode)->UpdateIfDirty();
    return pAction->TraverseAs(XMatrix::GetClassObject(), pNode);
}

HRESULT XAction::DefaultJointTransformHandler(XActionBase* pAction, XContainer* pNode)
{
    static_cast<XJointTransform*>(pNode)->UpdateIfDirty();
    return pAction->TraverseAs(XMatrix::GetClassObject(), pNode);
}

HRESULT XAction::DefaultViewPlaneAlignTransformHandler(XActionBase* pAction, XContainer* pNode)
{
    return DefaultTransformHandler(pAction, pNode);
}

// Each attribute in order, then the first texture stage when there is one; the first failure
// ends it.
HRESULT XAction::DefaultSimpleShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* shader = static_cast<XSimpleShader*>(pNode);
    HRESULT hr = XActionTraverseAll(pAction, shader->m_Attributes);
    if (hr < 0) return hr;
    if (shader->m_TextureStages.GetCount()) hr = pAction->Traverse(shader->m_TextureStages[0]);
    return hr < 0 ? hr : S_OK;
}

// The first simple shader only; its failure, else 0.
HRESULT XAction::DefaultMultiShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* shader = static_cast<XMultiShader*>(pNode);
    if (shader->m_Shaders.GetCount() == 0) return S_OK;
    HRESULT hr = pAction->Traverse(shader->m_Shaders[0]);
    return hr < 0 ? hr : S_OK;
}

// The attributes, then Layer1 and Layer2; the first failure ends it.
HRESULT XAction::DefaultMultiTexShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* shader = static_cast<XMultiTexShader*>(pNode);
    HRESULT hr = XActionTraverseAll(pAction, shader->m_Attributes);
    if (hr >= 0) hr = pAction->Traverse(shader->GetLayer1());
    if (hr >= 0) hr = pAction->Traverse(shader->GetLayer2());
    return hr < 0 ? hr : S_OK;
}

// The attributes, then every page; the first failure ends it.
HRESULT XAction::DefaultMultiTexFontHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* font = static_cast<XMultiTexFont*>(pNode);
    HRESULT hr = XActionTraverseAll(pAction, font->m_Attributes);
    return hr < 0 ? hr : XActionTraverseAll(pAction, font->m_FontPages);
}

// The page's texture stage, when it has one.
HRESULT XAction::DefaultMultiTexFontPageHandler(XActionBase* pAction, XContainer* pNode)
{
    return pAction->Traverse(static_cast<XMultiTexFontPage*>(pNode)->GetTexture());
}

// Every stage, whatever it gives; 0.
HRESULT XAction::DefaultMultiTextureStageHandler(XActionBase* pAction, XContainer* pNode)
{
    QimArray* array = static_cast<XMultiTextureStage*>(pNode)->m_TextureStages.GetArray();
    array->AddRef();  // held for the walk, as XActionTraverseAll does
    auto* stages = static_cast<XTextureStage* const*>(array->GetData());
    for (uint32_t i = 0, n = array->GetCount(); i < n; ++i) pAction->Traverse(stages[i]);
    array->Release();
    return S_OK;
}

// The stage's texture generator, when it has one.
HRESULT XAction::DefaultTextureStageHandler(XActionBase* pAction, XContainer* pNode)
{
    return pAction->Traverse(static_cast<XTextureStage*>(pNode)->GetTextureGen());
}

// The map's image, when it has one (the stage's generator is not visited).
HRESULT XAction::DefaultTextureMapHandler(XActionBase* pAction, XContainer* pNode)
{
    return pAction->Traverse(static_cast<XTextureMap*>(pNode)->GetTexture());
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
    XIndexArray* indexSet = static_cast<XIndexedGeoSet*>(pNode)->GetIndexSet();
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
