/*
 * Keeps the table of collision records and answers sweeps, contacts and spatial queries on it.
 * Records 0 to lastActive are enabled and unfrozen, the rest up to count are not; adding,
 * removing, freezing and enabling keep this split by moving records, and a moved record's owner is
 * told its new index. A body's Update calls MoveEntity until no contact is left, at most four
 * times, and then ResolveContact. The ray, sphere and drop queries read the same records and skip
 * inactive ones through Excluded.
 */
#include "game/match/physics/CollisionMan.h"

#include <algorithm>
#include <cmath>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/world/LandscapeMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_CollisionMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x41);

QIM_BEGIN_INTERFACE_MAP(CollisionMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CollisionMan, BaseManager, &CLSID_CollisionMan)

CollisionMan* g_pCollisionMan = nullptr;

namespace {

float Dot2(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1]; }
float Dist2(const float* a, const float* b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}
BaseLandscape* Landscape() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }
bool IsCreatureType(uint32_t type) { return type == kCollideCreature || type == kCollidePhantom; }

// n steps of a move of length len, each no longer than step; zero steps guard a zero divisor.
int32_t StepCount(float len, float step)
{
    if (!(step > 0)) return 1;
    // Rounds down: a length of 25 with step 10 gives 2 steps of 12.5. The negated comparisons send
    // NaN to one step, and the cap is tested as a float because a huge value would not fit the
    // integer.
    const float n = std::floor(len / step);
    if (!(n >= 1)) return 1;
    return n > float(CollisionMan::kMaxSubSteps) ? CollisionMan::kMaxSubSteps : int32_t(n);
}

// B's box grown by A's half extents, in x and y.
struct Box {
    float min[2], max[2];
    // The comparisons are strict, so a centre exactly on a face touches without penetrating.
    bool StrictlyInside(const float* p) const { return p[0] > min[0] && p[0] < max[0] && p[1] > min[1] && p[1] < max[1]; }
    // Bits 8, 4, 2 and 1 stand for above, below, right and left; 0 means inside or on the edge.
    uint32_t Outcode(const float* p) const
    {
        return (p[1] > max[1] ? 8u : 0u) | (p[1] < min[1] ? 4u : 0u) | (p[0] > max[0] ? 2u : 0u) |
               (p[0] < min[0] ? 1u : 0u);
    }
};

// Growing B by A's extents lets A be treated as a point: half widths 5 and 10 give a box reaching
// 15 to each side of B's centre.
Box GrownBox(const CollisionRecord& a, const CollisionRecord& b)
{
    const float w = b.fHalfWidth + a.fHalfWidth, h = b.fHalfHeight + a.fHalfHeight;
    return {{b.vCentre[0] - w, b.vCentre[1] - h}, {b.vCentre[0] + w, b.vCentre[1] + h}};
}

// Moves p onto the box along the line towards the inside point q; the normal of the face
// crossed last, or zero when p was inside.
void ClipToBox(const Box& box, float* p, const float* q, float* pNormal)
{
    pNormal[0] = pNormal[1] = pNormal[2] = 0;
    // Each round cuts one axis, so a corner takes two. With a box of 10 each way around q = (0,
    // 0), p = (30, 20) moves to (15, 10) and then to (10, 6.67), and the normal points right. q
    // has to lie strictly inside, which keeps the divisors from being zero.
    for (int round = 0; round < 3; ++round) {
        const uint32_t code = box.Outcode(p);
        if (!code) break;
        const float dx = q[0] - p[0], dy = q[1] - p[1];
        if (code & 8) {
            p[0] += dx * (box.max[1] - p[1]) / dy, p[1] = box.max[1];
            pNormal[0] = 0, pNormal[1] = 1;
        } else if (code & 4) {
            p[0] += dx * (box.min[1] - p[1]) / dy, p[1] = box.min[1];
            pNormal[0] = 0, pNormal[1] = -1;
        } else if (code & 2) {
            p[1] += dy * (box.max[0] - p[0]) / dx, p[0] = box.max[0];
            pNormal[0] = 1, pNormal[1] = 0;
        } else {
            p[1] += dy * (box.min[0] - p[0]) / dx, p[0] = box.min[0];
            pNormal[0] = -1, pNormal[1] = 0;
        }
    }
}

