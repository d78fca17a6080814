// Static type descriptions: the type record of every type and class, and the type-info
// objects that write, read and print values of a type. Class objects are type infos too.
#pragma once
#include "QimObject.h"

class XString;
class XTextStream;
struct IXObjectOutputStream;
struct IXObjectInputStream;
struct XUnitInfo;

namespace XBase {
class TypeInfo;
}

// One member of a value type: name, a zero word, byte offset and type.
struct XTypeMember {
    const char* pName;
    uint16_t uReserved;
    uint16_t uOffset;
    const XBase::TypeInfo* pType;
};

// Flags of a type record.
constexpr uint16_t kTypeRecordKindMask = 0x0007;   // 3 for types, 0 for classes
constexpr uint16_t kTypeCategoryShift = 3;         // 3 primitive, 2 value type, 0 class
constexpr uint16_t kTypeCodeShift = 6;             // bits 6-10
constexpr uint16_t kTypeRecordTypeMark = 0xE000;  // bits 11-15 of every type's record

struct XTypeRecord {
    const char* pName;
    uint16_t uFlags;
    uint16_t uSize;
    const GUID* pGuid;
    const XUnitInfo* pUnit;
    uint8_t uAlignment;
    uint8_t uMemberCount;
    uint8_t uVersion;
    const XTypeMember* pMembers;
};

namespace XBase {

class MemberInfo : public IXTypedObject {
protected:
    ~MemberInfo() = default;
};

class TypeInfo : public MemberInfo {
public:
    TypeInfo();
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;
    virtual ~TypeInfo() = default;

    // Type infos are static and not counted.
    HRESULT QueryInterface(const GUID&, void** ppOut) override
    {
        if (ppOut) *ppOut = nullptr;
        return E_NOTIMPL;
    }
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }

    virtual const XTypeRecord* GetTypeRecord() const = 0;
    virtual const MemberInfo* const* GetMembers(uint32_t* pCount) const
    {
        (void)pCount;
        return nullptr;
    }
    virtual uint32_t GetMemberCount() const { return 0; }
    virtual HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                                void* pContext) const;
    virtual HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                               void* pContext) const;
    virtual HRESULT ToText(XString& out, const void* pValue) const;
    virtual HRESULT FromText(void* pValue, const char* pText, const char* const* ppEnumItems) const;

    const char* GetName() const { return GetTypeRecord()->pName; }
    const GUID* GetGuid() const { return GetTypeRecord()->pGuid; }
    uint16_t GetSize() const { return GetTypeRecord()->uSize; }
    uint8_t GetAlignment() const { return GetTypeRecord()->uAlignment; }
    uint8_t GetVersion() const { return GetTypeRecord()->uVersion; }
    uint32_t GetTypeCode() const { return (GetTypeRecord()->uFlags >> kTypeCodeShift) & 0x1F; }
    bool IsPrimitive() const { return ((GetTypeRecord()->uFlags >> kTypeCategoryShift) & 7) == 3; }
    bool IsValueType() const { return ((GetTypeRecord()->uFlags >> kTypeCategoryShift) & 7) == 2; }
    uint16_t GetTypeIndex() const { return m_uTypeIndex; }

    // Used by class objects to chain themselves on the registry lists.
    TypeInfo* m_pRegistryLink = nullptr;

private:
    uint16_t m_uTypeIndex;
};

}  // namespace XBase
