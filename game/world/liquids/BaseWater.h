// The sea of the water themes: a textured body from the bottom of the world up to the water
// level, under a band a few units high whose lower edge waves in a wind-driven swell. The wave
// state is shared by every water surface and lasts from one match to the next. Presentation
// only: it runs on the frame clock and is in no snapshot.
#pragma once
#include <cstdint>

#include "game/world/liquids/CustomDraw.h"
#include "src/core/math/XMathVectors.h"
#include "src/scene/geometry/XGeoSet.h"

class XCustomDraw;
struct IXResourceInstance;

QIM_DECLARE_GUID(CLSID_BaseWater);

// The coordinate and texture-coordinate arrays of a strip, writable for a vertex count; writing
// marks them changed, so the renderer sends them again.
struct StripVertices {
    XMath::XCoord3f* pPositions;
    XMath::XCoord2f* pTexCoords;

    // Null arrays when the strip lacks its sets or memory runs out.
    static StripVertices Open(XGeoSet* pStrip, uint32_t count);
    bool IsOpen() const { return pPositions && pTexCoords; }
    void Set(uint32_t i, float x, float y, float u, float v) const
    {
        pPositions[i] = {x, y, 0.0f};
        pTexCoords[i] = {u, v};
    }
};

class BaseWater : public CustomDraw {
    QIM_DECLARE_CLASS(BaseWater)
public:
    static constexpr uint32_t kColumns = 64;
    static constexpr uint32_t kBodyVertices = 12;
    static constexpr uint32_t kSurfaceVertices = 130;
    // Columns by which the second surface band's wave tables are shifted.
    static constexpr uint32_t kSecondBandShift = 2;
    static constexpr float kLeft = -100.0f;
    static constexpr float kRight = 740.0f;

    // The process-wide swell.
    struct WaveState {
        float fSmoothedWind;
        float fNoiseScroll;
        float fPhase1;
        float fPhase2;
        float fPreviousTime;  // seconds
    };

    BaseWater();
    ~BaseWater();

    static BaseWater* GetInstance() { return s_pInstance; }
    static WaveState& Waves() { return s_waves; }
    // Back to the state at program start (tests).
    static void ResetWaves() { s_waves = {}; }

    void Init() override;
    void Shutdown() override;
    uint32_t FrameUpdate(uint32_t clock) override;
    void PostRestore() override { BuildBodyStrip(); }
    // The front (user id 0) or the back.
    void Draw(XActionBase* pAction, XCustomDraw* pNode) override;
    virtual void UpdateDecor(float) {}
    virtual void DrawFront(XActionBase*, XCustomDraw*) {}
    virtual void DrawBack(XActionBase*, XCustomDraw*) {}
    virtual void CreateResources() {}

    void SimulateWaves(float dt);
    // For the current water level; the water manager calls it on every tick the level rises.
    void BuildBodyStrip();
    // Both bands where the surface has two.
    void BuildSurfaceStrip();
    static float GetCameraMargin() { return 100.0f; }

    const float* GetWaveHeights() const { return m_afWaveHeight; }
    const float* GetWaveShifts() const { return m_afWaveShift; }
    XTriangleStripSet* GetBodyStrip() const { return m_pBodyStrip; }
    XTriangleStripSet* GetSurfaceStrip(uint32_t i) const { return i < 2 ? m_apSurfaceStrip[i].get() : nullptr; }
    XCustomDraw* GetDrawNode() const { return m_pDrawNode; }
    uint32_t GetFrameClock() const { return m_uFrameClock; }

protected:
    QimPtr<IXResourceInstance> m_pDrawInstance;
    uint32_t m_uFrameClock = 0;
    QimPtr<XCustomDraw> m_pDrawNode;
    float m_afWaveHeight[kColumns];
    float m_afWaveShift[kColumns];
    QimPtr<XTriangleStripSet> m_pBodyStrip;
    QimPtr<XTriangleStripSet> m_apSurfaceStrip[2];

private:
    static inline BaseWater* s_pInstance = nullptr;
    static inline WaveState s_waves = {};
};

// t - previous, never negative; the clock becomes the previous time.
float AdvanceFrameClock(float* pPrevious, uint32_t clockMs);
// Into [0, 2 pi] by whole turns.
float WrapPhase(float phase);
