/*
 * Stores objects and signed values under text names in one sorted map, which every method works on
 * directly. Setting a name makes or replaces its item, and the total is summed afresh on each
 * call.
 */
#include "src/scene/graph/XGraphFilterContext.h"

#include "src/scene/SceneClassIds.h"

QIM_DEFINE_GUID(IID_IXGraphFilterContext, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x04);
QIM_DEFINE_GUID(CLSID_XGraphFilterContext, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01, 0x04);

QIM_BEGIN_INTERFACE_MAP(XGraphFilterContext)
QIM_INTERFACE_ENTRY(IID_IXGraphFilterContext, IXGraphFilterContext)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XGraphFilterContext, XGraphFilterContext, &CLSID_XGraphFilterContext, kClassKindPlain,
                       nullptr, &QimCreateObject<XGraphFilterContext>, &g_XSUnit, 0)

HRESULT XGraphFilterContext::SetItem(const char* pName, IUnknown* pObject, int32_t value)
{
    // A missing name gets a new item here; for a present one, both fields are overwritten below.
    Item& item = m_items[pName];
    item.pObject = pObject;
    item.iValue = value;
    return S_OK;
}

IUnknown* XGraphFilterContext::GetItem(const char* pName)
{
    auto it = m_items.find(pName);
    // The pointer is borrowed from the table, so a caller keeping it past a replace, remove or
    // clear needs its own reference.
    return it == m_items.end() ? nullptr : it->second.pObject.get();
}

HRESULT XGraphFilterContext::Clear()
{
    m_items.clear();
    return S_OK;
}

HRESULT XGraphFilterContext::RemoveItem(const char* pName)
{
    return m_items.erase(pName) ? S_OK : E_FAIL;
}

uint32_t XGraphFilterContext::GetValueTotal()
{
    uint32_t total = 0;
    // Casting first makes negative values wrap correctly: -1 and 3 add up to 2.
    for (const auto& [name, item] : m_items) total += static_cast<uint32_t>(item.iValue);
    return total;
}
