// The creature of the game: one per team member, moved by its own physics over the physical
// entity and driven, while it is the current one, by the pad of the player whose turn it is.
// Its whole logic state is one guarded record of the snapshot; meshes, effects and sounds live
// beside it and are rebuilt after a restore. The computer player's phantom is one more of
// these that is never drawn, never heard and never counted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/framework/input/PadState.h"
#include "game/match/physics/CollidableEntity.h"
#include "src/core/object/QimPtr.h"

class BaseMesh;
class BaseParticleEffect;
class BaseSound;
class Crate;
class Gravestone;
class Round;
class XMeshInstance;

QIM_DECLARE_GUID(CLSID_Pellum);

// The state word: exactly one of these.
constexpr uint32_t PELLUM_STATE_IDLE = 0x1;
constexpr uint32_t PELLUM_STATE_WALKING = 0x2;
constexpr uint32_t PELLUM_STATE_TURNING = 0x4;
constexpr uint32_t PELLUM_STATE_TARGETING = 0x8;
constexpr uint32_t PELLUM_STATE_JUMPING = 0x10;
constexpr uint32_t PELLUM_STATE_FALLING = 0x20;
constexpr uint32_t PELLUM_STATE_BLASTED = 0x40;
constexpr uint32_t PELLUM_STATE_SLIDING = 0x80;
constexpr uint32_t PELLUM_STATE_FIRE_PUNCH = 0x100;
constexpr uint32_t PELLUM_STATE_BLOWTORCH = 0x200;
constexpr uint32_t PELLUM_STATE_RECOVERING = 0x400;
constexpr uint32_t PELLUM_STATE_TELEPORTING = 0x800;
constexpr uint32_t PELLUM_STATE_DROWNING = 0x1000;
constexpr uint32_t PELLUM_STATE_SKIPPING = 0x2000;
constexpr uint32_t PELLUM_STATE_KAMIKAZE = 0x4000;
constexpr uint32_t PELLUM_STATE_USING_WEAPON = 0x8000;
constexpr uint32_t PELLUM_STATE_DYING = 0x10000;
constexpr uint32_t PELLUM_STATE_SURRENDERING = 0x20000;
constexpr uint32_t PELLUM_STATE_JETPACK = 0x40000;
constexpr uint32_t PELLUM_STATE_ON_ROPE = 0x80000;
constexpr uint32_t PELLUM_STATE_PLACING_GIRDER = 0x100000;
constexpr uint32_t PELLUM_STATE_ROPE_FALLING = 0x200000;
constexpr uint32_t PELLUM_STATE_DRILLING = 0x400000;
constexpr uint32_t PELLUM_STATE_PARACHUTE = 0x800000;
constexpr uint32_t PELLUM_STATE_LIGHTNING = 0x1000000;
constexpr uint32_t PELLUM_STATE_EMERGENCY_TELEPORT = 0x2000000;
constexpr uint32_t PELLUM_STATE_LEAVING = 0x4000000;
constexpr uint32_t kPellumStateCount = 27;

// The flag word.
constexpr uint32_t PF_ACTIVE = 0x1;
constexpr uint32_t PF_ON_GROUND = 0x2;
constexpr uint32_t PF_FIRE_HELD = 0x4;
constexpr uint32_t PF_PHANTOM = 0x8;
constexpr uint32_t PF_SLIDE_STEP = 0x10;
constexpr uint32_t PF_BLAST_TRAIL = 0x20;
constexpr uint32_t PF_VISIBLE = 0x40;
constexpr uint32_t PF_TURN_SPOILED = 0x80;
constexpr uint32_t PF_MOVED = 0x100;
constexpr uint32_t PF_INPUT_USED = 0x200;
constexpr uint32_t PF_WEAPON_CHOSEN = 0x400;
constexpr uint32_t PF_WEAPON_DRAWN = 0x800;
constexpr uint32_t PF_WEAPON_ANIM = 0x1000;
constexpr uint32_t PF_SURRENDER_COMMITTED = 0x2000;
constexpr uint32_t PF_ROPE_OUT = 0x4000;
constexpr uint32_t PF_ROPE_CONTACT = 0x8000;
constexpr uint32_t PF_ROPE_TOUCHED = 0x10000;
constexpr uint32_t PF_GIRDER_HELD = 0x20000;
constexpr uint32_t PF_UTILITY_FIRE_HELD = 0x40000;
constexpr uint32_t PF_THINKING = 0x80000;
constexpr uint32_t PF_KEEP_THINKING = 0x100000;
constexpr uint32_t PF_MOVE_CLIP = 0x200000;
constexpr uint32_t PF_CROWDED = 0x400000;
constexpr uint32_t PF_FALLING_FAR = 0x800000;
constexpr uint32_t PF_GIRDER_VALID = 0x1000000;
constexpr uint32_t PF_ROPE_UNPAID = 0x8000000;
constexpr uint32_t PF_CHUTE_CLOSING = 0x10000000;
constexpr uint32_t PF_CHUTE_CLOSED_BY_FIRE = 0x20000000;
constexpr uint32_t PF_GIRDERS_USED = 0x40000000;

