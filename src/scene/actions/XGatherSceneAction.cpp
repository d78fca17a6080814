/*
 * Keeps a stack of the matrix cores entered on the way down a graph. The matrix handler pushes a
 * core, walks on and pops it again, so the camera and proxy handlers find the cores above their
 * node in the shared path and hand it to the scene with the root of the walk. BeginApply has to
 * run first, since it resets that state and checks that there is a scene.
 */
#include "src/scene/actions/XGatherSceneAction.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/nodes/XSceneCamera.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"

QIM_DEFINE_GUID(IID_IXGatherSceneAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x00, 0x21);
QIM_DEFINE_GUID(CLSID_XGatherSceneAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x01, 0x21);

namespace {

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XMatrix, &XGatherSceneAction::MatrixHandler, kActionModeInherit, 0},
    {&CLSID_XSceneCamera, &XGatherSceneAction::CameraHandler, kActionModeInherit, 0},
    {&CLSID_XProxy, &XGatherSceneAction::ProxyHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XAction::NullHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XGatherSceneAction, "XGatherSceneAction_Methods",
    nullptr, s_methods};

}  // namespace

ComponentRegistration* XGatherSceneAction::GetMethodsRegistration() { return &s_methodsRegistration; }

HRESULT XGatherSceneAction::BeginApply(XContainer* pNode)
{
    m_path.Clear();
    m_pRoot = pNode;
    // The camera and proxy handlers use m_pScene without a test of their own and rely on this
    // check.
    return m_pScene ? S_OK : E_FAIL;
}

// The core joins the path while the children of the current group are walked.
HRESULT XGatherSceneAction::MatrixHandler(XActionBase* pAction, XContainer* pNode)
{
    XGatherSceneAction* self = Of(pAction);
    if (!self->m_path.PushBack(pNode)) return E_FAIL;
    HRESULT hr = XAction::DefaultCoreHandler(pAction, pNode);
    // Popped whatever the walk returned, so that later siblings do not inherit the core: with B
    // below A, the path is [A, B] during B's walk and [A] after it.
    self->m_path.Erase(self->m_path.GetCount() - 1);
    return hr;
}

HRESULT XGatherSceneAction::CameraHandler(XActionBase* pAction, XContainer* pNode)
{
    XGatherSceneAction* self = Of(pAction);
    // The scene gets the live path, not a copy; later pushes and pops change it, so it describes
    // this node only during the call.
    HRESULT hr = self->m_pScene->AddCamera(static_cast<XNode*>(pNode), self->m_pRoot, self->m_path.begin(),
                                           self->m_path.GetCount());
    return hr < 0 ? hr : S_OK;
}

HRESULT XGatherSceneAction::ProxyHandler(XActionBase* pAction, XContainer* pNode)
{
    XGatherSceneAction* self = Of(pAction);
    HRESULT hr = self->m_pScene->AddProxy(static_cast<XNode*>(pNode), self->m_pRoot, self->m_path.begin(),
                                          self->m_path.GetCount());
    return hr < 0 ? hr : S_OK;
}

QIM_BEGIN_INTERFACE_MAP(XGatherSceneAction)
QIM_INTERFACE_ENTRY(IID_IXGatherSceneAction, IXGatherSceneAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXGatherSceneAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXGatherSceneAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XGatherSceneAction, XAction, &CLSID_XGatherSceneAction)
