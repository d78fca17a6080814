#include "XSearchAction.h"

#include <cstring>

#include "ComponentRegistry.h"
#include "XNode.h"
#include "XSkin.h"

QIM_DEFINE_GUID(IID_IXSearchAction, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x00, 0x03);
QIM_DEFINE_GUID(CLSID_XSearchAction, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x01, 0x03);

QIM_BEGIN_INTERFACE_MAP(XSearchAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSearchAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXSearchAction)
QIM_INTERFACE_ENTRY(IID_IXSearchAction, IXSearchAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XSearchAction, XAction, &CLSID_XSearchAction)

namespace {

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XInteriorNode, &XSearchAction::InteriorNodeHandler, kActionModeInherit, 0},
    {&CLSID_XNode, &XSearchAction::NodeHandler, kActionModeInherit, 0},
    {&CLSID_XSkin, &XSearchAction::SkinHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {nullptr,          ComponentRegistry::kCategoryActionMethods,
                                                         0,                &CLSID_XSearchAction,
                                                         "XSearchAction_Methods", nullptr,
                                                         s_methods};

}  // namespace

ComponentRegistration* XSearchAction::GetMethodsRegistration() { return &s_methodsRegistration; }

HRESULT XSearchAction::SetSearchName(const char* pText)
{
    m_components.clear();
    const char* text = pText ? pText : "";
    if (!std::strchr(text, '|')) {
        m_searchName = text;
        m_uPathMode = 0;
        return S_OK;
    }
    for (const char* part = text;;) {
        const char* bar = std::strchr(part, '|');
        if (!bar) {
            m_components.emplace_back(part);
            break;
        }
        m_components.emplace_back(part, static_cast<int>(bar - part));
        part = bar + 1;
    }
    m_uPathMode = 1;
    return S_OK;
}

HRESULT XSearchAction::BeginApply(XContainer*)
{
    m_pFound = nullptr;
    m_uMatchedDepth = 0;
    m_path.clear();
    return S_OK;
}

HRESULT XSearchAction::Apply(XContainer* pNode)
{
    HRESULT hr = RunApply(this, pNode);
    if (hr == S_SEARCH_FOUND) return S_OK;
    m_path.clear();
    return hr < 0 ? hr : E_FAIL;
}

XNode* const* XSearchAction::GetPath(uint32_t* pCount)
{
    if (pCount) *pCount = static_cast<uint32_t>(m_path.size());
    return m_path.data();
}

HRESULT XSearchAction::GetPathString(XString& text)
{
    bool first = true;
    for (XNode* node : m_path) {
        if (node->GetName().IsEmpty()) continue;
        if (!first) text.AppendChar('|');
        text.Append(node->GetName());
        first = false;
    }
    return S_OK;
}

HRESULT XSearchAction::TestName(XNode* pNode)
{
    const char* name = pNode->GetName().c_str();
    if (!m_uPathMode) {
        if (std::strcmp(name, m_searchName.c_str()) != 0) return S_OK;
    } else {
        if (m_uMatchedDepth >= m_components.size() || std::strcmp(name, m_components[m_uMatchedDepth].c_str()) != 0)
            return S_OK;
        if (m_uMatchedDepth + 1 < m_components.size()) return 1;
    }
    m_pFound = pNode;
    m_path.push_back(pNode);
    return S_SEARCH_FOUND;
}

bool XSearchAction::Enter(XNode* pNode, HRESULT nameResult)
{
    m_path.push_back(pNode);
    const bool raise = m_uPathMode && nameResult == 1;
    if (raise) ++m_uMatchedDepth;
    return raise;
}

void XSearchAction::Leave(bool raised)
{
    if (raised) --m_uMatchedDepth;
    m_path.pop_back();
}

HRESULT XSearchAction::NodeHandler(XActionBase* pAction, XContainer* pNode)
{
    return From(pAction)->TestName(static_cast<XNode*>(pNode));
}

HRESULT XSearchAction::InteriorNodeHandler(XActionBase* pAction, XContainer* pNode)
{
    XSearchAction* self = From(pAction);
    auto* node = static_cast<XInteriorNode*>(pNode);
    HRESULT hr = self->TestName(node);
    if (hr < 0) return hr;
    const bool raised = self->Enter(node, hr);
    hr = XAction::DefaultInteriorNodeHandler(pAction, pNode);
    if (hr < 0) return hr;  // the path holds the chain down to the found node
    self->Leave(raised);
    return S_OK;
}

HRESULT XSearchAction::SkinHandler(XActionBase* pAction, XContainer* pNode)
{
    XSearchAction* self = From(pAction);
    auto* skin = static_cast<XSkin*>(pNode);
    if (!skin->GetSkeleton()) return InteriorNodeHandler(pAction, pNode);
    HRESULT hr = self->TestName(skin);
    if (hr < 0) return hr;
    const bool raised = self->Enter(skin, hr);
    hr = pAction->Traverse(skin->GetSkeleton());
    if (hr < 0) return hr;
    self->Leave(raised);
    return InteriorNodeHandler(pAction, pNode);
}
