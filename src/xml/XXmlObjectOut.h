// Writes an object graph as an XML object file, in two passes: the first collects the objects
// (numbered depth first in the order the pass meets them, the root first) while every value
// goes nowhere; the second writes the document: one element per object, named after its
// class, with an identifier ("id-0", "id-1", ... in object order), holding one element per
// field value. References name the identifier of their object ("Null" for none); value types
// (vectors, colours, matrices) are one empty element with a member per attribute; byte
// blocks are length-prefixed Base64 in a CDATA section, 80 characters a line.
//
// Numbers are written so that they read back exactly: 32-bit floats with 9 significant
// digits, 64-bit floats with 17, the decimal point whatever the C locale. A writer serves one
// document.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/text/IXStream.h"
#include "src/core/text/XTextStream.h"

QIM_DECLARE_GUID(CLSID_XXmlObjectOut);
QIM_DECLARE_GUID(IID_IXXmlObjectOutputStream);

struct IXXmlObjectOutputStream : IXObjectOutputStream {
    // With skip-defaults on (the initial setting) values flagged as their field's default are
    // left out of the document.
    virtual HRESULT SetSkipDefaults(bool skip) = 0;

protected:
    ~IXXmlObjectOutputStream() = default;
};

class XXmlObjectOut : public QimObject<IXXmlObjectOutputStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XXmlObjectOut)
public:
    enum State : uint32_t { kStateIdle = 0, kStateCollecting = 1, kStateWriting = 2 };

    XXmlObjectOut() = default;

    HRESULT SetStream(IXStream* pStream) override;
    HRESULT BeginValue(const char* pName) override;
    HRESULT EndValue() override;
    // Idle: writes the whole document of the object's graph and returns the first failure of
    // the stream (E_FAIL without a stream), else 0.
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
    // The item's name without the prefix that all item names share (the full name when the
    // enumeration has one item); E_INVALIDARG for an index outside the items. Without item
    // names, the index.
    HRESULT WriteEnum(uint32_t item, EnumItems ppItems, const char* pName, bool isDefault) override;
    HRESULT WriteEnums(const uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName) override;
    HRESULT WriteBytes(const void* pBytes, uint32_t n, const char* pName) override;
    HRESULT WriteTag(const void*, uint32_t, const char*) override { return S_OK; }
    HRESULT WriteCount(uint32_t, const char*) override { return S_OK; }
    HRESULT SetSkipDefaults(bool skip) override;

    uint32_t GetState() const { return m_uState; }
    // Why the write failed when a value cannot be written as XML text; else empty.
    const std::string& GetErrorText() const { return m_error; }

private:
    struct Entry {
        IXSerializable* pObject;
        std::string id;
    };

    // A single value's text: left out (1) when it is a skipped default, emitted while writing.
    HRESULT WriteText(const char* pName, const char* pText, bool isDefault, bool escape = false);
    HRESULT Fail(const std::string& what);
    template <class T, class F>
    HRESULT WriteEach(const T* pValues, uint32_t count, F write);

    QimPtr<IXStream> m_pStream;
    uint32_t m_uState = kStateIdle;
    XTextStream m_text;
    uint8_t m_bInline = 0;
    uint8_t m_bSkipDefaults = 1;
    std::string m_error;
    std::unordered_map<IXSerializable*, uint32_t> m_objectIndex;
    std::vector<Entry> m_entries;  // entry 0: the null reference
};
