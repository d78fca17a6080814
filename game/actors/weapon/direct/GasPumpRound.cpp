/*
 * Steps a cloud of gas puffs through three stages that Update picks from two counters: no puffs
 * yet starts it, slots left pumps it, none left fades it. StartCloud places puff 0, Pump has
 * TryPuff hang each new puff on an earlier one, and AddPuff shows a puff and poisons around it.
 * One timer serves the slots and then the fade. What decides the cloud's growth lives in m_Gas and
 * is saved; the sprite set is display only and may be null, and the cloud then still grows and
 * poisons.
 */
#include "game/actors/weapon/direct/GasPumpRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/math/XMath.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_GasPumpRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x23);

QIM_BEGIN_INTERFACE_MAP(GasPumpRound)
QIM_CHAIN_ENTRY(DirectFireRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GasPumpRound, DirectFireRound, &CLSID_GasPumpRound)

namespace {

constexpr float kDegrees = 0.017453292f, kPi = 3.1415927f;
// The nozzle tries turn about the aim by 6 degrees more each time, alternating sides.
constexpr float kNozzleTurn = 0.10471976f;
constexpr float kNozzleReach = 6.0f, kNozzleRise = 3.0f, kNozzleDrift = 2.0f;
constexpr float kDriftKept = 0.9f, kDriftShrink = 0.7f;
constexpr float kTooShort2 = 1e-10f;
constexpr uint8_t kFadeStep = 5;
constexpr uint8_t kAlphaFull = 255;
constexpr uint32_t kCloudScene = 255;
// Each puff grows towards its size of the table and runs through 16 frames.
constexpr float kSizes[8] = {5.0f, 6.0f, 5.5f, 7.0f, 4.5f, 6.5f, 5.5f, 7.5f};
constexpr float kGrowthKept = 0.8f, kGrowthShare = 0.2f;
constexpr uint32_t kFrames = 16;
// A coordinate no landscape comes near.
constexpr float kMaxCoordinate = 1e6f;

bool IsSolidAt(float x, float y)
{
    // Without a landscape nothing counts as rock, so every place is free.
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    return land && land->IsSolid(x, y);
}

bool IsSaneVec(const GasPumpRound::Vec& v)
{
    for (float c : {v.x, v.y, v.z})
        if (!std::isfinite(c) || std::fabs(c) > kMaxCoordinate) return false;
    return true;
}

}  // namespace

// The far corner reports its own point, so that the camera frames the whole cloud.
GasPumpRound::GasPumpRound()
{
    // The registry gets the address of the position, so Pump simply writes new values there, and
    // the member has to stay where it is.
    m_Gas.m_BoxTracker.nId = TrackedObjectRegistry::Register(this, &m_Gas.m_BoxTracker.vPosition.x);
}

GasPumpRound::~GasPumpRound() = default;

void GasPumpRound::Init()
{
    DirectFireRound::Init();
    UseWeaponInfo(WeaponKind::GasPump);
    // The id is registered once, in the constructor, so it is carried across the wipe; otherwise
    // the box activity would be tied to a zeroed id.
    const int32_t tracker = m_Gas.m_BoxTracker.nId;
    m_Gas = {};
    m_Gas.m_BoxTracker.nId = tracker;
    m_Gas.m_nPuffsLeft = kSlots;
    m_Gas.m_nActivityMin = m_Gas.m_nActivityMax = -1;
    m_pCloud = nullptr;
    QimPtr<IXResourceInstance> made;
    // The kind is tested before the static_cast, and a set that cannot take 200 sprites is
    // dropped, because the puff loops index its arrays with no check of their own.
    if (QimHelp::CreateResourceInstance("GasCloud", made.Receive(), kCloudScene) >= 0 && made &&
        made->GetKind() == kResourceSpriteSet) {
        m_pCloud = static_cast<XSpriteSetInstance*>(made.get());
        if (m_pCloud->SetSpriteCount(kPuffRecords) < 0) m_pCloud = nullptr;
    }
    if (m_pCloud) m_pCloud->SetVisible(false);
}

void GasPumpRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    DirectFireRound::Launch(time, pPosition, ignoreFirer, subround);
    m_Gas.m_nPuffsLeft = kSlots;
    m_Gas.m_nPuffCount = 0;
    if (m_pCloud)
        for (int32_t n = 0; n < kPuffRecords; ++n) m_pCloud->GetSizeArray()[n] = {0.0f, 0.0f};
    m_uAnimStep = 0;
}

uint32_t GasPumpRound::Update(uint32_t now)
{
    DirectFireRound::Update(now);
    if (!IsInPlay()) return 20;
    if (m_Gas.m_nPuffCount == 0)
        StartCloud();
    else if (m_Gas.m_nPuffsLeft > 0)
        Pump();
    else
        Fade();
    // Fade may have taken the round out of play in this same update.
    if (IsInPlay()) AnimateSprites();
    return 20;
}

// The nozzle puff: along the aim, else turned up to 90 degrees either way out of the rock,
// else at the round itself.
void GasPumpRound::StartCloud()
{
    State& g = m_Gas;
    if (m_pCloud) m_pCloud->SetVisible(true);
    // An id of -1 means no activity is held, so a cloud that still has its pair does not add a
    // second one.
    if (g.m_nActivityMin == -1 && g_pActivityMan) {
        const int32_t own = GetTrackedId(), box = g.m_BoxTracker.nId;
        g.m_nActivityMin = g_pActivityMan->AddActivity("Gas cloud", 3, &own);
        g.m_nActivityMax = g_pActivityMan->AddActivity("Gas cloud box", 3, &box);
    }
    const Weapon* held = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    const float a = held ? held->m_fAimAngle * kDegrees : 0.0f;
    // The nozzle lies against the direction b: aim 0 with facing 1 gives b = pi and a nozzle at x
    // + 6, y + 3; the other facing gives b = 0 and x - 6, y + 3.
    float b = held && held->m_nFacing == 1 ? kPi - a : a;
    const float* p = GetPosition();
    float d = kNozzleTurn;
    for (int32_t attempt = 0; attempt < kNozzleTries && g.m_nPuffCount == 0; ++attempt) {
        float s, c;
        XMath::SinCos(b, s, c);
        const Vec nozzle = {p[0] - kNozzleReach * c, p[1] + kNozzleRise + kNozzleReach * s, p[2]};
        if (!IsSolidAt(nozzle.x, nozzle.y)) {
            g.m_avPuffPos[0] = nozzle;
            g.m_avPuffDrift[0] = {-kNozzleDrift * c, kNozzleDrift * s, 0.0f};
            g.m_nPuffCount = 1;
            AddPuff(0);
        }
        // The step grows and changes sign, +6, -12, +18 degrees and so on, which puts the tries at
        // 0, +6, -6, +12, -12 from the aim; the thirtieth is at +90.
        b += d;
        d = d >= 0 ? -kNozzleTurn - d : kNozzleTurn - d;
    }
    if (g.m_nPuffCount == 0) {
        g.m_avPuffPos[0] = {p[0], p[1], p[2]};
        // With no drift the later puffs spread from here without a preferred direction.
        g.m_avPuffDrift[0] = {0.0f, 0.0f, 0.0f};
        AddPuff(0);
        g.m_nPuffCount = 1;
    }
    // The box starts as a single point and TryPuff widens it with every puff it places.
    g.m_vBoxMin = g.m_vBoxMax = g.m_avPuffPos[0];
    g.m_fDriftWeight = 1.0f;
    g.m_nPuffTimer = kSlotTicks;
}

void GasPumpRound::Pump()
{
    State& g = m_Gas;
    // The round itself reports the near corner and the tracker the far one. Both are written
    // before this tick's puff, so a widened box is reported from the next tick on.
    SetTrackedPosition(g.m_vBoxMin.x, g.m_vBoxMin.y);
    g.m_BoxTracker.vPosition = g.m_vBoxMax;
    // Starting from 4, the timer lets three ticks pass and the fourth ends the slot.
    if (--g.m_nPuffTimer > 0) return;
    --g.m_nPuffsLeft;
    // The last slot hands the timer over to the fade.
    g.m_nPuffTimer = g.m_nPuffsLeft > 0 ? kSlotTicks : kFadeTicks;
    // A full cloud still uses up its slots, so pumping takes 120 slots of 4 ticks, 480 in all,
    // however many puffs were placed.
    if (g.m_nPuffCount >= kMaxPuffs) return;
    for (int32_t attempt = 0; attempt < kPlaceAttempts; ++attempt)
        if (TryPuff()) return;
    // When all 100 tries fail the drift counts for less (1, 0.7, 0.49), so later slots search more
    // widely. The weight is not raised again until the next cloud starts.
    g.m_fDriftWeight *= kDriftShrink;
}

