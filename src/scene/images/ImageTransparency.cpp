/*
 * Sorts an image into one of three transparency classes by its format or, where the format leaves
 * that open, by its alpha bytes or the palette entries its indices use. Both scans stop at the
 * first partly transparent alpha and otherwise remember whether a fully clear one was seen.
 */
#include "src/scene/images/ImageTransparency.h"

#include <algorithm>

TransparencyClass ClassifyAlpha32(const uint8_t* pPixels, uint32_t size, uint32_t width, uint32_t height)
{
    if (!pPixels) return kTransparencyOpaque;
    // The division drops an incomplete last pixel: 10 bytes give 2 pixels.
    uint64_t count = std::min<uint64_t>(uint64_t{width} * height, size / 4);
    bool cutOut = false;
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t a = pPixels[i * 4 + 3];
        if (a != 0 && a != 255) return kTransparencyTranslucent;
        cutOut |= a == 0;
    }
    return cutOut ? kTransparencyCutOut : kTransparencyOpaque;
}

TransparencyClass ClassifyPaletteAlpha(const uint8_t* pIndices, uint32_t size, uint32_t count, uint32_t bitsPerIndex,
                                       const PaletteBytes* pPalette)
{
    if (!pIndices || !pPalette || !pPalette->pData || pPalette->format != kPaletteFormat_R8G8B8A8)
        return kTransparencyOpaque;
    uint32_t entries = pPalette->size / 4;
    uint32_t perByte = bitsPerIndex == 4 ? 2 : 1;
    // Rounds up to whole bytes: five 4-bit indices take 3 bytes.
    uint64_t bytes = std::min<uint64_t>((uint64_t{count} + perByte - 1) / perByte, size);
    bool cutOut = false;
    for (uint64_t i = 0; i < bytes; ++i) {
        // With one index a byte, perByte is 1 and the second slot is not looked at.
        const uint32_t indices[2] = {perByte == 2 ? pIndices[i] & 0x0Fu : pIndices[i], uint32_t{pIndices[i]} >> 4};
        for (uint32_t k = 0; k < perByte; ++k) {
            if (indices[k] >= entries) continue;
            uint8_t a = pPalette->pData[indices[k] * 4 + 3];
            if (a != 0 && a != 255) return kTransparencyTranslucent;
            cutOut |= a == 0;
        }
    }
    return cutOut ? kTransparencyCutOut : kTransparencyOpaque;
}

TransparencyClass ClassifyImageTransparency(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pData,
                                            uint32_t size, const PaletteBytes* pPalette)
{
    const ImageFormatInfo& info = GetImageFormatInfo(format);
    // Capped rather than cut to 32 bits: 65536 x 65536 would otherwise become 0, and no index
    // would be read.
    uint32_t pixels = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{width} * height, 0xFFFFFFFFu));
    switch (info.transparency) {
    case kTransparencyFixedOpaque: return kTransparencyOpaque;
    case kTransparencyFixedTranslucent: return kTransparencyTranslucent;
    case kTransparencyFixedCutOut: return kTransparencyCutOut;
    case kTransparencyFromAlphaBytes: return ClassifyAlpha32(pData, size, width, height);
    case kTransparencyFromPalette: return ClassifyPaletteAlpha(pData, size, pixels, info.bitsPerPixel, pPalette);
    }
    return kTransparencyTranslucent;
}
