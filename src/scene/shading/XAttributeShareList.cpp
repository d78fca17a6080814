/*
 * Finds an equal attribute by linear search, so the first one registered serves later equals.
 */
#include "XAttributeShareList.h"

#include "QimNoDestroy.h"

XAttribute* XAttributeShareList::ShareAttribute(XAttribute* pAttribute)
{
    if (!pAttribute) return nullptr;
    for (XAttribute* a : m_attributes)
        if (a->IsEqual(pAttribute)) return a;
    // The reference is taken only for a stored entry, which balances the Release in Clear.
    if (m_attributes.PushBack(pAttribute)) pAttribute->AddRef();
    return pAttribute;
}

void XAttributeShareList::Clear()
{
    for (XAttribute* a : m_attributes) a->Release();
    m_attributes.Free();
}

XAttributeShareList& XAttributeShareList::GetShared()
{
    static QimNoDestroy<XAttributeShareList> s_list;
    return *s_list;
}
