/*
 * Hands the base unit's class objects and its start-up and shut-down hooks to the engine's
 * registries. The queued classes are registered and the units started by QimInitialise, so both
 * functions have to run before it for their entries to take part in that start.
 */
#include "src/core/object/QimCoreModule.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/XCallbackPublisher.h"
#include "src/core/object/XDxFieldManager.h"
#include "src/core/object/XUnit.h"
#include "src/core/serial/XBinaryObjectIn.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/serial/XTypeConverter.h"
#include "src/core/serial/XValidatingObjectStreams.h"
#include "src/core/serial/XValueTypeInfo.h"
#include "src/core/storage/IXStorage.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/core/text/XBufferedStream.h"
#include "src/core/text/XMultiStream.h"
#include "src/core/text/XNullStream.h"

void QueueBaseModuleClasses()
{
    // The array order is the queueing order, with QimClass's own class object last. A class
    // missing here is not queued by this function.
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

// Gives RemoveAllClassObservers the HRESULT-returning form that a hook entry takes.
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
    // The unit goes in ahead of its hooks, each of which points to it in its last field.
    RegisterUnit(&g_XBaseUnit);
    // Bound by reference so that &hook is the address of the static table entry; a by-value loop
    // variable would yield an address that dies with each pass.
    for (XUnitHook& hook : s_baseHooks) RegisterUnitHook(&hook);
}
