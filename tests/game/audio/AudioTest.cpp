/*
 * Brings the one shared sound player up on a fake device and takes it down again, for the audio
 * fixture and for others. The player owns the device, while the fixture keeps a plain pointer to
 * it for adding files and reading logs. Starting again replaces the device, so files added earlier
 * are gone.
 */
#include "tests/game/audio/AudioTest.h"

#include "game/framework/DeviceInfo.h"
#include "game/world/audio/SoundInstanceList.h"

namespace {

FakeAudioDevice* StartFakePlayer(uint32_t deviceType)
{
    OpenALSoundPlayer* player = OpenALSoundPlayer::GetInstance();
    player->Shutdown();
    // Set before Init, because the number of channels follows from the device type.
    SetDeviceType(deviceType);
    auto device = std::make_unique<FakeAudioDevice>();
    // Taken before the move, which leaves the unique_ptr empty.
    FakeAudioDevice* made = device.get();
    player->SetDevice(std::move(device));
    player->Init();
    return made;
}

}  // namespace

FakeAudioDevice* StartTestAudio(uint32_t deviceType)
{
    SetResourceFolderPrefix("/res/");
    FakeAudioDevice* device = StartFakePlayer(deviceType);
    XAudioMan::GetInstance()->Init(false, false, false);
    return device;
}

void StopTestAudio()
{
    SoundInstanceList::GetInstance()->SetPaused(false);
    OpenALSoundPlayer::GetInstance()->Shutdown();
    SetOpenALSoundPlayerMusicFlag(true);
    SetOpenALSoundPlayerSfxEnabled(true);
    SetDeviceType(5);
}

void AudioTest::SetUp()
{
    GameTest::SetUp();
    m_pDevice = StartTestAudio();
}

void AudioTest::StartPlayer(uint32_t deviceType) { m_pDevice = StartFakePlayer(deviceType); }

void AudioTest::TearDown()
{
    StopTestAudio();
    GameTest::TearDown();
}

void AudioTest::AddSound(const char* pName, FakeSoundFile file)
{
    Device().m_files[std::string("/res/Audio/") + pName + ".wav"] = file;
}

void AudioTest::AddMusic(const char* pFile, FakeSoundFile file)
{
    Device().m_files[std::string("/res/Audio/Music/") + pFile] = file;
}

QimPtr<SoundInstance> AudioTest::Sound(const char* pName, bool looping)
{
    QimPtr<SoundInstance> sound = Audio().CreateSound(0, pName);
    sound->SetLooping(looping);
    return sound;
}

void AudioTest::Pump(int n)
{
    for (int i = 0; i < n; ++i) {
        // The player goes first, so that buffers it queues in this round are there for the device
        // to play.
        Player().Update();
        Device().PlayOneBuffer();
    }
}
