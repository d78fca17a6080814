// The sound back end: streams every sound, effect or music, from its file into a device
// source, one file per channel with three rotating buffers each. Channel 0 is the music
// channel: music always plays there and effects never do. Sound instances own the channels
// they play on and hear from the player how long their file lasts and when it has finished.
// Every operation takes the player's lock: the audio-session interruption and the shell pause
// and resume it from another thread while the logic thread pumps it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "game/world/audio/AudioDevice.h"

class SoundInstance;

struct SoundChannel {
    static constexpr uint32_t kBufferCount = 3;
    static constexpr uint32_t kPcmBytes = 32768;
    static constexpr uint32_t kPathBytes = 1024;

    bool bActive = false;
    bool bHeld = false;  // paused; on the music channel also while music is off
    std::unique_ptr<AudioFile> pFile;
    uint32_t uSource = 0;
    uint32_t auBuffers[kBufferCount] = {};
    int16_t* apPcm[kBufferCount] = {};  // kPcmBytes each, for the player's whole life
    uint32_t uNextBuffer = 2;
    bool bLoop = false;
    SoundInstance* pOwner = nullptr;  // no reference: an instance stops its channel before it ends
    uint32_t uFormat = 0;
    uint32_t uRate = kAudioOutputRate;
    bool bMusic = false;
    uint32_t uChannelsPerFrame = 1;
    char szPath[kPathBytes] = {};
};

class OpenALSoundPlayer {
public:
    static constexpr uint32_t kMaxChannels = 16;
    static constexpr uint32_t kSmallDeviceChannels = 8;
    static constexpr uint32_t kReadBytes = 16384 * 2;
    static constexpr uint32_t kMinUploadBytes = 4096;

    // The one player, made on first use.
    static OpenALSoundPlayer* GetInstance();
    virtual ~OpenALSoundPlayer();

    // The device the next Init opens (the platform's, or a test's); without one the player
    // opens no channel and every sound finishes at once.
    void SetDevice(std::unique_ptr<AudioDevice> pDevice);
    // The reader of sound files; without one the device's reads them.
    void SetFileReader(std::unique_ptr<AudioFileReader> pReader);
    void Init();
    // Closes the device, lets go of the file reader and forgets every channel (the owners
    // finish): the end of the process, and tests.
    void Shutdown();

    void Update();
    void PlayFile(const char* pPath, SoundInstance* pOwner, bool music);
    // The first active channel of the owner; none for no owner.
    void StopOwner(SoundInstance* pOwner);
    // The music channel, whatever plays there.
    void StopMusic();
    void PauseAll();
    void ResumeAll();
    void DeactivateAudio();
    void ReactivateAudio();

    // A file takes a channel only with frames, a rate, and one or two channels (the two upload
    // formats).
    static bool IsPlayable(const AudioFile& file);
    // The file's own length in whole milliseconds from its frames and rate; 0 without a file
    // or with rate 0.
    static uint32_t GetDuration(const AudioFile* pFile);
    // The length of the file at the path, read once through the reader (or the device) and
    // remembered; the same whether the device is open, effects are on or channels are free.
    uint32_t GetFileDuration(const char* pPath);

    // Applies the music flag: every music channel is held while music is off.
    void ApplyMusicFlag();
    void StopEffects();

    uint32_t GetChannelCount() const { return m_uChannelCount; }
    // A copy of a channel's flags for the callers that report on it (no file, no buffers).
    struct ChannelView {
        bool bActive, bHeld, bLoop, bMusic;
        SoundInstance* pOwner;
        uint32_t uFormat, uSource, uChannelsPerFrame;
        char szPath[SoundChannel::kPathBytes];
    };
    ChannelView GetChannel(uint32_t i);

private:
    OpenALSoundPlayer();
    void OpenOnChannel(uint32_t i, const char* pPath, SoundInstance* pOwner);
    std::unique_ptr<AudioFile> OpenFile(const char* pPath);
    void StopChannel(SoundChannel& ch);
    void UpdateChannel(uint32_t i);
    // Closes the channel's file and tells its owner, who is then forgotten.
    void Finish(SoundChannel& ch);

    std::recursive_mutex m_lock;
    std::unique_ptr<AudioDevice> m_pDevice;
    std::unique_ptr<AudioFileReader> m_pReader;
    // The lengths read so far by path, forgotten with the reader and the device.
    std::map<std::string, uint32_t, std::less<>> m_Durations;  // looked up by the path as it is given
    bool m_bOpen = false;
    SoundChannel m_aChannels[kMaxChannels];
    uint32_t m_uChannelCount = 0;
};

void SetOpenALSoundPlayerMusicFlag(bool on);
void SetOpenALSoundPlayerMusicEnabled(bool on);
void SetOpenALSoundPlayerSfxEnabled(bool on);
bool GetOpenALSoundPlayerMusicFlag();
bool GetOpenALSoundPlayerSfxEnabled();
