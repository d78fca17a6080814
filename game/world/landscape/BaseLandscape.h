// The destructible landscape of a match: a one-bit solid mask of the whole image in cells of
// 32 x 16 pixels, a state per cell that lets queries pass whole empty or full cells, the table
// of chunk copies taken before drawings, and the mask snapshot that state snapshots and the
// "landdata" file carry. The colour pixels live in the device landscape, reached through the
// pixel slots; a pixel is solid when its alpha is above 200.
//
// World x grows to the right and world y upwards; pixel columns grow to the right and pixel
// rows downwards from the top. A world point lies on column trunc(x * pixels-per-unit-x) and
// row bottom-row - trunc(y * pixels-per-unit-y).
#pragma once
#include <cstdint>
#include <memory>

#include "game/world/landscape/XBitmapLandscape.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"

// m_uFlags
constexpr uint32_t LANDSCAPE_INDESTRUCTIBLE = 0x1;  // carving does nothing
constexpr uint32_t LANDSCAPE_CAVERN = 0x2;          // above and below the image is solid

// Cell states. Queries trust CELL_EMPTY and CELL_FULL without reading the mask, so no routine
// may leave a cell in either while its bits say otherwise.
enum : uint32_t {
    CELL_EMPTY = 0,
    CELL_FULL = 1,
    CELL_MIXED = 2,
    CELL_DIRTY = 3,    // the mask words must be rebuilt from the pixels
    CELL_CHANGED = 4,  // the mask words are current; the state must be reclassified
};

// A copy of one chunk's pixels, taken before a drawing.
struct StoredRegion {
    int32_t nChunk;     // -1 when the entry is free
    uint8_t* pPixels;   // 65,536 bytes, or null when the entry is free
};

// A clip rectangle in pixels; right and bottom exclusive.
struct LandscapeRect {
    int32_t nLeft, nTop, nRight, nBottom;
};

// The units-per-pixel setting a new landscape starts with.
extern float g_fLandscapeUnitsPerPixel;

class BaseLandscape {
public:
    static constexpr int32_t kCellWidth = 32;
    static constexpr int32_t kCellHeight = 16;
    static constexpr int32_t kChunkSize = 128;
    static constexpr uint32_t kChunkBytes = kChunkSize * kChunkSize * 4;
    static constexpr uint32_t kMaskWordsPerCell = kCellHeight;
    static constexpr uint32_t kMaskBytesPerCell = kMaskWordsPerCell * 4;

    BaseLandscape();
    virtual ~BaseLandscape();
    BaseLandscape(const BaseLandscape&) = delete;
    BaseLandscape& operator=(const BaseLandscape&) = delete;

    // The device landscape's operations, in slot order. A packed colour holds red in bits
    // 0-7, green 8-15, blue 16-23 and alpha 24-31.
    virtual bool LoadLevelImage(const char* pName) = 0;
    virtual void ReleaseLandscape() = 0;
    virtual void ClearImage() = 0;
    virtual void FillImage(uint32_t colour) = 0;
    virtual bool NewLandscape(uint32_t width, uint32_t height, bool clearIfSameSize) = 0;
    virtual void StoreRegions(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void SetChunkPixels(uint32_t chunkColumn, uint32_t chunkRow, const uint32_t* pPixels);
    // Colours are 3 bytes per pixel (red, green, blue), the mask 1 byte per pixel, both with
    // the same row stride in pixels. The mode bytes: behind (first byte, bit 0) and erase
    // (second byte, bit 0). A null clip is the whole image.
    virtual void DrawImage(int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask, int32_t width,
                           int32_t height, int32_t stride, const LandscapeRect* pClip, const uint8_t* pMode) = 0;
    virtual void PaintImageColour(int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask, int32_t width,
                                  int32_t height, int32_t stride, const LandscapeRect* pClip) = 0;
    virtual void DrawImageMirrored(int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask,
                                   int32_t width, int32_t height, int32_t stride, const LandscapeRect* pClip,
                                   const uint8_t* pMode) = 0;
    virtual void ClearImageRect(const LandscapeRect& rect) = 0;
    virtual void FinishDrawing() = 0;
    virtual void AllocateChunks() = 0;
    virtual uint8_t GetPixelAlpha(int32_t column, int32_t row) = 0;
    virtual void SetPixelOpaque(int32_t column, int32_t row) = 0;
    virtual void SetPixelClear(int32_t column, int32_t row) = 0;
    virtual void WritePixel(int32_t column, int32_t row, uint32_t colour) = 0;
    virtual uint32_t ReadPixel(int32_t column, int32_t row) = 0;
    // Copies the stored regions back, the most recent first, then forgets them.
    virtual void RestoreRegions() = 0;
    // Frees every chunk copy of the table.
    virtual void FreeStoredRegions();
    // The chunk index of a pixel; its byte offset within the chunk when asked.
    virtual uint32_t GetChunkOfPixel(int32_t column, int32_t row, uint32_t* pOffset) = 0;
    virtual uint8_t GetPixelAlphaAt(int32_t column, int32_t row) = 0;

    // Geometry from the node's Width and Height. Refused (false, nothing changed) without a
    // node, or for sides that are not positive multiples of 128 or an image larger than the
    // pixel buffer of this device, so that every pixel lies in the chunk and cell grids.
    bool ComputeGeometry();
    // A zero mask with every cell CELL_DIRTY, so that the first update builds it from the
    // pixels; and the direction table of GetSurfaceNormal.
    void AllocateMask();
    void ReleaseMask();
    int32_t GetWidthPixels() const { return m_nWidth; }
    int32_t GetHeightPixels() const { return m_nHeight; }
    uint32_t GetCellCount() const { return m_nCellCount; }
    uint32_t GetCellState(uint32_t cell) const { return cell < m_nCellCount ? m_pCellStates[cell] : CELL_EMPTY; }
    uint32_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint32_t flags) { m_uFlags = flags; }
    float GetUnitsPerPixelX() const { return m_fUnitsPerPixelX; }
    float GetUnitsPerPixelY() const { return m_fUnitsPerPixelY; }
    float GetPixelsPerUnitX() const { return m_fPixelsPerUnitX; }
    float GetPixelsPerUnitY() const { return m_fPixelsPerUnitY; }
    void SetUnitsPerPixel(float unitsPerPixel) { m_fUnitsPerPixel = unitsPerPixel; }
    uint32_t GetStoredRegionCount() const { return static_cast<uint32_t>(m_nStoredRegions); }
    uint32_t GetStoredRegionSlots() const { return m_nStoredRegionSlots; }