// The second flag word.
constexpr uint32_t PF2_POISONED = 0x1;
constexpr uint32_t PF2_INVISIBLE = 0x2;
constexpr uint32_t PF2_BACKFLIP = 0x4;
constexpr uint32_t PF2_NO_GROUND_AHEAD = 0x8;
constexpr uint32_t PF2_CHUTE_FIRE_HELD = 0x40000;

// Match statistics counters of a creature.
constexpr uint32_t kPellumStatCount = 20;
constexpr uint32_t kPellumStatDamage = 0;
constexpr uint32_t kPellumStatKills = 1;
constexpr uint32_t kPellumStatSelfDamage = 7;
constexpr uint32_t kPellumStatHeight = 14;
constexpr uint32_t kPellumStatBeyondEdge = 15;

// An 8-bit member in the first byte of a 32-bit slot; the other three keep the task fill.
struct PellumByte {
    uint8_t v;
    uint8_t aFill[3];
};

// The steps of a tick that others order themselves by, in the order the last Update reached
// them.
struct PellumStepLog {
    static constexpr uint32_t kMax = 12;
    const char* apSteps[kMax] = {};
    uint32_t uCount = 0;
    void Clear() { uCount = 0; }
    void Add(const char* pStep)
    {
        if (uCount < kMax) apSteps[uCount++] = pStep;
    }
};

