// The object input stream that lets a descriptor read its members from one manifest entry: the
// descriptor's own Read slot asks for its values by field name and gets the entry's key of that
// name, so the tool never learns a descriptor's layout. Where the tool made a prototype of the
// descriptor from a source (PrototypeValues), a key the entry lacks is the prototype's, and the
// prototype alone gives objects (the graph, null ones included) and records; else a key the entry lacks leaves the
// member as the class made it. A key nobody asked for, a value of the wrong type or out of the
// member's range, an array given as a key, and an object reference the entry gives or no
// prototype has are errors, the first of which the stream keeps as its reason.
#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "src/core/serial/IXObjectStream.h"

class PrototypeValues;

class ManifestValuesIn final : public IXObjectInputStream {
public:
    // The keys the tool itself reads (such as the class name) are not the object's.
    ManifestValuesIn(const nlohmann::json& entry, std::set<std::string> toolKeys, const PrototypeValues* pPrototype = nullptr);

    // Runs the post-load callbacks; empty when every key was read and every value fitted (and
    // no callback failed); else the first reason.
    std::string Finish();

    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }

    HRESULT SetStream(IXStream*) override { return E_NOTIMPL; }
    // A record of the prototype's list of that name, the next one each time.
    HRESULT BeginValue(const char* pName) override;
    HRESULT EndValue(const char*) override;
    HRESULT ReadObject(IXSerializable** ppObject, const char* pName) override;
    HRESULT ReadObjects(IXSerializable** ppObjects, uint32_t count, const char* pName) override;
    // The prototype's next object (null where the prototype wrote none), as the interface.
    HRESULT ReadInterface(void** ppOut, const GUID& riid) override;
    // Run by Finish, once every value was read, as a file reader runs them after the last object.
    HRESULT AddPostLoadCallback(void* pContext, QimPostLoadCallback pfnCallback, int32_t) override;
    HRESULT ReadBool(bool* pValue, const char* pName) override;
    HRESULT ReadBools(bool*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadInt8s(int8_t*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadUint8s(uint8_t*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadInt16s(int16_t*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadUint16s(uint16_t*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadInt32s(int32_t*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadUint32s(uint32_t*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadInt64s(int64_t*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadUint64s(uint64_t*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadFloat32s(float*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadFloat64s(double*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadStrings(XString*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadGuids(GUID*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadEnums(uint32_t*, uint32_t, EnumItems, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadInt8(int8_t* pValue, const char* pName) override { return ReadInteger(pValue, pName); }
    HRESULT ReadUint8(uint8_t* pValue, const char* pName) override { return ReadInteger(pValue, pName); }
    HRESULT ReadInt16(int16_t* pValue, const char* pName) override { return ReadInteger(pValue, pName); }
    HRESULT ReadUint16(uint16_t* pValue, const char* pName) override { return ReadInteger(pValue, pName); }
    HRESULT ReadInt32(int32_t* pValue, const char* pName) override { return ReadInteger(pValue, pName); }
    HRESULT ReadUint32(uint32_t* pValue, const char* pName) override { return ReadInteger(pValue, pName); }
    HRESULT ReadInt64(int64_t* pValue, const char* pName) override { return ReadInteger(pValue, pName); }
    HRESULT ReadUint64(uint64_t* pValue, const char* pName) override { return ReadInteger(pValue, pName); }
    HRESULT ReadFloat32(float* pValue, const char* pName) override;
    HRESULT ReadFloat64(double* pValue, const char* pName) override;
    HRESULT ReadString(XString& value, const char* pName) override;
    HRESULT ReadGuid(GUID*, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadEnum(uint32_t*, EnumItems, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadBytes(void*, uint32_t, const char* pName) override { return Unsupported(pName); }
    HRESULT ReadTag(const void* pExpected, uint32_t n) override;
    // None, unless the entry gives the key (an error).
    HRESULT ReadCount(uint32_t* pCount, const char* pName) override;
    HRESULT SetInputHook(IXObjectInputHook*) override { return S_OK; }
    HRESULT SetTypeResolver(IXTypeResolver*) override { return S_OK; }
    // Named: values are found by field name, not by position.
    uint32_t IsTextFormat() override { return 1; }
    uint32_t GetVersion(const XBase::TypeInfo*) override { return 0; }
    // A bound on what the values can hold: the size of their text.
    uint64_t GetBytesLeft() override { return m_uBytes; }
    bool IsReleasingReferences() override { return false; }

private:
    // Inside a record its value; else the entry's value of that key, marked as read, or the
    // prototype's; null when neither has it.
    const nlohmann::json* Take(const char* pName);
    HRESULT Fail(const std::string& reason);
    // The prototype's next object, which may be null; fails when the prototype has no more or
    // the entry gives the key itself.
    HRESULT TakeObject(const char* pName, IXSerializable** ppObject);
    HRESULT Unsupported(const char* pName);
    template <class T>
    HRESULT ReadInteger(T* pValue, const char* pName);

    const nlohmann::json& m_entry;
    const PrototypeValues* m_pPrototype;
    const nlohmann::json* m_pRecord = nullptr;  // inside BeginValue
    std::map<std::string, size_t> m_nextRecord;
    size_t m_uNextObject = 0;
    uint64_t m_uBytes;
    std::set<std::string> m_read;
    std::vector<std::pair<void*, QimPostLoadCallback>> m_postLoad;
    std::string m_error;
};
