#include "game/world/background/MiniEmitter.h"

#include <cmath>

#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/MatchLink.h"
#include "game/world/Camera.h"
#include "game/world/WaterMan.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/math/XMath.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kSurfaceAboveLevel = 4.0f;
constexpr float kLavaDrop = 100.0f;
// The view edges at depth 0; they close in on the eye with depth.
constexpr float kViewLeft = -100.0f;
constexpr float kViewRight = 740.0f;
// Past these a particle is gone for good, whatever its depth.
constexpr float kFarLeft = -200.0f;
constexpr float kFarRight = 1040.0f;
constexpr float kWindShare = 4.0f;
constexpr float kWindSmoothing = 0.2f;

uint8_t Blend(uint8_t from, uint8_t to, float t)
{
    return static_cast<uint8_t>(static_cast<float>(from) * (1.0f - t) + static_cast<float>(to) * t);
}

// A negative rotation turned forward by whole turns until it is not below zero: a turn at a
// time for the few a frame's step takes; past that (a spin from the theme so fast that a turn
// may no longer move a float that large) by the remainder of a division, and a rotation that
// is not finite starts again at zero.
float TurnBackIntoRange(float rotation)
{
    for (int turn = 0; turn < 4 && rotation < 0.0f; ++turn) rotation += kTwoPi;
    if (rotation >= 0.0f) return rotation;
    return std::isfinite(rotation) ? std::fmod(rotation, kTwoPi) + kTwoPi : 0.0f;
}

}  // namespace

XMath::XVector3f GetMiniEmitterEye()
{
    const Camera* camera = Camera::GetInstance();
    return camera ? camera->GetEyePosition() : XMath::XVector3f{0.0f, 0.0f, 340.0f};
}

float GetMiniEmitterSurface()
{
    const ThemeRecord* theme = g_pGameDataMan ? g_pGameDataMan->GetMatchTheme("MiniEmitter") : nullptr;
    const float surface = WaterMan::GetLevel() + kSurfaceAboveLevel;
    return theme && theme->bLava == 1 ? surface - kLavaDrop : surface;
}

MiniEmitter::MiniEmitter() = default;
MiniEmitter::~MiniEmitter() = default;

void MiniEmitter::Init()
{
    QimPtr<IXResourceInstance> instance;
    if (QIM_FAILED(QimHelp::CreateResourceInstance(m_strSpriteSet.c_str(), instance.Receive(),
                                                   static_cast<uint8_t>(m_uScene), 0)) ||
        !instance || instance->GetKind() != kResourceSpriteSet) {
        WriteDebugOutputF("MiniEmitter: no sprite set \"%s\", the emitter stays empty\n", m_strSpriteSet.c_str());
        return;
    }
    Attach(static_cast<XSpriteSetInstance*>(instance.get()));
}

void MiniEmitter::Attach(XSpriteSetInstance* pSprites)
{
    m_pSpriteSet = pSprites;
    m_pSpriteSet->SetSpriteCount(kMaxParticles);
    XMath::XVector2f* sizes = m_pSpriteSet->GetSizeArray();
    uint8_t* enable = m_pSpriteSet->GetEnableArray();
    for (uint32_t i = 0; i < kMaxParticles; ++i) {
        if (sizes) sizes[i] = {m_fSize, m_fSize};
        if (enable) enable[i] = 0;
    }
    m_pParticles = std::make_unique<Particle[]>(kMaxParticles);
    m_uCount = 0;
    m_fLastTime = g_pTaskMan ? static_cast<float>(g_pTaskMan->m_uFrameTime) / 1000.0f : 0.0f;
}

void MiniEmitter::Emit()
{
    Particle& p = m_pParticles[m_uCount];
    const float angle = m_fSpread * LocalRandomFloat() - 0.5f * m_fSpread;
    float s = 0.0f, c = 0.0f;
    XMath::SinCos(angle, s, c);
    const float a = m_fAccelMin + (m_fAccelMax - m_fAccelMin) * LocalRandomFloat();
    p.ax = a * s;
    p.ay = a * c;
    p.vx = m_fSpeed * s;
    p.vy = m_fSpeed * c;
    p.x = m_fXMin + (m_fXMax - m_fXMin) * LocalRandomFloat();
    p.z = m_fZMin + (m_fZMax - m_fZMin) * LocalRandomFloat();
    if (m_fSpawnY > 0.0f) {
        p.y = m_fSpawnY;
    } else {
        // On the water line as the eye sees it at the particle's depth.
        const float surface = WaterMan::GetLevel() + kSurfaceAboveLevel;
        const XMath::XVector3f eye = GetMiniEmitterEye();
        p.y = surface - m_fSize + p.z * (eye.y - surface) / eye.z;
    }
    p.fRotation = 0.0f;
    p.fSpin = m_fSpinMin + (m_fSpinMax - m_fSpinMin) * LocalRandomFloat();
    p.fSize = m_fSize;
    p.fColourBlend = p.fAlphaBlend = 0.0f;
    ++m_uCount;
}

