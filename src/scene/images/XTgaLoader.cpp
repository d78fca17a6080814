/*
 * Turns a decoded TGA record into a one-level image. ReadImage picks the format from the record
 * and its alpha values, tests the layout, then sets the image's fields and copies the pixels in
 * red-green-blue order. It owns the record, so each return after a successful decode frees it
 * first.
 */
#include "src/scene/images/XTgaLoader.h"

#include "src/scene/images/ImageTransparency.h"
#include "src/scene/images/TgaReader.h"
#include "src/scene/images/XImage.h"

QIM_DEFINE_GUID(IID_IXImageReader, 0x1B24593C, 0xEFA8, 0x423B, 0x9D, 0x87, 0x57, 0xC8, 0x00, 0x8F, 0x65, 0x98);
QIM_DEFINE_GUID(CLSID_XTgaLoader, 0x1E0582C0, 0x0E91, 0x48B5, 0xBA, 0xB3, 0xBD, 0x04, 0x7A, 0x93, 0x10, 0xFC);

QIM_BEGIN_INTERFACE_MAP(XTgaLoader)
QIM_INTERFACE_ENTRY(IID_IXImageReader, IXImageReader)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XTgaLoader, XTgaLoader, &CLSID_XTgaLoader, kClassKindPlain, nullptr,
                       &QimCreateObject<XTgaLoader>, &g_XSUnit, 0)

HRESULT XTgaLoader::ReadImage(IXStream* pStream, XImage* pImage)
{
    if (!pStream || !pImage) return E_FAIL;
    TgaImage* tga = LoadTga(pStream, "TGA image", false);
    if (!tga) return E_FAIL;
    const uint32_t pixels = tga->uWidth * tga->uHeight;
    ImageFormat format = kImageFormat_A8;
    TransparencyClass cls = kTransparencyOpaque;
    if (tga->uFormat == kTgaFormatBgr) format = kImageFormat_R8G8B8;
    if (tga->uFormat == kTgaFormatBgra) {
        cls = ClassifyAlpha32(tga->pPixels, pixels * 4, tga->uWidth, tga->uHeight);
        format = cls != kTransparencyOpaque ? kImageFormat_A8R8G8B8 : kImageFormat_R8G8B8;
    }
    // Refused before the image changes: a picture the image's layout cannot hold.
    uint32_t bytes = 0;
    if (ComputeImageLayout(format, tga->uWidth, tga->uHeight, 1, nullptr, nullptr, &bytes) < 0) {
        FreeTgaImage(tga);
        return E_FAIL;
    }
    pImage->SetWidth(static_cast<uint16_t>(tga->uWidth));
    pImage->SetHeight(static_cast<uint16_t>(tga->uHeight));
    pImage->SetMipLevels(1);
    // Doubling moves the class into bits 1 and 2, so a class value of 2 is stored as 4; the other
    // flag bits become zero.
    pImage->SetFlags(static_cast<uint16_t>(cls * 2));
    pImage->SetFormat(format);
    uint8_t* data = pImage->UpdateLayout() < 0 ? nullptr : pImage->MakeDataWritable();
    if (!data) {
        FreeTgaImage(tga);
        return E_FAIL;
    }
    // Output rows follow the image's stride while the record's rows are packed, so both row starts
    // are computed separately.
    const uint32_t stride = pImage->GetStrides()[0];
    const uint32_t s = tga->uBytesPerPixel;
    for (uint32_t r = 0; r < tga->uHeight; ++r) {
        const uint8_t* in = tga->pPixels + static_cast<size_t>(r) * tga->uWidth * s;
        uint8_t* out = data + static_cast<size_t>(r) * stride;
        for (uint32_t x = 0; x < tga->uWidth; ++x, in += s) {
            if (s == 1) {
                *out++ = in[0];
                continue;
            }
            *out++ = in[2];
            *out++ = in[1];
            *out++ = in[0];
            // Input advances by s, output by the bytes written: an opaque 32-bit pixel 10, 20, 30,
            // 255 becomes 30, 20, 10.
            if (format == kImageFormat_A8R8G8B8) *out++ = in[3];
        }
    }
    FreeTgaImage(tga);
    return S_OK;
}
