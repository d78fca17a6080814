/*
 * Picks a scaling method from the pixel format and the two sizes, checks that both levels cover
 * their rows, and then runs either a 2 x 2 block reduction or a Lanczos3 resampling channel by
 * channel. PlanScale makes the choice without touching pixels, which lets GenerateMipLevels test a
 * whole chain before ScaleImageLevel writes to it. The pixel loops rely on those checks. The
 * transparency class changes the result only for A8, A8R8G8B8 and X8R8G8B8.
 */
#include "src/scene/images/ImageScale.h"

#include <algorithm>

#include "src/scene/images/ImageResample.h"

namespace {

enum ScaleMethod { kScaleNone, kScaleBlocks, kScaleLanczos };

bool IsHalf(const ConstImageLevel& src, const ImageLevel& dst)
{
    // Doubles the destination in 64 bits instead of halving the source, so odd sizes do not pass:
    // for 5 to 2, 4 is not 5, and MethodFor turns to Lanczos.
    return src.width > 0 && src.height > 0 && uint64_t{dst.width} * 2 == src.width && uint64_t{dst.height} * 2 == src.height;
}

bool IsNextMipLevel(const ConstImageLevel& src, const ImageLevel& dst)
{
    return src.width > 0 && src.height > 0 && dst.width == MipLevelDimension(src.width, 1) &&
           dst.height == MipLevelDimension(src.height, 1);
}

ScaleMethod MethodFor(uint32_t format, const ConstImageLevel& src, const ImageLevel& dst)
{
    switch (format) {
    case kImageFormat_R8G8B8:
    case kImageFormat_A8R8G8B8:
    case kImageFormat_X8R8G8B8:
    case kImageFormat_A8:
        if (IsHalf(src, dst)) return kScaleBlocks;
        // Levels of a mip chain can land here too: 8 x 2 to 4 x 1 is an exact half, but the next
        // step, 4 x 1 to 2 x 1, is not and gets resampled.
        return src.width > 0 && src.height > 0 ? kScaleLanczos : kScaleNone;
    case kImageFormat_X1R5G5B5:
    case kImageFormat_A1R5G5B5:
    case kImageFormat_R5G6B5:
    case kImageFormat_A4R4G4B4:
    case kImageFormat_P8: return IsNextMipLevel(src, dst) ? kScaleBlocks : kScaleNone;
    default: return kScaleNone;
    }
}

// Sum of the field of `bits` bits at `shift` over the four words.
uint32_t FieldSum(const uint16_t (&v)[4], uint32_t shift, uint32_t bits)
{
    uint32_t mask = (1u << bits) - 1, sum = 0;
    for (uint16_t w : v) sum += (w >> shift) & mask;
    return sum;
}

// One 16-bit destination pixel from the four source words of its block.
uint32_t CombineWords(uint32_t format, const uint16_t (&v)[4])
{
    switch (format) {
    case kImageFormat_X1R5G5B5:
    case kImageFormat_A1R5G5B5:
        // A field sum divided by 4 stays within the field's own maximum, so the parts join without
        // a carry into the next field: 31, 31, 30 and 30 sum to 122 and give 30.
        return FieldSum(v, 0, 5) / 4 | FieldSum(v, 5, 5) / 4 << 5 | FieldSum(v, 10, 5) / 4 << 10 |
               (FieldSum(v, 15, 1) >= 3 ? 0x8000 : 0);
    case kImageFormat_R5G6B5: return FieldSum(v, 0, 5) / 4 | FieldSum(v, 5, 6) / 4 << 5 | FieldSum(v, 11, 5) / 4 << 11;
    default:  // A4R4G4B4
        return FieldSum(v, 0, 4) / 4 | FieldSum(v, 4, 4) / 4 << 4 | FieldSum(v, 8, 4) / 4 << 8 | FieldSum(v, 12, 4) / 4 << 12;
    }
}

using Block = const uint8_t* const[4];

// Runs combine(block, pOut) for every destination pixel with the four source pixels of its
// 2 x 2 block, clamped to the source.
template <uint32_t Bytes, class Combine>
void ForEachBlock(const ConstImageLevel& src, const ImageLevel& dst, Combine combine)
{
    for (uint32_t y = 0; y < dst.height; ++y) {
        // A source one pixel high supplies the same row twice, which leaves the average unchanged.
        // Going from 5 to 2 reads positions 0 to 3 and leaves out 4. The source must not be empty,
        // or size - 1 would wrap around.
        const uint8_t* pRow0 = src.pPixels + uint64_t{std::min(2 * y, src.height - 1)} * src.stride;
        const uint8_t* pRow1 = src.pPixels + uint64_t{std::min(2 * y + 1, src.height - 1)} * src.stride;
        uint8_t* pOut = dst.pPixels + uint64_t{y} * dst.stride;
        for (uint32_t x = 0; x < dst.width; ++x, pOut += Bytes) {
            uint64_t x0 = uint64_t{std::min(2 * x, src.width - 1)} * Bytes;
            uint64_t x1 = uint64_t{std::min(2 * x + 1, src.width - 1)} * Bytes;
            const uint8_t* const block[4] = {pRow0 + x0, pRow0 + x1, pRow1 + x0, pRow1 + x1};
            combine(block, pOut);
        }
    }
}

// Byte averages; the byte at `alpha` (when below Bytes) follows the cut-out rule.
template <uint32_t Bytes>
void AverageBytes(const ConstImageLevel& src, const ImageLevel& dst, uint32_t alpha)
{
    ForEachBlock<Bytes>(src, dst, [alpha](Block& p, uint8_t* pOut) {
        for (uint32_t c = 0; c < Bytes; ++c) {
            uint32_t sum = p[0][c] + p[1][c] + p[2][c] + p[3][c];
            // 512 is four times 128. Two bytes of 255 and two of 0 sum to 510 and give 0; three of
            // 255 sum to 765 and give 255.
            pOut[c] = static_cast<uint8_t>(c == alpha ? (sum >= 512 ? 255 : 0) : sum / 4);
        }
    });
}

void ScaleBlocks(const ConstImageLevel& src, const ImageLevel& dst, uint32_t format, TransparencyClass cls)
{
    const bool cutOut = cls == kTransparencyCutOut;
    switch (format) {
    // An index is a position in the palette, so an average of indices could name an unrelated
    // colour.
    case kImageFormat_P8: ForEachBlock<1>(src, dst, [](Block& p, uint8_t* pOut) { *pOut = p[0][0]; }); return;
    // An alpha position equal to the byte count matches no byte, which turns the cut-out rule off
    // and leaves plain averages.
    case kImageFormat_A8: AverageBytes<1>(src, dst, cutOut ? 0 : 1); return;
    case kImageFormat_R8G8B8: AverageBytes<3>(src, dst, 3); return;
    case kImageFormat_A8R8G8B8:
    case kImageFormat_X8R8G8B8: AverageBytes<4>(src, dst, cutOut ? 3 : 4); return;
    default:
        ForEachBlock<2>(src, dst, [format](Block& p, uint8_t* pOut) {
            const uint16_t v[4] = {ReadPixelWord(p[0]), ReadPixelWord(p[1]), ReadPixelWord(p[2]), ReadPixelWord(p[3])};
            WritePixelWord(pOut, CombineWords(format, v));
        });
    }
}

HRESULT ScaleLanczos(const ConstImageLevel& src, const ImageLevel& dst, uint32_t format, TransparencyClass cls, uint32_t bpp)
{
    for (uint32_t c = 0; c < bpp; ++c) {
        // Each view starts at its channel's first byte and its size shrinks by as much, so the
        // bounds check in ResampleChannel still ends where the level ends.
        ImageChannel to{dst.pPixels + c, dst.size - c, dst.width, dst.height, dst.stride, bpp};
        ConstImageChannel from{src.pPixels + c, src.size - c, src.width, src.height, src.stride, bpp};
        HRESULT hr = ResampleChannel(to, from, kFilterLanczos3);
        if (QIM_FAILED(hr)) return hr;
    }
    if (cls != kTransparencyCutOut || (format != kImageFormat_A8R8G8B8 && format != kImageFormat_X8R8G8B8 && format != kImageFormat_A8))
        return S_OK;
    uint32_t alpha = format == kImageFormat_A8 ? 0 : 3;
    for (uint32_t y = 0; y < dst.height; ++y) {
        uint8_t* pRow = dst.pPixels + uint64_t{y} * dst.stride;
        for (uint32_t x = 0; x < dst.width; ++x) {
            uint8_t& a = pRow[uint64_t{x} * bpp + alpha];
            // The filter leaves in-between values along cut-out edges, and ClassifyAlpha32 would
            // call a level holding them translucent.
            a = a >= 128 ? 255 : 0;
        }
    }
    return S_OK;
}

// How the pair of levels is scaled, or why it is not: E_NOTIMPL for a format or size that is
// not handled, E_INVALIDARG for rows outside a view.
HRESULT PlanScale(const ConstImageLevel& src, const ImageLevel& dst, uint32_t format, ScaleMethod* pMethod)
{
    *pMethod = MethodFor(format, src, dst);
    if (*pMethod == kScaleNone) return E_NOTIMPL;
    uint32_t bpp = GetImageFormatInfo(format).bitsPerPixel / 8;
    if (!ImageLevelCovers(src, uint64_t{src.width} * bpp, src.height) || !ImageLevelCovers(dst, uint64_t{dst.width} * bpp, dst.height))
        return E_INVALIDARG;
    return S_OK;
}

}  // namespace

