/*
 * Keeps a landscape's pixels, a solidity mask of one bit per pixel and a state per mask cell in
 * step with each other. ComputeGeometry must succeed before AllocateMask, which takes its sizes
 * from it. Single-pixel writes update mask and pixels together and mark the cell changed, leaving
 * just its count to be redone. After bulk pixel changes MarkCellsDirty makes RebuildDirtyCells
 * read the mask again from alpha. LoadMask goes the other way and derives opacity and cell states
 * from a saved mask.
 */
#include "game/world/landscape/BaseLandscape.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "game/data/setup/GameDataMan.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimDebug.h"

// The snapshot stores each mask word least significant byte first, as the words lie here.
static_assert(std::endian::native == std::endian::little);

// Copied when a landscape is constructed, so a later change does not reach existing ones. At this
// scale 1024 pixels span about 50.07 world units.
float g_fLandscapeUnitsPerPixel = 0.0489f;

namespace {

// The solid count at which a cell is full. A row of a cell is one 32-bit mask word, so kCellWidth
// cannot exceed 32.
constexpr uint32_t kCellPixels = BaseLandscape::kCellWidth * BaseLandscape::kCellHeight;
constexpr uint32_t kChunkPixels = BaseLandscape::kChunkSize * BaseLandscape::kChunkSize;

// The pixel buffer of the device landscape holds this many pixels.
uint32_t MaxPixelCount(bool forMatch) { return UseHDLandscape(forMatch) ? 4456448u : 2228224u; }

}  // namespace

BaseLandscape::BaseLandscape() : m_fUnitsPerPixel(g_fLandscapeUnitsPerPixel)
{
    // One slot more than the whole chunks that fit the pixel limit; ComputeGeometry takes that one
    // off again when it checks the image size.
    m_nStoredRegionSlots = MaxPixelCount(false) / kChunkPixels + 1;
    m_pStoredRegions = new StoredRegion[m_nStoredRegionSlots];
    // The slots need this before FreeStoredRegions may run, since it hands every slot's pointer to
    // QimFree.
    for (uint32_t i = 0; i < m_nStoredRegionSlots; ++i) m_pStoredRegions[i] = {-1, nullptr};
}

BaseLandscape::~BaseLandscape()
{
    // The pixel blocks go first, because the table deleted next holds the pointers to them.
    BaseLandscape::FreeStoredRegions();
    delete[] m_pStoredRegions;
}

void BaseLandscape::SetChunkPixels(uint32_t, uint32_t, const uint32_t*) {}

// The whole table, whatever the network condition is now: regions stored before a network
// match began lie past the share a match may use.
void BaseLandscape::FreeStoredRegions()
{
    for (uint32_t i = 0; i < m_nStoredRegionSlots; ++i) {
        QimFree(m_pStoredRegions[i].pPixels);
        // Resetting the slot lets this run again, for instance in the destructor after SaveMask
        // has forgotten the regions, without freeing a block twice.
        m_pStoredRegions[i] = {-1, nullptr};
    }
    m_nStoredRegions = 0;
}

// The checks come before the first assignment, so a false return leaves the previous geometry as
// it was. Width and height must be non-zero multiples of kChunkSize.
bool BaseLandscape::ComputeGeometry()
{
    if (!m_pNode) return false;
    const uint32_t w = m_pNode->GetWidth();
    const uint32_t h = m_pNode->GetHeight();
    if (w == 0 || h == 0 || w % kChunkSize != 0 || h % kChunkSize != 0) return false;
    // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass the
    // limit.
    if (uint64_t{w} * h > (m_nStoredRegionSlots - 1) * uint64_t{kChunkPixels}) return false;
    const float s = m_fUnitsPerPixel;
    m_nChunksAcross = w / kChunkSize;
    m_nChunksDown = h / kChunkSize;
    m_nChunkCount = m_nChunksAcross * m_nChunksDown;
    m_fWorldWidth = static_cast<float>(w) * s;
    m_fWorldHeight = static_cast<float>(h) * s;
    m_fChunkWorldWidth = m_fWorldWidth / static_cast<float>(m_nChunksAcross);
    m_fChunkWorldHeight = m_fWorldHeight / static_cast<float>(m_nChunksDown);
    m_fUnitsPerPixelX = m_fWorldWidth / static_cast<float>(w);
    m_fUnitsPerPixelY = m_fWorldHeight / static_cast<float>(h);
    m_fPixelsPerUnitX = 1.0f / m_fUnitsPerPixelX;
    m_fPixelsPerUnitY = 1.0f / m_fUnitsPerPixelY;
    m_nWidth = static_cast<int32_t>(w);
    m_nHeight = static_cast<int32_t>(h);
    m_nBottomRow = m_nHeight - 1;
    m_nCellsAcross = w / kCellWidth;
    m_nCellsDown = h / kCellHeight;
    m_nCellCount = m_nCellsAcross * m_nCellsDown;
    m_nMaskWordsPerCellRow = m_nCellsAcross * kMaskWordsPerCell;
    // This also drops LANDSCAPE_INDESTRUCTIBLE, so the flag has to be set after the geometry is
    // computed.
    m_uFlags = 0;
    return true;
}

