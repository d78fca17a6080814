#include "src/core/object/QimAlloc.h"
#include "src/scene/images/ImageConversion.h"

#include <algorithm>
#include <cstring>

namespace {

// The graphics memory is addressed in pages of 2048 32-bit words; a page holds 32 blocks of 64
// words, a block 4 columns of 16 words.
constexpr uint32_t kPageWords = 2048;

const uint8_t s_aBlockTable[32] = {0, 1, 4, 5, 16, 17, 20, 21, 2, 3, 6, 7, 18, 19, 22, 23,
                                   8, 9, 12, 13, 24, 25, 28, 29, 10, 11, 14, 15, 26, 27, 30, 31};

const uint8_t s_aColumnWord32[16] = {0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15};

// Word of an 8-bit texel within its column, for even and odd columns, by bx + cy * 16.
const uint8_t s_aColumnWord8[2][64] = {
    {0, 1, 4, 5, 8, 9, 12, 13, 0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15, 2, 3, 6, 7, 10, 11, 14, 15,
     8, 9, 12, 13, 0, 1, 4, 5, 8, 9, 12, 13, 0, 1, 4, 5, 10, 11, 14, 15, 2, 3, 6, 7, 10, 11, 14, 15, 2, 3, 6, 7},
    {8, 9, 12, 13, 0, 1, 4, 5, 8, 9, 12, 13, 0, 1, 4, 5, 10, 11, 14, 15, 2, 3, 6, 7, 10, 11, 14, 15, 2, 3, 6, 7,
     0, 1, 4, 5, 8, 9, 12, 13, 0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15, 2, 3, 6, 7, 10, 11, 14, 15},
};

// Byte of an 8-bit texel within its word, by bx + cy * 16.
const uint8_t s_aColumnByte8[64] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                                    2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3,
                                    1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3};

// Page arithmetic of the 8-bit arrangement: pages of 128 x 64 texels, the buffer width in
// units of 64 texels halved.
uint32_t Page8(uint32_t x, uint32_t y, uint32_t width) { return x / 128 + (y / 64) * (((width + 63) / 64) / 2); }

// Pages of 64 x 32 words in the 32-bit arrangement of a buffer `words` wide.
uint32_t Page32(uint32_t x, uint32_t y, uint32_t words) { return x / 64 + (y / 32) * ((words + 63) / 64); }

uint64_t Word8(uint32_t x, uint32_t y, uint32_t width, uint32_t* pByte)
{
    uint32_t px = x % 128, py = y % 64;
    uint32_t block = s_aBlockTable[px / 16 + (py / 16) * 8];
    uint32_t bx = px % 16, by = py % 16, column = by / 4, cy = by % 4;
    *pByte = s_aColumnByte8[bx + cy * 16];
    return uint64_t{Page8(x, y, width)} * kPageWords + block * 64 + column * 16 + s_aColumnWord8[column & 1][bx + cy * 16];
}

uint64_t Word32(uint32_t x, uint32_t y, uint32_t words)
{
    uint32_t px = x % 64, py = y % 32;
    uint32_t block = s_aBlockTable[px / 8 + (py / 8) * 8];
    uint32_t bx = px % 8, by = py % 8, column = by / 2, cy = by % 2;
    return uint64_t{Page32(x, y, words)} * kPageWords + block * 64 + column * 16 + s_aColumnWord32[bx + cy * 8];
}

// The scratch memory of one rearrangement, zero-filled, large enough for every word either
// arrangement touches (at least w x h and 8192 words).
struct GsScratchMemory {
    uint32_t* pWords = nullptr;
    uint64_t count = 0;
    ~GsScratchMemory() { QimFree(pWords); }
};

}  // namespace

HRESULT SwizzleP8ToP2P8(const ConstImageLevel& src, const ImageLevel& dst)
{
    const uint32_t w = src.width, h = src.height, words = w / 2, rows = h / 2;
    if (src.width != dst.width || src.height != dst.height || !ImageLevelCovers(src, w, h) ||
        uint64_t{words} * rows * 4 > dst.size || (words * rows > 0 && !dst.pPixels))
        return E_INVALIDARG;
    if (w == 0 || h == 0) return S_OK;

    GsScratchMemory scratch;
    uint64_t pages = Page8(w - 1, h - 1, w) + 1;
    if (words > 0 && rows > 0) pages = std::max<uint64_t>(pages, Page32(words - 1, rows - 1, words) + 1);
    scratch.count = std::max({uint64_t{w} * h, uint64_t{8192}, pages * kPageWords});
    int32_t bytes = QimArrayBytes(scratch.count, sizeof(uint32_t));
    scratch.pWords = static_cast<uint32_t*>(QimMalloc(bytes));
    if (!scratch.pWords) return E_FAIL;
    std::memset(scratch.pWords, 0, static_cast<size_t>(bytes));

    auto* pScratchBytes = reinterpret_cast<uint8_t*>(scratch.pWords);
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* pRow = src.pPixels + uint64_t{y} * src.stride;
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t byte = 0;
            uint64_t word = Word8(x, y, w, &byte);
            pScratchBytes[word * 4 + byte] = pRow[x];
        }
    }
    uint8_t* pOut = dst.pPixels;
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < words; ++x, pOut += 4) std::memcpy(pOut, &scratch.pWords[Word32(x, y, words)], 4);
    return S_OK;
}
