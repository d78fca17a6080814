/*
 * Runs the creature preview as a small state machine and restarts the explosion burst while its
 * page is shown. Create, StartDance and PlaySpeech only leave a request behind; Update first
 * judges the current state, which may add a request of its own, and then EnterRequest switches
 * clip and state. A dance ends by its clip running out in the mesh, a speech by its sound
 * finishing, and idling by a random deadline. The burst shares nothing with these states and is
 * paced by its effect and two sound slots.
 */
#include "game/screens/teams/TeamPreviewPellum.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/framework/windows/BaseWindow.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/core/storage/XFile.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr XMath::XVector3f kPellumAt = {-27.0f, -32.0f, 0.0f};
constexpr XMath::XVector3f kPellumScale = {5.0f, 5.0f, 5.0f};
constexpr XMath::XVector3f kPellumTurn = {0.0f, kPi, 0.0f};
constexpr uint32_t kStartTimed = 1;
constexpr uint32_t kStopAtOnce = 1;

bool Plays(const QimPtr<SoundInstance>& p) { return p && p->IsPlaying(); }

// Whether the sample's file can be opened.
bool SampleFileExists(const char* pName)
{
    char path[512];
    std::snprintf(path, sizeof(path), "%sAudio/%s.wav", GetResourceFolderPrefix(), pName);
    XFile file;
    if (QIM_FAILED(file.Open(path, kStorageRead))) return false;
    file.Close();
    return true;
}

}  // namespace

TeamPreviewPellum::TeamPreviewPellum() = default;

TeamPreviewPellum::~TeamPreviewPellum() { Release(); }

// The order matters: Init clears the name that SetMesh stores, and LoadMesh resets position, turn
// and scale, so the placing has to come last. When no model is found the mesh is still returned,
// but without an instance to place.
QimPtr<BaseMesh> TeamPreviewPellum::CreateBoxMesh(TaskObject* pOwner, BaseWindow* pBox, const char* pName,
                                                  uint8_t scene, const XMath::XVector3f& position,
                                                  const XMath::XVector3f& scale, const XMath::XVector3f& rotation)
{
    QimPtr<TaskObject> made = CreateTaskObject(CLSID_BaseMesh);
    if (!made || !ClassDerivesFrom(made->GetClass(), BaseMesh::GetClassObject())) return nullptr;
    QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(made.get()));
    mesh->Init();
    if (g_pTaskMan && pOwner && QIM_SUCCEEDED(g_pTaskMan->AddTask(pOwner, mesh.get()))) g_pTaskMan->m_bTreeChanged = 1;
    mesh->SetMesh(pName);
    mesh->LoadMesh(scene);
    if (XMeshInstance* instance = mesh->GetInstance()) {
        if (IXResourceInstance* node = pBox ? pBox->GetMeshNode() : nullptr) node->AttachChild(instance, nullptr);
        instance->SetPosition(&position, 0);
        instance->SetScale(&scale, 0);
        instance->SetRotation(&rotation, 0);
        instance->SetVisible(true);
    }
    return mesh;
}

XString TeamPreviewPellum::DanceClipName(uint32_t dance)
{
    XString name("Win");
    if (dance > 0) name.Format("Win%u", dance + 1);
    return name;
}

// Whole clips only, rounded down: 750 ms gives 2000 / 750 = 2 loops, 1500 ms gives 1. The lower
// bound also keeps a length of 0 out of the division.
uint32_t TeamPreviewPellum::DanceLoops(uint32_t clipMs) { return clipMs >= 1 && clipMs < kDanceMs ? kDanceMs / clipMs : 1; }

void TeamPreviewPellum::Create(TaskObject* pOwner, BaseWindow* pBox, uint32_t dance)
{
    // Dropping the pointer alone might leave the old model showing, as the task tree can hold the
    // mesh too; releasing the instance takes the model away in any case.
    if (m_pPreviewPellum) m_pPreviewPellum->ReleaseInstance();
    m_pPreviewPellum = CreateBoxMesh(pOwner, pBox, "frimbo", kSceneModel, kPellumAt, kPellumScale, kPellumTurn);
    if (!m_pPreviewPellum) return;
    StartDance(dance);
    m_iBreatheAnim = m_pPreviewPellum->FindAnim("Breathe");
    m_iTalkAnim = m_pPreviewPellum->FindAnim("Talk");
    // The creature breathes until the next Update enters the dance that StartDance has requested.
    Play(m_iBreatheAnim, true);
}

