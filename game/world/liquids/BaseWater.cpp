/*
 * Simulates a wind-driven swell and writes it into the vertex strips of the water, and provides
 * the strip access, frame clock and phase helpers that the other liquids use too. A frame update
 * goes from clock to wave tables to surface strips, then lets a derived class move its decor. The
 * body strip depends on the water level alone, so it is not rebuilt per frame but has to be
 * rebuilt whenever the level changes. The swell itself is static and carries over from one object
 * to the next, while the height and shift tables belong to the instance.
 */
#include "game/world/liquids/BaseWater.h"

#include <cmath>
#include <cstring>

#include "game/match/MatchLink.h"
#include "game/world/WaterMan.h"
#include "game/world/liquids/SmoothNoise.h"
#include "game/world/liquids/XCustomDraw.h"
#include "src/app/resources/XResourceInstance.h"
#include "src/core/math/XMath.h"
#include "src/scene/geometry/XVertexDataSet.h"

QIM_DEFINE_GUID(CLSID_BaseWater, 0x71F54B40, 0x5001, 0x42C0, 0xAF, 0xED, 0x01, 0x50, 0x67, 0x6C, 0x0D, 0xC4);

QIM_BEGIN_INTERFACE_MAP(BaseWater)
QIM_CHAIN_ENTRY(CustomDraw)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseWater, CustomDraw, &CLSID_BaseWater)

namespace {

constexpr float kTwoPi = 6.2831853f;
// Within 64 turns WrapPhase steps back turn by turn; beyond that it takes the remainder first.
constexpr float kFarPhase = 64.0f * kTwoPi;
// Calm weather still keeps a swell of this strength.
constexpr float kMinimumWind = 0.4f;
constexpr float kColumnWidth = 13.125f;     // 840 / 64
constexpr float kSurfaceStep = 13.333333f;  // 840 / 63
constexpr float kSurfaceUStep = 0.015873017f;
constexpr float kBandHeight = 4.0f;

}  // namespace

StripVertices StripVertices::Open(XGeoSet* pStrip, uint32_t count)
{
    auto* coords = pStrip ? static_cast<XCoord3fSet*>(pStrip->GetCoordSet()) : nullptr;
    auto* uv = pStrip ? static_cast<XTexCoord2fSet*>(pStrip->GetTexCoordSet()) : nullptr;
    if (!coords || !uv) return {nullptr, nullptr};
    return {coords->GetElements().MakeWritable(count), uv->GetElements().MakeWritable(count)};
}

float AdvanceFrameClock(float* pPrevious, uint32_t clockMs)
{
    const float t = static_cast<float>(clockMs) / 1000.0f;
    // A clock that runs backwards gives a step of 0, yet still becomes the new previous time.
    // After 5.0 s, a clock of 2000 ms yields 0 and the next one of 2016 ms yields about 0.016 s.
    const float dt = t - *pPrevious > 0.0f ? t - *pPrevious : 0.0f;
    *pPrevious = t;
    return dt;
}

float WrapPhase(float phase)
{
    // Neither infinity nor NaN can be brought into range, so the phase restarts at 0. Otherwise -1
    // becomes about 5.283 and 7 becomes about 0.717; exactly one turn stays as it is.
    if (!std::isfinite(phase)) return 0.0f;
    // A phase too far out to step back a turn at a time (a wind of the allocator's fill before
    // the first turn sets one) is brought back by the remainder: stepping would never end once
    // a turn no longer changes the number.
    if (std::fabs(phase) > kFarPhase) phase = std::fmod(phase, kTwoPi);
    while (phase > kTwoPi) phase -= kTwoPi;
    while (phase < 0.0f) phase += kTwoPi;
    return phase;
}

BaseWater::BaseWater()
{
    std::memset(m_afWaveHeight, 0, sizeof(m_afWaveHeight));
    std::memset(m_afWaveShift, 0, sizeof(m_afWaveShift));
    s_pInstance = this;
}

BaseWater::~BaseWater()
{
    if (s_pInstance == this) s_pInstance = nullptr;
}

void BaseWater::Init()
{
    CustomDraw::Init();
    XCustomDraw* node = CreateDrawNode(m_pDrawInstance.Receive(), kScene3DFront, 0);
    m_pDrawNode = node;
    CreateResources();
    m_uFrameClock = 0;
}

void BaseWater::Shutdown()
{
    ReleaseDrawNode(m_pDrawNode);
    CustomDraw::Shutdown();
}

uint32_t BaseWater::FrameUpdate(uint32_t clock)
{
    // Stored first, so that an UpdateDecor override can read the current clock.
    m_uFrameClock = clock;
    const float dt = AdvanceFrameClock(&s_waves.fPreviousTime, clock);
    SimulateWaves(dt);
    BuildSurfaceStrip();
    UpdateDecor(dt);
    return 0;
}

void BaseWater::Draw(XActionBase* pAction, XCustomDraw* pNode)
{
    if (!pNode) return;
    if (pNode->GetUserId() == 0)
        DrawFront(pAction, pNode);
    else
        DrawBack(pAction, pNode);
}

