// The creature manager: it owns every creature of a match, the computer player's phantom, the
// ropes and the shared meshes; it places the creatures at the start, is the registry through
// which the rest of the game reaches them (selected, current, by index, near a point), carries
// out the turn-start effects on all of them, throttles speech and wakes resting creatures and
// gravestones near a point. It also holds the creature tweakables of "Pellum.txt".
#pragma once
#include <cstdint>

#include "game/actors/pellum/Pellum.h"
#include "game/framework/BaseManager.h"
#include "game/framework/input/PadState.h"
#include "src/core/object/QimPtr.h"

class BaseMesh;
class NinjaRope;
class SoundInstance;
class XSpriteSetInstance;
class XTextInstance;

QIM_DECLARE_GUID(CLSID_PellumMan);

// The 30 creature tweakables in the order of the tuning file's keys.
struct PellumTweaks {
    float fPellumScale = 1.5f, fWalkSpeed = 10.0f, fJumpX = 30.0f, fJumpY = 80.0f, fBackflipX = -10.0f,
          fBackflipY = 120.0f, fMinFallDamageHeight = 40.0f, fMaxFallDamageHeight = 120.0f,
          fMaxFallDamageAmount = 30.0f, fMaxWalkableSlope = 80.0f, fSlideDeceleration = 20.0f,
          fUphillSlideDeceleration = 50.0f, fMaxSlideableSlope = 80.0f, fPellumRestitution = 0.5f,
          fPellumJumpingRestitution = 1.5f, fSlideBlastedRange = 7.0f, fSlideBlastedSpeedCoef = 0.8f,
          fSlideSlidingRange = 3.0f, fSlideSlidingSpeedCoef = 0.8f, fSlideFallingRange = 0.7f,
          fSlideFallingSpeedCoef = 0.8f, fSlideHitPellumCoef = 0.8f, fSlideVertAngleImmunity = 20.0f,
          fBackFlipHorizontalCoef = 0.1f, fGraveMass = 5.0f, fGraveRestitution = 0.5f, fFallingBounceCoef = 1.0f,
          fFallTestX = -16.0f, fFallTestY = 0.0f, fPellumCushionMineCoef = 1.0f;
    float vJump[3] = {30.0f, 80.0f, 0}, vBackflip[3] = {-10.0f, 120.0f, 0};

    static constexpr uint32_t kKeys = 30;
    static const char* const s_apKeys[kKeys];
    float* Values() { return &fPellumScale; }
    // Every key to its default, then "Pellum.txt" over them; the two slopes become their
    // tangents and the jump vectors follow.
    void Load();
};

class PellumMan : public BaseManager {
    QIM_DECLARE_CLASS(PellumMan)
public:
    static constexpr uint32_t kMaxPellums = 16;
    static constexpr uint32_t kVictoryAnims = 8;
    static constexpr uint32_t kSkins = 11;

    struct State {
        Guarded<int32_t> m_nSelected;
        Guarded<uint32_t> m_nNumPellums;
        Guarded<PellumByte> m_bPlacePending, m_bReserved, m_bCountdownShown;
        Guarded<int32_t> m_nCountdownValue;
        Guarded<CollidableEntity::Vec3> m_vCountdownPos;
        Guarded<int32_t> m_nSelectedWeapon;
        Guarded<uint32_t> m_uLastSpeechTime;
    };
    static_assert(sizeof(State) == 116);

    PellumMan();
    ~PellumMan();
    static PellumMan* GetInstance() { return s_pInstance; }
    static const PellumTweaks& Tweaks() { return s_Tweaks; }

    uint32_t Update(uint32_t now) override;
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Init() override;
    void Shutdown() override {}
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void PostRestore() override {}
    uint32_t GetStateSize() override { return sizeof(State) + BaseManager::GetStateSize(); }

