/*
 * Describes a screen of constant size with no display modes and no output devices, so these
 * queries need no setup and cannot fail.
 */
#include "src/XSOGLES/XOglScreen.h"

QIM_DEFINE_GUID(IID_IXOglScreen, 0x9430C914, 0x4786, 0x48D3, 0x9D, 0x9E, 0xD6, 0x4F, 0xE8, 0xE4, 0x25, 0x72);
QIM_DEFINE_GUID(CLSID_XOglScreen, 0xC9978CC3, 0xD264, 0x4607, 0x86, 0x95, 0x95, 0x02, 0x28, 0x52, 0x74, 0x63);

QIM_BEGIN_INTERFACE_MAP(XOglScreen)
QIM_INTERFACE_ENTRY(IID_IXOglScreen, IXOglScreen)
QIM_INTERFACE_ENTRY(IID_IXScreen, IXScreen)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_CLASS(XOglScreen, XOglScreen, &CLSID_XOglScreen, kClassKindPlain, nullptr)

HRESULT XOglScreen::GetSize(uint32_t* pWidth, uint32_t* pHeight)
{
    if (pWidth) *pWidth = kWidth;
    if (pHeight) *pHeight = kHeight;
    return S_OK;
}

HRESULT XOglScreen::GetDisplayModeCount(uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    return S_OK;
}

IXOutputDevice* const* XOglScreen::GetDeviceList(uint32_t* pCount)
{
    // The count is zeroed along with the null list, so a caller looping up to it never reads
    // through the null pointer.
    if (pCount) *pCount = 0;
    return nullptr;
}
