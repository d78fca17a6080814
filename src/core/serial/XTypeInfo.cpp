/*
 * Numbers type infos on demand, supplies refusing defaults for the value operations and searches
 * attribute parameter lists by name.
 */
#include "src/core/serial/XTypeInfo.h"

#include <cstring>

namespace {
uint16_t s_uTypeCounter = 0;
}

uint16_t XBase::TypeInfo::GetTypeIndex() const
{
    // Zero means not yet numbered, so the counter is raised first and the first type asked gets 1.
    if (m_uTypeIndex == 0) m_uTypeIndex = ++s_uTypeCounter;
    return m_uTypeIndex;
}

HRESULT XBase::TypeInfo::WriteValues(IXObjectOutputStream*, const void*, const char*, uint32_t, void*) const
{
    return E_NOTIMPL;
}

HRESULT XBase::TypeInfo::ReadValues(IXObjectInputStream*, void*, const char*, uint32_t, void*) const
{
    return E_NOTIMPL;
}

HRESULT XBase::TypeInfo::ToText(XString&, const void*) const { return E_NOTIMPL; }

HRESULT XBase::TypeInfo::FromText(void*, const char*, EnumItems) const { return E_NOTIMPL; }

const XFieldAttributeParam* FindAttribute(const XFieldAttribute* pGroup, const char* pName)
{
    if (!pGroup || !pGroup->pParams || !pName) return nullptr;
    // Entries without a name are passed over, since strcmp needs two strings.
    for (const XFieldAttributeParam* p = pGroup->pParams; p->pValue; ++p)
        if (p->pName && std::strcmp(p->pName, pName) == 0) return p;
    return nullptr;
}
