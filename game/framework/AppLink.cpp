#include "game/framework/AppLink.h"

#include "src/scene/XCamera.h"

namespace {

// Worked in double, with the view window taken from the aspect, so that the view's edges
// land exactly on the virtual screen's (float half extents miss them by a rounding step).
struct Projection {
    double cx, cy, cz, halfWidth, halfHeight;
};

Projection CurrentProjection()
{
    if (AppLink::s_pViewCamera) {
        const XMath::XVector3f* eye = AppLink::s_pViewCamera->GetEyePosition();
        return {eye->x, eye->y, eye->z, static_cast<double>(AppLink::s_fViewAspect) * AppLink::kHalfViewHeight,
                AppLink::kHalfViewHeight};
    }
    return {AppLink::s_fCx, AppLink::s_fCy, AppLink::s_fCz, AppLink::s_fHalfWidth, AppLink::s_fHalfHeight};
}

}  // namespace

void AppLink::WorldToScreen(const float* pWorld, float* pScreen)
{
    const Projection p = CurrentProjection();
    pScreen[0] = static_cast<float>(((pWorld[0] - p.cx) / p.cz) / p.halfWidth * 240.0 + 240.0);
    pScreen[1] = static_cast<float>(((pWorld[1] - p.cy) / p.cz) / p.halfHeight * 136.0 + 136.0);
    pScreen[2] = 0.0f;
}

bool AppLink::IsOnScreen(const float* pWorld)
{
    float screen[3];
    WorldToScreen(pWorld, screen);
    return screen[0] >= 0.0f && screen[0] <= 480.0f && screen[1] >= 0.0f && screen[1] <= 272.0f;
}

void AppLink::ScreenToWorldX(float* pValues, int count)
{
    const Projection p = CurrentProjection();
    for (int i = 0; i < count; ++i)
        pValues[i] = static_cast<float>(p.cx + (p.cz * p.halfWidth / 240.0) * (pValues[i] - 240.0));
}

void AppLink::ScreenToWorldY(float* pValues, int count)
{
    const Projection p = CurrentProjection();
    for (int i = 0; i < count; ++i)
        pValues[i] = static_cast<float>(p.cy + (p.cz * p.halfHeight / 136.0) * (pValues[i] - 136.0));
}