void BaseLandscape::AllocateMask()
{
    m_bMaskDirty = true;
    m_pMaskWords = std::make_unique<uint32_t[]>(size_t{m_nCellCount} * kMaskWordsPerCell);
    m_pCellStates = std::make_unique<uint32_t[]>(m_nCellCount);
    // The new mask is all zero and does not yet match the pixels; with the cells dirty, the next
    // RebuildDirtyCells fills it from alpha.
    for (uint32_t i = 0; i < m_nCellCount; ++i) m_pCellStates[i] = CELL_DIRTY;
    m_pNormalTable = std::make_unique<XMath::XVector2f[]>(25);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            // A unit vector pointing away from the neighbour at (dx, dy). World y runs against the
            // rows, so only x changes sign: dx = 1, dy = 1, down and to the right, is entry 18 and
            // holds about (-0.71, 0.71), up and to the left. The centre has no direction and stays
            // zero, which also avoids dividing by 0.
            XMath::XVector2f& v = m_pNormalTable[(dy + 2) * 5 + dx + 2];
            const float length = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            v = length > 0 ? XMath::XVector2f{static_cast<float>(-dx) / length, static_cast<float>(dy) / length}
                           : XMath::XVector2f{0, 0};
        }
}

// The cell counts keep their values, so the mask and cell methods must not be used again until
// AllocateMask has run.
void BaseLandscape::ReleaseMask()
{
    m_pMaskWords.reset();
    m_pCellStates.reset();
    m_pNormalTable.reset();
    m_pNode = nullptr;
}

void BaseLandscape::MarkCellChanged(int32_t column, int32_t row)
{
    uint32_t& state = m_pCellStates[CellOf(column, row)];
    // Dirty outranks changed: a dirty cell still needs its words read from the pixels, and
    // lowering it to changed would merely recount the old words. Callers have checked the
    // coordinates.
    if (state != CELL_DIRTY) state = CELL_CHANGED;
}

bool BaseLandscape::ClearPixel(int32_t column, int32_t row)
{
    if (!InImage(column, row)) return false;
    // True means the position lies in the image, not that land was removed.
    if (m_uFlags & LANDSCAPE_INDESTRUCTIBLE) return true;
    MarkCellChanged(column, row);
    MaskWord(column, row) &= ~(1u << (column % kCellWidth));
    SetPixelClear(column, row);
    return true;
}

bool BaseLandscape::SetPixelColour(int32_t column, int32_t row, uint32_t colour)
{
    if (!InImage(column, row)) return false;
    MarkCellChanged(column, row);
    const uint32_t bit = 1u << (column % kCellWidth);
    // Alpha 201 is solid and 200 is not, the same limit RebuildDirtyCells uses, so both ways of
    // filling the mask agree. The colour is written in either case.
    if ((colour >> 24) > 200)
        MaskWord(column, row) |= bit;
    else
        MaskWord(column, row) &= ~bit;
    WritePixel(column, row, colour);
    return true;
}

// Outside the image the result is 0, which a caller cannot tell from a transparent black pixel.
uint32_t BaseLandscape::GetPixelColour(int32_t column, int32_t row)
{
    return InImage(column, row) ? ReadPixel(column, row) : 0;
}

