/*
 * Expands the sound class list into one queue call per class, keeping the list's order, and
 * registers the unit record that carries the name XSound.
 */
#include "src/app/sound/XSoundModule.h"

#include "src/app/sound/SoundBankContainer.h"
#include "src/app/sound/SoundInstanceContainer.h"

constinit XUnitInfo g_XSoundUnit = {"XSound", nullptr, nullptr, &GUID_XSound, 0, nullptr, 0, 1};

void QueueSoundModuleClasses()
{
#define QIM_SOUND_QUEUE(Class, ...) QimClass::QueueRegistration(Class::GetClassObject());
    QIM_SOUND_CLASSES(QIM_SOUND_QUEUE)
#undef QIM_SOUND_QUEUE
}

void RegisterSoundUnit() { RegisterUnit(&g_XSoundUnit); }
