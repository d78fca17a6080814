// Drawing the smoothed outline into its mask and flood-filling what it encloses: row spans and
// a fixed ring of pending pixels, so that the fill needs no allocation and always ends.
#include <algorithm>
#include <tuple>

#include "game/world/generator/RandomLandscape.h"

// Each group of four control points is one cubic curve, stepped through in t. Pixels are also
// recorded for BuildBridge if the layout asks for it; the count is reset in SetupMask and not
// here, so all outlines share one list.
void RandomLandscape::DrawOutline(uint32_t outline)
{
    uint8_t* mask = MaskOf(outline);
    const uint32_t width = m_nMaskWidth, height = m_nMaskHeight;
    const bool hd = width > 1280;
    const float dt = 1.0f / (hd ? 1280.0f : 640.0f);
    const uint32_t capacity = hd ? 80000 : 20000;
    const bool record = (m_uLayoutFlags & LAYOUT_RECORD_POINTS) != 0;
    if (record && m_RecordedPoints.size() < size_t(capacity) * 2) m_RecordedPoints.resize(size_t(capacity) * 2);
    uint32_t previous = 0;
    for (uint32_t c = 0; 4 * c + 3 < m_nControlCount; ++c) {
        const Vec2* b = &m_ControlPoints[4 * c];
        for (float t = 0.0f; t <= 1.0f; t += dt) {
            const float s = 1.0f - t;
            const float w0 = s * s * s, w1 = 3.0f * t * s * s, w2 = 3.0f * t * t * s, w3 = t * t * t;
            const float fx = w0 * b[0].x + w1 * b[1].x + w2 * b[2].x + w3 * b[3].x;
            const float fy = w0 * b[0].y + w1 * b[1].y + w2 * b[2].y + w3 * b[3].y;
            // The sign test comes first because converting a negative float to an unsigned integer
            // is undefined.
            const uint32_t x = std::min(fx > 0.0f ? uint32_t(fx) : 0u, width - 1);
            const uint32_t y = std::min(fy > 0.0f ? uint32_t(fy) : 0u, height - 1);
            const uint32_t index = y * width + x;
            // Neighbouring steps often hit the same pixel; skipping the repeat saves room in the
            // recorded list.
            if (index == previous) continue;
            previous = index;
            mask[index] = 255;
            // With the list full, the outline is still drawn but no longer recorded.
            if (record && m_nRecordedCount < capacity) {
                m_RecordedPoints[2 * m_nRecordedCount] = x;
                m_RecordedPoints[2 * m_nRecordedCount + 1] = y;
                ++m_nRecordedCount;
            }
        }
    }
}

// Looks at each joint q between two curves with the start p of the first and the end r of the
// second. A triangle that lies inside the outline offers its centroid as a place to start the
// fill.
void RandomLandscape::FindFillSeeds()
{
    const Vec2* cp = m_ControlPoints;
    const uint32_t count = m_nControlCount;
    uint32_t found = 0;
    for (uint32_t i = 3; i + 4 < count && found < kMaxFillSeeds; i += 4) {
        const Vec2 p = cp[i - 3], q = cp[i], r = cp[i + 4];
        // Twice the triangle's signed area, negative for a clockwise turn with y upwards: (0,0),
        // (0,10), (10,10) give -100. Sorting by smallest key therefore puts the largest triangle
        // first.
        const float key = (p.x - r.x) * (q.y - r.y) - (p.y - r.y) * (q.x - r.x);
        if (!(key < 0.0f)) continue;
        bool blocked = false;
        // The chord from p to r must not cross the control polygon. Segments that merely share p
        // or r with it do not count, as SegmentsCross ignores touching ends.
        for (uint32_t k = 0; k + 1 < count && !blocked; ++k) blocked = SegmentsCross(p, r, cp[k], cp[k + 1], nullptr);
        if (blocked) continue;
        const Vec2 pr = {(p.x + r.x) * 0.5f, (p.y + r.y) * 0.5f}, qr = {(q.x + r.x) * 0.5f, (q.y + r.y) * 0.5f};
        Vec2 centre;
        // Two medians meet in the centroid; for the triangle above that is about (3.3, 6.7).
        if (!SegmentsCross(q, pr, qr, p, &centre)) continue;
        m_FillSeeds[found++] = {centre, key};
    }
    // A stable exchange sort, smallest key first.
    for (uint32_t a = 1; a < found; ++a)
        for (uint32_t b = a; b > 0 && m_FillSeeds[b].key < m_FillSeeds[b - 1].key; --b)
            std::swap(m_FillSeeds[b], m_FillSeeds[b - 1]);
    m_nFillSeedCount = uint16_t(found);
}

