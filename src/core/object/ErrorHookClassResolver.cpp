/*
 * Answers type look-ups from the root object and adds an error to the owner when one finds
 * nothing; the null still goes back to the caller, so reporting does not change the answer.
 */
#include "src/core/object/ErrorHookClassResolver.h"

HRESULT ErrorHookClassResolver::QueryInterface(const GUID& riid, void** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    if (!QimGuidEqual(riid, IID_IUnknown) && !QimGuidEqual(riid, IID_IXTypeResolver)) return E_NOINTERFACE;
    *ppOut = static_cast<IXTypeResolver*>(this);
    return S_OK;
}

QimClass* ErrorHookClassResolver::FindClassByName(const char* pName)
{
    QimClass* found = Qimmo::GetInstance()->FindClassByName(pName);
    // Without an owner the miss is simply not reported.
    if (!found && m_pOwner) m_pOwner->AddError(kUnknownTypeLevel, "");
    return found;
}

XBase::TypeInfo* ErrorHookClassResolver::FindType(const GUID& guid)
{
    XBase::TypeInfo* found = Qimmo::GetInstance()->FindType(guid);
    if (!found && m_pOwner) m_pOwner->AddError(kUnknownTypeLevel, "");
    return found;
}