bool GasPumpRound::TryPuff()
{
    State& g = m_Gas;
    // The count must be above 0 here, which holds because Update pumps only after StartCloud has
    // placed puff 0. The three draws come in this order on every try, even one that is then
    // rejected.
    const uint32_t k = LogicRandomU32("GasParent") % uint32_t(g.m_nPuffCount);
    const float rx = 2.0f * LogicRandomFloat("GasX") - 1.0f;
    const float ry = 2.0f * LogicRandomFloat("GasY") - 1.0f;
    const Vec& parent = g.m_avPuffPos[k];
    const Vec& drift = g.m_avPuffDrift[k];
    const float w = g.m_fDriftWeight;
    // With draws of 0.5 both random parts are 0 and the puff follows the drift; with draws of 0,
    // weight 1 and drift (2, 0, 0) the direction is (1, -1, 0), 45 degrees off it.
    Vec u = {rx + w * drift.x, ry + w * drift.y, w * drift.z};
    const float length2 = u.x * u.x + u.y * u.y + u.z * u.z;
    // Draws that cancel the drift give no direction.
    if (!(length2 >= kTooShort2)) return false;
    float inv = XMath::InvSqrt(length2);
    // One Newton step sharpens the estimate: for a squared length of 4 an estimate of 0.49 becomes
    // about 0.4997, where 0.5 is exact.
    inv = inv * (1.5f - 0.5f * length2 * inv * inv);
    u = {u.x * inv, u.y * inv, u.z * inv};
    const Vec c = {parent.x + kPuffStep * u.x, parent.y + kPuffStep * u.y, parent.z + kPuffStep * u.z};
    for (int32_t n = 0; n < g.m_nPuffCount; ++n) {
        const Vec& q = g.m_avPuffPos[n];
        const float dx = q.x - c.x, dy = q.y - c.y, dz = q.z - c.z;
        // Squares are compared, so the limit is 25. The parent passes too, as the step of 6 is
        // longer than the spacing.
        if (dx * dx + dy * dy + dz * dz < kPuffSpacing * kPuffSpacing) return false;
    }
    if (IsSolidAt(c.x, c.y)) return false;
    g.m_vBoxMin = {std::min(g.m_vBoxMin.x, c.x), std::min(g.m_vBoxMin.y, c.y), std::min(g.m_vBoxMin.z, c.z)};
    g.m_vBoxMax = {std::max(g.m_vBoxMax.x, c.x), std::max(g.m_vBoxMax.y, c.y), std::max(g.m_vBoxMax.z, c.z)};
    const int32_t n = g.m_nPuffCount;
    g.m_avPuffPos[n] = c;
    // The child inherits a weaker drift, 2 then 1.8 then 1.62 along a chain. The parent's
    // references stay good because its index is below n.
    g.m_avPuffDrift[n] = {kDriftKept * drift.x, kDriftKept * drift.y, kDriftKept * drift.z};
    AddPuff(n);
    ++g.m_nPuffCount;
    return true;
}

uint8_t GasPumpRound::GetAlpha() const
{
    if (m_Gas.m_nPuffsLeft > 0) return kAlphaFull;
    // The fade starts at 51 times 5, which is 255, so there is no jump from the full alpha.
    return uint8_t(kFadeStep * std::clamp(m_Gas.m_nPuffTimer, 0, kFadeTicks));
}

void GasPumpRound::Fade()
{
    State& g = m_Gas;
    // The timer reaches 0 on the 51st fading tick, and the next tick takes the cloud out of play.
    // It also counts down without sprites, so the cloud lasts as long either way.
    if (g.m_nPuffTimer <= 0) {
        RemoveFromPlay();
        RemoveActivities();
        if (m_pCloud) m_pCloud->SetVisible(false);
        return;
    }
    --g.m_nPuffTimer;
    if (!m_pCloud) return;
    const uint8_t alpha = GetAlpha();
    for (int32_t n = 0; n < g.m_nPuffCount; ++n) m_pCloud->GetColorArray()[n].a = alpha;
}

