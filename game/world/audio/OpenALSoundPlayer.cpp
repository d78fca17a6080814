/*
 * Streams sound files through a fixed set of channels, each with one source and a ring of buffers.
 * Channel 0 is for music, the others for effects. PlayFile only opens a file on a channel; Update,
 * called repeatedly, reads it piece by piece, queues the pieces and starts the source. When a
 * channel ends or is stopped, Finish frees it and tells its owner. Public calls that touch
 * channels take one recursive lock, so an owner told under it may call the player again on the
 * same thread. Init must follow SetDevice before anything can be heard.
 */
#include "game/world/audio/OpenALSoundPlayer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/match/MiscLogicData.h"
#include "game/world/audio/AudioSession.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/audio/XAudioMan.h"
#include "src/core/object/QimDebug.h"

namespace {

constexpr uint32_t kMusicChannel = 0;
// Flag numbers passed to SoundInstance::TestFlag and SetFlag.
constexpr uint32_t kLoopingFlag = 8;
constexpr uint32_t kPlayingFlag = 9;

// Written by the options and the game flow, read by the player under its lock and by the
// interruption listener on the main thread.
std::atomic<bool> s_bMusicEnabled{true};
std::atomic<bool> s_bSfxEnabled{true};

// The profile's music switch; on when there is no profile yet.
bool ProfileMusicOn()
{
    const SaveGameData* save = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    return !save || save->GetbMusic();
}

void TellFinished(SoundInstance* pOwner)
{
    if (pOwner) pOwner->OnFinished();
}

}  // namespace

OpenALSoundPlayer* OpenALSoundPlayer::GetInstance()
{
    static OpenALSoundPlayer* s_pPlayer = new OpenALSoundPlayer;  // never destroyed
    return s_pPlayer;
}

OpenALSoundPlayer::OpenALSoundPlayer()
{
    // Allocated once for the player's life, so streaming needs no allocation for samples. The size
    // is in bytes and a sample takes two, hence the halving; the trailing parentheses zero the
    // memory.
    for (SoundChannel& ch : m_aChannels)
        for (int16_t*& pcm : ch.apPcm) pcm = new int16_t[SoundChannel::kPcmBytes / 2]();
}

OpenALSoundPlayer::~OpenALSoundPlayer()
{
    for (SoundChannel& ch : m_aChannels)
        for (int16_t* pcm : ch.apPcm) delete[] pcm;
}

// The new device counts as closed until Init opens it and makes its sources. Cached durations go
// because they may have been read through the old device.
void OpenALSoundPlayer::SetDevice(std::unique_ptr<AudioDevice> pDevice)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_pDevice = std::move(pDevice);
    m_bOpen = false;
    m_Durations.clear();
}

void OpenALSoundPlayer::SetFileReader(std::unique_ptr<AudioFileReader> pReader)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_pReader = std::move(pReader);
    m_Durations.clear();
}

// The channel count is set even when no device opens; m_bOpen is what keeps PlayFile and Update
// away from the device then.
void OpenALSoundPlayer::Init()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_uChannelCount = GetDeviceType() <= 3 ? kSmallDeviceChannels : kMaxChannels;
    m_bOpen = m_pDevice && m_pDevice->Open();
    if (m_bOpen) {
        for (uint32_t i = 0; i < m_uChannelCount; ++i) {
            SoundChannel& ch = m_aChannels[i];
            ch.uSource = m_pDevice->CreateSource();
            m_pDevice->SetPitch(ch.uSource, 1.0f);
            m_pDevice->SetGain(ch.uSource, 1.0f);
            m_pDevice->CreateBuffers(SoundChannel::kBufferCount, ch.auBuffers);
        }
    }
    ApplyMusicFlag();
}

// Channels are stopped while the device still exists, since StopChannel calls it, and their owners
// are told as usual. With the count at 0, later calls find no channels until Init runs again.
void OpenALSoundPlayer::Shutdown()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (uint32_t i = 0; i < m_uChannelCount; ++i) {
        SoundChannel& ch = m_aChannels[i];
        if (ch.bActive) StopChannel(ch);
        ch.bHeld = ch.bMusic = ch.bLoop = false;
        ch.uNextBuffer = 2;
        ch.uSource = 0;
        std::memset(ch.auBuffers, 0, sizeof(ch.auBuffers));
    }
    m_pDevice.reset();
    m_pReader.reset();
    m_Durations.clear();
    m_bOpen = false;
    m_uChannelCount = 0;
}