HRESULT ScaleImageLevel(const ConstImageLevel& src, const ImageLevel& dst, uint32_t format, TransparencyClass cls)
{
    ScaleMethod method = kScaleNone;
    HRESULT hr = PlanScale(src, dst, format, &method);
    if (QIM_FAILED(hr)) return hr;
    if (dst.width == 0 || dst.height == 0) return S_OK;
    uint32_t bpp = GetImageFormatInfo(format).bitsPerPixel / 8;
    if (method == kScaleLanczos) return ScaleLanczos(src, dst, format, cls, bpp);
    ScaleBlocks(src, dst, format, cls);
    return S_OK;
}

HRESULT GenerateMipLevels(const ImageChain& chain, TransparencyClass cls)
{
    for (uint32_t n = 1; n < chain.mipLevels; ++n) {
        ImageLevel from, to;
        ScaleMethod method = kScaleNone;
        if (!GetImageChainLevel(chain, n - 1, &from) || !GetImageChainLevel(chain, n, &to)) return E_INVALIDARG;
        HRESULT hr = PlanScale(from, to, chain.format, &method);
        if (QIM_FAILED(hr)) return hr;
    }
    // Ascending order is required, since each level is computed from the one just written.
    // Resampling can still run out of memory here, and the levels finished by then stay written.
    for (uint32_t n = 1; n < chain.mipLevels; ++n) {
        ImageLevel from, to;
        // The results go untested because the first loop made the same calls successfully.
        GetImageChainLevel(chain, n - 1, &from);
        GetImageChainLevel(chain, n, &to);
        HRESULT hr = ScaleImageLevel(from, to, chain.format, cls);
        if (QIM_FAILED(hr)) return hr;
    }
    return S_OK;
}
