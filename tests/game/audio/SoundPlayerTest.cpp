// The sound player on the fake device: channel counts, music on channel 0, held music, effects
// switched off, upload sizes and formats, looping, and the files that take no channel.
#include <gtest/gtest.h>

#include "tests/game/audio/AudioTest.h"

namespace {

using SoundPlayer = AudioTest;

// Starts as many effects as the device has channels. As channel 0 is kept for music, a device with
// eight channels plays seven effects and the eighth must finish at once; with sixteen, fifteen
// play and the sixteenth finishes.
TEST_F(SoundPlayer, EightChannelsOnSmallDevicesAndTheEighthEffectDropped)
{
    struct Case {
        uint32_t deviceType, channels;
    };
    for (const Case& c : {Case{3, 8}, Case{4, 16}}) {
        StartPlayer(c.deviceType);
        AddSound("Misc/fuse");
        EXPECT_EQ(Player().GetChannelCount(), c.channels);
        std::vector<QimPtr<SoundInstance>> sounds;
        for (uint32_t i = 0; i < c.channels; ++i) {
            sounds.push_back(Sound("Misc/fuse"));
            sounds.back()->Play();
        }
        // Channel 0 is music's: the effects took 1 to count - 1, the last one found none.
        for (uint32_t i = 0; i + 1 < c.channels; ++i) {
            EXPECT_TRUE(Player().GetChannel(i + 1).bActive);
            // Channels are handed out from 1 upwards in the order of the Play calls, each
            // remembering its instance as owner.
            EXPECT_EQ(Player().GetChannel(i + 1).pOwner, sounds[i].get());
            EXPECT_TRUE(sounds[i]->IsPlaying());
        }
        EXPECT_FALSE(Player().GetChannel(0).bActive);
        EXPECT_FALSE(sounds.back()->IsPlaying());
        EXPECT_TRUE(sounds.back()->TestFlag(SoundInstance::kFlagFinished));
        for (auto& s : sounds) s->Stop();
    }
}

TEST_F(SoundPlayer, NewMusicReplacesTheOldOnChannelZeroOnly)
{
    AddMusic("a.caf", {2, 44100, 44100});
    AddMusic("b.caf", {2, 44100, 44100});
    AddSound("Misc/airstrike");
    // Played without an owner, so its channel has a null owner, just as the music's has.
    Audio().PlayNamed(0, "Misc/airstrike");
    Player().PlayFile("/res/Audio/Music/a.caf", nullptr, true);
    Player().PlayFile("/res/Audio/Music/b.caf", nullptr, true);
    EXPECT_STREQ(Player().GetChannel(0).szPath, "/res/Audio/Music/b.caf");
    EXPECT_TRUE(Player().GetChannel(0).bMusic);
    EXPECT_TRUE(Player().GetChannel(0).bLoop);
    // The ownerless effect survives both music starts, an ownerless stop and the music's stop.
    Player().StopOwner(nullptr);
    EXPECT_TRUE(Player().GetChannel(0).bActive);
    Player().StopMusic();
    EXPECT_FALSE(Player().GetChannel(0).bActive);
    EXPECT_TRUE(Player().GetChannel(1).bActive);
    EXPECT_STREQ(Player().GetChannel(1).szPath, "/res/Audio/Misc/airstrike.wav");
}

TEST_F(SoundPlayer, MusicSwitchedOffOpensHeldAndEffectsOffSpareTheMusic)
{
    AddMusic("a.caf", {2, 44100, 44100});
    AddSound("Misc/fuse");
    SetOpenALSoundPlayerMusicEnabled(false);
    // Switching music off shows as volume 0, and switching it on again restores 1.
    EXPECT_EQ(Audio().GetVolume(), 0.0f);
    Player().PlayFile("/res/Audio/Music/a.caf", nullptr, true);
    // The file still takes channel 0 but waits there, so switching music on needs no new PlayFile.
    EXPECT_TRUE(Player().GetChannel(0).bHeld);
    SetOpenALSoundPlayerMusicEnabled(true);
    EXPECT_FALSE(Player().GetChannel(0).bHeld);
    EXPECT_EQ(Audio().GetVolume(), 1.0f);

    QimPtr<SoundInstance> fuse = Sound("Misc/fuse");
    fuse->Play();
    // Channel 1 now has an owner and channel 2 none. Switching effects off must close both, and
    // tell the owner of the first.
    Audio().PlayNamed(0, "Misc/fuse");
    SetOpenALSoundPlayerSfxEnabled(false);
    EXPECT_TRUE(Player().GetChannel(0).bActive);
    EXPECT_FALSE(Player().GetChannel(1).bActive);
    EXPECT_FALSE(Player().GetChannel(2).bActive);
    EXPECT_FALSE(fuse->IsPlaying());
    // While effects are off nothing starts; the owner hears so at once.
    fuse->Play();
    EXPECT_FALSE(fuse->IsPlaying());
    EXPECT_FALSE(Player().GetChannel(1).bActive);
}

TEST_F(SoundPlayer, MonoAndStereoUploadsAndTheLastShortReadPadded)
{
    // 10,000 frames: 16,384-sample reads give one full block, then the rest.
    struct Case {
        uint32_t channels, format, fullBytes, lastBytes;
    };
    for (const Case& c : {Case{1, 0x1101, 32768, 4096}, Case{2, 0x1103, 32768, 7232}}) {
        StartPlayer(5);
        // Mono: 16,384 samples of two bytes make 32,768 bytes, and the remaining 1000 samples,
        // 2000 bytes, are padded to the 4096-byte minimum. Stereo: a read holds 8192 frames, again
        // 32,768 bytes, and the remaining 1808 frames take 1808 * 4 = 7232 bytes, above the
        // minimum and so not padded.
        const uint32_t frames = c.channels == 1 ? 16384 + 1000 : 8192 + 1808;
        AddSound("Misc/splash", {c.channels, 44100, frames});
        Audio().PlayNamed(0, "Misc/splash");
        Pump(3);
        ASSERT_EQ(Device().m_uploads.size(), 2u);
        EXPECT_EQ(Device().m_uploads[0].uFormat, c.format);
        EXPECT_EQ(Device().m_uploads[0].uBytes, c.fullBytes);
        EXPECT_EQ(Device().m_uploads[0].uRate, 44100u);
        EXPECT_EQ(Device().m_uploads[1].uBytes, c.lastBytes);
        // Past the frames read the minimum block is silence.
        if (c.channels == 1) {
            EXPECT_EQ(Device().m_uploads[1].lastSample, 0);
        }
        // The second block must go on where the first ended: at frame 16384 for mono and 8192 for
        // stereo. A frame skipped or read twice would change this sample.
        EXPECT_EQ(Device().m_uploads[1].firstSample, int16_t((16384 / c.channels) & 0x7FFF));
        // Once the source has played everything the channel closes.
        Pump(3);
        EXPECT_FALSE(Player().GetChannel(1).bActive);
    }
}

TEST_F(SoundPlayer, DurationAtTheOutputRateAndTheEndOfTheFile)
{
    struct Case {
        uint32_t rate;
        uint64_t frames;
        uint32_t ms;
    };
    // The length follows from frames and rate together: 33,075 frames at 22,050 Hz last 1500 ms,
    // as do 66,150 at 44,100 Hz.
    for (const Case& c : {Case{44100, 66150, 1500}, Case{22050, 33075, 1500}, Case{44100, 4410, 100}}) {
        AddSound("Misc/fuse", {1, c.rate, c.frames});
        QimPtr<SoundInstance> fuse = Sound("Misc/fuse");
        fuse->Play();
        EXPECT_EQ(fuse->GetDuration(), c.ms) << c.rate;
        // The longest case, 66,150 mono frames, needs five reads of 16,384 samples, so twelve
        // pumps go well past the end.
        Pump(12);
        EXPECT_FALSE(fuse->IsPlaying());
        EXPECT_TRUE(fuse->TestFlag(SoundInstance::kFlagFinished));
    }
}

// A sound that cannot start must still finish its owner, or the instance would go on claiming to
// play. The cases are no file, no channels, more than two channels, no rate and no frames; none
// may leave channel 1 occupied.
TEST_F(SoundPlayer, FilesThatTakeNoChannelFinishTheirOwnerAtOnce)
{
    struct Case {
        const char* name;
        FakeSoundFile file;
        bool present;
    };
    const Case cases[] = {
        {"Misc/missing", {}, false},       {"Misc/nochannels", {0, 44100, 100}, true},
        {"Misc/surround", {6, 44100, 100}, true}, {"Misc/norate", {1, 0, 100}, true},
        {"Misc/empty", {1, 44100, 0}, true},
    };
    for (const Case& c : cases) {
        if (c.present) AddSound(c.name, c.file);
        QimPtr<SoundInstance> s = Sound(c.name);
        s->Play();
        EXPECT_FALSE(s->IsPlaying()) << c.name;
        EXPECT_TRUE(s->TestFlag(SoundInstance::kFlagFinished)) << c.name;
        EXPECT_FALSE(Player().GetChannel(1).bActive) << c.name;
    }
}

TEST_F(SoundPlayer, LoopingRewindsAndAFileEmptyAfterItsRewindCloses)
{
    AddSound("Misc/fuse", {1, 44100, 100});
    // The fourth header value makes the fake file deliver nothing once it has been rewound.
    // Looping cannot fill another buffer from it, so its channel has to close and its owner
    // finish.
    AddSound("Misc/sheepflaploop", {1, 44100, 100, true});
    QimPtr<SoundInstance> fuse = Sound("Misc/fuse", true);
    QimPtr<SoundInstance> flap = Sound("Misc/sheepflaploop", true);
    fuse->Play();
    flap->Play();
    EXPECT_TRUE(Player().GetChannel(1).bLoop);
    Pump(6);
    // The fuse started again at every pump (each of its buffers drained the queue); the other
    // gave nothing after its rewind.
    EXPECT_TRUE(fuse->IsPlaying());
    EXPECT_EQ(Device().At(Player().GetChannel(1).uSource).uPlays, 6u);
    EXPECT_FALSE(flap->IsPlaying());
    EXPECT_FALSE(Player().GetChannel(2).bActive);
    fuse->Stop();
}

// Pausing holds every active channel without closing it. Resuming at volume 0 releases the effect
// but keeps the music held, so a later resume at an audible volume can still bring it back.
TEST_F(SoundPlayer, PauseHoldsAndResumeSparesMusicAtVolumeZero)
{
    AddMusic("a.caf");
    AddSound("Misc/fuse");
    Player().PlayFile("/res/Audio/Music/a.caf", nullptr, true);
    Audio().PlayNamed(0, "Misc/fuse");
    Pump(1);
    Player().PauseAll();
    EXPECT_TRUE(Player().GetChannel(0).bHeld);
    EXPECT_TRUE(Player().GetChannel(1).bHeld);
    EXPECT_FALSE(Device().At(Player().GetChannel(0).uSource).bPlaying);
    Audio().SetVolume(0.0f);
    Player().ResumeAll();
    EXPECT_TRUE(Player().GetChannel(0).bHeld);
    EXPECT_FALSE(Player().GetChannel(1).bHeld);
    Audio().SetVolume(0.8f);
    Player().ResumeAll();
    EXPECT_FALSE(Player().GetChannel(0).bHeld);
    // The source is checked after one update, so the test does not require ResumeAll itself to
    // start it.
    Player().Update();
    EXPECT_TRUE(Device().At(Player().GetChannel(0).uSource).bPlaying);
}

// Shutdown drops the device and the second Init gets no new one. The channel table still has its
// sixteen entries, a played sound finishes at once, and Update has to cope without a device.
TEST_F(SoundPlayer, NoDeviceMeansNothingPlays)
{
    Player().Shutdown();
    Player().Init();
    EXPECT_EQ(Player().GetChannelCount(), 16u);
    QimPtr<SoundInstance> s = Sound("Misc/fuse");
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    Player().Update();
}

}  // namespace
