// The audio manager: banks answer 0, named effects, the volume, interruptions, and the class
// the application creates by id.
#include <gtest/gtest.h>

#include "game/world/audio/AudioSession.h"
#include "src/core/object/Qimmo.h"
#include "tests/game/audio/AudioTest.h"

namespace {

using AudioManager = AudioTest;

TEST_F(AudioManager, BankCallsGiveZero)
{
    EXPECT_EQ(Audio().GetBank("Misc"), 0);
    for (const char* name : {"Misc", "English", "no such bank"}) EXPECT_EQ(Audio().LoadBank(name), 0);
    EXPECT_EQ(Audio().UnloadBank(0), 0);
}

TEST_F(AudioManager, PlayNamedStartsTheFileOnAFreeEffectChannelWithoutOwner)
{
    AddSound("Misc/airstrike");
    Audio().PlayNamed(0, "Misc/airstrike");
    // The whole list is compared, so opening the file a second time would fail the test too.
    EXPECT_EQ(Device().m_opened, std::vector<std::string>{"/res/Audio/Misc/airstrike.wav"});
    const auto ch = Player().GetChannel(1);
    EXPECT_TRUE(ch.bActive);
    EXPECT_EQ(ch.pOwner, nullptr);
    EXPECT_FALSE(ch.bLoop);
    SoundData data = Audio().GetSoundData(0, "Misc/airstrike");
    Audio().PlaySoundData(data);
    // The first effect still holds channel 1, as the device has played nothing in between, so the
    // second one goes to channel 2.
    EXPECT_TRUE(Player().GetChannel(2).bActive);
}

TEST_F(AudioManager, InterruptionsPauseAndResumeAndSetTheMusicFlagOnlyAtFullVolume)
{
    EXPECT_EQ(GetAudioSessionCategory(), kAudioCategoryAmbient);
    AddMusic("a.caf");
    // The music takes channel 0, whose hold is checked below. It must start before the
    // interruption, or there would be nothing to pause.
    Player().PlayFile("/res/Audio/Music/a.caf", nullptr, true);
    struct Case {
        float volume;
        bool flagAfter;
    };
    for (const Case& c : {Case{0.8f, false}, Case{1.0f, true}}) {
        // Cleared in each round, so a raised flag can only come from this round's interruption: at
        // 0.8 it stays down, at 1.0 the end raises it.
        SetOpenALSoundPlayerMusicFlag(false);
        Audio().SetVolume(c.volume);
        EXPECT_EQ(Audio().GetVolume(), c.volume);
        InterruptAudioSession(kAudioInterruptionBegin);
        EXPECT_TRUE(Player().GetChannel(0).bHeld);
        EXPECT_FALSE(Device().m_bCurrent);
        EXPECT_FALSE(IsAudioSessionActive());
        InterruptAudioSession(kAudioInterruptionEnd);
        EXPECT_EQ(GetOpenALSoundPlayerMusicFlag(), c.flagAfter) << c.volume;
        EXPECT_TRUE(Device().m_bCurrent);
        EXPECT_TRUE(IsAudioSessionActive());
        // Resumed: the volume is not 0.
        EXPECT_FALSE(Player().GetChannel(0).bHeld) << c.volume;
    }
    InterruptAudioSession(7);  // any other state is ignored
}

TEST_F(AudioManager, TheApplicationMakesItByClassIdAndGetsTheSameOne)
{
    IUnknown* made = Qimmo::GetInstance()->CreateInstance(CLSID_XAudioMan);
    // The cast goes by way of IXAudioManager to settle which IUnknown is compared. An object with
    // several interfaces can have several such bases at different addresses, and then equal
    // objects would seem to differ.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IXAudioManager*>(&Audio())), made);
    EXPECT_EQ(XAudioMan::GetClassObject()->GetKind(), uint32_t(kClassKindSingleton));
    Audio().SetRootPath("Data/Audio/");
    EXPECT_STREQ(Audio().GetRootPath().c_str(), "Data/Audio/");
}

}  // namespace
