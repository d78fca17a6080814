/*
 * Moves primitive values between memory, object streams and text, with one static object per type.
 * Each object points at its entry in a constant record table and holds no other state, so calls
 * need no order among themselves. Values arrive as untyped pointers, which a method casts to its
 * own value type; the caller must therefore pair a value with the right type object. Numbers share
 * one template that picks the stream's array call by overload, while pointers and interfaces go
 * through the stream one value at a time. Enumerations also need the caller's item list to turn
 * names into indexes.
 */
#include "src/core/serial/XPrimitiveTypeInfo.h"

#include <cstring>

#include "src/core/serial/IXSerializable.h"
#include "src/core/text/QimText.h"
#include "src/core/text/XString.h"
#include "src/core/text/XTextStream.h"

namespace XBase {

// The GUIDs differ only in their last byte, which equals the type code in s_records: String has
// code 15 and ends in 0x0F, Enum has 22 and ends in 0x16.
#define QIM_TYPE_GUID(name, n) \
    QIM_DEFINE_GUID(name, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x02, n)
QIM_TYPE_GUID(GUID_Void, 0x00);
QIM_TYPE_GUID(GUID_Boolean, 0x01);
QIM_TYPE_GUID(GUID_Int8, 0x03);
QIM_TYPE_GUID(GUID_Uint8, 0x04);
QIM_TYPE_GUID(GUID_Int16, 0x05);
QIM_TYPE_GUID(GUID_Uint16, 0x06);
QIM_TYPE_GUID(GUID_Int32, 0x07);
QIM_TYPE_GUID(GUID_Uint32, 0x08);
QIM_TYPE_GUID(GUID_Int64, 0x09);
QIM_TYPE_GUID(GUID_Uint64, 0x0A);
QIM_TYPE_GUID(GUID_Float32, 0x0B);
QIM_TYPE_GUID(GUID_Float64, 0x0C);
QIM_TYPE_GUID(GUID_String, 0x0F);
QIM_TYPE_GUID(GUID_Pointer, 0x15);
QIM_TYPE_GUID(GUID_Enum, 0x16);
QIM_TYPE_GUID(GUID_Interface, 0x17);
QIM_TYPE_GUID(GUID_Bitfield32, 0x19);
QIM_TYPE_GUID(GUID_Bitfield64, 0x1A);
#undef QIM_TYPE_GUID

namespace {

// The type objects below refer to these entries by position, not by code, so a new or moved entry
// means renumbering them. String, for example, has code 15 but sits at index 12, and Uint8 comes
// before Int8 although its code is higher.
constexpr XTypeRecord s_records[] = {
    PrimitiveTypeRecord("Void", 0, 0, &GUID_Void),
    PrimitiveTypeRecord("Boolean", 1, 1, &GUID_Boolean),
    PrimitiveTypeRecord("Uint8", 4, 1, &GUID_Uint8),
    PrimitiveTypeRecord("Int8", 3, 1, &GUID_Int8),
    PrimitiveTypeRecord("Uint16", 6, 2, &GUID_Uint16),
    PrimitiveTypeRecord("Int16", 5, 2, &GUID_Int16),
    PrimitiveTypeRecord("Uint32", 8, 4, &GUID_Uint32),
    PrimitiveTypeRecord("Int32", 7, 4, &GUID_Int32),
    PrimitiveTypeRecord("Uint64", 10, 8, &GUID_Uint64),
    PrimitiveTypeRecord("Int64", 9, 8, &GUID_Int64),
    PrimitiveTypeRecord("Float32", 11, 4, &GUID_Float32),
    PrimitiveTypeRecord("Float64", 12, 8, &GUID_Float64),
    PrimitiveTypeRecord("String", 15, 8, &GUID_String),
    PrimitiveTypeRecord("Bitfield32", 25, 4, &GUID_Bitfield32),
    PrimitiveTypeRecord("Bitfield64", 26, 8, &GUID_Bitfield64),
    PrimitiveTypeRecord("Interface", 23, 8, &GUID_Interface),
    PrimitiveTypeRecord("Pointer", 21, 8, &GUID_Pointer),
    PrimitiveTypeRecord("Enum", 22, 4, &GUID_Enum),
};

// The stream's array operation for each value type.
HRESULT WriteArray(IXObjectOutputStream* s, const uint8_t* v, uint32_t n, const char* name)
{
    return s->WriteUint8s(v, n, name);
}
HRESULT WriteArray(IXObjectOutputStream* s, const int8_t* v, uint32_t n, const char* name)
{
    return s->WriteInt8s(v, n, name);
}
HRESULT WriteArray(IXObjectOutputStream* s, const uint16_t* v, uint32_t n, const char* name)
{
    return s->WriteUint16s(v, n, name);
}
HRESULT WriteArray(IXObjectOutputStream* s, const int16_t* v, uint32_t n, const char* name)
{
    return s->WriteInt16s(v, n, name);
}
// Serves Bitfield32 as well as Uint32, since both are built on NumberTypeInfo<uint32_t>; the
// uint64_t overload does the same for Bitfield64.
HRESULT WriteArray(IXObjectOutputStream* s, const uint32_t* v, uint32_t n, const char* name)
{
    return s->WriteUint32s(v, n, name);
}
HRESULT WriteArray(IXObjectOutputStream* s, const int32_t* v, uint32_t n, const char* name)
{
    return s->WriteInt32s(v, n, name);
}
HRESULT WriteArray(IXObjectOutputStream* s, const uint64_t* v, uint32_t n, const char* name)
{
    return s->WriteUint64s(v, n, name);
}
HRESULT WriteArray(IXObjectOutputStream* s, const int64_t* v, uint32_t n, const char* name)
{
    return s->WriteInt64s(v, n, name);
}
HRESULT WriteArray(IXObjectOutputStream* s, const float* v, uint32_t n, const char* name)
{
    return s->WriteFloat32s(v, n, name);
}
HRESULT WriteArray(IXObjectOutputStream* s, const double* v, uint32_t n, const char* name)
{
    return s->WriteFloat64s(v, n, name);
}
// The reading overloads mirror the writing ones type for type, so that an array is read back by
// the counterpart of the call that wrote it.
HRESULT ReadArray(IXObjectInputStream* s, uint8_t* v, uint32_t n, const char* name)
{
    return s->ReadUint8s(v, n, name);
}
HRESULT ReadArray(IXObjectInputStream* s, int8_t* v, uint32_t n, const char* name) { return s->ReadInt8s(v, n, name); }
HRESULT ReadArray(IXObjectInputStream* s, uint16_t* v, uint32_t n, const char* name)
{
    return s->ReadUint16s(v, n, name);
}
HRESULT ReadArray(IXObjectInputStream* s, int16_t* v, uint32_t n, const char* name)
{
    return s->ReadInt16s(v, n, name);
}
HRESULT ReadArray(IXObjectInputStream* s, uint32_t* v, uint32_t n, const char* name)
{
    return s->ReadUint32s(v, n, name);
}
HRESULT ReadArray(IXObjectInputStream* s, int32_t* v, uint32_t n, const char* name)
{
    return s->ReadInt32s(v, n, name);
}
HRESULT ReadArray(IXObjectInputStream* s, uint64_t* v, uint32_t n, const char* name)
{
    return s->ReadUint64s(v, n, name);
}
HRESULT ReadArray(IXObjectInputStream* s, int64_t* v, uint32_t n, const char* name)
{
    return s->ReadInt64s(v, n, name);
}
HRESULT ReadArray(IXObjectInputStream* s, float* v, uint32_t n, const char* name)
{
    return s->ReadFloat32s(v, n, name);
}
HRESULT ReadArray(IXObjectInputStream* s, double* v, uint32_t n, const char* name)
{
    return s->ReadFloat64s(v, n, name);
}

// Reads the value as a byte because a bool holding anything but 0 or 1 is undefined in C++; here a
// stored 2 simply counts as true.
bool ByteIsTrue(const void* pValue) { return *static_cast<const uint8_t*>(pValue) != 0; }

// Stores a counted reference in a slot, releasing the one it held.
template <class I>
void ReplaceReference(void* pSlot, I* p)
{
    // Takes over the caller's reference to p without an AddRef, so p must arrive already counted,
    // or null to clear the slot. The slot itself must hold null or a counted reference, never
    // uninitialized memory.
    I** slot = static_cast<I**>(pSlot);
    I* old = *slot;
    *slot = p;
    // Released last, once the slot holds its new value, so code run by the release never finds the
    // old pointer there. If old and p are the same object, the two references become one and it
    // stays alive.
    if (old) old->Release();
}

}  // namespace

// With constinit these objects are ready before any dynamic initialization runs, so static
// constructors in other source files can already use them. Each index must match the type's
// position in s_records.
constinit VoidTypeInfo g_VoidTypeInfo{&s_records[0]};
constinit BooleanTypeInfo g_BooleanTypeInfo{&s_records[1]};
constinit Uint8TypeInfo g_Uint8TypeInfo{&s_records[2]};
constinit Int8TypeInfo g_Int8TypeInfo{&s_records[3]};
constinit Uint16TypeInfo g_Uint16TypeInfo{&s_records[4]};
constinit Int16TypeInfo g_Int16TypeInfo{&s_records[5]};
constinit Uint32TypeInfo g_Uint32TypeInfo{&s_records[6]};
constinit Int32TypeInfo g_Int32TypeInfo{&s_records[7]};
constinit Uint64TypeInfo g_Uint64TypeInfo{&s_records[8]};
constinit Int64TypeInfo g_Int64TypeInfo{&s_records[9]};
constinit Float32TypeInfo g_Float32TypeInfo{&s_records[10]};
constinit Float64TypeInfo g_Float64TypeInfo{&s_records[11]};
constinit StringTypeInfo g_StringTypeInfo{&s_records[12]};
constinit Bitfield32TypeInfo g_Bitfield32TypeInfo{&s_records[13]};
constinit Bitfield64TypeInfo g_Bitfield64TypeInfo{&s_records[14]};
constinit InterfaceTypeInfo g_InterfaceTypeInfo{&s_records[15]};
constinit PointerTypeInfo g_PointerTypeInfo{&s_records[16]};
constinit EnumTypeInfo g_EnumTypeInfo{&s_records[17]};

// Prints nothing and ignores the value; VoidTypeInfo relies on this default, as it has no
// override.
XTextStream& PrimitiveTypeInfo::WriteText(XTextStream& stream, const void*, EnumItems) const { return stream; }

// Void

HRESULT VoidTypeInfo::ToText(XString& out, const void*) const
{
    // The value pointer is not touched, so it may be null.
    out = "<nil>";
    return S_OK;
}

// Boolean

HRESULT BooleanTypeInfo::WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName,
                                     uint32_t count, void*) const
{
    // The last parameter, the context, is ignored here as in the other types except Enum, which
    // expects its item list there.
    return pStream->WriteBools(static_cast<const bool*>(pValues), count, pName);
}

