/*
 * Numbers type infos from 1 in order of construction and supplies the default value operations,
 * which answer E_NOTIMPL until a type overrides them.
 */
#include "XTypeInfo.h"

namespace {
// Constant-initialised, so it is ready before any static type info is constructed.
uint16_t s_uTypeCounter = 0;
}

XBase::TypeInfo::TypeInfo() : m_uTypeIndex(++s_uTypeCounter) {}

HRESULT XBase::TypeInfo::WriteValues(IXObjectOutputStream*, const void*, const char*, uint32_t, void*) const
{
    return E_NOTIMPL;
}

HRESULT XBase::TypeInfo::ReadValues(IXObjectInputStream*, void*, const char*, uint32_t, void*) const { return E_NOTIMPL; }

HRESULT XBase::TypeInfo::ToText(XString&, const void*) const { return E_NOTIMPL; }

HRESULT XBase::TypeInfo::FromText(void*, const char*, const char* const*) const { return E_NOTIMPL; }
