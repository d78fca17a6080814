/*
 * Builds, for each axis, a list of weighted source pixels per destination pixel, then applies the
 * two lists in turn: along the source rows into a byte buffer, then down the columns of that
 * buffer into the destination. ResampleChannel checks both views first, since the tap lists and
 * the pixel loops index without checks of their own. Positions are measured in source pixels, so
 * one set of kernels serves enlarging and reducing. The working memory belongs to a single call;
 * the only shared data is the constant kernel table.
 */
#include "src/scene/images/ImageResample.h"

#include <algorithm>
#include <cmath>

#include "src/core/object/QimAlloc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Half-open, so that a centre midway between two pixels takes just one of them: at t = 0.5 the
// weight is 1, at t = -0.5 it is 0.
double BoxFilter(double t) { return (t > -0.5 && t <= 0.5) ? 1.0 : 0.0; }

double TentFilter(double t)
{
    t = std::fabs(t);
    return t < 1.0 ? 1.0 - t : 0.0;
}

double BellFilter(double t)
{
    t = std::fabs(t);
    if (t < 0.5) return 0.75 - t * t;
    if (t < 1.5) return 0.5 * (t - 1.5) * (t - 1.5);
    return 0.0;
}

double BSplineFilter(double t)
{
    t = std::fabs(t);
    // Does not interpolate: the weight is 2/3 on the pixel itself and 1/6 on each neighbour, so
    // even an unchanged size comes out softened.
    if (t < 1.0) return 0.5 * t * t * t - t * t + 2.0 / 3.0;
    if (t < 2.0) return (2.0 - t) * (2.0 - t) * (2.0 - t) / 6.0;
    return 0.0;
}

double HermiteFilter(double t)
{
    t = std::fabs(t);
    return t < 1.0 ? (2.0 * t - 3.0) * t * t + 1.0 : 0.0;
}

double Sinc(double x)
{
    if (x == 0.0) return 1.0;
    x *= kPi;
    return std::sin(x) / x;
}

double Lanczos3Filter(double t)
{
    t = std::fabs(t);
    return t < 3.0 ? Sinc(t) * Sinc(t / 3.0) : 0.0;
}

double MitchellFilter(double t)
{
    t = std::fabs(t);
    if (t < 1.0) return (7.0 * t * t * t - 12.0 * t * t + 16.0 / 3.0) / 6.0;
    if (t < 2.0) return (-7.0 / 3.0 * t * t * t + 12.0 * t * t - 20.0 * t + 32.0 / 3.0) / 6.0;
    return 0.0;
}

// Indexed by ResampleFilter, so the order must follow the enum. A support smaller than the
// kernel's real reach would cut taps off, because Build picks them by support alone.
const FilterKernel s_aKernels[kFilterCount] = {
    {BoxFilter, 0.5},     {TentFilter, 1.0},     {BellFilter, 1.5},     {BSplineFilter, 2.0},
    {HermiteFilter, 1.0}, {Lanczos3Filter, 3.0}, {MitchellFilter, 2.0},
};

struct Tap {
    uint32_t index;  // source pixel, already mirrored into the source
    double weight;
};

// The taps of every destination pixel along one axis: taps pStart[i] to pStart[i + 1] - 1 of
// pTaps belong to destination pixel i.
class TapLists {
public:
    ~TapLists()
    {
        QimFree(m_pTaps);
        QimFree(m_pStart);
    }

    bool Build(uint32_t dstCount, uint32_t srcCount, const FilterKernel& kernel)
    {
        double scale = static_cast<double>(dstCount) / static_cast<double>(srcCount);
        // Reducing widens the kernel so that pixels between the centres count too, and the weights
        // shrink by the same factor to keep their sum near 1. Tent from 8 to 4 pixels: scale 0.5,
        // width 2, and destination pixel 1 (centre 2) takes source pixels 0 to 4 with weights 0,
        // 0.25, 0.5, 0.25, 0.
        double width = scale < 1.0 ? kernel.support / scale : kernel.support;
        m_pStart = static_cast<uint32_t*>(QimMalloc(QimArrayBytes(uint64_t{dstCount} + 1, sizeof(uint32_t))));
        if (!m_pStart) return false;
        // Counts with the same bounds as the filling loop below; if the two differed, taps would
        // be written past the array.
        uint64_t total = 0;
        for (uint32_t i = 0; i < dstCount; ++i) {
            double center = i / scale;
            total += static_cast<uint64_t>(std::floor(center + width) - std::ceil(center - width) + 1.0);
        }
        m_pTaps = static_cast<Tap*>(QimMalloc(QimArrayBytes(total, sizeof(Tap))));
        if (!m_pTaps && total > 0) return false;
        uint32_t n = 0;
        for (uint32_t i = 0; i < dstCount; ++i) {
            m_pStart[i] = n;
            double center = i / scale;
            auto left = static_cast<int64_t>(std::ceil(center - width));
            auto right = static_cast<int64_t>(std::floor(center + width));
            for (int64_t j = left; j <= right; ++j) {
                double weight = scale < 1.0 ? kernel.pfnValue((center - static_cast<double>(j)) * scale) * scale
                                            : kernel.pfnValue(center - static_cast<double>(j));
                m_pTaps[n++] = {Mirror(j, srcCount), weight};
            }
        }
        // The extra entry closes the last list, because End(i) reads m_pStart[i + 1].
        m_pStart[dstCount] = n;
        return true;
    }

