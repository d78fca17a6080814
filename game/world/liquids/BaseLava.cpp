/*
 * Simulates a scrolling, waving body of lava with a band on top and draws both as triangle strips.
 * A frame update advances the scroll, refills the wave tables and then rewrites both strips, so
 * the tables must be ready before the surface is built. The base class owns the motion and the
 * geometry; the derived class supplies shaders and strips and does the drawing. The noise offset,
 * phase and previous time are static and outlive an object, while the texture scroll and the wave
 * tables belong to the instance.
 */
#include "game/world/liquids/BaseLava.h"

#include <cmath>
#include <cstring>
#include <string>

#include "game/data/setup/DeviceQueries.h"
#include "game/world/WaterMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "game/world/liquids/BaseWater.h"
#include "game/world/liquids/PCWater.h"
#include "game/world/liquids/SmoothNoise.h"
#include "game/world/liquids/XCustomDraw.h"
#include "src/app/resources/XResourceInstance.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_BaseLava, 0x856E0536, 0x5BB6, 0x475A, 0x92, 0xA3, 0x2F, 0x77, 0xBC, 0x9C, 0x26, 0xBB);
QIM_DEFINE_GUID(CLSID_PCLava, 0x4EBC47E7, 0x997E, 0x410F, 0x82, 0xC5, 0x20, 0xDE, 0xAD, 0xAC, 0x1B, 0x9B);

QIM_BEGIN_INTERFACE_MAP(BaseLava)
QIM_CHAIN_ENTRY(CustomDraw)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseLava, CustomDraw, &CLSID_BaseLava)

QIM_BEGIN_INTERFACE_MAP(PCLava)
QIM_CHAIN_ENTRY(BaseLava)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PCLava, BaseLava, &CLSID_PCLava)

namespace {

constexpr float kLeft = BaseWater::kLeft;
constexpr float kColumnWidth = 3.28125f;  // 840 / 256
// The 256 columns are drawn with 255 gaps, so this is 840 / 255, while the waves are sampled 840 /
// 256 apart. The u step is 2 / 255: the texture repeats twice over the width.
constexpr float kSurfaceStep = 3.2941177f;
constexpr float kSurfaceUStep = 0.007843138f;
// A body band has 31 gaps: 840 / 31 wide, with a u step of 2 / 31. That gives the same two repeats
// as the surface, so both scroll at one speed.
constexpr float kBodyStep = 27.096775f;
constexpr float kBodyUStep = 0.06451613f;
constexpr float kBandHeight = 4.0f;

}  // namespace

BaseLava::BaseLava()
{
    std::memset(m_afWaveHeight, 0, sizeof(m_afWaveHeight));
    std::memset(m_afWaveShift, 0, sizeof(m_afWaveShift));
    s_pInstance = this;
}

