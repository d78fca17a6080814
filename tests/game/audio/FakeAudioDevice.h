// A sound device for tests, with no sound and no clock of its own: sources play their queued
// buffers only when the test advances them, and files are made from a table of paths. Every
// upload and opened path is logged.
#pragma once
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/audio/AudioDevice.h"

struct FakeSoundFile {
    uint32_t uChannels = 1;
    uint32_t uRate = 44100;
    uint64_t uFrames = 44100;
    bool bEmptyAfterRewind = false;  // gives nothing once it went back to its start
};

class FakeAudioFile : public AudioFile {
public:
    explicit FakeAudioFile(const FakeSoundFile& spec) : m_spec(spec) {}
    uint32_t GetChannels() const override { return m_spec.uChannels; }
    uint32_t GetFileRate() const override { return m_spec.uRate; }
    uint64_t GetFileFrames() const override { return m_spec.uFrames; }
    uint32_t Read(int16_t* pFrames, uint32_t frames) override
    {
        // The frames at 44.1 kHz, each sample its frame number (mod 32768).
        const uint64_t total = m_bEmpty ? 0 : m_spec.uFrames * 44100 / m_spec.uRate;
        const uint32_t n = uint32_t(std::min<uint64_t>(frames, total - std::min(total, m_uAt)));
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t c = 0; c < m_spec.uChannels; ++c)
                pFrames[i * m_spec.uChannels + c] = int16_t((m_uAt + i) & 0x7FFF);
        m_uAt += n;
        return n;
    }
    bool Rewind() override
    {
        m_uAt = 0;
        m_bEmpty = m_spec.bEmptyAfterRewind;
        return true;
    }

private:
    FakeSoundFile m_spec;
    uint64_t m_uAt = 0;
    bool m_bEmpty = false;
};

class FakeAudioDevice : public AudioDevice {
public:
    struct UploadRecord {
        uint32_t uBuffer, uFormat, uBytes, uRate;
        int16_t firstSample, lastSample;
    };
    struct Source {
        std::deque<uint32_t> queue;  // buffer ids, oldest first
        uint32_t uProcessed = 0;     // the first uProcessed of the queue have been played
        bool bPlaying = false;
        float fGain = 0.0f;
        uint32_t uPlays = 0;
    };

    bool Open() override { return m_bCanOpen; }
    uint32_t CreateSource() override
    {
        m_sources.emplace_back();
        return uint32_t(m_sources.size());
    }
    void CreateBuffers(uint32_t count, uint32_t* pIds) override
    {
        for (uint32_t i = 0; i < count; ++i) pIds[i] = 1000 + m_uBuffers++;
    }
    void SetGain(uint32_t source, float gain) override { At(source).fGain = gain; }
    void SetPitch(uint32_t, float) override {}
    uint32_t GetProcessed(uint32_t source) override { return At(source).uProcessed; }
    uint32_t GetQueued(uint32_t source) override { return uint32_t(At(source).queue.size()); }
    bool IsStopped(uint32_t source) override { return !At(source).bPlaying; }
    void UnqueueOne(uint32_t source) override
    {
        Source& s = At(source);
        if (s.uProcessed == 0) return;
        s.queue.pop_front();
        --s.uProcessed;
    }
    void Upload(uint32_t buffer, uint32_t format, const void* pData, uint32_t bytes, uint32_t rate) override
    {
        const int16_t* samples = static_cast<const int16_t*>(pData);
        m_uploads.push_back({buffer, format, bytes, rate, samples[0], samples[bytes / 2 - 1]});
    }
    void Queue(uint32_t source, uint32_t buffer) override { At(source).queue.push_back(buffer); }
    void Play(uint32_t source) override
    {
        Source& s = At(source);
        s.bPlaying = true;
        ++s.uPlays;
    }
    void Stop(uint32_t source) override
    {
        Source& s = At(source);
        s.bPlaying = false;
        s.uProcessed = uint32_t(s.queue.size());
    }
    void Suspend() override { m_bCurrent = false; }
    void Resume() override { m_bCurrent = true; }
    std::unique_ptr<AudioFile> OpenFile(const char* pPath) override
    {
        m_opened.push_back(pPath);
        auto it = m_files.find(pPath);
        if (it == m_files.end()) return nullptr;
        return std::make_unique<FakeAudioFile>(it->second);
    }

    // Every playing source plays one more of its queued buffers; one that has played its
    // whole queue stops.
    void PlayOneBuffer()
    {
        for (Source& s : m_sources) {
            if (!s.bPlaying) continue;
            if (s.uProcessed < s.queue.size()) ++s.uProcessed;
            if (s.uProcessed == s.queue.size()) s.bPlaying = false;
        }
    }
    Source& At(uint32_t source) { return m_sources.at(source - 1); }

    bool m_bCanOpen = true;
    bool m_bCurrent = true;
    uint32_t m_uBuffers = 0;
    std::vector<Source> m_sources;
    std::vector<UploadRecord> m_uploads;
    std::vector<std::string> m_opened;
    std::map<std::string, FakeSoundFile> m_files;
};
