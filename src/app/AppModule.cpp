/*
 * Queues the class objects of the application frame and registers its unit with three hooks.
 * QueueAppModuleClasses queues the task, service and data-resource classes, calls
 * QueueResourceFileClasses for the descriptors and ends with the graphical resource manager.
 * Queueing and unit registration are separate calls, and QueueEngineThroughApp makes both for the
 * units below this one before it comes to this one.
 */
#include "src/app/AppModule.h"

#include "src/app/MessageRegistrationService.h"
#include "src/app/TaskKinds.h"
#include "src/app/TaskManager.h"
#include "src/app/TimerService.h"
#include "src/app/XMessageRelayService.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/app/input/InputMapper.h"
#include "src/app/input/InputService.h"
#include "src/app/particles/ParticleService.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/XNullDescriptor.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/app/resources/particles/XParticleSetDescriptor.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"

// Constant-initialised, so the record is complete before any dynamic initialiser runs and the
// hooks below can hold its address.
constinit XUnitInfo g_XAppUnit = {"XApp", nullptr, nullptr, &GUID_XApp, 0, nullptr, 0, 1};

namespace {

// name, start, shut-down, priority
constinit XUnitHook s_appHooks[] = {
    {nullptr, "XServiceClass", nullptr, nullptr, 0, &g_XAppUnit},
    {nullptr, "XLogicEntityClass", nullptr, nullptr, 0, &g_XAppUnit},
    {nullptr, "XEntityClass", nullptr, nullptr, 0, &g_XAppUnit},
};

}  // namespace

void QueueAppModuleClasses()
{
    // Position in this list is the queueing order, since the loop below walks it from front to
    // back. A class left out here is not queued by this loop.
    QimClass* const classes[] = {
        TaskManager::GetClassObject(),
        BaseTask::GetClassObject(),
        XServiceClass::GetMetaClass(),
        XLogicEntityClass::GetMetaClass(),
        XEntityClass::GetMetaClass(),
        TimerService::GetClassObject(),
        Service::GetClassObject(),
        MessageRegistrationService::GetClassObject(),
        InputService::GetClassObject(),
        LogicEntity::GetClassObject(),
        InputMapper::GetClassObject(),
        Entity::GetClassObject(),
        XMessageRelayService::GetClassObject(),
        XDataBank::GetClassObject(),
        XColorResourceDetails::GetClassObject(),
        XContainerResourceDetails::GetClassObject(),
        XVectorResourceDetails::GetClassObject(),
        XFloatResourceDetails::GetClassObject(),
        XStringResourceDetails::GetClassObject(),
        XUintResourceDetails::GetClassObject(),
        XIntResourceDetails::GetClassObject(),
        XResourceDetails::GetClassObject(),
        XDataResourceManager::GetClassObject(),
        ParticleService::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
    // The descriptors go between the classes above and the graphical resource manager; moving this
    // call changes the queueing order.
    QueueResourceFileClasses();
    QimClass::QueueRegistration(XGraphicalResourceManager::GetClassObject());
}

// Can be called by itself when the task and service classes are not wanted. After
// QueueAppModuleClasses these nine classes are queued already.
void QueueResourceFileClasses()
{
    QimClass* const classes[] = {
        XBundleStringTables::GetClassObject(),
        XBaseResourceDescriptor::GetClassObject(),
        XNullDescriptor::GetClassObject(),
        XSpriteSetDescriptor::GetClassObject(),
        XCustomDescriptor::GetClassObject(),
        XBitmapDescriptor::GetClassObject(),
        XTextDescriptor::GetClassObject(),
        XMeshDescriptor::GetClassObject(),
        XParticleSetDescriptor::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

void RegisterAppUnit()
{
    // The unit goes in ahead of its hooks, which point back at it through their last field.
    RegisterUnit(&g_XAppUnit);
    for (XUnitHook& hook : s_appHooks) RegisterUnitHook(&hook);
}

void QueueEngineThroughApp()
{
    // Five pairs, from the base unit upwards: a unit's classes are queued just before the unit
    // itself is registered.
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
}
