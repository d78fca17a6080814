// The automatic gun of the weapon manager's pool of eight: set down by a creature or laid at the
// match start as a neutral gun. A deployed gun sweeps its barrel about its rest side, picks the
// nearest creature of another team that moves within its range and in clear sight, beeps,
// locks on for a second and fires a burst with a random spread (the logic generator), a bullet
// every second tick, until its bullets for the turn are spent; then it lowers its barrel until
// the next turn's reload. It holds an activity while it locks on or fires, so the turn waits.
// It has health like a creature; at 0, or in the water, it blows up. It falls under the world
// freeze with its own mark.
//
// The barrel's aim a is an angle in radians from straight down: a bullet at a flies along
// (-sin a, -cos a), so pi/2 aims left and 3 pi/2 right; the aim stays within [pi/6, 11 pi/6].
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/Freezable.h"
#include "game/match/physics/CollidableEntity.h"
#include "src/core/object/QimPtr.h"

class BaseMesh;
class BaseParticleEffect;
class BaseSound;
class Pellum;

QIM_DECLARE_GUID(CLSID_SentryGun);

// Bits of the gun's flags.
constexpr uint32_t SG_DEPLOYED = 0x1;    // in play
constexpr uint32_t SG_SWEEP_UP = 0x2;    // the sweep heads for the higher angle
constexpr uint32_t SG_SHOT_READY = 0x8;  // the next aimed tick fires

class SentryGun : public CollidableEntity, public Freezable<SentryGun> {
    QIM_DECLARE_CLASS(SentryGun)
public:
    enum SentryState : int32_t {
        eSentryIdle = 0,
        eSentryTurningToRest = 1,
        eSentryScanning = 2,
        eSentryLockingOn = 3,
        eSentryFiring = 4,
        eSentryLowered = 5,
    };
    static constexpr uint32_t kGuard = 0xC01EE10Cu;

    // The snapshot block, the members in this order, raw; the reserved words hold the guard.
    struct State {
        uint32_t uReserved0;
        int32_t m_eSentryState;
        uint32_t auReserved1[2];
        uint32_t m_uDeployTime;
        uint32_t auReserved2[2];
        uint32_t m_uLockTime;  // game ms: the end of the lock-on
        uint32_t uReserved3;
        float m_vAim[3];        // the middle one the aim angle
        float m_vAimTarget[3];  // the middle one the angle the barrel turns to
        uint32_t uReserved4;
        int32_t m_nTarget;  // creature index, -1 none
        uint32_t auReserved5[2];
        int32_t m_nTeam;  // -1 neutral
        uint32_t auReserved6[2];
        float m_vEye[3];
        uint32_t auReserved7[2];
        int32_t m_nAmmo;
        uint32_t auReserved8[2];
        uint32_t m_uAmmoTurn;  // the turn counter of the last reload
        uint32_t auReserved9[2];
        int32_t m_nActivity;  // -1 none
        uint32_t auReserved10[2];
        uint8_t m_bFrozen;
        uint8_t aPad[3];
        uint32_t auReserved11[2];
        uint32_t m_uSentryFlags;
        uint32_t uReserved12;
    };
    static_assert(sizeof(State) == 164);
    static_assert(offsetof(State, m_eSentryState) == 4 && offsetof(State, m_uDeployTime) == 16 &&
                  offsetof(State, m_uLockTime) == 28 && offsetof(State, m_vAim) == 36 &&
                  offsetof(State, m_vAimTarget) == 48 && offsetof(State, m_nTarget) == 64 &&
                  offsetof(State, m_nTeam) == 76 && offsetof(State, m_vEye) == 88 && offsetof(State, m_nAmmo) == 108 &&
                  offsetof(State, m_uAmmoTurn) == 120 && offsetof(State, m_nActivity) == 132 &&
                  offsetof(State, m_bFrozen) == 144 && offsetof(State, m_uSentryFlags) == 156);

    static constexpr float kPi = 3.1415927f;
    static constexpr float kLowest = kPi / 6, kHighest = 11 * kPi / 6;
    static constexpr float kRestLeft = kPi / 2, kRestRight = 3 * kPi / 2;
    static constexpr float kEyeHeight = 6.0f, kAimHeight = 2.5f, kDeployOffset = 4.0f;
    static constexpr uint32_t kLockTime = 1000;
    // What the sight ray ignores (gravestones, concrete donkeys, sentry guns, flames) and what
    // a bullet flies through (the same but the guns).
    static constexpr uint32_t kSightIgnored = 0x2320, kBulletIgnored = 0x2120;
    static constexpr float kBulletHole = 2.0f;
    static constexpr int32_t kSmokeHealth = 9;

    SentryGun();
    ~SentryGun();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    void Init() override;
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + CollidableEntity::GetStateSize(); }
    void Wake() override;

    // In play beside the point: 4 to the side it faces, aiming that way, with full health and
    // bullets, neutral until SetTeam.
    void Deploy(uint32_t time, const float* pPoint, bool facingRight);
    // The owner, and the top model's "colour2" tinted to the team (grey for -1).
    void SetTeam(int32_t team, bool refresh);
    // Out of play, parked.
    void Retire();
    // Whether a gun standing at the point would see the creature; whether this gun sees the
    // point (a creature's feet), ignoring the entity.
    static bool CanSeeFrom(const float* pPoint, Pellum* pPellum);
    bool CanSee(const float* pPoint, CollidableEntity* pIgnore) const;

    bool IsInPlay() const { return (m_Gun.m_uSentryFlags & SG_DEPLOYED) != 0; }
    uint32_t GetDeployTime() const { return m_Gun.m_uDeployTime; }
    int32_t GetSentryState() const { return m_Gun.m_eSentryState; }
    int32_t GetTeam() const { return m_Gun.m_nTeam; }
    int32_t GetTarget() const { return m_Gun.m_nTarget; }
    int32_t GetAmmo() const { return m_Gun.m_nAmmo; }
    float GetAim() const { return m_Gun.m_vAim[1]; }
    const State& GetGunState() const { return m_Gun; }
    State& GetGunState() { return m_Gun; }
    uint8_t& FreezeMark() { return m_Gun.m_bFrozen; }
    // The bullets, smoke, damage smoke and hit effects, in that order; none past them.
    static constexpr uint32_t kEffects = 4;
    BaseParticleEffect* GetEffect(uint32_t n) const;

private:
    void SetSentryState(SentryState state);
    void UpdateState(uint32_t now);
    // Towards the target angle by the step: true when it arrived; clamped tells whether the stop
    // held it.
    bool TurnTowards(float step, bool* pClamped = nullptr);
    float RestSide() const;
    bool FindTarget();
    bool IsTargetValid() const;
    void Shoot();
    void Fire();
    void DropTarget();
    void PlaceParts();
    void StopFiring();
    void StopActiveClip();
    void Explode();
    void RegisterActivity();
    void RemoveActivity();
    static bool SightClear(const float* pEye, const float* pTarget, CollidableEntity* pIgnore);

    State m_Gun;
    QimPtr<BaseMesh> m_pBaseMesh, m_pTopMesh;
    QimPtr<BaseParticleEffect> m_pBulletsEffect, m_pSmokeEffect, m_pDamageSmokeEffect, m_pHitEffect;
    QimPtr<BaseSound> m_pBeepSound, m_pFireSound, m_pPlaceSound, m_pServoSound;
    int32_t m_nActiveClip = -1;
    float m_vAimOffset[3] = {0, kAimHeight, 0};
    float m_vSmokeOffset[2] = {-6.0f, 0};
    float m_vMuzzleOffset[2] = {1.0f, 0};
};
