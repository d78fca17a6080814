/*
 * Edits landscape pixels in two ways: CutCircle clears a round hole through ClearPixel, and
 * SmoothEdges averages visible pixels beside transparent ones through ReadPixel and WritePixel.
 * Both work on columns and rows clipped to the image, and both return at once on an indestructible
 * landscape or one without cells.
 */
#include <algorithm>
#include <cmath>

#include "game/world/landscape/BaseLandscape.h"

void BaseLandscape::CutCircle(float x, float y, float radius)
{
    if (m_uFlags & LANDSCAPE_INDESTRUCTIBLE) return;
    if (m_nCellCount == 0) return;
    // Points and radii this far out are no hole in any landscape; the conversions below would
    // not be defined for them.
    constexpr float kLimit = 1e8f;
    const float fx = x * m_fPixelsPerUnitX, fy = y * m_fPixelsPerUnitY;
    const float fr = radius * m_fPixelsPerUnitX, fry = radius * m_fPixelsPerUnitY;
    // Written as a negated test so that NaN, which fails every comparison, returns here too.
    if (!(std::fabs(fx) < kLimit && std::fabs(fy) < kLimit && std::fabs(fr) < kLimit && std::fabs(fry) < kLimit))
        return;
    const int32_t cx = static_cast<int32_t>(fx);
    const int32_t cy = m_nBottomRow - static_cast<int32_t>(fy);
    const int32_t rx = static_cast<int32_t>(fr);
    const int32_t ry = static_cast<int32_t>(fry);
    if (cx + rx < 0 || cy + ry < 0 || cx - rx >= m_nWidth || cy - ry >= m_nHeight) return;
    // Set only once the circle can reach the image, so a miss keeps the previous values.
    m_nCircleX = cx, m_nCircleY = cy, m_nCircleRadius = rx;
    // Rows and columns clipped to the image before the walk, so that a huge radius costs the
    // image's size, not the circle's.
    auto row = [&](int32_t r, int32_t c0, int32_t c1) {
        if (r < 0 || r >= m_nHeight) return;
        for (int32_t c = std::max(c0, 0), end = std::min(c1, m_nWidth - 1); c <= end; ++c) ClearPixel(c, r);
    };
    auto column = [&](int32_t c, int32_t r0, int32_t r1) {
        if (c < 0 || c >= m_nWidth) return;
        for (int32_t r = std::max(r0, 0), end = std::min(r1, m_nHeight - 1); r <= end; ++r) ClearPixel(c, r);
    };
    // By symmetry each step yields two rows and two columns at distance py from the centre,
    // reaching px to either side. With rx 2 the steps are (0, 2), (1, 2) and (2, 1).
    auto spans = [&](int32_t px, int32_t py) {
        row(cy + py, cx - px, cx + px);
        row(cy - py, cx - px, cx + px);
        column(cx + py, cy - px, cy + px);
        column(cx - py, cy - px, cy + px);
    };
    int32_t px = 0, py = rx;
    spans(px, py);
    int32_t d = 1 - rx;
    while (px < py) {
        ++px;
        if (d < 0) {
            d += 2 * px + 1;
        } else {
            --py;
            d += 2 * px + 1 - 2 * py;
        }
        spans(px, py);
    }
    // The spans can leave the middle open; this square fills it. For rx 2, m is 1 and the finished
    // hole has rows of 3, 5, 5, 5 and 3 pixels.
    const int32_t m = static_cast<int32_t>(static_cast<float>(rx) * 0.70710677f);
    for (int32_t r = cy - m; r <= cy + m; ++r) row(r, cx - m, cx + m);
}

void BaseLandscape::SmoothEdges(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_uFlags & LANDSCAPE_INDESTRUCTIBLE) return;
    if (m_nCellCount == 0) return;
    const int32_t c1 = std::min(m_nWidth, right), r1 = std::min(m_nHeight, bottom);
    for (int32_t c = std::max(left, 0); c < c1; ++c)
        for (int32_t r = std::max(top, 0); r < r1; ++r) {
            const uint32_t p = ReadPixel(c, r);
            if ((p >> 24) == 0) continue;
            uint32_t sum[4] = {p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF, p >> 24};
            uint32_t count = 1;
            bool edge = false;
            auto add = [&](int32_t nc, int32_t nr) {
                const uint32_t q = ReadPixel(nc, nr);
                for (int k = 0; k < 4; ++k) sum[k] += q >> (8 * k) & 0xFF;
                ++count;
                edge |= (q >> 24) == 0;
            };
            if (c > 0) {
                add(c - 1, r);
                if (r > 0) add(c - 1, r - 1);
                if (r < m_nHeight - 1) add(c - 1, r + 1);
            }
            if (c < m_nWidth - 1) {
                add(c + 1, r);
                if (r > 0) add(c + 1, r - 1);
                if (r < m_nHeight - 1) add(c + 1, r + 1);
            }
            if (r > 0) add(c, r - 1);
            if (r < m_nHeight - 1) {
                // The pixel below comes last: if it is visible and no other neighbour was clear,
                // this is no edge and nothing is written.
                if (!edge && (ReadPixel(c, r + 1) >> 24) != 0) continue;
                add(c, r + 1);
            } else if (!edge) {
                continue;
            }
            // A sum is at most count x 255, so each quotient fits its byte. With one clear
            // neighbour and seven opaque ones alpha becomes 8 * 255 / 9 = 226; with two it is 198,
            // no longer above 200.
            WritePixel(c, r, (sum[0] / count) | (sum[1] / count) << 8 | (sum[2] / count) << 16 | (sum[3] / count) << 24);
        }
}