class Pellum : public CollidableEntity {
    QIM_DECLARE_CLASS(Pellum)
public:
    using Vec3 = CollidableEntity::Vec3;
    // The saved record: every member between two guard words, in this order.
    struct Record {
        Guarded<uint32_t[kPellumStatCount]> m_Stats;
        Guarded<uint32_t> m_uPrevState, m_uState;
        Guarded<int32_t> m_nStateStep, m_nFacing;
        Guarded<float> m_fWalkSpeed, m_fJetThrustX, m_fJetThrustY, m_fBoundingRadius, m_fAimAngle;
        Guarded<uint32_t> uReserved200;
        Guarded<float> m_fAimShown;
        Guarded<PellumByte> m_bTouchAim;
        Guarded<float> m_fAimPrev, m_fRopeAimBlend;
        Guarded<uint32_t> m_uNow, m_uStateTime;
        Guarded<int32_t> m_nThinkTime, m_nActivity, m_nTeam, m_nWeaponKind, m_nPrevWeaponKind, m_nUtilityKind,
            m_nLastWeaponKind, m_nFuseSetting, m_nSecondSetting, m_nJetFuel;
        Guarded<uint32_t> uReserved404;
        Guarded<Vec3> m_vSlidePrev, m_vTeleportTarget, m_vStrikePoint, m_vCloudPoint;
        Guarded<float> m_fBoltScale;
        Guarded<Vec3> m_vGirderPos;
        Guarded<int32_t> m_nGirderShape, m_nGirdersLeft;
        Guarded<PellumByte> m_bGirderTap;
        Guarded<Vec3> m_vGirderDrag, m_vHeldOrient;
        Guarded<uint32_t[3]> auReserved604;
        Guarded<float> m_fFallStartY;
        Guarded<int32_t> m_nRopeShots, m_nSlideTicks;
        Guarded<uint32_t> uReserved660, uReserved672;
        Guarded<int32_t> m_nSlideFaceTicks;
        Guarded<uint32_t> m_nDrillTicks;
        Guarded<Vec3> m_vChuteSteer;
        Guarded<PellumByte> m_bFuelTick, m_bRopeShotFired;
        Guarded<uint32_t> m_uFlags, m_uFlags2, m_uTrialClock, m_uCrateFinds, m_uIdleDuration, m_uIdleEnd,
            m_uIdleStart;
        Guarded<uint32_t> uReserved836, uReserved848, uReserved860, uReserved872;
        Guarded<int32_t> m_nIdleMode;
        Guarded<uint32_t> m_uLastBusyTime, m_uHurtTime, m_uKillTime, m_uMissTime, m_uMateDiedTime;
        Guarded<float> m_fMateDiedDist, m_fLookPhase, m_fGroundSlope, m_fWalkSlope;
        Guarded<int32_t> m_nMoveClip;
        Guarded<PellumByte> m_bTurnFlipped;
        Guarded<float> m_fSize;
        Guarded<PadState> m_Pad;
        Guarded<CollidableEntity::TrackedRecord> tracked;
        Guarded<int32_t> m_nCloudActivity, m_nLastAttacker;
        Guarded<float> m_fJetWobble, m_fTorchRamp;
        Guarded<int32_t> m_nThoughtShown, m_nMarkedStage;
        Guarded<PellumByte> m_bNoSlide;
    };
    static_assert(sizeof(PadState) == 40);
    static_assert(sizeof(Record) == 1196);
#define QIM_PELLUM_AT(member, offset) offsetof(Record, member) + 4 == (offset)
    static_assert(QIM_PELLUM_AT(m_Stats, 4) && QIM_PELLUM_AT(m_uPrevState, 92) && QIM_PELLUM_AT(m_uState, 104) &&
                  QIM_PELLUM_AT(m_fAimAngle, 188) && QIM_PELLUM_AT(m_bTouchAim, 224) && QIM_PELLUM_AT(m_nTeam, 308) &&
                  QIM_PELLUM_AT(m_nJetFuel, 392) && QIM_PELLUM_AT(m_vSlidePrev, 416) &&
                  QIM_PELLUM_AT(m_fBoltScale, 496) && QIM_PELLUM_AT(m_vGirderPos, 508) &&
                  QIM_PELLUM_AT(m_bGirderTap, 552) && QIM_PELLUM_AT(auReserved604, 604) &&
                  QIM_PELLUM_AT(m_fFallStartY, 624) && QIM_PELLUM_AT(m_vChuteSteer, 708) &&
                  QIM_PELLUM_AT(m_uFlags, 752) && QIM_PELLUM_AT(uReserved836, 836) &&
                  QIM_PELLUM_AT(m_nMoveClip, 1004) && QIM_PELLUM_AT(m_fSize, 1028) && QIM_PELLUM_AT(m_Pad, 1040) &&
                  QIM_PELLUM_AT(tracked, 1088) && QIM_PELLUM_AT(m_nCloudActivity, 1116) &&
                  QIM_PELLUM_AT(m_nMarkedStage, 1176) && QIM_PELLUM_AT(m_bNoSlide, 1188));
#undef QIM_PELLUM_AT
    static constexpr uint32_t kSavedSize = sizeof(Record) + sizeof(CollidableEntity::State) + 1;
    static_assert(kSavedSize == 1481);

    // The clips of the body model, in the order of the clip table.
    static constexpr uint32_t kAnimCount = 72;
    static const char* const s_apAnimNames[kAnimCount];
    // Indices into the clip table.
    static constexpr uint32_t kAnimBase = 0, kAnimWalk = 7, kAnimJumpStart = 15, kAnimJump = 16, kAnimTurn = 18,
                              kAnimBackflip = 17, kAnimFall1 = 19, kAnimFall2 = 20, kAnimRecover = 23,
                              kAnimRecoverFront = 24, kAnimRecoverBack = 25, kAnimBlastflight = 26, kAnimSkid = 27,
                              kAnimDie = 32, kAnimTurnJetpack = 34, kAnimHoldSurrender = 42, kAnimWalkD3 = 4,
                              kAnimFall3 = 21, kAnimKamikazeFly = 30, kAnimSwingNinjarope = 31,
                              kAnimParachuteLoop = 38, kAnimFireJetpack = 33, kAnimFireDrill = 35,
                              kAnimFireSurrender = 36, kAnimParachuteStart = 37, kAnimParachuteEnd = 39,
                              kAnimDrown = 40, kAnimSink = 41;

