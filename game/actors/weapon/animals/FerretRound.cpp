/*
 * Moves a round along the outline of the landscape pixel by pixel, over floors, walls and
 * ceilings, until something sets it off or it sinks. It starts out falling; a ray cast lands it,
 * and Crawl then carries it until no ground is left around it and it falls again. While it falls
 * the position leads, and while it crawls the pixel leads and the position is computed from it, so
 * code that moves a crawling ferret must also call PixelFromPosition. Update runs the base first,
 * then the model's angle, the state's step and the water test.
 */
#include "game/actors/weapon/animals/FerretRound.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/actors/crates/Crate.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_FerretRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x27);

QIM_BEGIN_INTERFACE_MAP(FerretRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(FerretRound, Round, &CLSID_FerretRound)

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
// In one tick the shown angle closes 80% of its gap to the surface angle, but turns by no more
// than 45 degrees.
constexpr float kTurnFactor = 0.8f, kLargestTurn = kPi / 4;
// One running clip of lean per 9 degrees of turn in the tick.
constexpr float kLeanPerClip = kPi / 20;
constexpr int32_t kStraightClip = 5;
constexpr float kNearSurface = 3.0f, kFarSurface = 8.0f;
constexpr float kClipFrame = 1.0f / 60.0f, kClipCycle = 0.5f;
// A restored pixel position stays this close to the landscape, so that no step overflows.
constexpr int32_t kPixelLimit = 1 << 20;
constexpr uint32_t kDangerTypes = kCollideCreature | kCollideBarrel | kCollideTotem;
// The order matters, as clips are addressed by index: 0 to 10 are the running clips with the
// straight one at 5, and 11 and 12 are the two sinking clips.
constexpr const char* kClipNames[13] = {"RunU5", "RunU4", "RunU3", "RunU2", "RunU1", "Run",  "RunD1",
                                        "RunD2", "RunD3", "RunD4", "RunD5", "Sink", "SinkEnd"};

BaseLandscape* Land() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

// Removes whole turns and keeps the sign: 7 becomes about 0.72 and -7 about -0.72.
float Reduce(float x) { return x - kTwoPi * std::trunc(x / kTwoPi); }

}  // namespace

float ApproachAngle(float& angle, float target, float factor, float largestStep)
{
    angle = Reduce(angle);
    target = Reduce(target);
    if (target - angle > kPi) target -= kTwoPi;
    if (angle - target > kPi) target += kTwoPi;
    float e = (1 - factor) * angle + factor * target;
    if (e > angle && e - angle > largestStep) e = angle + largestStep;
    if (e <= angle && angle - e > largestStep) e = angle - largestStep;
    const float change = e - angle;
    angle = e;
    return change;
}

FerretRound::FerretRound()
{
    std::memset(&m_Ferret, 0, sizeof(m_Ferret));
    Block& b = m_Ferret;
    for (uint32_t* w : {&b.uReserved0, &b.uReserved1[0], &b.uReserved1[1], &b.uReserved2[0], &b.uReserved2[1],
                        &b.uReserved3[0], &b.uReserved3[1], &b.uReserved4[0], &b.uReserved4[1], &b.uReserved5[0],
                        &b.uReserved5[1], &b.uReserved6[0], &b.uReserved6[1], &b.uReserved7[0], &b.uReserved7[1],
                        &b.uReserved8[0], &b.uReserved8[1], &b.uReserved9[0], &b.uReserved9[1], &b.uReserved10[0],
                        &b.uReserved10[1], &b.uReserved11})
        *w = kStateGuardWord;
    const float unset = std::bit_cast<float>(kStateGuardWord);
    b.m_vLaunchPos[0] = b.m_vLaunchPos[1] = b.m_vLaunchPos[2] = unset;
    b.m_fSurfaceAngle = b.m_fShownAngle = 0;
    b.m_fJumpChance = kJumpLow;
    b.m_nRunClip = kStraightClip;
    // -1 marks a clip that has not been found; FrameUpdate skips it.
    for (int32_t& clip : m_anRunClips) clip = -1;
}

