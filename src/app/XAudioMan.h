// The audio manager until the game's audio lands: it answers the application's initialise and
// update and plays nothing. Nothing may use more of it than IXAudioManager.
#pragma once
#include "IXAudioManager.h"
#include "QimClass.h"

class XAudioMan : public QimObject<IXAudioManager, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XAudioMan)
public:
    XAudioMan() = default;
    HRESULT Init(bool, bool, bool) override { return S_OK; }
    HRESULT Update(uint32_t) override { return S_OK; }
};

// Queues the audio classes that follow the sound records (QueueSoundModuleClasses) in the
// sound unit's order; for now the manager alone.
void QueueAudioModuleClasses();
