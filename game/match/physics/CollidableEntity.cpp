/*
 * Moves one body per tick and turns its contacts into velocity changes, callbacks and rest. Update
 * judges the last tick's move, integrates, then lets g_pCollisionMan correct the new position and
 * answer the contact; OnCollide goes to both bodies last. The position, velocity and orientation
 * setters wake a resting body only when the new value differs from the stored one, so repeated
 * identical calls leave it at rest. The collision record is reached through an index that the
 * manager rewrites whenever it reorders its table, and Shutdown hands the record back.
 */
#include "game/match/physics/CollidableEntity.h"

#include <cmath>
#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/match/MatchLink.h"
#include "game/match/StatsMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/WaterMan.h"
#include "game/world/liquids/BubbleMan.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_CollidableEntity, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x40);

QIM_BEGIN_INTERFACE_MAP(CollidableEntity)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CollidableEntity, BaseEntity, &CLSID_CollidableEntity)

namespace {

// Seconds per tick. Integrate steps by this fixed amount and not by the time passed in, so equal
// inputs give equal motion.
constexpr float kTick = 0.02f;
constexpr float kWindStrength = 150.0f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kNormalGravity[3] = {0, -200, 0};
constexpr int32_t kMaxPasses = 4;
constexpr uint32_t kQuietTicksToRest = 7;

// Compares bits and not values: 0 and -0 differ, while a NaN equals itself, so storing the same
// NaN again is no change.
bool SameBits(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }
const float* Gravity() { return g_pCollisionMan ? g_pCollisionMan->GetGravity() : kNormalGravity; }

}  // namespace

CollidableEntity::CollidableEntity()
{
    // Init writes only the values, so the guard words around every field are set here.
    auto guard = [](auto& m) { m.uGuard = m.uGuardEnd = kStateGuardWord; };
    guard(m_State.tracked);
    guard(m_State.position), guard(m_State.previous), guard(m_State.velocity), guard(m_State.quietTicks);
    guard(m_State.orientation), guard(m_State.unusedScale), guard(m_State.gravityScale);
    guard(m_State.windFactor), guard(m_State.drag), guard(m_State.mass), guard(m_State.bounce);
    guard(m_State.magnet), guard(m_State.friction), guard(m_State.health), guard(m_State.pendingDamage);
    guard(m_State.collisionIndex), guard(m_State.minHeight), guard(m_State.flags);
    // The registration lasts from construction to destruction; Init and Shutdown leave nId alone.
    m_State.tracked.v.nId = TrackedObjectRegistry::Register(this, m_State.tracked.v.vPosition);
    // No record until one is added: a body that was never initialised must not name a slot.
    m_State.collisionIndex.v = -1;
}

CollidableEntity::~CollidableEntity() { TrackedObjectRegistry::Unregister(this); }

// The body starts at rest at the origin and falls only after something wakes it, such as a
// SetPosition to another place. The record index is dropped without removing the record, so a body
// that holds one has to go through Shutdown first.
void CollidableEntity::Init()
{
    State& s = m_State;
    s.tracked.v.fSize = 0;
    s.tracked.v.vPosition[0] = s.tracked.v.vPosition[1] = s.tracked.v.vPosition[2] = 0;
    s.position.v = s.previous.v = s.velocity.v = s.orientation.v = {{0, 0, 0}};
    s.unusedScale.v = {{1, 1, 1}};
    s.quietTicks.v = 0;
    s.gravityScale.v = 1.0f;
    s.windFactor.v = 0.0f;
    s.drag.v = 0.0001f;
    s.mass.v = 1.0f;
    s.bounce.v = 0.5f;
    s.magnet.v = 0.0f;
    s.friction.v = 0.02f;
    s.health.v = 1;
    s.pendingDamage.v = 0;
    s.collisionIndex.v = -1;
    s.minHeight.v = -100.0f;
    // The higher bits belong to the subclasses and keep what they hold.
    s.flags.v = (s.flags.v & ~0x3Fu) | kBodyInitFlags;
}

// A second call finds -1 and does nothing. The index is cleared even when the manager is gone, so
// that it cannot name a slot in a later table.
void CollidableEntity::Shutdown()
{
    if (m_State.collisionIndex.v == -1) return;
    if (g_pCollisionMan) g_pCollisionMan->RemoveRecord(m_State.collisionIndex.v);
    m_State.collisionIndex.v = -1;
}

// This class's block comes first and the base class's bytes follow. The other three state methods
// skip sizeof(State) in the same way, so the order has to stay equal in all four.
uint32_t CollidableEntity::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

// Replaces the whole block without waking the body or moving its record. The record index comes
// back too, so it fits only a collision table restored from the same snapshot.
uint32_t CollidableEntity::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