void FerretRound::Init()
{
    Round::Init();
    UseWeaponInfo(WeaponKind::Ferret);
    FindClips(kClipNames, m_anRunClips, 13);
    Block& b = m_Ferret;
    b.m_eFerretState = eFerretIdle;
    b.m_nDirection = 0;
    ClearRoundFlags(RF_TRAIL);
    b.m_vLaunchPos[0] = b.m_vLaunchPos[1] = b.m_vLaunchPos[2] = 0;
    b.m_nPixelX = b.m_nPixelY = 0;
}

// Pixel rows count down from the top while heights count up, hence the flip: in a landscape 600
// pixels high, a height of 10 pixels is row 589. Crawl applies the inverse when it sets the
// position. With no landscape the old pixel stays.
void FerretRound::PixelFromPosition()
{
    const BaseLandscape* land = Land();
    if (!land) return;
    const float* p = GetPosition();
    const float column = std::trunc(p[0] * land->GetPixelsPerUnitX());
    const float up = std::trunc(p[1] * land->GetPixelsPerUnitY());
    // Clamped while still a float, because converting a float outside the range of int32_t is
    // undefined.
    const float limit = float(kPixelLimit);
    m_Ferret.m_nPixelX = int32_t(std::fmax(-limit, std::fmin(limit, column)));
    m_Ferret.m_nPixelY = land->GetHeightPixels() - 1 - int32_t(std::fmax(-limit, std::fmin(limit, up)));
}

void FerretRound::Launch(uint32_t time, const float* p, bool, bool)
{
    Block& b = m_Ferret;
    b.m_vLaunchPos[0] = p[0], b.m_vLaunchPos[1] = p[1], b.m_vLaunchPos[2] = p[2];
    b.m_fSurfaceAngle = 0;
    Round::Launch(time, b.m_vLaunchPos, false, false);
    ShapeBody();
    ClearCollisionFlags(0xFFFF);
    PixelFromPosition();
    b.m_nDirection = HeldFacing();
    b.m_nStepDir = b.m_nDirection == 1 ? 0 : 6;
    // The angle is that of travel, 0 for right and pi for left. Setting the shown angle as well
    // keeps the model from swinging round in the first ticks.
    b.m_fSurfaceAngle = b.m_fShownAngle = b.m_nDirection == 1 ? 0.0f : kPi;
    b.m_nRunClip = kStraightClip;
    b.m_fJumpChance = kJumpLow;
    m_fRunClipTime = 0;
    CollidableEntity::State& s = GetState();
    s.windFactor.v = 0;
    s.gravityScale.v = 1.0f;
    s.bounce.v = 0.5f;
    b.m_eFerretState = eFerretFalling;
    // Whatever velocity the base launch gave is dropped, so the ferret falls from rest.
    const float still[3] = {0, 0, 0};
    SetVelocity(still);
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
}

uint32_t FerretRound::Update(uint32_t now)
{
    // A crawling ferret has no velocity of its own, so the resting mark is cleared before each
    // base update.
    if (IsInPlay()) SetResting(false);
    Round::Update(now);
    if (!IsInPlay()) return 20;
    Block& b = m_Ferret;
    // The lean follows how fast the model turns, not how steep the ground is. A turn of 30 degrees
    // in the tick gives 30 / 9, cut to 3: clip 2 when heading is 1 and clip 8 when it is 0. The
    // clamp below keeps the index inside the running clips.
    const int32_t k = int32_t(ApproachAngle(b.m_fShownAngle, b.m_fSurfaceAngle, kTurnFactor, kLargestTurn) / kLeanPerClip);
    const int32_t clip = b.m_nDirection == 1 ? kStraightClip - k : kStraightClip + k;
    b.m_nRunClip = clip < 0 ? 0 : clip >= kRunClips ? kRunClips - 1 : clip;
    // Travel to the left has an angle of pi, so the added pi makes a full turn and the model
    // stands upright on level ground.
    if (b.m_nDirection == 1)
        SetOrientationXYZ(true, 0, kPi, b.m_fShownAngle);
    else
        SetOrientationXYZ(true, 0, 0, b.m_fShownAngle + kPi);
    UpdateState(now);
    if (!IsInPlay()) return 20;
    // The state test lets StartSinking run once instead of on each tick under water.
    if (WaterMan::GetInstance() && WaterMan::GetLevel() > GetPosition()[1] && b.m_eFerretState != eFerretSinking) {
        b.m_eFerretState = eFerretSinking;
        StartSinking(now, m_anRunClips[11]);
    }
    MarkCountdown(now, b.m_eFerretState != eFerretIdle && b.m_eFerretState != eFerretSinking);
    return 20;
}

