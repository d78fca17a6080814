/*
 * Animates and draws a sea with refraction and light rays. The constructor scatters the rays,
 * CreateResources makes shaders and geometry, and UpdateRays moves the rays and rewrites their
 * vertices. DrawFront keeps a fixed order of stencil marks, distorted screen copy, water and rays,
 * and leaves out the first two without a screen copy. It mixes direct GL calls with shaders that
 * go through a state manager, so the manager's record is invalidated after such calls and before
 * the next shader. A shader or geometry that could not be made is null, and its part is skipped.
 */
#include "game/world/liquids/iPhone3GSWater.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "game/world/WaterMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "game/world/liquids/PCWater.h"
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/app/AppRandom.h"
#include "src/qimhelp/Qim3dAppBase.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XDrawAction.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/shading/XStateManager.h"

QIM_DEFINE_GUID(CLSID_iPhone3GSWater, 0xA7BEA513, 0x8C42, 0x4B5B, 0x94, 0x39, 0x7D, 0x5D, 0x94, 0x18, 0x9D, 0x16);

QIM_BEGIN_INTERFACE_MAP(iPhone3GSWater)
QIM_CHAIN_ENTRY(BaseWater)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(iPhone3GSWater, BaseWater, &CLSID_iPhone3GSWater)

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kTurnChance = 0.01f;
constexpr float kGlowHeight = 6.9f;
// How far up its texture the glow above the surface starts.
constexpr float kGlowTexture = 0.8f;
// Written to all four channels; 85 of 255 is a third of the full value.
constexpr uint8_t kRayShade = 85;
// Stencil bits the water writes and the refraction tests.
constexpr int32_t kStencilReference = 255;
constexpr uint32_t kStencilWriteMask = 0x40;
constexpr uint32_t kStencilTestMask = 0x20;
// Without an application (tests, tools) the grid covers the smallest screen.
constexpr uint32_t kDefaultWidth = 480, kDefaultHeight = 320;

const QimHelp::Qim3dAppBase* App() { return dynamic_cast<const QimHelp::Qim3dAppBase*>(QimHelp::QimAppBase::GetInstance()); }
uint32_t ScreenWidth() { return App() && App()->GetWidth() ? App()->GetWidth() : kDefaultWidth; }
uint32_t ScreenHeight() { return App() && App()->GetHeight() ? App()->GetHeight() : kDefaultHeight; }

QimPtr<XTriangleSet> CreateRayGeometry()
{
    QimPtr<XTriangleSet> set = QimNewContainer<XTriangleSet>();
    QimPtr<XCoord3fSet> coords = QimNewContainer<XCoord3fSet>();
    QimPtr<XColor4ubSet> colours = QimNewContainer<XColor4ubSet>();
    QimPtr<XTexCoord2fSet> uv = QimNewContainer<XTexCoord2fSet>();
    if (!set || !coords || !colours || !uv) return nullptr;
    set->SetCoordSet(coords);
    set->SetColorSet(colours);
    set->SetTexCoordSet(uv);
    // Four separate triangles of three vertices make the 12 of kRayVertices. Only the colours are
    // filled here, since they stay the same; UpdateRays writes positions and texture coordinates.
    set->SetPrimitiveCount(4);
    XMath::XColor4ub* shades = colours->GetElements().MakeWritable(iPhone3GSWater::kRayVertices);
    if (!shades) return nullptr;
    for (uint32_t i = 0; i < iPhone3GSWater::kRayVertices; ++i) shades[i] = {kRayShade, kRayShade, kRayShade, kRayShade};
    return set;
}

QimPtr<XSimpleShader> CreateExactShader(const std::string& name, BlendFactor source, BlendFactor dest)
{
    QimPtr<XSimpleShader> shader = PCWater::CreateImageShader(FindLiquidImage(name), source, dest, kAddressModeClamp);
    if (!shader) std::printf("iPhone3GSWater: no picture %s; that part of the water is not drawn\n", name.c_str());
    return shader;
}

void ForgetSentState(XActionBase* pAction)
{
    if (XStateManager* states = static_cast<XDrawActionBase*>(pAction)->GetManager()) states->InvalidateState(0);
}

}  // namespace