// The record index addresses the collision table: a block from a peer or a file must keep it
// there (or say none).
bool CollidableEntity::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    if (s.collisionIndex.v < -1 || s.collisionIndex.v >= CollisionMan::kMaxRecords) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

void CollidableEntity::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    BaseEntity::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

// Suspension is separate from rest: the record leaves the active part of the collision table,
// while kBodyResting and the velocity stay as they are.
void CollidableEntity::Sleep()
{
    m_bSuspended = 1;
    if (m_State.collisionIndex.v != -1 && g_pCollisionMan) g_pCollisionMan->FreezeRecord(m_State.collisionIndex.v);
}

void CollidableEntity::Wake()
{
    m_bSuspended = 0;
    if (m_State.collisionIndex.v != -1 && g_pCollisionMan) g_pCollisionMan->UnfreezeRecord(m_State.collisionIndex.v);
}

void CollidableEntity::OnCollide(CollidableEntity*, const float*) {}
void CollidableEntity::OnFellOut() {}

// An impulse too small to change the float sums does not wake the body.
void CollidableEntity::AddVelocity(const float* pImpulse)
{
    const float* v = m_State.velocity.v.v;
    const float sum[3] = {v[0] + pImpulse[0], v[1] + pImpulse[1], v[2] + pImpulse[2]};
    if (SameBits(sum, v)) return;
    std::memcpy(m_State.velocity.v.v, sum, sizeof(sum));
    SetResting(false);
}

namespace {

// Health sums wrap as the devices' 32-bit arithmetic does, also for values from a hostile block.
int32_t Wrapping(int32_t a, int32_t b, bool subtract)
{
    return int32_t(subtract ? uint32_t(a) - uint32_t(b) : uint32_t(a) + uint32_t(b));
}

}  // namespace

void CollidableEntity::AddDamage(int32_t amount, int32_t)
{
    // Every hit counts, even one that takes nothing; without the match's statistics only the
    // damage is added.
    if (g_pStatsMan) ++g_pStatsMan->TurnStats()[StatsMan::kHitsStat];
    m_State.pendingDamage.v = Wrapping(m_State.pendingDamage.v, amount, false);
}

void CollidableEntity::AddDamageAndImpulse(int32_t amount, const float* pImpulse)
{
    AddDamage(amount, 0);
    AddVelocity(pImpulse);
}

// Health stops at 0 on overkill: 30 health with 50 pending gives 0, with 20 pending 10. A negative
// sum heals, so -25 gives 55. Clearing the sum keeps a second call from applying it again.
void CollidableEntity::ApplyPendingDamage()
{
    int32_t& pending = m_State.pendingDamage.v;
    if (pending > 0 && pending > m_State.health.v)
        m_State.health.v = 0;
    else
        m_State.health.v = Wrapping(m_State.health.v, pending, true);
    pending = 0;
}

void CollidableEntity::SetResting(bool rest)
{
    uint32_t& flags = m_State.flags.v;
    if (rest) {
        if (flags & kBodyResting) return;
        float* v = m_State.velocity.v.v;
        if (v[0] != 0 || v[1] != 0 || v[2] != 0) {
            v[0] = v[1] = v[2] = 0;
            // Overrides see the velocity change as a wake-up first.
            SetResting(false);
        }
        // Set after the nested call above, which would otherwise clear it again.
        flags |= kBodyResting;
    } else if (flags & kBodyResting) {
        // A woken body needs seven new quiet ticks before it rests.
        m_State.quietTicks.v = 0;
        flags &= ~kBodyResting;
    }
}

void CollidableEntity::SetTrackedPosition(float x, float y)
{
    float* t = m_State.tracked.v.vPosition;
    t[0] = x, t[1] = y, t[2] = 0;
}

// Needed after a position change that left the record behind, because MoveEntity starts from the
// record's centre.
void CollidableEntity::MoveRecordToPosition()
{
    CollisionRecord* r = GetCollisionRecord();
    if (!r) return;
    const float* p = m_State.position.v.v;
    for (int c = 0; c < 3; ++c) r->vCentre[c] = p[c] + r->vOffset[c];
}

void CollidableEntity::SetPosition(const float* pPoint, bool moveRecord) { SetPositionXY(moveRecord, pPoint[0], pPoint[1]); }

void CollidableEntity::SetPositionXY(bool moveRecord, float x, float y)
{
    float* p = m_State.position.v.v;
    // Setting the place the body already has neither wakes it nor moves the record; the tracked
    // copy is refreshed in both cases.
    if (x != p[0] || y != p[1]) {
        p[0] = x, p[1] = y, p[2] = 0;
        SetResting(false);
        if (moveRecord) MoveRecordToPosition();
    }
    SetTrackedPosition(x, y);
}

