/*
 * Models a rope as a chain of points, from the end that carries the creature up to the hook, with
 * a corner for each place where it bends round the land. Fire starts the flight, Update lengthens
 * it until a ray hits, and the rope then swings round the point next to the end. In a swing step
 * Control changes speed or length, Swing moves the end, SetEndPoint reports where the body really
 * came to, and UpdateWrap adds or removes corners. UpdateWrap clears the pending length change, so
 * it has to follow the other three.
 */
#include "game/actors/pellum/NinjaRope.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIRopeMan.h"
#include "game/hud/HudMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/math/XMath.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_NinjaRope, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x47, 0x60);

QIM_BEGIN_INTERFACE_MAP(NinjaRope)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(NinjaRope, BaseEntity, &CLSID_NinjaRope)

namespace {

// The handling constants: a base value scaled by a per-cent entry p through p / 100 x 0.9 + 0.1
// while the table is enabled, single precision throughout.
struct RopeHandling {
    bool bEnabled;
    float kick, hookTravel, climbStep, speedLimit, refireHalfWidth, gravity, damping, bounce;
};
// At 70 per cent a base of 0.1 becomes 0.1 x (0.63 + 0.1) = 0.073. Even 0 per cent leaves a tenth
// of the base.
float Scaled(bool enabled, float base, float percent) { return enabled ? base * (percent / 100.0f * 0.9f + 0.1f) : base; }
RopeHandling MakeHandling(bool enabled)
{
    // Filled by position, so these values must stay in the order of the struct's members.
    return {enabled,
            Scaled(enabled, 0.1f, 70.0f),
            Scaled(enabled, 12.0f, 100.0f),
            Scaled(enabled, 1.5f, 100.0f),
            Scaled(enabled, 4.5f, 95.0f),
            Scaled(enabled, 0.31415927f, 100.0f),
            Scaled(enabled, 0.1f, 50.0f),
            Scaled(enabled, 0.9925f, 100.0f),
            Scaled(enabled, 0.6f, 80.0f)};
}
const RopeHandling g_RopeHandling = MakeHandling(true);

constexpr float kMaxLength = 200.0f, kStartLength = 5.0f, kShortestSegment = 5.0f;
// A fresh rope has its end directly below the hook's index. Each corner moves the end one index
// down, so index 0 is the limit.
constexpr int32_t kLastEnd = NinjaRope::kHook - 1;
constexpr int32_t kCornerSearchSteps = 50;
// A corner nearer the end than this would leave no free segment to swing on; no radius below
// the least is divided by.
constexpr float kNearestCorner = 0.5f, kLeastRadius = 1e-5f;
constexpr float kPi = 3.14159265f, kHalfPi = 1.5707964f;
// The HUD elements of the rope: its fire control and its aim.
constexpr uint32_t kHudUtilityFire = 15, kHudRopeAim = 17;

BaseLandscape* Land() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

// True at the first solid pixel, to moved back to the last free one.
bool Ray(float fromX, float fromY, float& toX, float& toY)
{
    const BaseLandscape* land = Land();
    if (!land) return false;
    XMath::XVector2f to{toX, toY};
    const bool hit = land->RayCast({fromX, fromY}, to);
    // The target is overwritten on a miss as well, so callers that still need it pass a copy.
    toX = to.x, toY = to.y;
    return hit;
}

// Applied to each axis apart, so a diagonal speed can be greater than the limit.
float Clamp(float v, float limit) { return v < -limit ? -limit : v > limit ? limit : v; }

}  // namespace

NinjaRope::NinjaRope()
{
    const float unset = std::bit_cast<float>(kStateGuardWord);
    Block& b = m_Block;
    b.m_fLength = b.m_fRadius = b.m_fPendingChange = b.m_fAngle = b.m_fRefireAngle = unset;
    b.m_vEndShift[0] = b.m_vEndShift[1] = b.m_vEndShift[2] = unset;
    b.m_vSwingVel[0] = b.m_vSwingVel[1] = unset;
    for (Point& p : b.m_aPoints) p = {unset, unset};
    // What the block's check reads holds Init's values already, so that a rope just made
    // saves a block it would take back.
    b.m_nState = NINJAROPE_IDLE;
    b.m_nHookIndex = b.m_nEndIndex = -1;
    std::memset(b.m_aWrapSide, 0, sizeof b.m_aWrapSide);
    // Init reads the simulation flag but does not set it. A rope meant for simulation must
    // therefore be marked between construction and Init.
    b.m_bKicked = b.m_bSimulation = 0;
    b.m_uClock = 0;
    b.m_nControl = NINJAROPE_NO_CONTROL;
}