// Touches only channels marked as music. Music opened later gets the same hold from OpenOnChannel,
// so the flag works in either order.
void OpenALSoundPlayer::ApplyMusicFlag()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (uint32_t i = 0; i < m_uChannelCount; ++i)
        if (m_aChannels[i].bMusic) m_aChannels[i].bHeld = !s_bMusicEnabled;
}

// The channel is freed and its owner cleared before the owner is told, so a callback that starts a
// new sound finds the channel available and is not undone by this call.
void OpenALSoundPlayer::Finish(SoundChannel& ch)
{
    ch.pFile.reset();
    ch.bActive = false;
    SoundInstance* owner = ch.pOwner;
    ch.pOwner = nullptr;
    TellFinished(owner);
}

void OpenALSoundPlayer::StopChannel(SoundChannel& ch)
{
    if (m_bOpen) m_pDevice->Stop(ch.uSource);
    Finish(ch);
}

// A reader set through SetFileReader takes precedence over the device. It also lets durations be
// read when there is no device at all.
std::unique_ptr<AudioFile> OpenALSoundPlayer::OpenFile(const char* pPath)
{
    AudioFileReader* reader = m_pReader ? m_pReader.get() : m_pDevice.get();
    return reader ? reader->OpenFile(pPath) : nullptr;
}

// The length is converted to output frames, then to milliseconds: 11025 frames at 22050 Hz become
// 22050 output frames, which is 500 ms. A missing file or a rate of 0 gives 0, and a length too
// big for 32 bits gives the largest value.
uint32_t OpenALSoundPlayer::GetDuration(const AudioFile* pFile)
{
    if (!pFile || pFile->GetFileRate() == 0) return 0;
    const double frames = double(pFile->GetFileFrames()) * (double(kAudioOutputRate) / pFile->GetFileRate());
    const double ms = frames / kAudioOutputRate * 1000.0;
    return ms < 4294967295.0 ? uint32_t(ms) : UINT32_MAX;
}

uint32_t OpenALSoundPlayer::GetFileDuration(const char* pPath)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A known sound's duration is found without making a string of its path.
    const std::string_view path = pPath ? pPath : "";
    auto known = m_Durations.find(path);
    if (known == m_Durations.end()) {
        const std::string name(path);
        const std::unique_ptr<AudioFile> file = OpenFile(name.c_str());
        // A file that cannot be opened is stored as 0 as well, so it is not tried again until the
        // cache is cleared.
        known = m_Durations.emplace(name, GetDuration(file.get())).first;
    }
    return known->second;
}

// A sound that cannot start is reported finished at once, whether for want of a device, a free
// channel or a readable file, so its owner is not left waiting.
void OpenALSoundPlayer::PlayFile(const char* pPath, SoundInstance* pOwner, bool music)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_uChannelCount == 0 || !m_bOpen) {
        TellFinished(pOwner);
        return;
    }
    if (music) {
        // New music replaces whatever plays on the music channel, and only that.
        SoundChannel& ch = m_aChannels[kMusicChannel];
        ch.bMusic = true;
        if (ch.bActive) StopChannel(ch);
        OpenOnChannel(kMusicChannel, pPath, pOwner);
        return;
    }
    if (s_bSfxEnabled) {
        for (uint32_t i = 1; i < m_uChannelCount; ++i) {
            if (m_aChannels[i].bActive) continue;
            // Set before opening, so that if the file is refused the owner's OnFinished comes
            // after the flag and not before it.
            if (pOwner) pOwner->SetFlag(kPlayingFlag, true);
            OpenOnChannel(i, pPath, pOwner);
            return;
        }
    }
    TellFinished(pOwner);
}

