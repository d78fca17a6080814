/*
 * Runs the blasts of a match and keeps a short record of each one until its activity ends. Explode
 * fills the next table slot, shakes the camera, carves the hole, then damages and pushes the
 * bodies in reach. Live records fill slots 0 to count - 1, and Retire keeps them dense by moving
 * the last one into the gap. Update stores the tick time that end times and the sound gap are
 * measured from, then retires what has run out. Table, count, ring index and times travel in the
 * state block; particle effects and the sound object stay outside it and are made in Init.
 */
#include "game/match/physics/ExplosionMan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "game/actors/pellum/Pellum.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/RandomSound.h"
#include "game/world/audio/Vibration.h"
#include "net/async/AsyncMatchMan.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_ExplosionMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x42);

QIM_BEGIN_INTERFACE_MAP(ExplosionMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ExplosionMan, BaseManager, &CLSID_ExplosionMan)

ExplosionMan* g_pExplosionMan = nullptr;

namespace {

// The three explosion effects; the sound plays the first.
const int32_t kExplosionSamples[3] = {18, 19, 20};
const int32_t kExplosionBanks[3] = {0, 0, 0};
constexpr float kPushOriginDrop = 7.0f;
constexpr float kFlameMaxPush = 16.0f;
// Carves reaching this far outside the landscape are no explosion of a match.
constexpr float kMaxCarvePixels = 1e7f;

// Activities last long enough for debris to settle before the turn ends: int(radius x 100) +
// 500 ms within 2 to 4 s, decided before the conversion so that no radius overflows it.
uint32_t ActivityDuration(float radius)
{
    const float ms = radius * 100;
    // The negated test also sends a NaN radius to the 2 s floor. A radius of 20 gives 2000 + 500 =
    // 2500 ms, one of 10 gives 2000 and one of 35 or more gives 4000.
    if (!(ms >= 1500)) return 2000;
    if (ms >= 3500) return 4000;
    return uint32_t(int32_t(ms) + 500);
}

// The fall-off between the full-effect and the outer radius; false beyond the outer radius.
bool FallOff(float d, float inner, float outer, float minimum, float maximum, float* pValue)
{
    // Written so that a NaN distance counts as out of reach. The caller's value stays untouched
    // when this returns false.
    if (!(d <= outer)) return false;
    // Equal radii cannot divide by zero, because a distance within outer is then within inner too.
    // With inner 10, outer 30, minimum 5 and maximum 45, a distance of 20 gives f = 0.5 and a
    // value of 25; at exactly 30 the value is still the minimum, 5.
    const float f = d <= inner ? 1.0f : 1.0f - (d - inner) / (outer - inner);
    *pValue = minimum + f * (maximum - minimum);
    return true;
}

// Measured in the plane of the match; z plays no part.
float Distance(const float* p, const ExplosionParams& e)
{
    const float dx = p[0] - e.fX, dy = p[1] - e.fY;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

ExplosionMan::ExplosionMan()
{
    auto guard = [](auto& m) { m.uGuard = m.uGuardEnd = kStateGuardWord; };
    m_State.uTableGuard = m_State.uTableGuardEnd = kStateGuardWord;
    for (auto& e : m_State.table) {
        guard(e);
        // The id belongs to the slot, not to the explosion in it, so Retire leaves it in place
        // when it moves a record.
        e.v.tracked.nId = TrackedObjectRegistry::RegisterExplosionRecord();
    }
    guard(m_State.count), guard(m_State.ring), guard(m_State.time), guard(m_State.lastSound);
    m_State.count.v = m_State.ring.v = m_State.time.v = m_State.lastSound.v = 0;
    g_pExplosionMan = this;
}

ExplosionMan::~ExplosionMan()
{
    // A newer manager may have taken over the global pointer, which must then survive this one.
    if (g_pExplosionMan == this) g_pExplosionMan = nullptr;
}

void ExplosionMan::Init()
{
    for (int32_t i = 0; i < kMaxExplosions; ++i) {
        Explosion& e = m_State.table[i].v;
        e.tracked.fRadius = 0;
        e.tracked.vPosition[0] = e.tracked.vPosition[1] = e.tracked.vPosition[2] = 0;
        e.nEffectFlag = e.nActivity = 0;
        e.uEndTime = 0;
        // Effects and the sound are created once and reused when Init runs again. A slot whose
        // effect could not be created stays null, which Explode checks for.
        if (!m_apEffects[i]) {
            m_apEffects[i] = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
            if (!m_apEffects[i]) continue;
            m_apEffects[i]->Init();
            if (g_pTaskMan) g_pTaskMan->AddTask(this, m_apEffects[i]);
        }
        m_apEffects[i]->SetEffect("Explosion");
    }
    m_State.count.v = m_State.ring.v = m_State.lastSound.v = 0;
    if (!m_pSound) m_pSound = RandomSound::CreateAttached(3, kExplosionSamples, kExplosionBanks, false, this);
}

uint32_t ExplosionMan::SaveState(uint8_t* pBuffer)
{
    // The own block comes first and the base class data follows; loading, checking and diffing
    // rely on the same offset.
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseManager::SaveState(pBuffer + sizeof(State));
}

uint32_t ExplosionMan::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseManager::LoadState(pBuffer + sizeof(State));
}

// The count and the ring index address the tables: a block from a peer or a file must keep
// them inside.
bool ExplosionMan::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    // A count equal to the table size is a valid full table, while the ring index must be a real
    // slot.
    if (s.count.v > uint32_t(kMaxExplosions) || s.ring.v >= uint32_t(kMaxExplosions)) return false;
    return BaseManager::CheckState(pBuffer + sizeof(State));
}

