// The weapon manager as the input and turn code see it, until the weapons are built: it exists
// only during a match, its held weapon has a fire state and a kind, and what the turn logic
// asks of it (objects placed, flames paused, magnet mode reset) is counted.
#pragma once
#include <cstdint>

#include "game/actors/Freezable.h"
#include "game/actors/WakeLog.h"
#include "game/framework/BaseManager.h"

class CollidableEntity;

constexpr int32_t kWeaponPoweringUp = 2;

// Bits of the after-fire state.
constexpr uint32_t kWeaponFireRetreat = 1u << 0;
constexpr uint32_t kWeaponFireApplying = 1u << 1;
constexpr uint32_t kWeaponFireFired = 1u << 2;

class Weapon {
public:
    void SetWeaponKind(int32_t kind) { m_nKind = kind; }
    void SetSingleShot() { m_bSingleShot = true; }
    void Steal() { ++m_nSteals; }

    int32_t m_nFireState = 0;
    int32_t m_nKind = 0;
    bool m_bSingleShot = false;
    int32_t m_nShotsLeft = 2;  // shots of this turn still to fire
    int32_t m_nSteals = 0;
};

// One burning flame of the weapon manager's pool.
struct Flame : Freezable {
    bool bActive = false;
    float vPosition[3] = {};
};

// A round of the weapon manager's pools (mines, electromagnets) and a sentry gun, as far as
// the world freeze reaches them.
class Round : public Freezable {};
class SentryGun : public Freezable {};

QIM_DECLARE_GUID(CLSID_WeaponMan);

class WeaponMan : public BaseManager {
    QIM_DECLARE_CLASS(WeaponMan)
public:
    static constexpr uint32_t kMaxFlames = 30;
    static constexpr uint32_t kMaxMines = 64;
    static constexpr uint32_t kMaxMagnets = 12;
    static constexpr uint32_t kMaxSentryGuns = 8;

    WeaponMan() { s_pInstance = this; }
    ~WeaponMan() { s_pInstance = nullptr; }
    static WeaponMan* GetInstance() { return s_pInstance; }

    uint32_t GetFireState() const { return m_uFireState; }
    bool CanUseWeapon(int32_t kind) const { return kind >= 0 && kind < 64 && !(m_uUnusable >> kind & 1); }
    void PlaceMines(uint32_t n) { m_uMinesPlaced += n; }
    void PlaceSentryGuns(uint32_t n) { m_uSentryGunsPlaced += n; }
    void PlaceMagnets(uint32_t n) { m_uMagnetsPlaced += n; }
    void ResetMagnetMode() { ++m_nMagnetResets; }
    // Resting mines, totems, electromagnets and sentry guns near a point are woken: recorded.
    void WakeMinesNear(const float* p, const CollidableEntity* pExclude, bool skipCurrent, float radius)
    {
        WakeLog::Record("WeaponMan::WakeMinesNear", p, pExclude, skipCurrent, radius);
    }
    void WakeTotemsNear(const float* p, const CollidableEntity* pExclude, bool skipCurrent, float radius)
    {
        WakeLog::Record("WeaponMan::WakeTotemsNear", p, pExclude, skipCurrent, radius);
    }
    void WakeMagnetsNear(const float* p, const CollidableEntity* pExclude, bool skipCurrent, float radius)
    {
        WakeLog::Record("WeaponMan::WakeMagnetsNear", p, pExclude, skipCurrent, radius);
    }
    void WakeSentryGunsNear(const float* p, const CollidableEntity* pExclude, bool skipCurrent, float radius)
    {
        WakeLog::Record("WeaponMan::WakeSentryGunsNear", p, pExclude, skipCurrent, radius);
    }
    void ClearTarget()
    {
        m_bTargetSet = false;
        ++m_nTargetClears;
    }
    void SetTarget(const float* p)
    {
        for (int i = 0; i < 3; ++i) m_vTarget[i] = p[i];
        m_bTargetSet = true;
    }
    void CycleWeaponSetting() { ++m_nSettingCycles; }
    // The turn logic's routed input: the flags of the last call (bit 0 set: blocked), counted.
    void HandleInput(uint32_t, uint32_t flags, uint32_t) override
    {
        m_uInputFlags = flags;
        ++m_nInputs;
    }
    void PauseGroundFlames() { ++m_nFlamePauses; }
    void RekindleGroundFlames() { ++m_nFlameRekindles; }
    // Whether team t's totem stands in play.
    bool IsTotemInPlay(uint32_t t) const { return t < 4 && m_bTotemInPlay[t]; }
    bool m_bTotemInPlay[4] = {};
    // Whether the Vorsheen's meteors are falling.
    bool IsVorsheenInPlay() const { return m_bVorsheenInPlay; }

    Weapon* m_pHeldWeapon = nullptr;
    Flame m_Flames[kMaxFlames];
    Round m_Mines[kMaxMines];
    Round m_Magnets[kMaxMagnets];
    SentryGun m_SentryGuns[kMaxSentryGuns];
    uint32_t m_uFireState = 0;
    uint64_t m_uUnusable = 0;
    bool m_bVorsheenInPlay = false;
    uint32_t m_uMinesPlaced = 0, m_uSentryGunsPlaced = 0, m_uMagnetsPlaced = 0;
    int32_t m_nMagnetResets = 0, m_nTargetClears = 0, m_nFlamePauses = 0, m_nFlameRekindles = 0;
    // Set: air strikes come in from the right, flying left.
    bool m_bAirStrikeLeft = false;
    float m_vTarget[3] = {};
    bool m_bTargetSet = false;
    int32_t m_nSettingCycles = 0;
    uint32_t m_uInputFlags = 0;
    int32_t m_nInputs = 0;

private:
    static inline WeaponMan* s_pInstance = nullptr;
};