// The face normal of A's penetration into B from the direction of motion d; false when A's
// centre lies outside the grown box.
bool GetBoxContactNormal(const CollisionRecord& a, const float* centre, const CollisionRecord& b, const float* d,
                         float* pNormal)
{
    const Box box = GrownBox(a, b);
    if (!box.StrictlyInside(centre)) return false;
    // Looks back two moves, to get a point outside the box from which the entry face can be found.
    float back[3] = {centre[0] - 2 * d[0], centre[1] - 2 * d[1], 0};
    const float len2 = Dot2(d, d);
    if (box.StrictlyInside(back) && len2 > 1e-10f) {
        // After a short move that point is still inside, so it goes back by the sum of the radii
        // instead. If this does not leave the box either, or the move is zero, the normal comes
        // out zero and ResolvePenetration then returns false.
        const float s = (a.fRadius + b.fRadius) / std::sqrt(len2);
        back[0] = centre[0] - d[0] * s, back[1] = centre[1] - d[1] * s;
    }
    ClipToBox(box, back, centre, pNormal);
    return true;
}

// Pushes the centre out of B along the normal: false when no face was crossed.
bool ResolvePenetration(const CollisionRecord& a, float* centre, const CollisionRecord& b, const float* normal)
{
    // Twice the summed radii is at least the grown box's diagonal, so with a unit normal p starts
    // outside, and clipping puts the centre on the face. A centre 12 to the right of B with a
    // grown half width of 15 ends at 15.
    const float s = 2 * (a.fRadius + b.fRadius);
    float p[3] = {centre[0] + s * normal[0], centre[1] + s * normal[1], centre[2] + s * normal[2]};
    float crossed[3];
    ClipToBox(GrownBox(a, b), p, centre, crossed);
    if (crossed[0] == 0 && crossed[1] == 0) return false;
    centre[0] = p[0], centre[1] = p[1], centre[2] = p[2];
    return true;
}

}  // namespace

CollisionMan::CollisionMan()
{
    auto guard = [](auto& m) { m.uGuard = m.uGuardEnd = kStateGuardWord; };
    guard(m_State.count);
    guard(m_State.lastActive);
    guard(m_State.gravity);
    m_State.uRecordsGuard = m_State.uRecordsGuardEnd = kStateGuardWord;
    for (auto& r : m_State.records) {
        guard(r);
        r.v = {};
        r.v.nOwner = -1;
    }
    m_State.count.v = 0;
    m_State.lastActive.v = -1;
    m_State.gravity.v[0] = m_State.gravity.v[1] = m_State.gravity.v[2] = 0;
    for (CollidableEntity*& e : m_apEntities) e = nullptr;
    g_pCollisionMan = this;
}

CollisionMan::~CollisionMan()
{
    if (g_pCollisionMan == this) g_pCollisionMan = nullptr;
}

// Nothing to do per tick: the bodies drive the collision work from their own Update.
uint32_t CollisionMan::Update(uint32_t) { return 20; }

// Drops the records and entity slots without telling the owners, so it has to run before bodies
// add theirs.
void CollisionMan::Init()
{
    m_State.count.v = 0;
    m_State.lastActive.v = -1;
    for (CollidableEntity*& e : m_apEntities) e = nullptr;
    m_nIgnoredOwner = -1;
    m_uUnderwaterTicks = 0;
    m_State.gravity.v[0] = 0;
    m_State.gravity.v[1] = -200;
}

uint32_t CollisionMan::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseManager::SaveState(pBuffer + sizeof(State));
}

// m_apEntities is not in the block: loaded owner indices resolve to the bodies that hold those
// slots now, so the bodies have to sit in the slots they had at saving.
uint32_t CollisionMan::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseManager::LoadState(pBuffer + sizeof(State));
}

// The count, the active part and every owner index address tables: a block from a peer or a
// file must keep them inside.
bool CollisionMan::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    const int32_t count = s.count.v;
    if (count < 0 || count > kMaxRecords || s.lastActive.v < -1 || s.lastActive.v >= count) return false;
    for (int32_t i = 0; i < count; ++i)
        if (s.records[i].v.nOwner < 0 || s.records[i].v.nOwner >= kMaxRecords) return false;
    return BaseManager::CheckState(pBuffer + sizeof(State));
}

void CollisionMan::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    BaseManager::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

