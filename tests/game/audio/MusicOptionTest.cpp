// The music option as the options screen sets it, with a profile: music switched off opens
// held and makes no sound until it is switched on again.
#include <gtest/gtest.h>

#include "game/framework/DeviceInfo.h"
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

}  // namespace
