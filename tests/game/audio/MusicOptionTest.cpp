// The music option as the options screen sets it, with a profile: music switched off opens
// held and makes no sound until it is switched on again. The profile's volumes as a loaded
// profile hands them over: the audio manager's one volume, and the interruptions that read it.
#include <gtest/gtest.h>

#include <limits>

#include "game/framework/DeviceInfo.h"
#include "game/world/audio/AudioSession.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/audio/XAudioMan.h"
#include "tests/game/audio/FakeAudioDevice.h"
#include "tests/game/data/setup/GameDataManTest.h"

namespace {

class MusicOption : public GameDataManTest {
protected:
    void SetUp() override
    {
        GameDataManTest::SetUp();
        MakeStore();
        SetResourceFolderPrefix("/res/");
        auto device = std::make_unique<FakeAudioDevice>();
        m_pDevice = device.get();
        m_pDevice->m_files["/res/Audio/Music/jungle.caf"] = {2, 44100, 44100};
        OpenALSoundPlayer::GetInstance()->Shutdown();
        OpenALSoundPlayer::GetInstance()->SetDevice(std::move(device));
        XAudioMan::GetInstance()->Init(false, false, false);
    }
    void TearDown() override
    {
        OpenALSoundPlayer::GetInstance()->Shutdown();
        SetOpenALSoundPlayerMusicFlag(true);
        GameDataManTest::TearDown();
    }
    FakeAudioDevice* m_pDevice = nullptr;
};

TEST_F(MusicOption, OffOpensHeldAndSilentUntilSwitchedOn)
{
    OpenALSoundPlayer& player = *OpenALSoundPlayer::GetInstance();
    Profile().SetbMusic(false);
    SetOpenALSoundPlayerMusicEnabled(false);
    player.PlayFile("/res/Audio/Music/jungle.caf", nullptr, true);
    for (int i = 0; i < 3; ++i) player.Update();
    EXPECT_TRUE(player.GetChannel(0).bHeld);
    EXPECT_TRUE(m_pDevice->m_uploads.empty());

    Profile().SetbMusic(true);
    SetOpenALSoundPlayerMusicEnabled(true);
    player.Update();
    EXPECT_FALSE(player.GetChannel(0).bHeld);
    ASSERT_EQ(m_pDevice->m_uploads.size(), 1u);
    EXPECT_EQ(m_pDevice->m_uploads[0].uFormat, uint32_t(kAudioFormatStereo16));
    EXPECT_TRUE(m_pDevice->At(player.GetChannel(0).uSource).bPlaying);
}

TEST_F(MusicOption, TheProfilesMusicVolumeTimesFourFifthsIsTheAudioVolume)
{
    // A damaged save's volume is taken as the nearer end of 0 to 1, or as 1 when it is no number.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float music, volume;
    } cases[] = {{1.0f, 0.8f},  {0.5f, 0.4f},   {0.0f, 0.0f},  {-0.25f, 0.0f}, {3.0f, 0.8f},
                 {-kInf, 0.0f}, {kInf, 0.8f}, {std::numeric_limits<float>::quiet_NaN(), 0.8f}};
    for (const auto& c : cases) {
        XAudioMan::GetInstance()->SetVolume(0.123f);
        Profile().SetMusicVolume(c.music);
        Profile().SetSfxVolume(0.25f);  // has no setter to go to
        Man().ApplyVolumes();
        EXPECT_EQ(XAudioMan::GetInstance()->GetVolume(), c.volume) << c.music;
    }
}

TEST_F(MusicOption, AnInterruptionAtTheProfilesVolumesLeavesTheMusicFlag)
{
    // Full music volume hands 0.8 on, so the end of an interruption while no user music plays
    // leaves the music flag as the player set it.
    Profile().SetMusicVolume(1.0f);
    Man().ApplyVolumes();
    for (const bool flag : {false, true}) {
        SetOpenALSoundPlayerMusicFlag(flag);
        InterruptAudioSession(kAudioInterruptionBegin);
        InterruptAudioSession(kAudioInterruptionEnd);
        EXPECT_EQ(GetOpenALSoundPlayerMusicFlag(), flag);
    }
}

}  // namespace
