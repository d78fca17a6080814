/*
 * Handles the parts of a draw traversal that need no graphics API: a handler table routes
 * display-list nodes to functions that store the view matrix, pass on the projection, walk a
 * shape's shader and geometry, or select a font. The view matrix is only stored and marked as
 * changed, while a projection goes to the render context at once. Default attributes gather in one
 * list, which the state manager receives when it is attached and again after each successful
 * addition.
 */
#include "src/scene/actions/XDrawAction.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/nodes/XMatrixEntry.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"

QIM_DEFINE_GUID(IID_IXDrawAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x00, 0x20);
QIM_DEFINE_GUID(CLSID_XDrawAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x01, 0x20);

namespace {

// The row of nulls ends the table, since the registration below carries no row count.
constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XMatrixEntry, &XDrawActionBase::MatrixEntryHandler, kActionModeInherit, 0},
    {&CLSID_XProjectionMatrixEntry, &XDrawActionBase::ProjectionEntryHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XDrawActionBase::ShapeHandler, kActionModeInherit, 0},
    {&CLSID_XTexFont, &XDrawActionBase::FontHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XDrawAction, "XDrawAction_Methods", nullptr,
    s_methods};

uint16_t SlotOf(const XAttribute* pAttribute) { return pAttribute->GetStateSlot(); }

}  // namespace

bool XDrawActionBase::AttachStateManager(IXAction* pAction)
{
    m_pStateManager = QimNewObject<XStateManager>();
    if (!m_pStateManager) return false;
    m_pStateManager->Attach(this, pAction);
    uint32_t count = 0;
    XAttribute* const* defaults = GetDefaults(&count);
    // Defaults added before the manager existed are handed over here.
    m_pStateManager->SetDefaultAttributes(defaults, count);
    return true;
}

HRESULT XDrawActionBase::AddDefault(XAttribute* pAttribute)
{
    if (!pAttribute) return E_INVALIDARG;
    const uint16_t slot = SlotOf(pAttribute);
    // With slots 3, 7 and 9 held, an attribute of slot 7 stops the search at i = 1 and takes that
    // place, while one of slot 5 runs to i = 3, the count, and is appended. A failed append
    // returns before the state manager is touched.
    uint32_t i = 0;
    while (i < m_defaults.GetCount() && SlotOf(m_defaults[i]) != slot) ++i;
    if (i < m_defaults.GetCount())
        m_defaults.At(i) = pAttribute;
    else if (!m_defaults.Append(pAttribute))
        return E_FAIL;
    if (m_pStateManager) {
        uint32_t count = 0;
        XAttribute* const* defaults = GetDefaults(&count);
        m_pStateManager->SetDefaultAttributes(defaults, count);
    }
    return S_OK;
}

HRESULT XDrawActionBase::RemoveDefault(QimClass* pAttributeClass)
{
    if (!pAttributeClass) return E_FAIL;
    const uint32_t index = pAttributeClass->GetFlags() & kClassIndexMask;
    for (uint32_t i = 0; i < m_defaults.GetCount(); ++i) {
        if ((m_defaults[i]->GetClassIndex() & kClassIndexMask) != index) continue;
        m_defaults.Erase(i, i + 1);
        return S_OK;
    }
    return E_FAIL;
}

// QimPtr<T> holds exactly one pointer, so the array's block reads as a list of pointers.
XAttribute* const* XDrawActionBase::GetDefaults(uint32_t* pCount)
{
    static_assert(sizeof(QimPtr<XAttribute>) == sizeof(XAttribute*));
    if (pCount) *pCount = m_defaults.GetCount();
    return reinterpret_cast<XAttribute* const*>(m_defaults.begin());
}

XAttribute* const* XDrawActionBase::GetManagerDefaults(uint32_t* pCount) const
{
    if (m_pStateManager) return m_pStateManager->GetDefaultAttributes(pCount);
    if (pCount) *pCount = 0;
    return nullptr;
}

HRESULT XDrawActionBase::MatrixEntryHandler(XActionBase* pAction, XContainer* pNode)
{
    static_cast<XDrawActionBase*>(pAction)->SetView(static_cast<XMatrixEntry*>(pNode)->GetMatrix());
    return S_OK;
}

// The base does not know the context's type, so the call runs through m_pfnLoadProjection, which
// the IXDrawActionImpl constructor fills in. The result is dropped: a context that takes no
// projection still gives S_OK here.
HRESULT XDrawActionBase::ProjectionEntryHandler(XActionBase* pAction, XContainer* pNode)
{
    static_cast<XDrawActionBase*>(pAction)->LoadProjection(static_cast<XMatrixEntry*>(pNode)->GetMatrix());
    return S_OK;
}

// The shader's handler, then the geometry's: the geometry's result, else the shader's. A
// failing shader is returned without drawing the geometry in a state it did not set.
HRESULT XDrawActionBase::ShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* shape = static_cast<XShape*>(pNode);
    HRESULT hr = S_OK;
    // A shape without a shader leaves hr at S_OK, so its geometry is still walked, in whatever
    // state is current.
    if (shape->GetShader()) hr = pAction->Traverse(shape->GetShader());
    if (hr >= 0 && shape->GetGeometry()) hr = pAction->Traverse(shape->GetGeometry());
    return hr;
}

// The font becomes the current font, then is drawn as a plain shader.
HRESULT XDrawActionBase::FontHandler(XActionBase* pAction, XContainer* pNode)
{
    static_cast<XDrawActionBase*>(pAction)->SetFont(static_cast<XTexFont*>(pNode));
    // Traversing by the node's own class would lead back to this handler's row; naming the
    // XSimpleShader class selects the handling of that class instead.
    return pAction->TraverseAs(XSimpleShader::GetClassObject(), pNode);
}

ComponentRegistration* XDrawActionBase::GetMethodsRegistration() { return &s_methodsRegistration; }

QIM_BEGIN_INTERFACE_MAP(XDrawAction)
QIM_INTERFACE_ENTRY(IID_IXDrawAction, IXDrawAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXDrawAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXDrawAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XDrawAction, XAction, &CLSID_XDrawAction)
