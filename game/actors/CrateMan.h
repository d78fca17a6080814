// The crate manager as the turn logic sees it, until the crates are built: drop points come
// from a list the match gives it (taken in turn), and the crates it is asked to drop are
// recorded (the first 64) and counted by kind. The falling crate, its parachute state and
// whether any crate is falling are set by the match.
#pragma once
#include <cstdint>
#include <vector>

#include "game/actors/Freezable.h"
#include "game/actors/WakeLog.h"
#include "game/framework/BaseManager.h"

class CollidableEntity;

// A crate of the manager's pool, as far as the world freeze reaches it: asleep or awake, and
// the freeze's mark.
class Crate : public Freezable<Crate> {
public:
    bool IsFrozen() const { return m_bSuspended != 0; }
    // Asleep by the crate's own rules, which a world freeze leaves as they are.
    void SetFrozen(bool frozen) { m_bSuspended = frozen ? 1 : 0; }
    void Sleep() { m_bSuspended = 1; }
    void Wake() { m_bSuspended = 0; }
    uint8_t& FreezeMark() { return m_bFrozen; }

    uint8_t m_bSuspended = 0;

private:
    uint8_t m_bFrozen = 0;
};

QIM_DECLARE_GUID(CLSID_CrateMan);

class CrateMan : public BaseManager {
    QIM_DECLARE_CLASS(CrateMan)
public:
    static constexpr uint32_t kMaxRecorded = 64;
    static constexpr uint32_t kMaxCrates = 32;
    struct Drop {
        uint32_t uKind;  // 0 weapon, 1 utility, 2 health
        float x, y, z;
    };

    CrateMan() { s_pInstance = this; }
    ~CrateMan() { s_pInstance = nullptr; }
    static CrateMan* GetInstance() { return s_pInstance; }

    bool FindDropPoint(float* pX, float* pY, float* pZ)
    {
        if (m_Points.empty()) return false;
        const Drop& d = m_Points[m_uNextPoint++ % m_Points.size()];
        *pX = d.x, *pY = d.y, *pZ = d.z;
        return true;
    }
    bool DropCrates(uint32_t kind, uint32_t, uint32_t, float x, float y, float z)
    {
        if (m_bRefuse || kind > 2) return false;
        if (m_uDropCount < kMaxRecorded) m_Dropped[m_uDropCount] = {kind, x, y, z};
        ++m_uDropCount;
        ++m_auDrops[kind];
        return true;
    }

    // The crate of a slot; the one taken last (m_nDropRow, m_nDropSlot) is m_pDropCrate.
    CollidableEntity* GetCrate(int32_t row, int32_t slot) const
    {
        return row == m_nDropRow && slot == m_nDropSlot ? m_pDropCrate : nullptr;
    }
    bool IsCrateFalling() const { return m_bCrateFalling; }

    // The parachute of the falling crate: 0 none, 1 opening, 2 swinging, 4 closing.
    int32_t m_nDropAnimState = 0;
    int32_t m_nDropRow = 0, m_nDropSlot = -1;
    CollidableEntity* m_pDropCrate = nullptr;
    bool m_bCrateFalling = false;

    void CloseParachute() { ++m_nParachutesClosed; }
    // Resting crates and barrels near a point are woken: recorded.
    void WakeCratesNear(const float* p, const CollidableEntity* pExclude, bool skipCurrent, float radius)
    {
        WakeLog::Record("CrateMan::WakeCratesNear", p, pExclude, skipCurrent, radius);
    }

    std::vector<Drop> m_Points;
    uint32_t m_uNextPoint = 0;
    bool m_bRefuse = false;
    Drop m_Dropped[kMaxRecorded] = {};
    uint32_t m_uDropCount = 0;
    uint32_t m_auDrops[3] = {};
    Crate m_Crates[kMaxCrates];
    int32_t m_nParachutesClosed = 0;

private:
    static inline CrateMan* s_pInstance = nullptr;
};