void ExplosionMan::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    BaseManager::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

// Removes a live record by moving the last one into its slot, so the order of the table is not
// kept. The index must be below the count.
void ExplosionMan::Retire(int32_t i)
{
    const uint32_t last = --m_State.count.v;
    Explosion& e = m_State.table[i].v;
    Explosion& moved = m_State.table[last].v;
    if (g_pActivityMan) g_pActivityMan->RemoveActivity(e.nActivity);
    e.tracked.fRadius = moved.tracked.fRadius;
    std::copy(moved.tracked.vPosition, moved.tracked.vPosition + 3, e.tracked.vPosition);
    e.nEffectFlag = moved.nEffectFlag;
    e.nActivity = moved.nActivity;
    e.uEndTime = moved.uEndTime;
    // The moved activity still points at the id of its old slot and has to follow the record. When
    // the last record itself is retired, nothing moved and its activity is already gone.
    if (g_pActivityMan && uint32_t(i) != last) g_pActivityMan->SetActivityOwner(e.nActivity, e.tracked.nId);
    moved.tracked.fRadius = 0;
    moved.tracked.vPosition[0] = moved.tracked.vPosition[1] = moved.tracked.vPosition[2] = 0;
    moved.nEffectFlag = moved.nActivity = 0;
    moved.uEndTime = 0;
}

uint32_t ExplosionMan::Update(uint32_t time)
{
    // Set before anything else, since Explode and PlayExplosionSound read the time from the state.
    m_State.time.v = time;
    // The element moved into a retired slot is examined on the next tick.
    for (int32_t i = 0; i < int32_t(m_State.count.v); ++i)
        if (m_State.table[i].v.uEndTime <= time) Retire(i);
    return 20;
}

void ExplosionMan::Explode(const ExplosionParams& params, CollidableEntity* pExclude)
{
    Vibration::GetInstance()->Vibrate();
    // A full table gives up the explosion that started first rather than writing past it;
    // the new blast still carves and damages.
    if (m_State.count.v >= uint32_t(kMaxExplosions)) {
        int32_t oldest = 0;
        auto start = [&](int32_t i) {
            const Explosion& e = m_State.table[i].v;
            // The start is worked back from the end, because durations differ. A radius of 40
            // started at 1000 ends at 5000, and one of 10 started at 2000 ends at 4000: the first
            // is older though it ends later. The 64-bit type keeps the difference from wrapping.
            return int64_t{e.uEndTime} - ActivityDuration(e.tracked.fRadius);
        };
        for (int32_t i = 1; i < kMaxExplosions; ++i)
            if (start(i) < start(oldest)) oldest = i;
        Retire(oldest);
    }
    Explosion& e = m_State.table[m_State.count.v++].v;
    // The stored radius must be the one the end time is computed from, or the start worked back
    // above would be wrong.
    e.tracked.fRadius = params.fDamageRadius;
    e.tracked.vPosition[0] = params.fX, e.tracked.vPosition[1] = params.fY, e.tracked.vPosition[2] = 0;
    e.nEffectFlag = params.nEffectFlag;
    e.nActivity = g_pActivityMan ? g_pActivityMan->AddActivity("Explosion", 3, &e.tracked.nId) : -1;
    e.uEndTime = m_State.time.v + ActivityDuration(e.tracked.fRadius);
    if (Camera* camera = Camera::GetInstance()) camera->Shake(e.tracked.fRadius * 0.4f);
    CarveLandscape(params.fX, params.fY, params.fHoleRadius);
    DamageEntities(params, pExclude);
    if (params.nEffectFlag == 0) {
        if (BaseParticleEffect* effect = m_apEffects[m_State.ring.v].get()) {
            effect->SetPosition(e.tracked.vPosition[0], e.tracked.vPosition[1], e.tracked.vPosition[2]);
            effect->Start(1);
        }
        // The ring turns independently of the table slots, which change hands in Retire. It
        // advances even without an effect object, so the saved index does not depend on one.
        m_State.ring.v = (m_State.ring.v + 1) % kMaxExplosions;
    }
}

