// The landscape queries: points, boxes, stencils, column scans, rays and surface normals over
// the cell states and the mask. Whole empty or full cells are passed without reading a word.
#include <algorithm>
#include <climits>
#include <cmath>

#include "game/world/landscape/BaseLandscape.h"

namespace {

// Far outside any image, yet far from overflowing when rows are counted from the bottom.
constexpr float kPixelLimit = 1073741824.0f;

// Clamps before the cast, because converting a float outside the int32_t range is undefined. An
// infinite product ends at the limit, but NaN would pass through, so callers test their inputs
// with Finite or isfinite first.
int32_t ClampToPixel(float v) { return static_cast<int32_t>(std::clamp(v, -kPixelLimit, kPixelLimit)); }
int32_t TruncToPixel(float v) { return ClampToPixel(std::trunc(v)); }

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

// On false the outputs are left unset, so callers must not read them. Truncation goes towards
// zero: a point 0.5 pixels left of the image still lies on column 0, and with bottom row 511 a
// height of 10.7 pixels gives row 501.
bool BaseLandscape::ToPixel(float x, float y, int32_t* pColumn, int32_t* pRow) const
{
    if (!Finite(x, y)) return false;
    *pColumn = TruncToPixel(x * m_fPixelsPerUnitX);
    *pRow = m_nBottomRow - TruncToPixel(y * m_fPixelsPerUnitY);
    return true;
}

bool BaseLandscape::IsPixelSolid(int32_t column, int32_t row) const
{
    // Tested before the rows, so the space beside the image is free even in a cavern. It also
    // refuses every column while the width is still its initial -1.
    if (column < 0 || column >= m_nWidth) return false;
    if (row < 0 || row >= m_nHeight) return (m_uFlags & LANDSCAPE_CAVERN) != 0;
    const uint32_t state = m_pCellStates[CellOf(column, row)];
    if (state == CELL_EMPTY) return false;
    if (state == CELL_FULL) return true;
    // Cells in the other three states are answered from the mask bits, so a dirty cell reports
    // what its words held when last written.
    return (MaskWord(column, row) >> (column % kCellWidth)) & 1u;
}

bool BaseLandscape::IsSolid(float x, float y) const
{
    int32_t column, row;
    return ToPixel(x, y, &column, &row) && IsPixelSolid(column, row);
}

// Walks upwards from the given row, which counts as the first row of the budget. A row is returned
// only when fewer than budget rows lie between it and the start, even after a whole cell was
// skipped. The cavern flag plays no part.
int32_t BaseLandscape::FindSolidAbove(int32_t column, int32_t row, uint32_t budget) const
{
    if (column < 0 || column >= m_nWidth) return -1;
    row = std::max(row, 0);
    if (row >= m_nHeight || budget == 0) return -1;
    uint32_t k = 0;
    while (k < budget) {
        if (row < 0) return -1;
        const uint32_t state = m_pCellStates[CellOf(column, row)];
        if (state == CELL_FULL) return row;
        if (state == CELL_EMPTY) {
            if (row < kCellHeight) return -1;
            // Moves to the bottom row of the cell above: from row 37, passed is 37 % 16 + 1 = 6
            // and the next row is 31.
            const int32_t passed = row % kCellHeight + 1;
            row -= passed;
            k += static_cast<uint32_t>(passed);
        } else {
            if ((MaskWord(column, row) >> (column % kCellWidth)) & 1u) return row;
            --row;
            ++k;
        }
    }
    return -1;
}

// The counterpart of FindSolidAbove: here full cells are skipped and an empty cell ends the search
// at once. A start above the image is treated as row 0, one below it gives -1.
int32_t BaseLandscape::FindFreeAbove(int32_t column, int32_t row, uint32_t budget) const
{
    if (column < 0 || column >= m_nWidth) return -1;
    row = std::max(row, 0);
    if (row >= m_nHeight || budget == 0) return -1;
    uint32_t k = 0;
    while (k < budget && row >= 0) {
        const uint32_t state = m_pCellStates[CellOf(column, row)];
        if (state == CELL_EMPTY) return row;
        if (state == CELL_FULL) {
            const int32_t passed = row % kCellHeight + 1;
            row -= passed;
            k += static_cast<uint32_t>(passed);
        } else {
            if (!((MaskWord(column, row) >> (column % kCellWidth)) & 1u)) return row;
            --row;
            ++k;
        }
    }
    return -1;
}

// Downwards from a row inside the image: the first solid row, or -1.
int32_t BaseLandscape::ScanDown(int32_t column, int32_t row, uint32_t budget) const
{
    // The caller must have checked the column and a row of 0 or more, since both index the cell
    // states directly.
    uint32_t k = 0;
    while (k < budget && row < m_nHeight) {
        const uint32_t state = m_pCellStates[CellOf(column, row)];
        if (state == CELL_EMPTY) {
            // Moves to the top row of the cell below: from row 37, passed is 16 - 5 = 11 and the
            // next row is 48.
            const int32_t passed = kCellHeight - row % kCellHeight;
            row += passed;
            k += static_cast<uint32_t>(passed);
        } else if (state == CELL_FULL || ((MaskWord(column, row) >> (column % kCellWidth)) & 1u)) {
            return row;
        } else {
            ++row;
            ++k;
        }
    }
    return -1;
}

// The start decides the direction and the meaning of the result. From a solid pixel it searches
// upwards and returns the first free row; from a free one it searches downwards and returns the
// first solid row.
int32_t BaseLandscape::FindSurface(int32_t column, int32_t row, uint32_t budget) const
{
    if (column < 0 || column >= m_nWidth) return -1;
    const bool cavern = (m_uFlags & LANDSCAPE_CAVERN) != 0;
    const bool outside = row < 0 || row >= m_nHeight;
    const bool solid = outside ? cavern : IsPixelSolid(column, row);
    if (solid) return FindFreeAbove(column, row, budget);
    if (row < 0) {
        if (cavern) return 0;
        // The rows above the image use up budget too: with budget 50 and row -20, 30 are left and
        // rows 0 to 29 are scanned. The sum is 64-bit because the budget may exceed int32_t.
        const int64_t left = int64_t{budget} + row;
        if (left < 1) return -1;
        return ScanDown(column, 0, static_cast<uint32_t>(left));
    }
    if (budget == 0 || row >= m_nHeight) return -1;
    return ScanDown(column, row, budget);
}

// Finds the surface near the point, then the next solid row above it, and returns the distance in
// world units. Both searches get the same budget; if either fails the result is -1.
float BaseLandscape::GetOverheadCover(float x, float y, float heightLimit) const
{
    int32_t column, row;
    if (!std::isfinite(heightLimit) || !ToPixel(x, y, &column, &row)) return -1;
    const float rows = heightLimit * m_fPixelsPerUnitY;
    const uint32_t budget = rows > 0 ? static_cast<uint32_t>(std::min(rows, kPixelLimit)) : 0;
    const int32_t surface = FindSurface(column, row, budget);
    if (surface < 0) return -1;
    // Starts one row above the surface, or a solid surface row would find itself. With the surface
    // at row 300 and solid landscape at row 260 the cover is 40 rows.
    const int32_t top = FindSolidAbove(column, surface == 0 ? 0 : surface - 1, budget);
    if (top < 0) return -1;
    return std::max(0.0f, static_cast<float>(surface - top) * m_fUnitsPerPixelY);
}

// Returns the world height of the first solid row from the point down to depth below it. Ground on
// the bottom row gives 0, so only a negative result means failure. A point already in solid
// landscape returns the height of its own row.
float BaseLandscape::FindGroundBelow(float x, float y, float depth) const
{
    int32_t column, row;
    if (!std::isfinite(depth) || !ToPixel(x, y, &column, &row)) return -1;
    if (column < 0 || column >= m_nWidth) return -1;
    const int64_t end = int64_t{m_nBottomRow} - TruncToPixel((y - depth) * m_fPixelsPerUnitY);
    int64_t budget;
    if (row < 0) {
        if (m_uFlags & LANDSCAPE_CAVERN) return static_cast<float>(m_nBottomRow) * m_fUnitsPerPixelY;
        // Rows above the image are free here, so the scan covers rows 0 to end.
        budget = end + 1;
        row = 0;
    } else {
        if (row >= m_nHeight) return -1;
        // Both ends count: from row 411 to row 431 the budget is 21.
        budget = end - row + 1;
    }
    // A negative depth asks for nothing below the point.
    if (budget < 1) return -1;
    const int32_t ground = ScanDown(column, row, static_cast<uint32_t>(std::min<int64_t>(budget, UINT32_MAX)));
    if (ground < 0) return -1;
    return static_cast<float>(m_nBottomRow - ground) * m_fUnitsPerPixelY;
}

// True means clear, and then the hit outputs are not written. The box edges are rounded outwards,
// so a partly covered pixel counts: edges at 10.3 and 12.1 pixels cover columns 10 to 13. Rows are
// walked from the top and columns from the left, so the reported hit is the first in that order.
bool BaseLandscape::IsBoxClear(float* pHitX, float* pHitY, float centreX, float centreY, float halfWidth,
                               float halfHeight) const
{
    if (!Finite(centreX, centreY) || !Finite(halfWidth, halfHeight)) return true;
    const int32_t top = m_nBottomRow - ClampToPixel(std::ceil((centreY + halfHeight) * m_fPixelsPerUnitY));
    const int32_t bottom = m_nBottomRow - ClampToPixel(std::floor((centreY - halfHeight) * m_fPixelsPerUnitY));
    if (top > bottom) return true;
    const int32_t left = ClampToPixel(std::floor((centreX - halfWidth) * m_fPixelsPerUnitX));
    const int32_t right = ClampToPixel(std::ceil((centreX + halfWidth) * m_fPixelsPerUnitX));
    // Columns outside the image are free in every row, so only those inside are walked.
    const int32_t first = std::max(left, 0);
    const int32_t last = std::min(right, m_nWidth - 1);
    if (first > last) return true;
    // Returns false so that a caller can report the hit and the result in one statement; either
    // output pointer may be null.
    auto hit = [&](int32_t column, int32_t row) {
        if (pHitX) *pHitX = static_cast<float>(column) * m_fUnitsPerPixelX;
        if (pHitY) *pHitY = static_cast<float>(m_nBottomRow - row) * m_fUnitsPerPixelY;
        return false;
    };
    const bool cavern = (m_uFlags & LANDSCAPE_CAVERN) != 0;
    if (top < 0 && cavern) return hit(first, top);
    for (int32_t row = std::max(top, 0); row <= std::min(bottom, m_nHeight - 1); ++row) {
        for (int32_t column = first; column <= last;) {
            const uint32_t state = m_pCellStates[CellOf(column, row)];
            if (state == CELL_EMPTY) {
                // Jumps to the first column of the next cell, for instance from column 40 to 64.
                column = (column / kCellWidth + 1) * kCellWidth;
                continue;
            }
            if (state == CELL_FULL || ((MaskWord(column, row) >> (column % kCellWidth)) & 1u)) return hit(column, row);
            ++column;
        }
    }
    // Comes after the walk so that a hit inside the image is reported first; the row given is the
    // box's first one below the image.
    if (bottom >= m_nHeight && cavern) return hit(first, std::max(top, m_nHeight));
    return true;
}

// The stencil pointer must advance for every pixel, marked or not, so the increment stands before
// the && that can skip the query.
bool BaseLandscape::MaskTouchesSolid(int32_t column, int32_t row, int32_t width, int32_t height,
                                     const uint8_t* pMask) const
{
    if (width <= 0 || height <= 0) return false;
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i)
            if (*pMask++ && IsPixelSolid(column + i, row + j)) return true;
    return false;
}

