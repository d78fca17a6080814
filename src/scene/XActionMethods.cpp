// The default traversal: the handlers of "XAction_Methods", the table every action class
// inherits from. Rows for the node classes of the scene unit are kept here, one per class.
#include "ComponentRegistry.h"
#include "XAction.h"
#include "XCore.h"
#include "XSceneFunc.h"
#include "XShader.h"
#include "XTextureMap.h"
#include "XShape.h"

namespace {

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XSceneFunc, &XAction::DefaultSceneFuncHandler, kActionModeInherit, 0},
    {&CLSID_XInteriorNode, &XAction::DefaultInteriorNodeHandler, kActionModeInherit, 0},
    {&CLSID_XGroup, &XAction::DefaultGroupHandler, kActionModeInherit, 0},
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XAction::DefaultShapeHandler, kActionModeInherit, 0},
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

// Each attribute in order, stopping at the first failure; then the first texture stage, when
// there is one, whose result is returned.
HRESULT XAction::DefaultSimpleShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* shader = static_cast<XSimpleShader*>(pNode);
    HRESULT hr = XActionTraverseAll(pAction, shader->m_Attributes);
    if (hr < 0) return hr;
    return shader->m_TextureStages.GetCount() ? pAction->Traverse(shader->m_TextureStages[0]) : S_OK;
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
