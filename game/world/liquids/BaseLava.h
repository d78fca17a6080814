// The lava of the themes whose record has the lava flag: a slowly scrolling, gently waving body
// from the bottom of the world up to the water level (it rises as the water does) and a wavy
// band on top. It ignores the wind. Presentation only, on the frame clock.
#pragma once
#include <cstdint>

#include "game/world/liquids/CustomDraw.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/shading/XShader.h"

class XCustomDraw;
struct IXResourceInstance;

QIM_DECLARE_GUID(CLSID_BaseLava);
QIM_DECLARE_GUID(CLSID_PCLava);

class BaseLava : public CustomDraw {
    QIM_DECLARE_CLASS(BaseLava)
public:
    static constexpr uint32_t kColumns = 256;
    static constexpr uint32_t kBands = 8;
    static constexpr uint32_t kBandVertices = 66;
    static constexpr uint32_t kBodyVertices = kBands * kBandVertices;  // 528
    static constexpr uint32_t kSurfaceVertices = 514;

    // The process-wide flow, apart from the water's.
    struct FlowState {
        float fNoiseScroll;
        float fPhase;
        float fPreviousTime;  // seconds
    };

    BaseLava();
    ~BaseLava();

    static BaseLava* GetInstance() { return s_pInstance; }
    static FlowState& Flow() { return s_flow; }
    // Back to the state at program start (tests).
    static void ResetFlow() { s_flow = {}; }

    void Init() override;
    void Shutdown() override;
    uint32_t FrameUpdate(uint32_t clock) override;
    virtual void CreateResources() {}

    void SimulateWaves(float dt);
    void BuildSurfaceStrip();
    void BuildBodyStrip();
    static float GetCameraMargin() { return 100.0f; }

    float GetScroll() const { return m_fScroll; }
    const float* GetWaveHeights() const { return m_afWaveHeight; }
    XTriangleStripSet* GetBodyStrip() const { return m_pBodyStrip; }
    XTriangleStripSet* GetSurfaceStrip() const { return m_pSurfaceStrip; }
    XCustomDraw* GetDrawNode() const { return m_pDrawNode; }

protected:
    QimPtr<IXResourceInstance> m_pDrawInstance;
    QimPtr<XCustomDraw> m_pDrawNode;
    float m_afWaveHeight[kColumns];
    float m_afWaveShift[kColumns];
    QimPtr<XTriangleStripSet> m_pBodyStrip;
    QimPtr<XTriangleStripSet> m_pSurfaceStrip;
    float m_fScroll = 0.0f;

private:
    static inline BaseLava* s_pInstance = nullptr;
    static inline FlowState s_flow = {};
};

class PCLava : public BaseLava {
    QIM_DECLARE_CLASS(PCLava)
public:
    void CreateResources() override;
    // Nothing while IsHeldBack.
    void Draw(XActionBase* pAction, XCustomDraw* pNode) override;
    // While a random landscape is still being made on a hi-fi device (one whose landscape
    // shows up only when it is complete). An idle generator holds nothing back: a level
    // picture's match never runs it.
    static bool IsHeldBack();

    XSimpleShader* GetBaseShader() const { return m_pBaseShader; }
    XSimpleShader* GetGradientShader() const { return m_pGradientShader; }

private:
    QimPtr<XSimpleShader> m_pBaseShader;
    QimPtr<XSimpleShader> m_pGradientShader;
};