// The file is opened and checked before the channel is touched, so a refused file leaves the
// channel free. Nothing is queued here: the first UpdateChannel does that and starts the source.
void OpenALSoundPlayer::OpenOnChannel(uint32_t i, const char* pPath, SoundInstance* pOwner)
{
    std::unique_ptr<AudioFile> file = OpenFile(pPath);
    if (!file || !IsPlayable(*file)) {
        TellFinished(pOwner);
        return;
    }
    SoundChannel& ch = m_aChannels[i];
    ch.bHeld = ch.bMusic && !s_bMusicEnabled;
    ch.uNextBuffer = 0;
    ch.pFile = std::move(file);
    ch.bActive = true;
    ch.pOwner = pOwner;
    ch.uRate = kAudioOutputRate;
    ch.uChannelsPerFrame = ch.pFile->GetChannels();
    std::snprintf(ch.szPath, sizeof(ch.szPath), "%s", pPath);
    // Music loops whatever its owner's flag says; an effect loops only when its owner asks for it.
    ch.bLoop = i == kMusicChannel || (pOwner && pOwner->TestFlag(kLoopingFlag));
    ch.uFormat = ch.uChannelsPerFrame == 2 ? kAudioFormatStereo16 : kAudioFormatMono16;
    m_pDevice->SetGain(ch.uSource, pOwner ? std::clamp(pOwner->GetVolume(), 0.0f, 1.0f) : 1.0f);
    if (pOwner) pOwner->SetDuration(GetDuration(ch.pFile.get()));
}

bool OpenALSoundPlayer::IsPlayable(const AudioFile& file)
{
    return file.GetFileRate() != 0 && file.GetFileFrames() != 0 && file.GetChannels() >= 1 && file.GetChannels() <= 2;
}

void OpenALSoundPlayer::Update()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_bOpen) return;
    for (uint32_t i = 0; i < m_uChannelCount; ++i) UpdateChannel(i);
}

// Adds at most one buffer per call. It takes played buffers off the queue, reads the next piece
// and queues it; at the file's end it goes back to the start for a loop, or waits for the queue to
// run out.
void OpenALSoundPlayer::UpdateChannel(uint32_t i)
{
    SoundChannel& ch = m_aChannels[i];
    if (!ch.bActive) return;
    if (i == kMusicChannel) {
        // Music gives way to the player's own music: it is held as soon as that plays, and
        // released only when that is silent and the profile has music on.
        if (!ch.bHeld && IsIPodMusicPlaying()) {
            ch.bHeld = true;
            return;
        }
        if (ch.bHeld) {
            if (!ProfileMusicOn() || IsIPodMusicPlaying()) return;
            ch.bHeld = false;
        }
    }
    AudioDevice& device = *m_pDevice;
    bool rewound = false;
    for (;;) {
        // Trying once per buffer is enough to empty the queue of played ones, as UnqueueOne does
        // nothing when none is left.
        if (device.GetProcessed(ch.uSource) >= 1)
            for (uint32_t n = 0; n < SoundChannel::kBufferCount; ++n) device.UnqueueOne(ch.uSource);
        const uint32_t queued = device.GetQueued(ch.uSource);
        // With two queued a third is added; with three there is nothing to do. The buffer about to
        // be filled must not still be in the queue.
        if (queued > 2) return;

        int16_t* pcm = ch.apPcm[ch.uNextBuffer];
        std::memset(pcm, 0, kMinUploadBytes);
        // The byte budget is divided by 2 for the sample size and then by the channels, so a
        // stereo file is asked for half as many frames as a mono one.
        const uint32_t frames = ch.pFile->Read(pcm, kReadBytes / 2 / ch.uChannelsPerFrame);
        if (frames > 0) {
            // A short last read still uploads a whole minimum block, the rest silence.
            const uint32_t bytes = std::max(frames * ch.uChannelsPerFrame * 2, kMinUploadBytes);
            const uint32_t buffer = ch.auBuffers[ch.uNextBuffer];
            device.Upload(buffer, ch.uFormat, pcm, bytes, ch.uRate);
            device.Queue(ch.uSource, buffer);
            // An empty queue means the source has not started or has run dry, so it needs a new
            // Play. Otherwise it carries on into the new buffer by itself.
            if (queued == 0) device.Play(ch.uSource);
            ch.uNextBuffer = (ch.uNextBuffer + 1) % SoundChannel::kBufferCount;
            return;
        }
        if (ch.bLoop) {
            // A file that gives nothing after going back to its start would loop here for
            // ever: it is closed instead.
            if (rewound || !ch.pFile->Rewind()) {
                device.Stop(ch.uSource);
                Finish(ch);
                return;
            }
            rewound = true;
            continue;
        }
        // The file is at its end, but queued buffers may still be sounding; finishing before the
        // source stops would cut off the tail and tell the owner too early.
        if (device.IsStopped(ch.uSource)) Finish(ch);
        return;
    }
}

