/*
 * Puts frame-level GL operations behind the render context interface and ties them to one target
 * and one state record. Initialise binds the target, makes the record current through g_pGLState
 * and sets the starting GL state, so it comes before the other calls of a frame. The clear,
 * viewport and matrix methods talk to GL directly and keep no copy, which is why the getters ask
 * GL for its present values.
 */
#include "src/XSOGLES/XOglContext.h"

#include "src/XSOGLES/XglApi.h"

QIM_DEFINE_GUID(IID_IXOglRenderContext, 0x100118C9, 0x4D53, 0x4C5D, 0xB7, 0x9E, 0xE9, 0xA4, 0xD2, 0xDA, 0xAB, 0x93);
QIM_DEFINE_GUID(CLSID_XOglContext, 0xCF28071A, 0x0421, 0x4AA9, 0xB2, 0x92, 0x6C, 0x0C, 0xB8, 0x88, 0xD6, 0x00);

QIM_BEGIN_INTERFACE_MAP(XOglContext)
QIM_INTERFACE_ENTRY(IID_IXOglRenderContext, IXOglRenderContext)
QIM_INTERFACE_ENTRY(IID_IXRenderContext, IXRenderContext)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_CLASS(XOglContext, XOglContext, &CLSID_XOglContext, kClassKindPlain, nullptr)

XOglContext::XOglContext() { XglES::ResetState(&m_state); }

XOglContext::~XOglContext() { ReleaseCurrent(); }

HRESULT XOglContext::AttachTarget(IUnknown* pTarget)
{
    // Each query fills its own local pointer, and a member is replaced only after success, so a
    // refused target leaves the old binding whole.
    if (!pTarget) return E_FAIL;
    QimPtr<IXOglWindow> window;
    if (pTarget->QueryInterface(IID_IXOglWindow, reinterpret_cast<void**>(window.Receive())) == S_OK) {
        m_pWindow = static_cast<QimPtr<IXOglWindow>&&>(window);
        m_bTargetIsSurface = 0;
        return S_OK;
    }
    QimPtr<IXOglRenderSurface> surface;
    if (pTarget->QueryInterface(IID_IXOglRenderSurface, reinterpret_cast<void**>(surface.Receive())) == S_OK) {
        m_pSurface = static_cast<QimPtr<IXOglRenderSurface>&&>(surface);
        m_bTargetIsSurface = 1;
        return S_OK;
    }
    return E_FAIL;
}

HRESULT XOglContext::Initialise(IUnknown* pTarget)
{
    // With a window already bound, pTarget is not looked at and may even be null.
    if (!m_pWindow) {
        HRESULT hr = AttachTarget(pTarget);
        if (hr < 0) return hr;
    }
    g_gl.Enable(xgl::DEPTH_TEST);
    g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT);
    // g_pGLState has to point at this context's record before the XglES layer is used on the next
    // line.
    MakeCurrent();
    XglES::ReadCapabilities();
    g_gl.Disable(xgl::CULL_FACE);
    g_gl.Disable(xgl::STENCIL_TEST);
    g_gl.GetError();  // only clears the error flag
    g_gl.Enable(xgl::DEPTH_TEST);
    g_gl.DepthFunc(xgl::LEQUAL);
    g_gl.Disable(xgl::ALPHA_TEST);
    return S_OK;
}

HRESULT XOglContext::MakeCurrent()
{
    g_pGLState = &m_state;
    return S_OK;
}

HRESULT XOglContext::ReleaseCurrent()
{
    // Only the context's own record is withdrawn. If another context was made current since, its
    // record stays in place.
    if (g_pGLState == &m_state) g_pGLState = nullptr;
    return S_OK;
}

IXRenderTarget* XOglContext::GetTarget()
{
    // The flag decides, not the pointers: binding a surface after a window leaves both pointers
    // set.
    if (m_bTargetIsSurface) return m_pSurface.get();
    return m_pWindow.get();
}

