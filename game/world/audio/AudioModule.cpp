#include "AudioModule.h"

#include "BaseSound.h"
#include "RandomSound.h"
#include "SoundBankMan.h"
#include "SoundInstance.h"
#include "XAudioMan.h"
#include "XSoundModule.h"

void QueueAudioModuleClasses()
{
    // The sound unit's records first: the playable instance derives from its instance container.
    QueueSoundModuleClasses();
    for (QimClass* c : {SoundInstance::GetClassObject(), XAudioMan::GetClassObject(), SoundBankMan::GetClassObject(),
                        BaseSound::GetClassObject(), RandomSound::GetClassObject()})
        QimClass::QueueRegistration(c);
}
