// The display as the GL back end sees it. On the device the GL view belongs to the
// application shell, so the screen answers fixed values: 640 x 480, no display modes.
#pragma once
#include "src/XSOGLES/IXRenderTarget.h"
#include "src/core/object/QimClass.h"

QIM_DECLARE_GUID(IID_IXOglScreen);
QIM_DECLARE_GUID(CLSID_XOglScreen);

// An output device of a screen: its type (2: a display the renderer draws on) and its
// activation.
struct IXOutputDevice : IUnknown {
    virtual uint32_t GetType() = 0;
    virtual HRESULT Activate() = 0;

protected:
    ~IXOutputDevice() = default;
};

struct IXOglScreen : IXScreen {
    virtual QimClass* GetClass() = 0;
    // The screen's output devices (no references added) and their number.
    virtual IXOutputDevice* const* GetDeviceList(uint32_t* pCount) = 0;
    // Brings back the display mode in force before a mode change.
    virtual HRESULT RestoreMode() = 0;

protected:
    ~IXOglScreen() = default;
};

class XOglScreen : public QimObject<IXOglScreen, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XOglScreen)
public:
    static constexpr uint32_t kWidth = 640;
    static constexpr uint32_t kHeight = 480;

    HRESULT GetSize(uint32_t* pWidth, uint32_t* pHeight) override;
    HRESULT GetDisplayModeCount(uint32_t* pCount) override;
    // No output devices and no modes of its own: an empty list, and E_NOTIMPL.
    IXOutputDevice* const* GetDeviceList(uint32_t* pCount) override;
    HRESULT RestoreMode() override { return E_NOTIMPL; }
};
