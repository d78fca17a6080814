// The display as the GL back end sees it. On the device the GL view belongs to the
// application shell, so the screen answers fixed values: 640 x 480, no display modes.
#pragma once
#include "IXRenderTarget.h"
#include "QimClass.h"

QIM_DECLARE_GUID(IID_IXOglScreen);
QIM_DECLARE_GUID(CLSID_XOglScreen);

struct IXOglScreen : IXScreen {
    virtual QimClass* GetClass() = 0;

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
};