    Pellum();
    ~Pellum();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t frameTime) override;
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return kSavedSize; }
    void Sleep() override { CollidableEntity::Sleep(); }
    void Wake() override { CollidableEntity::Wake(); }

    // The one rule of a state change: the previous state is kept only when it differs; leaving
    // a teleport shows the creature again; the step is taken in every case.
    void SetState(uint32_t state, int32_t step = 0);
    void SetActive(bool active);
    void SetSelected(bool selected);
    void ResetTurnState();
    void SetPhantom(bool phantom);
    void SetMarkedStage(int32_t stage);
    void RebuildSkin();
    // The model held for the utility kind (-1: none), its clips and the body's, the hands tinted.
    void SetHeldModel(int32_t kind);
    void ColourHands(XMeshInstance* pInstance);
    // The held model's clips: draw, hold, fire, turn, afterburn, parachute start, end and loop,
    // and the body's utility draw and hold clips.
    enum HeldClip { kHeldDraw, kHeldHold, kHeldFire, kHeldTurn, kHeldAfterburn, kHeldChuteStart, kHeldChuteEnd,
                    kHeldChuteLoop, kBodyUtilityDraw, kBodyUtilityHold, kHeldClips };
    int32_t GetHeldClip(uint32_t slot) const { return m_aHeldClip[slot]; }
    // Says a speech kind from the bank (-1: its own); nothing for the phantom or without a bank.
    void PlaySpeech(int32_t kind, int32_t bank, int32_t force);

    uint32_t GetStateWord() const { return m_Rec.m_uState.v; }
    uint32_t GetPrevState() const { return m_Rec.m_uPrevState.v; }
    int32_t GetStateStep() const { return m_Rec.m_nStateStep.v; }
    uint32_t GetFlags() const { return m_Rec.m_uFlags.v; }
    void SetFlags(uint32_t bits) { m_Rec.m_uFlags.v |= bits; }
    void ClearFlags(uint32_t bits) { m_Rec.m_uFlags.v &= ~bits; }
    uint32_t GetFlags2() const { return m_Rec.m_uFlags2.v; }
    void SetFlags2(uint32_t bits) { m_Rec.m_uFlags2.v |= bits; }
    void ClearFlags2(uint32_t bits) { m_Rec.m_uFlags2.v &= ~bits; }
    bool IsPhantom() const { return (m_Rec.m_uFlags.v & PF_PHANTOM) != 0; }
    bool IsActive() const { return (m_Rec.m_uFlags.v & PF_ACTIVE) != 0; }
    // Clear while the creature is hidden from view (invisibility).
    bool IsShown() const { return !(m_Rec.m_uFlags2.v & PF2_INVISIBLE); }
    int32_t GetTeam() const { return m_Rec.m_nTeam.v; }
    void SetTeam(int32_t team) { m_Rec.m_nTeam.v = team; }
    uint32_t* Stats() { return m_Rec.m_Stats.v; }
    const uint32_t* Stats() const { return m_Rec.m_Stats.v; }
    const float* GetGirderPosition() const { return m_Rec.m_vGirderPos.v.v; }
    // The girders still to lay: a fresh bridge kit's 5, down by one a piece.
    int32_t GetGirdersLeft() const { return m_Rec.m_nGirdersLeft.v; }
    int32_t GetMarkedStage() const { return m_Rec.m_nMarkedStage.v; }
    float GetSize() const { return m_Rec.m_fSize.v; }
    float GetBoundingRadius() const { return m_Rec.m_fBoundingRadius.v; }
    const PadState& GetPad() const { return m_Rec.m_Pad.v; }

    int32_t GetLastWeapon() const { return m_Rec.m_nLastWeaponKind.v; }
    int32_t GetWeaponKind() const { return m_Rec.m_nUtilityKind.v != -1 ? m_Rec.m_nUtilityKind.v : m_Rec.m_nWeaponKind.v; }
    int32_t GetUtilityKind() const { return m_Rec.m_nUtilityKind.v; }
    bool IsOnMovementUtility() const;
    bool IsMidMove() const;
    bool IsMidUtilityAction() const;
    bool IsInUtilityMotionState() const;
    bool IsAIControlled() const;
    bool IsArtilleryMode() const;
    bool IsLeaving() const { return m_Rec.m_uState.v == PELLUM_STATE_LEAVING; }

    // Choosing, drawing and putting away the held item, aiming and the fire button. The
    // choice: 1 taken, 0 refused.
    int32_t SelectWeapon(int32_t kind);
    void SetWeaponAnims(int32_t kind);
    void DrawWeapon();
    void PutAwayHeldWeapon();
    // 0 when the utility in use stays because the new kind can be used from it, else 1.
    int32_t EndUtility(int32_t kind);
    void StartGirder(int32_t count);
    void HandleAimInput();
    // 1 when it started the held weapon.
    int32_t HandleFireButton();
    void HandleTargetingInput();
    void EndBlowTorch();
    // Every tick of the current creature: the held weapon's origin, facing and clamped aim.
    void UpdateAim();
    // The rope: the fire press on it (1 when it acted), the shot, the stick and utility fire
    // while swinging, and letting go.
    int32_t RopeFire();
    void FireRope();
    void HandleRopeInput();
    void ReleaseRope();
    static bool EndsInvisibility(int32_t kind);
    // The fire actions of the utilities in use: 0 when the fire button is not held, else 1.
    int32_t JetpackFire();
    int32_t DrillFire();
    int32_t ChuteFire();
    int32_t InvisibilityFire();
    int32_t EmergencyTeleportFire();
    // The jet pack: its start (fuel 300), its end and the pad while flying.
    void StartJetpack();
    void EndJetpack();
    void HandleJetpackInput();
    // A computer creature's flight looks hand-flown: the drawn offsets at the engine clock.
    void GetJetWobble(uint32_t clock, float* pX, float* pY) const;
    static float JetNoise(int32_t n);
    static float JetSmooth(float u);
    // The drill's digging and its end (a dug turn is spoiled); the overlap test with the
    // creatures around (true when crowded).
    void StartDrill();
    void EndDrill();
    bool CheckCrowding();
    // The parachute: opening (a rise stops, the rest of the speed is quartered), closing at once
    // or with its clip, and the pad while gliding.
    void OpenParachute();
    void CloseParachute(bool immediately);
    void HandleChuteInput();
    // The girder cursor: a drag moves it, a set touch puts it there, a tap turns it.
    void HandleGirderInput();
    // What a lightning bolt does to the entity it strikes.
    void LightningHit(CollidableEntity* pEntity);
    float GetAimAngle() const { return m_Rec.m_fAimAngle.v; }
    float GetAimShown() const { return m_Rec.m_fAimShown.v; }
    // The turn logic's and the tutorials' end of the weapon choice: the choice is forgotten and
    // what is held is put away.
    void PutAwayWeapon();
    // The turn logic's calls: the time is up (the utilities that move end, the waiting ones
    // give up, the turn is spoiled); the team surrenders; a team mate's white flag goes up.
    void OnTurnTimeOut();
    void Surrender();
    void RaiseSurrenderFlag();
    bool IsSurrenderFlagUp() const;
    // One line of the list of n said from the bank (-1: its own); the draw is made for the
    // phantom and without a bank too.
    void PlayRandomSpeech(const int32_t* pList, uint32_t n, int32_t bank, int32_t force);
    // With a name the bank of that name (and package, none when empty); without one the bank
    // is released.
    void SetSpeechBank(const char* pBank, const char* pPackage);
    // Health gone: the death clip, then after 2 s the explosion and the gravestone.
    void StartDying();
    // Survival's dead computer creature is back in play with the health under a new name,
    // arriving through the teleport's end; it stays out of play when no place is found.
    void RespawnWithNewName(int32_t health);
    // Knock-back: whatever the creature did ends and it flies with the impulse.
    void Blast(const float* pImpulse, bool withActivity);
    void StartDrowning();
    // The states the rounds start: the fire punch's rise, the blow torch's tunnel and the
    // kamikaze ride, which ends with the creature gone without dying.
    void StartFirePunch();
    void StartBlowTorch();
    void StartKamikaze();
    void EndKamikaze();
    // The team utilities' starts: the emergency teleport to its stored target, leaving the
    // match, and invisibility (nothing without health).
    void SetTeleportTarget(const float* pPoint) { m_Rec.m_vTeleportTarget.v = {{pPoint[0], pPoint[1], pPoint[2]}}; }
    const float* GetTeleportTarget() const { return m_Rec.m_vTeleportTarget.v.v; }
    void StartEmergencyTeleport();
    void StartLeaving();
    void StartInvisibility();
    const PellumStepLog& GetStepLog() const { return m_Steps; }

    // Idle behaviour of a creature whose turn it is not: ten modes scored every tick, the
    // winner's clip played (modes below). Scores draw from the logic generator (mode 2 at
    // every scoring), so they run alike on every device.
    enum IdleMode : int32_t { kIdleRest, kIdleWeak, kIdleFidget, kIdleWatchRound, kIdleWatchCreature, kIdleDismay,
                              kIdleAlarm, kIdleGrief, kIdleLook, kIdleVictory, kIdleModes };
    void UpdateIdleBehaviour();
    float ScoreIdleMode(int32_t mode);
    // Starts the mode's clip; its duration in ms.
    uint32_t StartIdleMode(int32_t mode);
    // The body's clip for the mode (-1: none).
    int32_t ChooseIdleClip(int32_t mode);
    void UpdateLookAt(int32_t mode);
    // The angle to the target of modes 3 and 4 in degrees (0 without one).
    float GetLookAngle(int32_t mode);
    void StartLookFallback();
    int32_t GetIdleMode() const { return m_Rec.m_nIdleMode.v; }
    // The slope under the creature from the ground heights under it, at its rear probe and
    // 1.4 beyond (-1: none found), and the tail's tilt on it while it is not walking.
    void TiltToSlope(float ground, float rear, float farRear);
    // The walk clip of the smoothed slope ("WalkShallow" near the water), kept in phase.
    void PlayWalkClip();
    float GetGroundSlope() const { return m_Rec.m_fGroundSlope.v; }
    float GetWalkSlope() const { return m_Rec.m_fWalkSlope.v; }
    int32_t GetMoveClip() const { return m_Rec.m_nMoveClip.v; }
    // The think bubble with the thought's picture, at most once in 2 s; a logic draw when shown.
    static constexpr uint32_t kThoughtKinds = 16;
    static const char* const s_apThoughtNames[kThoughtKinds];
    uint32_t ShowThought(uint32_t kind);

    // The computer player's trials on the phantom, each on a clock of its own that starts at 0
    // and goes on by 20 ms a step, so that a trial is the same whenever it runs.
    // Move kinds: walk left and right, jump facing left and right, backflip facing right and left.
    enum PhantomMove : int32_t { kMoveWalkLeft, kMoveWalkRight, kMoveJumpLeft, kMoveJumpRight, kMoveBackflipRight,
                                 kMoveBackflipLeft };
    // What one step of a move trial gives: where it began and ended, the damage added in it,
    // the state word, the crate kinds touched so far and the trial clock.
    struct PhantomStep {
        float vStart[3], vEnd[3];
        int32_t nDamage;
        uint32_t uState, uCrates, uClock;
    };
    // 1 when the move cannot start because the point touches a creature, else 0.
    int32_t BeginPhantomMove(int32_t kind, const float* pPoint);
    PhantomStep StepPhantomMove();
    // Direction 1 lets go of right, 0 of left; other values do nothing.
    void ClearHeldDirection(int32_t direction);
    void BeginPhantomBlast(const Pellum& creature, const float* pImpulse);
    // True once the knock-back is over: idle or drowning, or the clock beyond 2 s.
    bool StepPhantomBlast(float* pPosition);
    void BeginPhantomRope(const float* pPoint);
    void StepPhantomRope();
    uint32_t GetTrialClock() const { return m_Rec.m_uTrialClock.v; }
    // Where a lightning strike leaning to the side (0: one way, else the other) ends when aimed
    // at the point: the point moves to the first hit on the way down, and the entity whose
    // record centre is nearest within 20 units of it is the one struck (none beyond).
    CollidableEntity* FindFirstHitOnDiagonal(float* pPoint, int32_t side);

    // Ground contact, walking, jumping and sliding.
    bool SnapToGround(bool force, bool restart, bool wide, bool standCheck);
    bool IsBodySpaceFree();
    void MoveAlongGround();
    bool CheckStartWalk();
    bool MoveWalking();
    void TryJump();
    void HandleJumpInput();
    void CheckFallDamage();
    // Damage stays pending until the turn logic applies it; healing never lifts health minus
    // pending damage above 250.
    void AddDamage(int32_t amount, int32_t flags = 0) override;
    void ApplyPendingDamage() override;
    void Integrate(uint32_t time) override;
    void Poison();
    void EndInvisibility();
    // Knock-back, slides, landings and contacts.
    int32_t FaceTowards(float x);
    void StartSlide(float speed);
    void PushPellumsAhead(float speed, float range, bool ignoreAngle);
    void HardLanding(const float* pVelocity);
    void OnCollide(CollidableEntity* pOther, const float* pVelocity) override;
    void OnFellOut() override;
    float GetWalkSpeed() const { return m_Rec.m_fWalkSpeed.v; }
    int32_t GetFacing() const { return m_Rec.m_nFacing.v; }
    // The height of its centre above its feet, where rounds aim and are caught.
    float GetCentreHeight() const { return 2.5f; }
    float GetFallStartY() const { return m_Rec.m_fFallStartY.v; }
    void SetFallStartY(float y) { m_Rec.m_fFallStartY.v = y; }
    void SetNoSlide(bool noSlide) { m_Rec.m_bNoSlide.v.v = noSlide ? 1 : 0; }
    // Takes the crate's contents (a health crate's healing shown at once with applyNow); the
    // phantom only notes the kinds it reached.
    void CollectCrate(Crate* pCrate, bool applyNow);
    uint32_t GetCrateFinds() const { return m_Rec.m_uCrateFinds.v; }

    BaseMesh* GetBodyMesh() const { return m_pBody.get(); }
    BaseMesh* GetHeldMesh() const { return m_pHeld.get(); }
    Gravestone* GetGravestone() const { return m_pGravestone.get(); }
    int32_t GetAnim(uint32_t slot) const { return m_aAnim[slot]; }
    uint32_t GetTakeOffTime() const { return m_uTakeOffTime; }
    uint32_t GetTurnTime() const { return m_uTurnTime; }
    uint32_t GetJetTurnTime() const { return m_uJetTurnTime; }
    uint32_t GetRecoveryTime() const { return m_uRecoveryTime; }

    Record m_Rec;
    std::string m_sName;
    int32_t m_nSpeechBank = -1;
    std::string m_speechBank, m_speechPackage;
    // The bolts that struck a magnet, and the collision type of the last.
    int32_t m_nStrikeHooks = 0;
    uint32_t m_uLastStrikeHook = 0;
    int32_t m_nLastSpeech = -1, m_nSpeeches = 0;
    // The creature's own aiming hides the targeting marker.
    bool m_bHideReticle = false;
    // The 12-byte stamps of the statistics: the current one and that of the last calm turn.
    uint32_t m_Stamp[3] = {};
    uint32_t m_CalmTurnStamp[3] = {};
    uint8_t m_bPopArmed = 1;
    uint8_t m_bShownHere = 1;

