// Scaling of whole image levels: the 2 x 2 reduction of mip-map generation and the Lanczos3
// resampling of resizes, per pixel format.
#pragma once
#include "src/scene/images/ImageLayout.h"

// Writes the destination level scaled from the source level:
// - R8G8B8, A8R8G8B8, X8R8G8B8 and A8: when the destination is exactly half the source in both
//   directions, each byte is the average (rounded down) of its 2 x 2 block; otherwise every
//   channel is resampled with the Lanczos3 filter. For cut-out images (class 2) the alpha byte
//   becomes 255 or 0: of a block, 255 when its four bytes sum to 512 or more; after resampling,
//   255 when it is 128 or more.
// - X1R5G5B5, A1R5G5B5, R5G6B5, A4R4G4B4 (each field averaged; bit 15 of the 1-bit-alpha formats
//   set when at least three of the four have it) and P8 (the block's top-left index): when the
//   destination is the next mip level of the source, max(1, size / 2) in both directions; the
//   2 x 2 block is clamped to the source, so a level one pixel wide or high and odd sizes are
//   reduced too.
// Any other format or size: E_NOTIMPL, nothing written. E_INVALIDARG when a level's rows do not
// lie inside its view; E_FAIL when resampling memory cannot be had.
HRESULT ScaleImageLevel(const ConstImageLevel& src, const ImageLevel& dst, uint32_t format, TransparencyClass cls);

// Computes levels 1 to mipLevels - 1 of a laid-out chain, each from the level before it.
// Checks every level first and writes nothing when one fails.
HRESULT GenerateMipLevels(const ImageChain& chain, TransparencyClass cls);