NinjaRope::~NinjaRope() = default;

void NinjaRope::Init()
{
    BaseEntity::Init();
    Block& b = m_Block;
    b.m_nState = NINJAROPE_IDLE;
    b.m_fLength = 0;
    b.m_nHookIndex = b.m_nEndIndex = -1;
    b.m_fRadius = b.m_fPendingChange = 0;
    b.m_vSwingVel[0] = b.m_vSwingVel[1] = 0;
    b.m_bKicked = 0;
    b.m_vEndShift[0] = b.m_vEndShift[1] = b.m_vEndShift[2] = 0;
    b.m_uClock = 0;
    b.m_fAngle = b.m_fRefireAngle = -kHalfPi;
    b.m_nControl = NINJAROPE_NO_CONTROL;
    for (Point& p : b.m_aPoints) p = {0, 0};
    std::memset(b.m_aWrapSide, 0, sizeof b.m_aWrapSide);
    m_pHook = nullptr;
    m_pSections = nullptr;
    // A simulated rope ends here without graphics; the rest of the class copes with the two null
    // pointers.
    if (b.m_bSimulation) return;
    // Both in their descriptors' scene layer: the hook's is 9.
    QimPtr<IXResourceInstance> hook;
    // A failure leaves the hook null and the rope still works, only without a drawn hook.
    if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance("NinjaropeHook", hook.Receive())) && hook) {
        m_pHook = hook;
        m_pHook->SetVisible(false);
    }
    QimPtr<IXResourceInstance> made;
    // The kind is tested first because the cast below is unchecked.
    if (QIM_FAILED(QimHelp::CreateResourceInstance("RopeSection", made.Receive())) || !made ||
        made->GetKind() != kResourceSpriteSet)
        return;
    m_pSections = static_cast<XSpriteSetInstance*>(made.get());
    XSpriteSetInstance& sections = *m_pSections;
    sections.SetSpriteCount(kSprites);
    if (uint8_t* enable = sections.GetEnableArray()) std::memset(enable, 0, kSprites);
    if (uint8_t* frame = sections.GetFrameNumberArray()) std::memset(frame, 0, kSprites);
    if (XMath::XVector2f* size = sections.GetSizeArray())
        for (uint32_t k = 0; k < kSprites; ++k) size[k] = {0.75f, 0.75f};
    if (XMath::XColor4ub* colour = sections.GetColorArray())
        for (uint32_t k = 0; k < kSprites; ++k) colour[k] = {255, 255, 255, 255};
}

// The angle points from the hook back to the firing end, against the direction of flight. A shot
// straight up has the angle -pi / 2.
void NinjaRope::Fire(float x, float y, float angle)
{
    Block& b = m_Block;
    for (Point& p : b.m_aPoints) p = {0, 0};
    std::memset(b.m_aWrapSide, 0, sizeof b.m_aWrapSide);
    b.m_nHookIndex = kHook;
    b.m_nEndIndex = kLastEnd;
    // Hook and end start on the same spot; the first Update moves the hook out.
    b.m_aPoints[kLastEnd] = b.m_aPoints[kHook] = {x, y};
    b.m_fLength = b.m_fRadius = kStartLength;
    b.m_fPendingChange = 0;
    b.m_fAngle = angle;
    b.m_vEndShift[0] = b.m_vEndShift[1] = b.m_vEndShift[2] = 0;
    b.m_nState = NINJAROPE_FLYING;
}

