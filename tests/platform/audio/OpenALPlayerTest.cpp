// The sound player on OpenAL Soft's wave-file back end (never a real device): files read by
// libsndfile report their duration and finish after their end, mono files upload as mono, the
// sound reaches the output file, music plays from a CAF file under another name, and the
// reader converts other rates.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/app/GameModule.h"
#include "game/framework/DeviceInfo.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/audio/TrackMan.h"
#include "game/world/audio/XAudioMan.h"
#include "platform/OpenALAudioDevice.h"
#include "platform/SndFileAudioFile.h"
#include "src/app/AppModule.h"
#include "tests/support/TestEngine.h"
#include "tools/SfxGen.h"

namespace {

std::string TempFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/qim_audio_XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return folder;
}

// OpenAL Soft reads its configuration once: the wave writer into a file of this process.
const std::string& WaveFile()
{
    static const std::string file = [] {
        const std::string folder = TempFolder();
        const std::string conf = folder + "/alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << folder << "/out.wav\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        return folder + "/out.wav";
    }();
    return file;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<int16_t> Tone(uint32_t rate, uint32_t channels, uint32_t ms, double hz)
{
    SfxSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    spec.ms = ms;
    spec.wave = "tone";
    spec.hz = hz;
    return SynthesiseSfx(spec);
}

class OpenALPlayer : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
    }
    void SetUp() override
    {
        WaveFile();
        EngineTest::SetUp();
        SetResourceFolderPrefix((TempFolder() + "/").c_str());
        Player().Shutdown();
        Player().SetDevice(CreateOpenALAudioDevice());
        XAudioMan::GetInstance()->Init(false, false, false);
    }
    void TearDown() override
    {
        Player().Shutdown();
        EngineTest::TearDown();
    }
    static OpenALSoundPlayer& Player() { return *OpenALSoundPlayer::GetInstance(); }
    // Pumps the player every 5 ms until the sound finishes or the time is up.
    static void PlayOut(SoundInstance* pSound, std::chrono::milliseconds limit)
    {
        const auto start = std::chrono::steady_clock::now();
        while (pSound->IsPlaying() && std::chrono::steady_clock::now() - start < limit) {
            Player().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(OpenALPlayer, AFileReportsItsDurationAndFinishesAfterItsEnd)
{
    WriteFile(TempFolder() + "/Audio/Misc/beep.wav", EncodeWav(Tone(44100, 1, 300, 440.0), 1, 44100));
    // Timed from before the start: on a loaded machine the checks below can take a while.
    const auto started = std::chrono::steady_clock::now();
    QimPtr<SoundInstance> beep = XAudioMan::GetInstance()->PlaySound(0, "Misc/beep");
    ASSERT_TRUE(beep->IsPlaying());
    EXPECT_EQ(beep->GetDuration(), 300u);
    EXPECT_EQ(Player().GetChannel(1).uFormat, uint32_t(kAudioFormatMono16));
    PlayOut(beep, std::chrono::milliseconds(20000));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_FALSE(beep->IsPlaying());
    EXPECT_GE(took.count(), 290);
    EXPECT_FALSE(Player().GetChannel(1).bActive);
}

TEST_F(OpenALPlayer, MusicFromCafDataUnderAnotherNameIsStereoAndLoops)
{
    WriteFile(TempFolder() + "/Audio/Music/england.m4a", EncodeCaf(Tone(44100, 2, 100, 330.0), 2, 44100));
    MusicTrackStudio* track = XAudioMan::GetInstance()->GetMusicTrack();
    track->SetName("England", "m4a");
    XAudioMan::GetInstance()->PlayMusicTrack(track);
    EXPECT_TRUE(Player().GetChannel(0).bActive);
    EXPECT_EQ(Player().GetChannel(0).uFormat, uint32_t(kAudioFormatStereo16));
    for (int i = 0; i < 60; ++i) {
        Player().Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Three times its length later it still plays.
    EXPECT_TRUE(Player().GetChannel(0).bActive);
    XAudioMan::GetInstance()->StopMusicTrack(track);
    EXPECT_FALSE(Player().GetChannel(0).bActive);
}

TEST_F(OpenALPlayer, TheWaveOutputHoldsTheTone)
{
    WriteFile(TempFolder() + "/Audio/Misc/tone.wav", EncodeWav(Tone(44100, 1, 400, 1000.0), 1, 44100));
    QimPtr<SoundInstance> tone = XAudioMan::GetInstance()->PlaySound(0, "Misc/tone");
    PlayOut(tone, std::chrono::milliseconds(20000));
    Player().Shutdown();  // closes the device, which completes the output file

    // The output is 32-bit float, which the reader scales to 16 bits itself.
    std::unique_ptr<AudioFile> out = OpenSndFile(WaveFile().c_str());
    ASSERT_TRUE(out);
    std::vector<int16_t> samples(size_t(out->GetFileFrames()) * out->GetChannels());
    const uint32_t frames = out->Read(samples.data(), uint32_t(out->GetFileFrames()));
    ASSERT_GT(frames, 0u);
    // A 1 kHz tone of 0.4 s rises through zero 400 times; the rest of the output is silence.
    uint32_t crossings = 0, loud = 0;
    const uint32_t channels = out->GetChannels();
    for (uint32_t i = 1; i < frames; ++i) {
        const int16_t a = samples[(i - 1) * channels], b = samples[i * channels];
        if (std::abs(b) > 1000) ++loud;
        if (a < 0 && b >= 0) ++crossings;
    }
    EXPECT_GT(loud, out->GetFileRate() / 10);
    EXPECT_NEAR(double(crossings), 400.0, 100.0);
}

// Speech sample 0 of bank 15 plays from the built game folder under the name the sample-name
// table makes: "Speech/Rasta/amazing", the file "Audio/Speech/Rasta/amazing.wav".
TEST_F(OpenALPlayer, ABuiltSpeechLinePlaysByItsSampleName)
{
    SetResourceFolderPrefix(QIM_CONTENT_DIR "/");
    const char* name = BaseSound::GetSampleName(15, 0);
    ASSERT_STREQ(name, "Speech/Rasta/amazing");
    QimPtr<SoundInstance> line = XAudioMan::GetInstance()->PlaySound(0, name);
    ASSERT_TRUE(line && line->IsPlaying());
    // 30,123 frames at 22,050 Hz (read apart from the build's tools).
    EXPECT_EQ(line->GetDuration(), 1366u);
    line->Stop();
    SetResourceFolderPrefix((TempFolder() + "/").c_str());
}

TEST(SndFileReader, OtherRatesAreConvertedTo44100)
{
    // A 22,050 Hz ramp: every output frame between two source frames is their mean.
    std::vector<int16_t> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i * 10);
    const std::vector<uint8_t> bytes = EncodeWav(ramp, 1, 22050);
    std::unique_ptr<AudioFile> f = OpenSndFileInMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetFileRate(), 22050u);
    EXPECT_EQ(f->GetFileFrames(), 1000u);
    std::vector<int16_t> out(3000);
    uint32_t n = 0;
    for (uint32_t got; (got = f->Read(out.data() + n, 7)) > 0;) n += got;
    ASSERT_EQ(n, 2000u);
    for (uint32_t i = 0; i + 1 < n; ++i) ASSERT_EQ(out[i], int16_t(i * 5)) << i;
    EXPECT_EQ(out[1999], 9990);  // the last source frame, with nothing after it
    ASSERT_TRUE(f->Rewind());
    EXPECT_EQ(f->Read(out.data(), 4), 4u);
    EXPECT_EQ(out[3], 15);
    // Bytes that are no sound file open as nothing.
    const uint8_t junk[] = "RIFF\x04\x00\x00\x00WAVE";
    EXPECT_FALSE(OpenSndFileInMemory(junk, sizeof(junk)));
    EXPECT_FALSE(OpenSndFile("/nonexistent/file.wav"));
}

}  // namespace