HRESULT BooleanTypeInfo::ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                    void*) const
{
    return pStream->ReadBools(static_cast<bool*>(pValues), count, pName);
}

HRESULT BooleanTypeInfo::ToText(XString& out, const void* pValue) const
{
    out = ByteIsTrue(pValue) ? "true" : "false";
    return S_OK;
}

HRESULT BooleanTypeInfo::FromText(void* pValue, const char* pText, EnumItems) const
{
    // Stores exactly 1 or 0, and any other text, \"1\" included, fails before the value is
    // written.
    if (QimTextEqualNoCase(pText, "true"))
        *static_cast<uint8_t*>(pValue) = 1;
    else if (QimTextEqualNoCase(pText, "false"))
        *static_cast<uint8_t*>(pValue) = 0;
    else
        return E_FAIL;
    return S_OK;
}

XTextStream& BooleanTypeInfo::WriteText(XTextStream& stream, const void* pValue, EnumItems) const
{
    return stream << ByteIsTrue(pValue);
}

// Numbers

template <class T>
HRESULT NumberTypeInfo<T>::WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName,
                                       uint32_t count, void*) const
{
    // T alone selects the WriteArray overload, and with it the stream call, at compile time; a
    // type without an overload would not compile.
    return WriteArray(pStream, static_cast<const T*>(pValues), count, pName);
}

