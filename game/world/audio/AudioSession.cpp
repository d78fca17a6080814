/*
 * Holds the session's category and active switch as atomics, and the listener with its data
 * pointer under a mutex, so that the two change and are read as a pair.
 */
#include "game/world/audio/AudioSession.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex s_lock;
AudioInterruptionListener s_pfnListener = nullptr;
void* s_pListenerData = nullptr;
std::atomic<uint32_t> s_uCategory{0};
std::atomic<bool> s_bActive{true};

}  // namespace

void InitAudioSession(AudioInterruptionListener pfnListener, void* pData)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_pfnListener = pfnListener;
    s_pListenerData = pData;
}

void SetAudioSessionCategory(uint32_t category) { s_uCategory = category; }
uint32_t GetAudioSessionCategory() { return s_uCategory; }
void SetAudioSessionActive(bool active) { s_bActive = active; }
bool IsAudioSessionActive() { return s_bActive; }

void InterruptAudioSession(uint32_t state)
{
    AudioInterruptionListener listener;
    void* data;
    {
        // The pair is copied here and called after the lock is released, so a listener may call
        // InitAudioSession without deadlocking.
        std::lock_guard<std::mutex> lock(s_lock);
        listener = s_pfnListener;
        data = s_pListenerData;
    }
    if (listener) listener(data, state);
}