CollidableEntity* CollisionMan::GetRecordOwner(const CollisionRecord* pRecord) const
{
    const int32_t i = pRecord->nOwner;
    return i >= 0 && i < kMaxRecords ? m_apEntities[i] : nullptr;
}

// Takes the lowest free slot without checking whether the body has one already; -1 when the table
// is full.
int32_t CollisionMan::AddEntity(CollidableEntity* pEntity)
{
    for (int32_t i = 0; i < kMaxRecords; ++i)
        if (!m_apEntities[i]) {
            m_apEntities[i] = pEntity;
            return i;
        }
    return -1;
}

// Has to follow each change of a record's place, or the body would go on using another body's
// record.
void CollisionMan::TellOwner(int32_t index)
{
    if (CollidableEntity* e = GetRecordOwner(GetRecord(index))) e->SetCollisionIndex(index);
}

// Overwrites the target, so its content has to be moved or dropped before. The source keeps a
// stale copy until the caller reuses or clears it.
void CollisionMan::MoveRecord(int32_t from, int32_t to)
{
    m_State.records[to].v = m_State.records[from].v;
    TellOwner(to);
}

void CollisionMan::SwapRecords(int32_t a, int32_t b)
{
    if (a == b) return;
    std::swap(m_State.records[a].v, m_State.records[b].v);
    TellOwner(a);
    TellOwner(b);
}

// An active record joins the end of the active part, and the inactive one standing there moves to
// the end of the table: with 5 records and lastActive 2, record 3 moves to 5 and the new one takes
// 3. An inactive record is appended. The caller has to store the returned index, which is -1 when
// the table is full.
int32_t CollisionMan::AddRecord(CollisionRecord& templ)
{
    int32_t& count = m_State.count.v;
    int32_t& last = m_State.lastActive.v;
    if (count >= kMaxRecords) return -1;
    int32_t index = count;
    if (templ.bEnabled && !templ.bFrozen) {
        if (last + 1 < count) MoveRecord(last + 1, count);
        index = ++last;
    }
    // Half the box diagonal, so the circle encloses the box: half extents 3 and 4 give 5. It is
    // not updated if the extents change later.
    templ.fRadius = std::sqrt(templ.fHalfWidth * templ.fHalfWidth + templ.fHalfHeight * templ.fHalfHeight);
    m_State.records[index].v = templ;
    ++count;
    return index;
}

// Fills the gap without breaking the split: of 6 records with lastActive 3, removing 1 moves 3
// into 1 and 5 into 3, leaving 5 records and lastActive 2. The removed record's owner is not told
// and has to clear its own index, as Shutdown does.
HRESULT CollisionMan::RemoveRecord(int32_t index)
{
    int32_t& count = m_State.count.v;
    int32_t& last = m_State.lastActive.v;
    if (count <= 0 || index < 0 || index >= count) return E_FAIL;
    const int32_t owner = GetRecord(index)->nOwner;
    if (index > last) {
        if (index != count - 1) MoveRecord(count - 1, index);
    } else {
        if (index < last) MoveRecord(last, index);
        if (last < count - 1) MoveRecord(count - 1, last);
        --last;
    }
    --count;
    m_State.records[count].v = {};
    m_State.records[count].v.nOwner = -1;
    // The owner's slot is free once none of its records is left; owner indices live in
    // snapshots, so slots are reused rather than appended for ever.
    if (owner >= 0 && owner < kMaxRecords) {
        bool used = false;
        for (int32_t i = 0; i < count && !used; ++i) used = GetRecord(i)->nOwner == owner;
        if (!used) m_apEntities[owner] = nullptr;
    }
    return S_OK;
}

// Swaps the record with the last active one and then shrinks the active part: with lastActive 3,
// freezing 1 swaps 1 and 3 and leaves lastActive 2. A disabled record is already outside and keeps
// its place.
void CollisionMan::FreezeRecord(int32_t index)
{
    if (index < 0 || index >= m_State.count.v) return;
    CollisionRecord& r = *GetRecord(index);
    if (r.bFrozen) return;
    // Set before the swap, after which r refers to a different record.
    r.bFrozen = 1;
    if (index <= m_State.lastActive.v) SwapRecords(index, m_State.lastActive.v--);
}

