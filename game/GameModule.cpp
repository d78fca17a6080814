#include "GameModule.h"

#include "ActivityMan.h"
#include "BaseEntity.h"
#include "BaseManager.h"
#include "LandscapeModule.h"
#include "ParserMan.h"
#include "TaskMan.h"

void QueueGameModuleClasses()
{
    QimClass* const classes[] = {
        TaskObject::GetClassObject(),
        BaseEntity::GetClassObject(),
        BaseManager::GetClassObject(),
        ActivityMan::GetClassObject(),
        TaskMan::GetClassObject(),
        ParserMan::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
    QueueLandscapeModuleClasses();
}
