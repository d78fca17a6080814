// The pixel memory of an image: one byte array holding every mip level, level 0 first, each
// level described by its row stride and byte offset; and views of it that the image routines
// read and write.
//
// How an image container uses these routines. The image keeps Width, Height, MipLevels,
// Format, Flags, the Strides and Offsets arrays and the Data bytes as fields, and hands them to
// the routines as an ImageChain (or ConstImageChain) over its own arrays, so no pixels are copied:
// - UpdateLayout: ComputeImageLayout with null arrays gives the data size (or E_NOTIMPL for a
//   format without layout: keep everything; E_INVALIDARG: too large, allocate nothing); then make
//   Strides and Offsets MipLevels entries long and Data that many bytes, and call it again with the
//   arrays to fill them in.
// - ClassifyAlpha: ClassifyImageTransparency over Data with the palette's format and bytes, then
//   Flags = FlagsWithTransparencyClass(Flags, result).
// - Resize: after the new layout, ScaleImageLevel from the old level 0 (a ConstImageLevel over
//   the old Data with the old stride and size) into GetImageChainLevel(new chain, 0).
// - The mip-map action: GenerateMipLevels over the chain after the layout update.
// - ConvertFormat: after the destination's layout update, ConvertImageChain(source chain,
//   destination chain); E_NOTIMPL means the pair is not supported and nothing was written.
// - ApplyColorKey: FindColorKey on level 0, and ApplyColorKeyToR8G8B8 from the old level 0 into
//   the new A8R8G8B8 level 0.
// Every routine checks that what it touches lies inside the views it is given, so an image read
// from a file with inconsistent fields fails the call (E_INVALIDARG) instead of reading or writing
// outside its data.
#pragma once
#include <cstdint>
#include <type_traits>

#include "src/core/object/QimTypes.h"
#include "src/scene/images/ImageFormat.h"

// Largest data array an image may have (array sizes are signed 32-bit counts).
constexpr uint32_t kMaxImageDataBytes = 0x7FFFFFFF;
// Largest width or height of an image.
constexpr uint32_t kMaxImageDimension = 0xFFFF;

// One mip level: rows `stride` bytes apart, `size` bytes in all from pPixels on.
template <class Byte>
struct BasicImageLevel {
    Byte* pPixels = nullptr;
    uint32_t size = 0;
    uint32_t stride = 0;  // PVRTC formats: the size of the whole level
    uint32_t width = 0;
    uint32_t height = 0;

    operator BasicImageLevel<const Byte>() const
        requires(!std::is_const_v<Byte>)
    {
        return {pPixels, size, stride, width, height};
    }
};
using ImageLevel = BasicImageLevel<uint8_t>;
using ConstImageLevel = BasicImageLevel<const uint8_t>;

// True when `rows` rows of `rowBytes` bytes each, at the level's stride, lie inside the level
// without overlapping.
bool ImageLevelCovers(const ConstImageLevel& level, uint64_t rowBytes, uint64_t rows);

// A whole mip chain over an image's fields. The stride and offset arrays hold levelEntries
// entries each (after a layout update: mipLevels).
template <class Byte>
struct BasicImageChain {
    ImageFormat format = kImageFormat_R8G8B8;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 0;
    Byte* pData = nullptr;
    uint32_t size = 0;
    const uint32_t* pStrides = nullptr;
    const uint32_t* pOffsets = nullptr;
    uint32_t levelEntries = 0;

    operator BasicImageChain<const Byte>() const
        requires(!std::is_const_v<Byte>)
    {
        return {format, width, height, mipLevels, pData, size, pStrides, pOffsets, levelEntries};
    }
};
using ImageChain = BasicImageChain<uint8_t>;
using ConstImageChain = BasicImageChain<const uint8_t>;

// 16-bit pixels are words stored low byte first.
inline uint16_t ReadPixelWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void WritePixelWord(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Width or height of a mip level: each level halves the one before, rounding down, never below 1.
constexpr uint32_t MipLevelDimension(uint32_t levelZero, uint32_t level)
{
    if (level == 0) return levelZero;
    uint32_t d = level < 32 ? levelZero >> level : 0;
    return d > 0 ? d : 1;
}

// Stride and byte size of one w x h level by the format's layout rule; E_NOTIMPL when the
// format has no layout rule, E_INVALIDARG for a size above kMaxImageDimension.
HRESULT ComputeImageLevelLayout(uint32_t format, uint32_t width, uint32_t height, uint64_t* pStride, uint64_t* pSize);

// Lays out a chain of mipLevels levels: fills pStrides and pOffsets (mipLevels entries each,
// when both are not null) and *pDataBytes with the bytes of all levels. E_NOTIMPL for a format
// without layout rule; E_INVALIDARG for a size above kMaxImageDimension or a chain larger than
// kMaxImageDataBytes. A failure writes nothing.
HRESULT ComputeImageLayout(uint32_t format, uint32_t width, uint32_t height, uint32_t mipLevels,
                           uint32_t* pStrides, uint32_t* pOffsets, uint32_t* pDataBytes);

// The view of level i of a chain (its size computed from the stored stride by the format's rule);
// false when the chain has no such level, its stride is below the one the format's rule gives,
// or the level does not lie inside the data.
bool GetImageChainLevelBounds(const ConstImageChain& chain, uint32_t level, uint32_t* pOffset, ConstImageLevel* pLevel);

template <class Byte>
bool GetImageChainLevel(const BasicImageChain<Byte>& chain, uint32_t level, BasicImageLevel<Byte>* pLevel)
{
    uint32_t offset = 0;
    ConstImageLevel bounds;
    if (!GetImageChainLevelBounds(chain, level, &offset, &bounds)) return false;
    *pLevel = {chain.pData + offset, bounds.size, bounds.stride, bounds.width, bounds.height};
    return true;
}
