/*
 * Streams, prints and describes values made of named members by walking the member table of the
 * type record and passing each member to its own type info, so nested value types recurse. The
 * member infos and the layout analysis are worked out on first use and cached in the object. All
 * value types share one converter service pointer, set by TakeConverterService and cleared by
 * ReleaseConverterService. ToText consults it first but also works without it.
 */
#include "src/core/serial/XValueTypeInfo.h"

#include "src/core/object/Qimmo.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/serial/XTypeConverter.h"
#include "src/core/text/XString.h"

namespace XBase {

namespace {
IXTypeConverter* s_pConverter = nullptr;
}

ValueTypeInfo::~ValueTypeInfo()
{
    // The array exists only if GetMembers has succeeded. Its members were built by placement new
    // in QimNew memory, so each is destroyed and freed by hand.
    if (!m_ppMembers) return;
    for (uint32_t i = 0; i < m_pRecord->uMemberCount; ++i) {
        auto* member = static_cast<const ValueTypeFieldInfo*>(m_ppMembers[i]);
        member->~ValueTypeFieldInfo();
        QimFree(const_cast<ValueTypeFieldInfo*>(member));
    }
    QimFree(m_ppMembers);
}

const MemberInfo* const* ValueTypeInfo::GetMembers(uint32_t* pCount) const
{
    uint32_t count = m_pRecord->uMemberCount;
    if (!m_ppMembers) {
        auto** members = static_cast<const MemberInfo**>(QimNew(QimArrayBytes(count, sizeof(void*))));
        if (!members) return nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            void* mem = QimNew(sizeof(ValueTypeFieldInfo));
            if (!mem) {
                while (i > 0) QimFree(const_cast<MemberInfo*>(members[--i]));
                QimFree(members);
                return nullptr;
            }
            members[i] = new (mem) ValueTypeFieldInfo(&m_pRecord->pMembers[i]);
        }
        // Stored only when complete, so after a failed call the next one starts again.
        m_ppMembers = members;
    }
    if (pCount) *pCount = count;
    return m_ppMembers;
}

HRESULT ValueTypeInfo::WriteValues(IXObjectOutputStream* pStream, const void* pValues, const char* pName,
                                   uint32_t count, void* pContext) const
{
    const auto* value = static_cast<const uint8_t*>(pValues);
    for (uint32_t i = 0; i < count; ++i, value += m_pRecord->uSize) {
        HRESULT hr = pStream->BeginValue(pName);
        // The first failure ends the loop, and EndValue is then not called for the open value.
        for (uint32_t m = 0; hr >= 0 && m < m_pRecord->uMemberCount; ++m) {
            const XTypeMember& member = m_pRecord->pMembers[m];
            hr = member.pType->WriteValues(pStream, value + member.uOffset, member.pName, 1, pContext);
        }
        if (hr >= 0) hr = pStream->EndValue();
        if (hr < 0) return hr;
    }
    return S_OK;
}

// Finds out whether an array of these values is also a plain array of the first member's type.
// Three members of one 4-byte type at offsets 0, 4 and 8 pass if the value size is 12. With size
// 16 the last check clears kEvenlySpaced, since the second value starts at 16 but would be read
// into 12.
uint8_t ValueTypeInfo::Analyse() const
{
    if (m_uAnalysis & kAnalysed) return m_uAnalysis;
    uint8_t flags = kAnalysed | kOneMemberType | kEvenlySpaced;
    uint32_t count = m_pRecord->uMemberCount;
    if (count == 0) {
        flags = kAnalysed;
    } else {
        const XTypeMember* members = m_pRecord->pMembers;
        uint32_t step = members[0].pType->GetSize();
        for (uint32_t m = 0; m < count; ++m) {
            if (members[m].pType != members[0].pType) flags &= ~kOneMemberType;
            if (members[m].uOffset != m * step) flags &= ~kEvenlySpaced;
        }
        // An array read steps by the members alone: they must fill the value exactly.
        if (count * step != m_pRecord->uSize) flags &= ~kEvenlySpaced;
    }
    m_uAnalysis = flags;
    return flags;
}

HRESULT ValueTypeInfo::ReadValues(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                  void* pContext) const
{
    uint8_t analysis = Analyse();
    uint32_t memberCount = m_pRecord->uMemberCount;
    if (!(pStream->IsTextFormat() & 1) && (analysis & kOneMemberType) && (analysis & kEvenlySpaced)) {
        // Widened before multiplying, as the product can pass 32 bits: 0x80000000 values of two
        // members would wrap to 0.
        uint64_t total = static_cast<uint64_t>(count) * memberCount;
        if (total > 0xFFFFFFFFu) return E_INVALIDARG;
        // 10 values of 3 members are read as 30 members, with no BeginValue or EndValue around
        // each value.
        return m_pRecord->pMembers[0].pType->ReadValues(pStream, pValues, pName, static_cast<uint32_t>(total),
                                                        pContext);
    }
    auto* value = static_cast<uint8_t*>(pValues);
    for (uint32_t i = 0; i < count; ++i, value += m_pRecord->uSize) {
        HRESULT hr = pStream->BeginValue(pName);
        for (uint32_t m = 0; hr >= 0 && m < memberCount; ++m) {
            const XTypeMember& member = m_pRecord->pMembers[m];
            hr = member.pType->ReadValues(pStream, value + member.uOffset, member.pName, 1, pContext);
        }
        if (hr >= 0) hr = pStream->EndValue(pName);
        if (hr < 0) return hr;
    }
    return S_OK;
}

HRESULT ValueTypeInfo::ToText(XString& out, const void* pValue) const
{
    if (s_pConverter && s_pConverter->HasConverter(this, &g_StringTypeInfo))
        return s_pConverter->Convert(pValue, this, &out, &g_StringTypeInfo);
    XString text("(");
    const auto* value = static_cast<const uint8_t*>(pValue);
    // Members x and y with the texts 1 and 2 give "(x = 1, y = 2)".
    for (uint32_t m = 0; m < m_pRecord->uMemberCount; ++m) {
        const XTypeMember& member = m_pRecord->pMembers[m];
        XString memberText;
        member.pType->ToText(memberText, value + member.uOffset);
        if (m > 0) text.Append(", ");
        text.Append(member.pName);
        text.Append(" = ");
        text.Append(memberText);
    }
    text.Append(")");
    out = text;
    return S_OK;
}

HRESULT ValueTypeInfo::TakeConverterService()
{
    // A second call keeps the reference already held.
    if (s_pConverter) return S_OK;
    Qimmo* qimmo = Qimmo::GetInstance();
    IUnknown* service = qimmo ? qimmo->GetService(CLSID_XTypeConverter) : nullptr;
    if (!service) return E_FAIL;
    return service->QueryInterface(IID_IXTypeConverter, reinterpret_cast<void**>(&s_pConverter));
}

HRESULT ValueTypeInfo::ReleaseConverterService()
{
    IXTypeConverter* converter = s_pConverter;
    // Cleared before the release, so nothing that runs during it can reach the service through
    // this pointer; later ToText calls list the members.
    s_pConverter = nullptr;
    if (converter) converter->Release();
    return S_OK;
}

IXTypeConverter* ValueTypeInfo::GetConverterService() { return s_pConverter; }

}  // namespace XBase