void BaseWater::SimulateWaves(float dt)
{
    float w = MatchLink::GetWind();
    // The floor keeps the wind's direction: -0.1 becomes -0.4, and signbit tells -0 from 0.
    if (std::fabs(w) < kMinimumWind) w = std::signbit(w) ? -kMinimumWind : kMinimumWind;
    WaveState& s = s_waves;
    // Each call closes 0.5% of the gap to the wind, so about 138 calls cover half of it. When the
    // wind turns, the smoothed value passes through zero and the swell dies down before it runs
    // the other way.
    s.fSmoothedWind = 0.995f * s.fSmoothedWind + 0.005f * w;
    const float a = std::fabs(s.fSmoothedWind);
    const float d = -0.5f * dt * s.fSmoothedWind;
    const float amplitude = 0.8f * a;
    for (uint32_t i = 0; i < kColumns; ++i) {
        // The offset and both phases advance once per column, so a frame moves them by 64 times
        // these steps. With a smoothed wind of 1, one second gives d = -0.5 in total and moves
        // phase 1 by -1.6. A falling phase carries the crests towards larger x, so they run with a
        // positive wind.
        s.fNoiseScroll += 0.1f * d;
        const float p = std::fabs(static_cast<float>(i) + s.fNoiseScroll);
        float height = amplitude * SmoothNoise(0.3f * p) + 0.5f * amplitude * SmoothNoise(0.6f * p);
        const float x = static_cast<float>(i) * kColumnWidth;
        float sine, cosine;
        s.fPhase1 = WrapPhase(s.fPhase1 + 0.05f * d);
        XMath::SinCos(0.1f * x + s.fPhase1, sine, cosine);
        height += a * cosine;
        float shift = -a * sine;
        s.fPhase2 = WrapPhase(s.fPhase2 + 0.02f * d);
        XMath::SinCos(0.14f * x + s.fPhase2, sine, cosine);
        height += a * cosine;
        shift -= a * sine;
        m_afWaveHeight[i] = height;
        m_afWaveShift[i] = shift;
    }
}

void BaseWater::BuildBodyStrip()
{
    const StripVertices out = StripVertices::Open(m_pBodyStrip, kBodyVertices);
    if (!out.IsOpen()) return;
    const float top = WaterMan::GetLevel(), middle = top / 2.0f;
    // Two bands, 0 to the middle and the middle to the top, joined by repeated vertices.
    out.Set(0, kLeft, 0, 0, 0);
    out.Set(1, kLeft, 0, 0, 0);
    out.Set(2, kLeft, middle, 0, 0.5f);
    out.Set(3, kRight, 0, 1, 0);
    out.Set(4, kRight, middle, 1, 0.5f);
    // Vertices 4 to 7 hold two points, each twice, so the triangles that jump from the right edge
    // back to the left have no area.
    out.Set(5, kRight, middle, 1, 0.5f);
    out.Set(6, kLeft, middle, 0, 0.5f);
    out.Set(7, kLeft, middle, 0, 0.5f);
    out.Set(8, kLeft, top, 0, 1);
    out.Set(9, kRight, middle, 1, 0.5f);
    out.Set(10, kRight, top, 1, 1);
    out.Set(11, kRight, top, 1, 1);
}

void BaseWater::BuildSurfaceStrip()
{
    // A second band, where a surface has one, follows the same swell two columns on, so the
    // two do not move as one.
    for (uint32_t band = 0; band < 2; ++band) {
        const StripVertices out = StripVertices::Open(m_apSurfaceStrip[band], kSurfaceVertices);
        // A surface with one band leaves the second strip null and is skipped here.
        if (!out.IsOpen()) continue;
        const uint32_t offset = band * kSecondBandShift;
        const float level = WaterMan::GetLevel();
        // The modulo wraps the shifted index: in the second band column 63 reads entry 1.
        const auto h = [this, offset](uint32_t k) { return m_afWaveHeight[(k + offset) % kColumns]; };
        const auto shift = [this, offset](uint32_t k) { return m_afWaveShift[(k + offset) % kColumns]; };
        // The top has v = 1, so v spans (4 + h) / 8 over a height of 4 + h. The texture thus keeps
        // its scale of 1/8 per unit instead of stretching with the wave: h = 2 gives v 0.25 to 1
        // over 6 units.
        out.Set(0, kLeft, level, 0, 0.5f - h(0) / 8.0f);
        out.Set(1, kLeft, level, 0, 0.5f - h(0) / 8.0f);
        out.Set(2, kLeft, level + kBandHeight + h(0), 0, 1);
        float x = kLeft, u = 0;
        for (uint32_t k = 1; k < kColumns; ++k) {
            x += kSurfaceStep;
            u += kSurfaceUStep;
            out.Set(2 * k + 1, x + shift(k), level, u, 0.5f - h(k) / 8.0f);
            out.Set(2 * k + 2, x + shift(k), level + kBandHeight + h(k), u, 1);
        }
        // The last column, k = 63, ends at 128; the copy fills the final vertex of the 130.
        out.pPositions[129] = out.pPositions[128];
        out.pTexCoords[129] = out.pTexCoords[128];
    }
}
