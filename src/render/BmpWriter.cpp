/*
 * Writes one level of an image as an uncompressed bitmap: two headers, a grey palette for 8-bit
 * pixels, then the rows one by one through a single buffer. The image format picks a layout, which
 * fixes the bits per pixel, the row conversion and the stored pixel size that the later steps use.
 * Formats, bounds and sizes are checked before the first write, so a refused image leaves the
 * stream untouched.
 */
#include "src/render/BmpWriter.h"

#include <cstring>

#include "src/scene/images/XImage.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kPaletteBytes = 256 * 4;
constexpr uint32_t kPixelsPerMetre = 2834;

// How a stored row becomes a bitmap row.
enum class RowConversion { kSwapRgb, kRgbaToBgr, kAlphaAsGrey, kCopy };

struct BmpLayout {
    uint32_t bitsPerPixel;
    RowConversion conversion;
    uint32_t storedPixelBytes;
};

bool LayoutForFormat(ImageFormat format, bool grey, BmpLayout* pLayout)
{
    switch (format) {
    case kImageFormat_R8G8B8: *pLayout = {24, RowConversion::kSwapRgb, 3}; return true;
    // The grey option matters for this format alone: it writes the alpha channel as 8-bit grey and
    // drops the colours. Otherwise the alpha is dropped.
    case kImageFormat_A8R8G8B8:
        *pLayout = grey ? BmpLayout{8, RowConversion::kAlphaAsGrey, 4} : BmpLayout{24, RowConversion::kRgbaToBgr, 4};
        return true;
    case kImageFormat_X1R5G5B5:
    case kImageFormat_A1R5G5B5:
    case kImageFormat_R5G6B5: *pLayout = {16, RowConversion::kCopy, 2}; return true;
    case kImageFormat_A8: *pLayout = {8, RowConversion::kCopy, 1}; return true;
    default: return false;
    }
}

// Stores the low byte first whatever the machine's own order, as bitmap fields need: 0x1234
// becomes 0x34, 0x12.
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

void ConvertRow(const uint8_t* pIn, uint8_t* pOut, uint32_t width, RowConversion conversion, uint32_t pixelBytes)
{
    switch (conversion) {
    case RowConversion::kSwapRgb:
    case RowConversion::kRgbaToBgr:
        // Stored pixels begin red, green, blue and bitmaps want blue first. The input advances by
        // 3 or 4 bytes and the output by 3, which skips a fourth byte.
        for (uint32_t x = 0; x < width; ++x, pIn += pixelBytes, pOut += 3) {
            pOut[0] = pIn[2];
            pOut[1] = pIn[1];
            pOut[2] = pIn[0];
        }
        break;
    case RowConversion::kAlphaAsGrey:
        for (uint32_t x = 0; x < width; ++x, pIn += pixelBytes) *pOut++ = pIn[3];
        break;
    case RowConversion::kCopy: std::memcpy(pOut, pIn, static_cast<size_t>(width) * pixelBytes); break;
    }
}

}  // namespace

HRESULT WriteImageAsBmp(const XImage* pImage, IXStream* pStream, bool grey, uint32_t level)
{
    if (!pImage || !pStream) return E_FAIL;
    BmpLayout layout;
    if (!LayoutForFormat(pImage->GetFormat(), grey, &layout)) return E_FAIL;
    ConstImageLevel pixels;
    if (!GetImageChainLevel(pImage->GetChain(), level, &pixels)) return E_FAIL;
    const uint32_t width = pixels.width, height = pixels.height;
    // Guards the row reads below; the row length is multiplied in 64 bits so that a large width
    // cannot wrap.
    if (!ImageLevelCovers(pixels, static_cast<uint64_t>(width) * layout.storedPixelBytes, height)) return E_FAIL;

    const uint32_t rowPixelBytes = width * layout.bitsPerPixel / 8;
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 at 24 bits has 15 bytes and
    // takes 16, while 16 stays 16.
    const uint32_t rowSize = (rowPixelBytes + 3) & ~3u;
    const uint32_t paletteSize = layout.bitsPerPixel == 8 ? kPaletteBytes : 0;
    const uint64_t imageSize = static_cast<uint64_t>(rowSize) * height;
    const uint64_t fileSize = kFileHeaderBytes + kInfoHeaderBytes + paletteSize + imageSize;
    // The header's size field has 32 bits; passing this check also lets the smaller image size be
    // narrowed.
    if (fileSize > UINT32_MAX) return E_FAIL;
    uint8_t* row = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(rowSize ? rowSize : 1)));
    if (!row) return E_FAIL;

    uint8_t fileHeader[kFileHeaderBytes] = {'B', 'M'};
    Put32(fileHeader + 2, static_cast<uint32_t>(fileSize));
    // Offset of the first pixel: 14 + 40 = 54 without a palette, 54 + 1024 = 1078 with one.
    Put32(fileHeader + 10, kFileHeaderBytes + kInfoHeaderBytes + paletteSize);
    uint8_t info[kInfoHeaderBytes] = {};
    Put32(info + 0, kInfoHeaderBytes);
    Put32(info + 4, width);
    Put32(info + 8, height);
    Put16(info + 12, 1);
    Put16(info + 14, layout.bitsPerPixel);
    Put32(info + 20, static_cast<uint32_t>(imageSize));
    Put32(info + 24, kPixelsPerMetre);
    Put32(info + 28, kPixelsPerMetre);
    Put32(info + 32, paletteSize ? 256 : 0);
    Put32(info + 36, paletteSize ? 256 : 0);
    // A write that fails (a full disk) fails the whole file.
    bool written = QIM_SUCCEEDED(pStream->Write(fileHeader, sizeof fileHeader, nullptr)) &&
                   QIM_SUCCEEDED(pStream->Write(info, sizeof info, nullptr));
    // Entry i is the grey of level i, so a pixel byte is its own brightness.
    for (uint32_t i = 0; written && paletteSize && i < 256; ++i) {
        const uint8_t entry[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
        written = QIM_SUCCEEDED(pStream->Write(entry, sizeof entry, nullptr));
    }

    // Clearing once is enough: ConvertRow writes only the pixel bytes, so the padding stays zero
    // in every row.
    std::memset(row, 0, rowSize);
    for (uint32_t y = 0; written && rowPixelBytes && y < height; ++y) {
        ConvertRow(pixels.pPixels + static_cast<size_t>(y) * pixels.stride, row, width, layout.conversion,
                   layout.storedPixelBytes);
        written = QIM_SUCCEEDED(pStream->Write(row, rowSize, nullptr));
    }
    // Failed writes end the loops instead of returning, so the buffer is freed on that path too.
    QimFree(row);
    return written ? S_OK : E_FAIL;
}