template <class T>
HRESULT NumberTypeInfo<T>::ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                      void*) const
{
    return ReadArray(pStream, static_cast<T*>(pValues), count, pName);
}

template <class T>
HRESULT NumberTypeInfo<T>::ToText(XString& out, const void* pValue) const
{
    char text[kQimNumberTextSize];
    QimFormatNumber(text, *static_cast<const T*>(pValue));
    out = text;
    return S_OK;
}

template <class T>
HRESULT NumberTypeInfo<T>::FromText(void* pValue, const char* pText, EnumItems) const
{
    // The parser gets the value itself as its target, so the promise to keep the value on refused
    // text rests on QimParseNumber not writing when it fails.
    return QimParseNumber(pText, static_cast<T*>(pValue)) ? S_OK : E_FAIL;
}

template <class T>
XTextStream& NumberTypeInfo<T>::WriteText(XTextStream& stream, const void* pValue, EnumItems) const
{
    T value = *static_cast<const T*>(pValue);
    // Widening keeps both value and sign: int8_t -5 goes out as -5 and uint16_t 65535 as 65535,
    // since int32_t holds the full range of all four narrow types.
    if constexpr (std::is_integral_v<T> && sizeof(T) < 4)
        return stream << static_cast<int32_t>(value);  // the int writer serves the narrow types
    else
        return stream << value;
}