private:
    // The rope's pull on the creature hanging from it, and the shot's catch or loss.
    void PullToRope();
    void UpdateRopeAttach();
    // Whether the creature's team belongs to a network player on another device (none when
    // no network match is open).
    bool IsOwnedElsewhere() const;
    void StartTeamSequence(uint32_t state);
    void HandleStateInput();
    void UpdateState();
    void UpdateEffects();
    void UpdateThought(uint32_t now);
    void UpdateAttachments();
    void UpdateShownHere();
    void StopBodyClip();
    void FindClips();
    // The per-tick handlers of the states.
    void UpdateIdle();
    void UpdateWalking();
    void UpdateTurning();
    void UpdateJumping();
    void UpdateBlasted();
    void UpdateSliding();
    void UpdateAirborne();
    void UpdateRecovering();
    void UpdateDrowning();
    void UpdateDying();
    void UpdateFirePunch();
    void UpdateBlowTorch();
    void UpdateKamikaze();
    void UpdateUsingWeapon();
    void UpdateJetpack();
    void UpdateComputerJetpack();
    void UpdateOnRope();
    void UpdatePlacingGirder();
    void FinishGirder();
    void UpdateDrilling();
    void UpdateParachute();
    // Within six body sizes of a cavern's roof.
    bool IsAtCeiling(float height) const;
    // The fire punch's cut and blows round the fist (the fist's own round spared).
    void PunchAround(const float* pFist, const Round* pFistRound);
    // One bite of the drill into an entity.
    void DrillInto(CollidableEntity* pOther, int32_t bite);
    // True when the jet pack turned the creature round.
    bool FaceJetpack(int32_t facing);
    // The jet pack's flame, clip and sounds on a change of thrusting.
    void SetJetFlame(bool on);
    // The body's and the held model's hold clips while they show none.
    void KeepHoldClips();
    // Collects the unopened crates in play whose box the probe record is inside.
    void TouchCratesOnPath(const CollisionRecord& probe, const float* pVelocity);
    void StartTurnAround();
    void LaunchJump(const float* pVector);
    void SayLandingLine();
    // SkipGo, or a surrender not yet committed, ends with the first move.
    void EndSkipOrSurrender();
    void AddActivity(const char* pLabel);
    void RemoveActivity();
    void PlayMiscSound(int32_t sample, int32_t force);
    void PlayBodyClip(uint32_t slot, bool loop, float speed);
    bool IsBodyClip(uint32_t slot) const;
    // The utilities' shared steps: the analytics of a human's use, the weapon held for dropping,
    // a weapon fired from the jet pack or the parachute, a gravestone's owner brought back.
    void LogUtility(const char* pName) const;
    void HoldDropWeapon();
    void FireFromMovementUtility(bool pressed, bool chute);
    void ReviveFromGravestone(Gravestone* pGrave);
    void OnLightningStruck(CollidableEntity* pEntity);
    static uint32_t EngineClock();
    // The timed sequences and their steps.
    void UpdateTeleport(bool emergency);
    void EndTeleport();
    void UpdateLeaving();
    void UpdateSkipGo();
    void UpdateSurrendering();
    void EndTurnAsCoward(uint32_t stat);
    void ReturnToIdle();
    void PutAwayUtilityModel();
    void UpdateLightning();
    void PlaceLightning();
    void EndLightning();
    CollidableEntity* FindStruckEntity(const float* pPoint);
    // The point moved to the first hit of the ray coming down on it at the lean from beyond
    // the landscape's top; the lean's sine and cosine.
    void DropStrikePoint(float* pPoint, float lean, float* pSin, float* pCos);
    void RemoveCloudActivity();
    bool FindRespawnPoint(float* pPoint);
    void UseTeamAmmo(int32_t kind);
    void AddActivityOnce(const char* pLabel);
    bool BeforeDeadline() const;
    void NextStep(int32_t step, uint32_t ms);
    void StartTeleportEffect(const float* pAt);
    void StopEffect(uint32_t effect);
    // A trial's start: clock 0, at the point (its previous position too), idle, still and
    // under gravity.
    void StartTrialAt(const float* pPoint);
    // One tick on the trial clock.
    void UpdateTrial();
    // The target of the looking modes: the round in flight (3) or the creature in action (4);
    // false when it is gone.
    bool GetLookTarget(int32_t mode, float* pTarget) const;
    // The clip of the look phase and its length in ms.
    int32_t LookClip() const;
    uint32_t ClipMs(int32_t clip) const;
    // Drowning ends the action under way; false when the creature does not drown now.
    bool EndActionForDrowning();

    QimPtr<BaseMesh> m_pBody, m_pHeld, m_pLightningBolt, m_pLightning, m_pRain;
    enum Effect { kBlastTrail, kMarked1, kMarked2, kMarked3, kMagAttract, kTeleport, kDrill, kLightningFx, kFlak, kEffects };
    QimPtr<BaseParticleEffect> m_apEffects[kEffects];
    enum Sound { kJetStart, kJetFinish, kJetLoop, kDrillLoop, kThunder, kLightningHit, kSounds };
    QimPtr<BaseSound> m_apSounds[kSounds];
    QimPtr<Gravestone> m_pGravestone;
    int32_t m_aAnim[kAnimCount];
    int32_t m_aHeldClip[kHeldClips];
    // The body's clips of the weapon kind: draw, aim (a pose the aim sets), hold, fire.
    enum WeaponClip { kWeaponDrawClip, kWeaponAimClip, kWeaponHoldClip, kWeaponFireClip, kWeaponClips };
    int32_t m_aWeaponClip[kWeaponClips] = {-1, -1, -1, -1};
    int32_t m_nHatNode = -1;
    PellumStepLog m_Steps;
    float m_fWalkSpeedSetting = 10.0f;
    uint32_t m_uTakeOffTime = 100, m_uTurnTime = 0, m_uJetTurnTime = 0, m_uRecoveryTime = 0;
    // Whether the jet pack's flame shows (presentation only).
    bool m_bJetFlame = false;
};
