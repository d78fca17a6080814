// Keeps up to 32 activity tokens: anything still happening in a match (a round in flight, an
// explosion, a falling creature) holds one, and the turn does not end while any exists. Each
// may name the entity that causes it, so the camera can follow the active entities.
#pragma once
#include "game/framework/BaseManager.h"

class BaseEntity;

QIM_DECLARE_GUID(CLSID_ActivityMan);

class ActivityMan : public BaseManager {
    QIM_DECLARE_CLASS(ActivityMan)
public:
    static constexpr int32_t kMaxActivities = 32;

    struct Activity {
        uint32_t auUnused[2];  // the constant word; never read
        int32_t uId;
        uint32_t uLevel;
        int32_t iOwnerId;  // tracked-object id of the entity that causes it, -1 for none
    };
    // The snapshot block: the records, then five words of which the fourth is the count.
    struct State {
        Activity m_Activities[kMaxActivities];
        uint32_t auTail[3];
        int32_t m_nActivities;
        uint32_t uTailEnd;
    };
    static_assert(sizeof(Activity) == 20 && sizeof(State) == 660);

    ActivityMan();
    ~ActivityMan();

    // The new activity's id, or -1 when 32 exist. The label is for diagnostics only.
    int32_t AddActivity(const char* pLabel, uint32_t level, const int32_t* pOwnerId);
    void RemoveActivity(int32_t id);
    void SetActivityOwner(int32_t id, int32_t ownerId);
    // Whether an activity with the id is open.
    bool HasActivity(int32_t id) const;
    // Entities owning activities of at least the level, in record order; valid until the
    // next call.
    BaseEntity** GetActiveEntities(uint32_t level, int32_t* pCount);
    int32_t GetActivityCount() const { return m_State.m_nActivities; }
    // The ids start again from 1: for a world built afresh in a process that built one before
    // (its saved ids then match the first world's).
    static void ResetIds();
    const State& GetState() const { return m_State; }

    void Init() override;
    uint32_t Update(uint32_t time) override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + TaskObject::GetStateSize(); }

private:
    State m_State;
    BaseEntity* m_ActiveEntities[kMaxActivities];
};

// The one activity manager (null while none lives).
extern ActivityMan* g_pActivityMan;