void FerretRound::UpdateState(uint32_t time)
{
    switch (m_Ferret.m_eFerretState) {
    case eFerretCrawling:
        Crawl();
        CheckContacts();
        break;
    case eFerretFalling:
        UpdateFalling();
        CheckContacts();
        break;
    case eFerretSinking: UpdateSinkClip(time, m_anRunClips[11], m_anRunClips[12]); break;
    default: break;
    }
}

void FerretRound::UpdateFalling()
{
    const BaseLandscape* land = Land();
    if (!land) return;
    const float* q = GetPreviousPosition();
    const float* p = GetPosition();
    const XMath::XVector2f from{q[0], q[1]};
    XMath::XVector2f to{p[0], p[1]};
    // The ray covers the whole way moved since the previous position, so a fast fall cannot pass
    // through thin ground. On a hit the end point holds the place of contact.
    if (!land->RayCast(from, to)) return;
    SetPositionXY(true, to.x, to.y);
    PixelFromPosition();
    m_Ferret.m_eFerretState = eFerretCrawling;
    SetVelocityXY(0, 0);
    // From here Crawl sets the position itself; gravity left on would pull the ferret off walls
    // and ceilings.
    GetState().gravityScale.v = 0;
    m_Ferret.m_fJumpChance = 0;
}

bool FerretRound::IsStepSolid(int32_t column, int32_t row, int32_t direction)
{
    const BaseLandscape* land = Land();
    const Step& s = kFerretSteps[direction & 7];
    return land && land->IsPixelSolid(column + s.dx, row + s.dy);
}

// Follows the edge between solid and free pixels, standing on a solid one. If the next pixel is
// solid it turns towards the free side and takes the last solid direction before a free one; if it
// is free it turns back to the first solid one. The steps are paid from a budget for the tick, so
// each entry of the step table needs a cost above zero, or the loop would not end.
void FerretRound::Crawl()
{
    const BaseLandscape* land = Land();
    if (!land) return;
    Block& b = m_Ferret;
    // Directions form a ring of eight, so adding 7 modulo 8 turns one place backwards. The two
    // headings thus use the same code in mirror image.
    const int32_t r = b.m_nDirection == 0 ? 1 : 7, back = 8 - r;
    int32_t budget = kStepBudget, d = b.m_nStepDir & 7;
    bool wentRound = false;
    int32_t& x = b.m_nPixelX;
    int32_t& y = b.m_nPixelY;
    while (budget > 0) {
        if (IsStepSolid(x, y, d)) {
            // With r = 1 and d = 2, if 3 and 4 are solid and 5 is free, k stops at 3 and d becomes
            // 2 + 2 = 4.
            int32_t k = 1;
            while (k <= 7 && IsStepSolid(x, y, (d + k * r) & 7)) ++k;
            if (k > 7) {
                // Buried.
                Blow();
                return;
            }
            d = (d + (k - 1) * r) & 7;
            wentRound = true;
        } else {
            // With back = 7 and d = 2, if 1 is free and 0 is solid, k stops at 2 and d becomes (2
            // + 14) & 7 = 0.
            int32_t k = 1;
            while (k <= 7 && !IsStepSolid(x, y, (d + k * back) & 7)) ++k;
            if (k > 7) {
                // No solid neighbour is left. After a turn along solid ground in this same tick
                // the ferret blows up; otherwise it falls, and the rest of the budget is lost.
                if (wentRound) {
                    Blow();
                    return;
                }
                SetPositionXY(true, float(x) * land->GetUnitsPerPixelX(),
                              float(land->GetHeightPixels() - 1 - y) * land->GetUnitsPerPixelY());
                b.m_eFerretState = eFerretFalling;
                SetVelocityXY(0, 0);
                GetState().gravityScale.v = 1.0f;
                return;
            }
            d = (d + k * back) & 7;
        }
        x += kFerretSteps[d].dx;
        y += kFerretSteps[d].dy;
        budget -= kFerretSteps[d].cost;
    }
    b.m_nStepDir = d;
    SetPositionXY(true, float(x) * land->GetUnitsPerPixelX(), float(land->GetHeightPixels() - 1 - y) * land->GetUnitsPerPixelY());
    const float* p = GetPosition();
    const float* q = GetPreviousPosition();
    const float vx = p[0] - q[0], vy = p[1] - q[1];
    const float length = std::sqrt(vx * vx + vy * vy);
    // No net movement keeps the old angle and avoids a division by zero. Otherwise the result lies
    // between -pi and pi: a move of (-3, 4) gives acos(0.6) = 0.93, then pi - 0.93 = 2.21. The
    // fmin guards Acos against a ratio rounded above 1.
    if (length > 0) {
        float a = XMath::Acos(std::fmin(1.0f, std::fabs(vx) / length));
        if (vx < 0) a = kPi - a;
        b.m_fSurfaceAngle = vy < 0 ? -a : a;
    }
    JumpAcross();
}

