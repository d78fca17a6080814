// Class queueing and unit registration of the sound unit "XSound".
#pragma once
#include "src/core/object/XUnit.h"

extern XUnitInfo g_XSoundUnit;

// Queues the sound records: SoundBankContainer, SoundBankHeader, SoundHeader and
// SoundInstanceContainer. The audio classes that follow them in the unit's order, SoundInstance
// and XAudioMan, are the audio code's: QueueAudioModuleClasses queues them, right after this.
void QueueSoundModuleClasses();
void RegisterSoundUnit();
