/*
 * Records the screen, pixel format and size that describe an off-screen drawable; Initialise sets
 * them together, the getters report them, and no GL call is made here.
 */
#include "src/XSOGLES/XOglRenderSurface.h"

QIM_DEFINE_GUID(IID_IXOglRenderSurface, 0xDD3397A0, 0xB059, 0x4574, 0xB9, 0xFF, 0xC5, 0x2A, 0x70, 0xAE, 0xE9, 0xC1);
QIM_DEFINE_GUID(IID_IXOglPixelFormat, 0x0BB3C0FE, 0x9839, 0x42DB, 0x98, 0x19, 0xA3, 0x96, 0x06, 0xB0, 0xBE, 0x57);
QIM_DEFINE_GUID(CLSID_XOglRenderSurface, 0x1B5F1DB9, 0x7BB0, 0x4826, 0x8E, 0x1F, 0x48, 0xF8, 0x91, 0x26, 0xC3, 0xCC);

QIM_BEGIN_INTERFACE_MAP(XOglRenderSurface)
QIM_INTERFACE_ENTRY(IID_IXOglRenderSurface, IXOglRenderSurface)
QIM_INTERFACE_ENTRY(IID_IXRenderSurface, IXRenderSurface)
QIM_INTERFACE_ENTRY(IID_IXRenderTarget, IXRenderTarget)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_CLASS(XOglRenderSurface, XOglRenderSurface, &CLSID_XOglRenderSurface, kClassKindPlain, nullptr)

HRESULT XOglRenderSurface::GetSize(uint32_t* pWidth, uint32_t* pHeight)
{
    // Either pointer may be null to skip that dimension; before a successful Initialise both read
    // 0.
    if (pWidth) *pWidth = m_uWidth;
    if (pHeight) *pHeight = m_uHeight;
    return S_OK;
}

HRESULT XOglRenderSurface::Initialise(IUnknown* pScreen, uint32_t width, uint32_t height, IUnknown* pPixelFormat)
{
    // Both queries fill locals first, so if the second fails, a surface that was already set up
    // keeps its old screen, format and size.
    QimPtr<IXOglScreen> screen;
    if (pScreen) {
        HRESULT hr = pScreen->QueryInterface(IID_IXOglScreen, reinterpret_cast<void**>(screen.Receive()));
        if (hr < 0) return hr;
    }
    QimPtr<IXOglPixelFormat> format;
    if (pPixelFormat) {
        HRESULT hr = pPixelFormat->QueryInterface(IID_IXOglPixelFormat, reinterpret_cast<void**>(format.Receive()));
        if (hr < 0) return hr;
    }
    // Nothing below can fail. A null argument leaves its local empty, so it replaces any earlier
    // screen or format with null.
    m_pScreen = static_cast<QimPtr<IXOglScreen>&&>(screen);
    m_pPixelFormat = static_cast<QimPtr<IXOglPixelFormat>&&>(format);
    m_uWidth = width;
    m_uHeight = height;
    return S_OK;
}
