// Transparency classification of pixels: opaque, translucent or cut-out (ImageFormat.h).
// Every routine reads only the bytes it is given, whatever the width and height claim.
#pragma once
#include <cstdint>

#include "src/scene/images/ImageFormat.h"

// The colour table of an indexed image as the classification sees it.
struct PaletteBytes {
    PaletteFormat format = kPaletteFormat_R8G8B8A8;
    const uint8_t* pData = nullptr;
    uint32_t size = 0;  // bytes; an entry of format R8G8B8A8 takes four
};

// Class of width x height tightly packed four-byte pixels from their fourth bytes: 1 as soon as
// one is neither 0 nor 255, else 2 when one is 0, else 0. Reads no more than `size` bytes
// (whole pixels only).
TransparencyClass ClassifyAlpha32(const uint8_t* pPixels, uint32_t size, uint32_t width, uint32_t height);

// Class of the palette entries that `count` indices use (bitsPerIndex 8: one index a byte; 4: two
// a byte, the order not mattering). Only palettes of format R8G8B8A8 carry alpha; any other, or
// none, gives 0. Indices past the palette's end and index bytes past `size` are not looked at.
TransparencyClass ClassifyPaletteAlpha(const uint8_t* pIndices, uint32_t size, uint32_t count, uint32_t bitsPerIndex,
                                       const PaletteBytes* pPalette);

// Class of an image of the given format and level-0 size from its data (level 0 first) and
// palette, as the format's transparency source says.
TransparencyClass ClassifyImageTransparency(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pData,
                                            uint32_t size, const PaletteBytes* pPalette);
