#include "AppModule.h"

#include "TaskKinds.h"
#include "TaskManager.h"

void QueueAppModuleClasses()
{
    QimClass* const classes[] = {
        TaskManager::GetClassObject(),
        BaseTask::GetClassObject(),
        XServiceClass::GetMetaClass(),
        XLogicEntityClass::GetMetaClass(),
        XEntityClass::GetMetaClass(),
        Service::GetClassObject(),
        LogicEntity::GetClassObject(),
        Entity::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}
