/*
 * Turns field mismatches into errors for the owner, apart from a few exempt names, and answers
 * S_OK either way, so a mismatch is reported but not returned as a failure.
 */
#include "src/core/object/ErrorHookFieldResolver.h"

#include <cstring>
#include <initializer_list>

namespace {

bool IsOneOf(const char* pName, std::initializer_list<const char*> names)
{
    // A null name matches no exemption and is therefore reported.
    if (!pName) return false;
    for (const char* n : names)
        if (std::strcmp(pName, n) == 0) return true;
    return false;
}

}  // namespace

HRESULT ErrorHookFieldResolver::HandleUnknownFieldEvent(IXSerializable*, const char* pFieldName)
{
    if (!IsOneOf(pFieldName, {"id"}) && m_pOwner) m_pOwner->AddError(kUnknownFieldLevel, "");
    return S_OK;
}

HRESULT ErrorHookFieldResolver::HandleMissingFieldEvent(IXSerializable*, const char* pFieldName)
{
    if (!IsOneOf(pFieldName, {"InternalFlags", "UserFlags", "DxFieldCount"}) && m_pOwner)
        m_pOwner->AddError(kMissingFieldLevel, "");
    return S_OK;
}
