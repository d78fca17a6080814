// Colour keying: the pixels of one colour of an R8G8B8 or X8R8G8B8 image become transparent.
#pragma once
#include "src/scene/images/ImageLayout.h"

// Key bytes to compare with a pixel's first three bytes. Each key component is truncated to a
// whole number first and then multiplied by 255, so only 0 and 1 give a byte (0 or 255); any
// other component (2, -1, not a number) is kNoKeyByte and matches no pixel.
struct ColorKey {
    int red;
    int green;
    int blue;
};
constexpr int kNoKeyByte = -1;

ColorKey MakeColorKey(float red, float green, float blue);

// True when a pixel of the level (format R8G8B8 or X8R8G8B8, rows at the stride) matches the
// key; false for other formats and for a level whose rows do not lie inside its view.
bool FindColorKey(const ConstImageLevel& level, uint32_t format, const ColorKey& key);

// Writes an R8G8B8 level into an A8R8G8B8 level of the same size: a pixel matching the key as
// (0, 0, 0, 0), any other as (red, green, blue, 255). E_INVALIDARG (nothing written) when the
// sizes differ or a level's rows do not lie inside its view.
HRESULT ApplyColorKeyToR8G8B8(const ConstImageLevel& src, const ImageLevel& dst, const ColorKey& key);
