#include "game/world/liquids/CustomDraw.h"

#include "game/world/liquids/XCustomDraw.h"
#include "src/app/resources/IXGraphicalResourceManager.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/qimhelp/ResourceShortcuts.h"
#include "src/render/XRenderManager.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/actions/XDrawAction.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/shading/XStateManager.h"

QIM_DEFINE_GUID(CLSID_CustomDraw, 0x60CFE911, 0x9E85, 0x4C54, 0x9A, 0x7D, 0xB0, 0x87, 0x17, 0xF2, 0x21, 0x3A);

QIM_BEGIN_INTERFACE_MAP(CustomDraw)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CustomDraw, BaseEntity, &CLSID_CustomDraw)

namespace {

// Carries the group from the instance callback to CreateDrawNode; empty between such calls.
QimPtr<XGroup> s_pLastGroup;

constexpr float kWorldEdge = 1e8f;

}  // namespace

CustomDraw::CustomDraw()
{
    // Presentation: in no snapshot.
    m_uGroups = 0;
    RegisterMainDrawHandler(XCustomDraw::GetClassObject(), &DrawHandler);
}

CustomDraw::~CustomDraw() = default;

void CustomDraw::Draw(XActionBase*, XCustomDraw*) {}

HRESULT CustomDraw::CreateDescriptorGraph(XCustomDescriptor* pDescriptor)
{
    QimPtr<XInteriorNode> node = QimNewContainer<XInteriorNode>();
    if (pDescriptor) pDescriptor->SetGraph(node);
    return S_OK;
}

HRESULT CustomDraw::CreateInstanceGraph(XCustomInstance* pInstance)
{
    QimPtr<XTransform> transform = QimNewContainer<XTransform>();
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    if (!transform || !group) return E_FAIL;
    transform->SetScale({1, 1, 1});
    transform->SetTranslate({0, 0, 0});
    s_pLastGroup = group;
    if (pInstance) pInstance->SetGraph(group);
    group->SetCore(transform);
    return S_OK;
}

XCustomDraw* CustomDraw::CreateDrawNode(IXResourceInstance** ppInstance, uint8_t scene, uint32_t userId)
{
    if (!ppInstance) return nullptr;
    *ppInstance = nullptr;
    s_pLastGroup = nullptr;
    QimPtr<IXResourceInstance> instance;
    const HRESULT hr = QimHelp::CreateResourceInstance("CustomDraw", instance.Receive(), scene, 0);
    QimPtr<XGroup> group = s_pLastGroup;
    s_pLastGroup = nullptr;
    // Without the group the node would hang nowhere.
    if (QIM_FAILED(hr) || !instance || !group) return nullptr;
    m_pGroup = group;

    QimPtr<XCustomDraw> node = QimNewContainer<XCustomDraw>();
    if (!node) return nullptr;
    node->SetTask(this);
    node->SetUserId(userId);
    m_pGroup->GetChildren().Append(node.get());
    // Culling never drops it: its bound holds the whole world.
    XMath::XBoundSphere sphere;
    XMath::BoundSphereFromBox(sphere, {-kWorldEdge, -kWorldEdge, -kWorldEdge, kWorldEdge, kWorldEdge, kWorldEdge});
    node->SetBounds(sphere);
    node->SetBoundMode(kUpdateModeStatic);
    *ppInstance = instance.Detach();
    return node.get();
}

void CustomDraw::ReleaseDrawNode(XCustomDraw* pNode)
{
    if (pNode) pNode->SetTask(nullptr);
}

HRESULT CustomDraw::DrawHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* node = static_cast<XCustomDraw*>(pNode);
    BeginOwnDrawing(pAction, node);
    TaskObject* task = node->GetTask();
    if (task && ClassDerivesFrom(task->GetClass(), CustomDraw::GetClassObject())) static_cast<CustomDraw*>(task)->Draw(pAction, node);
    return S_OK;
}

HRESULT RegisterCustomDrawCallbacks(IXGraphicalResourceManager* pManager)
{
    if (!pManager) return E_POINTER;
    HRESULT hr = pManager->RegisterCallback("CustomDrawCreate", reinterpret_cast<XResourceCallback>(&CustomDraw::CreateDescriptorGraph));
    if (QIM_FAILED(hr)) return hr;
    return pManager->RegisterCallback("CustomDrawInstance", reinterpret_cast<XResourceCallback>(&CustomDraw::CreateInstanceGraph));
}

void RegisterMainDrawHandler(QimClass* pNodeClass, XActionHandler pfnHandler)
{
    IXRenderManager* render = GetRenderManager();
    IXDrawAction* action = render ? render->GetDrawAction() : nullptr;
    IXActionDispatchTable* table = action ? action->GetDispatchTable() : nullptr;
    if (!table) return;
    // An entry added per entity or landscape would pile up match after match.
    table->RemoveHandler(pNodeClass, pfnHandler);
    table->AddHandler(pNodeClass, pfnHandler, 0);
}

void BeginOwnDrawing(XActionBase* pAction, XContainer* pNode)
{
    // The node has neither shader nor geometry: drawn as a plain shape it brings back the
    // shape state (the view matrix) as an empty shape would.
    pAction->TraverseAs(XShape::GetClassObject(), pNode);
    // The GL state cache must match GL before the node's own calls change it.
    if (XStateManager* states = static_cast<XDrawActionBase*>(pAction)->GetManager()) {
        states->InvalidateState(0);
        states->ApplyState(0);
    }
}
