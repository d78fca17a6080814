// The audio service: the one object behind IXAudioManager through which the game makes every
// sound. It sets the audio session up, owns the table of playing sound instances and the
// sound player, turns sound names into sound instances and files, hands out the music track
// and keeps one volume value. Sound banks exist only in name here: every bank operation
// answers with bank 0, and every sound is a file found by its name.
#pragma once
#include <atomic>

#include "game/world/audio/SoundInstance.h"
#include "src/app/IXAudioManager.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

class MusicTrackStudio;

class XAudioMan : public QimObject<IXAudioManager, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XAudioMan)
public:
    XAudioMan();
    ~XAudioMan();

    // The service, made on first request (no reference added); null without an engine.
    static XAudioMan* GetInstance();
    // The live manager's volume, for the player's resume on the interruption thread; 1.0
    // while there is no manager.
    static float GetCurrentVolume();
    // The audio session's interruption listener, on the main thread: it touches only the
    // player and the volume.
    static void OnInterruption(void* pData, uint32_t state);

    HRESULT Init(bool first, bool second, bool third) override;
    HRESULT Update(uint32_t ms) override;

    void SetRootPath(const char* pPath) { m_RootPath = pPath; }
    const XString& GetRootPath() const { return m_RootPath; }

    int32_t LoadBank(const char*) { return 0; }
    int32_t UnloadBank(int32_t) { return 0; }
    int32_t GetBank(const char*) { return 0; }
    SoundData GetSoundData(int32_t bank, const char* pName);
    // A new instance holding GetSoundData (bank, name), and the same started.
    QimPtr<SoundInstance> CreateSound(int32_t bank, const char* pName);
    QimPtr<SoundInstance> PlaySound(int32_t bank, const char* pName);
    QimPtr<SoundInstance> CreateSoundFromData(const SoundData& data);
    void PlaySoundData(const SoundData& data) { PlayNamed(0, data.szName); }
    // "<resources>Audio/<name>.wav" on an effect channel; the bank is not used.
    void PlayFile(const char* pName, SoundInstance* pOwner);
    // The length of that file in ms from its own frames and rate, the same on every device
    // and with every sound setting; 0 when it cannot be read.
    uint32_t GetFileDuration(const char* pName);
    void StopFile(SoundInstance* pOwner);
    void PlayNamed(int32_t bank, const char* pName);
    void PlayNamedEx(int32_t bank, const char* pName) { PlayNamed(bank, pName); }

    MusicTrackStudio* GetMusicTrack();
    void DestroyMusicTrack(MusicTrackStudio* pTrack);
    void PlayMusicTrack(MusicTrackStudio* pTrack);
    void StopMusicTrack(MusicTrackStudio* pTrack);

    void SetVolume(float volume) { m_fVolume = volume; }
    float GetVolume() const { return m_fVolume; }

private:
    XString m_RootPath;
    std::atomic<float> m_fVolume{1.0f};
};

// The bank name GetSoundData writes into every record; nothing reads it.
constexpr const char* kPlaceholderBankName = "NoBank";
