// Test doubles of the object streams. The output double records every call as one line of
// text; the input double records every call the same way and answers reads from a script of
// values queued beforehand. Lines look like
//     WriteInt32s - [1 2 3]        (operation, field name or "-", values)
//     WriteBool Visible 1 default  (single values: value, then "default" when flagged)
//     WriteObject Root #1          (objects by their number in the double: #0 is null)
//     ReadUint8s - 4               (reads: the count asked for)
// Either double can be told to fail its n-th call (counted from 0) with a given result.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "src/core/serial/IXObjectStream.h"
#include "src/core/text/XString.h"

// The number of each distinct object seen, in order of first appearance; null is #0.
class ObjectNumbers {
public:
    uint32_t Number(const void* pObject);

private:
    std::vector<const void*> m_objects;
};

// What a counted test double needs of IUnknown: it lives on the stack, and its count only
// tells whether references were balanced.
template <class I>
class TestStreamBase : public I {
public:
    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    uint16_t AddRef() override { return m_uRefCount++; }
    uint16_t Release() override { return --m_uRefCount; }
    uint16_t GetRefCount() const { return m_uRefCount; }

    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // The call with this number (counting every call from 0) returns the result instead of
    // doing anything; it is still recorded.
    void FailCall(uint32_t callNumber, HRESULT hr) { m_failures[callNumber] = hr; }

protected:
    // Records the line; the result the call must give (S_OK unless a failure was asked for).
    HRESULT Record(std::string line);
    ObjectNumbers m_objects;

private:
    uint16_t m_uRefCount = 0;
    std::vector<std::string> m_calls;
    std::map<uint32_t, HRESULT> m_failures;
};

class RecordingObjectOutputStream final : public TestStreamBase<IXObjectOutputStream> {
public:
    uint32_t ObjectNumber(const void* pObject) { return m_objects.Number(pObject); }