    // The creature whose turn it is: the awake phantom while it stands in for the selected one.
    static Pellum* GetCurrentPellum();
    static bool IsCurrentPellum(const Pellum* pPellum);
    // The current creature's body, for the physics' crate pass-through.
    static bool IsCurrentBody(const CollidableEntity* pBody);
    static uint32_t GetNumVictoryAnims() { return kVictoryAnims; }
    int32_t GetVictoryAnim(int32_t n) const { return n < 0 || n >= int32_t(kVictoryAnims) ? -1 : m_anVictoryAnim[n]; }
    // The hand tint of a skin (RGBA), the poisoned one when poisoned; false for a skin out of range.
    static bool GetSkinColour(int32_t skin, bool poisoned, uint8_t* pRgba);
    uint32_t GetTeamSkin(const Pellum* pPellum) const;

    Pellum* GetSelectedPellum() const;
    uint32_t GetNumPellums() const { return m_State.m_nNumPellums.v; }
    Pellum* GetPellum(uint32_t n) const { return n < kMaxPellums ? m_apPellums[n].get() : nullptr; }
    int32_t GetPellumIndex(const Pellum* pPellum) const;
    int32_t GetSlotIndex(const Pellum* pPellum) const;
    void SelectPellum(int32_t n);
    int32_t GetSelectedIndex() const { return m_State.m_nSelected.v; }
    Pellum* GetPhantom() const { return m_pPhantom.get(); }
    // The phantom stands in for the creature (null: for none).
    void SetPhantomOriginal(Pellum* pPellum) { m_pPhantomOriginal = pPellum; }
    Pellum* GetPhantomOriginal() const { return m_pPhantomOriginal; }

    // The computer player's trials on the phantom. Each leaves the real creature awake and the
    // phantom asleep, so that only the real one runs with the match. The phantom takes the
    // creature's team, health and pending damage; a rope trial's also meets rounds and mines.
    void PreparePhantom(Pellum* pCreature, bool ropeTrial);
    // A move trial of the computer player's creature from the point (move kinds of Pellum): 1
    // when the point touches a creature and the move cannot start, else 0.
    int32_t BeginSimulation(int32_t moveKind, const float* pPoint);
    // The phantom awake in the creature's place, and back.
    void SwitchToPhantom();
    void SwitchToOriginal();
    Pellum::PhantomStep StepPhantom();
    // Lets go of the held direction (1 right, 0 left) so that a walk stops.
    void ReleasePhantomDirection(int32_t direction);
    // The direction let go and the phantom out of play.
    void ReleasePhantom(int32_t direction);
    void EndSimulation();
    // A knock-back trial of the creature with the impulse; a step is true once it is over, and
    // the phantom is then out of play.
    void BeginBlastSimulation(Pellum* pCreature, const float* pImpulse);
    bool StepBlastSimulation(float* pPosition);
    // A rope trial of the computer player's creature from the point, on the simulation rope;
    // the creatures' rope stays as it was. Reset ends it.
    void BeginRopeSimulation(const float* pPoint);
    void StepRopeSimulation();
    void ResetSimulation();

    int32_t GetCurrentWeaponKind() const;
    int32_t GetCurrentUtilityKind() const;
    int32_t GetCurrentLastWeapon() const;
    // The weapon kind stored in m_nSelectedWeapon on the current creature; 0 without one.
    int32_t SelectWeapon();
    void SetSelectedWeapon(int32_t kind) { m_State.m_nSelectedWeapon.v = kind; }

