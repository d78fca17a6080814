/*
 * Searches a node graph for a name or a chain of names and records the way to the match.
 * SetSearchName prepares what TestNode compares, and the handlers run TestNode on each node before
 * going below it. Enter and Leave keep the path and the number of matched parts in step with the
 * walk. A match travels up as a negative result, just as an error does, so the handlers return
 * without unwinding the path, and Apply turns that result into success.
 */
#include "src/scene/actions/XSearchAction.h"

#include <cstring>

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XSkin.h"

QIM_DEFINE_GUID(IID_IXSearchAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x05);
QIM_DEFINE_GUID(CLSID_XSearchAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01, 0x05);

QIM_BEGIN_INTERFACE_MAP(XSearchAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSearchAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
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

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XSearchAction, "XSearchAction_Methods", nullptr,
    s_methods};

}  // namespace

ComponentRegistration* XSearchAction::GetMethodsRegistration() { return &s_methodsRegistration; }

HRESULT XSearchAction::SetSearchName(const char* pText)
{
    if (!pText) pText = "";
    // Cleared for both kinds of search, so a plain name set after a path leaves no old parts
    // behind.
    m_components.clear();
    if (!std::strchr(pText, '|')) {
        m_searchName = pText;
        m_bPathMode = 0;
        return S_OK;
    }
    // Every part but the last is cut to its limit; the last is kept as it stands.
    const char* part = pText;
    // "a|b|c" gives the parts a, b and c. Empty parts are kept: "a|" asks for a nameless node
    // below a.
    for (const char* bar; (bar = std::strchr(part, '|')) != nullptr; part = bar + 1) {
        size_t length = static_cast<size_t>(bar - part);
        // Names are compared whole, so a part that was cut no longer matches a node with the
        // longer name.
        if (length > kSearchComponentMaxLength) length = kSearchComponentMaxLength;
        m_components.emplace_back(part, static_cast<int>(length));
    }
    m_components.emplace_back(part);
    m_bPathMode = 1;
    return S_OK;
}

HRESULT XSearchAction::BeginApply(XContainer*)
{
    m_pFoundNode = nullptr;
    // A search that ended with a match skipped Leave and may have left the depth raised, so it
    // must start again from 0.
    m_uMatchedDepth = 0;
    m_path.Clear();
    return S_OK;
}

HRESULT XSearchAction::Apply(XContainer* pNode)
{
    HRESULT hr = RunApply(this, pNode);
    // The stop code is itself negative, so it has to be tested before the check for errors. A walk
    // that ends without a match gives a result of 0 or more, which becomes E_FAIL.
    if (hr == S_SEARCH_FOUND) return S_OK;
    m_pFoundNode = nullptr;
    m_path.Clear();
    return hr < 0 ? hr : E_FAIL;
}

XNode* const* XSearchAction::GetPath(uint32_t* pCount)
{
    if (pCount) *pCount = m_path.GetCount();
    return m_path.begin();
}

HRESULT XSearchAction::GetPathString(XString& text)
{
    // Tracks what this call has appended and not whether text is empty, so text already present
    // gets no bar after it.
    bool first = true;
    for (XNode* node : m_path) {
        if (node->GetName().IsEmpty()) continue;
        if (!first) text.AppendChar('|');
        text.Append(node->GetName());
        first = false;
    }
    return S_OK;
}

// With the path "A|C" and nodes A, B, C nested in that order, A gives S_FALSE and raises the depth
// to 1, B gives S_OK, and C ends the search with the path A, B, C.
HRESULT XSearchAction::TestNode(XNode* pNode)
{
    const char* name = pNode->GetName().c_str();
    if (!m_bPathMode) {
        if (std::strcmp(name, m_searchName.c_str()) != 0) return S_OK;
    } else {
        if (m_uMatchedDepth >= m_components.size() ||
            std::strcmp(name, m_components[m_uMatchedDepth].c_str()) != 0)
            return S_OK;
        if (m_uMatchedDepth + 1 < m_components.size()) return S_FALSE;  // a part on the way
    }
    m_pFoundNode = pNode;
    // The handlers return at once on a match, without calling Enter, so the found node is added
    // here.
    m_path.PushBack(pNode);
    return S_SEARCH_FOUND;
}

bool XSearchAction::Enter(XNode* pNode, HRESULT match)
{
    // Nodes that match nothing are pushed too, since the path is the whole chain and not just the
    // matched parts.
    m_path.PushBack(pNode);
    bool deeper = m_bPathMode && match == S_FALSE;
    if (deeper) ++m_uMatchedDepth;
    return deeper;
}

void XSearchAction::Leave(bool deeper)
{
    // Takes the value Enter returned for the same node, so a part matched here does not count for
    // the node's siblings.
    if (deeper) --m_uMatchedDepth;
    m_path.Erase(m_path.GetCount() - 1);
}

HRESULT XSearchAction::NodeHandler(XActionBase* pAction, XContainer* pNode)
{
    return From(pAction)->TestNode(static_cast<XNode*>(pNode));
}

HRESULT XSearchAction::InteriorNodeHandler(XActionBase* pAction, XContainer* pNode)
{
    XSearchAction* self = From(pAction);
    auto* node = static_cast<XInteriorNode*>(pNode);
    HRESULT hr = self->TestNode(node);
    if (hr < 0) return hr;
    bool deeper = self->Enter(node, hr);
    hr = XAction::DefaultInteriorNodeHandler(pAction, node);
    if (hr < 0) return hr;  // the path keeps the chain down to the node found
    self->Leave(deeper);
    // S_OK is returned whatever hr holds, so a partial match stays inside this handler.
    return S_OK;
}

HRESULT XSearchAction::SkinHandler(XActionBase* pAction, XContainer* pNode)
{
    XSearchAction* self = From(pAction);
    auto* skin = static_cast<XSkin*>(pNode);
    // The skeleton is walked as if it were a child of the skin, with its own Enter and Leave.
    // InteriorNodeHandler then tests the skin again for its children; Leave has restored the
    // depth, so the second test gives the same result.
    if (XNode* skeleton = skin->GetSkeleton()) {
        HRESULT hr = self->TestNode(skin);
        if (hr < 0) return hr;
        bool deeper = self->Enter(skin, hr);
        hr = pAction->Traverse(skeleton);
        if (hr < 0) return hr;
        self->Leave(deeper);
    }
    return InteriorNodeHandler(pAction, pNode);
}
