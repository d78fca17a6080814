// Static type descriptions: the type record of every type and class, and the type-info
// objects that write, read and print values of a type. Class objects are type infos too.
#pragma once
#include "src/core/serial/IXObjectStream.h"

class XString;
class XTextStream;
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
constexpr uint16_t kTypeRecordKindMask = 0x0007;  // 3 for types, 0 for classes
constexpr uint16_t kTypeCategoryShift = 3;        // 3 primitive, 2 value type, 0 class
constexpr uint16_t kTypeCodeShift = 6;            // bits 6-10
constexpr uint16_t kTypeRecordTypeMark = 0xE000;  // bits 11-15 of every type's record
constexpr uint16_t kTypeCategoryPrimitive = 3;
constexpr uint16_t kTypeCategoryValue = 2;
constexpr uint16_t kTypeCodeValueType = 29;

// The flags word of a type's record (not of a class's).
constexpr uint16_t QimTypeFlags(uint16_t category, uint16_t code)
{
    return static_cast<uint16_t>(kTypeRecordTypeMark | (code << kTypeCodeShift) | (category << kTypeCategoryShift) | 3);
}

struct XTypeRecord {
    const char* pName;
    uint16_t uFlags;
    uint16_t uSize;
    const GUID* pGuid;
    const XUnitInfo* pUnit;
    uint8_t uAlignment;
    uint8_t uMemberCount;
    uint8_t uVersion;
    const XTypeMember* pMembers;  // value types: uMemberCount members
};

// Named attribute groups of field records ("Schema", "Obsolete"): each a list of parameters
// {value, name} ended by a parameter whose value is null.
struct XFieldAttributeParam {
    const char* pValue;
    const char* pName;
};
struct XFieldAttribute {
    const char* pName;
    const XFieldAttributeParam* pParams;  // may be null
};

// The first parameter of the group whose name equals pName exactly; null when the group has
// no list or no such parameter.
const XFieldAttributeParam* FindAttribute(const XFieldAttribute* pGroup, const char* pName);

namespace XBase {

// Type and member infos are static (or owned by a static type info) and not counted.
class MemberInfo : public IXTypedObject {
public:
    HRESULT QueryInterface(const GUID&, void** ppOut) override
    {
        if (ppOut) *ppOut = nullptr;
        return E_NOTIMPL;
    }
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }
    // Types and members have no class; class objects answer the class of QimClass.
    QimClass* GetClass() override { return nullptr; }

protected:
    constexpr MemberInfo() = default;
    ~MemberInfo() = default;
};

class TypeInfo : public MemberInfo {
public:
    constexpr TypeInfo() = default;
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;
    virtual ~TypeInfo() = default;

    virtual const XTypeRecord* GetTypeRecord() const = 0;
    // Value types: the member infos (built on the first call) and their count.
    virtual const MemberInfo* const* GetMembers(uint32_t* pCount) const
    {
        (void)pCount;
        return nullptr;
    }
    virtual uint32_t GetMemberCount() const { return 0; }
    // Write or read count values; stream results are returned unchanged.
    virtual HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                                void* pContext) const;
    virtual HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                               void* pContext) const;
    virtual HRESULT ToText(XString& out, const void* pValue) const;
    // Parses the text into the value; a refused text leaves the value unchanged.
    virtual HRESULT FromText(void* pValue, const char* pText, EnumItems ppItems) const;

    const char* GetName() const { return GetTypeRecord()->pName; }
    const GUID* GetGuid() const { return GetTypeRecord()->pGuid; }
    uint16_t GetSize() const { return GetTypeRecord()->uSize; }
    uint8_t GetAlignment() const { return GetTypeRecord()->uAlignment; }
    uint8_t GetVersion() const { return GetTypeRecord()->uVersion; }
    uint32_t GetTypeCode() const { return (GetTypeRecord()->uFlags >> kTypeCodeShift) & 0x1F; }
    bool IsPrimitive() const { return ((GetTypeRecord()->uFlags >> kTypeCategoryShift) & 7) == kTypeCategoryPrimitive; }
    bool IsValueType() const { return ((GetTypeRecord()->uFlags >> kTypeCategoryShift) & 7) == kTypeCategoryValue; }
    // Identifies the type within one run: types are numbered 1, 2, ... in the order in which
    // their index is first asked for. Never stored.
    uint16_t GetTypeIndex() const;

    // Used by class objects to chain themselves on the registry lists.
    TypeInfo* m_pRegistryLink = nullptr;

private:
    mutable uint16_t m_uTypeIndex = 0;
};

}  // namespace XBase
