// Filtered rescaling of one 8-bit channel to any size, in two separable passes (rows, then
// columns), with one of seven filter kernels. The weights are not normalised and every result is
// clamped to 0-255 and truncated.
#pragma once
#include <cstdint>
#include <type_traits>

#include "src/core/object/QimTypes.h"

enum ResampleFilter : uint32_t {
    kFilterBox = 0,       // support 0.5
    kFilterTent = 1,      // support 1
    kFilterBell = 2,      // support 1.5
    kFilterBSpline = 3,   // support 2
    kFilterHermite = 4,   // support 1
    kFilterLanczos3 = 5,  // support 3; the one the level scaling uses
    kFilterMitchell = 6,  // B = C = 1/3, support 2
    kFilterCount = 7,
};

struct FilterKernel {
    double (*pfnValue)(double t);  // t: distance in source pixels; zero outside the support
    double support;
};

// The kernel of a filter index, or null for an index past the last filter.
const FilterKernel* GetFilterKernel(uint32_t filter);

// One channel of an image: pixel (x, y) is the byte at y * span + x * step from pPixels, and no
// byte past `size` belongs to it. Step 1 is a one-byte format; 3 or 4 pick one channel out of
// interleaved pixels.
template <class Byte>
struct BasicImageChannel {
    Byte* pPixels = nullptr;
    uint32_t size = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t span = 0;
    uint32_t step = 1;

    operator BasicImageChannel<const Byte>() const
        requires(!std::is_const_v<Byte>)
    {
        return {pPixels, size, width, height, span, step};
    }
};
using ImageChannel = BasicImageChannel<uint8_t>;
using ConstImageChannel = BasicImageChannel<const uint8_t>;

// Rescales the source channel into the destination's size. Filter taps outside the source are
// mirrored back into it (j < 0 reads -j, j >= n reads 2n - 1 - j, again until inside), so any
// source of at least one pixel can be read. E_INVALIDARG for an unknown filter, an empty source
// under a non-empty destination or a view whose pixels pass its size (nothing is written);
// E_FAIL when the working memory cannot be had.
HRESULT ResampleChannel(const ImageChannel& dst, const ConstImageChannel& src, uint32_t filter);
