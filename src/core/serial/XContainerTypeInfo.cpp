/*
 * Lets a counted object pointer act as a primitive field value: it is stored through the object
 * calls of the streams, shown in text as an address, and cleared by FromText whatever the text
 * says. There is one constant-initialised instance, whose address XMFDescriptor compares to
 * recognise arrays of references.
 */
#include "src/core/serial/XContainerTypeInfo.h"

#include "src/core/serial/IXSerializable.h"
#include "src/core/text/XTextStream.h"

QIM_DEFINE_GUID(GUID_Container, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x02, 0x18);

namespace XCtr {

namespace {
constexpr XTypeRecord s_record = {
    "Container", QimTypeFlags(kTypeCategoryPrimitive, 24), 8, &GUID_Container, &g_XCtrUnit, 8, 0, 0, nullptr};
}

constinit ContainerTypeInfo g_ContainerTypeInfo{&s_record};

HRESULT ContainerTypeInfo::WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName,
                                       uint32_t count, void*) const
{
    IXSerializable* const* values = static_cast<IXSerializable* const*>(pValues);
    for (uint32_t i = 0; i < count; ++i) {
        HRESULT hr = pStream->WriteObject(values[i], pName);
        if (hr < 0) return hr;
    }
    return S_OK;
}

HRESULT ContainerTypeInfo::ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                      void*) const
{
    IXSerializable** values = static_cast<IXSerializable**>(pValues);
    // Elements before a failing one have already been read, so a caller that needs the old array
    // intact must read into another one.
    for (uint32_t i = 0; i < count; ++i) {
        HRESULT hr = pStream->ReadObject(&values[i], pName);
        if (hr < 0) return hr;
    }
    return S_OK;
}

HRESULT ContainerTypeInfo::FromText(void* pValue, const char*, EnumItems) const
{
    IXSerializable** slot = static_cast<IXSerializable**>(pValue);
    // The slot is cleared first, so that code run by the release cannot find the old pointer in
    // it.
    IXSerializable* old = *slot;
    *slot = nullptr;
    if (old) old->Release();
    return S_OK;
}

XTextStream& ContainerTypeInfo::WriteText(XTextStream& stream, const void* pValue, EnumItems) const
{
    return stream << static_cast<const void*>(*static_cast<IXSerializable* const*>(pValue));
}

}  // namespace XCtr
