// The bitmap writer: one mip level of an image as an uncompressed Windows bitmap (BMP with a
// 40-byte information header), rows in the image's own order, first row first.
#pragma once
#include "src/core/text/IXStream.h"

class XImage;

// Bits per pixel: R8G8B8 24; A8R8G8B8 24, or 8 (its alpha as a grey ramp index) with `grey`
// set; X1R5G5B5, A1R5G5B5 and R5G6B5 16 (rows copied as stored); A8 8 (with a grey palette).
// E_FAIL, with nothing written, for any other format, a null image or stream, a level the
// image does not have, or a layout that does not lie inside its data. Write results of the
// stream are not checked.
HRESULT WriteImageAsBmp(const XImage* pImage, IXStream* pStream, bool grey, uint32_t level);