void ExplosionMan::CarveLandscape(float x, float y, float r)
{
    BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    if (!land || land->GetCellCount() == 0) return;
    // The top left corner of the square around the blast. World y grows upwards and image rows
    // grow downwards, hence y + r here and the flip for py below.
    const float fx = (x - r) * land->GetPixelsPerUnitX();
    const float fy = (y + r) * land->GetPixelsPerUnitY();
    const float scale = UseHDLandscape(true) ? 2.0f : 1.0f;
    const float fn = 2 * r * 4 * land->GetUnitsPerPixelX() * scale * scale;
    // Tested before the conversions, as a float outside the integer range has no defined result
    // there; a NaN coordinate fails the comparison as well.
    if (!(std::fabs(fx) < kMaxCarvePixels && std::fabs(fy) < kMaxCarvePixels && fn < kMaxCarvePixels)) return;
    const int32_t px = int32_t(fx);
    const int32_t py = (land->GetHeightPixels() - 1) - int32_t(fy);
    const int32_t n = int32_t(fn);
    uint32_t w = 0, h = 0;
    const uint8_t* shape = g_pGameDataMan ? g_pGameDataMan->GetExplosionShape(&w, &h) : nullptr;
    if (n <= 0 || !shape || w == 0 || h == 0) return;
    // Only the part inside the image is cut, but the shape steps accumulate from the corner
    // as they would over the whole square.
    const int32_t columns = std::min(n, land->GetWidthPixels() - px);
    const int32_t rows = std::min(n, land->GetHeightPixels() - py);
    if (columns <= 0 || rows <= 0) return;
    std::vector<uint32_t>& shapeColumn = m_ShapeColumns;
    shapeColumn.resize(static_cast<size_t>(columns));
    float u = 0;
    // Nearest sampling, worked out once for all rows: a shape 64 wide over 128 pixels steps by 0.5
    // and reads columns 0, 0, 1, 1 and so on. The clamp catches a rounded sum that reaches w.
    for (int32_t i = 0; i < columns; ++i, u += float(w) / float(n)) shapeColumn[i] = std::min(uint32_t(u), w - 1);
    float v = 0;
    for (int32_t j = 0; j < rows; ++j, v += float(h) / float(n)) {
        // Rows above the image are skipped, but v still advances, so the visible part keeps its
        // place in the shape.
        if (py + j < 0) continue;
        const uint8_t* shapeRow = shape + size_t(std::min(uint32_t(v), h - 1)) * w;
        for (int32_t i = std::max(0, -px); i < columns; ++i)
            if (shapeRow[shapeColumn[i]] > 8) land->ClearPixel(px + i, py + j);
    }
    // Asynchronous matches keep hard edges.
    if (!AsyncMatchMan::IsActive()) land->SmoothEdges(px, py, px + n, py + n);
}

int32_t ExplosionMan::GetDamageAt(const float* pPoint, const ExplosionParams& e, float* pDamage)
{
    return FallOff(Distance(pPoint, e), e.fFullDamageRadius, e.fDamageRadius, e.fMinDamage, e.fMaxDamage, pDamage);
}

