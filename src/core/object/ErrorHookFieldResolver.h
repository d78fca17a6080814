// The reader hook that tells the owner (the data resource manager) of fields that an object
// file has and its class lacks, or the other way round, passing over the fields that every
// file may have or lack.
#pragma once
#include "src/core/serial/IXObjectStream.h"

// Receives the errors found while data loads.
struct IXErrorReport {
    virtual void AddError(uint32_t level, const char* pMessage) = 0;

protected:
    ~IXErrorReport() = default;
};

class ErrorHookFieldResolver : public IXObjectInputHook {
public:
    static constexpr uint32_t kUnknownFieldLevel = 5;
    static constexpr uint32_t kMissingFieldLevel = 4;

    explicit ErrorHookFieldResolver(IXErrorReport* pOwner) : m_pOwner(pOwner) {}

    HRESULT HandleObjectReadEvent(uint32_t, IXSerializable*) override { return S_OK; }
    HRESULT HandleReservedEvent(uint32_t, IXSerializable*) override { return S_OK; }
    // Every name but "id" is reported at level 5.
    HRESULT HandleUnknownFieldEvent(IXSerializable* pObject, const char* pFieldName) override;
    // Every name but "InternalFlags", "UserFlags" and "DxFieldCount" is reported at level 4.
    HRESULT HandleMissingFieldEvent(IXSerializable* pObject, const char* pFieldName) override;

private:
    IXErrorReport* m_pOwner;
};
