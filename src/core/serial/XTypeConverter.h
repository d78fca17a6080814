// The type-converter service: converts arrays of values from one type to another, keyed by
// the pair of type infos. A singleton service class registered with the root object.
#pragma once
#include <map>

#include "src/core/object/QimClass.h"

QIM_DECLARE_GUID(IID_IXTypeConverter);
QIM_DECLARE_GUID(CLSID_XTypeConverter);

// Converts count values; returns a result code.
using XTypeConverterFn = HRESULT (*)(const void* pSource, const XBase::TypeInfo* pSourceType, void* pDestination,
                                     const XBase::TypeInfo* pDestinationType, uint32_t count);

struct IXTypeConverter : IUnknown {
    virtual bool HasConverter(const XBase::TypeInfo* pSourceType, const XBase::TypeInfo* pDestinationType) = 0;
    virtual HRESULT Convert(const void* pSource, const XBase::TypeInfo* pSourceType, void* pDestination,
                            const XBase::TypeInfo* pDestinationType) = 0;
    // Identical types copy count x size bytes; a pair without a converter gives E_NOTIMPL and
    // leaves the destination unchanged.
    virtual HRESULT ConvertArray(const void* pSource, const XBase::TypeInfo* pSourceType, void* pDestination,
                                 const XBase::TypeInfo* pDestinationType, uint32_t count) = 0;
    // Installs the function for the pair; returns the one it replaced, or null.
    virtual XTypeConverterFn SetConverter(const XBase::TypeInfo* pSourceType, const XBase::TypeInfo* pDestinationType,
                                          XTypeConverterFn pfnConvert) = 0;
    virtual XTypeConverterFn GetConverter(const XBase::TypeInfo* pSourceType,
                                          const XBase::TypeInfo* pDestinationType) = 0;
    virtual QimClass* GetClass() = 0;

protected:
    ~IXTypeConverter() = default;
};

class XTypeConverter : public QimObject<IXTypeConverter, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XTypeConverter)
public:
    bool HasConverter(const XBase::TypeInfo* pSourceType, const XBase::TypeInfo* pDestinationType) override;
    HRESULT Convert(const void* pSource, const XBase::TypeInfo* pSourceType, void* pDestination,
                    const XBase::TypeInfo* pDestinationType) override;
    HRESULT ConvertArray(const void* pSource, const XBase::TypeInfo* pSourceType, void* pDestination,
                         const XBase::TypeInfo* pDestinationType, uint32_t count) override;
    XTypeConverterFn SetConverter(const XBase::TypeInfo* pSourceType, const XBase::TypeInfo* pDestinationType,
                                  XTypeConverterFn pfnConvert) override;
    XTypeConverterFn GetConverter(const XBase::TypeInfo* pSourceType, const XBase::TypeInfo* pDestinationType) override;

    // The "BaseTypeConverters" hook: fills the service with the conversions between Boolean,
    // the 8-, 16- and 32-bit integers and Float32; at shut-down unregisters the service.
    static HRESULT RegisterBaseConverters();
    static HRESULT UnregisterService();

private:
    // (source type index << 16) | destination type index.
    static uint32_t Key(const XBase::TypeInfo* pSourceType, const XBase::TypeInfo* pDestinationType);
    std::map<uint32_t, XTypeConverterFn> m_converters;
};
