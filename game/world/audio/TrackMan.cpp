/*
 * Plays music on the sound player's music channel, with no owner, from a path that SetName builds;
 * the path starts empty, so SetName comes before Play. The manager is a static object that
 * publishes itself in g_pTrackMan when constructed and frees its current track when destroyed.
 */
#include "game/world/audio/TrackMan.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "game/framework/DeviceInfo.h"
#include "game/world/audio/OpenALSoundPlayer.h"

TrackMan* g_pTrackMan = nullptr;

namespace {

TrackMan s_trackMan;

}  // namespace

void MusicTrackStudio::SetName(const char* pName, const char* pExtension)
{
    std::string name = pName ? pName : "";
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // become, hence the cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::snprintf(m_szPath, sizeof(m_szPath), "%sAudio/Music/%s.%s", GetResourceFolderPrefix(), name.c_str(),
                  pExtension ? pExtension : "caf");
}

void MusicTrackStudio::Play() { OpenALSoundPlayer::GetInstance()->PlayFile(m_szPath, nullptr, true); }

// Music plays only on the music channel: stopping it leaves every effect alone.
void MusicTrackStudio::Stop() { OpenALSoundPlayer::GetInstance()->StopMusic(); }

TrackMan::TrackMan() { g_pTrackMan = this; }

TrackMan::~TrackMan()
{
    delete m_pCurrent;
    g_pTrackMan = nullptr;
}

void TrackMan::DestroyTrack(MusicTrackStudio* pTrack)
{
    // Otherwise GetTrack would hand out the freed track and the destructor would delete it again.
    if (pTrack == m_pCurrent) m_pCurrent = nullptr;
    delete pTrack;
}

void TrackMan::SetTrack(MusicTrackStudio* pTrack)
{
    m_pCurrent = pTrack;
    if (pTrack) pTrack->Play();
}

void TrackMan::StopTrack(MusicTrackStudio* pTrack)
{
    if (pTrack) pTrack->Stop();
}

MusicTrackStudio* TrackMan::GetTrack()
{
    if (!m_pCurrent) m_pCurrent = new MusicTrackStudio;
    return m_pCurrent;
}