void TeamPreviewPellum::StartDance(uint32_t dance)
{
    const XString name = DanceClipName(dance);
    uint32_t clipMs = 0;
    if (m_pPreviewPellum) {
        m_pPreviewPellum->StopAnim(false);
        m_iDanceAnim = m_pPreviewPellum->FindAnim(name.c_str());
        if (XMeshInstance* instance = m_pPreviewPellum->GetInstance()) {
            const float seconds = instance->GetAnimLengthByName(name.c_str());
            // The upper bound keeps the conversion in range, as 4.0e6 seconds are 4.0e9 ms and
            // still fit 32 bits. A missing clip or an odd length becomes 0 and so one loop.
            clipMs = seconds > 0.0f && seconds < 4.0e6f ? static_cast<uint32_t>(seconds * 1000.0f) : 0;
        }
    }
    m_uDanceLoops = DanceLoops(clipMs);
    m_uDanceLoopsLeft = m_uDanceLoops;
    m_eRequestedState = kStateDancing;
}

// Only the newest sound is checked, since a new one starts only after it has ended. On failure no
// request is made and the state stays as it was.
bool TeamPreviewPellum::PlaySpeech(const char* pBank)
{
    const int32_t bank = SoundBankMan::GetBankIndex(pBank ? pBank : "");
    if (Plays(m_pSpeechSound[m_uSpeechSoundIndex])) return false;
    QimPtr<SoundInstance> started;
    // Each try draws one of the 57 sample numbers anew, so the same one may come up again; the
    // limit ends the search in a bank with few or no files.
    for (uint32_t attempt = 0; attempt < kSpeechTries && !started; ++attempt) {
        const int32_t sample = std::rand() % static_cast<int32_t>(kSpeechSamples);
        const char* name = BaseSound::GetSampleName(bank, sample);
        if (!name || !*name || !SampleFileExists(name)) continue;
        started.Attach(AppLink::StartSample(bank, sample));
    }
    if (!started) return false;
    // The index moves on before storing, so it always names the newest sound, the one the talking
    // state watches. After slot 7 it returns to 0 and replaces the oldest handle.
    m_uSpeechSoundIndex = (m_uSpeechSoundIndex + 1) % kSpeechRing;
    m_pSpeechSound[m_uSpeechSoundIndex] = started;
    m_eRequestedState = kStateTalking;
    return true;
}

void TeamPreviewPellum::Play(int32_t clip, bool loop)
{
    if (m_pPreviewPellum) m_pPreviewPellum->PlayAnim(clip, loop ? BaseMesh::kModeLoop : 0, false, 1.0f, 0.0f);
}

void TeamPreviewPellum::Update(uint32_t now, const char* pBank, bool particlesPage, uint32_t affiliation)
{
    switch (m_ePreviewState) {
    case kStateTalking: {
        const QimPtr<SoundInstance>& sound = m_pSpeechSound[m_uSpeechSoundIndex];
        if (!sound) m_eRequestedState = kStateIdle;
        else if (sound->TestFlag(SoundInstance::kFlagFinished) && !m_eRequestedState) m_eRequestedState = kStateIdle;
        break;
    }
    case kStateIdle:
        if (!m_uIdleDeadline) {
            // Gives 3000 to 7999 ms from now: at time 10000 the deadline lies between 13000 and
            // 17999. A deadline of 0 means that none is drawn yet.
            m_uIdleDeadline = now + static_cast<uint32_t>(std::rand()) % kIdleSpreadMs + kIdleMinMs;
        } else if (m_uIdleDeadline < now && !m_eRequestedState) {
            // The deadline is not cleared here but on entering a state, so when PlaySpeech finds
            // nothing the next tick draws again.
            if (std::rand() % 3 != 0) m_eRequestedState = kStateDancing;
            else PlaySpeech(pBank);
        }
        break;
    case kStateNone:
        m_eRequestedState = kStateIdle;
        break;
    default:
        // The mesh drops its current clip to -1 when one that does not loop has run out. With two
        // loops, EnterRequest plays the first, the first end leaves 1 and plays again, and the
        // second end leaves 0 and asks for idling.
        if (!m_pPreviewPellum || m_pPreviewPellum->GetCurrentAnim() == -1) {
            if (m_uDanceLoopsLeft) --m_uDanceLoopsLeft;
            if (!m_uDanceLoopsLeft) {
                if (!m_eRequestedState) m_eRequestedState = kStateIdle;
            } else {
                Play(m_iDanceAnim, false);
            }
        }
        break;
    }
    EnterRequest();
    if (particlesPage) UpdateParticlePreview(affiliation);
}

