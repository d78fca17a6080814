#include "QimCoreModule.h"

#include "ComponentRegistry.h"
#include "QimClass.h"
#include "IXStorage.h"
#include "XBinaryObjectIn.h"
#include "XBinaryObjectOut.h"
#include "XBufferedStream.h"
#include "XCallbackPublisher.h"
#include "XDxFieldManager.h"
#include "XMultiStorage.h"
#include "XMultiStream.h"
#include "XNullStream.h"
#include "XTypeConverter.h"
#include "XUnit.h"
#include "XValidatingObjectStreams.h"
#include "XValueTypeInfo.h"

void QueueBaseModuleClasses()
{
    QimClass* const classes[] = {
        XValidatingObjectOutputStream::GetClassObject(),
        XValidatingObjectInputStream::GetClassObject(),
        XNullStream::GetClassObject(),
        XMultiStream::GetClassObject(),
        XMultiStorage::GetClassObject(),
        XCallbackPublisher::GetClassObject(),
        XBufferedStream::GetClassObject(),
        XBinaryObjectOut::GetClassObject(),
        XBinaryObjectIn::GetClassObject(),
        XTypeConverter::GetClassObject(),
        StaticNullStream::GetClassObject(),
        XDxFieldManager::GetClassObject(),
        QimClass::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

namespace {

HRESULT ReleaseClassObservers()
{
    QimClass::RemoveAllClassObservers();
    return S_OK;
}

// name, start, shut-down, priority
constinit XUnitHook s_baseHooks[] = {
    {nullptr, "XStringAlloc", nullptr, nullptr, 120, &g_XBaseUnit},
    {nullptr, "ComponentRegistry", nullptr, &ComponentRegistry::ShutDown, 10, &g_XBaseUnit},
    {nullptr, "Storage", nullptr, &ReleaseDefaultStorage, 10, &g_XBaseUnit},
    {nullptr, "ValueType", &XBase::ValueTypeInfo::TakeConverterService, &XBase::ValueTypeInfo::ReleaseConverterService,
     0, &g_XBaseUnit},
    {nullptr, "QimClass", nullptr, &ReleaseClassObservers, 0, &g_XBaseUnit},
    {nullptr, "BaseTypeConverters", &XTypeConverter::RegisterBaseConverters, &XTypeConverter::UnregisterService, 0,
     &g_XBaseUnit},
    {nullptr, "Qimmo", nullptr, nullptr, -100, &g_XBaseUnit},
};

}  // namespace

void RegisterBaseUnit()
{
    RegisterUnit(&g_XBaseUnit);
    for (XUnitHook& hook : s_baseHooks) RegisterUnitHook(&hook);
}