iPhone3GSWater::iPhone3GSWater() : m_WaveGrid(ScreenWidth(), ScreenHeight())
{
    for (Ray& ray : m_aRays) {
        const float r0 = LocalRandomFloat();
        const float r1 = LocalRandomFloat();
        const float r2 = LocalRandomFloat();
        const float r3 = LocalRandomFloat();
        // One draw sets both speed and width, so wide rays pulse more slowly: r0 = 0 gives a width
        // of 10 at speed 0.2, r0 = 1 a width of 20 at speed 0.1.
        ray.fPhaseSpeed = 0.2f / (r0 + 1.0f);
        ray.fWidth = (r0 + 1.0f) * 10.0f;
        ray.fPhaseOffset = r1 * kTwoPi;
        ray.x = r2 * 840.0f;
        ray.fSpeed = (0.5f - r3) * 4.0f;
        ray.fPhase = 0.0f;
    }
}

void iPhone3GSWater::CreateResources()
{
    const std::string prefix = LiquidTexturePrefix();
    constexpr BlendFactor kSource = kBlendFactorSrcAlpha, kDest = kBlendFactorOneMinusSrcAlpha;
    m_pFrontShader = CreateExactShader(prefix + "WaterFront", kSource, kDest);
    m_pBackShader = CreateExactShader(prefix + "WaterBack", kSource, kDest);
    m_apTopShader[0] = CreateExactShader(prefix + "WaterTop1", kSource, kDest);
    m_apTopShader[1] = CreateExactShader(prefix + "WaterTop2", kSource, kDest);
    m_pRayShader = CreateExactShader("Jungle_Godray", kSource, kBlendFactorOne);
    for (QimPtr<XTriangleSet>& ray : m_apRayGeometry) ray = CreateRayGeometry();
    m_pBodyStrip = PCWater::CreateStrip(kBodyVertices);
    for (QimPtr<XTriangleStripSet>& strip : m_apSurfaceStrip) strip = PCWater::CreateStrip(kSurfaceVertices);
    // A pass with zero time gives the geometry its first contents before any real update. It has
    // to follow the creation above, because UpdateRays skips the vertices of a ray whose geometry
    // cannot be opened.
    SimulateWaves(0);
    BuildBodyStrip();
    BuildSurfaceStrip();
    UpdateDecor(0);
}

// Narrow rays reach deeper. At level 100 a width of 10 gives 80 + 6 = 86, and a width of 3 gives
// 80 + 20 = 100, right down to height 0. UpdateRays passes at least 0.3 of a base width that
// starts at 10, hence 3 or more; the width must not be 0.
float iPhone3GSWater::RayDepth(float level, float width) { return 0.8f * level + 0.2f * level * 3.0f / width; }

void iPhone3GSWater::UpdateRays(float dt)
{
    const float level = WaterMan::GetLevel();
    for (uint32_t i = 0; i < kRayCount; ++i) {
        Ray& ray = m_aRays[i];
        ray.fPhase += ray.fPhaseSpeed * dt;
        while (ray.fPhase > kTwoPi) ray.fPhase -= kTwoPi;
        const float t = std::sin(ray.fPhase + ray.fPhaseOffset);
        // A turning ray gets the opposite direction and a newly drawn speed; the second random
        // number is used up only then.
        if (LocalRandomFloat() < kTurnChance) {
            const float r = LocalRandomFloat();
            ray.fSpeed = ray.fSpeed > 0.0f ? -2.0f * r : 2.0f * r;
        }
        ray.x += ray.fSpeed * dt;
        if (ray.x > kRayWrapRight) ray.x = kRayWrapLeft;
        else if (ray.x < kRayWrapLeft) ray.x = kRayWrapRight;

        // The absolute value of the sine makes the width swing twice per phase cycle, between 0.3
        // and 1.3 of the base: 3 to 13 for a base of 10.
        const float w = 0.3f * ray.fWidth + std::fabs(t) * ray.fWidth;
        const float h = w / 2.0f;
        const float depth = RayDepth(level, w);
        const float x = ray.x, bottom = level - depth, foot = x + 0.3f * depth, top = level + kGlowHeight;
        const StripVertices out = StripVertices::Open(m_apRayGeometry[i], kRayVertices);
        if (!out.IsOpen()) continue;
        // Vertices 0 to 5 are the two triangles of the shaft, whose foot is shifted right by 0.3
        // of the depth; 6 to 11 are those of the upright glow. Corners repeat because separate
        // triangles share no vertices.
        out.Set(0, x - h, level, 0, 1);
        out.Set(1, foot - h, bottom, 0, 0);
        out.Set(2, foot + h, bottom, 1, 0);
        out.Set(3, foot + h, bottom, 1, 0);
        out.Set(4, x + h, level, 1, 1);
        out.Set(5, x - h, level, 0, 1);
        out.Set(6, x - h, level, 0, kGlowTexture);
        out.Set(7, x - h, top, 0, 0);
        out.Set(8, x + h, top, 1, 0);
        out.Set(9, x + h, top, 1, 0);
        out.Set(10, x + h, level, 1, kGlowTexture);
        out.Set(11, x - h, level, 0, kGlowTexture);
    }
}

