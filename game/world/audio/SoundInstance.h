// One playable sound that a caller keeps: started, stopped, looped and given a volume, pitch
// and pan; the sound player tells it how long its file lasts and when it has finished. While
// it plays, the process-wide SoundInstanceList holds a reference to it.
#pragma once
#include "src/app/sound/SoundInstanceContainer.h"

QIM_DECLARE_GUID(CLSID_SoundInstance);

// The name of a sound as the audio manager hands it out: a bank-name field and a sound-name
// field, each NUL-terminated; only the sound name is played.
struct SoundData {
    char szBank[64];
    char szName[64];
};
static_assert(sizeof(SoundData) == 128);

class SoundInstance : public SoundInstanceContainer {
    QIM_DECLARE_CONTAINER(SoundInstance)
public:
    static constexpr uint32_t kFlagLooping = 8;
    static constexpr uint32_t kFlagPlaying = 9;
    static constexpr uint32_t kFlagFinished = 10;
    static constexpr HRESULT kNotPlaying = E_FAIL;

    SoundInstance();
    ~SoundInstance();

    virtual void Play();
    // kNotPlaying when the instance is not playing.
    virtual HRESULT Stop();
    virtual void SetVolume(float volume);
    virtual void SetPitch(float pitch);
    // Clamped to -1 .. 1.
    virtual void SetPan(float pan);
    virtual void SetLooping(bool looping) { SetFlag(kFlagLooping, looping); }
    virtual void SetFlag(uint32_t bit, bool on);
    virtual bool TestFlag(uint32_t bit) const { return (m_uState >> bit) & 1u; }
    // The end of the file, a stop, or a file that could not start; finishing twice is harmless.
    virtual void OnFinished();
    virtual bool IsPlaying() const { return TestFlag(kFlagPlaying); }
    virtual void SetDuration(uint32_t ms) { m_uDurationMs = ms; }

    // Copies the record in; volume 1.0.
    void SetSoundData(const SoundData& data);
    const SoundData& GetSoundData() const { return m_Data; }
    uint32_t GetDuration() const { return m_uDurationMs; }
    uint32_t GetState() const { return m_uState; }

private:
    void StopChannel();

    uint32_t m_uState = 0;
    SoundData m_Data = {};
    uint32_t m_uDurationMs = 0;
};