bool BaseLandscape::IsMaskSolid(int32_t column, int32_t row, int32_t width, int32_t height,
                                const uint8_t* pMask) const
{
    // An empty stencil has no pixel that could be free, so the answer is true, whereas
    // MaskTouchesSolid gives false for it.
    if (width <= 0 || height <= 0) return true;
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i)
            if (*pMask++ && !IsPixelSolid(column + i, row + j)) return false;
    return true;
}

// When no marked pixel is solid, the outputs receive a position shifted towards the image. On true
// they hold the position passed in. The false result speaks of that original position, not of the
// shifted one.
bool BaseLandscape::MaskTouchesSolidClamped(int32_t column, int32_t row, int32_t width, int32_t height,
                                            const uint8_t* pMask, int32_t* pColumnOut, int32_t* pRowOut) const
{
    *pColumnOut = column;
    *pRowOut = row;
    if (width <= 0 || height <= 0) return false;
    int32_t minColumn = INT_MAX, maxColumn = INT_MIN, minRow = INT_MAX, maxRow = INT_MIN;
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
            // Unmarked pixels do not widen the extents, so an empty stencil margin may stay
            // outside the image.
            if (!*pMask++) continue;
            const int32_t c = column + i, r = row + j;
            minColumn = std::min(minColumn, c);
            maxColumn = std::max(maxColumn, c);
            minRow = std::min(minRow, r);
            maxRow = std::max(maxRow, r);
            if (IsPixelSolid(c, r)) return true;
        }
    // At column -5 with the leftmost mark in stencil column 2, minColumn is -3 and the output
    // becomes -2, which puts that mark on column 0. With no marks the extents keep their starting
    // values and none of these four tests applies.
    if (minColumn < 0) *pColumnOut = column - minColumn;
    if (maxColumn >= m_nWidth) *pColumnOut -= maxColumn - (m_nWidth - 1);
    if (minRow < 0) *pRowOut = row - minRow;
    if (maxRow >= m_nHeight) *pRowOut -= maxRow - (m_nHeight - 1);
    return false;
}

