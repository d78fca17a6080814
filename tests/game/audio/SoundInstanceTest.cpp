// Sound instances and their table: pause and resume, stopping an idle instance, the
// seventeenth instance, the pan clamp, and the music track's file path.
#include <gtest/gtest.h>

#include "game/world/audio/SoundInstanceList.h"
#include "game/world/audio/TrackMan.h"
#include "tests/game/audio/AudioTest.h"

namespace {

using SoundInstances = AudioTest;

TEST_F(SoundInstances, PauseKeepsTheLoopingOnesAndResumePlaysThemFromTheStart)
{
    AddSound("Misc/fuse");
    AddSound("Misc/jetpackloop1");
    AddSound("Misc/splash");
    QimPtr<SoundInstance> fuse = Sound("Misc/fuse", true);
    QimPtr<SoundInstance> jet = Sound("Misc/jetpackloop1", true);
    QimPtr<SoundInstance> splash = Sound("Misc/splash");
    for (SoundInstance* s : {fuse.get(), jet.get(), splash.get()}) s->Play();
    Pump(2);
    SoundInstanceList& list = *SoundInstanceList::GetInstance();
    list.SetPaused(true);
    for (SoundInstance* s : {fuse.get(), jet.get(), splash.get()}) EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(list.GetHeld(0), fuse.get());
    EXPECT_EQ(list.GetHeld(1), jet.get());
    EXPECT_EQ(list.GetHeld(2), nullptr);
    for (uint32_t i = 1; i < 4; ++i) EXPECT_FALSE(Player().GetChannel(i).bActive);
    // A second pause changes nothing.
    list.SetPaused(true);
    EXPECT_EQ(list.GetHeld(0), fuse.get());

    const size_t opened = Device().m_opened.size();
    list.SetPaused(false);
    EXPECT_TRUE(fuse->IsPlaying());
    EXPECT_TRUE(jet->IsPlaying());
    EXPECT_FALSE(splash->IsPlaying());
    // Opened anew: from the start of the file.
    ASSERT_EQ(Device().m_opened.size(), opened + 2);
    EXPECT_EQ(Device().m_opened[opened], "/res/Audio/Misc/fuse.wav");
    EXPECT_EQ(list.GetHeld(0), nullptr);
    fuse->Stop();
    jet->Stop();
}

TEST_F(SoundInstances, StopOfAnIdleInstanceFailsAndAPlayingOneFinishes)
{
    AddSound("Misc/fuse");
    QimPtr<SoundInstance> fuse = Sound("Misc/fuse");
    EXPECT_EQ(fuse->Stop(), HRESULT(0x80004005));
    fuse->Play();
    EXPECT_EQ(fuse->Stop(), S_OK);
    EXPECT_EQ(fuse->GetState(), 1u << 10);
    EXPECT_FALSE(Player().GetChannel(1).bActive);
}

TEST_F(SoundInstances, SixteenSlotsForFifteenEffectChannels)
{
    // Channel 0 is music's, so at most fifteen instances sound at once: the sixteenth finds no
    // channel, finishes and leaves its slot to the seventeenth, which then has none either.
    AddSound("Misc/fuse");
    std::vector<QimPtr<SoundInstance>> sounds;
    for (int i = 0; i < 17; ++i) {
        sounds.push_back(Sound("Misc/fuse", true));
        sounds.back()->Play();
    }
    EXPECT_EQ(Device().m_opened.size(), 15u);
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(sounds[i]->IsPlaying());
    for (int i : {15, 16}) {
        EXPECT_FALSE(sounds[i]->IsPlaying());
        EXPECT_TRUE(sounds[i]->TestFlag(SoundInstance::kFlagFinished));
    }
    SoundInstanceList& list = *SoundInstanceList::GetInstance();
    EXPECT_EQ(list.GetPlaying(15), nullptr);
    // A channel freed, the next one plays.
    sounds[3]->Stop();
    sounds[16]->Play();
    EXPECT_TRUE(sounds[16]->IsPlaying());
    EXPECT_EQ(list.GetPlaying(3), sounds[16].get());
    for (auto& s : sounds) s->Stop();
}

TEST_F(SoundInstances, PanIsClampedAndNothingElseIs)
{
    QimPtr<SoundInstance> s = Sound("Misc/fuse");
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{1.7f, 1.0f}, Case{-3.0f, -1.0f}, Case{0.25f, 0.25f}}) {
        s->SetPan(c.in);
        EXPECT_EQ(s->GetPan(), c.out);
    }
    s->SetVolume(2.5f);
    s->SetPitch(0.5f);
    EXPECT_EQ(s->GetVolume(), 2.5f);
    EXPECT_EQ(s->GetPitch(), 0.5f);
    // The record holds the placeholder bank and the name; volume 1 from the record.
    QimPtr<SoundInstance> named = Audio().CreateSound(0, "Misc/airstrike");
    EXPECT_STREQ(named->GetSoundData().szBank, kPlaceholderBankName);
    EXPECT_STREQ(named->GetSoundData().szName, "Misc/airstrike");
    EXPECT_EQ(named->GetVolume(), 1.0f);
}

TEST_F(SoundInstances, MusicTrackPathsAndTheCurrentTrackDestroyed)
{
    MusicTrackStudio* track = Audio().GetMusicTrack();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(Audio().GetMusicTrack(), track);
    track->SetName("SuddenDeath", nullptr);
    EXPECT_STREQ(track->GetPath(), "/res/Audio/Music/suddendeath.caf");
    track->SetName("England", "m4a");
    EXPECT_STREQ(track->GetPath(), "/res/Audio/Music/england.m4a");

    AddMusic("england.m4a", {2, 44100, 44100});
    Audio().PlayMusicTrack(track);
    EXPECT_STREQ(Player().GetChannel(0).szPath, "/res/Audio/Music/england.m4a");
    Audio().StopMusicTrack(track);
    EXPECT_FALSE(Player().GetChannel(0).bActive);

    // Destroying the current track leaves none current; the next request makes a new one.
    Audio().DestroyMusicTrack(track);
    EXPECT_EQ(g_pTrackMan->GetCurrent(), nullptr);
    EXPECT_NE(Audio().GetMusicTrack(), nullptr);
}

}  // namespace
