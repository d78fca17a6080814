/*
 * Holds the state that draw actions share and adds the family's one handler row. The current
 * shader and the override attributes are counted references, taken on entry and dropped on
 * replacement, removal or destruction. A dispatched texture font passes through SetShader and then
 * TraverseAs, so the simple-shader handler finds it already current. Storing a view matrix also
 * raises the reload flag, which stays up until it is lowered through SetModelViewReloadPending.
 */
#include "XDrawAction.h"

#include <cstring>

#include "ComponentRegistry.h"
#include "XActionClass.h"
#include "XShader.h"

QIM_DEFINE_GUID(IID_IXDrawAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x00, 0x20);
QIM_DEFINE_GUID(CLSID_XDrawAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x01, 0x20);

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XTexFont, &XDrawActionBase::TexFontHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XDrawAction, "XDrawAction_Methods", nullptr,
    s_methods};

}  // namespace

XDrawActionBase::XDrawActionBase()
{
    std::memcpy(m_viewMatrix, kIdentity, sizeof m_viewMatrix);
    m_pStateManager = QimNewObject<XStateManager>();
}

XDrawActionBase::~XDrawActionBase()
{
    SetShader(nullptr);
    for (XAttribute* attribute : m_overrides) attribute->Release();
    m_overrides.Free();
}

void XDrawActionBase::AttachStateManager(IXAction* pAction)
{
    // The manager is null when its allocation failed in the constructor; the action then goes on
    // without one.
    if (m_pStateManager) m_pStateManager->Attach(this, pAction);
}

void XDrawActionBase::SetViewMatrixData(const float matrix[16])
{
    std::memcpy(m_viewMatrix, matrix, sizeof m_viewMatrix);
    m_bReloadModelView = true;
}

void XDrawActionBase::SetShader(XContainer* pShader)
{
    // The new shader is referenced before the old one is released, so setting the shader that is
    // already current cannot destroy it in between.
    if (pShader) pShader->AddRef();
    if (m_pCurrentShader) m_pCurrentShader->Release();
    m_pCurrentShader = pShader;
}

HRESULT XDrawActionBase::AddOverride(XAttribute* pAttribute)
{
    if (!pAttribute) return E_INVALIDARG;
    // Referenced before the search because the slot being replaced may hold this very attribute; a
    // failed append below gives the reference back.
    pAttribute->AddRef();
    for (XAttribute*& slot : m_overrides) {
        if (slot->GetClass() != pAttribute->GetClass()) continue;
        slot->Release();
        slot = pAttribute;
        return S_OK;
    }
    if (m_overrides.PushBack(pAttribute)) return S_OK;
    pAttribute->Release();
    return E_FAIL;
}

HRESULT XDrawActionBase::RemoveOverride(XAttribute* pAttribute)
{
    // Matches by pointer, unlike AddOverride, which matches by class: a different attribute of the
    // same class stays in the list and the call returns E_FAIL.
    for (uint32_t i = 0; i < m_overrides.GetCount(); ++i) {
        if (m_overrides[i] != pAttribute) continue;
        m_overrides.Erase(i);
        pAttribute->Release();
        return S_OK;
    }
    return E_FAIL;
}

XAttribute* const* XDrawActionBase::GetOverrides(uint32_t* pCount) const
{
    if (pCount) *pCount = m_overrides.GetCount();
    return m_overrides.begin();
}

// The font becomes the current shader, then is handled as a simple shader.
HRESULT XDrawActionBase::TexFontHandler(XActionBase* pAction, XContainer* pNode)
{
    static_cast<XDrawActionBase*>(pAction)->SetShader(pNode);
    return pAction->TraverseAs(XSimpleShader::GetClassObject(), pNode);
}

ComponentRegistration* XDrawActionBase::GetMethodsRegistration() { return &s_methodsRegistration; }

QIM_BEGIN_INTERFACE_MAP(XDrawAction)
QIM_INTERFACE_ENTRY(IID_IXDrawAction, IXDrawAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXDrawAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXDrawAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(XActionClass, XDrawAction, XAction, &CLSID_XDrawAction, kClassKindAction,
                       &XActionClass::OnInitialise, nullptr, &g_XSUnit, 0)
