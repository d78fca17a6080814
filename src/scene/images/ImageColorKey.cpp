/*
 * Turns a colour given as floats into key bytes, then searches an image for that colour or copies
 * the image with matching pixels cleared. Both pixel loops use the same exact comparison, without
 * tolerance, and check the row bounds before touching a pixel.
 */
#include "src/scene/images/ImageColorKey.h"

#include <cmath>

namespace {

int KeyByte(float component)
{
    // Truncation drops the fraction: 0.9 and -0.5 give 0, 1.7 gives 255. Not-a-number fails both
    // comparisons and ends as kNoKeyByte.
    float whole = std::trunc(component);
    if (whole == 0.0f) return 0;
    if (whole == 1.0f) return 255;
    return kNoKeyByte;
}

// The bytes are compared as ints from 0 to 255, so a key component of -1 can never be equal.
bool Matches(const uint8_t* p, const ColorKey& key) { return p[0] == key.red && p[1] == key.green && p[2] == key.blue; }

}  // namespace

ColorKey MakeColorKey(float red, float green, float blue) { return {KeyByte(red), KeyByte(green), KeyByte(blue)}; }

bool FindColorKey(const ConstImageLevel& level, uint32_t format, const ColorKey& key)
{
    if (format != kImageFormat_R8G8B8 && format != kImageFormat_X8R8G8B8) return false;
    uint32_t bytes = GetImageFormatInfo(format).bitsPerPixel / 8;
    // Widening to 64 bits before multiplying keeps the row size of a very wide level from wrapping
    // and passing the check.
    if (!ImageLevelCovers(level, uint64_t{level.width} * bytes, level.height)) return false;
    for (uint32_t y = 0; y < level.height; ++y) {
        const uint8_t* p = level.pPixels + uint64_t{y} * level.stride;
        for (uint32_t x = 0; x < level.width; ++x, p += bytes)
            if (Matches(p, key)) return true;
    }
    return false;
}

HRESULT ApplyColorKeyToR8G8B8(const ConstImageLevel& src, const ImageLevel& dst, const ColorKey& key)
{
    if (src.width != dst.width || src.height != dst.height || !ImageLevelCovers(src, uint64_t{src.width} * 3, src.height) ||
        !ImageLevelCovers(dst, uint64_t{dst.width} * 4, dst.height))
        return E_INVALIDARG;
    for (uint32_t y = 0; y < src.height; ++y) {
        const uint8_t* p = src.pPixels + uint64_t{y} * src.stride;
        uint8_t* q = dst.pPixels + uint64_t{y} * dst.stride;
        for (uint32_t x = 0; x < src.width; ++x, p += 3, q += 4) {
            // For the key (255, 0, 255), a pixel of just those bytes becomes four zeros, while
            // (254, 0, 255) is copied with alpha 255.
            bool keyed = Matches(p, key);
            q[0] = keyed ? 0 : p[0];
            q[1] = keyed ? 0 : p[1];
            q[2] = keyed ? 0 : p[2];
            q[3] = keyed ? 0 : 255;
        }
    }
    return S_OK;
}