void BaseLandscape::SetCellState(uint32_t cell, uint32_t state, bool force)
{
    if (cell >= m_nCellCount) return;
    // A pending rebuild survives unless force is set, for the same reason as in MarkCellChanged.
    if (m_pCellStates[cell] != CELL_DIRTY || force) m_pCellStates[cell] = state;
}

void BaseLandscape::MarkCellsDirty(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_bMaskDirty = true;
    // Without cells, m_nCellsAcross - 1 would wrap to a huge unsigned value and the clamps below
    // would not hold.
    if (m_nCellCount == 0) return;
    const int64_t firstColumn = std::max<int64_t>(x, 0) / kCellWidth;
    const int64_t firstRow = std::max<int64_t>(y, 0) / kCellHeight;
    // The end is inclusive, so a rectangle ending exactly on a cell border also marks the next
    // cell, which costs no more than an extra reading. The 64-bit sum keeps x + width from
    // overflowing.
    const int64_t lastColumn = std::min<int64_t>((int64_t{x} + width) / kCellWidth, m_nCellsAcross - 1);
    const int64_t lastRow = std::min<int64_t>((int64_t{y} + height) / kCellHeight, m_nCellsDown - 1);
    for (int64_t r = firstRow; r <= lastRow; ++r)
        for (int64_t c = firstColumn; c <= lastColumn; ++c)
            m_pCellStates[static_cast<uint32_t>(r) * m_nCellsAcross + static_cast<uint32_t>(c)] = CELL_DIRTY;
}

// Touches the mask and states but not the pixels. Dirty cells become empty too, which cancels
// their pending rebuild from alpha.
void BaseLandscape::ClearMask()
{
    for (uint32_t i = 0; i < m_nCellCount; ++i) m_pCellStates[i] = CELL_EMPTY;
    std::memset(m_pMaskWords.get(), 0, size_t{m_nCellCount} * kMaskBytesPerCell);
}

void BaseLandscape::SetStateFromCount(uint32_t cell, uint32_t solidPixels)
{
    m_pCellStates[cell] = solidPixels == 0 ? CELL_EMPTY : solidPixels == kCellPixels ? CELL_FULL : CELL_MIXED;
}

// m_bMaskDirty spares the scan when no rebuild is pending. Changed cells are passed over there
// because their words are already current; with reclassifyOne at most one of them is recounted per
// call, which spreads the cost over many calls.
void BaseLandscape::RebuildDirtyCells(bool reclassifyOne)
{
    if (m_bMaskDirty) {
        m_bMaskDirty = false;
        for (uint32_t cell = 0; cell < m_nCellCount; ++cell) {
            if (m_pCellStates[cell] != CELL_DIRTY) continue;
            const int32_t left = static_cast<int32_t>(cell % m_nCellsAcross) * kCellWidth;
            const int32_t top = static_cast<int32_t>(cell / m_nCellsAcross) * kCellHeight;
            uint32_t solid = 0;
            for (int32_t j = 0; j < kCellHeight; ++j) {
                uint32_t word = 0;
                for (int32_t b = 0; b < kCellWidth; ++b)
                    if (GetPixelAlpha(left + b, top + j) > 200) word |= 1u << b;
                MaskWord(left, top + j) = word;
                solid += static_cast<uint32_t>(std::popcount(word));
            }
            SetStateFromCount(cell, solid);
        }
    }
    if (reclassifyOne) ReclassifyOneChangedCell();
}

void BaseLandscape::ReclassifyCell(uint32_t cell)
{
    const uint32_t* words = &m_pMaskWords[size_t{cell} * kMaskWordsPerCell];
    uint32_t solid = 0;
    for (uint32_t j = 0; j < kMaskWordsPerCell; ++j) solid += static_cast<uint32_t>(std::popcount(words[j]));
    SetStateFromCount(cell, solid);
}

bool BaseLandscape::ReclassifyOneChangedCell()
{
    for (uint32_t cell = 0; cell < m_nCellCount; ++cell) {
        if (m_pCellStates[cell] != CELL_CHANGED) continue;
        ReclassifyCell(cell);
        return true;
    }
    return false;
}

// One pass: reclassifying a cell changes no other.
void BaseLandscape::FlushCellChanges()
{
    // Dirty cells come out of this with a counted state, so the loop below has just the changed
    // ones left.
    RebuildDirtyCells(false);
    for (uint32_t cell = 0; cell < m_nCellCount; ++cell)
        if (m_pCellStates[cell] == CELL_CHANGED) ReclassifyCell(cell);
}

