// The render context of the GL back end: bound to one render target (a window or an
// off-screen surface), owns the GL state cache record and offers the frame-level GL
// operations: start-up state, clears, viewport and matrices. The platform has created the
// GL context and made it current on the rendering thread before any of these run.
#pragma once
#include "src/XSOGLES/IXRenderTarget.h"
#include "src/XSOGLES/XOglRenderSurface.h"
#include "src/XSOGLES/XOglWindow.h"
#include "src/XSOGLES/XglES.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/XViewGlobals.h"

QIM_DECLARE_GUID(IID_IXOglRenderContext);
QIM_DECLARE_GUID(CLSID_XOglContext);

struct IXOglRenderContext : IXRenderContext {
    virtual QimClass* GetClass() = 0;
    // The context's state cache record.
    virtual XglESState* GetState() = 0;
    // Two words describing the context for the application; the GL context has none (0).
    virtual uint32_t GetContextInfo1() = 0;
    virtual uint32_t GetContextInfo2() = 0;

protected:
    ~IXOglRenderContext() = default;
};

class XOglContext : public QimObject<IXOglRenderContext, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XOglContext)
public:
    XOglContext();
    // A context that ends while current leaves no current record behind.
    ~XOglContext();

    HRESULT Initialise(IUnknown* pTarget) override;
    HRESULT MakeCurrent() override;
    HRESULT ReleaseCurrent() override;
    IXRenderTarget* GetTarget() override;
    HRESULT BeginFrame() override { return S_OK; }
    HRESULT EndFrame() override { return S_OK; }
    HRESULT Clear(uint32_t flags) override;
    HRESULT SetClearColour(const XMath::XColor4f& colour) override;
    HRESULT GetClearColour(XMath::XColor4f* pColour) override;
    HRESULT SetClearDepth(float depth) override;
    float GetClearDepth() override;
    HRESULT SetClearStencil(int32_t stencil) override;
    int32_t GetClearStencil() override;
    HRESULT SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    HRESULT GetViewport(int32_t* pX, int32_t* pY, int32_t* pWidth, int32_t* pHeight) override;
    HRESULT SetProjection(const float matrix[16]) override;
    HRESULT GetProjection(float matrix[16]) override;
    HRESULT SetModelView(const float matrix[16]) override;
    HRESULT GetModelView(float matrix[16]) override;
    XglESState* GetState() override { return &m_state; }
    uint32_t GetContextInfo1() override { return 0; }
    uint32_t GetContextInfo2() override { return 0; }

    // Binds a window (the flag cleared) or else a render surface (the flag set); E_FAIL for
    // anything else, with the binding unchanged.
    HRESULT AttachTarget(IUnknown* pTarget);

private:
    QimPtr<IXOglWindow> m_pWindow;
    QimPtr<IXOglRenderSurface> m_pSurface;
    XglESState m_state{};
    uint8_t m_bTargetIsSurface = 0;
};