    const Tap* Begin(uint32_t i) const { return m_pTaps + m_pStart[i]; }
    const Tap* End(uint32_t i) const { return m_pTaps + m_pStart[i + 1]; }

private:
    // Reflects a tap into 0..n-1, as often as a narrow source needs.
    static uint32_t Mirror(int64_t j, int64_t n)
    {
        while (j < 0 || j >= n) j = j < 0 ? -j : 2 * n - j - 1;
        return static_cast<uint32_t>(j);
    }

    uint32_t* m_pStart = nullptr;
    Tap* m_pTaps = nullptr;
};

uint8_t ClampSum(double sum)
{
    // Lanczos3 and Mitchell have negative weights, so a sum can leave 0 to 255 at a sharp edge,
    // and converting such a double to a byte unclamped would be undefined.
    if (sum < 0.0) return 0;
    return static_cast<uint8_t>(std::min(sum, 255.0));
}

bool ChannelFits(const ConstImageChannel& c)
{
    if (c.width == 0 || c.height == 0) return true;
    if (!c.pPixels) return false;
    // Computed in 64 bits because rows times span can pass 32. The last row has to reach only its
    // last pixel, not a full span.
    uint64_t last = uint64_t{c.height - 1} * c.span + uint64_t{c.width - 1} * c.step;
    return last < c.size;
}

}  // namespace

const FilterKernel* GetFilterKernel(uint32_t filter) { return filter < kFilterCount ? &s_aKernels[filter] : nullptr; }

HRESULT ResampleChannel(const ImageChannel& dst, const ConstImageChannel& src, uint32_t filter)
{
    const FilterKernel* pKernel = GetFilterKernel(filter);
    if (!pKernel || !ChannelFits(dst) || !ChannelFits(src)) return E_INVALIDARG;
    if (dst.width == 0 || dst.height == 0) return S_OK;
    // An empty source has to stop here: Mirror would find no valid index in it and loop forever.
    if (src.width == 0 || src.height == 0) return E_INVALIDARG;

    TapLists columns, rows;
    if (!columns.Build(dst.width, src.width, *pKernel) || !rows.Build(dst.height, src.height, *pKernel)) return E_FAIL;
    // The intermediate image: destination width, source height, one byte a pixel.
    auto* pMid = static_cast<uint8_t*>(QimMalloc(QimArrayBytes(uint64_t{dst.width} * src.height, 1)));
    auto* pSums = static_cast<double*>(QimMalloc(QimArrayBytes(dst.width, sizeof(double))));
    if (!pMid || !pSums) {
        QimFree(pMid);
        QimFree(pSums);
        return E_FAIL;
    }

    for (uint32_t y = 0; y < src.height; ++y) {
        const uint8_t* pRow = src.pPixels + uint64_t{y} * src.span;
        uint8_t* pOut = pMid + uint64_t{y} * dst.width;
        for (uint32_t x = 0; x < dst.width; ++x) {
            double sum = 0.0;
            for (const Tap* t = columns.Begin(x); t != columns.End(x); ++t) sum += t->weight * pRow[uint64_t{t->index} * src.step];
            pOut[x] = ClampSum(sum);
        }
    }
    // Columns of the intermediate image, a whole destination row at a time; each pixel still
    // sums its taps in the same order.
    for (uint32_t y = 0; y < dst.height; ++y) {
        std::fill(pSums, pSums + dst.width, 0.0);
        for (const Tap* t = rows.Begin(y); t != rows.End(y); ++t) {
            const uint8_t* pRow = pMid + uint64_t{t->index} * dst.width;
            for (uint32_t x = 0; x < dst.width; ++x) pSums[x] += t->weight * pRow[x];
        }
        uint8_t* pOut = dst.pPixels + uint64_t{y} * dst.span;
        for (uint32_t x = 0; x < dst.width; ++x) pOut[uint64_t{x} * dst.step] = ClampSum(pSums[x]);
    }
    QimFree(pMid);
    QimFree(pSums);
    return S_OK;
}
