// The sea with refraction and light rays: the water of the water themes, drawn first into the
// stencil, so that a screen-sized grid distorting the picture behind the water (the engine's
// screen copy) lands only where water is; over it the water itself and 128 light rays that
// slant down into the sea and glow a little above the surface. Made by class id only; the
// water manager makes the plain surface.
#pragma once
#include "game/world/liquids/BaseWater.h"
#include "game/world/liquids/ScreenWaveGrid.h"
#include "src/scene/shading/XShader.h"

QIM_DECLARE_GUID(CLSID_iPhone3GSWater);

class iPhone3GSWater : public BaseWater {
    QIM_DECLARE_CLASS(iPhone3GSWater)
public:
    static constexpr uint32_t kRayCount = 128;
    static constexpr uint32_t kRayVertices = 12;
    static constexpr float kRayWrapLeft = -50.0f;
    static constexpr float kRayWrapRight = 860.0f;

    struct Ray {
        float x;
        float fPhaseSpeed;
        float fWidth;
        float fPhaseOffset;
        float fSpeed;  // along x
        float fPhase;
    };

    iPhone3GSWater();

    void CreateResources() override;
    void UpdateDecor(float dt) override { UpdateRays(dt); }
    void DrawFront(XActionBase* pAction, XCustomDraw* pNode) override;
    void DrawBack(XActionBase* pAction, XCustomDraw* pNode) override;

    void UpdateRays(float dt);
    // How far below the surface a ray of the width reaches at the water level.
    static float RayDepth(float level, float width);

    Ray& GetRay(uint32_t i) { return m_aRays[i]; }
    XTriangleSet* GetRayGeometry(uint32_t i) const { return m_apRayGeometry[i]; }
    ScreenWaveGrid& GetWaveGrid() { return m_WaveGrid; }
    XSimpleShader* GetFrontShader() const { return m_pFrontShader; }
    XSimpleShader* GetBackShader() const { return m_pBackShader; }
    XSimpleShader* GetTopShader(uint32_t i) const { return i < 2 ? m_apTopShader[i].get() : nullptr; }
    XSimpleShader* GetRayShader() const { return m_pRayShader; }

private:
    void DrawWater(XActionBase* pAction, bool opaque);

    QimPtr<XSimpleShader> m_pFrontShader;
    QimPtr<XSimpleShader> m_pBackShader;
    QimPtr<XSimpleShader> m_apTopShader[2];
    QimPtr<XSimpleShader> m_pRayShader;
    Ray m_aRays[kRayCount];
    QimPtr<XTriangleSet> m_apRayGeometry[kRayCount];
    ScreenWaveGrid m_WaveGrid;
};
