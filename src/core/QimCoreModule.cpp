/*
 * Hands the class objects of the base unit to the registration queue in array order, with the
 * class object of QimClass itself queued last.
 */
#include "QimCoreModule.h"

#include "QimClass.h"
#include "XBufferedStream.h"
#include "XMultiStorage.h"
#include "XMultiStream.h"
#include "XNullStream.h"

void QueueBaseModuleClasses()
{
    QimClass* const classes[] = {
        XNullStream::GetClassObject(),
        XMultiStream::GetClassObject(),
        XMultiStorage::GetClassObject(),
        XBufferedStream::GetClassObject(),
        StaticNullStream::GetClassObject(),
        QimClass::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}