// Despite the name this gives a column of mask cells, not of kChunkSize chunks. Positions beyond
// the right border give the last column, those left of the image give 0.
uint32_t BaseLandscape::GetLandToChunkX(float x) const
{
    int32_t column, row;
    if (m_nCellCount == 0 || !ToPixel(x, 0, &column, &row) || column < 0) return 0;
    return std::min<uint32_t>(static_cast<uint32_t>(column) / kCellWidth, m_nCellsAcross - 1);
}

uint32_t BaseLandscape::GetLandToChunkY(float y) const
{
    int32_t column, row;
    if (m_nCellCount == 0 || !ToPixel(0, y, &column, &row)) return 0;
    if (row < 0) {
        WriteDebugOutput("\n**** GetLandToChunkY!!! ****");
        return 0;
    }
    return std::min<uint32_t>(static_cast<uint32_t>(row) / kCellHeight, m_nCellsDown - 1);
}

float BaseLandscape::GetChunkToLandX(uint32_t n) const
{
    return static_cast<float>(int64_t{kCellWidth} * n + kCellWidth / 2) * m_fUnitsPerPixelX;
}

float BaseLandscape::GetChunkToLandY(uint32_t n) const
{
    // World height grows upwards while rows count downwards, so the row at the cell's middle is
    // subtracted from the bottom row, which lies at height 0.
    return static_cast<float>(m_nBottomRow - (int64_t{kCellHeight} * n + kCellHeight / 2)) * m_fUnitsPerPixelY;
}

uint32_t BaseLandscape::SaveMask(uint8_t* pDestination, uint32_t capacity, bool forgetRegions)
{
    const uint32_t size = m_nCellCount * kMaskBytesPerCell;
    if (capacity < size || (size > 0 && !pDestination)) return 0;
    if (size > 0) std::memcpy(pDestination, m_pMaskWords.get(), size);
    // Reached only after the copy, so a buffer that is too small costs no stored regions.
    if (forgetRegions) FreeStoredRegions();
    return size;
}

bool BaseLandscape::LoadMask(const uint8_t* pSource, uint32_t length, bool restoreRegions)
{
    // A snapshot always comes back into a landscape of the size it was taken from: a shorter
    // one would leave part of the mask from another state, a longer one belongs elsewhere.
    const uint32_t size = m_nCellCount * kMaskBytesPerCell;
    if (size == 0 || length != size || !pSource) return false;
    // The regions come back before the mask is copied, so the snapshot decides the final mask
    // whatever the restoring did to it.
    if (restoreRegions) RestoreRegions();
    std::memcpy(m_pMaskWords.get(), pSource, size);
    for (uint32_t i = 0; i < m_nCellCount; ++i) m_pCellStates[i] = CELL_DIRTY;
    m_bMaskDirty = true;
    RebuildPixelsFromMask();
    return true;
}

// Bit 0 is the leftmost pixel: the word 5 makes left and left + 2 opaque and clears the others in
// the row.
void BaseLandscape::ApplyMaskWord(int32_t left, int32_t row, uint32_t word)
{
    for (int32_t b = 0; b < kCellWidth; ++b) {
        if (word & (1u << b))
            SetPixelOpaque(left + b, row);
        else
            SetPixelClear(left + b, row);
    }
}

// The reverse of RebuildDirtyCells: here the mask is the source and the pixels follow. The same
// words give the count, so no cell is left dirty and the loaded mask is not read back from alpha.
void BaseLandscape::RebuildPixelsFromMask()
{
    for (uint32_t cell = 0; cell < m_nCellCount; ++cell) {
        const int32_t left = static_cast<int32_t>(cell % m_nCellsAcross) * kCellWidth;
        const int32_t top = static_cast<int32_t>(cell / m_nCellsAcross) * kCellHeight;
        uint32_t solid = 0;
        for (int32_t j = 0; j < kCellHeight; ++j) {
            const uint32_t word = MaskWord(left, top + j);
            ApplyMaskWord(left, top + j, word);
            solid += static_cast<uint32_t>(std::popcount(word));
        }
        SetStateFromCount(cell, solid);
    }
}
