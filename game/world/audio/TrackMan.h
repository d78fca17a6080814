// Music: the track manager hands out the one music track, which turns a track name into a
// music file and plays it on the sound player's music channel.
#pragma once
#include <cstdint>

class MusicTrackStudio {
public:
    static constexpr uint32_t kPathBytes = 1024;

    virtual ~MusicTrackStudio() = default;
    // The name is lower-cased: "<resources>Audio/Music/<name>.caf", or with the given extension.
    virtual void SetName(const char* pName, const char* pExtension);
    virtual void Play();
    virtual void Stop();

    const char* GetPath() const { return m_szPath; }

private:
    char m_szPath[kPathBytes] = {};
};

class TrackMan {
public:
    TrackMan();
    virtual ~TrackMan();

    // Frees the track; the current one is forgotten first.
    virtual void DestroyTrack(MusicTrackStudio* pTrack);
    // Makes the track current and plays it.
    virtual void SetTrack(MusicTrackStudio* pTrack);
    virtual void StopTrack(MusicTrackStudio* pTrack);

    // The current track, made on first use.
    MusicTrackStudio* GetTrack();
    MusicTrackStudio* GetCurrent() const { return m_pCurrent; }

private:
    MusicTrackStudio* m_pCurrent = nullptr;
};

// The one track manager, for the whole run.
extern TrackMan* g_pTrackMan;