// Steps through pixels from start to end, in rows that grow downwards; the row is turned back into
// a height only when a hit is stored. Without a hit, to is left unchanged.
bool BaseLandscape::RayCast(const XMath::XVector2f& from, XMath::XVector2f& to) const
{
    int32_t fromColumn, fromRow, toColumn, toRow;
    if (!ToPixel(from.x, from.y, &fromColumn, &fromRow) || !ToPixel(to.x, to.y, &toColumn, &toRow)) return false;
    const float fx = static_cast<float>(fromColumn), fy = static_cast<float>(fromRow);
    const float tx = static_cast<float>(toColumn), ty = static_cast<float>(toRow);
    const float dx = tx - fx, dy = ty - fy;
    // Both points share one pixel. Returning here also keeps the divisions below from dividing by
    // zero.
    if (dx * dx + dy * dy <= 1e-10f) return IsPixelSolid(fromColumn, fromRow);
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    float sx, sy;
    // The longer axis advances one pixel per step and the other by the ratio: for dx 10 and dy -4
    // the step is (1, -0.4), and 11 samples include both ends.
    if (ax <= ay) {
        sx = ax / ay;
        sy = 1;
    } else {
        sx = 1;
        sy = ay / ax;
    }
    sx = std::copysign(sx, dx);
    sy = std::copysign(sy, dy);
    // One step per pixel of the longer axis reaches the end pixel; rounding may pass it by,
    // so the walk stops there in any case. A ray from a restored position far beyond any
    // landscape walks no further than a bound that no real ray reaches.
    constexpr int64_t kMaxSteps = int64_t{1} << 18;
    const int64_t steps = std::min(static_cast<int64_t>(std::max(ax, ay)) + 1, kMaxSteps);
    float px = fx, py = fy;
    for (int64_t i = 0; i < steps; ++i) {
        const int32_t c = static_cast<int32_t>(std::floor(px + 0.5f));
        const int32_t r = static_cast<int32_t>(std::floor(py + 0.5f));
        if (IsPixelSolid(c, r)) {
            // At i = 0 the start itself is solid and has no free pixel before it, so to becomes
            // the start position.
            if (i > 0) {
                px -= sx;
                py -= sy;
            }
            to.x = std::trunc(px) * m_fUnitsPerPixelX;
            to.y = static_cast<float>(m_nBottomRow - static_cast<int32_t>(std::trunc(py))) * m_fUnitsPerPixelY;
            return true;
        }
        px += sx;
        py += sy;
        if (c == toColumn && r == toRow) return false;
    }
    return false;
}

