// Device classes that record what the render manager asks of them, in one trace, and a
// graphical resource manager with hand-set layers. The manager makes them by class id.
#pragma once
#include <string>
#include <vector>

#include "src/XSOGLES/XOglContext.h"
#include "src/XSOGLES/XOglScreen.h"
#include "src/XSOGLES/XOglWindow.h"
#include "src/app/resources/XGraphBasedInstance.h"
#include "src/render/XRenderManager.h"
#include "src/scene/actions/XDrawAction.h"

QIM_DECLARE_GUID(CLSID_RecordingScreen);
QIM_DECLARE_GUID(CLSID_RecordingWindow);
QIM_DECLARE_GUID(CLSID_RecordingContext);
QIM_DECLARE_GUID(CLSID_RecordingDrawAction);
QIM_DECLARE_GUID(CLSID_RecordingDeviceListener);

// Every recorded call, each followed by one space.
std::string& DeviceTrace();
extern const XRenderDeviceClasses kRecordingDevices;

// Offers two output devices, of types 1 and 2; each records its activation.
class RecordingScreen : public QimObject<IXOglScreen, QIM::OnHeap> {
    QIM_DECLARE_CLASS(RecordingScreen)
public:
    HRESULT GetSize(uint32_t* pWidth, uint32_t* pHeight) override;
    HRESULT GetDisplayModeCount(uint32_t* pCount) override;
    IXOutputDevice* const* GetDeviceList(uint32_t* pCount) override;
    HRESULT RestoreMode() override;
};

class RecordingWindow : public QimObject<IXOglWindow, QIM::OnHeap> {
    QIM_DECLARE_CLASS(RecordingWindow)
public:
    HRESULT GetSize(uint32_t* pWidth, uint32_t* pHeight) override;
    IUnknown* GetNativeObject() override { return nullptr; }
    HRESULT Initialise(IUnknown* pNative, int32_t x, int32_t y, int32_t width, int32_t height) override;
    HRESULT SetSize(int32_t width, int32_t height) override;
    HRESULT GetPosition(int32_t* pX, int32_t* pY) override;
    HRESULT SetPosition(int32_t x, int32_t y) override;
    // Records whether the engine lock is free at the time.
    HRESULT Present() override;
    // Pixel (x, y) is (x, y, x + y, 255) unless the read is set to fail.
    HRESULT ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* pRgba) override;

    static inline HRESULT s_readResult = S_OK;

private:
    int32_t m_iWidth = 0, m_iHeight = 0;
};

class RecordingContext : public QimObject<IXOglRenderContext, QIM::OnHeap> {
    QIM_DECLARE_CLASS(RecordingContext)
public:
    HRESULT Initialise(IUnknown* pTarget) override;
    HRESULT MakeCurrent() override;
    HRESULT ReleaseCurrent() override { return S_OK; }
    IXRenderTarget* GetTarget() override { return nullptr; }
    HRESULT BeginFrame() override;
    HRESULT EndFrame() override;
    HRESULT Clear(uint32_t flags) override;
    HRESULT SetClearColour(const XMath::XColor4f& colour) override;
    HRESULT GetClearColour(XMath::XColor4f* pColour) override;
    HRESULT SetClearDepth(float depth) override;
    float GetClearDepth() override { return 1.0f; }
    HRESULT SetClearStencil(int32_t) override { return S_OK; }
    int32_t GetClearStencil() override { return 0; }
    HRESULT SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    HRESULT GetViewport(int32_t* pX, int32_t* pY, int32_t* pWidth, int32_t* pHeight) override;
    // Records the matrix's first element.
    HRESULT SetProjection(const float matrix[16]) override;
    HRESULT GetProjection(float*) override { return S_OK; }
    HRESULT SetModelView(const float*) override { return S_OK; }
    HRESULT GetModelView(float*) override { return S_OK; }
    XglESState* GetState() override { return &m_state; }
    uint32_t GetContextInfo1() override { return 0x11; }
    uint32_t GetContextInfo2() override { return 0x22; }

private:
    XglESState m_state{};
    int32_t m_viewport[4] = {};
};

// Records each Apply with the view matrix's first element; applied to a shape of screen text,
// also each line as Text(text@x,y size s rgba r,g,b,a) with the colour in hundredths.
class RecordingDrawAction
    : public IXDrawActionImpl<IXDrawAction, IXOglRenderContext, &IID_IXOglRenderContext> {
    QIM_DECLARE_CLASS(RecordingDrawAction)
public:
    RecordingDrawAction() { AttachStateManager(this); }
    HRESULT Apply(XContainer* pNode) override;
};

// Records each call with the screen size and the mode-changed byte it is given.
class RecordingDeviceListener : public QimObject<IXDeviceListener, QIM::OnHeap> {
    QIM_DECLARE_CLASS(RecordingDeviceListener)
public:
    void BeforeReset(const XScreenSettings* pSettings) override;
    void Released() override;
    // Also records whether the manager has its device objects again.
    void AfterReset(const XScreenSettings* pSettings) override;
};

// An updatable resource instance that records the seconds of each update.
class RecordingInstance : public XGraphBasedInstance {
public:
    uint32_t GetKind() override { return kResourceNull; }
    const char* GetClassName() override { return "RecordingInstance"; }
    HRESULT Update(float seconds) override
    {
        updates.push_back(seconds);
        return S_OK;
    }
    uint8_t GetSectionId() override { return 0; }

    std::vector<float> updates;

protected:
    HRESULT Recycle() override { return S_OK; }
};

void QueueRecordingDeviceClasses();