BaseLava::~BaseLava()
{
    // A newer instance may already have taken the pointer, so only its current holder clears it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void BaseLava::Init()
{
    CustomDraw::Init();
    XCustomDraw* node = CreateDrawNode(m_pDrawInstance.Receive(), kScene3DFront, 1);
    m_pDrawNode = node;
    CreateResources();
    m_fScroll = 0.0f;
}

void BaseLava::Shutdown()
{
    ReleaseDrawNode(m_pDrawNode);
    CustomDraw::Shutdown();
}

uint32_t BaseLava::FrameUpdate(uint32_t clock)
{
    const float dt = AdvanceFrameClock(&s_flow.fPreviousTime, clock);
    float scroll = m_fScroll - 0.02f * dt;
    // Infinity would never leave the loops below, and NaN would pass through them into the
    // vertices. Wrapping by whole units does not show, because the shaders repeat the texture; at
    // 0.02 a second one unit takes 50 seconds.
    if (!std::isfinite(scroll)) scroll = 0.0f;
    while (scroll < 0.0f) scroll += 1.0f;
    while (scroll > 1.0f) scroll -= 1.0f;
    m_fScroll = scroll;
    SimulateWaves(dt);
    BuildSurfaceStrip();
    BuildBodyStrip();
    return 0;
}

void BaseLava::SimulateWaves(float dt)
{
    FlowState& s = s_flow;
    for (uint32_t i = 0; i < kColumns; ++i) {
        // The noise offset and the phase advance once per column, not once per frame: over 256
        // columns one second moves them by 2.048 and 0.768. Changing kColumns therefore changes
        // the speed as well.
        s.fNoiseScroll -= 0.008f * dt;
        const float p = std::fabs(static_cast<float>(i) + s.fNoiseScroll);
        float height = SmoothNoise(0.2f * p) + 0.5f * SmoothNoise(0.4f * p);
        const float x = static_cast<float>(i) * kColumnWidth;
        s.fPhase = WrapPhase(s.fPhase + 0.003f * dt);
        float sine, cosine;
        XMath::SinCos(0.05f * x + s.fPhase, sine, cosine);
        height += cosine;
        m_afWaveHeight[i] = height;
        // Height takes the cosine and the sideways shift the negative sine of one angle, so this
        // part of the motion carries a point round a circle.
        m_afWaveShift[i] = -sine;
    }
}

void BaseLava::BuildSurfaceStrip()
{
    const StripVertices out = StripVertices::Open(m_pSurfaceStrip, kSurfaceVertices);
    if (!out.IsOpen()) return;
    const float level = WaterMan::GetLevel(), scroll = m_fScroll;
    const float* h = m_afWaveHeight;
    const float* shift = m_afWaveShift;
    // The first column ignores its shift, which keeps the left edge fixed at kLeft.
    out.Set(0, kLeft, level, scroll, 0);
    out.Set(1, kLeft, level, scroll, 0);
    out.Set(2, kLeft, level + kBandHeight + h[0], scroll, 1);
    float x = kLeft, u = 0;
    for (uint32_t k = 1; k < kColumns; ++k) {
        x += kSurfaceStep;
        u += kSurfaceUStep;
        out.Set(2 * k + 1, x + shift[k], level, u + scroll, 0);
        out.Set(2 * k + 2, x + shift[k], level + kBandHeight + h[k], u + scroll, 1);
    }
    // The last column, k = 255, writes 511 and 512; repeating 512 fills the 514th vertex with a
    // triangle of no area.
    out.pPositions[513] = out.pPositions[512];
    out.pTexCoords[513] = out.pTexCoords[512];
}

void BaseLava::BuildBodyStrip()
{
    const StripVertices out = StripVertices::Open(m_pBodyStrip, kBodyVertices);
    if (!out.IsOpen()) return;
    // Eight bands share the level evenly, and v goes up by eighths with them. At a level of 80,
    // band 2 runs from y 20 to 30 and from v 0.25 to 0.375.
    const float band = WaterMan::GetLevel() * 0.125f, scroll = m_fScroll;
    float y0 = 0;
    for (uint32_t j = 0; j < kBands; ++j) {
        const float y1 = y0 + band;
        const float vLow = static_cast<float>(j) * 0.125f, vHigh = vLow + 0.125f;
        const uint32_t n = kBandVertices * j;
        out.Set(n, kLeft, y0, scroll, vLow);
        out.Set(n + 1, kLeft, y0, scroll, vLow);
        out.Set(n + 2, kLeft, y1, scroll, vHigh);
        float x = kLeft, u = 0;
        for (uint32_t m = 1; m <= 31; ++m) {
            x += kBodyStep;
            u += kBodyUStep;
            out.Set(n + 2 * m + 1, x, y0, u + scroll, vLow);
            out.Set(n + 2 * m + 2, x, y1, u + scroll, vHigh);
        }
        // Repeated, it joins this band to the next with degenerate triangles.
        out.Set(n + 65, x, y1, u + scroll, vHigh);
        y0 = y1;
    }
}

void PCLava::CreateResources()
{
    const std::string prefix = LiquidTexturePrefix();
    m_pBaseShader = PCWater::CreateShader(prefix.c_str(), "LavaBase", kBlendFactorOne, kBlendFactorZero, kAddressModeRepeat);
    m_pGradientShader =
        PCWater::CreateShader(prefix.c_str(), "LavaGradientTop", kBlendFactorOne, kBlendFactorZero, kAddressModeRepeat);
    m_pBodyStrip = PCWater::CreateStrip(kBodyVertices);
    m_pSurfaceStrip = PCWater::CreateStrip(kSurfaceVertices);
    // A zero step fills the wave tables without moving the shared flow, so the surface has its
    // shape before the first frame update. The strips must exist by now, as the builders return
    // quietly without them.
    SimulateWaves(0);
    BuildBodyStrip();
    BuildSurfaceStrip();
}

bool PCLava::IsHeldBack()
{
    const RandomLandscape* generator = g_pRandomLandscape;
    return generator && !generator->HasFinished() && generator->m_State != RandomLandscape::kIdle && IsHiFiDevice();
}

void PCLava::Draw(XActionBase* pAction, XCustomDraw*)
{
    // Only the drawing is held back; FrameUpdate goes on moving the lava.
    if (IsHeldBack()) return;
    DrawLiquidPart(pAction, m_pBaseShader, m_pBodyStrip);
    DrawLiquidPart(pAction, m_pGradientShader, m_pSurfaceStrip);
}