void GasPumpRound::RemoveActivities()
{
    for (int32_t* id : {&m_Gas.m_nActivityMin, &m_Gas.m_nActivityMax}) {
        if (*id != -1 && g_pActivityMan) g_pActivityMan->RemoveActivity(*id);
        *id = -1;
    }
}

void GasPumpRound::AnimateSprites()
{
    if (!m_pCloud) return;
    XMath::XVector2f* sizes = m_pCloud->GetSizeArray();
    uint8_t* frames = m_pCloud->GetFrameNumberArray();
    for (int32_t n = 0; n < m_Gas.m_nPuffCount; ++n) {
        const float z = kGrowthShare * kSizes[n % 8];
        sizes[n].x = kGrowthKept * sizes[n].x + z;
        // Height uses the width just updated and so runs one step ahead: from 1 towards 5 the
        // width becomes 1.8 and the height 2.44, which is the next width.
        sizes[n].y = z + kGrowthKept * sizes[n].x;
        // Neighbouring puffs are one frame apart. The step wraps at 256, a multiple of 16, so the
        // animation does not jump.
        frames[n] = uint8_t((uint32_t(n) + m_uAnimStep) % kFrames);
    }
    ++m_uAnimStep;
}

// The position must be in m_avPuffPos[n] before the call; the puff count is not read, so it may be
// raised before or after.
void GasPumpRound::AddPuff(int32_t n)
{
    const Vec& at = m_Gas.m_avPuffPos[n];
    if (m_pCloud) {
        m_pCloud->GetPositionArray()[n] = {at.x, at.y, at.z};
        m_pCloud->GetSizeArray()[n] = {1.0f, 1.0f};
        m_pCloud->GetColorArray()[n] = {250, 255, 255, kAlphaFull};
        m_pCloud->GetFrameNumberArray()[n] = 0;
        m_pCloud->GetEnableArray()[n] = 1;
    }
    if (!g_pCollisionMan) return;
    const float centre[3] = {at.x, at.y, at.z};
    const Pellum* current = PellumMan::GetCurrentPellum();
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(centre, this, &count, ~kCollideCreature, kPoisonRadius);
    for (int32_t i = 0; i < count; ++i) {
        Pellum* pellum = dynamic_cast<Pellum*>(found[i]);
        // The creature whose turn it is escapes puff 0 alone. A creature within reach of several
        // puffs is poisoned by each.
        if (!pellum || (n == 0 && pellum == current)) continue;
        pellum->Poison();
    }
}

void GasPumpRound::PostRestore()
{
    if (m_pCloud) m_pCloud->SetVisible(false);
    DirectFireRound::PostRestore();
}

// Counts within their ranges (the timer a slot's 4 ticks or the fade's 51), the drift weight
// between none and one, activity ids or -1 and finite coordinates within reach.
bool GasPumpRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    // TryPuff divides by the puff count and uses it as an index, so a count outside its range must
    // not get in from a snapshot.
    if (s.m_nPuffsLeft < 0 || s.m_nPuffsLeft > kSlots || s.m_nPuffCount < 0 || s.m_nPuffCount > kMaxPuffs) return false;
    if (s.m_nPuffTimer < 0 || s.m_nPuffTimer > kFadeTicks) return false;
    if (!std::isfinite(s.m_fDriftWeight) || !(s.m_fDriftWeight >= 0 && s.m_fDriftWeight <= 1)) return false;
    if (s.m_nActivityMin < -1 || s.m_nActivityMax < -1) return false;
    // All 200 records are checked, also those beyond the puff count.
    for (int32_t n = 0; n < kPuffRecords; ++n)
        if (!IsSaneVec(s.m_avPuffPos[n]) || !IsSaneVec(s.m_avPuffDrift[n])) return false;
    if (!IsSaneVec(s.m_BoxTracker.vPosition) || !IsSaneVec(s.m_vBoxMin) || !IsSaneVec(s.m_vBoxMax)) return false;
    return Round::CheckState(pBuffer + sizeof(State));
}

void GasPumpRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