    Pellum* FindNearestPellum(const float* pPoint) const;
    Pellum** FindPellumsInRange(const float* pPoint, int32_t* pCount, const Pellum* pExcept, float radius);
    void WakePellumsNear(const float* pPoint, const CollidableEntity* pExcept, bool skipCurrent, float radius);
    void WakeGravestonesNear(const float* pPoint, float radius);
    void ApplyPendingDamage();
    int32_t FindNextToDie() const;
    uint32_t GetTurnEndState() const;
    void ApplySuddenDeathHealth();
    void AdvanceMarkedForDeath();
    void ApplyPoisonDamage();
    void ApplyTotemEffects();
    // The team's creatures in play with health: each to a free surface point by the emergency
    // teleport (those without one stay), or made invisible.
    void EmergencyTeleportTeam(int32_t team);
    void MakeTeamInvisible(int32_t team);
    // The current creature and every creature in play with health that is no enemy of it leave
    // the match; done once none is leaving any more.
    void StartAlliesLeaving();
    bool AllLeavingDone() const;

    void PlaySpeech(int32_t bank, int32_t sample, bool force);
    void StopSpeech();
    bool IsSpeechPlaying() const;
    uint32_t GetLastSpeechTime() const { return m_State.m_uLastSpeechTime.v; }

    // The label the jetpack shows its fuel with: at a world point, green above 49, else red.
    void ShowCountdown() { m_State.m_bCountdownShown.v.v = 1; }
    void HideCountdown() { m_State.m_bCountdownShown.v.v = 0; }
    void SetCountdownPosition(const float* pPoint);
    void SetCountdownValue(int32_t n) { m_State.m_nCountdownValue.v = n; }
    bool IsCountdownShown() const { return m_State.m_bCountdownShown.v.v != 0; }
    XTextInstance* GetCountdownText() const { return m_pCountdownText.get(); }

    BaseMesh* GetThinkBubble() const { return m_pThinkBubble.get(); }
    BaseMesh* GetThoughts() const { return m_pThoughts.get(); }
    void ShowDeathMesh(const Pellum* pPellum);
    void ReleaseDeathMesh();
    // The girder placing cursor: one sprite of 8 frames, one a shape; hidden until a girder
    // is placed.
    XSpriteSetInstance* GetGirderCursor() const { return m_pGirderCursor.get(); }
    void HideGirderCursor();

    // The simulation rope while it is awake, else the creatures' rope.
    NinjaRope* GetNinjaRope() const;
    NinjaRope* GetGameRope() const { return m_pRope.get(); }
    NinjaRope* GetSimulationRope() const { return m_pSimRope.get(); }
    void UseSimulationRope();
    void UseGameRope();

    // Adds a creature made elsewhere (a test's factory) to the next free slot.
    void AddPellum(Pellum* pPellum);
    // The first Update's placement: the forts' columns, then the set-up's fixed start points.
    void PlaceForForts();
    void PlaceAtStartPoints();

    State m_State;
    // The read mode of the last input pass and how many came.
    uint32_t m_uInputFlags = 0;
    int32_t m_nInputs = 0;
    // Kinds that the weapon choice refuses, until the weapon rules come.
    uint64_t m_uRefusedWeapons = 0;

private:
    // The computer player's creature, the selected one without a computer player.
    Pellum* GetTrialCreature() const;
    void PlacePellums();
    void CreateRopes();
    void CreateGirderCursor();
    void CreateCountdownLabel();
    void RefreshCountdown();

    QimPtr<Pellum> m_apPellums[kMaxPellums];
    Pellum* m_apQuery[kMaxPellums] = {};
    QimPtr<Pellum> m_pPhantom;
    Pellum* m_pPhantomOriginal = nullptr;
    PadState m_Pad{};
    QimPtr<SoundInstance> m_pSpeech;
    QimPtr<NinjaRope> m_pRope, m_pSimRope;
    QimPtr<XSpriteSetInstance> m_pGirderCursor;
    QimPtr<XTextInstance> m_pCountdownText;
    QimPtr<BaseMesh> m_pThinkBubble, m_pThoughts, m_pDeathPlunger;
    int32_t m_anVictoryAnim[kVictoryAnims];

    static inline PellumMan* s_pInstance = nullptr;
    static inline PellumTweaks s_Tweaks;
};

// The one creature manager (null while none lives).
extern PellumMan* g_pPellumMan;