HRESULT XOglContext::Clear(uint32_t flags)
{
    const bool depth = (flags & kClearDepth) != 0;
    // glClear obeys the depth write mask, so a shader that left depth writing off would otherwise
    // keep the old depth values.
    if (depth) g_gl.DepthMask(xgl::TRUE_);
    if (flags & kClearColour) g_gl.Clear(xgl::COLOR_BUFFER_BIT);
    if (depth) g_gl.Clear(xgl::DEPTH_BUFFER_BIT);
    if (flags & kClearStencil) g_gl.Clear(xgl::STENCIL_BUFFER_BIT);
    if (depth) g_gl.DepthMask(xgl::TRUE_);
    return S_OK;
}

HRESULT XOglContext::SetClearColour(const XMath::XColor4f& colour)
{
    g_gl.ClearColor(colour.r, colour.g, colour.b, colour.a);
    return S_OK;
}

HRESULT XOglContext::GetClearColour(XMath::XColor4f* pColour)
{
    if (!pColour) return E_POINTER;
    float rgba[4] = {};
    g_gl.GetFloatv(xgl::COLOR_CLEAR_VALUE, rgba);
    *pColour = XMath::XColor4f{rgba[0], rgba[1], rgba[2], rgba[3]};
    return S_OK;
}

HRESULT XOglContext::SetClearDepth(float depth)
{
    g_gl.ClearDepthf(depth);
    return S_OK;
}

float XOglContext::GetClearDepth()
{
    float depth = 0.0f;
    g_gl.GetFloatv(xgl::DEPTH_CLEAR_VALUE, &depth);
    return depth;
}

HRESULT XOglContext::SetClearStencil(int32_t stencil)
{
    g_gl.ClearStencil(stencil);
    return S_OK;
}

int32_t XOglContext::GetClearStencil()
{
    int32_t stencil = 0;
    g_gl.GetIntegerv(xgl::STENCIL_CLEAR_VALUE, &stencil);
    return stencil;
}

HRESULT XOglContext::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // GL itself refuses negative sizes and only raises its error flag; testing here gives the
    // caller a result.
    if (width < 0 || height < 0) return E_INVALIDARG;
    g_gl.Viewport(x, y, width, height);
    return S_OK;
}

HRESULT XOglContext::GetViewport(int32_t* pX, int32_t* pY, int32_t* pWidth, int32_t* pHeight)
{
    int32_t v[4] = {};
    g_gl.GetIntegerv(xgl::VIEWPORT, v);
    // Each output pointer may be null when the caller does not need that value.
    if (pX) *pX = v[0];
    if (pY) *pY = v[1];
    if (pWidth) *pWidth = v[2];
    if (pHeight) *pHeight = v[3];
    return S_OK;
}

HRESULT XOglContext::SetProjection(const float matrix[16])
{
    if (!matrix) return E_POINTER;
    g_gl.MatrixMode(xgl::PROJECTION);
    g_gl.LoadIdentity();
    // GL multiplies on the right, so the result is rotation times matrix: a vertex is projected
    // first and then turned about the z axis, by g_fScreenRotation degrees.
    g_gl.Rotatef(g_fScreenRotation, 0.0f, 0.0f, 1.0f);
    g_gl.MultMatrixf(matrix);
    // Modelview is left as the current matrix mode. XOglDrawAction::ShapeHandler loads its view
    // matrix without choosing a mode and depends on this.
    g_gl.MatrixMode(xgl::MODELVIEW);
    return S_OK;
}

HRESULT XOglContext::GetProjection(float matrix[16])
{
    if (!matrix) return E_POINTER;
    // This is the matrix GL holds, with the screen rotation from SetProjection already multiplied
    // in.
    g_gl.GetFloatv(xgl::PROJECTION_MATRIX, matrix);
    return S_OK;
}

HRESULT XOglContext::SetModelView(const float matrix[16])
{
    if (!matrix) return E_POINTER;
    g_gl.MatrixMode(xgl::MODELVIEW);
    // GL reads the 16 floats column by column, so the translation sits in elements 12 to 14.
    g_gl.LoadMatrixf(matrix);
    return S_OK;
}

HRESULT XOglContext::GetModelView(float matrix[16])
{
    if (!matrix) return E_POINTER;
    g_gl.GetFloatv(xgl::MODELVIEW_MATRIX, matrix);
    return S_OK;
}