// Lets the ferret cross a narrow gap to the surface facing it. The chance rises on each tick that
// has such a surface and sinks on the others, so a long passage makes a crossing likelier. Crawl
// calls this after its own landscape test, and the pointer is not tested again here.
void FerretRound::JumpAcross()
{
    const BaseLandscape* land = Land();
    Block& b = m_Ferret;
    // Points away from the ground in both headings: on a floor, heading 1 at angle 0 and heading 0
    // at angle pi both give pi / 2, straight up.
    const float h = b.m_fSurfaceAngle - kPi / 2 + (b.m_nDirection == 1 ? kPi : 0.0f);
    float sine, cosine;
    XMath::SinCos(h, sine, cosine);
    const float* p = GetPosition();
    const XMath::XVector2f nearPoint{p[0] + kNearSurface * cosine, p[1] + kNearSurface * sine};
    XMath::XVector2f farPoint{p[0] + kFarSurface * cosine, p[1] + kFarSurface * sine};
    // The far surface must lie between 3 and 8 units away, with free space at the near end.
    // Starting at 3 keeps the ray from meeting the ground underfoot.
    if (land->IsSolid(nearPoint.x, nearPoint.y) || !land->RayCast(nearPoint, farPoint)) {
        if (b.m_fJumpChance > kJumpLow) b.m_fJumpChance -= kJumpStep;
        return;
    }
    if (b.m_fJumpChance < kJumpHigh) b.m_fJumpChance += kJumpStep;
    if (LogicRandomFloat("FerretJump") < b.m_fJumpChance) {
        b.m_fJumpChance = kJumpLow;
        SetPositionXY(true, farPoint.x, farPoint.y);
        PixelFromPosition();
        // The ground is now on the other side, so the heading flips to keep the direction of
        // travel: running right on a floor is 1, and running right on a ceiling is 0.
        b.m_nDirection ^= 1;
    }
}

// Crates are collected before the danger test, so a ferret that reaches both in one tick still
// takes the crate. Crawl may already have ended the round, hence the test of IsInPlay.
void FerretRound::CheckContacts()
{
    if (!IsInPlay() || !g_pCollisionMan) return;
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(GetPosition(), this, &count, 0, kContactRadius);
    // Collecting may query the manager again: the list is copied first. A trial takes no crate.
    const std::vector<CollidableEntity*> near(found, found + count);
    Pellum* current = PellumMan::GetCurrentPellum();
    for (CollidableEntity* e : near)
        if (e->GetCollisionType() == kCollideCrate && current && !IsSimulated())
            current->CollectCrate(static_cast<Crate*>(e), false);
    for (CollidableEntity* e : near)
        if ((e->GetCollisionType() & kDangerTypes) && e != current) {
            Blow();
            return;
        }
}

// Safe to call twice, since the second call finds the ferret out of play. A sinking ferret ends
// without an explosion.
void FerretRound::Blow()
{
    if (!IsInPlay()) return;
    if (m_Ferret.m_eFerretState != eFerretSinking) Detonate();
    Finish();
}

void FerretRound::OnCollide(CollidableEntity* pOther, const float* v)
{
    if (!pOther || pOther->GetCollisionType() != kCollideCrate) return;
    // Puts back the velocity from before the contact, so a crate does not stop or deflect the
    // ferret. Other contacts are ignored here; CheckContacts looks for dangers by itself.
    SetVelocity(v);
    Pellum* current = PellumMan::GetCurrentPellum();
    if (current && !IsSimulated()) current->CollectCrate(static_cast<Crate*>(pOther), true);
}