void NinjaRope::SetEndPoint(float x, float y, bool contact)
{
    Block& b = m_Block;
    // Before the first Fire there is no end point, and the index of -1 would reach in front of the
    // array.
    if (b.m_nEndIndex < 0) return;
    Point& end = b.m_aPoints[b.m_nEndIndex];
    end = {x, y};
    if (b.m_nState == NINJAROPE_ATTACHED) {
        const Point& pivot = b.m_aPoints[b.m_nEndIndex + 1];
        // The body may have been stopped short of the place Swing chose, so the angle is taken
        // again from where it really is. In flight the angle is the aim and must stay.
        b.m_fAngle = XMath::Atan2(end.y - pivot.y, end.x - pivot.x);
    }
    if (!contact) return;
    const RopeHandling& h = g_RopeHandling;
    float& vx = b.m_vSwingVel[0];
    float& vy = b.m_vSwingVel[1];
    if (b.m_bKicked) {
        // The bounce constant works out as 0.6 x 0.82 = 0.492, so a kicked bounce returns with
        // 0.984 of its speed and an ordinary one with 0.492.
        const float factor = h.bounce * -2.0f;
        vx *= factor, vy *= factor;
        const float speed2 = vx * vx + vy * vy;
        // A kicked bounce slower than about 1.41 leaves with speed 2. One close to 0 is left
        // alone, as it has no direction to scale and would divide by almost nothing.
        if (speed2 > 1e-10f && speed2 < 2.0f) {
            const float scale = 2.0f / std::sqrt(speed2);
            vx *= scale, vy *= scale;
        }
        b.m_bKicked = 0;
    } else {
        vx *= -h.bounce, vy *= -h.bounce;
    }
    vx = Clamp(vx, h.speedLimit), vy = Clamp(vy, h.speedLimit);
    b.m_vEndShift[0] = b.m_vEndShift[1] = b.m_vEndShift[2] = 0;
    if (std::fabs(b.m_fPendingChange) > 1e-5f) {
        // The body was blocked, so the step of climbing goes back: a radius raised from 60 to 61.5
        // returns to 60. Clearing the pending change keeps it from being taken back twice.
        b.m_fRadius -= b.m_fPendingChange;
        b.m_fPendingChange = 0;
    }
}

void NinjaRope::Swing()
{
    Block& b = m_Block;
    if (b.m_nEndIndex < 0) return;
    const RopeHandling& h = g_RopeHandling;
    float& vx = b.m_vSwingVel[0];
    float& vy = b.m_vSwingVel[1];
    vy -= h.gravity;
    vx *= h.damping, vy *= h.damping;
    float s, c;
    XMath::SinCos(b.m_fAngle, s, c);
    // The speed along the circle, from projecting the velocity on the tangent (-s, c). The part
    // along the rope is lost, since the rope holds it.
    const float w = -vx * s + vy * c;
    // Distance over radius gives the turn in radians: a speed of 1 on a radius of 50 turns the
    // rope by 0.02.
    if (b.m_fRadius >= kLeastRadius) b.m_fAngle += w / b.m_fRadius;
    float s2, c2;
    XMath::SinCos(b.m_fAngle, s2, c2);
    Point& end = b.m_aPoints[b.m_nEndIndex];
    const Point& pivot = b.m_aPoints[b.m_nEndIndex + 1];
    const Point moved{pivot.x + b.m_fRadius * c2, pivot.y + b.m_fRadius * s2};
    // Takes the climbing part out again, so that the shift holds the swing alone. WrapCorner walks
    // back along it to find the corner.
    b.m_vEndShift[0] = moved.x - b.m_fPendingChange * c2 - end.x;
    b.m_vEndShift[1] = moved.y - b.m_fPendingChange * s2 - end.y;
    b.m_vEndShift[2] = 0;
    end = moved;
    // Rebuilt on the tangent at the new angle, so the velocity keeps turning with the rope.
    vx = Clamp(w * -s2, h.speedLimit);
    vy = Clamp(w * c2, h.speedLimit);
}

