/*
 * Starts a sound by giving it a slot and handing its file name to the audio manager; the slot's
 * reference lasts until Remove. Pausing stops every playing instance and remembers the looping
 * ones, and resuming plays those again, which brings them back through Add.
 */
#include "game/world/audio/SoundInstanceList.h"

#include "game/world/audio/SoundInstance.h"
#include "game/world/audio/XAudioMan.h"

SoundInstanceList* SoundInstanceList::GetInstance()
{
    static SoundInstanceList* s_pList = new SoundInstanceList;  // never destroyed
    return s_pList;
}

void SoundInstanceList::Add(SoundInstance* pInstance)
{
    for (QimPtr<SoundInstance>& slot : m_apPlaying) {
        if (slot) continue;
        // The slot is filled before the sound starts: it may finish inside that call, and Remove
        // must then find it.
        slot = pInstance;
        if (XAudioMan* audio = XAudioMan::GetInstance()) audio->PlayFile(pInstance->GetSoundData().szName, pInstance);
        return;
    }
}

void SoundInstanceList::Remove(SoundInstance* pInstance)
{
    for (QimPtr<SoundInstance>& slot : m_apPlaying) {
        if (slot != pInstance) continue;
        slot = nullptr;
        return;
    }
}

void SoundInstanceList::SetPaused(bool paused)
{
    if (paused == m_bPaused) return;
    if (paused) {
        for (uint32_t i = 0; i < kSlots; ++i) {
            m_apHeld[i] = nullptr;
            // Stop clears the slot, so this reference keeps the instance alive until the call is
            // over.
            QimPtr<SoundInstance> playing = m_apPlaying[i];
            if (!playing) continue;
            if (playing->TestFlag(SoundInstance::kFlagLooping)) m_apHeld[i] = playing;
            playing->Stop();
        }
    } else {
        for (QimPtr<SoundInstance>& held : m_apHeld) {
            if (!held) continue;
            QimPtr<SoundInstance> instance = std::move(held);
            instance->Play();
        }
    }
    m_bPaused = paused;
}
