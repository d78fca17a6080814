// The physical entity of the match: everything that falls, bounces, rolls and takes damage.
// Position, velocity, physics parameters, health and one collision record; its whole physical
// state is one fixed block of every game snapshot, so a match replays bit for bit.
#pragma once
#include "game/framework/BaseEntity.h"
#include "game/match/physics/CollisionRecord.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_CollidableEntity);

// Flags word of the state block.
constexpr uint32_t kBodyResting = 0x01;
// Init clears this bit with the other low ones and does not set it again.
constexpr uint32_t kBodySubclass = 0x02;
// Against a body that is not resting, ResolveContact exchanges momentum instead of changing this
// body alone.
constexpr uint32_t kBodyPushes = 0x04;
constexpr uint32_t kBodyBubbles = 0x08;
// MoveEntity then takes straight up as the landscape normal, whatever the slope.
constexpr uint32_t kBodyFlatNormal = 0x10;
// Without it Update neither integrates an awake body nor puts it to rest, but still runs the
// collision passes.
constexpr uint32_t kBodySimulated = 0x20;
// 0x01 | 0x08 | 0x20 = 0x29.
constexpr uint32_t kBodyInitFlags = kBodyResting | kBodyBubbles | kBodySimulated;

class CollidableEntity : public BaseEntity {
    QIM_DECLARE_CLASS(CollidableEntity)
public:
    struct TrackedRecord {
        int32_t nId;
        float fSize;
        float vPosition[3];
    };
    struct Vec3 {
        float v[3];
    };
    // Saved and loaded as one block, so the order and size of the fields are part of the snapshot
    // layout.
    struct State {
        Guarded<TrackedRecord> tracked;
        Guarded<Vec3> position, previous, velocity;
        // Successive ticks of almost no movement; at seven Update rests a simulated body and
        // starts again from 0.
        Guarded<uint32_t> quietTicks;
        Guarded<Vec3> orientation, unusedScale;
        Guarded<float> gravityScale, windFactor, drag, mass, bounce, magnet, friction;
        Guarded<int32_t> health, pendingDamage, collisionIndex;
        Guarded<float> minHeight;
        Guarded<uint32_t> flags;
    };
    // The 19 fields hold 132 bytes of values, and two 4-byte guard words around each add 152: 284
    // in all.
    static_assert(sizeof(State) == 284);

    CollidableEntity();
    ~CollidableEntity();

    uint32_t Update(uint32_t time) override;
    void Init() override;
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    virtual void Sleep();
    virtual void Wake();
    // pVelocityBefore is the receiving body's own velocity from before the contact was resolved.
    virtual void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore);
    virtual void OnFellOut();
    virtual void AddVelocity(const float* pImpulse);
    virtual void AddDamage(int32_t amount, int32_t unused = 0);
    virtual void AddDamageAndImpulse(int32_t amount, const float* pImpulse);
    virtual void ApplyPendingDamage();
    virtual void SetResting(bool rest);
    virtual void Integrate(uint32_t time);

    // Writing through this pointer neither wakes the body nor moves its record; SetPosition with
    // moveRecord does both.
    float* GetPosition() { return m_State.position.v.v; }
    const float* GetPosition() const { return m_State.position.v.v; }
    float* GetVelocity() { return m_State.velocity.v.v; }
    float* GetOrientation() { return m_State.orientation.v.v; }
    const float* GetPreviousPosition() const { return m_State.previous.v.v; }
    void SetPosition(const float* pPoint, bool moveRecord);
    void SetPositionXY(bool moveRecord, float x, float y);
    void SetVelocity(const float* pVelocity, int32_t unused = 0);
    void SetVelocityXY(float x, float y);
    void SetOrientation(const float* pAngles, bool moveRecord, bool noWake);
    void SetOrientationXYZ(bool moveRecord, float x, float y, float z);

    void AddCollisionRecord(CollisionRecord& templ);
    int32_t GetCollisionIndex() const { return m_State.collisionIndex.v; }
    // CollisionMan calls this when it moves the record to another slot. The table itself is not
    // changed here.
    void SetCollisionIndex(int32_t i) { m_State.collisionIndex.v = i; }
    CollisionRecord* GetCollisionRecord();
    uint32_t GetCollisionType();
    void SetCollisionType(uint32_t bits);
    void AddCollisionFlags(uint32_t bits);
    void ClearCollisionFlags(uint32_t bits);
    void SetCollisionEnabled(bool on);
    // The record centre follows the position (nothing without a record).
    void MoveRecordToPosition();

    int32_t GetHealth() const { return m_State.health.v; }
    // Set directly: no damage is shown.
    void SetHealth(int32_t health) { m_State.health.v = health; }
    int32_t GetPendingDamage() const { return m_State.pendingDamage.v; }
    bool IsResting() const { return m_State.flags.v & kBodyResting; }
    int32_t GetTrackedId() const { return m_State.tracked.v.nId; }
    // CollisionMan reads mass, bounce, friction and flags through this; writes made here skip the
    // wake-up of the setters.
    State& GetState() { return m_State; }

    XString m_Name;

protected:
    void SetTrackedPosition(float x, float y);
    State m_State;
};
