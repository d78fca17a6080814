// The one weapon the current creature holds. It is armed with a weapon kind, fed every tick by
// the holding creature with its firing origin, facing, aim and fire button, and turns these
// into shots: it charges the shot's power, waits the kind's fire delay, takes the kind's round
// from the weapon manager's pool and launches it along the aim, and counts the rounds of a
// shot, the shots of a turn and the rounds still in play, so that the turn logic knows when a
// shot is over. The weapon manager makes one per match as its child task.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/framework/BaseEntity.h"

class Pellum;
class Round;
struct WeaponInfo;

QIM_DECLARE_GUID(CLSID_Weapon);

// Fire states: unarmed or used up for the turn, ready, charging, firing, between two shots of
// a turn, the last shot done (its rounds perhaps still in play).
constexpr int32_t kWeaponUnarmed = 0, kWeaponReady = 1, kWeaponPoweringUp = 2, kWeaponFiring = 3,
                  kWeaponBetweenShots = 4, kWeaponLastShotDone = 5;

class Weapon : public BaseEntity {
    QIM_DECLARE_CLASS(Weapon)
public:
    // The snapshot block: the saved members in this order, raw; the pad bytes are zero.
    struct State {
        int32_t nKind;
        int32_t nFireState;
        float vFireOrigin[3];
        float fAimAngle;
        int32_t nFacing;
        uint8_t bFireHeld, bHasFired, bDrawn, bInAirShot, bFireAtOnce;
        uint8_t aPad[3];
        uint32_t uNextTime;
        float fPower;
        float fPowerStep;
        int32_t nShotsLeft;
        int32_t nRoundsLeft;
        int32_t nLiveRounds;
        float vStrikeStart[3];
    };
    static_assert(sizeof(State) == 72);
    static_assert(offsetof(State, bFireHeld) == 28 && offsetof(State, uNextTime) == 36 &&
                  offsetof(State, nLiveRounds) == 56 && offsetof(State, vStrikeStart) == 60);

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    // Arms the weapon with the kind: the aim clamped into its range, the shot's counters from
    // its record (none for a kind without one), ready.
    void SetWeaponKind(int32_t kind);
    // Stores the aim clamped into the armed kind's range (unclamped while unarmed); the result.
    float SetAimAngle(float degrees);
    // A press while the sheep it launched runs is the sheep's next press.
    void SetFireHeld(bool pressed);
    // Fire from a movement utility (only the kinds usable there): level, with the creature's
    // own velocity.
    void FireFromJetpack(bool pressed) { FireFromUtility(pressed); }
    void FireFromRope(bool pressed) { FireFromUtility(pressed); }
    void FireFromChute(bool pressed) { FireFromUtility(pressed); }
    // Fire in a jump: the next shot does not charge.
    void FireInAir(bool pressed);
    void SetFireOrigin(const float* pOrigin);
    void SetFacing(int32_t facing) { m_nFacing = facing; }
    // The previous state.
    int32_t SetState(int32_t state);
    void ResetState() { m_nFireState = kWeaponUnarmed; }
    void SetSingleShot() { m_nShotsLeft = 1; }
    // In the creature's hands, and put away again.
    void Draw() { m_bDrawn = true; }
    void PutAway();
    // Completes a steal once the thief has taken its pick.
    void Steal();
    bool IsRaisedMuzzle() const;
    // Where a strike's bombs start so that they fall onto the target: the fall time runs down
    // from 3.2 s in tenths until the start lies below 600 (at most down to 0.1 s), the row of
    // the shot's bombs centred on the target.
    void GetStrikeStartPoint(const float* pTarget, const WeaponInfo& info, float* pStart) const;
    // Where a round dropped onto the target starts: straight above it, over the landscape.
    void GetDropStartPoint(const float* pTarget, float* pStart) const;
    // Bomb n of a strike from its start point: 15 units along the row, flying level.
    void GetStrikeBombLaunch(int32_t bomb, const float* pStart, float* pPosition, float* pOrientation,
                             float* pVelocity) const;
    const WeaponInfo* GetInfo() const { return m_pInfo; }

    int32_t m_nKind = -1;
    int32_t m_nFireState = kWeaponUnarmed;
    float m_vFireOrigin[3] = {};
    float m_fAimAngle = 0;  // degrees, 0 level, upwards positive
    int32_t m_nFacing = 0;  // 1 right, 0 left
    bool m_bFireHeld = false;
    bool m_bHasFired = false;
    bool m_bDrawn = false;
    bool m_bInAirShot = false;
    bool m_bFireAtOnce = false;
    uint32_t m_uNextTime = 0;  // deadline of the state, 0 none
    float m_fPower = 0;
    float m_fPowerStep = 0;
    int32_t m_nShotsLeft = 0;   // shots of this turn still to fire
    int32_t m_nRoundsLeft = 0;  // rounds of this shot still to release
    int32_t m_nLiveRounds = 0;  // rounds of this weapon still in play
    float m_vStrikeStart[3] = {};

private:
    void FireFromUtility(bool pressed);
    void Ready(uint32_t now);
    // The creatures in play (and of another team than the current one's, when asked) nearest
    // the target, closer than 12 units and not yet marked; none when there is none.
    static Pellum* FindNearTarget(const float* pTarget, bool enemiesOnly, bool unmarkedOnly);
    // A shot that launches no round is over: counted, its ammunition used, its target cleared.
    void CompleteRoundlessShot();
    void ReleaseDrop(uint32_t now);
    // The Dodeda Zaziru has been used in this match: the donkey is golden.
    static bool UsesGoldenDonkey();
    static void CountShot();
    static void PlayMisc(int32_t sample);
    void Charge(uint32_t now);
    void Release(uint32_t now);
    void ReleaseRound(uint32_t now);
    void ReleaseStrikeBomb(uint32_t now);
    void ReleaseSentryGun(uint32_t now);
    void ReleaseFerret(uint32_t now);
    // The strike plane's speed: its heading is the weapon manager's strike direction.
    static float GetPlaneSpeed();
    // The round's start point for the kind.
    void GetStartPoint(float* pPoint) const;

    const WeaponInfo* m_pInfo = nullptr;
};
