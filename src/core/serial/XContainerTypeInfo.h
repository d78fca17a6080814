// The container-reference type: values are counted references to serialisable objects
// (IXSerializable*), written and read as object references.
#pragma once
#include "src/core/serial/XPrimitiveTypeInfo.h"

QIM_DECLARE_GUID(GUID_Container);

namespace XCtr {

class ContainerTypeInfo final : public XBase::PrimitiveTypeInfo {
public:
    using PrimitiveTypeInfo::PrimitiveTypeInfo;
    HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                        void* pContext) const override;
    // Each reference read replaces (and releases) the one the value held.
    HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                       void* pContext) const override;
    HRESULT ToText(XString&, const void*) const override { return S_OK; }  // writes nothing
    // Releases the reference and stores null.
    HRESULT FromText(void* pValue, const char* pText, EnumItems ppItems) const override;
    XTextStream& WriteText(XTextStream& stream, const void* pValue, EnumItems ppItems) const override;
};

extern ContainerTypeInfo g_ContainerTypeInfo;

}  // namespace XCtr
