// The on-screen drawable of the GL back end. The GL view and its framebuffer belong to the
// platform, so the window only carries the platform's object, its position and its size.
#pragma once
#include "src/XSOGLES/IXRenderTarget.h"
#include "src/core/object/QimClass.h"

QIM_DECLARE_GUID(IID_IXOglWindow);
QIM_DECLARE_GUID(CLSID_XOglWindow);

struct IXOglWindow : IXWindowSurface {
    virtual QimClass* GetClass() = 0;
    // Copies a rectangle of the last frame as rows of R, G, B, A bytes, bottom row first, into
    // width x 4 bytes per row. E_INVALIDARG (nothing written) for a rectangle that is empty or
    // does not lie inside the window; E_FAIL when GL reports an error.
    virtual HRESULT ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* pRgba) = 0;

protected:
    ~IXOglWindow() = default;
};

class XOglWindow : public QimObject<IXOglWindow, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XOglWindow)
public:
    HRESULT GetSize(uint32_t* pWidth, uint32_t* pHeight) override;
    IUnknown* GetNativeObject() override { return m_pNative; }
    HRESULT Initialise(IUnknown* pNative, int32_t x, int32_t y, int32_t width, int32_t height) override;
    HRESULT SetSize(int32_t width, int32_t height) override;
    HRESULT GetPosition(int32_t* pX, int32_t* pY) override;
    HRESULT SetPosition(int32_t x, int32_t y) override;
    HRESULT Present() override { return S_OK; }
    HRESULT ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* pRgba) override;

private:
    QimPtr<IUnknown> m_pNative;
    int16_t m_iX = 0;
    int16_t m_iY = 0;
    uint16_t m_uWidth = 0;
    uint16_t m_uHeight = 0;
};
