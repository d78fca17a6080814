// The render layer's view of where drawing goes, whatever the graphics back end: the display,
// render targets (an on-screen window or an off-screen surface) and the render context bound
// to one of them.
#pragma once
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimObject.h"

QIM_DECLARE_GUID(IID_IXRenderTarget);
QIM_DECLARE_GUID(IID_IXScreen);
QIM_DECLARE_GUID(IID_IXWindowSurface);
QIM_DECLARE_GUID(IID_IXRenderSurface);
QIM_DECLARE_GUID(IID_IXRenderContext);

// The display.
struct IXScreen : IUnknown {
    // Either output may be null.
    virtual HRESULT GetSize(uint32_t* pWidth, uint32_t* pHeight) = 0;
    // The number of display modes the screen offers.
    virtual HRESULT GetDisplayModeCount(uint32_t* pCount) = 0;

protected:
    ~IXScreen() = default;
};

// Anything a render context can draw into.
struct IXRenderTarget : IUnknown {
    // Either output may be null.
    virtual HRESULT GetSize(uint32_t* pWidth, uint32_t* pHeight) = 0;

protected:
    ~IXRenderTarget() = default;
};

// The on-screen drawable. Position and size are 16-bit values: x and y signed, width and
// height unsigned; values outside those ranges are refused with E_INVALIDARG.
struct IXWindowSurface : IXRenderTarget {
    // The platform's object behind the window (no reference added), or null.
    virtual IUnknown* GetNativeObject() = 0;
    virtual HRESULT Initialise(IUnknown* pNative, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual HRESULT SetSize(int32_t width, int32_t height) = 0;
    // Either output may be null.
    virtual HRESULT GetPosition(int32_t* pX, int32_t* pY) = 0;
    // The window cannot be moved: the position is stored and E_FAIL reported.
    virtual HRESULT SetPosition(int32_t x, int32_t y) = 0;
    // Shows the frame drawn; called after each frame.
    virtual HRESULT Present() = 0;

protected:
    ~IXWindowSurface() = default;
};

// An off-screen drawable.
struct IXRenderSurface : IXRenderTarget {
    // The screen it belongs to (no reference added), or null.
    virtual IXScreen* GetScreen() = 0;
    // The screen must be a screen of the same back end and the pixel format one of its pixel
    // formats when given (else E_NOINTERFACE, nothing changed); either may be null.
    virtual HRESULT Initialise(IUnknown* pScreen, uint32_t width, uint32_t height, IUnknown* pPixelFormat) = 0;

protected:
    ~IXRenderSurface() = default;
};

// Bits of IXRenderContext::Clear.
constexpr uint32_t kClearColour = 0x1;
constexpr uint32_t kClearDepth = 0x2;
constexpr uint32_t kClearStencil = 0x4;

// The frame-level operations of a graphics back end, bound to one render target. Matrices are
// 16 floats in GL's column-major order.
struct IXRenderContext : IUnknown {
    // Binds the target when no window is bound yet (E_FAIL, with nothing drawn, for an object
    // that is no render target of this back end), then sets the start-up state.
    virtual HRESULT Initialise(IUnknown* pTarget) = 0;
    virtual HRESULT MakeCurrent() = 0;
    virtual HRESULT ReleaseCurrent() = 0;
    // The bound target (no reference added), or null.
    virtual IXRenderTarget* GetTarget() = 0;
    virtual HRESULT BeginFrame() = 0;
    virtual HRESULT EndFrame() = 0;
    // kClearColour | kClearDepth | kClearStencil
    virtual HRESULT Clear(uint32_t flags) = 0;
    virtual HRESULT SetClearColour(const XMath::XColor4f& colour) = 0;
    virtual HRESULT GetClearColour(XMath::XColor4f* pColour) = 0;
    virtual HRESULT SetClearDepth(float depth) = 0;
    virtual float GetClearDepth() = 0;
    virtual HRESULT SetClearStencil(int32_t stencil) = 0;
    virtual int32_t GetClearStencil() = 0;
    virtual HRESULT SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Any output may be null.
    virtual HRESULT GetViewport(int32_t* pX, int32_t* pY, int32_t* pWidth, int32_t* pHeight) = 0;
    virtual HRESULT SetProjection(const float matrix[16]) = 0;
    virtual HRESULT GetProjection(float matrix[16]) = 0;
    virtual HRESULT SetModelView(const float matrix[16]) = 0;
    virtual HRESULT GetModelView(float matrix[16]) = 0;

protected:
    ~IXRenderContext() = default;
};
