// The landscape and collision probes by which a creature finds the ground it stands on, walks
// over and lands on.
#pragma once
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/landscape/BaseLandscape.h"

namespace PellumGround {

constexpr float kEps = 0.00001f;
constexpr float kTick = 0.02f;
constexpr float kPi = 3.14159265f;

inline BaseLandscape* Land() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

// The world height of one landscape pixel: a standing creature's feet are 1.001 of it above
// the surface, so that the surface pixel itself is never inside the body.
inline float GroundOffset()
{
    const BaseLandscape* land = Land();
    return land ? land->GetUnitsPerPixelY() : 0;
}

// Whether the line meets solid landscape; the x of the last free point before it.
inline bool LandRay(float x0, float y0, float x1, float y1, float* pHitX)
{
    const BaseLandscape* land = Land();
    if (!land) return false;
    const XMath::XVector2f from{x0, y0};
    XMath::XVector2f to{x1, y1};
    if (!land->RayCast(from, to)) return false;
    if (pHitX) *pHitX = to.x;
    return true;
}

// The highest surface below the point within the reach (-1: none) and what it belongs to
// (none: the landscape); the types in the mask are passed through.
struct Probe {
    float fHeight;
    CollidableEntity* pHit;
};
inline Probe DropProbe(float x, float y, CollidableEntity* pSelf, uint32_t mask, float reach)
{
    Probe probe{-1, nullptr};
    if (!g_pCollisionMan) return probe;
    const float point[3] = {x, y, 0};
    probe.fHeight = g_pCollisionMan->GetDropDistance(point, pSelf, mask, false, &probe.pHit, reach);
    if (probe.fHeight == -1) probe.pHit = nullptr;
    return probe;
}

}  // namespace PellumGround