void CollisionMan::UnfreezeRecord(int32_t index)
{
    if (index < 0 || index >= m_State.count.v) return;
    CollisionRecord& r = *GetRecord(index);
    if (!r.bFrozen) return;
    r.bFrozen = 0;
    // A disabled record stays inactive until SetRecordEnabled turns it on.
    if (r.bEnabled && index > m_State.lastActive.v) SwapRecords(index, ++m_State.lastActive.v);
}

void CollisionMan::SetRecordEnabled(int32_t index, bool on)
{
    if (index < 0 || index >= m_State.count.v) return;
    CollisionRecord& r = *GetRecord(index);
    if (bool(r.bEnabled) == on) return;
    r.bEnabled = on;
    // A frozen record only remembers the setting, and UnfreezeRecord acts on it.
    if (r.bFrozen) return;
    if (on && index > m_State.lastActive.v)
        SwapRecords(index, ++m_State.lastActive.v);
    else if (!on && index <= m_State.lastActive.v)
        SwapRecords(index, m_State.lastActive.v--);
}

// Names the owner slot that MoveEntity leaves out of its object test. Null, or a body without a
// record, resets it to -1, so nobody is left out.
void CollisionMan::SetMovingEntity(CollidableEntity* pEntity)
{
    const int32_t i = pEntity ? pEntity->GetCollisionIndex() : -1;
    m_nIgnoredOwner = i >= 0 && i < m_State.count.v ? GetRecord(i)->nOwner : -1;
}

// Compares the enclosing circles; touching counts as overlap, and the boxes themselves may still
// be apart.
bool CollisionMan::RecordsOverlap(const CollisionRecord& a, const CollisionRecord& b)
{
    const float r = a.fRadius + b.fRadius;
    return Dist2(a.vCentre, b.vCentre) <= r * r;
}

// The record already stands at the end of the move d. Short moves, and bodies other than
// creatures, are tested there alone. A creature that moves farther than its radius is tested at
// steps along the way, and the first blocked place is returned, so it is stopped by ground that
// the end point has already passed.
bool CollisionMan::SweepAgainstLandscape(const CollisionRecord& r, const float* d, float* pContact,
                                         float* pBlocked) const
{
    const BaseLandscape* land = Landscape();
    if (!land) return false;
    const float len2 = Dot2(d, d);
    if (len2 <= r.fRadius * r.fRadius || !IsCreatureType(r.uType)) {
        pBlocked[0] = r.vCentre[0], pBlocked[1] = r.vCentre[1];
        return !land->IsBoxClear(&pContact[0], &pContact[1], r.vCentre[0], r.vCentre[1], r.fHalfWidth,
                                 r.fHalfHeight);
    }
    const int32_t n = StepCount(std::sqrt(len2), r.fRadius);
    const float start[2] = {r.vCentre[0] - d[0], r.vCentre[1] - d[1]};
    for (int32_t k = 1; k <= n; ++k) {
        const float x = start[0] + d[0] / float(n) * float(k), y = start[1] + d[1] / float(n) * float(k);
        if (!land->IsBoxClear(&pContact[0], &pContact[1], x, y, r.fHalfWidth, r.fHalfHeight)) {
            pBlocked[0] = x, pBlocked[1] = y;
            return true;
        }
    }
    return false;
}

