// The few device and file operations the sound player needs, as an interface of ours: the
// platform layer implements them on OpenAL and libsndfile, and tests replace them whole.
#pragma once
#include <cstdint>
#include <memory>

// Sample formats of an upload (the values OpenAL gives them).
constexpr uint32_t kAudioFormatMono16 = 0x1101;
constexpr uint32_t kAudioFormatStereo16 = 0x1103;
constexpr uint32_t kAudioOutputRate = 44100;

// An open sound file, read as interleaved signed 16-bit frames at 44.1 kHz whatever the
// file's own rate.
class AudioFile {
public:
    virtual ~AudioFile() = default;
    virtual uint32_t GetChannels() const = 0;
    // The file's own rate and length in its own frames.
    virtual uint32_t GetFileRate() const = 0;
    virtual uint64_t GetFileFrames() const = 0;
    // Up to frames frames into pFrames (frames x channels samples); the count read, 0 at the end.
    virtual uint32_t Read(int16_t* pFrames, uint32_t frames) = 0;
    // Back to frame 0; false when the file cannot seek.
    virtual bool Rewind() = 0;
};

// Opens sound files: the platform's reader works with or without an output device.
class AudioFileReader {
public:
    virtual ~AudioFileReader() = default;
    // The file at the path, opened by its content (not its name); null when it cannot be read.
    virtual std::unique_ptr<AudioFile> OpenFile(const char* pPath) = 0;
};

// One output device with its context, its sources and their queued buffers, and a reader of
// files. Errors are read and cleared after each call and otherwise ignored, as the player
// expects.
class AudioDevice : public AudioFileReader {
public:
    // Opens the default device and makes a context on it current; false when there is none.
    virtual bool Open() = 0;
    virtual uint32_t CreateSource() = 0;
    virtual void CreateBuffers(uint32_t count, uint32_t* pIds) = 0;
    virtual void SetGain(uint32_t source, float gain) = 0;
    virtual void SetPitch(uint32_t source, float pitch) = 0;
    virtual uint32_t GetProcessed(uint32_t source) = 0;
    virtual uint32_t GetQueued(uint32_t source) = 0;
    virtual bool IsStopped(uint32_t source) = 0;
    // Takes the oldest processed buffer off the source's queue (nothing when none is).
    virtual void UnqueueOne(uint32_t source) = 0;
    // Copies bytes of PCM into the buffer.
    virtual void Upload(uint32_t buffer, uint32_t format, const void* pData, uint32_t bytes, uint32_t rate) = 0;
    virtual void Queue(uint32_t source, uint32_t buffer) = 0;
    virtual void Play(uint32_t source) = 0;
    virtual void Stop(uint32_t source) = 0;
    // Makes no context current, and the player's context current again.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};
