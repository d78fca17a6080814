/*
 * Turns a format's layout rule into strides, sizes and offsets, and checks stored ones against it.
 * ComputeImageLevelLayout applies the rule to one level; the chain layout sums its results, and
 * the level lookup uses them as the smallest stride to accept. ImageLevelCovers is separate from
 * the rules and tests plain rows of bytes against a view.
 */
#include "src/scene/images/ImageLayout.h"

#include <algorithm>

namespace {

constexpr uint64_t RoundUp(uint64_t x, uint64_t m) { return (x + m - 1) / m * m; }

// Rows of a w x h level by its rule (the PVRTC rules keep the whole level in one row).
uint64_t LayoutRows(ImageLayoutRule rule, uint64_t h)
{
    // The default also catches kLayoutNone, which callers reject beforehand.
    switch (rule) {
    case kLayoutA: return h;
    case kLayoutB:
    case kLayoutC: return RoundUp(h, 4);
    case kLayoutD: return RoundUp(h, 8);
    default: return 1;
    }
}

}  // namespace

bool ImageLevelCovers(const ConstImageLevel& level, uint64_t rowBytes, uint64_t rows)
{
    if (rows == 0 || rowBytes == 0) return true;
    if (level.pPixels == nullptr) return false;
    uint64_t stride = level.stride;
    // Keeping rows - 1 within 32 bits stops the product below from wrapping. A single row never
    // uses the stride, so it may be shorter than the row.
    if (rows - 1 > 0xFFFFFFFFu || (rows > 1 && stride < rowBytes)) return false;
    // The last row needs no padding: 3 rows of 30 bytes at stride 32 need 2 * 32 + 30 = 94 bytes.
    return (rows - 1) * stride + rowBytes <= level.size;
}

HRESULT ComputeImageLevelLayout(uint32_t format, uint32_t width, uint32_t height, uint64_t* pStride, uint64_t* pSize)
{
    const ImageFormatInfo& info = GetImageFormatInfo(format);
    if (info.layout == kLayoutNone) return E_NOTIMPL;
    if (width > kMaxImageDimension || height > kMaxImageDimension) return E_INVALIDARG;
    // With both sizes below 2^16 every product below stays under 2^40.
    uint64_t w = width, h = height, b = info.bitsPerPixel;
    uint64_t rowBits = 0;
    switch (info.layout) {
    case kLayoutA: rowBits = b * w; break;
    // A 10 x 6 level at 16 bits has rows of 12 * 16 bits = 24 bytes, and 8 of them: 192 bytes, or
    // six tiles of 32.
    case kLayoutB: rowBits = b * RoundUp(w, 4); break;
    case kLayoutC:
    case kLayoutD: rowBits = b * RoundUp(w, 8); break;
    // The size minimum makes a 4 x 4 level count as 8 x 8, giving (256 + 7) / 8 = 32 bytes.
    case kLayoutE: rowBits = std::max<uint64_t>(w, 8) * std::max<uint64_t>(h, 8) * 4 + 7; break;
    case kLayoutF: rowBits = std::max<uint64_t>(w, 16) * std::max<uint64_t>(h, 8) * 2 + 7; break;
    case kLayoutNone: break;
    }
    *pStride = rowBits / 8;
    *pSize = LayoutRows(info.layout, h) * *pStride;
    return S_OK;
}

HRESULT ComputeImageLayout(uint32_t format, uint32_t width, uint32_t height, uint32_t mipLevels,
                           uint32_t* pStrides, uint32_t* pOffsets, uint32_t* pDataBytes)
{
    // Tested here as well because with no levels the loop would never reach the same test.
    if (GetImageFormatInfo(format).layout == kLayoutNone) return E_NOTIMPL;
    // A first pass sums the chain in 64 bits and refuses it before anything is written.
    uint64_t total = 0;
    for (uint32_t i = 0; i < mipLevels; ++i) {
        uint64_t stride = 0, size = 0;
        HRESULT hr = ComputeImageLevelLayout(format, MipLevelDimension(width, i), MipLevelDimension(height, i), &stride, &size);
        if (QIM_FAILED(hr)) return hr;
        total += size;
        if (total > kMaxImageDataBytes) return E_INVALIDARG;
    }
    uint64_t offset = 0;
    for (uint32_t i = 0; pStrides && pOffsets && i < mipLevels; ++i) {
        uint64_t stride = 0, size = 0;
        ComputeImageLevelLayout(format, MipLevelDimension(width, i), MipLevelDimension(height, i), &stride, &size);
        pStrides[i] = static_cast<uint32_t>(stride);
        pOffsets[i] = static_cast<uint32_t>(offset);
        // Levels are packed without gaps: 8 x 8 R8G8B8 has offsets 0, 192 and 240.
        offset += size;
    }
    *pDataBytes = static_cast<uint32_t>(total);
    return S_OK;
}

bool GetImageChainLevelBounds(const ConstImageChain& chain, uint32_t level, uint32_t* pOffset, ConstImageLevel* pLevel)
{
    // The arrays may hold fewer entries than mipLevels claims, so both counts limit the index.
    if (level >= chain.mipLevels || level >= chain.levelEntries || !chain.pStrides || !chain.pOffsets) return false;
    const ImageFormatInfo& info = GetImageFormatInfo(chain.format);
    if (info.layout == kLayoutNone) return false;
    uint32_t w = MipLevelDimension(chain.width, level), h = MipLevelDimension(chain.height, level);
    uint64_t stride = chain.pStrides[level], offset = chain.pOffsets[level];
    uint64_t ruleStride = 0, ruleSize = 0;
    if (QIM_FAILED(ComputeImageLevelLayout(chain.format, w, h, &ruleStride, &ruleSize)) || stride < ruleStride) return false;
    // A stored stride wider than the rule's is accepted, and the size grows with it.
    uint64_t size = LayoutRows(info.layout, h) * stride;
    // The offset is compared first so that the subtraction cannot wrap.
    if (offset > chain.size || size > chain.size - offset) return false;
    *pOffset = static_cast<uint32_t>(offset);
    *pLevel = {nullptr, static_cast<uint32_t>(size), static_cast<uint32_t>(stride), w, h};
    return true;
}
