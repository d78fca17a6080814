// Owns the collision records of all physical entities and the match gravity, and moves an
// entity against the destructible landscape and the other entities. Records 0 to the last
// active index are exactly the enabled, unfrozen ones, so moves scan only those.
#pragma once
#include "game/framework/BaseManager.h"
#include "game/match/physics/CollisionRecord.h"

class CollidableEntity;

QIM_DECLARE_GUID(CLSID_CollisionMan);

class CollisionMan : public BaseManager {
    QIM_DECLARE_CLASS(CollisionMan)
public:
    static constexpr int32_t kMaxRecords = 320;
    static constexpr int32_t kQueryCapacity = 150;
    static constexpr int32_t kMaxPushSteps = 31;
    // Far above the sub-steps of any move the speed limits allow; only a corrupt velocity
    // reaches it, and it keeps that from stalling the tick.
    static constexpr int32_t kMaxSubSteps = 100000;

    struct State {
        Guarded<int32_t> count;
        Guarded<int32_t> lastActive;
        Guarded<float[3]> gravity;
        uint32_t uRecordsGuard;
        Guarded<CollisionRecord> records[kMaxRecords];
        uint32_t uRecordsGuardEnd;
    };
    static_assert(sizeof(State) == 19252);

    CollisionMan();
    ~CollisionMan();

    uint32_t Update(uint32_t time) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseManager::GetStateSize(); }

    CollisionRecord* GetRecord(int32_t index) { return &m_State.records[index].v; }
    CollidableEntity* GetRecordOwner(const CollisionRecord* pRecord) const;
    int32_t GetRecordCount() const { return m_State.count.v; }
    int32_t GetLastActive() const { return m_State.lastActive.v; }
    float* GetGravity() { return m_State.gravity.v; }

    // The entity's slot in the entity table (the owner index of its records): the lowest free
    // one, or -1 when all are live.
    int32_t AddEntity(CollidableEntity* pEntity);
    void FreeEntity(int32_t slot) { m_apEntities[slot] = nullptr; }
    // The entity of the table slot, null for a free one or outside the table.
    CollidableEntity* GetEntity(int32_t slot) const { return slot >= 0 && slot < kMaxRecords ? m_apEntities[slot] : nullptr; }
    int32_t AddRecord(CollisionRecord& templ);
    HRESULT RemoveRecord(int32_t index);
    void FreezeRecord(int32_t index);
    void UnfreezeRecord(int32_t index);
    void SetRecordEnabled(int32_t index, bool on);

    int32_t MoveEntity(CollidableEntity* pEntity, CollidableEntity** ppHit, float* pNormal);
    void ResolveContact(CollidableEntity* pEntity, CollidableEntity* pOther, const float* pNormal);
    void SetMovingEntity(CollidableEntity* pEntity);

    CollidableEntity** FindEntitiesInSphere(const float* pCentre, CollidableEntity* pExclude, int32_t* pCount,
                                            uint32_t mask, float radius);
    bool RayCast(const float* pStart, float* pEnd, CollidableEntity* pExclude, uint32_t mask,
                 CollidableEntity** ppHit);
    float GetDropDistance(const float* pPoint, CollidableEntity* pExclude, uint32_t mask, bool creatureShapes,
                          CollidableEntity** ppHit, float depth);
    bool IsObjectBelow(const float* pPoint, CollidableEntity* pExclude, uint32_t mask, float halfWidth);
    // Wakes the resting objects of the chosen type bits near the point through their managers:
    // creatures (2), gravestones (0x20), mines (0x80), totems (0x4000), electromagnets (4),
    // crates (8) and sentry guns (0x200), in that order; a manager that does not exist is skipped.
    void WakeObjectsNear(uint32_t kinds, const float* pPoint, CollidableEntity* pExclude, bool skipCurrent,
                         float radius);
    static bool RecordsOverlap(const CollisionRecord& a, const CollisionRecord& b);
    // Whether the moved record's centre lies inside the other's box grown by both half
    // extents; the normal of the face it came through along d.
    static bool GetBoxContactNormal(const CollisionRecord& moved, const CollisionRecord& other, const float* d,
                                    float* pNormal);
    // Whether the record, moved by d to where it stands, meets the landscape: the contact point
    // and the centre where it was blocked.
    bool SweepAgainstLandscape(const CollisionRecord& r, const float* d, float* pContact, float* pBlocked) const;
    bool IsLowGravity() const { return m_State.gravity.v[1] > -199.99998f; }
    // Bodies under water share one count of their ticks there: every second one makes a
    // bubble (true). Only the picture depends on it, so it stays out of the snapshot.
    bool CountUnderwaterTick()
    {
        if (++m_uUnderwaterTicks < 2) return false;
        m_uUnderwaterTicks = 0;
        return true;
    }

private:
    void MoveRecord(int32_t from, int32_t to);
    void SwapRecords(int32_t a, int32_t b);
    void TellOwner(int32_t index);
    bool Excluded(const CollisionRecord& r, CollidableEntity* pExclude, uint32_t mask) const;

    State m_State;
    CollidableEntity* m_apQuery[kQueryCapacity];
    CollidableEntity* m_apEntities[kMaxRecords];
    int32_t m_nIgnoredOwner = -1;
    uint32_t m_uUnderwaterTicks = 0;
};

// The one collision manager (null while none lives).
extern CollisionMan* g_pCollisionMan;
