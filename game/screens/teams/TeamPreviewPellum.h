// The moving previews of the team manager's preview box: a creature model dressed in the edited
// team's hat and skin that breathes, now and then (3 to 8 seconds) dances the team's victory
// dance (two times in three) or speaks a random sample of its speech bank, and dances or
// speaks on demand; and, while the particles page is shown, the chosen explosion effect
// bursting again and again with an explosion sound. Requests made during a tick are entered at
// its end. The idle choices draw from the C library's rand(), the bursts from the logic random
// generator.
#pragma once
#include <cstdint>

#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

class BaseMesh;
class BaseParticleEffect;
class BaseWindow;
class SoundInstance;
class TaskObject;

class TeamPreviewPellum {
public:
    enum PreviewState : uint32_t { kStateNone = 0, kStateIdle = 1, kStateDancing = 2, kStateTalking = 3 };
    static constexpr uint32_t kSpeechRing = 8;
    static constexpr uint32_t kSpeechTries = 50;
    static constexpr uint32_t kSpeechSamples = 57;
    static constexpr uint32_t kDanceMs = 2000;
    static constexpr uint32_t kIdleMinMs = 3000, kIdleSpreadMs = 5000;
    static constexpr uint8_t kSceneModel = 25;
    static constexpr int32_t kEffectsBank = 0;
    static constexpr int32_t kFirstBurstSample = 18, kBurstSamples = 3;

    TeamPreviewPellum();
    ~TeamPreviewPellum();
    TeamPreviewPellum(const TeamPreviewPellum&) = delete;
    TeamPreviewPellum& operator=(const TeamPreviewPellum&) = delete;

    // A model made by class id, activated, the owner's child task, loaded in the scene layer and
    // hung under the box's model node at the place, scale and turn given, shown, playing clip 0
    // in a loop when it has one; null when no model entity can be made.
    static QimPtr<BaseMesh> CreateBoxMesh(TaskObject* pOwner, BaseWindow* pBox, const char* pName, uint8_t scene,
                                          const XMath::XVector3f& position, const XMath::XVector3f& scale,
                                          const XMath::XVector3f& rotation);
    // The clip of the dance: "Win" for dance 0, "Win2" to "Win8" for dances 1 to 7.
    static XString DanceClipName(uint32_t dance);
    // How often a clip of that many ms plays in one dance: about two seconds' worth, once for a
    // clip of 0 ms or of two seconds and more.
    static uint32_t DanceLoops(uint32_t clipMs);

    // The creature in the box, its first state the dance; the previous model goes.
    void Create(TaskObject* pOwner, BaseWindow* pBox, uint32_t dance);
    // The dance once more from its start, as often as its clip length gives.
    void StartDance(uint32_t dance);
    // A random sample of the bank, unless one still plays; whether one started (then the model
    // talks while it plays).
    bool PlaySpeech(const char* pBank);
    // The state machine at the game time, then the burst on the particles page.
    void Update(uint32_t now, const char* pBank, bool particlesPage, uint32_t affiliation);
    // The burst effect, activated, the owner's child task.
    void CreateParticleEffect(TaskObject* pOwner);
    // A new burst when the previous one is over and an explosion sound slot is free.
    void UpdateParticlePreview(uint32_t affiliation);
    // A running burst stopped at once.
    void StopParticles();
    // Lets go of the model, the effect and the sounds.
    void Release();

    QimPtr<BaseMesh> m_pPreviewPellum;
    uint32_t m_ePreviewState = kStateIdle;
    uint32_t m_eRequestedState = kStateIdle;
    uint32_t m_uIdleDeadline = 0;
    int32_t m_iDanceAnim = -1, m_iBreatheAnim = -1, m_iTalkAnim = -1;
    uint32_t m_uDanceLoops = 1, m_uDanceLoopsLeft = 1;
    QimPtr<SoundInstance> m_pSpeechSound[kSpeechRing];
    uint32_t m_uSpeechSoundIndex = 0;
    QimPtr<BaseParticleEffect> m_pParticleEffect;
    QimPtr<SoundInstance> m_pEffectSound[2];

private:
    void Play(int32_t clip, bool loop);
    // Enters the pending request, if any.
    void EnterRequest();
};
