/*
 * Gives walking rounds their contact with the ground by probing straight down from head height.
 * Positions are those of the feet: SettleOnGround lifts or lowers them onto the surface,
 * IsBodyClear judges whether the body fits at a spot, and TryLanding joins the two for an animal
 * in the air. Sinking and the countdown both work from the round's fuse time, and clips are played
 * through LoadedModel, so a simulated round plays none.
 */
#include "game/actors/weapon/animals/AnimalRound.h"

#include <algorithm>
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/landscape/BaseLandscape.h"

namespace {

constexpr float kPi = 3.14159265f;
// Slightly over one pixel, so that ground just settled on stays out of reach of the 5.5-unit
// probes of IsBodyClear, which end at the feet.
constexpr float kFootGap = 1.001f;
// The steepest surface pressed onto: a normal's y above this (about 70 degrees).
constexpr float kPressNormalY = 0.342f;
constexpr float kMovingDown = -1e-5f;
constexpr int32_t kPressSteps = 51;

BaseLandscape* Landscape() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

}  // namespace

// The depth counts from the head: 7.5 reaches 2 units below the feet, so a walker follows a
// falling slope, while 5.0 ends 0.5 above them and finds only ground the body has already sunk
// into.
bool AnimalRound::SettleOnGround(uint32_t ignore, float depth)
{
    if (!g_pCollisionMan) return false;
    const float* p = GetPosition();
    float highest = -1;
    bool found = false;
    for (float dx : {-kHalfFoot, 0.0f, kHalfFoot}) {
        const float probe[3] = {p[0] + dx, p[1] + kHeadHeight, 0};
        CollidableEntity* hit = nullptr;
        const float h = g_pCollisionMan->GetDropDistance(probe, this, ignore, false, &hit, depth);
        if (h == -1.0f) continue;
        highest = found ? std::max(highest, h) : h;
        found = true;
    }
    if (!found) return false;
    const BaseLandscape* land = Landscape();
    const float pixel = land ? land->GetUnitsPerPixelY() : 0.0f;
    SetPositionXY(true, p[0], highest + kFootGap * pixel);
    return true;
}

bool AnimalRound::IsBodyClear(const float* pFeet, uint32_t ignore, bool cavernEdges)
{
    if (!g_pCollisionMan) return true;
    const BaseLandscape* land = Landscape();
    const bool cavern = cavernEdges && land && (land->GetFlags() & LANDSCAPE_CAVERN);
    for (float dx : {-kHalfFoot, 0.0f, kHalfFoot}) {
        const float probe[3] = {pFeet[0] + dx, pFeet[1] + kHeadHeight, 0};
        if (cavern) {
            const float column = std::trunc(probe[0] * land->GetPixelsPerUnitX());
            if (!(column >= 0.0f && column <= float(land->GetWidthPixels()))) return false;
        }
        CollidableEntity* hit = nullptr;
        if (g_pCollisionMan->GetDropDistance(probe, this, ignore, false, &hit, kHeadHeight) != -1.0f) return false;
    }
    return true;
}

bool AnimalRound::TryLanding(uint32_t ignore, bool cavernEdges, bool& onGround)
{
    GetState().gravityScale.v = 1.0f;
    const float* p = GetPosition();
    const float before[3] = {p[0], p[1], p[2]};
    onGround = SettleOnGround(ignore, kAirDepth);
    bool landed = onGround || IsResting();
    if (!IsBodyClear(GetPosition(), ignore, cavernEdges)) {
        SetPosition(before, true);
        // A blocked body counts as landed even when onGround is false, so a caller must not take a
        // landing as proof of footing.
        landed = true;
    }
    if (landed) SetVelocityXY(0, 0);
    return landed;
}

