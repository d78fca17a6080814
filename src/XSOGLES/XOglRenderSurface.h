// An off-screen drawable of the GL back end: the screen it belongs to, its pixel format and
// its size. Nothing in the engine draws into one yet; code that wants an off-screen target
// makes one.
#pragma once
#include "src/XSOGLES/IXRenderTarget.h"
#include "src/XSOGLES/XOglScreen.h"
#include "src/core/object/QimClass.h"

QIM_DECLARE_GUID(IID_IXOglRenderSurface);
QIM_DECLARE_GUID(IID_IXOglPixelFormat);
QIM_DECLARE_GUID(CLSID_XOglRenderSurface);

// A pixel format of the GL back end (no class offers one yet).
struct IXOglPixelFormat : IUnknown {
protected:
    ~IXOglPixelFormat() = default;
};

struct IXOglRenderSurface : IXRenderSurface {
    virtual QimClass* GetClass() = 0;
    // The pixel format (no reference added), or null.
    virtual IXOglPixelFormat* GetPixelFormat() = 0;

protected:
    ~IXOglRenderSurface() = default;
};

class XOglRenderSurface : public QimObject<IXOglRenderSurface, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XOglRenderSurface)
public:
    HRESULT GetSize(uint32_t* pWidth, uint32_t* pHeight) override;
    IXScreen* GetScreen() override { return m_pScreen.get(); }
    HRESULT Initialise(IUnknown* pScreen, uint32_t width, uint32_t height, IUnknown* pPixelFormat) override;
    IXOglPixelFormat* GetPixelFormat() override { return m_pPixelFormat; }

private:
    QimPtr<IXOglScreen> m_pScreen;
    QimPtr<IXOglPixelFormat> m_pPixelFormat;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
};
