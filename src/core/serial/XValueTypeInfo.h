// Value types: types built from named members (vectors, colours, matrices, bounds ...), each
// described by its static type record with a member table.
#pragma once
#include "src/core/serial/XTypeInfo.h"

struct IXTypeConverter;

namespace XBase {

class FieldInfo : public MemberInfo {
protected:
    constexpr FieldInfo() = default;
    ~FieldInfo() = default;
};

// One member of a value type, as a member info.
class ValueTypeFieldInfo final : public FieldInfo {
public:
    explicit ValueTypeFieldInfo(const XTypeMember* pMember) : m_pMember(pMember) {}
    const XTypeMember* GetMember() const { return m_pMember; }

private:
    const XTypeMember* m_pMember;
};

// Record of a value type of the given unit.
constexpr XTypeRecord ValueTypeRecord(const char* pName, uint16_t size, const GUID* pGuid, const XUnitInfo* pUnit,
                                      uint8_t alignment, uint8_t memberCount, const XTypeMember* pMembers)
{
    return XTypeRecord{
        pName,   QimTypeFlags(kTypeCategoryValue, kTypeCodeValueType), size, pGuid, pUnit, alignment, memberCount, 0,
        pMembers};
}

class ValueTypeInfo : public TypeInfo {
public:
    explicit constexpr ValueTypeInfo(const XTypeRecord* pRecord) : m_pRecord(pRecord) {}
    ~ValueTypeInfo() override;

    const XTypeRecord* GetTypeRecord() const override { return m_pRecord; }
    // Built on the first call; null (count unchanged) when memory is exhausted.
    const MemberInfo* const* GetMembers(uint32_t* pCount) const override;
    uint32_t GetMemberCount() const override { return m_pRecord->uMemberCount; }
    // Each value between BeginValue and EndValue, member by member under the members' names.
    HRESULT WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                        void* pContext) const override;
    // As written; from a binary stream, a type whose members are all of the first member's
    // type and fill it evenly is read in one array read of count x member-count members.
    HRESULT ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                       void* pContext) const override;
    // The converter to String when the type-converter service has one; otherwise
    // "(" + "name = value" for each member, joined by ", ", + ")".
    HRESULT ToText(XString& out, const void* pValue) const override;

    // The "ValueType" hook: holds the type-converter service while the units run.
    static HRESULT TakeConverterService();
    static HRESULT ReleaseConverterService();
    static IXTypeConverter* GetConverterService();

private:
    static constexpr uint8_t kAnalysed = 4;
    static constexpr uint8_t kOneMemberType = 2;
    static constexpr uint8_t kEvenlySpaced = 1;
    uint8_t Analyse() const;

    const XTypeRecord* m_pRecord;
    mutable const MemberInfo** m_ppMembers = nullptr;  // each a ValueTypeFieldInfo
    mutable uint8_t m_uAnalysis = 0;
};

}  // namespace XBase