void CollidableEntity::SetVelocity(const float* pVelocity, int32_t)
{
    if (SameBits(pVelocity, m_State.velocity.v.v)) return;
    std::memcpy(m_State.velocity.v.v, pVelocity, 3 * sizeof(float));
    SetResting(false);
}

void CollidableEntity::SetVelocityXY(float x, float y)
{
    const float v[3] = {x, y, 0};
    SetVelocity(v);
}

// Only the z angle is limited, by clamping and not by wrapping: 7.0 is stored as 6.2831855. The
// comparison runs before the clamp, so passing 7.0 again counts as a change.
void CollidableEntity::SetOrientation(const float* pAngles, bool moveRecord, bool noWake)
{
    float* o = m_State.orientation.v.v;
    if (SameBits(pAngles, o)) return;
    o[0] = pAngles[0], o[1] = pAngles[1];
    o[2] = pAngles[2] > kTwoPi ? kTwoPi : pAngles[2] < -kTwoPi ? -kTwoPi : pAngles[2];
    if (!noWake) SetResting(false);
    if (moveRecord) MoveRecordToPosition();
}

void CollidableEntity::SetOrientationXYZ(bool moveRecord, float x, float y, float z)
{
    const float angles[3] = {x, y, z};
    SetOrientation(angles, moveRecord, false);
}

// Fills in the template's owner, enabled and frozen fields, and AddRecord its radius; the centre
// is taken as it stands. The entity slot comes first because the record has to name its owner.
// Each call overwrites the index, so a body that has a record needs Shutdown first.
void CollidableEntity::AddCollisionRecord(CollisionRecord& templ)
{
    if (!g_pCollisionMan) return;
    templ.nOwner = g_pCollisionMan->AddEntity(this);
    templ.bEnabled = 1;
    templ.bFrozen = m_bSuspended == 1;
    m_State.collisionIndex.v = templ.nOwner < 0 ? -1 : g_pCollisionMan->AddRecord(templ);
    // A refused record gives its table slot back: the entity moves without collisions.
    if (templ.nOwner >= 0 && m_State.collisionIndex.v < 0) g_pCollisionMan->FreeEntity(templ.nOwner);
}

// The pointer holds only until the table is next reordered, so fetch it anew for each use. An
// index past the live count gives null, as does a missing record or manager.
CollisionRecord* CollidableEntity::GetCollisionRecord()
{
    const int32_t i = m_State.collisionIndex.v;
    if (!g_pCollisionMan || i < 0 || i >= g_pCollisionMan->GetRecordCount()) return nullptr;
    return g_pCollisionMan->GetRecord(i);
}

uint32_t CollidableEntity::GetCollisionType()
{
    const CollisionRecord* r = GetCollisionRecord();
    return r ? r->uType : 0;
}

void CollidableEntity::SetCollisionType(uint32_t bits)
{
    if (CollisionRecord* r = GetCollisionRecord()) r->uType = bits;
}

void CollidableEntity::AddCollisionFlags(uint32_t bits)
{
    if (CollisionRecord* r = GetCollisionRecord()) r->uFlags |= bits;
}

void CollidableEntity::ClearCollisionFlags(uint32_t bits)
{
    if (CollisionRecord* r = GetCollisionRecord()) r->uFlags &= ~bits;
}

// Goes through the manager instead of writing bEnabled, because the record may have to change
// places in the table, which also changes this body's index.
void CollidableEntity::SetCollisionEnabled(bool on)
{
    if (g_pCollisionMan && m_State.collisionIndex.v != -1) g_pCollisionMan->SetRecordEnabled(m_State.collisionIndex.v, on);
}

