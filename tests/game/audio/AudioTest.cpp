#include "AudioTest.h"

#include "DeviceInfo.h"
#include "SoundInstanceList.h"

void AudioTest::SetUp()
{
    GameTest::SetUp();
    SetResourceFolderPrefix("/res/");
    StartPlayer(5);
    Audio().Init(false, false, false);
}

void AudioTest::StartPlayer(uint32_t deviceType)
{
    Player().Shutdown();
    SetDeviceType(deviceType);
    auto device = std::make_unique<FakeAudioDevice>();
    m_pDevice = device.get();
    Player().SetDevice(std::move(device));
    Player().Init();
}

void AudioTest::TearDown()
{
    SoundInstanceList::GetInstance()->SetPaused(false);
    Player().Shutdown();
    SetOpenALSoundPlayerMusicFlag(true);
    SetOpenALSoundPlayerSfxEnabled(true);
    SetDeviceType(5);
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
        Player().Update();
        Device().PlayOneBuffer();
    }
}