void OpenALSoundPlayer::StopOwner(SoundInstance* pOwner)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Only an owner's own channel: music and fire-and-forget effects have none.
    if (!pOwner) return;
    for (uint32_t i = 0; i < m_uChannelCount; ++i) {
        SoundChannel& ch = m_aChannels[i];
        if (ch.bActive && ch.pOwner == pOwner) {
            StopChannel(ch);
            return;
        }
    }
}

void OpenALSoundPlayer::StopMusic()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_uChannelCount > 0 && m_aChannels[kMusicChannel].bActive) StopChannel(m_aChannels[kMusicChannel]);
}

void OpenALSoundPlayer::PauseAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (uint32_t i = 0; i < m_uChannelCount; ++i) {
        SoundChannel& ch = m_aChannels[i];
        // A channel already held is left as it is.
        if (!ch.bActive || ch.bHeld) continue;
        ch.bHeld = true;
        if (m_bOpen) m_pDevice->Stop(ch.uSource);
    }
}

// Only lifts the hold; the source is started again by UpdateChannel when it next finds the queue
// empty. Music stays held while the volume is 0.
void OpenALSoundPlayer::ResumeAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (uint32_t i = 0; i < m_uChannelCount; ++i) {
        SoundChannel& ch = m_aChannels[i];
        if (!ch.bActive || !ch.bHeld) continue;
        if (i == kMusicChannel && XAudioMan::GetCurrentVolume() == 0.0f) continue;
        ch.bHeld = false;
    }
}

void OpenALSoundPlayer::DeactivateAudio()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_bOpen) return;
    for (uint32_t i = 0; i < m_uChannelCount; ++i) {
        const uint32_t source = m_aChannels[i].uSource;
        // Stopping first marks the whole queue as processed, so the count read next covers every
        // buffer and the source is left empty.
        m_pDevice->Stop(source);
        const uint32_t processed = m_pDevice->GetProcessed(source);
        for (uint32_t n = 0; n < processed; ++n) m_pDevice->UnqueueOne(source);
    }
    m_pDevice->Suspend();
    SetAudioSessionActive(false);
}

void OpenALSoundPlayer::ReactivateAudio()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    SetAudioSessionActive(true);
    if (m_bOpen) m_pDevice->Resume();
}

// Starts at channel 1, so music plays on.
void OpenALSoundPlayer::StopEffects()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (uint32_t i = 1; i < m_uChannelCount; ++i)
        if (m_aChannels[i].bActive) StopChannel(m_aChannels[i]);
}

OpenALSoundPlayer::ChannelView OpenALSoundPlayer::GetChannel(uint32_t i)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // An index past the last channel shows the last one instead of reading outside the array.
    const SoundChannel& ch = m_aChannels[std::min(i, kMaxChannels - 1)];
    ChannelView view{ch.bActive, ch.bHeld, ch.bLoop, ch.bMusic, ch.pOwner, ch.uFormat, ch.uSource, ch.uChannelsPerFrame, {}};
    std::memcpy(view.szPath, ch.szPath, sizeof(view.szPath));
    return view;
}

// Changes the flag alone. SetOpenALSoundPlayerMusicEnabled also applies it to the channels and
// sets the volume.
void SetOpenALSoundPlayerMusicFlag(bool on) { s_bMusicEnabled = on; }

void SetOpenALSoundPlayerMusicEnabled(bool on)
{
    // Set first, because ApplyMusicFlag reads it to decide which channels to hold.
    s_bMusicEnabled = on;
    OpenALSoundPlayer::GetInstance()->ApplyMusicFlag();
    if (XAudioMan* audio = XAudioMan::GetInstance()) audio->SetVolume(on ? 1.0f : 0.0f);
}

void SetOpenALSoundPlayerSfxEnabled(bool on)
{
    WriteDebugOutputF("SetOpenALSoundPlayerSfxEnabled %d\n", on ? 1 : 0);
    // Effects are stopped only on the change from on to off; switching off again does nothing
    // more.
    if (!on && s_bSfxEnabled) OpenALSoundPlayer::GetInstance()->StopEffects();
    s_bSfxEnabled = on;
}

bool GetOpenALSoundPlayerMusicFlag() { return s_bMusicEnabled; }
bool GetOpenALSoundPlayerSfxEnabled() { return s_bSfxEnabled; }