uint32_t CollidableEntity::Update(uint32_t time)
{
    State& s = m_State;
    float* pos = s.position.v.v;
    float* prev = s.previous.v.v;
    if (!IsResting()) {
        const float dx = pos[0] - prev[0], dy = pos[1] - prev[1], dz = pos[2] - prev[2];
        // The distance that a fall from rest covers in its first tick: -200 * 0.02 * 0.02 = -0.08.
        // With the factor 1.39 on the square, moves up to about 0.094 are quiet, so the first tick
        // of a fall still counts as quiet and the second, 0.16 long, does not.
        const float g = Gravity()[1] * s.gravityScale.v * 0.0004f;
        if (dx * dx + dy * dy + dz * dz <= g * g * 1.39f) {
            if (++s.quietTicks.v >= kQuietTicksToRest) {
                if (s.flags.v & kBodySimulated) SetResting(true);
                s.quietTicks.v = 0;
            }
        } else {
            s.quietTicks.v = 0;
        }
    } else {
        s.quietTicks.v = 0;
    }
    // Saved before integrating: MoveEntity takes position minus previous as this tick's move, and
    // the next Update measures its quiet test from here.
    std::memcpy(prev, pos, 3 * sizeof(float));
    if (IsResting()) {
        if (g_pCollisionMan) g_pCollisionMan->SetMovingEntity(nullptr);
        return 20;
    }
    if (s.flags.v & kBodySimulated) Integrate(time);
    if (!g_pCollisionMan) return 20;

    const float integrated[2] = {pos[0], pos[1]};
    CollidableEntity* hit = nullptr;
    float normal[3] = {0, 0, 0};
    bool contact = false, passThrough = false;
    // Each pass sweeps again from the previous position to the corrected one, because leaving one
    // obstacle can end inside another. hit and normal keep the values of the last pass that found
    // a contact.
    for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
        if (!g_pCollisionMan->MoveEntity(this, &hit, normal)) break;
        contact = true;
        MoveRecordToPosition();
        const uint32_t type = GetCollisionType();
        // A creature with damage waiting does not pass; it collides with the crate.
        const bool current = (type == kCollideCreature || type == kCollidePhantom) &&
                             PellumMan::IsCurrentBody(this) && s.pendingDamage.v <= 0;
        if (hit && hit->GetCollisionType() == kCollideCrate && (current || type == kCollideDonkey)) {
            // The current creature and the concrete donkey pass through crates while still
            // touching them.
            SetPositionXY(true, integrated[0], integrated[1]);
            passThrough = true;
            break;
        }
    }
    // A contact that ends without a normal is treated as ground facing up.
    if (normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2] <= 1e-10f)
        normal[0] = 0, normal[1] = 1, normal[2] = 0;
    if (contact) {
        // ResolveContact may change both velocities, so the callbacks get copies taken before it.
        // They also run after a pass through a crate, which skips the response.
        float before[3], otherBefore[3];
        std::memcpy(before, s.velocity.v.v, sizeof(before));
        if (hit) std::memcpy(otherBefore, hit->GetVelocity(), sizeof(otherBefore));
        if (!passThrough) g_pCollisionMan->ResolveContact(this, hit, normal);
        OnCollide(hit, before);
        if (hit) hit->OnCollide(this, otherBefore);
    }
    g_pCollisionMan->SetMovingEntity(nullptr);
    return 20;
}

// The velocity is advanced first and the position then uses the new one; swapping the two would
// change the trajectories.
void CollidableEntity::Integrate(uint32_t)
{
    State& s = m_State;
    const float* v = s.velocity.v.v;
    float drag[3] = {0, 0, 0};
    const float speed2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (speed2 > 1e-10f && s.drag.v > 1e-5f) {
        float inv = XMath::InvSqrt(speed2);
        inv = inv * (1.5f - 0.5f * speed2 * inv * inv);
        const float speed = speed2 * inv;
        // Drag grows with the square of the speed: a factor of 0.0001 at speed 100 gives a
        // deceleration of 1.
        for (int c = 0; c < 3; ++c) drag[c] = -s.drag.v * speed * v[c];
    }
    const float wind[3] = {MatchLink::GetWind() * kWindStrength * s.windFactor.v, 0, 0};
    const float* g = Gravity();
    float a[3];
    for (int c = 0; c < 3; ++c) a[c] = s.gravityScale.v * g[c] + drag[c] + wind[c];
    if (std::fabs(s.magnet.v) > 1e-5f && g_pWeaponMan) {
        float magnet[3];
        g_pWeaponMan->GetMagnetForce(s.position.v.v, magnet);
        for (int c = 0; c < 3; ++c) a[c] += s.magnet.v * magnet[c];
    }
    float nv[3];
    for (int c = 0; c < 3; ++c) nv[c] = v[c] + a[c] * kTick;
    SetVelocity(nv);

    float* p = s.position.v.v;
    const float x = p[0] + s.velocity.v.v[0] * kTick, y = p[1] + s.velocity.v.v[1] * kTick;
    SetPositionXY(true, x, y);
    // The hook runs before the body is put to rest, so it still sees the falling velocity.
    if (y < s.minHeight.v) {
        OnFellOut();
        SetResting(true);
    }
    BubbleMan* bubbles = BubbleMan::GetInstance();
    // CountUnderwaterTick stands last so that only bubbling bodies between height 0 and the water
    // level reach it.
    if (WaterMan::GetInstance() && bubbles && y > 0 && (s.flags.v & kBodyBubbles) && y < WaterMan::GetLevel() &&
        g_pCollisionMan && g_pCollisionMan->CountUnderwaterTick())
        bubbles->AddBubble(x, y);
}