bool AnimalRound::PressOntoSurface(const float* v)
{
    const BaseLandscape* land = Landscape();
    if (!land || !g_pCollisionMan || !(v[1] < kMovingDown)) return false;
    const float* q = GetPreviousPosition();
    const XMath::XVector3f normal = land->GetSurfaceNormal(q[0], q[1], v[0], v[1], nullptr);
    if (!(normal.y > kPressNormalY)) return false;
    const float length2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // The refusals all lie above this line, so a return of false leaves the velocity alone. v must
    // not point at the round's own velocity, which is cleared here before d is built from v.
    SetVelocityXY(0, 0);
    float d[3] = {1, 0, 0};
    if (length2 >= 1e-6f) {
        const float length = std::sqrt(length2);
        d[0] = v[0] / length, d[1] = v[1] / length, d[2] = v[2] / length;
    }
    const float* p = GetPosition();
    const float start[3] = {p[0], p[1], p[2]};
    for (int32_t k = 1; k <= kPressSteps; ++k) {
        const float at[3] = {start[0] + d[0] * float(k), start[1] + d[1] * float(k), start[2] + d[2] * float(k)};
        SetPosition(at, true);
        const CollisionRecord* rec = GetCollisionRecord();
        float contact[2], blocked[2];
        if (rec && g_pCollisionMan->SweepAgainstLandscape(*rec, d, contact, blocked)) {
            const float back[3] = {at[0] - d[0], at[1] - d[1], at[2] - d[2]};
            SetPosition(back, true);
            return true;
        }
    }
    SetPosition(start, true);
    return true;
}

void AnimalRound::ShapeBody()
{
    // The box spans 1.5 to 5.5 units above the feet; the space underneath is left to the probes,
    // so low bumps can be stepped over.
    if (CollisionRecord* rec = GetCollisionRecord()) {
        rec->vOffset[0] = 0, rec->vOffset[1] = kBodyCentre, rec->vOffset[2] = 0;
        rec->fHalfWidth = kBodyHalfWidth;
        rec->fHalfHeight = kBodyHalfHeight;
    }
    ClearCollisionFlags(kCollideCreature | kCollidePhantom);
    MoveRecordToPosition();
}

void AnimalRound::StartSinking(uint32_t time, int32_t sinkClip)
{
    GetRoundState().m_uFuseTime.v = time + kSinkTime;
    PlayLooping(sinkClip);
}

void AnimalRound::UpdateSinkClip(uint32_t time, int32_t sinkClip, int32_t sinkEndClip)
{
    BaseMesh* mesh = LoadedModel();
    if (!mesh || mesh->GetCurrentAnim() != sinkClip || sinkClip < 0) return;
    // Sinking begun at 10000 puts the fuse at 13000, and the switch comes at the first update
    // after 12500. Once the end clip is current, the test above prevents a second switch.
    if (GetRoundState().m_uFuseTime.v - kSinkEndLead < time) {
        mesh->StopAnim(true);
        mesh->PlayAnim(sinkEndClip, 0, false, 1.0f, 0);
    }
}

void AnimalRound::MarkCountdown(uint32_t time, bool active)
{
    // The difference is unsigned: with the fuse at 12000 the mark starts just after 7000, and a
    // time past the fuse wraps to a huge value and clears it.
    if (active && GetRoundState().m_uFuseTime.v - time < kCountdownWindow)
        SetRoundFlags(RF_COUNTDOWN);
    else
        ClearRoundFlags(RF_COUNTDOWN);
}

BaseMesh* AnimalRound::LoadedModel() const
{
    BaseMesh* mesh = GetRoundMesh();
    return mesh && mesh->IsLoaded() && !IsSimulated() ? mesh : nullptr;
}

void AnimalRound::PlayLooping(int32_t clip)
{
    if (BaseMesh* mesh = LoadedModel()) mesh->PlayAnim(clip, BaseMesh::kModeLoop, false, 1.0f, 0);
}

void AnimalRound::FaceDirection(int32_t direction) { SetOrientationXYZ(true, 0, direction == 1 ? kPi : 0.0f, 0); }

int32_t AnimalRound::HeldFacing()
{
    const Weapon* held = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
    return held && held->m_nFacing == 1 ? 1 : 0;
}

void AnimalRound::FindClips(const char* const* pNames, int32_t* pClips, uint32_t count)
{
    BaseMesh* mesh = GetRoundMesh();
    const WeaponInfo* info = GetWeaponInfo();
    // Filled with -1 first, so an early return leaves each clip marked as not found.
    for (uint32_t k = 0; k < count; ++k) pClips[k] = -1;
    if (!mesh || !info || info->m_strRoundModel.IsEmpty()) return;
    mesh->SetMesh(info->m_strRoundModel.c_str());
    mesh->LoadMesh(BaseMesh::kResourceScene);
    for (uint32_t k = 0; k < count; ++k) pClips[k] = mesh->FindAnim(pNames[k]);
    mesh->ReleaseInstance();
}