void NinjaRope::Control(int32_t kind)
{
    Block& b = m_Block;
    const RopeHandling& h = g_RopeHandling;
    b.m_nControl = kind;
    switch (kind) {
    case NINJAROPE_KICK_LEFT:
    case NINJAROPE_KICK_RIGHT:
        b.m_vSwingVel[0] += kind == NINJAROPE_KICK_LEFT ? -h.kick : h.kick;
        // Both kicks also push downwards by the same amount.
        b.m_vSwingVel[1] -= h.kick;
        b.m_bKicked = 1;
        break;
    case NINJAROPE_EXTEND:
        // Tests the whole rope, corners included, while the change goes to the free segment. At a
        // length of 199 a step of 1.5 would pass 200 and is refused.
        if (b.m_fLength + h.climbStep <= kMaxLength) {
            b.m_fRadius += h.climbStep;
            b.m_fPendingChange = h.climbStep;
        }
        break;
    case NINJAROPE_SHORTEN:
        // The free segment must be longer than 5 before the step, so it can end a little below:
        // 5.5 becomes 4. This keeps the end from being pulled through the corner it hangs on.
        if (b.m_fRadius > kShortestSegment && b.m_fLength - h.climbStep >= kShortestSegment) {
            b.m_fRadius -= h.climbStep;
            b.m_fPendingChange = -h.climbStep;
        }
        break;
    default: break;
    }
}

void NinjaRope::UpdateWrap()
{
    Block& b = m_Block;
    b.m_fPendingChange = 0;
    int32_t i = b.m_nEndIndex;
    if (i < 0 || b.m_nHookIndex != kHook) return;
    const Point e = b.m_aPoints[i];
    float hitX = b.m_aPoints[i + 1].x, hitY = b.m_aPoints[i + 1].y;
    // A blocked view of the pivot means that the rope now cuts through land. At index 0 there is
    // no room for another corner.
    if (Ray(e.x, e.y, hitX, hitY) && i > 0) {
        i = WrapCorner(hitX, hitY, b.m_vEndShift, i);
    } else {
        // Undoing a corner needs one between the end and the hook, hence the two points above the
        // end.
        while (i + 2 <= b.m_nHookIndex) {
            const Point p0 = b.m_aPoints[i], p1 = b.m_aPoints[i + 1], p2 = b.m_aPoints[i + 2];
            // The sign tells which way the rope bends at the corner. With the end at (0, 0), the
            // corner at (0, 10) and the next point at (5, 20) it is -50: side 1 is released, side
            // 2 still holds.
            const float cross = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
            const uint8_t side = b.m_aWrapSide[i + 1];
            if (!((side == 1 && cross < 1e-5f) || (side == 2 && cross > 1e-5f))) break;
            float toX = p2.x, toY = p2.y;
            // Straightened out is not enough: the end must also see the next point, or the rope
            // would pass through land.
            if (Ray(e.x, e.y, toX, toY)) break;
            // The end moves up into the corner's slot and its old slot is cleared, which keeps the
            // chain without gaps up to the hook.
            b.m_aPoints[i + 1] = b.m_aPoints[i];
            b.m_aWrapSide[i + 1] = 0;
            b.m_aPoints[i] = {0, 0};
            ++i;
        }
    }
    // The same pivot means that radius and angle still hold; a new one needs both measured afresh.
    if (i == b.m_nEndIndex) return;
    b.m_nEndIndex = i;
    const Point& end = b.m_aPoints[i];
    const Point& pivot = b.m_aPoints[i + 1];
    const float dx = end.x - pivot.x, dy = end.y - pivot.y;
    b.m_fRadius = std::sqrt(dx * dx + dy * dy);
    b.m_fAngle = XMath::Atan2(dy, dx);
}

