// The fixture of the audio tests: the engine with the game's classes and a task service, the
// sound player on a fake device (8 or 16 channels by device type), the resource prefix "/res/"
// and the audio manager initialised as the application does.
#pragma once
#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/audio/XAudioMan.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/audio/FakeAudioDevice.h"

// The same for fixtures that are no audio tests: the player on a fresh fake device (returned)
// and the audio manager initialised; StopTestAudio shuts the player and puts the defaults back.
FakeAudioDevice* StartTestAudio(uint32_t deviceType = 5);
void StopTestAudio();

class AudioTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Re-opens the player on a fresh device for a device type.
    void StartPlayer(uint32_t deviceType);

    // A file of the fake device below "/res/Audio/" (name without ".wav").
    void AddSound(const char* pName, FakeSoundFile file = {});
    void AddMusic(const char* pFile, FakeSoundFile file = {});
    QimPtr<SoundInstance> Sound(const char* pName, bool looping = false);
    // Pumps the player n times, the device playing one buffer between pumps.
    void Pump(int n);

    OpenALSoundPlayer& Player() { return *OpenALSoundPlayer::GetInstance(); }
    XAudioMan& Audio() { return *XAudioMan::GetInstance(); }
    FakeAudioDevice& Device() { return *m_pDevice; }

    FakeAudioDevice* m_pDevice = nullptr;
};
