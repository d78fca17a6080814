/*
 * Keeps a sound's match state apart from the SoundInstance that is heard. SetSample fills the
 * state, Init makes the instance from it, and Play starts the instance and sets the end time in
 * game milliseconds. Update ends the sound by that clock and pans it after the followed object.
 * Snapshots carry only the state, so PostRestore brings the instance back in line by playing or
 * stopping it.
 */
#include "game/world/audio/BaseSound.h"

#include <cstdio>

#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/world/audio/SampleNames.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/audio/XAudioMan.h"

QIM_DEFINE_GUID(CLSID_BaseSound, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x09, 0x03);

QIM_BEGIN_INTERFACE_MAP(BaseSound)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseSound, BaseEntity, &CLSID_BaseSound)

namespace {

// Shared by both name functions: a second call overwrites the text an earlier one returned, so a
// name must be used or copied before the next is asked for.
char s_szSampleName[128];

// Only ids inside the registry's table are followed; anything else a restore brought in
// follows nothing.
bool IsFollowable(int32_t id) { return id >= 0 && uint32_t(id) < TrackedObjectRegistry::kTableSize; }
bool IsKnownSample(int32_t n) { return n >= 0 && uint32_t(n) < kEffectSampleCount; }

uint32_t GameTime() { return g_pTaskMan ? g_pTaskMan->m_uGameTime : 0; }

template <class T>
void Guard(Guarded<T>& g)
{
    g.uGuard = g.uGuardEnd = kStateGuardWord;
}

}  // namespace

BaseSound::BaseSound()
{
    Guard(m_State.sample), Guard(m_State.bank), Guard(m_State.followId);
    Guard(m_State.loop), Guard(m_State.playing), Guard(m_State.endTime);
    m_State.sample.v = 0;
    m_State.bank.v = 0;
    m_State.followId.v = -1;
    m_State.loop.v = 0;
    m_State.playing.v = 0;
    m_State.endTime.v = 0;
}

BaseSound::~BaseSound() = default;

const char* BaseSound::GetMiscSoundName(int32_t n)
{
    const char* name = n >= 0 ? GetEffectSampleEntry(uint32_t(n)) : nullptr;
    if (!name) return nullptr;
    std::snprintf(s_szSampleName, sizeof(s_szSampleName), "Misc/%s", name);
    return s_szSampleName;
}

const char* BaseSound::GetSampleName(int32_t bank, int32_t n)
{
    if (bank == 0) return GetMiscSoundName(n);
    // Speech numbers index the whole list: past the 57 speech samples they name effects, whose
    // speech files do not exist (the sound then finishes at once).
    if (!IsKnownSample(n)) return nullptr;
    const char* name = GetSampleEntry(uint32_t(n));
    std::snprintf(s_szSampleName, sizeof(s_szSampleName), "Speech/%s/%s", SoundBankMan::GetBankName(uint32_t(bank)),
                  name);
    return s_szSampleName;
}

// SetSample must come before Init, which reads the sample, bank and loop flag. Init also clears
// the followed id, so SetFollowId belongs after this call.
QimPtr<BaseSound> BaseSound::CreateAttached(int32_t sample, int32_t bank, bool loop, TaskObject* pOwner)
{
    QimPtr<BaseSound> sound = static_cast<BaseSound*>(CreateTaskObject(CLSID_BaseSound));
    if (!sound) return nullptr;
    sound->SetSample(sample, bank, loop);
    sound->Init();
    if (g_pTaskMan && pOwner) g_pTaskMan->AddTask(pOwner, sound);
    return sound;
}

void BaseSound::SetSample(int32_t sample, int32_t bank, bool loop)
{
    m_State.sample.v = sample;
    m_State.bank.v = bank;
    m_State.loop.v = loop ? 1 : 0;
}

void BaseSound::Init()
{
    m_State.playing.v = 0;
    m_State.endTime.v = 0;
    m_State.followId.v = -1;
    m_pInstance = nullptr;
    const char* name = GetMiscSoundName(m_State.sample.v);
    XAudioMan* audio = XAudioMan::GetInstance();
    if (name && audio) m_pInstance = audio->CreateSound(m_State.bank.v, name);
    if (m_pInstance) m_pInstance->SetLooping(m_State.loop.v != 0);
}

// Without an instance, or with an unknown sample, nothing changes, the state included. A sound
// that is already playing is stopped and started again.
void BaseSound::Play()
{
    if (!m_pInstance || !IsKnownSample(m_State.sample.v)) return;
    if (m_pInstance->IsPlaying()) m_pInstance->Stop();
    m_pInstance->Play();
    // The file's own length, not what the device made of it: the end time is part of the
    // match, and a peer with effects off, busy channels or no device must keep the same one.
    XAudioMan* audio = XAudioMan::GetInstance();
    // A 1500 ms file started at game time 20000 ends at 21500.
    m_State.endTime.v = (audio ? audio->GetFileDuration(m_pInstance->GetSoundData().szName) : 0) + GameTime();
    m_State.playing.v = 1;
}

void BaseSound::Stop()
{
    if (m_pInstance && m_pInstance->IsPlaying()) m_pInstance->Stop();
    m_State.playing.v = 0;
    m_State.endTime.v = 0;
}

void BaseSound::Shutdown()
{
    if (IsPlaying()) Stop();
    BaseEntity::Shutdown();
}

uint32_t BaseSound::Update(uint32_t gameTime)
{
    // The comparison is strict: with an end time of 21500 the sound still counts as playing at
    // 21500 and ends at the first later tick. Play gives a loop an end time too, but a loop runs
    // until Stop.
    if (m_State.endTime.v != 0 && m_State.endTime.v < gameTime && !m_State.loop.v) {
        m_State.endTime.v = 0;
        m_State.playing.v = 0;
    }
    if (IsFollowable(m_State.followId.v) && m_pInstance && IsPlaying()) {
        BaseEntity* entity = TrackedObjectRegistry::Lookup(m_State.followId.v);
        // The id may by now name nothing, or an entity without a position, so the class is checked
        // before the cast.
        if (entity && ClassDerivesFrom(entity->GetClass(), CollidableEntity::GetClassObject())) {
            float screen[3];
            AppLink::WorldToScreen(static_cast<CollidableEntity*>(entity)->GetPosition(), screen);
            // Maps screen x over a width of 480 to the pan: 0 gives -1, 240 gives 0, 480 gives 1.
            m_pInstance->SetPan(screen[0] * 2.0f / 480.0f - 1.0f);
        }
    }
    return 20;
}

uint32_t BaseSound::SaveState(uint8_t* pBuffer)
{
    // This block comes first and the base class's follows at sizeof(State); the other state
    // methods use the same offset.
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t BaseSound::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

bool BaseSound::CheckState(const uint8_t* pBuffer)
{
    // Any values are taken: unknown samples and ids are refused where they are used.
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

void BaseSound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    BaseEntity::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

void BaseSound::PostRestore()
{
    const int32_t sample = m_State.sample.v;
    if (IsPlaying() && sample != kFirePunchImpact && sample != kSheepFanfare && IsKnownSample(sample))
        Play();
    else
        Stop();
}
