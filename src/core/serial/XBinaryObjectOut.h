// Writes an object graph as a binary object file in two passes: in the first every object
// writes itself into nothing while the writer collects the objects, their classes (with every
// ancestor) and the strings; in the second the header, the tables and the objects' data are
// written. Classes and objects are numbered in order of first appearance, so the same graph
// always gives the same bytes. The first failure of the stream is kept and returned by the
// top-level write.
#pragma once
#include <unordered_map>
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/serial/XBinaryObjectFormat.h"
#include "src/core/serial/XBinaryStringTable.h"
#include "src/core/text/IXStream.h"

QIM_DECLARE_GUID(CLSID_XBinaryObjectOut);

class XBinaryObjectOut : public QimObject<IXObjectOutputStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XBinaryObjectOut)
public:
    enum State : uint32_t { kStateIdle = 0, kStateCollecting = 1, kStateWriting = 2 };

    XBinaryObjectOut() = default;
    virtual ~XBinaryObjectOut() = default;

    HRESULT SetStream(IXStream* pStream) override;
    HRESULT BeginValue(const char*) override { return S_OK; }
    HRESULT EndValue() override { return S_OK; }
    // Idle: writes the whole graph of the object (null: a file without objects) and returns
    // the first failure of any write, else 0.
    HRESULT WriteObject(IXSerializable* pObject, const char* pName) override;
    HRESULT WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName) override;
    HRESULT WriteBool(bool value, const char*, bool) override
    {
        uint8_t b = value ? 1 : 0;
        return Put(&b, 1);
    }
    HRESULT WriteBools(const bool* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteInt8(int8_t value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteUint8(uint8_t value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteInt8s(const int8_t* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteUint8s(const uint8_t* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteInt16(int16_t value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteUint16(uint16_t value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteInt16s(const int16_t* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteUint16s(const uint16_t* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteInt32(int32_t value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteUint32(uint32_t value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteInt32s(const int32_t* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteUint32s(const uint32_t* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteInt64(int64_t value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteUint64(uint64_t value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteInt64s(const int64_t* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteUint64s(const uint64_t* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteFloat32(float value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteFloat32s(const float* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteFloat64(double value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteFloat64s(const double* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteString(const XString& value, const char* pName, bool isDefault) override;
    HRESULT WriteStrings(const XString* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteGuid(const GUID& value, const char*, bool) override { return Put(&value, sizeof value); }
    HRESULT WriteGuids(const GUID* p, uint32_t count, const char*) override { return PutArray(p, count); }
    HRESULT WriteEnum(uint32_t item, EnumItems, const char*, bool) override { return Put(&item, sizeof item); }
    HRESULT WriteEnums(const uint32_t* p, uint32_t count, EnumItems, const char*) override { return PutArray(p, count); }
    HRESULT WriteBytes(const void* pBytes, uint32_t n, const char*) override { return Put(pBytes, n); }
    HRESULT WriteTag(const void* pBytes, uint32_t n, const char*) override { return Put(pBytes, n); }
    HRESULT WriteCount(uint32_t count, const char*) override { return WriteVarUint(count); }

    // The parts of the file before the objects' data, in order.
    virtual HRESULT WriteHeader();
    virtual HRESULT WriteTypeTable();
    virtual HRESULT WriteGuidTable();
    virtual HRESULT WriteSchemaTable();
    virtual HRESULT WriteStringTable();
    virtual HRESULT WriteExtension() { return E_NOTIMPL; }

protected:
    struct TypeEntry {
        QimClass* pClass;
        uint32_t uInstanceCount;
        uint32_t uFirstIndex;
        uint32_t uNextIndex;
    };

    // By state: collecting, nothing and 0; writing, the bytes in one Write; else E_FAIL.
    // The first failure is kept and ends the write.
    HRESULT Put(const void* pBytes, uint32_t n);
    HRESULT Fail(HRESULT hr);
    HRESULT WriteVarUint(uint32_t value);
    // Gives every type its first object index: the ranges follow the type table (the compact
    // form lays them out in the order of its mapping table).
    virtual HRESULT NumberTypes();

    struct ObjectEntry {
        IXSerializable* pObject;
        uint32_t uType;  // position of its class in m_types
    };

    std::vector<TypeEntry> m_types;      // in order of first appearance
    std::vector<ObjectEntry> m_objects;  // in order of first appearance
    XBinaryStringTable m_strings;
    IXSerializable* m_pRoot = nullptr;

private:
    template <class T>
    HRESULT PutArray(const T* pValues, uint32_t count)
    {
        int32_t bytes = QimArrayBytes(count, sizeof(T));
        if (bytes < 0) return Fail(E_INVALIDARG);
        return Put(pValues, static_cast<uint32_t>(bytes));
    }

    HRESULT WriteGraph(IXSerializable* pRoot);
    HRESULT Register(IXSerializable* pObject);
    TypeEntry& FindType(QimClass* pClass);
    void Reset();

    QimPtr<IXStream> m_pStream;
    uint32_t m_uState = kStateIdle;
    HRESULT m_hrError = S_OK;
    std::unordered_map<QimClass*, uint32_t> m_typeIndex;      // class -> position in m_types
    std::unordered_map<IXSerializable*, uint32_t> m_objectIndex;  // object -> file index (0 until numbered)
};
