// The audio session: the platform's switch for our audio, its category and its interruption
// listener. This platform has no session of its own, so it is kept here as state; a test
// delivers interruptions through InterruptAudioSession, as the platform would.
#pragma once
#include <cstdint>

// Interruption states.
constexpr uint32_t kAudioInterruptionBegin = 1;
constexpr uint32_t kAudioInterruptionEnd = 0;
// The ambient-sound category ('ambi'): other audio keeps playing beside ours.
constexpr uint32_t kAudioCategoryAmbient = 0x616D6269;

using AudioInterruptionListener = void (*)(void* pData, uint32_t state);

void InitAudioSession(AudioInterruptionListener pfnListener, void* pData);
void SetAudioSessionCategory(uint32_t category);
uint32_t GetAudioSessionCategory();
void SetAudioSessionActive(bool active);
bool IsAudioSessionActive();
// Calls the listener with the state, on the caller's thread.
void InterruptAudioSession(uint32_t state);
