/*
 * Looks up a pair of formats in a fixed table and runs the routine found there on one level, or on
 * each level of a chain in turn. The routines defined here hand a small per-pixel lambda to one of
 * two loops: ConvertPixels walks rows at both strides, ConvertTiles fills the destination tile by
 * tile. These loops check sizes and bounds before their first write, so the lambdas and the
 * bit-packing helpers check nothing themselves. No state is kept between calls.
 */
#include "src/scene/images/ImageConversion.h"

#include <algorithm>

namespace {

void PutWordHighFirst(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// Whole bytes only: 24 bits give 3, but a 4-bit format gives 0. The loops below must not be used
// with such a format, because a row length of 0 makes the bounds check pass for any memory.
uint32_t BytesPerPixel(ImageFormat format) { return GetImageFormatInfo(format).bitsPerPixel / 8; }

bool SameSize(const ConstImageLevel& src, const ImageLevel& dst) { return src.width == dst.width && src.height == dst.height; }

// The row length is multiplied in 64 bits, since a 32-bit width times 4 could wrap and pass as a
// short row.
bool SourceFits(const ConstImageLevel& src, uint32_t bytesPerPixel)
{
    return ImageLevelCovers(src, uint64_t{src.width} * bytesPerPixel, src.height);
}

// Untiled conversions: one destination pixel from one source pixel, rows at the strides.
template <ImageFormat From, ImageFormat To, class Pixel>
HRESULT ConvertPixels(const ConstImageLevel& src, const ImageLevel& dst, Pixel pixel)
{
    const uint32_t inBytes = BytesPerPixel(From), outBytes = BytesPerPixel(To);
    if (!SameSize(src, dst) || !SourceFits(src, inBytes) ||
        !ImageLevelCovers(dst, uint64_t{dst.width} * outBytes, dst.height))
        return E_INVALIDARG;
    for (uint32_t y = 0; y < src.height; ++y) {
        // Each side steps by its own stride, so padding after a destination row is left untouched.
        const uint8_t* pIn = src.pPixels + uint64_t{y} * src.stride;
        uint8_t* pOut = dst.pPixels + uint64_t{y} * dst.stride;
        for (uint32_t x = 0; x < src.width; ++x, pIn += inBytes, pOut += outBytes) pixel(pIn, pOut);
    }
    return S_OK;
}

// Tiled conversions: texel(pPixel, x, y, pTile, k) writes level pixel (x, y), whose source
// bytes are at pPixel, as texel k (row by row) of the tile at pTile.
template <ImageFormat From, uint32_t TileWidth, uint32_t TileHeight, uint32_t TileBytes, class Texel>
HRESULT ConvertTiles(const ConstImageLevel& src, const ImageLevel& dst, Texel texel)
{
    const uint32_t w = src.width, h = src.height, stride = src.stride, bpp = BytesPerPixel(From);
    // Partial tiles count as whole ones: a 10 x 6 level in 4 x 4 tiles needs (10 + 3) / 4 = 3 by
    // (6 + 3) / 4 = 2 tiles, so 384 bytes at 64 bytes a tile.
    const uint64_t tilesX = (uint64_t{w} + TileWidth - 1) / TileWidth, tilesY = (uint64_t{h} + TileHeight - 1) / TileHeight;
    // SourceFits has to come before the size product: once the source is known to fit a 32-bit
    // size, the tile count is small enough for the product not to wrap. An empty level needs no
    // tiles and may have a null destination pointer.
    if (!SameSize(src, dst) || !SourceFits(src, bpp) || tilesX * tilesY * TileBytes > dst.size || (tilesX * tilesY > 0 && !dst.pPixels))
        return E_INVALIDARG;
    const uint8_t* const pPixels = src.pPixels;
    uint8_t* pTile = dst.pPixels;
    for (uint32_t ty = 0; ty < h; ty += TileHeight) {
        // pTile advances in the loop header, so the continue of the whole-tile path still moves on
        // to the next tile.
        for (uint32_t tx = 0; tx < w; tx += TileWidth, pTile += TileBytes) {
            const uint8_t* pCorner = pPixels + uint64_t{ty} * stride + uint64_t{tx} * bpp;
            if (tx + TileWidth <= w && ty + TileHeight <= h) {
                // A whole tile: fixed bounds the compiler can unroll.
                for (uint32_t r = 0; r < TileHeight; ++r)
                    for (uint32_t c = 0; c < TileWidth; ++c) texel(pCorner + uint64_t{r} * stride + c * bpp, tx + c, ty + r, pTile, r * TileWidth + c);
                continue;
            }
            // An edge tile visits only the texels inside the level but keeps the full tile's
            // numbering. At width 10 the tile at tx = 8 has 2 columns, and its second row still
            // starts at k = 4.
            for (uint32_t r = 0; r < std::min(TileHeight, h - ty); ++r)
                for (uint32_t c = 0; c < std::min(TileWidth, w - tx); ++c)
                    texel(pCorner + uint64_t{r} * stride + c * bpp, tx + c, ty + r, pTile, r * TileWidth + c);
        }
    }
    return S_OK;
}

// Pass opaque for three-byte pixels: p[3] is then not read, as it would belong to the next pixel
// or lie past the data. Otherwise alpha 128 and above sets bit 15, so the bytes 255, 0, 0, 128
// give 0x801F.
uint32_t A1R5G5B5FromBytes(const uint8_t* p, bool opaque)
{
    uint32_t alpha = opaque ? 1 : p[3] >> 7;
    return (p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10 | alpha << 15;
}

// The 5 bits go to the top of each byte and the low 3 stay zero, so 31 comes back as 248. p[3] is
// not written, which lets three-byte destinations use this too; callers with an alpha byte set it
// themselves.
void BytesFromA1R5G5B5(uint32_t v, uint8_t* p)
{
    p[0] = static_cast<uint8_t>((v & 0x1F) << 3);
    p[1] = static_cast<uint8_t>((v >> 2) & 0xF8);
    p[2] = static_cast<uint8_t>((v >> 7) & 0xF8);
}

uint32_t RGB5A3FromBytes(const uint8_t* p)
{
    // Alpha below 224 shifts down to 0-6 and takes the form with alpha: red 255 with alpha 128
    // gives 4 << 12 | 15 << 8 = 0x4F00. From 224 on the shift would give 7, and the opaque form is
    // used to keep 5 bits per colour.
    if (p[3] < 224) return (p[3] >> 5) << 12 | (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
    return 0x8000 | (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
}

// Red moves from the low end of the word to the high end, and blue the other way. With the alpha
// bit set, 0x801F becomes 0xFC00; with it clear, the alpha field is 0 and each colour loses its
// lowest bit, so 0x001F becomes 0x0F00.
uint32_t RGB5A3FromA1R5G5B5(uint32_t v)
{
    uint32_t r = v & 0x1F, g = (v >> 5) & 0x1F, b = (v >> 10) & 0x1F;
    if (v & 0x8000) return 0x8000 | r << 10 | g << 5 | b;
    return (r >> 1) << 8 | (g >> 1) << 4 | (b >> 1);
}

// The big-endian 5-6-5 word of red, green and blue bytes.
uint32_t R5G6B5FromBytes(const uint8_t* p) { return (p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3); }

// The same word from the engine's little-endian R5G6B5 (red in bits 0-4, blue in 11-15).
uint32_t R5G6B5FromWord(uint32_t v) { return (v & 0x1F) << 11 | (v & 0x7E0) | (v >> 11); }

template <ImageFormat From>
HRESULT ToRGBA8(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ConvertTiles<From, 4, 4, 64>(src, dst, [](const uint8_t* p, uint32_t, uint32_t, uint8_t* pTile, uint32_t k) {
        // The format test guards the read of p[3], which three-byte pixels do not have. Texel k
        // fills two bytes in each half of the tile: k = 5 writes bytes 10, 11, 42 and 43.
        pTile[2 * k] = From == kImageFormat_A8R8G8B8 ? p[3] : 255;
        pTile[2 * k + 1] = p[0];
        pTile[32 + 2 * k] = p[1];
        pTile[32 + 2 * k + 1] = p[2];
    });
}

// A 4 x 4 tiling of 16-bit texels, high byte first.
template <ImageFormat From, class Encode>
HRESULT ToWordTiles(const ConstImageLevel& src, const ImageLevel& dst, Encode encode)
{
    return ConvertTiles<From, 4, 4, 32>(src, dst, [encode](const uint8_t* p, uint32_t, uint32_t, uint8_t* pTile, uint32_t k) {
        // Sixteen texels of two bytes fill the 32-byte tile exactly; encode must return its word
        // in the low 16 bits, since higher bits are dropped.
        PutWordHighFirst(pTile + 2 * k, encode(p));
    });
}

HRESULT A8R8G8B8ToR8G8B8(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ConvertPixels<kImageFormat_A8R8G8B8, kImageFormat_R8G8B8>(src, dst, [](const uint8_t* p, uint8_t* q) {
        q[0] = p[0], q[1] = p[1], q[2] = p[2];
    });
}

HRESULT R8G8B8ToA8R8G8B8(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ConvertPixels<kImageFormat_R8G8B8, kImageFormat_A8R8G8B8>(src, dst, [](const uint8_t* p, uint8_t* q) {
        q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
    });
}

HRESULT A8R8G8B8ToA1R5G5B5(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ConvertPixels<kImageFormat_A8R8G8B8, kImageFormat_A1R5G5B5>(
        src, dst, [](const uint8_t* p, uint8_t* q) { WritePixelWord(q, A1R5G5B5FromBytes(p, false)); });
}

HRESULT A1R5G5B5ToA8R8G8B8(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ConvertPixels<kImageFormat_A1R5G5B5, kImageFormat_A8R8G8B8>(src, dst, [](const uint8_t* p, uint8_t* q) {
        BytesFromA1R5G5B5(ReadPixelWord(p), q);
        // The one alpha bit expands to the two extremes, so converting back to A1R5G5B5 restores
        // it.
        q[3] = (ReadPixelWord(p) & 0x8000) ? 255 : 0;
    });
}

HRESULT R8G8B8ToA1R5G5B5(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ConvertPixels<kImageFormat_R8G8B8, kImageFormat_A1R5G5B5>(
        src, dst, [](const uint8_t* p, uint8_t* q) { WritePixelWord(q, A1R5G5B5FromBytes(p, true)); });
}

HRESULT A1R5G5B5ToR8G8B8(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ConvertPixels<kImageFormat_A1R5G5B5, kImageFormat_R8G8B8>(
        src, dst, [](const uint8_t* p, uint8_t* q) { BytesFromA1R5G5B5(ReadPixelWord(p), q); });
}

HRESULT R8G8B8ToNgcRGBA8(const ConstImageLevel& src, const ImageLevel& dst) { return ToRGBA8<kImageFormat_R8G8B8>(src, dst); }

HRESULT A8R8G8B8ToNgcRGBA8(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ToRGBA8<kImageFormat_A8R8G8B8>(src, dst);
}

HRESULT A8R8G8B8ToNgcRGB5A3(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ToWordTiles<kImageFormat_A8R8G8B8>(src, dst, [](const uint8_t* p) { return RGB5A3FromBytes(p); });
}

HRESULT A1R5G5B5ToNgcRGB5A3(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ToWordTiles<kImageFormat_A1R5G5B5>(src, dst, [](const uint8_t* p) { return RGB5A3FromA1R5G5B5(ReadPixelWord(p)); });
}

HRESULT R5G6B5ToNgcR5G6B5(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ToWordTiles<kImageFormat_R5G6B5>(src, dst, [](const uint8_t* p) { return R5G6B5FromWord(ReadPixelWord(p)); });
}

HRESULT A8R8G8B8ToNgcR5G6B5(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ToWordTiles<kImageFormat_A8R8G8B8>(src, dst, [](const uint8_t* p) { return R5G6B5FromBytes(p); });
}

HRESULT R8G8B8ToNgcR5G6B5(const ConstImageLevel& src, const ImageLevel& dst)
{
    // The encoder reads only the first three bytes, so it serves this three-byte source as well as
    // the four-byte one above.
    return ToWordTiles<kImageFormat_R8G8B8>(src, dst, [](const uint8_t* p) { return R5G6B5FromBytes(p); });
}

HRESULT P8ToNgcCI8(const ConstImageLevel& src, const ImageLevel& dst)
{
    return ConvertTiles<kImageFormat_P8, 8, 4, 32>(
        src, dst, [](const uint8_t* p, uint32_t, uint32_t, uint8_t* pTile, uint32_t k) { pTile[k] = *p; });
}

// Offset of two heights: 128 + floor((a - b) / 4).
uint8_t HeightOffset(int a, int b) { return static_cast<uint8_t>(128 + ((a - b) >> 2)); }

// The bump-map offsets of texel (x, y) from the indices taken as heights: differences to the
// right and lower neighbours, wrapping to the row's start and the top row at the edges; the
// bottom row keeps a fixed horizontal offset of 127, and the last texel of 128.
void IndirectTexel(const ConstImageLevel& src, uint32_t x, uint32_t y, uint8_t* pOut)
{
    // Heights are read from the whole level, not from the tile, because a neighbour may lie in
    // another tile. They are widened to int so that differences can be negative.
    auto h = [&](uint32_t px, uint32_t py) { return int{src.pPixels[uint64_t{py} * src.stride + px]}; };
    const uint32_t w = src.width, rows = src.height;
    const bool lastColumn = x == w - 1, lastRow = y == rows - 1;
    if (!lastRow) {
        // A height of 100 beside one of 120 gives 128 + (-20 >> 2) = 123. Differences run from
        // -255 to 255, so results stay within 64 to 191 and fit the byte.
        pOut[0] = HeightOffset(h(x, y), h(lastColumn ? 0 : x + 1, y));
        pOut[1] = HeightOffset(h(x, y), h(x, y + 1));
    } else if (!lastColumn) {
        pOut[0] = 127;
        pOut[1] = HeightOffset(h(x, y), h(x, 0));
    } else {
        pOut[0] = 128;
        // The last texel is compared with the row above, not with the top row. The test keeps y -
        // 1 from wrapping below zero in a level of one row.
        pOut[1] = rows > 1 ? HeightOffset(h(x, y), h(x, y - 1)) : 128;
    }
}

HRESULT P8ToNgcIndirect(const ConstImageLevel& src, const ImageLevel& dst)
{
    // The lambda ignores the pixel pointer and works from the coordinates and its own copy of the
    // level view. ConvertTiles has already checked that the full source is covered, so the
    // neighbour reads stay inside it.
    return ConvertTiles<kImageFormat_P8, 4, 4, 32>(
        src, dst, [level = src](const uint8_t*, uint32_t x, uint32_t y, uint8_t* pTile, uint32_t k) { IndirectTexel(level, x, y, pTile + 2 * k); });
}

}  // namespace

// The pairs without a routine have none that works: DXT1 blocks would need re-tiling into a
// format without layout rule, and the index-tile pairs that are listed would write nothing.
const ImageConversion kImageConversions[kImageConversionCount] = {
    {kImageFormat_A8R8G8B8, kImageFormat_R8G8B8, A8R8G8B8ToR8G8B8},
    {kImageFormat_R8G8B8, kImageFormat_A8R8G8B8, R8G8B8ToA8R8G8B8},
    {kImageFormat_A8R8G8B8, kImageFormat_A1R5G5B5, A8R8G8B8ToA1R5G5B5},
    {kImageFormat_A1R5G5B5, kImageFormat_A8R8G8B8, A1R5G5B5ToA8R8G8B8},
    {kImageFormat_R8G8B8, kImageFormat_A1R5G5B5, R8G8B8ToA1R5G5B5},
    {kImageFormat_A1R5G5B5, kImageFormat_R8G8B8, A1R5G5B5ToR8G8B8},
    {kImageFormat_R8G8B8, kImageFormat_NgcRGBA8, R8G8B8ToNgcRGBA8},
    {kImageFormat_A8R8G8B8, kImageFormat_NgcRGBA8, A8R8G8B8ToNgcRGBA8},
    {kImageFormat_A8R8G8B8, kImageFormat_NgcRGB5A3, A8R8G8B8ToNgcRGB5A3},
    {kImageFormat_A1R5G5B5, kImageFormat_NgcRGB5A3, A1R5G5B5ToNgcRGB5A3},
    {kImageFormat_R5G6B5, kImageFormat_NgcR5G6B5, R5G6B5ToNgcR5G6B5},
    {kImageFormat_A8R8G8B8, kImageFormat_NgcR5G6B5, A8R8G8B8ToNgcR5G6B5},
    {kImageFormat_R8G8B8, kImageFormat_NgcR5G6B5, R8G8B8ToNgcR5G6B5},
    {kImageFormat_DXT1, kImageFormat_NgcCMPR, nullptr},
    {kImageFormat_P8, kImageFormat_NgcCI12A4, nullptr},
    {kImageFormat_P8, kImageFormat_NgcCI8, P8ToNgcCI8},
    {kImageFormat_P8, kImageFormat_NgcIndirect, P8ToNgcIndirect},
    {kImageFormat_P4, kImageFormat_NgcCI12A4, nullptr},
    {kImageFormat_P4, kImageFormat_NgcCI8, nullptr},
    {kImageFormat_P4, kImageFormat_NgcCI4, nullptr},
    {kImageFormat_P8, kImageFormat_P2P8, SwizzleP8ToP2P8},
};

// The arguments are plain integers, so a value outside the enumeration simply finds no row. A row
// that is found may still have a null pfnConvert, which callers must test separately.
const ImageConversion* FindImageConversion(uint32_t source, uint32_t target)
{
    for (const ImageConversion& c : kImageConversions)
        if (c.source == source && c.target == target) return &c;
    return nullptr;
}

HRESULT ConvertImageLevel(uint32_t source, uint32_t target, const ConstImageLevel& src, const ImageLevel& dst)
{
    const ImageConversion* pConversion = FindImageConversion(source, target);
    if (!pConversion || !pConversion->pfnConvert) return E_NOTIMPL;
    return pConversion->pfnConvert(src, dst);
}

HRESULT ConvertImageChain(const ConstImageChain& src, const ImageChain& dst)
{
    const ImageConversion* pConversion = FindImageConversion(src.format, dst.format);
    if (!pConversion || !pConversion->pfnConvert) return E_NOTIMPL;
    // Equal level-0 sizes and level counts are enough, because the sizes of the lower levels
    // follow from level 0.
    if (src.width != dst.width || src.height != dst.height || src.mipLevels != dst.mipLevels) return E_INVALIDARG;
    // All views are checked first, so that a bad stride or offset in a late level is found before
    // the earlier ones are written.
    for (uint32_t i = 0; i < src.mipLevels; ++i) {
        ConstImageLevel from;
        ImageLevel to;
        if (!GetImageChainLevel(src, i, &from) || !GetImageChainLevel(dst, i, &to)) return E_INVALIDARG;
    }
    for (uint32_t i = 0; i < src.mipLevels; ++i) {
        ConstImageLevel from;
        ImageLevel to;
        // The results can be ignored here: the same calls succeeded in the pass above.
        GetImageChainLevel(src, i, &from);
        GetImageChainLevel(dst, i, &to);
        HRESULT hr = pConversion->pfnConvert(from, to);
        // Stops at the first failing level; levels already converted stay written.
        if (QIM_FAILED(hr)) return hr;
    }
    return S_OK;
}
