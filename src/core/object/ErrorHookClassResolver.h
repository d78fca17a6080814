// The type resolver that tells its owner (the data resource manager) of the classes and
// types an object file names and the object model does not know.
#pragma once
#include "src/core/object/ErrorHookFieldResolver.h"
#include "src/core/object/Qimmo.h"

class ErrorHookClassResolver final : public IXTypeResolver {
public:
    static constexpr uint32_t kUnknownTypeLevel = 3;

    explicit ErrorHookClassResolver(IXErrorReport* pOwner) : m_pOwner(pOwner) {}

    // Embedded in its owner: not counted.
    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }

    // The root object's answer; a miss is reported at level 3.
    QimClass* FindClassByName(const char* pName) override;
    XBase::TypeInfo* FindType(const GUID& guid) override;

private:
    IXErrorReport* m_pOwner;
};