// Walks in steps of one pixel to the border between free and solid, then adds the table directions
// of the solid pixels in the 5 x 5 block around the free point found. If no border turns up within
// 30 steps, it returns straight up and sets pStuck.
XMath::XVector3f BaseLandscape::GetSurfaceNormal(float x, float y, float vx, float vy, bool* pStuck) const
{
    constexpr XMath::XVector3f kUp = {0, 1, 0};
    if (pStuck) *pStuck = false;
    auto stuck = [&] {
        if (pStuck) *pStuck = true;
        return kUp;
    };
    if (!Finite(x, y) || m_nCellCount == 0) return stuck();
    const float motion = vx * vx + vy * vy;
    // Without noticeable motion the search goes straight down.
    float stepX = 0, stepY = -m_fUnitsPerPixelY;
    if (motion > 0.00001f) {
        float nx = vx, ny = vy;
        if (motion != 1.0f) {
            const float length = std::sqrt(motion);
            nx /= length;
            ny /= length;
        }
        stepX = nx * m_fUnitsPerPixelX;
        stepY = ny * m_fUnitsPerPixelY;
    }
    float px = x, py = y;
    bool found = false;
    if (!IsSolid(x, y)) {
        for (int i = 0; i < 30 && !found; ++i) {
            px += stepX;
            py += stepY;
            if (IsSolid(px, py)) {
                px -= stepX;
                py -= stepY;
                found = true;
            }
        }
    } else {
        // Starting inside solid landscape, it backs out against the motion until a point is free.
        for (int i = 0; i < 30 && !found; ++i) {
            px -= stepX;
            py -= stepY;
            found = !IsSolid(px, py);
        }
    }
    int32_t cx, cy;
    if (!found || !ToPixel(px, py, &cx, &cy)) return stuck();
    float sumX = 0, sumY = 0;
    uint32_t count = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (IsPixelSolid(cx + dx, cy + dy)) {
                // The table is stored row by row, with dy counting pixel rows downwards: dx -1 and
                // dy 1 select entry 3 * 5 + 1 = 16.
                const XMath::XVector2f& n = m_pNormalTable[(dy + 2) * 5 + dx + 2];
                sumX += n.x;
                sumY += n.y;
                ++count;
            }
    if (count == 0) return kUp;
    const float sum = sumX * sumX + sumY * sumY;
    if (sum >= 0.00001f) {
        const float length = std::sqrt(sum);
        return {sumX / length, sumY / length, 0};
    }
    // The directions cancelled out, as they can with solid pixels on opposite sides, so the normal
    // points against the motion. Without motion the result is the zero vector, which callers must
    // not normalise.
    if (motion >= 0.00001f) {
        const float length = std::sqrt(motion);
        return {-vx / length, -vy / length, 0};
    }
    return {0, 0, 0};
}