// The template's bodies exist only in this source file, so every T named in the header must be
// instantiated here or its users fail to link. The bit-field types need no lines of their own, as
// they reuse uint32_t and uint64_t.
template class NumberTypeInfo<uint8_t>;
template class NumberTypeInfo<int8_t>;
template class NumberTypeInfo<uint16_t>;
template class NumberTypeInfo<int16_t>;
template class NumberTypeInfo<uint32_t>;
template class NumberTypeInfo<int32_t>;
template class NumberTypeInfo<uint64_t>;
template class NumberTypeInfo<int64_t>;
template class NumberTypeInfo<float>;
template class NumberTypeInfo<double>;

// String

HRESULT StringTypeInfo::WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName,
                                    uint32_t count, void*) const
{
    // The values must be constructed XString objects lying side by side, not character pointers.
    return pStream->WriteStrings(static_cast<const XString*>(pValues), count, pName);
}

HRESULT StringTypeInfo::ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                   void*) const
{
    return pStream->ReadStrings(static_cast<XString*>(pValues), count, pName);
}

HRESULT StringTypeInfo::ToText(XString& out, const void* pValue) const
{
    out = *static_cast<const XString*>(pValue);
    return S_OK;
}

HRESULT StringTypeInfo::FromText(void* pValue, const char* pText, EnumItems) const
{
    *static_cast<XString*>(pValue) = pText;
    return S_OK;
}

XTextStream& StringTypeInfo::WriteText(XTextStream& stream, const void* pValue, EnumItems) const
{
    return stream << *static_cast<const XString*>(pValue);
}

// Pointer

HRESULT PointerTypeInfo::WriteValues(IXObjectOutputStream* pStream, const void*, const char* pName, uint32_t count,
                                     void*) const
{
    for (uint32_t i = 0; i < count; ++i) {
        // The pointers are never looked at. One zero goes out per value, so three pointers give
        // three entries under the same name, which is the number ReadValues takes back.
        HRESULT hr = pStream->WriteUint32(0, pName, false);
        if (hr < 0) return hr;
    }
    return S_OK;
}

HRESULT PointerTypeInfo::ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                    void*) const
{
    void** values = static_cast<void**>(pValues);
    for (uint32_t i = 0; i < count; ++i) {
        // Read only to move the stream past the entry; whatever number it holds, the slot becomes
        // null.
        uint32_t stored = 0;
        HRESULT hr = pStream->ReadUint32(&stored, pName);
        // On failure the slots before i are already null, while slot i and those after it keep
        // their old contents.
        if (hr < 0) return hr;
        values[i] = nullptr;
    }
    return S_OK;
}

// The text is ignored, so even a printed address gives null and success.
HRESULT PointerTypeInfo::FromText(void* pValue, const char*, EnumItems) const
{
    *static_cast<void**>(pValue) = nullptr;
    return S_OK;
}

XTextStream& PointerTypeInfo::WriteText(XTextStream& stream, const void* pValue, EnumItems) const
{
    return stream << *static_cast<const void* const*>(pValue);
}

// Enum

uint32_t EnumTypeInfo::CountItems(EnumItems ppItems)
{
    // The count is the index of the terminating null entry; a null list counts as empty, which
    // lets the callers below skip a check of their own.
    uint32_t n = 0;
    if (ppItems)
        while (ppItems[n]) ++n;
    return n;
}

// Compares characters, not words: for \"MODE_OFF\" and \"MODE_ON\" the shared part is \"MODE_O\",
// length 6, so the items print as \"FF\" and \"N\".
uint32_t EnumTypeInfo::CommonPrefixLength(EnumItems ppItems)
{
    uint32_t count = CountItems(ppItems);
    if (count < 2) return 0;  // a single item keeps its whole name
    uint32_t length = static_cast<uint32_t>(std::strlen(ppItems[0]));
    for (uint32_t i = 1; i < count; ++i) {
        // Each item can only shorten the length found so far. A shorter item is not overrun,
        // because its terminating zero differs from the character of the first item and ends the
        // loop.
        uint32_t k = 0;
        while (k < length && ppItems[i][k] == ppItems[0][k]) ++k;
        length = k;
    }
    return length;
}

// pContext must be the null-terminated item list of this enumeration, or null; it is cast without
// a check.
HRESULT EnumTypeInfo::WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                                  void* pContext) const
{
    // The item names go with the values: the XML form writes names, the binary form indices.
    return pStream->WriteEnums(static_cast<const uint32_t*>(pValues), count, static_cast<EnumItems>(pContext), pName);
}