void RandomLandscape::RingPush(int32_t x, int32_t y)
{
    // A full ring drops the pixel instead of overwriting one that is still waiting.
    if (m_nRingCount > int32_t(kFillRingSize) - 1) return;
    // The next free slot, wrapped round: head 10239 and count 3 give slot 2.
    m_FillRing[uint32_t(m_nRingHead + m_nRingCount) % kFillRingSize] = {x, y, 0};
    ++m_nRingCount;
}

void RandomLandscape::FillOutline(uint32_t outline)
{
    const uint32_t width = m_nMaskWidth, height = m_nMaskHeight;
    auto pixelOf = [&](const FillSeed& s) {
        const uint32_t x = std::min(s.p.x > 0.0f ? uint32_t(s.p.x) : 0u, width - 1);
        const uint32_t y = std::min(s.p.y > 0.0f ? uint32_t(s.p.y) : 0u, height - 1);
        return std::pair<uint32_t, uint32_t>(x, y);
    };
    // Without a new candidate the first entry stays the seed, whatever it was.
    std::tie(m_uFillX, m_uFillY) = pixelOf(m_FillSeeds[0]);
    // Passes over candidates that already lie on land, including land merged from an earlier
    // outline.
    for (uint32_t i = 1; i < m_nFillSeedCount && m_GenMask[size_t(m_uFillY) * width + m_uFillX] == 255; ++i)
        std::tie(m_uFillX, m_uFillY) = pixelOf(m_FillSeeds[i]);

    uint8_t* mask = MaskOf(outline);
    m_nRingHead = 0;
    m_nRingCount = 0;
    uint8_t& seed = mask[size_t(m_uFillY) * width + m_uFillX];
    if (seed == 255) return;
    seed = 255;
    // FillSpan queues the neighbouring rows itself. The left end pushed here is already 255, so it
    // is skipped when its turn comes.
    RingPush(int32_t(FillSpan(m_uFillX, m_uFillY, mask)), int32_t(m_uFillY));
    while (m_nRingCount > 0) {
        const RingEntry e = m_FillRing[uint32_t(m_nRingHead)];
        m_nRingHead = int32_t((uint32_t(m_nRingHead) + 1) % kFillRingSize);
        --m_nRingCount;
        uint8_t& b = mask[size_t(e.y) * width + uint32_t(e.x)];
        // A pixel can be queued several times or be filled by another span while it waits. Every
        // entry that gets past this test turns one more pixel to 255, which is why the loop ends.
        if (b == 255) continue;
        b = 255;
        FillSpan(uint32_t(e.x), uint32_t(e.y), mask);
    }
}

// Expects the caller to have set pixel x, then spreads both ways until it meets a set pixel. Only
// direct neighbours are followed, never diagonal ones, so an outline whose pixels touch just at
// their corners still holds the fill.
uint32_t RandomLandscape::FillSpan(uint32_t x, uint32_t y, uint8_t* pMask)
{
    const uint32_t width = m_nMaskWidth, height = m_nMaskHeight;
    uint8_t* row = pMask + size_t(y) * width;
    uint32_t left = x, right = x;
    while (left > 0 && row[left - 1] == 0) row[--left] = 255;
    while (right + 1 < width && row[right + 1] == 0) row[++right] = 255;
    for (uint32_t c = left; c <= right; ++c) {
        // The outermost rows are never queued: a mask 640 high queues rows 1 to 638.
        if (y + 1 < height - 1 && pMask[size_t(y + 1) * width + c] == 0) RingPush(int32_t(c), int32_t(y + 1));
        if (y > 1 && pMask[size_t(y - 1) * width + c] == 0) RingPush(int32_t(c), int32_t(y - 1));
    }
    return left;
}