// Returns the new index of the end, or the given one when no corner fits. It changes the points
// and sides, and UpdateWrap then takes over the index.
int32_t NinjaRope::WrapCorner(float hitX, float hitY, const float* pShift, int32_t i)
{
    Block& b = m_Block;
    const BaseLandscape* land = Land();
    if (!land) return i;
    // One pixel on the finer axis, so the walk back cannot step over a pixel.
    const float m = std::min(land->GetUnitsPerPixelX(), land->GetUnitsPerPixelY());
    while (i > 0) {
        float d[2] = {pShift[0], pShift[1]};
        const float length2 = d[0] * d[0] + d[1] * d[1] + pShift[2] * pShift[2];
        // Without movement there is no direction to walk back along, so the x axis stands in and
        // the division by the length is avoided.
        if (length2 < 1e-6f) {
            d[0] = 1, d[1] = 0;
        } else if (std::fabs(length2 - 1.0f) > 1e-5f) {
            const float length = std::sqrt(length2);
            d[0] /= length, d[1] /= length;
        }
        Point t = b.m_aPoints[i];
        Point c0{hitX, hitY};
        const Point pivot = b.m_aPoints[i + 1];
        int32_t step = 0;
        for (; step < kCornerSearchSteps; ++step) {
            float toX = pivot.x, toY = pivot.y;
            // Walks from the end back along the swing until the pivot is in view. The last blocked
            // hit, kept in c0, lies next to the edge the rope caught on.
            if (!Ray(t.x, t.y, toX, toY)) break;
            c0 = {toX, toY};
            t.x -= m * d[0], t.y -= m * d[1];
        }
        // After 50 pixels without a free view the rope is left as it is.
        if (step == kCornerSearchSteps) return i;
        // Two pixels further back, so the corner lies clear of the edge and later rays from it are
        // less likely to start in solid land.
        const Point corner{c0.x - 2.0f * m * d[0], c0.y - 2.0f * m * d[1]};
        const Point end = b.m_aPoints[i];
        const float ex = corner.x - end.x, ey = corner.y - end.y;
        // Such a short segment would give a radius near 0 for Swing to divide by.
        if (ex * ex + ey * ey < kNearestCorner * kNearestCorner) return i;
        b.m_aPoints[i - 1] = end;
        b.m_aWrapSide[i - 1] = 0;
        --i;
        b.m_aPoints[i + 1] = corner;
        float s, c;
        XMath::SinCos(b.m_fAngle, s, c);
        // Notes the swing's sense: 1 when the angle is falling, 2 when it is growing. UpdateWrap
        // releases the corner when the bend turns the other way. m_fAngle still belongs to the old
        // segment here.
        b.m_aWrapSide[i + 1] = b.m_vSwingVel[0] * s - b.m_vSwingVel[1] * c > 0 ? 1 : 2;
        hitX = corner.x, hitY = corner.y;
        // If the end cannot see the new corner either, another one is sought between them with the
        // same shift.
        if (!Ray(end.x, end.y, hitX, hitY)) break;
    }
    return i;
}

void NinjaRope::Detach()
{
    Block& b = m_Block;
    // Must come before the state changes, since only an attached rope has a swing angle to start
    // from.
    if (b.m_nState == NINJAROPE_ATTACHED) b.m_fRefireAngle = GetRefireAngle(b.m_fAngle);
    b.m_nState = NINJAROPE_IDLE;
    HideGraphics();
}

float NinjaRope::GetRefireAngle(float angle)
{
    float s, c;
    XMath::SinCos(angle, s, c);
    // Mirrors the angle across the vertical and folds it to the upward shots. An angle of -1.2
    // becomes about -1.94 and is then held at -1.885, the limit of 0.314 on either side of
    // straight up.
    const float a = XMath::Atan2(-std::fabs(s), -c);
    const float h = g_RopeHandling.refireHalfWidth;
    return a < -kHalfPi - h ? -kHalfPi - h : a > -kHalfPi + h ? -kHalfPi + h : a;
}

void NinjaRope::HideGraphics()
{
    // The HUD is shared with the real rope, so a simulated one must not hide its elements.
    if (m_Block.m_bSimulation) return;
    if (m_pHook) m_pHook->SetVisible(false);
    if (m_pSections)
        if (uint8_t* enable = m_pSections->GetEnableArray()) std::memset(enable, 0, kSprites);
    if (HudMan* hud = HudMan::GetInstance()) {
        hud->HideElement(kHudUtilityFire);
        hud->HideElement(kHudRopeAim);
    }
}