void MiniEmitter::Update(uint32_t clock)
{
    if (IsInert()) return;
    const float t = static_cast<float>(clock) / 1000.0f;
    const float dt = t - m_fLastTime > 0.0f ? t - m_fLastTime : 0.0f;
    m_fLastTime = t;
    const float surface = GetMiniEmitterSurface();
    const XMath::XVector3f eye = GetMiniEmitterEye();

    const float f = std::fmin(kWindSmoothing * dt, 1.0f);
    s_fWind = f * MatchLink::GetWind() + (1.0f - f) * s_fWind;

    // An interval of 0 or less would never use the time up.
    if (m_fInterval > 0.0f) {
        m_fEmitTime += dt;
        while (m_fEmitTime > m_fInterval) {
            if (m_uCount >= kMaxParticles) {
                // Full: the time left emits nothing, so its whole intervals go at once (one at
                // a time, an interval too short to move the time would never use it up).
                const float rest = std::fmod(m_fEmitTime, m_fInterval);
                m_fEmitTime = rest > 0.0f ? rest : m_fInterval;
                break;
            }
            Emit();
            m_fEmitTime -= m_fInterval;
        }
    }

    XMath::XCoord3f* positions = m_pSpriteSet->GetPositionArray();
    float* rotations = m_pSpriteSet->GetRotationArray();
    XMath::XVector2f* sizes = m_pSpriteSet->GetSizeArray();
    XMath::XColor4ub* colours = m_pSpriteSet->GetColorArray();
    uint8_t* enable = m_pSpriteSet->GetEnableArray();
    if (!positions || !rotations || !sizes || !colours || !enable) return;
    for (uint32_t i = 0; i < kMaxParticles; ++i) enable[i] = 0;

    const float drift = s_fWind * m_fWindFactor * kWindShare;
    uint32_t i = 0;
    while (i < m_uCount) {
        Particle& p = m_pParticles[i];
        p.vx += dt * p.ax;
        p.vy += dt * p.ay - dt * m_fGravity;
        p.x += dt * p.vx + drift;
        p.y += dt * p.vy;
        const float left = kViewLeft + p.z * (eye.x - kViewLeft) / eye.z;
        const float right = kViewRight + p.z * (eye.x - kViewRight) / eye.z;
        if (p.vx < 0.0f && p.x < left)
            p.x = right;
        else if (p.vx > 0.0f && p.x > right)
            p.x = left;
        p.fRotation -= dt * p.fSpin;
        if (p.fRotation < 0.0f) p.fRotation = TurnBackIntoRange(p.fRotation);
        p.fSize += dt * m_fGrowth;
        const float travel = std::fabs(p.vy) * dt;
        p.fColourBlend = std::fmin(1.0f, p.fColourBlend + travel * m_fColourRate);
        p.fAlphaBlend += travel * m_fAlphaRate;

        const bool dead = p.fAlphaBlend > 1.0f ||
                          (p.vy < 0.0f && p.y < surface + p.z * (eye.y - surface) / eye.z) ||
                          (p.vy > 0.0f && p.y > m_fTopY) || p.x < kFarLeft || p.x > kFarRight;
        if (dead) {
            p = m_pParticles[--m_uCount];
            continue;
        }
        enable[i] = 1;
        positions[i] = {p.x, p.y, p.z};
        rotations[i] = p.fRotation;
        sizes[i] = {p.fSize, p.fSize};
        const float cb = p.fColourBlend, ab = p.fAlphaBlend;
        colours[i] = {Blend(m_uColourStart.r, m_uColourEnd.r, cb), Blend(m_uColourStart.g, m_uColourEnd.g, cb),
                      Blend(m_uColourStart.b, m_uColourEnd.b, cb), Blend(m_uColourStart.a, m_uColourEnd.a, ab)};
        ++i;
    }
}
