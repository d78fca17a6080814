/*
 * Fronts the sound system for the game: it turns sample names into file paths, creates sound
 * instances and passes music tracks on. A sound started by PlaySound goes from its own Play to
 * SoundInstanceList, which calls back into PlayFile here with the instance as owner, and from
 * there to OpenALSoundPlayer. Init opens the player's device and so comes before the first sound;
 * Update then pumps the player.
 */
#include "game/world/audio/XAudioMan.h"

#include <cstdio>
#include <cstring>

#include "game/framework/DeviceInfo.h"
#include "game/match/MiscLogicData.h"
#include "game/world/audio/AudioSession.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/audio/SoundInstanceList.h"
#include "game/world/audio/TrackMan.h"
#include "src/core/object/Qimmo.h"

QIM_BEGIN_INTERFACE_MAP(XAudioMan)
QIM_INTERFACE_ENTRY(IID_IXAudioManager, IXAudioManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SINGLETON_CLASS(XAudioMan, XAudioMan, &CLSID_XAudioMan, nullptr)

namespace {

// Set by the constructor and cleared by the destructor; atomic because the interruption callback
// reads the volume through it from another thread.
std::atomic<XAudioMan*> s_pLive{nullptr};

// "<resources>Audio/<name>.wav"
void EffectPath(char (&path)[SoundChannel::kPathBytes], const char* pName)
{
    // The name "Misc/splash" becomes "<resources>Audio/Misc/splash.wav"; a null name gives
    // "<resources>Audio/.wav".
    std::snprintf(path, sizeof(path), "%sAudio/%s.wav", GetResourceFolderPrefix(), pName ? pName : "");
}

}  // namespace

void XAudioMan::OnInterruption(void*, uint32_t state)
{
    OpenALSoundPlayer* player = OpenALSoundPlayer::GetInstance();
    if (state == kAudioInterruptionBegin) {
        player->PauseAll();
        player->DeactivateAudio();
    } else if (state == kAudioInterruptionEnd) {
        // The music flag is settled before the device wakes and the channels resume. At a volume
        // of 0.5, say, with no iPod music playing, neither branch runs and the flag keeps its
        // value.
        if (IsIPodMusicPlaying()) {
            SetOpenALSoundPlayerMusicFlag(false);
            player->ApplyMusicFlag();
        } else if (XAudioMan::GetCurrentVolume() == 1.0f) {
            SetOpenALSoundPlayerMusicFlag(true);
            player->ApplyMusicFlag();
        }
        player->ReactivateAudio();
        player->ResumeAll();
    }
}

XAudioMan::XAudioMan() { s_pLive = this; }

XAudioMan::~XAudioMan() { s_pLive = nullptr; }

XAudioMan* XAudioMan::GetInstance()
{
    if (!Qimmo::Exists()) return nullptr;
    IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XAudioMan);
    // The service comes back as IUnknown, so the cast goes through IXAudioManager to reach the
    // class; a null pointer stays null.
    return static_cast<XAudioMan*>(static_cast<IXAudioManager*>(service));
}

float XAudioMan::GetCurrentVolume()
{
    const XAudioMan* live = s_pLive;
    return live ? live->GetVolume() : 1.0f;
}

HRESULT XAudioMan::Init(bool, bool, bool)
{
    InitAudioSession(&OnInterruption, nullptr);
    SetAudioSessionCategory(kAudioCategoryAmbient);
    SoundInstanceList::GetInstance();
    OpenALSoundPlayer* player = OpenALSoundPlayer::GetInstance();
    player->Init();
    // OnInterruption turns the music back on only at exactly this volume.
    m_fVolume = 1.0f;
    SetOpenALSoundPlayerMusicFlag(true);
    player->ApplyMusicFlag();
    return S_OK;
}

HRESULT XAudioMan::Update(uint32_t)
{
    OpenALSoundPlayer::GetInstance()->Update();
    return S_OK;
}

SoundData XAudioMan::GetSoundData(int32_t, const char* pName)
{
    // The bank number is not used; the name alone picks the file. The bounded copies keep both
    // fields terminated, so a name longer than 63 characters is cut.
    SoundData data = {};
    std::snprintf(data.szBank, sizeof(data.szBank), "%s", kPlaceholderBankName);
    std::snprintf(data.szName, sizeof(data.szName), "%s", pName ? pName : "");
    return data;
}

QimPtr<SoundInstance> XAudioMan::CreateSound(int32_t bank, const char* pName)
{
    return CreateSoundFromData(GetSoundData(bank, pName));
}

QimPtr<SoundInstance> XAudioMan::PlaySound(int32_t bank, const char* pName)
{
    QimPtr<SoundInstance> sound = CreateSound(bank, pName);
    if (sound) sound->Play();
    return sound;
}

QimPtr<SoundInstance> XAudioMan::CreateSoundFromData(const SoundData& data)
{
    QimPtr<SoundInstance> sound = QimNewContainer<SoundInstance>();
    if (sound) sound->SetSoundData(data);
    return sound;
}

void XAudioMan::PlayFile(const char* pName, SoundInstance* pOwner)
{
    char path[SoundChannel::kPathBytes];
    EffectPath(path, pName);
    OpenALSoundPlayer::GetInstance()->PlayFile(path, pOwner, false);
}

uint32_t XAudioMan::GetFileDuration(const char* pName)
{
    char path[SoundChannel::kPathBytes];
    EffectPath(path, pName);
    return OpenALSoundPlayer::GetInstance()->GetFileDuration(path);
}

void XAudioMan::StopFile(SoundInstance* pOwner) { OpenALSoundPlayer::GetInstance()->StopOwner(pOwner); }

// With no owner there is no instance behind the sound, so StopFile cannot end it and nobody is
// told when it finishes.
void XAudioMan::PlayNamed(int32_t, const char* pName) { PlayFile(pName, nullptr); }

MusicTrackStudio* XAudioMan::GetMusicTrack() { return g_pTrackMan ? g_pTrackMan->GetTrack() : nullptr; }

void XAudioMan::DestroyMusicTrack(MusicTrackStudio* pTrack)
{
    if (g_pTrackMan) g_pTrackMan->DestroyTrack(pTrack);
}

void XAudioMan::PlayMusicTrack(MusicTrackStudio* pTrack)
{
    // Unlike TrackMan::SetTrack, this leaves the manager's current track as it was.
    if (pTrack) pTrack->Play();
}

void XAudioMan::StopMusicTrack(MusicTrackStudio* pTrack)
{
    if (pTrack) pTrack->Stop();
}
