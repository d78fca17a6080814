/*
 * Converts arrays of values from one type to another through a map of functions keyed by the
 * source and destination type. RegisterBaseConverters fills the map of the shared service from a
 * fixed table, and until it has run that service knows no base conversions. SetConverter can add
 * or replace a pair, and ConvertArray looks the pair up and runs it, except that equal types are
 * copied without a lookup.
 */
#include "src/core/serial/XTypeConverter.h"

#include <cstring>

#include "src/core/object/QimFloatToInt.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"

QIM_DEFINE_GUID(IID_IXTypeConverter, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x04);
QIM_DEFINE_GUID(CLSID_XTypeConverter, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x03, 0x01);

QIM_BEGIN_INTERFACE_MAP(XTypeConverter)
QIM_INTERFACE_ENTRY(IID_IXTypeConverter, IXTypeConverter)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_SINGLETON_CLASS(XTypeConverter, XTypeConverter, &CLSID_XTypeConverter, nullptr)

namespace {

using namespace XBase;

// Converts each of count values with F. Boolean values are bytes: non-zero is true.
template <class S, class D, D (*F)(S)>
HRESULT ConvertEach(const void* pSource, const TypeInfo*, void* pDestination, const TypeInfo*, uint32_t count)
{
    // F is a template argument, so each pair becomes a plain function that fits XTypeConverterFn.
    // S and D must match the types it is registered under, as the untyped pointers hide a mismatch
    // from the compiler.
    const S* source = static_cast<const S*>(pSource);
    D* destination = static_cast<D*>(pDestination);
    for (uint32_t i = 0; i < count; ++i) destination[i] = F(source[i]);
    return S_OK;
}

uint8_t CopyByte(uint8_t b) { return b; }
// Keeps the bit pattern, so a byte of 255 becomes -1.
int8_t CopySignedByte(uint8_t b) { return static_cast<int8_t>(b); }
// Brings any byte to a proper Boolean: 0 stays 0, while 1, 2 or 255 become 1.
uint8_t IsNonZero(uint8_t b) { return b != 0 ? 1 : 0; }
template <class D>
D ZeroExtend(uint8_t b)
{
    // The byte's number is kept rather than reduced to 1, so a Boolean stored as 2 converts to 2.
    return b;
}
template <class D>
D Truncate(float f)
{
    // A plain cast is undefined in C++ when the number does not fit D, so the conversion is left
    // to QimFloatToInt.
    return QimFloatToInt<D>(f);
}
template <class S>
float ToFloat32(S v)
{
    // Whole numbers beyond 2^24 may be rounded, as a float has 24 significant bits: 16777217
    // becomes 16777216.
    return static_cast<float>(v);
}

struct BaseConverter {
    const TypeInfo* pSource;
    const TypeInfo* pDestination;
    XTypeConverterFn pfnConvert;
};

// Pairs work in the listed direction only. Uint8 is the one source for Boolean, and a pair not
// listed, such as Float64 to Float32, has no converter until SetConverter adds one.
const BaseConverter s_baseConverters[] = {
    {&g_BooleanTypeInfo, &g_Uint8TypeInfo, &ConvertEach<uint8_t, uint8_t, CopyByte>},
    {&g_Uint8TypeInfo, &g_BooleanTypeInfo, &ConvertEach<uint8_t, uint8_t, IsNonZero>},
    {&g_BooleanTypeInfo, &g_Int8TypeInfo, &ConvertEach<uint8_t, int8_t, CopySignedByte>},
    {&g_BooleanTypeInfo, &g_Uint16TypeInfo, &ConvertEach<uint8_t, uint16_t, ZeroExtend<uint16_t>>},
    {&g_BooleanTypeInfo, &g_Int16TypeInfo, &ConvertEach<uint8_t, int16_t, ZeroExtend<int16_t>>},
    {&g_BooleanTypeInfo, &g_Uint32TypeInfo, &ConvertEach<uint8_t, uint32_t, ZeroExtend<uint32_t>>},
    {&g_BooleanTypeInfo, &g_Int32TypeInfo, &ConvertEach<uint8_t, int32_t, ZeroExtend<int32_t>>},
    {&g_Float32TypeInfo, &g_Uint8TypeInfo, &ConvertEach<float, uint8_t, Truncate<uint8_t>>},
    {&g_Float32TypeInfo, &g_Int8TypeInfo, &ConvertEach<float, int8_t, Truncate<int8_t>>},
    {&g_Float32TypeInfo, &g_Uint16TypeInfo, &ConvertEach<float, uint16_t, Truncate<uint16_t>>},
    {&g_Float32TypeInfo, &g_Int16TypeInfo, &ConvertEach<float, int16_t, Truncate<int16_t>>},
    {&g_Float32TypeInfo, &g_Int32TypeInfo, &ConvertEach<float, int32_t, Truncate<int32_t>>},
    {&g_Float32TypeInfo, &g_Uint32TypeInfo, &ConvertEach<float, uint32_t, Truncate<uint32_t>>},
    {&g_Uint8TypeInfo, &g_Float32TypeInfo, &ConvertEach<uint8_t, float, ToFloat32<uint8_t>>},
    {&g_Uint16TypeInfo, &g_Float32TypeInfo, &ConvertEach<uint16_t, float, ToFloat32<uint16_t>>},
    {&g_Uint32TypeInfo, &g_Float32TypeInfo, &ConvertEach<uint32_t, float, ToFloat32<uint32_t>>},
    {&g_Int8TypeInfo, &g_Float32TypeInfo, &ConvertEach<int8_t, float, ToFloat32<int8_t>>},
    {&g_Int16TypeInfo, &g_Float32TypeInfo, &ConvertEach<int16_t, float, ToFloat32<int16_t>>},
    {&g_Int32TypeInfo, &g_Float32TypeInfo, &ConvertEach<int32_t, float, ToFloat32<int32_t>>},
};

// The service, created on first use; the root object's service map holds it.
IXTypeConverter* GetService()
{
    Qimmo* qimmo = Qimmo::GetInstance();
    return qimmo ? static_cast<IXTypeConverter*>(qimmo->GetService(CLSID_XTypeConverter)) : nullptr;
}

}  // namespace

