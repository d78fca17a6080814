/*
 * Rewrites the attribute list of each simple shader reached: unwanted attributes are dropped and
 * shareable ones are exchanged for shared objects. BeginApply fetches the helpers that
 * SimpleShaderHandler uses through the action, and EndApply lets go of them. The excluded classes
 * carry over from pass to pass, whereas the listed attributes are emptied at the start of each
 * one.
 */
#include "src/scene/actions/XOptimizeAttributesAction.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/shading/XShader.h"

QIM_DEFINE_GUID(IID_IXOptimizeAttributesAction, 0x6A41C2E7, 0x1B3D, 0x4F60, 0x8E, 0x52, 0x0C, 0x9D, 0x77, 0x14, 0x00,
                0x02);
QIM_DEFINE_GUID(CLSID_XOptimizeAttributesAction, 0x6A41C2E7, 0x1B3D, 0x4F60, 0x8E, 0x52, 0x0C, 0x9D, 0x77, 0x14, 0x01,
                0x02);

// The graph-filter interface is not answered, although the action's interface derives from it.
QIM_BEGIN_INTERFACE_MAP(XOptimizeAttributesAction)
QIM_INTERFACE_ENTRY(IID_IXOptimizeAttributesAction, IXOptimizeAttributesAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XOptimizeAttributesAction, XAction, &CLSID_XOptimizeAttributesAction)

namespace {

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XSimpleShader, &XOptimizeAttributesAction::SimpleShaderHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};
constinit ComponentRegistration s_registration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XOptimizeAttributesAction,
    "XOptimizeAttributesAction_Methods", nullptr, s_methods};

}  // namespace

ComponentRegistration* XOptimizeAttributesAction::GetMethodsRegistration() { return &s_registration; }

HRESULT XOptimizeAttributesAction::BeginApply(XContainer*)
{
    m_pResourceManager = GetResourceManager();
    m_pCompare = QimNewObject<XCompareGraphsAction>();
    // EndApply does not empty the list, so the entries of a finished pass stay until the next one
    // begins.
    m_listed.RemoveAll();
    return S_OK;
}

HRESULT XOptimizeAttributesAction::EndApply(XContainer*)
{
    m_pResourceManager = nullptr;
    m_pCompare = nullptr;
    return S_OK;
}

HRESULT XOptimizeAttributesAction::AddExcludedClass(QimClass* pClass)
{
    if (!pClass) return E_INVALIDARG;
    // Duplicates are not filtered; a class added twice is merely tested twice.
    m_excluded.push_back(pClass);
    return S_OK;
}

HRESULT XOptimizeAttributesAction::AddListedAttribute(XAttribute* pAttribute)
{
    if (!pAttribute) return E_INVALIDARG;
    return m_listed.Append(pAttribute) ? S_OK : E_FAIL;
}

bool XOptimizeAttributesAction::IsExcluded(XAttribute* pAttribute) const
{
    for (QimClass* excluded : m_excluded)
        if (ClassDerivesFrom(pAttribute->GetClass(), excluded)) return true;
    return false;
}

bool XOptimizeAttributesAction::IsListed(XAttribute* pAttribute)
{
    // Without a compare action, as outside a pass, no attribute counts as listed.
    if (!m_pCompare || m_listed.GetCount() == 0) return false;
    // The candidate is set once as the graph to compare with, then each listed attribute is
    // applied against it until one gives S_OK.
    m_pCompare->SetCompareGraph(pAttribute);
    bool listed = false;
    for (uint32_t i = 0; i < m_listed.GetCount() && !listed; ++i) listed = m_pCompare->Apply(m_listed[i]) == S_OK;
    // The handler may remove this attribute next, so the compare action is not left referring to
    // it.
    m_pCompare->SetCompareGraph(nullptr);
    return listed;
}

HRESULT XOptimizeAttributesAction::SimpleShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    XOptimizeAttributesAction* self = From(pAction);
    auto* shader = static_cast<XSimpleShader*>(pNode);
    // Positions are collected first, so that i stays valid while the list is walked. They are in
    // ascending order, which the removal loop relies on: for A B C D E with 1 and 3 collected, it
    // removes at 1 and then at 2, leaving A C E.
    std::vector<uint32_t> removed;
    for (uint32_t i = 0; i < shader->m_Attributes.GetCount(); ++i) {
        XAttribute* attribute = shader->m_Attributes[i];
        if (!attribute) continue;
        // Marking comes before the sharing test, so an attribute marked here can be shared in the
        // same visit. The flag is only ever added: with marking off, attributes that already carry
        // it are still shared.
        if (self->m_bMarkShareable) attribute->m_uFlags |= kAttributeInternalFlag0;
        if (self->IsExcluded(attribute) || self->IsListed(attribute)) {
            removed.push_back(i);
        } else if ((attribute->m_uFlags & kAttributeInternalFlag0) && self->m_pResourceManager) {
            // Attributes due for removal do not get this far, so they are not handed to the
            // resource manager.
            XAttribute* shared = self->m_pResourceManager->ShareObject(attribute);
            if (shared != attribute) shader->m_Attributes.Set(i, shared);
        }
    }
    // Each removal moves the later elements down by one.
    for (uint32_t n = 0; n < removed.size(); ++n) shader->m_Attributes.Remove(removed[n] - n, 1);
    return S_OK;
}
