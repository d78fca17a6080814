/*
 * Keeps an ordered, editable list of actions and runs them over one node. The add, insert and
 * remove methods change the same array that Apply walks, so list position is run order. The two
 * searches return positions that the index-taking methods accept.
 */
#include "src/scene/graph/XGraphFilter.h"

#include <cstring>

QIM_DEFINE_GUID(IID_IXGraphFilterAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x02);
QIM_DEFINE_GUID(IID_IXGraphFilter, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x03);
QIM_DEFINE_GUID(CLSID_XGraphFilter, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01, 0x03);

QIM_BEGIN_INTERFACE_MAP(XGraphFilter)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXGraphFilter)
QIM_INTERFACE_ENTRY(IID_IXGraphFilter, IXGraphFilter)
QIM_INTERFACE_ENTRY(IID_IXGraphFilterAction, IXGraphFilterAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XGraphFilter, XAction, &CLSID_XGraphFilter)

HRESULT XGraphFilter::Apply(XContainer* pNode)
{
    // The count is read again on each round, so an action appended by a running one is still
    // reached in this pass.
    for (uint32_t i = 0; i < m_actions.GetCount(); ++i) {
        QimPtr<IXAction> action = m_actions[i];  // an action may change the list while it runs
        HRESULT hr = action->BeginApply(pNode);
        if (hr < 0) return hr;
        hr = action->Apply(pNode);
        if (hr < 0) return hr;
        hr = action->EndApply(pNode);
        if (hr < 0) return hr;
    }
    return S_OK;
}

HRESULT XGraphFilter::AddAction(IXAction* pAction)
{
    return m_actions.Reserve(m_actions.GetCount() + 1) && m_actions.Append(pAction) ? S_OK : E_FAIL;
}

HRESULT XGraphFilter::InsertAction(uint32_t index, IXAction* pAction)
{
    // An index equal to the count is valid and appends: with two actions, 2 adds at the end and 3
    // is refused.
    if (index > m_actions.GetCount()) return E_INVALIDARG;
    return m_actions.Insert(index, pAction) ? S_OK : E_FAIL;
}

HRESULT XGraphFilter::RemoveAction(uint32_t index)
{
    if (index >= m_actions.GetCount()) return E_INVALIDARG;
    // The range is half-open, so one action goes; those behind it move down and indices found
    // earlier no longer fit them.
    m_actions.Erase(index, index + 1);
    return S_OK;
}

uint32_t XGraphFilter::FindActionByClassName(const char* pClassName)
{
    for (uint32_t i = 0; i < m_actions.GetCount(); ++i)
        if (std::strcmp(m_actions[i]->GetClass()->GetName(), pClassName) == 0) return i;
    // No list position can equal this value, so GetAction answers it with null and RemoveAction
    // with E_INVALIDARG.
    return 0xFFFFFFFFu;
}

uint32_t XGraphFilter::FindActionByClassId(const GUID* pClassId)
{
    for (uint32_t i = 0; i < m_actions.GetCount(); ++i) {
        const GUID* id = m_actions[i]->GetClass()->GetClassId();
        // A class may have no id; such actions are passed over, since memcmp must not get a null
        // pointer.
        if (id && std::memcmp(id, pClassId, sizeof(GUID)) == 0) return i;
    }
    return 0xFFFFFFFFu;
}

HRESULT XGraphFilter::SetOption(uint32_t option)
{
    m_uOption = option;
    return S_OK;
}
