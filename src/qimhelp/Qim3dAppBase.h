// The 3-D application: the render manager and its camera, the frame's two halves with their
// clamped, scaled time step, the frame loop and its frame-rate line.
#pragma once
#include "src/core/text/XNullStream.h"
#include "src/core/text/XTextStream.h"
#include "src/qimhelp/QimAppBase.h"
#include "src/render/XRenderManager.h"
#include "src/scene/XCamera.h"

namespace QimHelp {

// Run flag bits.
constexpr uint8_t kAppRunning = 0x01;
// Display flag bits.
constexpr uint8_t kDisplayFullScreen = 0x01;
constexpr uint8_t kDisplayEvent513 = 0x02;
constexpr uint8_t kDisplayBit2 = 0x04;
constexpr uint8_t kDisplayApplied = 0x08;
constexpr uint8_t kDisplayChanged = 0x10;
constexpr uint8_t kDisplayVSync = 0x40;
// Application flag bits.
constexpr uint8_t kAppFrameUpdates = 0x02;
constexpr uint8_t kAppOwnsFrameRateText = 0x10;

// Longest frame a step covers.
constexpr uint32_t kMaxFrameStepMs = 150;

class Qim3dAppBase : public QimAppBase {
    QIM_DECLARE_CLASS(Qim3dAppBase)
public:
    Qim3dAppBase();
    ~Qim3dAppBase() override;

    // 256 and 512 end the run (0); 259 and 260 go to their hooks, 513 marks the display
    // (1); any other id gives 1.
    uint32_t HandleEvent(const XAppEvent* pEvent) override;
    float SetTimeScale(float scale) override;
    HRESULT Quit() override;

    // Frames until the running bit is cleared, each measured on the frame-rate clock.
    void Run() override;
    // The render manager (its settings from the application's) and the camera.
    HRESULT Startup(uint32_t mode) override;
    HRESULT Shutdown() override;

    virtual HRESULT OnFrameUpdated() { return S_OK; }
    virtual void OnRunBegin() {}
    virtual void Frame(uint32_t ms);
    virtual void Update(uint32_t) {}
    virtual uint32_t OnEvent259(const XAppEvent*) { return 1; }
    virtual uint32_t OnEvent260(const XAppEvent*) { return 1; }

    // The logic half of a frame: the step goes to Update, then pending display settings are
    // handed to the render manager.
    void FrameUpdate(uint32_t ms);
    // The drawing half: one render-manager frame with the step.
    void FrameRender(uint32_t ms);
    // min(ms, 150) x time scale, truncated, at least 1; 0 while the task manager is paused.
    uint32_t ComputeStep(uint32_t ms) const;

    IXRenderManager* GetRenderManager() const { return m_pRenderManager; }
    IXCamera* GetCamera() const { return m_pCamera; }
    uint32_t GetFrameCount() const { return m_uFrameCount; }
    uint8_t GetRunFlags() const { return m_uRunFlags; }
    uint8_t GetDisplayFlags() const { return m_uDisplayFlags; }
    void SetDisplayFlags(uint8_t flags) { m_uDisplayFlags = flags; }
    uint32_t GetWidth() const { return m_uWidth; }
    uint32_t GetHeight() const { return m_uHeight; }
    void SetSize(uint32_t width, uint32_t height)
    {
        m_uWidth = width;
        m_uHeight = height;
    }
    uint8_t GetRefreshRate() const { return m_uRefreshRate[0]; }
    // The screen settings the render manager is started with.
    XScreenSettings GetDisplaySettings() const;
    // The frame-rate line goes here; its stream discards it.
    XTextStream& GetFrameRateText() { return m_frameRateText; }

protected:
    float m_fTimeScale = 1.0f;
    uint8_t m_uRunFlags = kAppRunning;
    // Handed to the render manager's option setters, which this render manager does not have.
    uint8_t m_RenderOptions[7] = {};
    uint32_t m_uWidth = 1024;
    uint32_t m_uHeight = 768;
    // Passed on in the display settings; the bases never set them.
    uint32_t m_auDisplayWords[2] = {};
    uint8_t m_uDisplayFlags = kDisplayFullScreen;
    uint8_t m_uColourBits = 24;
    uint8_t m_uDepthBits = 32;
    uint8_t m_uRefreshRate[2] = {60, 60};
    QimPtr<IXCamera> m_pCamera;
    uint32_t m_uUpdateSeconds = 0;
    QimPtr<IXRenderManager> m_pRenderManager;
    QimPtr<XNullStream> m_pNullStream;
    uint8_t m_uAppFlags = kAppFrameUpdates | kAppOwnsFrameRateText;
    uint32_t m_uFrameCount = 0;
    XTextStream m_frameRateText;
};

}  // namespace QimHelp