// Corrects a move against the landscape first and the other records second. Expects position and
// record at the end of the move and the previous position at its start. The corrections work on a
// copy of the centre, and SetPosition writes the result once at the end. Returns 0 without a
// contact, and then ppHit and pNormal stay unwritten.
int32_t CollisionMan::MoveEntity(CollidableEntity* pEntity, CollidableEntity** ppHit, float* pNormal)
{
    const int32_t self = pEntity->GetCollisionIndex();
    if (m_State.count.v == 0 || self < 0 || self >= m_State.count.v) return 0;
    const CollisionRecord& rec = *GetRecord(self);
    if (!rec.bEnabled) return 0;
    const float* pos = pEntity->GetPosition();
    const float* prev = pEntity->GetPreviousPosition();
    float d[3] = {pos[0] - prev[0], pos[1] - prev[1], pos[2] - prev[2]};
    const float start[3] = {rec.vCentre[0] - d[0], rec.vCentre[1] - d[1], rec.vCentre[2] - d[2]};
    float centre[3] = {rec.vCentre[0], rec.vCentre[1], rec.vCentre[2]};
    bool contact = false, stuck = false;
    int32_t hit = -1;
    // Brings d back to centre minus start after a correction, so that the remaining tests see the
    // shortened move.
    auto recompute = [&] {
        for (int k = 0; k < 3; ++k) d[k] = centre[k] - start[k];
    };
    // Gives up the whole move: the body returns to where the tick began, and no further objects
    // are tested.
    auto getStuck = [&] {
        stuck = contact = true;
        for (int k = 0; k < 3; ++k) centre[k] = start[k], d[k] = 0;
    };

    BaseLandscape* land = Landscape();
    float blocked[2], cp[2];
    if ((rec.uFlags & kCollideLandscape) && land && SweepAgainstLandscape(rec, d, cp, blocked)) {
        centre[0] = blocked[0], centre[1] = blocked[1];
        recompute();
        bool noNormal = false;
        if (pEntity->GetState().flags.v & kBodyFlatNormal) {
            pNormal[0] = 0, pNormal[1] = 1, pNormal[2] = 0;
        } else {
            float dir[2] = {d[0], d[1]};
            const float len2 = Dot2(d, d);
            if (len2 > 0) dir[0] /= std::sqrt(len2), dir[1] /= std::sqrt(len2);
            const XMath::XVector3f n = land->GetSurfaceNormal(cp[0], cp[1], dir[0], dir[1], &noNormal);
            pNormal[0] = n.x, pNormal[1] = n.y, pNormal[2] = n.z;
        }
        if (noNormal) {
            getStuck();
        } else {
            const float step[2] = {pNormal[0] * land->GetUnitsPerPixelX(), pNormal[1] * land->GetUnitsPerPixelY()};
            float push[2] = {0, 0};
            bool freed = false;
            for (int32_t i = 0; i < kMaxPushSteps && !freed; ++i) {
                push[0] += step[0], push[1] += step[1];
                // The push has to stay shorter than the move: with a move of 3 and steps of 1 the
                // body is pushed twice and the third step ends the loop. If the box is not clear
                // by then, the move is given up.
                if (Dot2(d, d) <= Dot2(push, push)) break;
                centre[0] += step[0], centre[1] += step[1];
                float hx, hy;
                freed = land->IsBoxClear(&hx, &hy, centre[0], centre[1], rec.fHalfWidth, rec.fHalfHeight);
            }
            if (freed) {
                recompute();
                contact = true;
            } else {
                getStuck();
            }
        }
    }

    if (!stuck && (rec.uFlags & 0xFFFEu)) {
        const float big = std::max(rec.fHalfWidth, rec.fHalfHeight);
        const float small = std::min(rec.fHalfWidth, rec.fHalfHeight);
        float len = std::sqrt(Dot2(d, d));
        // A move longer than the larger half extent is tested in steps, after a circle around its
        // middle has rejected far records: a move of 30 with radius 5 gives a circle of 20.
        // Shorter moves are tested at the end point only.
        bool isLong = Dot2(d, d) > big * big;
        float mid[3] = {start[0] + d[0] / 2, start[1] + d[1] / 2, 0};
        float sweep = len / 2 + rec.fRadius;
        for (int32_t j = 0; j <= m_State.lastActive.v && !stuck; ++j) {
            if (j == self) continue;
            const CollisionRecord& other = *GetRecord(j);
            // uType says what a record is and uFlags which types it meets; both sides have to
            // accept the other.
            if (!(other.uType & rec.uFlags) || !(other.uFlags & rec.uType)) continue;
            if (other.nOwner == m_nIgnoredOwner || other.nOwner == rec.nOwner) continue;
            float normal[3];
            bool touched = false, failed = false;
            auto test = [&] {
                const float reach = rec.fRadius + other.fRadius;
                if (Dist2(centre, other.vCentre) > reach * reach) return false;
                if (!::GetBoxContactNormal(rec, centre, other, d, normal)) return false;
                failed = !ResolvePenetration(rec, centre, other, normal);
                return true;
            };
            if (isLong) {
                const float reach = sweep + other.fRadius;
                if (Dist2(mid, other.vCentre) > reach * reach) continue;
                const int32_t n = StepCount(len, small);
                for (int32_t k = 1; k <= n && !touched; ++k) {
                    for (int c = 0; c < 3; ++c) centre[c] = start[c] + d[c] / float(n) * float(k);
                    touched = test();
                }
            } else {
                touched = test();
            }
            if (!touched) continue;
            // Later records overwrite the hit and the normal, so the last one touched is reported.
            hit = j;
            if (failed) {
                getStuck();
                break;
            }
            pNormal[0] = normal[0], pNormal[1] = normal[1], pNormal[2] = normal[2];
            recompute();
            contact = true;
            if (Dot2(d, d) <= 1e-10f) break;
            // The circle shrinks with the corrected move; once the move is short, only its end
            // point is tested.
            if (isLong && Dot2(d, d) > big * big) {
                len = std::sqrt(Dot2(d, d));
                mid[0] = start[0] + d[0] / 2, mid[1] = start[1] + d[1] / 2;
                sweep = len / 2 + rec.fRadius;
            } else {
                isLong = false;
            }
        }
    }

    if (!contact) return 0;
    CollidableEntity* other = hit >= 0 ? GetRecordOwner(GetRecord(hit)) : nullptr;
    *ppHit = other;
    // A creature passes over a mine; the mine sees the contact.
    if (rec.uType == kCollideCreature && other && other->GetCollisionType() == kCollideMine) return 1;
    const float to[3] = {prev[0] + d[0], prev[1] + d[1], prev[2] + d[2]};
    pEntity->SetPosition(to, true);
    return 1;
}