void FerretRound::OnEnterWater()
{
    Round::OnEnterWater();
    BaseMesh* mesh = GetRoundMesh();
    if (XMeshInstance* instance = mesh ? mesh->GetInstance() : nullptr) instance->SetVisible(false);
}

void FerretRound::OnFuseExpired(uint32_t time)
{
    // The base may take the round out of play; Blow then does nothing.
    Round::OnFuseExpired(time);
    Blow();
}

void FerretRound::Finish()
{
    RemoveFromPlay();
    m_Ferret.m_eFerretState = eFerretIdle;
}

bool FerretRound::SimulateStep(uint32_t time)
{
    // A trial runs the same update as a real ferret, so a change to the movement reaches both.
    Update(time);
    return (GetRoundFlags() & RF_SIM_DONE) != 0;
}

uint32_t FerretRound::FrameUpdate(uint32_t frameTime)
{
    Round::FrameUpdate(frameTime);
    BaseMesh* mesh = LoadedModel();
    XMeshInstance* instance = mesh ? mesh->GetInstance() : nullptr;
    if (!instance) return 0;
    const int32_t clip = m_anRunClips[m_Ferret.m_nRunClip];
    if (clip >= 0) instance->SetAnimClipState(uint32_t(clip), m_fRunClipTime, 1.0f);
    // Advances by a fixed step per call and wraps at half a second, about 30 calls. The time runs
    // on when the clip changes, so a new lean does not restart the stride.
    m_fRunClipTime += kClipFrame;
    if (m_fRunClipTime > kClipCycle) m_fRunClipTime -= kClipCycle;
    return 0;
}

uint32_t FerretRound::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Ferret);
    return sizeof(Block) + Round::SaveState(pBuffer + sizeof(Block));
}

uint32_t FerretRound::LoadState(const uint8_t* pBuffer)
{
    m_Ferret = ReadStateBlock<Block>(pBuffer);
    return sizeof(Block) + Round::LoadState(pBuffer + sizeof(Block));
}

// The guards, the states, senses, steps and clips within their ranges, pixels near the
// landscape and numbers in the floats.
bool FerretRound::CheckState(const uint8_t* pBuffer)
{
    const Block b = ReadStateBlock<Block>(pBuffer);
    for (uint32_t w : {b.uReserved0, b.uReserved1[0], b.uReserved1[1], b.uReserved2[0], b.uReserved2[1], b.uReserved3[0],
                       b.uReserved3[1], b.uReserved4[0], b.uReserved4[1], b.uReserved5[0], b.uReserved5[1],
                       b.uReserved6[0], b.uReserved6[1], b.uReserved7[0], b.uReserved7[1], b.uReserved8[0],
                       b.uReserved8[1], b.uReserved9[0], b.uReserved9[1], b.uReserved10[0], b.uReserved10[1],
                       b.uReserved11})
        if (w != kStateGuardWord) return false;
    if (b.m_eFerretState < eFerretIdle || b.m_eFerretState > eFerretSinking) return false;
    if ((b.m_nDirection != 0 && b.m_nDirection != 1) || b.m_nStepDir < 0 || b.m_nStepDir > 7) return false;
    // FrameUpdate uses this value as an array index without a test of its own.
    if (b.m_nRunClip < 0 || b.m_nRunClip >= kRunClips) return false;
    for (int32_t pixel : {b.m_nPixelX, b.m_nPixelY})
        if (pixel < -kPixelLimit || pixel > kPixelLimit) return false;
    for (float f : {b.m_vLaunchPos[0], b.m_vLaunchPos[1], b.m_vLaunchPos[2], b.m_fSurfaceAngle, b.m_fShownAngle})
        if (!std::isfinite(f)) return false;
    // One step of slack at each end, because JumpAcross compares before it adds or subtracts and
    // can overshoot a limit by less than a step.
    if (!(b.m_fJumpChance >= kJumpLow - kJumpStep && b.m_fJumpChance <= kJumpHigh + kJumpStep)) return false;
    return Round::CheckState(pBuffer + sizeof(Block));
}

void FerretRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(Block), pB + sizeof(Block));
}
