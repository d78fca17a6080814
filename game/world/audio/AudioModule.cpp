#include "game/world/audio/AudioModule.h"

#include "game/world/audio/BaseSound.h"
#include "game/world/audio/RandomSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/audio/XAudioMan.h"
#include "src/app/sound/XSoundModule.h"

void QueueAudioModuleClasses()
{
    // The sound unit's records first: the playable instance derives from its instance container.
    QueueSoundModuleClasses();
    for (QimClass* c : {SoundInstance::GetClassObject(), XAudioMan::GetClassObject(), SoundBankMan::GetClassObject(),
                        BaseSound::GetClassObject(), RandomSound::GetClassObject()})
        QimClass::QueueRegistration(c);
}
