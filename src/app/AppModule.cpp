#include "AppModule.h"

#include "InputMapper.h"
#include "InputService.h"
#include "MessageRegistrationService.h"
#include "ParticleService.h"
#include "XDataResourceManager.h"
#include "XGraphicalResourceManager.h"
#include "XBitmapDescriptor.h"
#include "XCustomDescriptor.h"
#include "XMeshDescriptor.h"
#include "XNullDescriptor.h"
#include "XParticleSetDescriptor.h"
#include "XSpriteSetDescriptor.h"
#include "XTextDescriptor.h"
#include "TaskKinds.h"
#include "TaskManager.h"
#include "TimerService.h"
#include "XMessageRelayService.h"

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
    QueueResourceFileClasses();
    QimClass::QueueRegistration(XGraphicalResourceManager::GetClassObject());
}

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
    RegisterUnit(&g_XAppUnit);
    for (XUnitHook& hook : s_appHooks) RegisterUnitHook(&hook);
}
