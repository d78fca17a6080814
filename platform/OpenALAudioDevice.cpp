/*
 * Puts one OpenAL device and its context behind the AudioDevice interface, either for real output
 * or for rendering on demand. Open has to succeed before sources and buffers are made. Their
 * OpenAL names serve directly as the caller's ids and are also kept in lists for the destructor to
 * free. AL calls act on the current context, which Suspend unbinds and Resume binds again.
 */
#include "platform/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <vector>

#include "platform/SndFileAudioFile.h"

namespace {

class OpenALAudioDevice : public AudioDevice {
public:
    explicit OpenALAudioDevice(bool loopback) : m_bLoopback(loopback) {}
    ~OpenALAudioDevice() override
    {
        // Suspend may have left no context current, and the AL calls below need one.
        if (m_pContext) {
            alcMakeContextCurrent(m_pContext);
            for (ALuint s : m_sources) {
                alSourceStop(s);
                // A buffer still attached to a source cannot be deleted. Setting buffer 0 on the
                // stopped source drops its whole queue.
                alSourcei(s, AL_BUFFER, 0);
            }
            if (!m_sources.empty()) alDeleteSources(ALsizei(m_sources.size()), m_sources.data());
            if (!m_buffers.empty()) alDeleteBuffers(ALsizei(m_buffers.size()), m_buffers.data());
            // The context is unbound before it is destroyed, and the device is closed last because
            // it cannot close while it has a context.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(m_pContext);
        }
        if (m_pDevice) alcCloseDevice(m_pDevice);
    }

    bool Open() override
    {
        if (m_pContext) return true;
        if (m_bLoopback) {
            // The loopback calls belong to an extension, so they are looked up at run time; if
            // either is absent, Open fails before a device exists.
            auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            m_pfnRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
            if (!open || !m_pfnRender) return false;
            m_pDevice = open(nullptr);
        } else {
            m_pDevice = alcOpenDevice(nullptr);
        }
        if (!m_pDevice) return false;
        // A loopback device has no hardware to take a format from, so the context is told one:
        // 16-bit stereo at kAudioOutputRate, as key and value pairs ended by 0.
        const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_SHORT_SOFT, ALC_FREQUENCY, ALCint(kAudioOutputRate), 0};
        m_pContext = alcCreateContext(m_pDevice, m_bLoopback ? loopbackAttributes : nullptr);
        if (!m_pContext) return false;
        alcMakeContextCurrent(m_pContext);
        return alcGetError(m_pDevice) == ALC_NO_ERROR;
    }

    uint32_t CreateSource() override
    {
        ALuint s = 0;
        alGenSources(1, &s);
        Clear();
        m_sources.push_back(s);
        return s;
    }
    void CreateBuffers(uint32_t count, uint32_t* pIds) override
    {
        // pIds must have room for count ids; each is recorded for the destructor as well.
        for (uint32_t i = 0; i < count; ++i) {
            ALuint b = 0;
            alGenBuffers(1, &b);
            Clear();
            m_buffers.push_back(b);
            pIds[i] = b;
        }
    }
    void SetGain(uint32_t source, float gain) override { alSourcef(source, AL_GAIN, gain), Clear(); }
    void SetPitch(uint32_t source, float pitch) override { alSourcef(source, AL_PITCH, pitch), Clear(); }
    uint32_t GetProcessed(uint32_t source) override { return GetInt(source, AL_BUFFERS_PROCESSED); }
    uint32_t GetQueued(uint32_t source) override { return GetInt(source, AL_BUFFERS_QUEUED); }
    // A source that has not been played yet is in the initial state, so this answers false for it.
    bool IsStopped(uint32_t source) override { return GetInt(source, AL_SOURCE_STATE) == AL_STOPPED; }
    void UnqueueOne(uint32_t source) override
    {
        // OpenAL gives back the oldest processed buffer, and its id is dropped here, so the caller
        // has to keep track of the queue order itself.
        ALuint b = 0;
        alSourceUnqueueBuffers(source, 1, &b);
        Clear();
    }
    void Upload(uint32_t buffer, uint32_t format, const void* pData, uint32_t bytes, uint32_t rate) override
    {
        // OpenAL refuses new data for a buffer that is still attached to a source, so it has to be
        // unqueued first.
        alBufferData(buffer, ALenum(format), pData, ALsizei(bytes), ALsizei(rate));
        Clear();
    }
    void Queue(uint32_t source, uint32_t buffer) override
    {
        ALuint b = buffer;
        alSourceQueueBuffers(source, 1, &b);
        Clear();
    }
    void Play(uint32_t source) override { alSourcePlay(source), Clear(); }
    void Stop(uint32_t source) override { alSourceStop(source), Clear(); }
    void Suspend() override { alcMakeContextCurrent(nullptr); }
    void Resume() override { alcMakeContextCurrent(m_pContext); }
    std::unique_ptr<AudioFile> OpenFile(const char* pPath) override { return OpenSndFile(pPath); }

    void Render(int16_t* pOut, uint32_t frames)
    {
        // The function is set only by a loopback Open; otherwise pOut is left untouched. A frame
        // is a left and right pair, so 441 frames fill 882 values.
        if (m_pfnRender) m_pfnRender(m_pDevice, pOut, ALCsizei(frames));
    }

private:
    // Reading the error also resets it. OpenAL holds the first error until it is read, so a
    // leftover would be blamed on a later call.
    static void Clear() { alGetError(); }
    static uint32_t GetInt(uint32_t source, ALenum what)
    {
        // A failed query leaves v at 0, and a negative answer becomes 0 instead of wrapping to a
        // huge count.
        ALint v = 0;
        alGetSourcei(source, what, &v);
        Clear();
        return v < 0 ? 0 : uint32_t(v);
    }

    bool m_bLoopback;
    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    LPALCRENDERSAMPLESSOFT m_pfnRender = nullptr;
    std::vector<ALuint> m_sources;
    std::vector<ALuint> m_buffers;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenALAudioDevice() { return std::make_unique<OpenALAudioDevice>(false); }
std::unique_ptr<AudioDevice> CreateOpenALLoopbackDevice() { return std::make_unique<OpenALAudioDevice>(true); }

void RenderOpenALLoopback(AudioDevice* pDevice, int16_t* pOut, uint32_t frames)
{
    // The cast is unchecked: pDevice must come from one of the two factories above.
    static_cast<OpenALAudioDevice*>(pDevice)->Render(pOut, frames);
}