uint32_t NinjaRope::Update(uint32_t)
{
    Block& b = m_Block;
    if (b.m_nState == NINJAROPE_FLYING) {
        // Flight adds 12 per update from a start of 5: with a resting end, the rays reach 17, 29
        // and so on to 197, and the next step passes 200 and ends the shot.
        b.m_fLength += g_RopeHandling.hookTravel;
        if (b.m_fLength >= kMaxLength) {
            b.m_nState = NINJAROPE_IDLE;
            HideGraphics();
            return 20;
        }
        const Point base = b.m_aPoints[b.m_nEndIndex];
        Pellum* current = PellumMan::GetCurrentPellum();
        if (current && current->IsAIControlled()) {
            float tx = 0, ty = 0;
            // Aimed afresh on each step of the flight, so the hook follows a moving end. Base
            // minus target fits the reversed angle.
            if (AIRopeMan::GetInstance()->GetRopeAimPoint(&tx, &ty)) b.m_fAngle = XMath::Atan2(base.y - ty, base.x - tx);
        }
        float s, c;
        XMath::SinCos(b.m_fAngle, s, c);
        float tipX = base.x - b.m_fLength * c, tipY = base.y - b.m_fLength * s;
        const bool hit = Ray(base.x, base.y, tipX, tipY);
        Point& hook = b.m_aPoints[b.m_nHookIndex];
        hook = {tipX, tipY};
        if (hit) {
            const BaseLandscape* land = Land();
            const float d = 1.5f * std::max(land->GetUnitsPerPixelX(), land->GetUnitsPerPixelY());
            // Places the hook one and a half pixels back towards the end, out of the surface. If
            // that spot is solid too, the surface normal gives the way out.
            hook = {tipX + d * c, tipY + d * s};
            if (land->IsSolid(hook.x, hook.y)) {
                bool failed = false;
                const XMath::XVector3f n = land->GetSurfaceNormal(tipX, tipY, -c, -s, &failed);
                if (!failed) hook = {tipX + d * n.x, tipY + d * n.y};
            }
            const float dx = tipX - base.x, dy = tipY - base.y;
            // The free end hangs straight from the hook at first, so rope length and radius are
            // equal.
            b.m_fLength = b.m_fRadius = std::sqrt(dx * dx + dy * dy);
            const float* v = current ? current->GetVelocity() : nullptr;
            // The swing takes over the creature's motion at a fiftieth: a velocity of 100 becomes
            // 2.
            b.m_vSwingVel[0] = v ? v[0] * 0.02f : 0.0f;
            b.m_vSwingVel[1] = v ? v[1] * 0.02f : 0.0f;
            b.m_nState = NINJAROPE_ATTACHED;
        }
    }
    if (b.m_nState == NINJAROPE_IDLE) return 20;
    // Needed in a simulation too, since it measures the length that Control tests.
    Draw();
    return 20;
}

void NinjaRope::Draw()
{
    Block& b = m_Block;
    XSpriteSetInstance* sections = b.m_bSimulation ? nullptr : m_pSections.get();
    IXResourceInstance* hook = b.m_bSimulation ? nullptr : m_pHook.get();
    XMath::XCoord3f* at = sections ? sections->GetPositionArray() : nullptr;
    uint8_t* enable = sections ? sections->GetEnableArray() : nullptr;
    const Pellum* current = PellumMan::GetCurrentPellum();
    const bool shown = !current || current->IsShown() || current->m_bShownHere;
    const uint8_t on = shown ? 1 : 0;
    uint32_t k = 0;
    float length = 0;
    for (int32_t c = b.m_nHookIndex; c - 1 >= b.m_nEndIndex; --c) {
        const Point from = b.m_aPoints[c], to = b.m_aPoints[c - 1];
        const float dx = to.x - from.x, dy = to.y - from.y;
        const float h = std::sqrt(dx * dx + dy * dy);
        length += h;
        // A segment of length 0 has no direction to divide by, and without graphics only the sum
        // matters.
        if (!(h > 0) || (!at && !hook)) continue;
        const float ux = dx / h, uy = dy / h;
        // Sets a sprite at each whole unit from the segment's start, so the spacing begins anew at
        // each corner.
        for (float u = 0; u < h && at && enable; u += 1.0f) {
            at[k] = {from.x + u * ux, from.y + u * uy, 0};
            enable[k] = on;
            k = k + 1 == kSprites ? 0 : k + 1;
        }
        if (c == b.m_nHookIndex && hook) {
            const XMath::XVector3f position{from.x, from.y, 0}, scale{2, 2, 2};
            const XMath::XVector3f rotation{0, 0, XMath::Atan2(dy, -dx) + kPi};
            hook->SetPosition(&position, 0);
            hook->SetScale(&scale, 0);
            hook->SetRotation(&rotation, 0);
            hook->SetVisible(shown);
        }
    }
    for (uint32_t j = k; j < kSprites && enable; ++j) enable[j] = 0;
    // The sum over all segments replaces the old length, so corners and climbing are taken in.
    b.m_fLength = length;
}

