/*
 * Keeps the window's position and size in 16-bit fields and copies pixels of the framebuffer out
 * through GL. Callers pass 32-bit values, which are range-checked before anything is stored, so a
 * rejected call leaves the old values in place. ReadPixels checks its rectangle against the stored
 * size, so that size has to be set before a read can succeed.
 */
#include "src/XSOGLES/XOglWindow.h"

#include <limits>

#include "src/XSOGLES/XglApi.h"

QIM_DEFINE_GUID(IID_IXOglWindow, 0x8C1742E6, 0xDF08, 0x4377, 0xB8, 0x6D, 0x20, 0xAF, 0xC3, 0xCD, 0xE5, 0x6F);
QIM_DEFINE_GUID(CLSID_XOglWindow, 0x7033D05F, 0x177C, 0x4691, 0xA0, 0xB3, 0x57, 0x8A, 0x7C, 0x44, 0x48, 0xB9);

QIM_BEGIN_INTERFACE_MAP(XOglWindow)
QIM_INTERFACE_ENTRY(IID_IXOglWindow, IXOglWindow)
QIM_INTERFACE_ENTRY(IID_IXWindowSurface, IXWindowSurface)
QIM_INTERFACE_ENTRY(IID_IXRenderTarget, IXRenderTarget)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_CLASS(XOglWindow, XOglWindow, &CLSID_XOglWindow, kClassKindPlain, nullptr)

namespace {

// For uint16_t, 65535 fits while 65536 and -1 do not; the limits are promoted to int, so negatives
// compare correctly.
template <class T>
bool Fits(int32_t v)
{
    return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

}  // namespace

HRESULT XOglWindow::GetSize(uint32_t* pWidth, uint32_t* pHeight)
{
    if (pWidth) *pWidth = m_uWidth;
    if (pHeight) *pHeight = m_uHeight;
    return S_OK;
}

HRESULT XOglWindow::Initialise(IUnknown* pNative, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!Fits<int16_t>(x) || !Fits<int16_t>(y) || !Fits<uint16_t>(width) || !Fits<uint16_t>(height))
        return E_INVALIDARG;
    m_pNative = pNative;
    m_iX = static_cast<int16_t>(x);
    m_iY = static_cast<int16_t>(y);
    m_uWidth = static_cast<uint16_t>(width);
    m_uHeight = static_cast<uint16_t>(height);
    return S_OK;
}

HRESULT XOglWindow::SetSize(int32_t width, int32_t height)
{
    if (!Fits<uint16_t>(width) || !Fits<uint16_t>(height)) return E_INVALIDARG;
    m_uWidth = static_cast<uint16_t>(width);
    m_uHeight = static_cast<uint16_t>(height);
    return S_OK;
}

HRESULT XOglWindow::GetPosition(int32_t* pX, int32_t* pY)
{
    if (pX) *pX = m_iX;
    if (pY) *pY = m_iY;
    return S_OK;
}

HRESULT XOglWindow::SetPosition(int32_t x, int32_t y)
{
    if (!Fits<int16_t>(x) || !Fits<int16_t>(y)) return E_INVALIDARG;
    m_iX = static_cast<int16_t>(x);
    m_iY = static_cast<int16_t>(y);
    return E_FAIL;
}

HRESULT XOglWindow::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* pRgba)
{
    // Subtracting avoids the overflow x + width could have. In a 640-wide window a width of 100
    // allows x up to 540; a width over 640 makes the limit negative and fails.
    if (!pRgba || x < 0 || y < 0 || width <= 0 || height <= 0 || x > m_uWidth - width || y > m_uHeight - height)
        return E_INVALIDARG;
    g_gl.GetError();  // only clears the error flag
    g_gl.ReadPixels(x, y, width, height, xgl::RGBA, xgl::UNSIGNED_BYTE, pRgba);
    return g_gl.GetError() == 0 ? S_OK : E_FAIL;
}
