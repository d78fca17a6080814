// The primitive types: one static type info per type, each over its static type record.
//
//   type         code size  stream arrays        to text / from text
//   Void            0    0  nothing              "<nil>" / nothing
//   Boolean         1    1  Bools                "true", "false" (any letter case)
//   Int8..Uint32  3-8  1-4  Int8s..Uint32s       decimal
//   Int64, Uint64 9,10   8  Int64s, Uint64s      decimal of the full 64 bits
//   Float32/64   11,12 4/8  Float32s, Float64s   "%f" / decimal or exponent form
//   String         15    8  Strings              the same XString, shared / the text
//   Pointer        21    8  one Uint32 per value (0 written, stored as null)
//   Enum           22    4  Uint32s              item names (see EnumTypeInfo)
//   Interface      23    8  one object reference per value ("%08x" of the pointer)
//   Bitfield32/64 25,26 4/8 Uint32s, Uint64s     decimal
//
// Values are written and read under the field name given. Numbers are printed and parsed the
// same in every locale. A text that is not a number of the
// type, or lies outside the type's range, is refused with E_FAIL and the value kept.
#pragma once
#include "src/core/object/XUnit.h"
#include "src/core/serial/XTypeInfo.h"

namespace XBase {

QIM_DECLARE_GUID(GUID_Void);
QIM_DECLARE_GUID(GUID_Boolean);
QIM_DECLARE_GUID(GUID_Int8);
QIM_DECLARE_GUID(GUID_Uint8);
QIM_DECLARE_GUID(GUID_Int16);
QIM_DECLARE_GUID(GUID_Uint16);
QIM_DECLARE_GUID(GUID_Int32);
QIM_DECLARE_GUID(GUID_Uint32);
QIM_DECLARE_GUID(GUID_Int64);
QIM_DECLARE_GUID(GUID_Uint64);
QIM_DECLARE_GUID(GUID_Float32);
QIM_DECLARE_GUID(GUID_Float64);
QIM_DECLARE_GUID(GUID_String);
QIM_DECLARE_GUID(GUID_Pointer);
QIM_DECLARE_GUID(GUID_Enum);
QIM_DECLARE_GUID(GUID_Interface);
QIM_DECLARE_GUID(GUID_Bitfield32);
QIM_DECLARE_GUID(GUID_Bitfield64);

// Record of a primitive type of the base unit: size and alignment equal.
constexpr XTypeRecord PrimitiveTypeRecord(const char* pName, uint16_t code, uint16_t size, const GUID* pGuid)
{
    return XTypeRecord{
        pName,  QimTypeFlags(kTypeCategoryPrimitive, code), size, pGuid, &g_XBaseUnit, static_cast<uint8_t>(size), 0, 0,
        nullptr};
}

class PrimitiveTypeInfo : public TypeInfo {
public:
    explicit constexpr PrimitiveTypeInfo(const XTypeRecord* pRecord) : m_pRecord(pRecord) {}
    const XTypeRecord* GetTypeRecord() const override { return m_pRecord; }
    // Prints the value on the text stream (nothing by default); returns the stream.
    virtual XTextStream& WriteText(XTextStream& stream, const void* pValue, EnumItems ppItems) const;

private:
    const XTypeRecord* m_pRecord;
};

class VoidTypeInfo final : public PrimitiveTypeInfo {
public:
    using PrimitiveTypeInfo::PrimitiveTypeInfo;
    HRESULT WriteValues(IXObjectOutputStream*, const void*, const char*, uint32_t, void*) const override
    {
        return S_OK;
    }
    HRESULT ReadValues(IXObjectInputStream*, void*, const char*, uint32_t, void*) const override { return S_OK; }
    HRESULT ToText(XString& out, const void* pValue) const override;
    HRESULT FromText(void*, const char*, EnumItems) const override { return S_OK; }
};

class BooleanTypeInfo final : public PrimitiveTypeInfo {
public:
    using PrimitiveTypeInfo::PrimitiveTypeInfo;
    HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                        void* pContext) const override;
    HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                       void* pContext) const override;
    HRESULT ToText(XString& out, const void* pValue) const override;
    HRESULT FromText(void* pValue, const char* pText, EnumItems ppItems) const override;
    XTextStream& WriteText(XTextStream& stream, const void* pValue, EnumItems ppItems) const override;
};

// The integer, floating-point and bit-field types: values of C++ type T.
template <class T>
class NumberTypeInfo : public PrimitiveTypeInfo {
public:
    using PrimitiveTypeInfo::PrimitiveTypeInfo;
    HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                        void* pContext) const override;
    HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                       void* pContext) const override;
    HRESULT ToText(XString& out, const void* pValue) const override;
    HRESULT FromText(void* pValue, const char* pText, EnumItems ppItems) const override;
    XTextStream& WriteText(XTextStream& stream, const void* pValue, EnumItems ppItems) const override;
};