    HRESULT SetStream(IXStream* pStream) override;
    HRESULT BeginValue(const char* pName) override;
    HRESULT EndValue() override;
    HRESULT WriteObject(IXSerializable* pObject, const char* pName) override;
    HRESULT WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName) override;
    HRESULT WriteBool(bool value, const char* pName, bool isDefault) override;
    HRESULT WriteBools(const bool* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteInt8(int8_t value, const char* pName, bool isDefault) override;
    HRESULT WriteUint8(uint8_t value, const char* pName, bool isDefault) override;
    HRESULT WriteInt8s(const int8_t* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteUint8s(const uint8_t* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteInt16(int16_t value, const char* pName, bool isDefault) override;
    HRESULT WriteUint16(uint16_t value, const char* pName, bool isDefault) override;
    HRESULT WriteInt16s(const int16_t* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteUint16s(const uint16_t* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteInt32(int32_t value, const char* pName, bool isDefault) override;
    HRESULT WriteUint32(uint32_t value, const char* pName, bool isDefault) override;
    HRESULT WriteInt32s(const int32_t* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteUint32s(const uint32_t* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteInt64(int64_t value, const char* pName, bool isDefault) override;
    HRESULT WriteUint64(uint64_t value, const char* pName, bool isDefault) override;
    HRESULT WriteInt64s(const int64_t* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteUint64s(const uint64_t* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteFloat32(float value, const char* pName, bool isDefault) override;
    HRESULT WriteFloat32s(const float* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteFloat64(double value, const char* pName, bool isDefault) override;
    HRESULT WriteFloat64s(const double* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteString(const XString& value, const char* pName, bool isDefault) override;
    HRESULT WriteStrings(const XString* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteGuid(const GUID& value, const char* pName, bool isDefault) override;
    HRESULT WriteGuids(const GUID* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteEnum(uint32_t item, EnumItems ppItems, const char* pName, bool isDefault) override;
    HRESULT WriteEnums(const uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName) override;
    HRESULT WriteBytes(const void* pBytes, uint32_t n, const char* pName) override;
    HRESULT WriteTag(const void* pBytes, uint32_t n, const char* pName) override;
    HRESULT WriteCount(uint32_t count, const char* pName) override;
};

class RecordingObjectInputStream final : public TestStreamBase<IXObjectInputStream> {
public:
    // One scripted value: a number (integers, floats, enum items, counts, Booleans), a text
    // (strings; bytes and tags as their characters), a GUID or an object (may be null).
    using Value = std::variant<double, int64_t, uint64_t, std::string, GUID, IXSerializable*>;

    // Queues values for the reads to come, in order.
    template <class... Ts>
    void Push(Ts... values)
    {
        (m_script.push_back(ToValue(values)), ...);
    }
    size_t Remaining() const { return m_script.size() - m_uNext; }
    void SetTextFormat(uint32_t isText) { m_uTextFormat = isText; }
    // The version GetVersion reports for the class (the class's own version otherwise).
    void SetVersion(const XBase::TypeInfo* pClass, uint32_t version) { m_versions[pClass] = version; }
    IXObjectInputHook* GetInputHook() const { return m_pHook; }
    // The post-load callbacks queued so far: (context, function, priority).
    struct PostLoad {
        void* pContext;
        QimPostLoadCallback pfnCallback;
        int32_t priority;
    };
    const std::vector<PostLoad>& PostLoads() const { return m_postLoads; }

    HRESULT SetStream(IXStream* pStream) override;
    HRESULT BeginValue(const char* pName) override;
    HRESULT EndValue(const char* pName) override;
    HRESULT ReadObject(IXSerializable** ppObject, const char* pName) override;
    HRESULT ReadObjects(IXSerializable** ppObjects, uint32_t count, const char* pName) override;
    HRESULT ReadInterface(void** ppOut, const GUID& riid) override;
    HRESULT AddPostLoadCallback(void* pContext, QimPostLoadCallback pfnCallback, int32_t priority) override;
    HRESULT ReadBool(bool* pValue, const char* pName) override;
    HRESULT ReadBools(bool* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadInt8s(int8_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadUint8s(uint8_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadInt16s(int16_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadUint16s(uint16_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadInt32s(int32_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadUint32s(uint32_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadInt64s(int64_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadUint64s(uint64_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadFloat32s(float* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadFloat64s(double* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadStrings(XString* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadGuids(GUID* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadEnums(uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName) override;
    HRESULT ReadInt8(int8_t* pValue, const char* pName) override;
    HRESULT ReadUint8(uint8_t* pValue, const char* pName) override;
    HRESULT ReadInt16(int16_t* pValue, const char* pName) override;
    HRESULT ReadUint16(uint16_t* pValue, const char* pName) override;
    HRESULT ReadInt32(int32_t* pValue, const char* pName) override;
    HRESULT ReadUint32(uint32_t* pValue, const char* pName) override;
    HRESULT ReadInt64(int64_t* pValue, const char* pName) override;
    HRESULT ReadUint64(uint64_t* pValue, const char* pName) override;
    HRESULT ReadFloat32(float* pValue, const char* pName) override;
    HRESULT ReadFloat64(double* pValue, const char* pName) override;
    HRESULT ReadString(XString& value, const char* pName) override;
    HRESULT ReadGuid(GUID* pValue, const char* pName) override;
    HRESULT ReadEnum(uint32_t* pValue, EnumItems ppItems, const char* pName) override;
    HRESULT ReadBytes(void* pDestination, uint32_t n, const char* pName) override;
    HRESULT ReadTag(const void* pExpected, uint32_t n) override;
    HRESULT ReadCount(uint32_t* pCount, const char* pName) override;
    HRESULT SetInputHook(IXObjectInputHook* pHook) override;
    HRESULT SetTypeResolver(IXTypeResolver* pResolver) override;
    uint32_t IsTextFormat() override { return m_uTextFormat; }
    uint32_t GetVersion(const XBase::TypeInfo* pClass) override;
    // Unbounded unless the test sets a bound; not recorded.
    uint64_t GetBytesLeft() override { return m_uBytesLeft; }
    bool IsReleasingReferences() override { return false; }
    void SetBytesLeft(uint64_t n) { m_uBytesLeft = n; }

private:
    template <class T>
    static Value ToValue(T v)
    {
        if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, std::string>)
            return std::string(v);
        else if constexpr (std::is_same_v<T, GUID> || std::is_same_v<T, IXSerializable*>)
            return v;
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<double>(v);
        else if constexpr (std::is_signed_v<T>)
            return static_cast<int64_t>(v);
        else
            return static_cast<uint64_t>(v);
    }
    // Reads count scripted values into an array of T (a null array drops them); the call's
    // result, or E_FAIL when the script runs out or a value has the wrong kind.
    template <class T>
    HRESULT ReadArray(const char* pOperation, T* pValues, uint32_t count, const char* pName);
    template <class T>
    HRESULT ReadSingle(const char* pOperation, T* pValue, const char* pName);
    template <class T>
    bool Take(T* pValue);

    std::vector<Value> m_script;
    size_t m_uNext = 0;
    uint32_t m_uTextFormat = 0;
    uint64_t m_uBytesLeft = UINT64_MAX;
    std::map<const XBase::TypeInfo*, uint32_t> m_versions;
    IXObjectInputHook* m_pHook = nullptr;
    std::vector<PostLoad> m_postLoads;
};