// Expects a normal of unit length. Unless kBodyPushes meets a body that is not resting, only
// pEntity's velocity changes.
void CollisionMan::ResolveContact(CollidableEntity* pEntity, CollidableEntity* pOther, const float* n)
{
    auto& a = pEntity->GetState();
    const uint32_t typeA = pEntity->GetCollisionType();
    const uint32_t typeB = pOther ? pOther->GetCollisionType() : 0;
    float e, f;
    if (!pOther) {
        e = a.bounce.v * (g_pLandscapeMan ? g_pLandscapeMan->m_fBounce : 1.0f);
        f = g_pLandscapeMan ? g_pLandscapeMan->m_fFriction : 0.0f;
    } else {
        if (typeA == kCollideCreature && typeB == kCollideMine) return;
        auto& b = pOther->GetState();
        if (!pOther->IsResting() && (a.flags.v & kBodyPushes)) {
            const float* vA = pEntity->GetVelocity();
            const float* vB = pOther->GetVelocity();
            const float vnA = vA[0] * n[0] + vA[1] * n[1] + vA[2] * n[2];
            const float vnB = vB[0] * n[0] + vB[1] * n[1] + vB[2] * n[2];
            // Momentum exchange, with both bounces scaling the whole velocity. Take masses 1,
            // bounces 0.5, n = (-1, 0) and A moving right at 10 towards a motionless B: k is -10,
            // A stops and B leaves at 2.5.
            const float k = 2 * (vnA - vnB) / (a.mass.v + b.mass.v);
            const float eb = a.bounce.v * b.bounce.v;
            // Both results are computed before either is stored, because vA and vB point at the
            // live velocities.
            float nA[3], nB[3];
            for (int c = 0; c < 3; ++c) {
                nA[c] = (vA[c] - n[c] * b.mass.v * k) * eb;
                nB[c] = (vB[c] + n[c] * a.mass.v * k) * eb;
            }
            pEntity->SetVelocity(nA);
            pOther->SetVelocity(nB);
            return;
        }
        e = a.bounce.v * b.bounce.v;
        f = b.friction.v;
        if (typeA == kCollideMine && typeB == kCollideCreature && n[1] == 1.0f) e = a.bounce.v;
    }
    f = std::clamp(f + a.friction.v, 0.0f, 1.0f);
    const float* v = pEntity->GetVelocity();
    const float vn = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
    float out[3];
    // Friction shrinks the part along the surface, and bounce reverses and scales the part along
    // the normal: v = (10, -20), n = (0, 1), f = 0.04 and e = 0.5 give (9.6, 10).
    for (int c = 0; c < 3; ++c) out[c] = (1 - f) * (v[c] - n[c] * vn) - n[c] * e * vn;
    pEntity->SetVelocity(out);
}

// mask lists the types to leave out, the opposite of uFlags; 0 leaves out none.
bool CollisionMan::Excluded(const CollisionRecord& r, CollidableEntity* pExclude, uint32_t mask) const
{
    return r.bFrozen || !r.bEnabled || (r.uType & mask) || (pExclude && GetRecordOwner(&r) == pExclude);
}

