// The one table of the sound instances that play (16 slots, each with a reference), and of
// the looping ones held while the game is paused, to be played again from their start when it
// resumes.
#pragma once
#include "src/core/object/QimPtr.h"

class SoundInstance;

class SoundInstanceList {
public:
    static constexpr uint32_t kSlots = 16;

    // The table, made on first use; it lives for the whole process.
    static SoundInstanceList* GetInstance();

    // The first free playing slot takes the instance and the audio manager plays its sound
    // with the instance as owner; with every slot taken nothing starts.
    void Add(SoundInstance* pInstance);
    // Clears the slot that holds the instance (nothing when none does).
    void Remove(SoundInstance* pInstance);
    void SetPaused(bool paused);
    bool IsPaused() const { return m_bPaused; }

    SoundInstance* GetPlaying(uint32_t i) const { return m_apPlaying[i]; }
    SoundInstance* GetHeld(uint32_t i) const { return m_apHeld[i]; }

private:
    QimPtr<SoundInstance> m_apPlaying[kSlots];
    QimPtr<SoundInstance> m_apHeld[kSlots];
    bool m_bPaused = false;
};
