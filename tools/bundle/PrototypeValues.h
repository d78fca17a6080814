// The object output stream a prototype descriptor writes itself into: a descriptor the bundle
// compiler made from a source (a picture, a font) through its setters keeps its values by field
// name here, its objects (the graph it holds) in a table of their own and its repeated records
// (BeginValue ... EndValue) as lists of values. The manifest entry's descriptor then reads them
// back through its own Read slot (ManifestValuesIn), the entry's keys over the prototype's, so
// neither tool learns where a field stands in the binary form.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/serial/IXObjectStream.h"
#include "src/core/serial/IXSerializable.h"

class PrototypeValues final : public IXObjectOutputStream {
public:
    // The first write the stream cannot keep (a value list, a byte block, an object inside a
    // record); empty when every value was kept.
    const std::string& GetError() const { return m_error; }
    const nlohmann::json& GetValues() const { return m_values; }
    // The objects in the order written. Readers take them in that order, as the binary form
    // does: a class may write an object under one name and read it under another.
    const std::vector<QimPtr<IXSerializable>>& GetObjects() const { return m_objects; }

    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }

    HRESULT SetStream(IXStream*) override { return E_NOTIMPL; }
    HRESULT BeginValue(const char* pName) override;
    HRESULT EndValue() override;
    HRESULT WriteObject(IXSerializable* pObject, const char* pName) override;
    HRESULT WriteObjects(IXSerializable* const*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteBool(bool value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteBools(const bool*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteInt8(int8_t value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteUint8(uint8_t value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteInt8s(const int8_t*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteUint8s(const uint8_t*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteInt16(int16_t value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteUint16(uint16_t value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteInt16s(const int16_t*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteUint16s(const uint16_t*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteInt32(int32_t value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteUint32(uint32_t value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteInt32s(const int32_t*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteUint32s(const uint32_t*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteInt64(int64_t value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteUint64(uint64_t value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteInt64s(const int64_t*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteUint64s(const uint64_t*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteFloat32(float value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteFloat32s(const float*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteFloat64(double value, const char* pName, bool) override { return Keep(value, pName); }
    HRESULT WriteFloat64s(const double*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteString(const XString& value, const char* pName, bool) override;
    HRESULT WriteStrings(const XString*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteGuid(const GUID&, const char* pName, bool) override { return Unkept(pName); }
    HRESULT WriteGuids(const GUID*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteEnum(uint32_t item, EnumItems, const char* pName, bool) override { return Keep(item, pName); }
    HRESULT WriteEnums(const uint32_t*, uint32_t, EnumItems, const char* pName) override { return Unkept(pName); }
    HRESULT WriteBytes(const void*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteTag(const void*, uint32_t, const char* pName) override { return Unkept(pName); }
    HRESULT WriteCount(uint32_t count, const char* pName) override { return Keep(count, pName); }

private:
    // The value under its name in the record being written (or the descriptor's own values).
    template <class T>
    HRESULT Keep(T value, const char* pName);
    HRESULT Unkept(const char* pName);

    nlohmann::json m_values = nlohmann::json::object();
    nlohmann::json* m_pRecord = nullptr;
    std::vector<QimPtr<IXSerializable>> m_objects;
    std::string m_error;
};
