// The object-stream interfaces through which every serialisable object writes and reads
// itself, whatever file form lies behind them. A field name travels with every value so that
// a named form (XML) can find it; the binary streams ignore it. Single values carry a
// default flag: the writer may leave the value out when it equals the field's default.
#pragma once
#include "src/core/object/QimObject.h"

class XString;
struct IXStream;
struct IXSerializable;
struct IXTypeResolver;
class XContainer;
struct IXObjectInputStream;

namespace XBase {
class TypeInfo;
}

QIM_DECLARE_GUID(IID_IXObjectOutputStream);
QIM_DECLARE_GUID(IID_IXObjectInputStream);

using EnumItems = const char* const*;  // null-terminated item names of an enumeration

struct IXObjectOutputStream : IUnknown {
    virtual HRESULT SetStream(IXStream* pStream) = 0;
    virtual HRESULT BeginValue(const char* pName) = 0;
    virtual HRESULT EndValue() = 0;
    virtual HRESULT WriteObject(IXSerializable* pObject, const char* pName) = 0;
    virtual HRESULT WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteBool(bool value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteBools(const bool* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteInt8(int8_t value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteUint8(uint8_t value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteInt8s(const int8_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteUint8s(const uint8_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteInt16(int16_t value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteUint16(uint16_t value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteInt16s(const int16_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteUint16s(const uint16_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteInt32(int32_t value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteUint32(uint32_t value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteInt32s(const int32_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteUint32s(const uint32_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteInt64(int64_t value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteUint64(uint64_t value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteInt64s(const int64_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteUint64s(const uint64_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteFloat32(float value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteFloat32s(const float* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteFloat64(double value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteFloat64s(const double* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteString(const XString& value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteStrings(const XString* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteGuid(const GUID& value, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteGuids(const GUID* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT WriteEnum(uint32_t item, EnumItems ppItems, const char* pName, bool isDefault) = 0;
    virtual HRESULT WriteEnums(const uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName) = 0;
    virtual HRESULT WriteBytes(const void* pBytes, uint32_t n, const char* pName) = 0;
    virtual HRESULT WriteTag(const void* pBytes, uint32_t n, const char* pName) = 0;
    virtual HRESULT WriteCount(uint32_t count, const char* pName) = 0;

protected:
    ~IXObjectOutputStream() = default;
};

// Heard by a reader's owner while a graph is read. Not counted.
struct IXObjectInputHook {
    // After the object with the given index has read itself.
    virtual HRESULT HandleObjectReadEvent(uint32_t index, IXSerializable* pObject) = 0;
    // Raised by no reader.
    virtual HRESULT HandleReservedEvent(uint32_t index, IXSerializable* pObject) = 0;
    // A stored field that the object's class does not have.
    virtual HRESULT HandleUnknownFieldEvent(IXSerializable* pObject, const char* pFieldName) = 0;
    // A field of the object's class that the data lacks.
    virtual HRESULT HandleMissingFieldEvent(IXSerializable* pObject, const char* pFieldName) = 0;

protected:
    ~IXObjectInputHook() = default;
};

// Run once every object of a graph has read itself, in order of priority.
using QimPostLoadCallback = HRESULT (*)(void* pContext, IXObjectInputStream* pReader);

struct IXObjectInputStream : IUnknown {
    virtual HRESULT SetStream(IXStream* pStream) = 0;
    virtual HRESULT BeginValue(const char* pName) = 0;
    virtual HRESULT EndValue(const char* pName) = 0;
    // Replaces (and releases) the object in *ppObject with the one read, which it holds.
    virtual HRESULT ReadObject(IXSerializable** ppObject, const char* pName) = 0;
    virtual HRESULT ReadObjects(IXSerializable** ppObjects, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadInterface(void** ppOut, const GUID& riid) = 0;
    virtual HRESULT AddPostLoadCallback(void* pContext, QimPostLoadCallback pfnCallback, int32_t priority) = 0;
    virtual HRESULT ReadBool(bool* pValue, const char* pName) = 0;
    virtual HRESULT ReadBools(bool* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadInt8s(int8_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadUint8s(uint8_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadInt16s(int16_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadUint16s(uint16_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadInt32s(int32_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadUint32s(uint32_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadInt64s(int64_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadUint64s(uint64_t* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadFloat32s(float* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadFloat64s(double* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadStrings(XString* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadGuids(GUID* pValues, uint32_t count, const char* pName) = 0;
    virtual HRESULT ReadEnums(uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName) = 0;
    virtual HRESULT ReadInt8(int8_t* pValue, const char* pName) = 0;
    virtual HRESULT ReadUint8(uint8_t* pValue, const char* pName) = 0;
    virtual HRESULT ReadInt16(int16_t* pValue, const char* pName) = 0;
    virtual HRESULT ReadUint16(uint16_t* pValue, const char* pName) = 0;
    virtual HRESULT ReadInt32(int32_t* pValue, const char* pName) = 0;
    virtual HRESULT ReadUint32(uint32_t* pValue, const char* pName) = 0;
    virtual HRESULT ReadInt64(int64_t* pValue, const char* pName) = 0;
    virtual HRESULT ReadUint64(uint64_t* pValue, const char* pName) = 0;
    virtual HRESULT ReadFloat32(float* pValue, const char* pName) = 0;
    virtual HRESULT ReadFloat64(double* pValue, const char* pName) = 0;
    virtual HRESULT ReadString(XString& value, const char* pName) = 0;
    virtual HRESULT ReadGuid(GUID* pValue, const char* pName) = 0;
    virtual HRESULT ReadEnum(uint32_t* pValue, EnumItems ppItems, const char* pName) = 0;
    virtual HRESULT ReadBytes(void* pDestination, uint32_t n, const char* pName) = 0;
    // Fails with E_FAIL when the stored bytes differ from the expected ones.
    virtual HRESULT ReadTag(const void* pExpected, uint32_t n) = 0;
    virtual HRESULT ReadCount(uint32_t* pCount, const char* pName) = 0;
    virtual HRESULT SetInputHook(IXObjectInputHook* pHook) = 0;
    virtual HRESULT SetTypeResolver(IXTypeResolver* pResolver) = 0;
    // 1 for a named text form, which reads value types member by member; 0 otherwise.
    virtual uint32_t IsTextFormat() = 0;
    // The class's schema version as stored with the data.
    virtual uint32_t GetVersion(const XBase::TypeInfo* pClass) = 0;
    // An upper bound on the bytes the data has left. Every stored element takes at least one
    // byte, so array readers refuse larger counts before they allocate anything.
    virtual uint64_t GetBytesLeft() = 0;
    // True while the stream makes the objects of a failed load let go of each other: every
    // object reference read gives null and releases what it replaces. Objects whose reads
    // add to what they hold (rather than replacing it) drop their references then.
    virtual bool IsReleasingReferences() = 0;
    // Reads the container's own part (tag, flags and the fields of its class) exactly as
    // XContainer::ReadThroughStream does through the calls above: by those calls, or decoded
    // by a reader that can do it faster itself. XContainer::Read's whole work, so that it
    // costs one call.
    virtual HRESULT ReadContainer(XContainer* pObject);

protected:
    ~IXObjectInputStream() = default;
};
