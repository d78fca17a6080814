#include "GameModule.h"

#include "ActivityMan.h"
#include "BaseEntity.h"
#include "BaseManager.h"
#include "GameDataClasses.h"
#include "TaskMan.h"

void QueueGameModuleClasses()
{
    QimClass* const classes[] = {
        TaskObject::GetClassObject(),
        BaseEntity::GetClassObject(),
        BaseManager::GetClassObject(),
        ActivityMan::GetClassObject(),
        TaskMan::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);

    // The data classes of the match set-up and the profile, from their class table.
#define QIM_GAME_DATA_CLASS_OBJECT(Class, Parent, ...) Class::GetClassObject(),
    QimClass* const dataClasses[] = {QIM_GAME_DATA_CLASSES(QIM_GAME_DATA_CLASS_OBJECT)};
#undef QIM_GAME_DATA_CLASS_OBJECT
    for (QimClass* c : dataClasses) QimClass::QueueRegistration(c);
}
