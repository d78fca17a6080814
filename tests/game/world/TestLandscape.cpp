/*
 * Keeps the whole picture as one row-major array of packed pixels, while the base class supplies
 * the geometry, the mask and the stack of stored chunks. A new landscape gets its pixels and mask
 * only once its geometry is accepted. Storing copies chunks out of the array, and restoring writes
 * them back and empties the stack.
 */
#include "tests/game/world/TestLandscape.h"

#include <algorithm>
#include <cstring>

#include "game/data/setup/GameDataMan.h"
#include "src/core/object/QimAlloc.h"

void TestLandscape::ReleaseLandscape()
{
    FreeStoredRegions();
    ReleaseMask();
    m_Pixels.clear();
    m_nWidth = m_nHeight = m_nBottomRow = -1;
    m_nCellsAcross = m_nCellsDown = m_nCellCount = 0;
}

void TestLandscape::ClearImage() { FillImage(0); }

void TestLandscape::FillImage(uint32_t colour)
{
    std::fill(m_Pixels.begin(), m_Pixels.end(), colour);
    ClearMask();
}

bool TestLandscape::NewLandscape(uint32_t width, uint32_t height, bool)
{
    QimPtr<XPCBitmapLandscape> node = QimNewContainer<XPCBitmapLandscape>();
    if (!node) return false;
    node->SetWidth(width);
    node->SetHeight(height);
    // The old node is held so that a refused geometry can put it back; the pixel array is not
    // touched until the check has passed.
    QimPtr<XPCBitmapLandscape> previous = m_pNode;
    m_pNode = node;
    if (!ComputeGeometry()) {
        m_pNode = previous;
        return false;
    }
    m_Pixels.assign(size_t{width} * height, 0);
    AllocateMask();
    return true;
}

void TestLandscape::StoreRegions(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t limit = UseHDLandscape(true) ? 273 : 137;
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The end is taken as inclusive, so a rectangle from 0 that is exactly kChunkSize high also
    // takes chunk row 1, if there is one.
    const int32_t lastRow = std::min<int32_t>((y0 + height) / kChunkSize, static_cast<int32_t>(m_nChunksDown) - 1);
    const int32_t lastColumn = std::min<int32_t>((x0 + width) / kChunkSize, static_cast<int32_t>(m_nChunksAcross) - 1);
    for (int32_t cr = y0 / kChunkSize; cr <= lastRow; ++cr)
        for (int32_t cc = x0 / kChunkSize; cc <= lastColumn; ++cc) {
            // Once the stack is full the remaining chunks are skipped without notice, and a later
            // restore leaves those as drawn.
            if (m_nStoredRegions >= limit) return;
            uint32_t* copy = static_cast<uint32_t*>(QimMalloc(kChunkBytes));
            for (int32_t j = 0; j < kChunkSize; ++j)
                std::memcpy(copy + j * kChunkSize, &Pixel(cc * kChunkSize, cr * kChunkSize + j), kChunkSize * 4);
            m_pStoredRegions[m_nStoredRegions++] = {cr * static_cast<int32_t>(m_nChunksAcross) + cc,
                                                    reinterpret_cast<uint8_t*>(copy)};
        }
}

void TestLandscape::RestoreRegions()
{
    // Newest first: where a chunk was stored twice, its oldest copy is written last and wins.
    for (int32_t i = m_nStoredRegions - 1; i >= 0; --i) {
        const StoredRegion& region = m_pStoredRegions[i];
        const int32_t cc = region.nChunk % static_cast<int32_t>(m_nChunksAcross);
        const int32_t cr = region.nChunk / static_cast<int32_t>(m_nChunksAcross);
        for (int32_t j = 0; j < kChunkSize; ++j)
            std::memcpy(&Pixel(cc * kChunkSize, cr * kChunkSize + j), region.pPixels + j * kChunkSize * 4,
                        kChunkSize * 4);
    }
    FreeStoredRegions();
}

uint32_t TestLandscape::GetChunkOfPixel(int32_t column, int32_t row, uint32_t* pOffset)
{
    if (pOffset) *pOffset = static_cast<uint32_t>(((row % kChunkSize) * kChunkSize + column % kChunkSize) * 4);
    return static_cast<uint32_t>(row / kChunkSize) * m_nChunksAcross + static_cast<uint32_t>(column / kChunkSize);
}
