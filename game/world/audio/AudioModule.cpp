#include "AudioModule.h"

#include "BaseSound.h"
#include "RandomSound.h"
#include "SoundBankMan.h"
#include "SoundInstance.h"
#include "XAudioMan.h"

void QueueAudioModuleClasses()
{
    for (QimClass* c : {SoundInstanceContainer::GetClassObject(), SoundInstance::GetClassObject(), XAudioMan::GetClassObject(), SoundBankMan::GetClassObject(),
                        BaseSound::GetClassObject(), RandomSound::GetClassObject()})
        QimClass::QueueRegistration(c);
}