#define QIM_NUMBER_TYPE_INFO(Name, T)             \
    class Name final : public NumberTypeInfo<T> { \
    public:                                       \
        using NumberTypeInfo<T>::NumberTypeInfo;  \
    };
QIM_NUMBER_TYPE_INFO(Uint8TypeInfo, uint8_t)
QIM_NUMBER_TYPE_INFO(Int8TypeInfo, int8_t)
QIM_NUMBER_TYPE_INFO(Uint16TypeInfo, uint16_t)
QIM_NUMBER_TYPE_INFO(Int16TypeInfo, int16_t)
QIM_NUMBER_TYPE_INFO(Uint32TypeInfo, uint32_t)
QIM_NUMBER_TYPE_INFO(Int32TypeInfo, int32_t)
QIM_NUMBER_TYPE_INFO(Uint64TypeInfo, uint64_t)
QIM_NUMBER_TYPE_INFO(Int64TypeInfo, int64_t)
QIM_NUMBER_TYPE_INFO(Float32TypeInfo, float)
QIM_NUMBER_TYPE_INFO(Float64TypeInfo, double)
QIM_NUMBER_TYPE_INFO(Bitfield32TypeInfo, uint32_t)
QIM_NUMBER_TYPE_INFO(Bitfield64TypeInfo, uint64_t)
#undef QIM_NUMBER_TYPE_INFO

// Values are XString.
class StringTypeInfo final : public PrimitiveTypeInfo {
public:
    using PrimitiveTypeInfo::PrimitiveTypeInfo;
    HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                        void* pContext) const override;
    HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                       void* pContext) const override;
    HRESULT ToText(XString& out, const void* pValue) const override;
    HRESULT FromText(void* pValue, const char* pText, EnumItems ppItems) const override;
    XTextStream& WriteText(XTextStream& stream, const void* pValue, EnumItems ppItems) const override;
};

// Values are plain (uncounted) pointers; they are never stored in files, so a value read
// back is null.
class PointerTypeInfo final : public PrimitiveTypeInfo {
public:
    using PrimitiveTypeInfo::PrimitiveTypeInfo;
    HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                        void* pContext) const override;
    HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                       void* pContext) const override;
    HRESULT ToText(XString&, const void*) const override { return S_OK; }  // writes nothing
    HRESULT FromText(void* pValue, const char* pText, EnumItems ppItems) const override;
    XTextStream& WriteText(XTextStream& stream, const void* pValue, EnumItems ppItems) const override;
};

// Values are u32 indexes into the enumeration's null-terminated item list. Items are printed
// without the prefix that all of them share (none for a list of one item); from text, an item
// is found by its full name, by its name without the prefix, or by its decimal index.
class EnumTypeInfo final : public PrimitiveTypeInfo {
public:
    using PrimitiveTypeInfo::PrimitiveTypeInfo;
    HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                        void* pContext) const override;
    HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                       void* pContext) const override;
    HRESULT FromText(void* pValue, const char* pText, EnumItems ppItems) const override;
    XTextStream& WriteText(XTextStream& stream, const void* pValue, EnumItems ppItems) const override;

    // Number of items, and the length of the prefix every item shares (0 for fewer than two).
    static uint32_t CountItems(EnumItems ppItems);
    static uint32_t CommonPrefixLength(EnumItems ppItems);
};

// Values are counted IUnknown references; they are written as object references of the
// objects' IXSerializable part (an object without one as null).
class InterfaceTypeInfo final : public PrimitiveTypeInfo {
public:
    using PrimitiveTypeInfo::PrimitiveTypeInfo;
    HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                        void* pContext) const override;
    HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                       void* pContext) const override;
    HRESULT ToText(XString& out, const void* pValue) const override;
    HRESULT FromText(void* pValue, const char* pText, EnumItems ppItems) const override;
    XTextStream& WriteText(XTextStream& stream, const void* pValue, EnumItems ppItems) const override;
};

extern VoidTypeInfo g_VoidTypeInfo;
extern BooleanTypeInfo g_BooleanTypeInfo;
extern Uint8TypeInfo g_Uint8TypeInfo;
extern Int8TypeInfo g_Int8TypeInfo;
extern Uint16TypeInfo g_Uint16TypeInfo;
extern Int16TypeInfo g_Int16TypeInfo;
extern Uint32TypeInfo g_Uint32TypeInfo;
extern Int32TypeInfo g_Int32TypeInfo;
extern Uint64TypeInfo g_Uint64TypeInfo;
extern Int64TypeInfo g_Int64TypeInfo;
extern Float32TypeInfo g_Float32TypeInfo;
extern Float64TypeInfo g_Float64TypeInfo;
extern StringTypeInfo g_StringTypeInfo;
extern Bitfield32TypeInfo g_Bitfield32TypeInfo;
extern Bitfield64TypeInfo g_Bitfield64TypeInfo;
extern InterfaceTypeInfo g_InterfaceTypeInfo;
extern PointerTypeInfo g_PointerTypeInfo;
extern EnumTypeInfo g_EnumTypeInfo;

}  // namespace XBase
