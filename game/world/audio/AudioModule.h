// Class queueing of the game's audio: the playable sound instance and the audio manager
// (after the sound unit's records, whose instance container they build on), the bank service
// and the sound entities.
#pragma once

void QueueAudioModuleClasses();
