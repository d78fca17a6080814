// A stream of ambient particles of a theme background (snow, leaves, embers, sparks): at most
// 256 sprites of one sprite set with simple ballistic motion, the match wind, wrapping at the
// view edges for their depth and a colour and alpha fade over their vertical travel.
// Presentation only: the local random generator and the frame clock, in no snapshot.
#pragma once
#include <cstdint>
#include <memory>

#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

class XSpriteSetInstance;

class MiniEmitter {
public:
    static constexpr uint32_t kMaxParticles = 256;

    struct Particle {
        float x, y, z;
        float vx, vy;
        float ax, ay;
        float fRotation, fSpin;
        float fSize;
        float fColourBlend, fAlphaBlend;  // 0 to 1
    };

    MiniEmitter();
    ~MiniEmitter();
    MiniEmitter(const MiniEmitter&) = delete;
    MiniEmitter& operator=(const MiniEmitter&) = delete;

    // Takes the sprite set and the clock. Without the sprite set the emitter stays inert: it
    // neither emits nor moves anything.
    void Init();
    // Init's work once the sprite set is had: 256 hidden sprites of the start size, the empty
    // particle buffer and the clock.
    void Attach(XSpriteSetInstance* pSprites);
    void Update(uint32_t clock);
    // The sprites are drawn by the engine with their scene; nothing to do here.
    void Draw() {}
    void Emit();

    bool IsInert() const { return !m_pParticles; }
    uint32_t GetCount() const { return m_uCount; }
    const Particle& GetParticle(uint32_t i) const { return m_pParticles[i]; }
    Particle& GetParticle(uint32_t i) { return m_pParticles[i]; }
    XSpriteSetInstance* GetSpriteSet() const { return m_pSpriteSet; }

    // The smoothed wind every mini emitter drifts with (0 at program start); tests reset it.
    static float GetSmoothedWind() { return s_fWind; }
    static void ResetWind() { s_fWind = 0.0f; }

    std::unique_ptr<Particle[]> m_pParticles;
    uint32_t m_uCount = 0;
    float m_fEmitTime = 0.0f;  // a creator may preset it for a first burst
    float m_fLastTime = 0.0f;
    XString m_strSpriteSet;
    float m_fSpeed = 0.0f;
    float m_fAccelMin = 0.0f, m_fAccelMax = 0.0f;
    float m_fInterval = 0.1f;
    float m_fSize = 2.0f;
    uint32_t m_uScene = 2;
    float m_fZMin = 0.0f, m_fZMax = 0.0f;
    float m_fXMin = 0.0f, m_fXMax = 640.0f;
    float m_fSpawnY = 0.0f;  // 0 or less: on the water line
    float m_fTopY = 600.0f;
    float m_fSpread = 0.0f;
    float m_fSpinMin = 0.0f, m_fSpinMax = 0.0f;
    float m_fColourRate = 0.0f;
    float m_fAlphaRate = 0.0f;
    XMath::XColor4ub m_uColourStart = {255, 255, 255, 255};
    XMath::XColor4ub m_uColourEnd = {255, 255, 255, 255};
    float m_fGravity = 0.0f;
    float m_fGrowth = 0.0f;
    float m_fWindFactor = 0.0f;
    QimPtr<XSpriteSetInstance> m_pSpriteSet;

private:
    static inline float s_fWind = 0.0f;
};

// The eye of the match camera (x, y, distance), or the far zoom eye without one.
XMath::XVector3f GetMiniEmitterEye();
// The height of the liquid line the particles die at: 4 above the water level, 100 lower in a
// lava theme.
float GetMiniEmitterSurface();