    // Carving. A circular hole at a world point; only alpha becomes 0, so that LoadMask can
    // bring the hole back with its colours. Nothing on an indestructible landscape.
    void CutCircle(float x, float y, float radius);
    // Softens the edges next to transparent pixels of the rectangle (right and bottom
    // exclusive) by averaging each visible pixel with its neighbours, in place, columns outer.
    // Only the look changes: the mask follows when its cells are rebuilt.
    void SmoothEdges(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int32_t GetCircleX() const { return m_nCircleX; }
    int32_t GetCircleY() const { return m_nCircleY; }
    int32_t GetCircleRadius() const { return m_nCircleRadius; }
    float GetWorldWidth() const { return m_fWorldWidth; }
    float GetWorldHeight() const { return m_fWorldHeight; }
    uint32_t GetChunksAcross() const { return m_nChunksAcross; }
    uint32_t GetChunksDown() const { return m_nChunksDown; }
    uint32_t GetChunkCount() const { return m_nChunkCount; }
    XPCBitmapLandscape* GetNode() const { return m_pNode; }

    // Pixel edits; pixels outside the image are refused with false.
    bool ClearPixel(int32_t column, int32_t row);
    bool SetPixelColour(int32_t column, int32_t row, uint32_t colour);
    uint32_t GetPixelColour(int32_t column, int32_t row);
    // Keeps a CELL_DIRTY cell unless forced.
    void SetCellState(uint32_t cell, uint32_t state, bool force);
    // Every cell holding a pixel of the rectangle (x and y clipped by the caller) becomes dirty.
    void MarkCellsDirty(int32_t x, int32_t y, int32_t width, int32_t height);
    void ClearMask();

    // The upkeep: dirty cells are rebuilt from the pixels, and (when asked) one changed cell
    // is reclassified.
    void RebuildDirtyCells(bool reclassifyOne);
    void UpdateCollisionMask() { RebuildDirtyCells(true); }
    bool ReclassifyOneChangedCell();
    void FlushCellChanges();

    // Cell column and row of world points (clamped into the grid; 0 for non-finite values),
    // and the world position of a cell's middle.
    uint32_t GetLandToChunkX(float x) const;
    uint32_t GetLandToChunkY(float y) const;
    float GetChunkToLandX(uint32_t n) const;
    float GetChunkToLandY(uint32_t n) const;

    // The mask snapshot: cell count x 64 bytes, cells in row-major order, per cell 16 words
    // (least significant byte first) from its top row down, bit b the cell's column b.
    // SaveMask returns the byte count, or 0 (nothing copied) into a smaller buffer.
    uint32_t SaveMask(uint8_t* pDestination, uint32_t capacity, bool forgetRegions);
    // Refuses (false, nothing changed) any length but the mask's own; the pixels follow the
    // mask: solid pixels get alpha 255 and keep their colour.
    bool LoadMask(const uint8_t* pSource, uint32_t length, bool restoreRegions);

    // Queries. They read the cell states and the mask, never the pixels.
    bool IsPixelSolid(int32_t column, int32_t row) const;
    bool IsSolid(float x, float y) const;
    // Budgeted column scans: the first row found, or -1.
    int32_t FindSolidAbove(int32_t column, int32_t row, uint32_t budget) const;
    int32_t FindFreeAbove(int32_t column, int32_t row, uint32_t budget) const;
    int32_t FindSurface(int32_t column, int32_t row, uint32_t budget) const;
    float GetOverheadCover(float x, float y, float heightLimit) const;
    float FindGroundBelow(float x, float y, float depth) const;
    bool IsBoxClear(float* pHitX, float* pHitY, float centreX, float centreY, float halfWidth,
                    float halfHeight) const;
    // Stencils: width x height bytes, row after row; a non-zero byte marks a pixel.
    bool MaskTouchesSolid(int32_t column, int32_t row, int32_t width, int32_t height, const uint8_t* pMask) const;
    bool IsMaskSolid(int32_t column, int32_t row, int32_t width, int32_t height, const uint8_t* pMask) const;
    bool MaskTouchesSolidClamped(int32_t column, int32_t row, int32_t width, int32_t height, const uint8_t* pMask,
                                 int32_t* pColumnOut, int32_t* pRowOut) const;
    // True when the line meets solid landscape; to becomes the last free pixel before it.
    bool RayCast(const XMath::XVector2f& from, XMath::XVector2f& to) const;
    XMath::XVector3f GetSurfaceNormal(float x, float y, float vx, float vy, bool* pStuck) const;

protected:
    uint32_t CellOf(int32_t column, int32_t row) const
    {
        return static_cast<uint32_t>(row / kCellHeight) * m_nCellsAcross + static_cast<uint32_t>(column / kCellWidth);
    }
    uint32_t& MaskWord(int32_t column, int32_t row) const
    {
        return m_pMaskWords[static_cast<uint32_t>(row / kCellHeight) * m_nMaskWordsPerCellRow +
                            static_cast<uint32_t>(column / kCellWidth) * kMaskWordsPerCell +
                            static_cast<uint32_t>(row % kCellHeight)];
    }
    bool InImage(int32_t column, int32_t row) const
    {
        return column >= 0 && column < m_nWidth && row >= 0 && row < m_nHeight;
    }
    void MarkCellChanged(int32_t column, int32_t row);
    // The 32 pixels of one cell row from its left column take the alpha of the mask word's
    // bits (255 for a set bit, else 0), colours kept; the device does it chunk row at a time.
    virtual void ApplyMaskWord(int32_t left, int32_t row, uint32_t word);

    StoredRegion* m_pStoredRegions = nullptr;
    int32_t m_nStoredRegions = 0;
    uint32_t m_nStoredRegionSlots = 0;
    int32_t m_nCircleX = 0, m_nCircleY = 0, m_nCircleRadius = 0;
    XMath::XVector3f m_vOrigin = {0, 0, 0};
    float m_fWorldWidth = 0, m_fWorldHeight = 0;
    float m_fChunkWorldWidth = 0, m_fChunkWorldHeight = 0;
    float m_fUnitsPerPixelX = 0, m_fUnitsPerPixelY = 0;
    float m_fUnitsPerPixel = 0;
    float m_fPixelsPerUnitX = 0, m_fPixelsPerUnitY = 0;
    uint32_t m_nChunksAcross = 0, m_nChunksDown = 0, m_nChunkCount = 0;
    uint32_t m_nCellsAcross = 0, m_nCellsDown = 0, m_nCellCount = 0;
    int32_t m_nWidth = -1, m_nHeight = -1;
    int32_t m_nBottomRow = -1;
    uint32_t m_uFlags = 0;
    uint32_t m_nMaskWordsPerCellRow = 0;
    std::unique_ptr<uint32_t[]> m_pCellStates;
    std::unique_ptr<uint32_t[]> m_pMaskWords;
    std::unique_ptr<XMath::XVector2f[]> m_pNormalTable;
    bool m_bMaskDirty = true;
    QimPtr<XPCBitmapLandscape> m_pNode;

private:
    // World point to pixel; false for non-finite values.
    bool ToPixel(float x, float y, int32_t* pColumn, int32_t* pRow) const;
    int32_t ScanDown(int32_t column, int32_t row, uint32_t budget) const;
    void SetStateFromCount(uint32_t cell, uint32_t solidPixels);
    void ReclassifyCell(uint32_t cell);
    void RebuildPixelsFromMask();
};