HRESULT EnumTypeInfo::ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                 void* pContext) const
{
    return pStream->ReadEnums(static_cast<uint32_t*>(pValues), count, static_cast<EnumItems>(pContext), pName);
}

HRESULT EnumTypeInfo::FromText(void* pValue, const char* pText, EnumItems ppItems) const
{
    // Must come before the loop, as strcmp does not accept null.
    if (!pText) return E_FAIL;
    uint32_t count = CountItems(ppItems);
    uint32_t prefix = CommonPrefixLength(ppItems);
    for (uint32_t i = 0; i < count; ++i) {
        // Names are tried before numbers, and the first match wins, so of two equal names the
        // lower index is stored. With \"MODE_OFF\" and \"MODE_ON\", the texts \"MODE_ON\", \"N\"
        // and \"1\" all store 1.
        if (std::strcmp(ppItems[i], pText) == 0 || std::strcmp(ppItems[i] + prefix, pText) == 0) {
            *static_cast<uint32_t*>(pValue) = i;
            return S_OK;
        }
    }
    uint32_t index;
    // Parsed into a local first, so a refused index leaves the value alone. With two items \"2\"
    // is refused, and with an empty or null list every number is.
    if (!QimParseNumber(pText, &index) || index >= count) return E_FAIL;
    *static_cast<uint32_t*>(pValue) = index;
    return S_OK;
}

XTextStream& EnumTypeInfo::WriteText(XTextStream& stream, const void* pValue, EnumItems ppItems) const
{
    uint32_t value = *static_cast<const uint32_t*>(pValue);
    // The unsigned comparison guards the list access and also catches a null list, whose count is
    // 0. A stored 0xFFFFFFFF falls through and is reported as -1.
    if (value < CountItems(ppItems)) return stream << (ppItems[value] + CommonPrefixLength(ppItems));
    return stream.Printf("Invalid enum value (%d)", static_cast<int32_t>(value));
}

// Interface

HRESULT InterfaceTypeInfo::WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName,
                                       uint32_t count, void*) const
{
    IUnknown* const* values = static_cast<IUnknown* const*>(pValues);
    for (uint32_t i = 0; i < count; ++i) {
        IXSerializable* object = nullptr;
        // The result code is not needed: object stays null when the value is null or does not
        // offer the interface, and that null is then written so the entry count still matches.
        if (values[i]) values[i]->QueryInterface(IID_IXSerializable, reinterpret_cast<void**>(&object));
        HRESULT hr = pStream->WriteObject(object, pName);
        // Gives back the reference QueryInterface took, before the result is tested, so a failed
        // write does not leak it.
        if (object) object->Release();
        if (hr < 0) return hr;
    }
    return S_OK;
}

HRESULT InterfaceTypeInfo::ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                      void*) const
{
    IUnknown** values = static_cast<IUnknown**>(pValues);
    for (uint32_t i = 0; i < count; ++i) {
        // Reset on each pass, so the failure branch can only release what this very read handed
        // out.
        IXSerializable* object = nullptr;
        HRESULT hr = pStream->ReadObject(&object, pName);
        if (hr < 0) {
            if (object) object->Release();
            return hr;
        }
        // The reference from ReadObject moves into the slot and the slot's former one is released;
        // a null object clears the slot. Slots must therefore be null or valid before the call,
        // and those already filled keep their new objects if a later read fails.
        ReplaceReference<IUnknown>(&values[i], object);
    }
    return S_OK;
}

HRESULT InterfaceTypeInfo::ToText(XString& out, const void* pValue) const
{
    auto address = reinterpret_cast<uintptr_t>(*static_cast<IUnknown* const*>(pValue));
    // Only the low 32 bits are printed: an address of 0x00007FF612345678 gives \"12345678\", and
    // null gives \"00000000\".
    out.Format("%08x", static_cast<uint32_t>(address));
    return S_OK;
}

HRESULT InterfaceTypeInfo::FromText(void* pValue, const char*, EnumItems) const
{
    // A reference cannot be rebuilt from text, so any text releases the held object and leaves
    // null.
    ReplaceReference<IUnknown>(pValue, nullptr);
    return S_OK;
}

XTextStream& InterfaceTypeInfo::WriteText(XTextStream& stream, const void* pValue, EnumItems) const
{
    // Passes the whole pointer to the stream, where ToText keeps only its low 32 bits.
    return stream << static_cast<const void*>(*static_cast<IUnknown* const*>(pValue));
}

}  // namespace XBase