void iPhone3GSWater::DrawWater(XActionBase* pAction, bool opaque)
{
    const std::pair<XSimpleShader*, XContainer*> parts[] = {
        {m_apTopShader[0], m_apSurfaceStrip[0]}, {m_apTopShader[1], m_apSurfaceStrip[1]}, {m_pFrontShader, m_pBodyStrip}};
    for (const auto& [shader, geometry] : parts) {
        if (!shader || !geometry) continue;
        pAction->Traverse(shader);
        // This has to follow the shader, and for each part anew: traversing a shader may send a
        // blend state that switches blending on again.
        if (opaque) XglES::Disable(kXglBlend);
        pAction->Traverse(geometry);
    }
    // The blend attribute last sent no longer holds where it was switched off.
    if (opaque) ForgetSentState(pAction);
}

void iPhone3GSWater::DrawFront(XActionBase* pAction, XCustomDraw*)
{
    // While the generator builds the landscape, the screen behind the water is not settled.
    const RandomLandscape* generator = g_pRandomLandscape;
    if (!pAction || !generator || !generator->HasFinished()) return;

    // The water's pixels into the stencil, and the picture behind, shimmering, only there.
    // Without a screen copy there is nothing to distort, and the water is drawn once.
    const uint32_t screen = XOglDrawAction::GetScreenCopyTexture();
    if (screen != 0) {
        XglES::Enable(kXglStencilTest);
        g_gl.ClearStencil(0);
        g_gl.Clear(xgl::STENCIL_BUFFER_BIT);
        g_gl.StencilFunc(xgl::ALWAYS, kStencilReference, kStencilWriteMask);
        // REPLACE for all three outcomes marks a pixel even where the depth test rejects the
        // water. The mask given to StencilFunc takes part only in comparisons, so with ALWAYS it
        // does not limit the bits written.
        g_gl.StencilOp(xgl::REPLACE, xgl::REPLACE, xgl::REPLACE);
        g_gl.BlendFunc(xgl::ONE, xgl::SRC_COLOR);
        ForgetSentState(pAction);
        DrawWater(pAction, false);

        g_gl.StencilOp(xgl::KEEP, xgl::KEEP, xgl::KEEP);
        // Only bit 0x20 is compared: a marked pixel holds 255 and matches, a cleared one holds 0
        // and fails.
        g_gl.StencilFunc(xgl::EQUAL, kStencilReference, kStencilTestMask);
        for (uint32_t mode : {xgl::MODELVIEW, xgl::PROJECTION}) {
            g_gl.MatrixMode(mode);
            g_gl.PushMatrix();
            g_gl.LoadIdentity();
        }
        m_WaveGrid.Build(m_uFrameClock);
        m_WaveGrid.Draw(screen);
        // Restored in reverse order, so that MODELVIEW is the current matrix mode again
        // afterwards.
        for (uint32_t mode : {xgl::PROJECTION, xgl::MODELVIEW}) {
            g_gl.MatrixMode(mode);
            g_gl.PopMatrix();
        }
        XglES::Disable(kXglStencilTest);
    }

    // The water over it.
    g_gl.BlendFunc(xgl::ONE, xgl::SRC_COLOR);
    ForgetSentState(pAction);
    DrawWater(pAction, IsImageFileLevel());

    // The light rays.
    if (!m_pRayShader) return;
    // An opaque DrawWater leaves blending off, and the rays need it.
    XglES::Enable(kXglBlend);
    g_gl.BlendFunc(xgl::SRC_ALPHA, xgl::ONE_MINUS_SRC_ALPHA);
    ForgetSentState(pAction);
    pAction->Traverse(m_pRayShader);
    // The shaft triangles wind the opposite way to the glow triangles, so with culling on one of
    // the two would vanish.
    XglES::Disable(kXglCullFace);
    for (const QimPtr<XTriangleSet>& ray : m_apRayGeometry)
        if (ray) pAction->Traverse(ray);
}

void iPhone3GSWater::DrawBack(XActionBase* pAction, XCustomDraw*) { DrawLiquidPart(pAction, m_pBackShader, m_pBodyStrip); }