// The result points into the shared m_apQuery buffer and holds until the next call; it is null
// when nothing is found. The radius is tested against the enclosing circles, so an entity can be
// listed although its box is not reached.
CollidableEntity** CollisionMan::FindEntitiesInSphere(const float* pCentre, CollidableEntity* pExclude,
                                                      int32_t* pCount, uint32_t mask, float radius)
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_State.count.v; ++i) {
        const CollisionRecord& r = *GetRecord(i);
        if (Excluded(r, pExclude, mask)) continue;
        const float reach = r.fRadius + radius;
        if (Dist2(r.vCentre, pCentre) > reach * reach) continue;
        CollidableEntity* owner = GetRecordOwner(&r);
        // An entity is listed once even when it owns several records.
        if (!owner || std::find(m_apQuery, m_apQuery + n, owner) != m_apQuery + n) continue;
        if (n == kQueryCapacity) {
            WriteDebugOutputF("FindEntitiesInSphere: more than %d entities, the rest left out\n", kQueryCapacity);
            break;
        }
        m_apQuery[n++] = owner;
    }
    *pCount = n;
    return n ? m_apQuery : nullptr;
}

bool CollisionMan::GetBoxContactNormal(const CollisionRecord& moved, const CollisionRecord& other, const float* d,
                                       float* pNormal)
{
    return ::GetBoxContactNormal(moved, moved.vCentre, other, d, pNormal);
}

// pEnd is moved back to the nearest hit. A true result with a null *ppHit means that the landscape
// was hit.
bool CollisionMan::RayCast(const float* pStart, float* pEnd, CollidableEntity* pExclude, uint32_t mask,
                           CollidableEntity** ppHit)
{
    *ppHit = nullptr;
    bool hitAny = false;
    if (!(mask & 1))
        if (BaseLandscape* land = Landscape()) {
            XMath::XVector2f to = {pEnd[0], pEnd[1]};
            if (land->RayCast({pStart[0], pStart[1]}, to)) hitAny = true;
            pEnd[0] = to.x, pEnd[1] = to.y;
        }
    // These masks leave out every type but bit 0, so the records need no test.
    if (mask == 0xFFFFFFFFu || mask == 0xFFFFFFFEu) return hitAny;
    float dir[2] = {pEnd[0] - pStart[0], pEnd[1] - pStart[1]};
    const float dirLen2 = Dot2(dir, dir);
    if (dirLen2 > 0) dir[0] /= std::sqrt(dirLen2), dir[1] /= std::sqrt(dirLen2);
    for (int32_t i = 0; i < m_State.count.v; ++i) {
        const CollisionRecord& r = *GetRecord(i);
        if (Excluded(r, pExclude, mask)) continue;
        const float w[2] = {r.vCentre[0] - pStart[0], r.vCentre[1] - pStart[1]};
        const float along = Dot2(dir, w);
        // Rejects circles that the infinite line misses before solving the quadratic. The
        // direction is computed once, since shortening the ray does not turn it.
        if (Dot2(w, w) - along * along > r.fRadius * r.fRadius) continue;
        const float seg[2] = {pEnd[0] - pStart[0], pEnd[1] - pStart[1]};
        const float a = Dot2(seg, seg);
        if (!(a > 0)) continue;
        // Solves for t, which is 0 at the start and 1 at pEnd. From (0, 0) to (100, 0) with a
        // circle of radius 10 at (50, 0), a = 10000, b = -10000 and c = 2400 give t1 = 0.4 and t2
        // = 0.6, so the ray ends at x = 40.
        const float b = -2 * Dot2(w, seg);
        const float c = Dot2(w, w) - r.fRadius * r.fRadius;
        const float disc = b * b - 4 * a * c;
        float t = -1;
        if (std::fabs(disc) <= 1e-5f) {
            t = -b / (2 * a);
        } else if (disc > 0) {
            const float root = std::sqrt(disc);
            const float t1 = (-b - root) / (2 * a), t2 = (-b + root) / (2 * a);
            // The nearer crossing counts; a ray that starts inside the circle has t1 below 0 and
            // takes the exit.
            t = t1 >= 0 && t1 <= 1 ? t1 : t2;
        }
        if (!(t >= 0 && t <= 1)) continue;
        // Later records are tested against the shortened ray, where a farther one gives t above 1,
        // so the nearest hit remains.
        pEnd[0] = pStart[0] + t * seg[0], pEnd[1] = pStart[1] + t * seg[1];
        *ppHit = GetRecordOwner(&r);
        hitAny = true;
    }
    return hitAny;
}