void NinjaRope::GetSwingPoint(float* pX, float* pY) const
{
    // Without an end the index is -1; point 0 is read instead of memory before the array.
    const int32_t i = m_Block.m_nEndIndex < 0 ? 0 : m_Block.m_nEndIndex;
    *pX = m_Block.m_aPoints[i].x, *pY = m_Block.m_aPoints[i].y;
}

void NinjaRope::GetLastPoint(float* pX, float* pY) const
{
    const int32_t i = m_Block.m_nHookIndex < 0 ? kHook : m_Block.m_nHookIndex;
    *pX = m_Block.m_aPoints[i].x, *pY = m_Block.m_aPoints[i].y;
}

void NinjaRope::GetSwingState(float* pVx, float* pVy) const
{
    *pVx = m_Block.m_vSwingVel[0], *pVy = m_Block.m_vSwingVel[1];
}

void NinjaRope::ResetForSimulation()
{
    // Points, angle and speed stay, so the caller has to call Fire or load a state before the rope
    // moves again.
    m_Block.m_nState = NINJAROPE_IDLE;
    m_Block.m_uClock = 0;
}

void NinjaRope::StepSimulation()
{
    m_Block.m_uClock += 20;
    Update(m_Block.m_uClock);
}

uint32_t NinjaRope::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Block);
    return sizeof(Block) + BaseEntity::SaveState(pBuffer + sizeof(Block));
}

uint32_t NinjaRope::LoadState(const uint8_t* pBuffer)
{
    m_Block = ReadStateBlock<Block>(pBuffer);
    return sizeof(Block) + BaseEntity::LoadState(pBuffer + sizeof(Block));
}

bool NinjaRope::CheckState(const uint8_t* pBuffer)
{
    const Block b = ReadStateBlock<Block>(pBuffer);
    // The comparison relies on the flying state lying between idle and attached.
    if (b.m_nState < NINJAROPE_IDLE || b.m_nState > NINJAROPE_ATTACHED) return false;
    if (b.m_nHookIndex != -1 && b.m_nHookIndex != kHook) return false;
    // These indices go straight into m_aPoints, so a value out of range would read or write
    // outside it.
    if (b.m_nEndIndex < -1 || b.m_nEndIndex > kLastEnd) return false;
    // A rope out has both ends.
    if (b.m_nState != NINJAROPE_IDLE && (b.m_nHookIndex != kHook || b.m_nEndIndex < 0)) return false;
    for (uint8_t side : b.m_aWrapSide)
        if (side > 2) return false;
    const float floats[] = {b.m_fLength,    b.m_fRadius,      b.m_fPendingChange, b.m_vEndShift[0], b.m_vEndShift[1],
                            b.m_vEndShift[2], b.m_vSwingVel[0], b.m_vSwingVel[1],   b.m_fAngle,       b.m_fRefireAngle};
    // A single NaN or infinity would spread through angle, radius and speed into the end point.
    for (float f : floats)
        if (!std::isfinite(f)) return false;
    for (const Point& p : b.m_aPoints)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(Block));
}

void NinjaRope::PostRestore()
{
    // Graphics are not in the saved block. They are hidden here, and the next Draw shows them
    // again if the restored rope is out.
    if (m_pHook) m_pHook->SetVisible(false);
    if (m_pSections)
        if (uint8_t* enable = m_pSections->GetEnableArray()) std::memset(enable, 0, kSprites);
}
