// Conversion of image levels from one pixel format into another, by a fixed table of format
// pairs. Most targets are the tiled formats of a console family: a tiled level is a sequence of
// tiles, tile rows from the top and tiles from the left; edge tiles are full size but only the
// texels inside the level are written (the other bytes keep what the destination held); texels
// run row by row within a tile. Tiles:
//   NgcRGBA8     4 x 4, 64 bytes: 32 bytes of (alpha, red) pairs, then 32 of (green, blue)
//   NgcRGB5A3    4 x 4, 32 bytes: a 16-bit word per texel, high byte first; bit 15 set:
//                5-bit red, green, blue; clear: 3-bit alpha, 4-bit red, green, blue
//   NgcR5G6B5    4 x 4, 32 bytes: a 16-bit word per texel, high byte first, red in bits 11-15
//   NgcCI8       8 x 4, 32 bytes: the index byte
//   NgcIndirect  4 x 4, 32 bytes: the (du, dv) offsets of a bump map (see the routine)
// The P2P8 target is an untiled level whose bytes are rearranged for a graphics memory
// (SwizzleP8ToP2P8).
#pragma once
#include "src/scene/images/ImageLayout.h"

using ImageLevelConverter = HRESULT (*)(const ConstImageLevel& src, const ImageLevel& dst);

struct ImageConversion {
    ImageFormat source;
    ImageFormat target;
    ImageLevelConverter pfnConvert;  // null: the pair is known but not converted (E_NOTIMPL)
};

// The pair table, searched from the top.
constexpr uint32_t kImageConversionCount = 21;
extern const ImageConversion kImageConversions[kImageConversionCount];

// The table row of a pair, or null when the pair is not in the table.
const ImageConversion* FindImageConversion(uint32_t source, uint32_t target);

// Converts one level (source and destination of the same width and height). E_NOTIMPL when the
// pair is not converted; E_INVALIDARG when the sizes differ or a level's pixels do not lie inside
// its view. A failure writes nothing.
HRESULT ConvertImageLevel(uint32_t source, uint32_t target, const ConstImageLevel& src, const ImageLevel& dst);

// Converts every level of a chain into a chain of the same size and level count already laid
// out for the target format; each level is written at the destination's own offset and stride.
// Checks every level before writing any, with the failures of ConvertImageLevel (only a
// failure to get working memory can stop it after a level was written).
HRESULT ConvertImageChain(const ConstImageChain& src, const ImageChain& dst);

// P8 to P2P8: the w x h indices are written into a graphics memory in its 8-bit arrangement
// and read back in its 32-bit arrangement, (w / 2) x (h / 2) words row by row, so that reading the
// level as 32-bit texels of half the width and height gives the 8-bit texture in the hardware's
// own arrangement.
HRESULT SwizzleP8ToP2P8(const ConstImageLevel& src, const ImageLevel& dst);
