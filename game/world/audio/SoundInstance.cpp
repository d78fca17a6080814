#include "game/world/audio/SoundInstance.h"

#include <algorithm>

#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/audio/SoundInstanceList.h"

QIM_DEFINE_GUID(CLSID_SoundInstance, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x08, 0x01);

QIM_BEGIN_FIELDS(SoundInstance)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(SoundInstance, SoundInstanceContainer, &CLSID_SoundInstance)

SoundInstance::SoundInstance() { SoundInstanceList::GetInstance(); }

SoundInstance::~SoundInstance()
{
    if (IsPlaying()) StopChannel();
}

void SoundInstance::Play()
{
    if (IsPlaying()) return;
    SetFlag(kFlagPlaying, true);
    SoundInstanceList::GetInstance()->Add(this);
}

HRESULT SoundInstance::Stop()
{
    if (!IsPlaying()) return kNotPlaying;
    // Finishing releases the table's reference, which may be the last one.
    QimPtr<SoundInstance> keep(this);
    StopChannel();
    return S_OK;
}

// Straight to the player: the destructor may run while the engine shuts down, when no audio
// manager is to be made any more, and the player may still hold the channel.
void SoundInstance::StopChannel()
{
    OpenALSoundPlayer::GetInstance()->StopOwner(this);
    OnFinished();
}

void SoundInstance::SetVolume(float volume) { m_fVolume = volume; }
void SoundInstance::SetPitch(float pitch) { m_fPitch = pitch; }
void SoundInstance::SetPan(float pan) { m_fPan = std::clamp(pan, -1.0f, 1.0f); }

void SoundInstance::SetFlag(uint32_t bit, bool on)
{
    if (on)
        m_uState |= 1u << bit;
    else
        m_uState &= ~(1u << bit);
}

void SoundInstance::OnFinished()
{
    SetFlag(kFlagFinished, true);
    SetFlag(kFlagPlaying, false);
    SoundInstanceList::GetInstance()->Remove(this);
}

void SoundInstance::SetSoundData(const SoundData& data)
{
    m_Data = data;
    m_Data.szBank[sizeof(m_Data.szBank) - 1] = m_Data.szName[sizeof(m_Data.szName) - 1] = '\0';
    SetVolume(1.0f);
}