uint32_t XTypeConverter::Key(const TypeInfo* pSourceType, const TypeInfo* pDestinationType)
{
    // The source index takes the high half, so direction counts: indexes 3 and 5 give 0x00030005,
    // the reverse 0x00050003. Both pointers are followed and must not be null.
    return (static_cast<uint32_t>(pSourceType->GetTypeIndex()) << 16) | pDestinationType->GetTypeIndex();
}

bool XTypeConverter::HasConverter(const TypeInfo* pSourceType, const TypeInfo* pDestinationType)
{
    // Looks only at the map, so it reports false for two equal types without an entry, although
    // ConvertArray copies those.
    return GetConverter(pSourceType, pDestinationType) != nullptr;
}

HRESULT XTypeConverter::Convert(const void* pSource, const TypeInfo* pSourceType, void* pDestination,
                                const TypeInfo* pDestinationType)
{
    return ConvertArray(pSource, pSourceType, pDestination, pDestinationType, 1);
}

HRESULT XTypeConverter::ConvertArray(const void* pSource, const TypeInfo* pSourceType, void* pDestination,
                                     const TypeInfo* pDestinationType, uint32_t count)
{
    if (!pSourceType || !pDestinationType) return E_POINTER;
    if (pSourceType == pDestinationType) {
        // Three Uint32 values give 12 bytes; a negative result marks a size that cannot be used.
        int32_t bytes = QimArrayBytes(count, pSourceType->GetSize());
        if (bytes < 0) return E_INVALIDARG;
        // memmove allows source and destination to overlap, and with zero bytes neither pointer is
        // touched.
        if (bytes > 0) std::memmove(pDestination, pSource, static_cast<size_t>(bytes));
        return S_OK;
    }
    XTypeConverterFn convert = GetConverter(pSourceType, pDestinationType);
    return convert ? convert(pSource, pSourceType, pDestination, pDestinationType, count) : E_NOTIMPL;
}

XTypeConverterFn XTypeConverter::SetConverter(const TypeInfo* pSourceType, const TypeInfo* pDestinationType,
                                              XTypeConverterFn pfnConvert)
{
    // Indexing creates a null entry for a new pair, so the first registration returns null.
    // Storing null switches a conversion off, because GetConverter then returns null as for an
    // absent pair.
    XTypeConverterFn& slot = m_converters[Key(pSourceType, pDestinationType)];
    XTypeConverterFn old = slot;
    slot = pfnConvert;
    return old;
}

XTypeConverterFn XTypeConverter::GetConverter(const TypeInfo* pSourceType, const TypeInfo* pDestinationType)
{
    // Uses find so that asking about an unknown pair does not add an entry.
    auto it = m_converters.find(Key(pSourceType, pDestinationType));
    return it == m_converters.end() ? nullptr : it->second;
}

HRESULT XTypeConverter::RegisterBaseConverters()
{
    IXTypeConverter* service = GetService();
    if (!service) return E_FAIL;
    // Running this again is harmless to the map's size but puts the table's functions back over
    // any replacements for the same pairs.
    for (const BaseConverter& c : s_baseConverters) service->SetConverter(c.pSource, c.pDestination, c.pfnConvert);
    return S_OK;
}

HRESULT XTypeConverter::UnregisterService()
{
    Qimmo* qimmo = Qimmo::Exists() ? Qimmo::GetInstance() : nullptr;
    // Looks the service up without creating it, unlike GetService; having nothing to remove counts
    // as success.
    IUnknown* service = qimmo ? qimmo->FindService(CLSID_XTypeConverter) : nullptr;
    return service ? qimmo->UnregisterService(CLSID_XTypeConverter, service) : S_OK;
}
