// The logic thread pumps the player and starts and stops sounds while the main thread
// delivers interruptions and the shell pauses and resumes: every operation holds the
// player's lock (this test also runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/framework/DeviceInfo.h"
#include "game/world/audio/AudioSession.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/audio/XAudioMan.h"
#include "tests/game/audio/FakeAudioDevice.h"

// One thread pumps the player, starts music and effects and flips the effects switch, while a
// second one sends interruptions, pauses and resumes. They meet only in the player's channel
// table, so a step taken without its lock would show as a data race. The second thread ends with
// an interruption end and a resume and only then sets the flag, so the music must be active and
// not held once both are done.
TEST(SoundPlayerThreads, InterruptionsAndPausesBesideTheStreamingPump)
{
    SetResourceFolderPrefix("/res/");
    OpenALSoundPlayer& player = *OpenALSoundPlayer::GetInstance();
    player.Shutdown();
    auto device = std::make_unique<FakeAudioDevice>();
    FakeAudioDevice* fake = device.get();
    fake->m_files["/res/Audio/Music/a.caf"] = {2, 44100, 20000};
    fake->m_files["/res/Audio/Misc/fuse.wav"] = {1, 22050, 5000};
    player.SetDevice(std::move(device));
    player.Init();
    InitAudioSession(&XAudioMan::OnInterruption, nullptr);

    std::atomic<bool> done{false};
    std::thread main([&] {
        for (int i = 0; i < 300; ++i) {
            InterruptAudioSession(i % 2 == 0 ? kAudioInterruptionBegin : kAudioInterruptionEnd);
            if (i % 3 == 0) player.PauseAll();
            if (i % 3 == 1) player.ResumeAll();
        }
        InterruptAudioSession(kAudioInterruptionEnd);
        player.ResumeAll();
        done = true;
    });
    int pumps = 0;
    // Runs until the other thread is done, but for at least 300 pumps, so both sides do real work.
    while (!done || pumps < 300) {
        if (pumps % 20 == 0) player.PlayFile("/res/Audio/Music/a.caf", nullptr, true);
        if (pumps % 7 == 0) player.PlayFile("/res/Audio/Misc/fuse.wav", nullptr, false);
        // Switches effects off at pumps 0, 100, 200 and on at 50, 150, 250.
        if (pumps % 50 == 0) SetOpenALSoundPlayerSfxEnabled(pumps % 100 != 0);
        player.Update();
        player.GetChannel(0);
        ++pumps;
    }
    main.join();
    SetOpenALSoundPlayerSfxEnabled(true);
    EXPECT_TRUE(player.GetChannel(0).bActive);
    EXPECT_FALSE(player.GetChannel(0).bHeld);
    player.Shutdown();
    InitAudioSession(nullptr, nullptr);
}