// Strength comes from the distance to the true centre, direction from the lowered origin. A body 7
// units to the side at the same height is pushed at 45 degrees, so a magnitude of 10 gives about
// 7.07 sideways and 7.07 up.
int32_t ExplosionMan::GetPushAt(const float* pPoint, const ExplosionParams& e, float* pPush)
{
    float magnitude;
    if (!FallOff(Distance(pPoint, e), e.fFullPushRadius, e.fPushRadius, e.fMinPush, e.fMaxPush, &magnitude)) return 0;
    // From seven units below the centre, so that a body at the centre flies straight up.
    const float dx = pPoint[0] - e.fX, dy = pPoint[1] - (e.fY - kPushOriginDrop);
    const float len = std::sqrt(dx * dx + dy * dy);
    // A body exactly on the lowered origin has no direction of its own and is sent straight up.
    const float dir[2] = {len <= 1e-5f ? 0.0f : dx / len, len <= 1e-5f ? 1.0f : dy / len};
    pPush[0] = dir[0] * magnitude, pPush[1] = dir[1] * magnitude, pPush[2] = 0;
    return 1;
}

void ExplosionMan::DamageEntities(const ExplosionParams& params, CollidableEntity* pExclude)
{
    if (!g_pCollisionMan) return;
    const float centre[3] = {params.fX, params.fY, 0};
    int32_t found = 0;
    // The wider of the two radii is searched, since a body may be in reach of the push but not of
    // the damage, or the reverse; each is tested again per body.
    CollidableEntity** entities = g_pCollisionMan->FindEntitiesInSphere(
        centre, pExclude, &found, 0, std::max(params.fDamageRadius, params.fPushRadius));
    // Damage hooks may query the collision manager again (or set off another explosion): work
    // on a copy of the result, on the stack.
    std::array<CollidableEntity*, CollisionMan::kQueryCapacity> hit;
    found = std::clamp(found, 0, CollisionMan::kQueryCapacity);
    std::copy(entities, entities + found, hit.begin());
    for (CollidableEntity* body : std::span(hit.data(), size_t(found))) {
        if (body->m_bSuspended) continue;
        const CollisionRecord* record = body->GetCollisionRecord();
        const float* p = body->GetPosition();
        // Distances run to the centre of the collision box, or to the plain position when the body
        // has no record.
        const float ref[3] = {p[0] + (record ? record->vOffset[0] : 0), p[1] + (record ? record->vOffset[1] : 0), 0};
        float damage;
        if (GetDamageAt(ref, params, &damage)) {
            const int32_t pending = body->GetState().pendingDamage.v;
            // The cap covers damage already pending: with a cap of 100 and 80 pending, a hit of 45
            // is cut to 20, and with 120 pending it becomes 0. A cap of zero or less means no
            // limit.
            if (params.nDamageCap > 0 && float(pending) + damage > float(params.nDamageCap))
                damage = std::max(float(int64_t{params.nDamageCap} - pending), 0.0f);
            body->AddDamage(int32_t(damage));
        }
        float push[3];
        if (!GetPushAt(ref, params, push)) continue;
        const float* v = body->GetVelocity();
        // A body already at the limit gets no extra speed, yet the zero push is still delivered
        // below, so a creature is interrupted all the same.
        if (params.fSpeedLimit > 1e-5f && std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) >= params.fSpeedLimit)
            push[0] = push[1] = push[2] = 0;
        if (body->GetCollisionType() == kCollideFlame) {
            const float len2 = push[0] * push[0] + push[1] * push[1];
            float inv = XMath::InvSqrt(len2);
            // One Newton step sharpens the inverse root; the squared length times it is the
            // length. A push of 32 is then halved to 16 with its direction kept.
            inv = inv * (1.5f - 0.5f * len2 * inv * inv);
            const float len = len2 * inv;
            if (len > kFlameMaxPush)
                for (float& c : push) c *= kFlameMaxPush / len;
        }
        // Creatures are knocked back, which also ends what they were doing.
        const uint32_t type = body->GetCollisionType();
        // If the cast fails, the body takes the plain velocity path.
        Pellum* creature = type == kCollideCreature || type == kCollidePhantom ? dynamic_cast<Pellum*>(body) : nullptr;
        if (creature)
            creature->Blast(push, true);
        else
            body->AddVelocity(push);
    }
}

void ExplosionMan::PlayExplosionSound()
{
    // Blasts close together share one sound. The time is noted even without a sound object, so the
    // state does not depend on audio.
    if (!(m_State.lastSound.v + kSoundGapMs < m_State.time.v)) return;
    if (m_pSound) m_pSound->Play();
    m_State.lastSound.v = m_State.time.v;
}
