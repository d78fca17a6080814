#include "QimCoreModule.h"

#include "QimClass.h"

void QueueBaseModuleClasses()
{
    QimClass* const classes[] = {
        QimClass::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}