// Returns the height of the highest surface below p within depth, not a distance, or -1 when there
// is none. From y = 100 with depth 50, ground at 70 and a crate top at 85 give 85. When nothing is
// found, *ppHit keeps the caller's value.
float CollisionMan::GetDropDistance(const float* p, CollidableEntity* pExclude, uint32_t mask, bool creatureShapes,
                                    CollidableEntity** ppHit, float depth)
{
    float drop = depth;
    if (BaseLandscape* land = Landscape()) {
        const float g = land->FindGroundBelow(p[0], p[1], depth);
        if (g > 1e-5f) {
            drop = p[1] - g;
            *ppHit = nullptr;
        }
    }
    for (int32_t i = 0; i < m_State.count.v; ++i) {
        const CollisionRecord& r = *GetRecord(i);
        if (Excluded(r, pExclude, mask)) continue;
        // The window below p shrinks with each surface found, so lower ones no longer qualify.
        const float low = p[1] - drop;
        const float dx = std::fabs(p[0] - r.vCentre[0]);
        // A creature can be taken as a circle of radius fHalfHeight, so a point beside its middle
        // lands lower than on a flat box top.
        const bool circle = creatureShapes && IsCreatureType(r.uType);
        const float half = circle ? r.fHalfHeight : r.fHalfWidth;
        const float halfUp = r.fHalfHeight;
        if (!(dx < half) || r.vCentre[1] - halfUp > p[1] || r.vCentre[1] + halfUp < low) continue;
        const float dy = p[1] - r.vCentre[1];
        const bool inside = circle ? dx * dx + dy * dy < half * half : std::fabs(dy) < halfUp;
        if (inside) {
            drop = 0;
            *ppHit = GetRecordOwner(&r);
            continue;
        }
        const float top = circle ? r.vCentre[1] + std::sqrt(half * half - dx * dx) : r.vCentre[1] + halfUp;
        if (top >= low && top <= p[1]) {
            drop = p[1] - top;
            *ppHit = GetRecordOwner(&r);
        }
    }
    // A drop still equal to depth means that nothing was found, so a surface exactly at the limit
    // also gives -1.
    return std::fabs(drop - depth) <= 1e-5f ? -1.0f : p[1] - drop;
}

// Looks at record centres only and has no depth limit: a centre anywhere below p and within
// halfWidth to either side is enough.
bool CollisionMan::IsObjectBelow(const float* p, CollidableEntity* pExclude, uint32_t mask, float halfWidth)
{
    for (int32_t i = 0; i < m_State.count.v; ++i) {
        const CollisionRecord& r = *GetRecord(i);
        if (Excluded(r, pExclude, mask)) continue;
        if (r.vCentre[0] >= p[0] - halfWidth && r.vCentre[0] <= p[0] + halfWidth && r.vCentre[1] < p[1]) return true;
    }
    return false;
}

// kinds lists the types to wake, unlike the masks of the queries, which leave types out. pExclude
// and skipCurrent apply to creatures alone, and a manager that does not exist is passed over.
void CollisionMan::WakeObjectsNear(uint32_t kinds, const float* p, CollidableEntity* pExclude, bool skipCurrent,
                                   float radius)
{
    PellumMan* pPellums = PellumMan::GetInstance();
    WeaponMan* pWeapons = WeaponMan::GetInstance();
    CrateMan* pCrates = CrateMan::GetInstance();
    if (pPellums && (kinds & kCollideCreature)) pPellums->WakePellumsNear(p, pExclude, skipCurrent, radius);
    if (pPellums && (kinds & kCollideGravestone)) pPellums->WakeGravestonesNear(p, radius);
    if (pWeapons && (kinds & kCollideMine)) pWeapons->WakeMinesNear(p, radius);
    if (pWeapons && (kinds & kCollideTotem)) pWeapons->WakeTotemsNear(p, radius);
    if (pWeapons && (kinds & kCollideRound)) pWeapons->WakeMagnetsNear(p, radius);
    if (pCrates && (kinds & kCollideCrate)) pCrates->WakeCratesNear(p, radius);
    if (pWeapons && (kinds & kCollideSentryGun)) pWeapons->WakeSentryGunsNear(p, radius);
}