void TeamPreviewPellum::EnterRequest()
{
    const uint32_t request = m_eRequestedState;
    if (!request) return;
    // Cleared before the switch, so a request is entered once. Each branch also zeroes the
    // deadline, which makes the next idle spell draw a fresh one.
    m_eRequestedState = kStateNone;
    if (request == kStateTalking) {
        Play(m_iTalkAnim, true);
        m_uIdleDeadline = 0;
        m_ePreviewState = kStateTalking;
    } else if (request == kStateIdle) {
        Play(m_iBreatheAnim, true);
        m_uIdleDeadline = 0;
        m_ePreviewState = kStateIdle;
    } else {
        Play(m_iDanceAnim, false);
        m_ePreviewState = kStateDancing;
        m_uDanceLoopsLeft = m_uDanceLoops;
        m_uIdleDeadline = 0;
    }
}

void TeamPreviewPellum::CreateParticleEffect(TaskObject* pOwner)
{
    QimPtr<TaskObject> made = CreateTaskObject(CLSID_BaseParticleEffect);
    if (!made || !ClassDerivesFrom(made->GetClass(), BaseParticleEffect::GetClassObject())) return;
    m_pParticleEffect = QimPtr<BaseParticleEffect>(static_cast<BaseParticleEffect*>(made.get()));
    m_pParticleEffect->Init();
    if (g_pTaskMan && pOwner && QIM_SUCCEEDED(g_pTaskMan->AddTask(pOwner, m_pParticleEffect.get())))
        g_pTaskMan->m_bTreeChanged = 1;
}

// Does nothing while a burst runs or both sounds still play. The second slot lets a new burst
// sound while the previous explosion is still dying away.
void TeamPreviewPellum::UpdateParticlePreview(uint32_t affiliation)
{
    BaseParticleEffect* effect = m_pParticleEffect.get();
    if (!effect || (effect->GetState().uFlags & BaseParticleEffect::kFlagStarted)) return;
    uint32_t slot = 0;
    if (Plays(m_pEffectSound[0])) {
        if (Plays(m_pEffectSound[1])) return;
        slot = 1;
    }
    effect->Init();
    effect->SetEffect(affiliation == 1 ? "DynamiteDark" : affiliation == 2 ? "DynamiteLight" : "Dynamite");
    // One draw serves all three coordinates, so the bursts lie on a line going right, down and
    // away together: 0.5 gives (60, -50, -200).
    const float f = LogicRandomFloat();
    effect->SetPosition(20.0f * f + 50.0f, -(20.0f * f + 40.0f), -(100.0f * f + 150.0f));
    effect->Start(kStartTimed, false);
    effect->SetReleaseWhenDead(true);
    // Picks sample 18, 19 or 20 of the effects bank.
    const int32_t sample = kFirstBurstSample + static_cast<int32_t>(LogicRandomU32() % kBurstSamples);
    m_pEffectSound[slot].Attach(AppLink::StartSample(kEffectsBank, sample));
}

void TeamPreviewPellum::StopParticles()
{
    if (m_pParticleEffect && (m_pParticleEffect->GetState().uFlags & BaseParticleEffect::kFlagStarted))
        m_pParticleEffect->Stop(kStopAtOnce, true);
}

// Can be called repeatedly, and the destructor calls it again: the model is tested first and
// clearing an empty pointer does nothing.
void TeamPreviewPellum::Release()
{
    if (m_pPreviewPellum) m_pPreviewPellum->ReleaseInstance();
    m_pPreviewPellum = nullptr;
    m_pParticleEffect = nullptr;
    for (QimPtr<SoundInstance>& p : m_pSpeechSound) p = nullptr;
    for (QimPtr<SoundInstance>& p : m_pEffectSound) p = nullptr;
}
