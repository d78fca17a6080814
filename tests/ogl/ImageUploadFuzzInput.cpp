/*
 * Checks image uploads by range instead of by pixels: stub GL functions work out how many bytes GL
 * would read from the pointer they get, and abort when that range leaves the image's data.
 * RunImageUploadFuzzInput builds the image, records its byte range in s_pBegin and s_pEnd and puts
 * the stubs into g_gl; the image handler then reaches them. The range has to be taken after the
 * data is filled, since the two pointers go straight into the image's buffer.
 */
#include "tests/ogl/ImageUploadFuzzInput.h"

#include <cstdlib>

#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XglApi.h"
#include "src/scene/SceneModule.h"
#include "src/scene/images/XImage.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

const uint8_t* s_pBegin = nullptr;
const uint8_t* s_pEnd = nullptr;
int32_t s_iAlignment = 4;

void RequireInside(const void* pPixels, uint64_t bytes)
{
    // Compares the byte count with what is left after p rather than forming p + bytes, which could
    // overflow for huge sizes. Zero bytes at s_pEnd itself pass.
    const auto* p = static_cast<const uint8_t*>(pPixels);
    Require(p >= s_pBegin && p <= s_pEnd && bytes <= static_cast<uint64_t>(s_pEnd - p));
}

void PixelStore(uint32_t pname, int32_t param)
{
    if (pname == xgl::UNPACK_ALIGNMENT) s_iAlignment = param;
}
void TexParameter(uint32_t, uint32_t, int32_t) {}

// The bytes GL reads for a w x h image of the format and type, rows padded to the alignment.
void TexImage(uint32_t, int32_t, int32_t, int32_t w, int32_t h, int32_t border, uint32_t format, uint32_t type,
              const void* pPixels)
{
    Require(w >= 0 && h >= 0 && border == 0);
    uint64_t pixelBytes = type == xgl::UNSIGNED_BYTE ? (format == xgl::RGBA ? 4 : format == xgl::RGB ? 3 : 1) : 2;
    const uint64_t row = static_cast<uint64_t>(w) * pixelBytes;
    const uint64_t a = static_cast<uint64_t>(s_iAlignment);
    // For a 3 x 2 RGB image of unsigned bytes at alignment 4, row is 9 and padded 12, so GL reads
    // 12 * 1 + 9 = 21 bytes: the last row carries no padding.
    const uint64_t padded = (row + a - 1) / a * a;
    // h - 1 would wrap to a huge unsigned value at height 0, so that case asks for no bytes.
    RequireInside(pPixels, h == 0 ? 0 : padded * static_cast<uint64_t>(h - 1) + row);
}

void CompressedTexImage(uint32_t, int32_t, uint32_t, int32_t w, int32_t h, int32_t, int32_t size, const void* pData)
{
    Require(w >= 0 && h >= 0 && size >= 0);
    RequireInside(pData, static_cast<uint64_t>(size));
}

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

void QueueImageUploadFuzzClasses()
{
    QueueSceneModuleClasses();
    RegisterSceneUnit();
}

void RunImageUploadFuzzInput(const uint8_t* pData, size_t size)
{
    if (size < 13) return;
    {
        QimPtr<XImage> image = QimNewContainer<XImage>();
        Require(image);
        image->SetFormat(static_cast<ImageFormat>(pData[0] % 40));
        image->SetWidth(Word(pData + 1) % 300);
        image->SetHeight(Word(pData + 3) % 300);
        image->SetMipLevels(pData[5] % 12);
        image->UpdateLayout();
        if (uint8_t* bytes = image->GetData().GetCount() ? image->MakeDataWritable() : nullptr)
            for (size_t i = 13; i < size && i - 13 < image->GetData().GetCount(); ++i) bytes[i - 13] = pData[i];
        image->SetFormat(static_cast<ImageFormat>(pData[6] % 40));
        image->SetWidth(Word(pData + 7));
        image->SetHeight(Word(pData + 9));
        image->SetMipLevels(pData[11]);
        XOglDrawAction::ForcePvrtcSupport(pData[12] & 1);
        s_pBegin = image->GetData().GetData();
        s_pEnd = s_pBegin + image->GetData().GetCount();
        s_iAlignment = 4;
        g_gl.PixelStorei = &PixelStore;
        g_gl.TexParameteri = &TexParameter;
        g_gl.TexImage2D = &TexImage;
        g_gl.CompressedTexImage2D = &CompressedTexImage;
        XOglDrawAction::ImageHandler(nullptr, image.get());
        XglLoadLibraryApi();
        XOglDrawAction::ForcePvrtcSupport(-1);
    }
    // Stands outside the inner block so that image has dropped its reference before the count is
    // read.
    Require(XImage::GetClassObject()->GetLiveCount() == 0);
}
