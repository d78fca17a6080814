// Mask synthesis: the layout choice, then each outline cut into pieces, jittered, smoothed into
// cubic curves, freed of crossings, drawn and flood-filled. All in single precision without
// library maths, so that every peer rounds alike.
#include <algorithm>

#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "src/core/object/QimDebug.h"

namespace {

using Vec2 = RandomLandscape::Vec2;

float Cross(Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; }
Vec2 Sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 Mid(Vec2 a, Vec2 b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }
// The point k thirds of the way from a to b; k = 1 between 0 and 30 gives 10.
Vec2 Third(Vec2 a, Vec2 b, float k) { return {a.x + (b.x - a.x) * k / 3.0f, a.y + (b.y - a.y) * k / 3.0f}; }
float Abs(float v) { return v < 0.0f ? -v : v; }
float Clamp(float v, float hi) { return v < 0.0f ? 0.0f : (v > hi ? hi : v); }

// The pieces of a side: one per started 40 (80) pixels, found on the squared length so that no
// square root is needed.
uint16_t PiecesOf(Vec2 d, uint32_t piece)
{
    const uint64_t l2 = uint64_t(int64_t(d.x) * int64_t(d.x) + int64_t(d.y) * int64_t(d.y));
    uint16_t n = 0;
    while (uint64_t(n + 1) * piece * (uint64_t(n + 1) * piece) <= l2) ++n;
    // At least 1 even for a side of no length, which matters because JitterOutline divides by it.
    // A length of 100 with pieces of 40 stops at n = 2, as 80 squared fits into 10000 and 120
    // squared does not, and returns 3.
    return uint16_t(n + 1);
}

}  // namespace

// The ends of each segment must lie strictly on opposite sides of the other. Any zero counts as no
// crossing, so consecutive pieces that share an end point pass; pOut is written only on true.
bool RandomLandscape::SegmentsCross(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1, Vec2* pOut)
{
    const float g = Cross(Sub(a0, b1), Sub(a1, b1));
    if (g == 0.0f) return false;
    const float h = Cross(Sub(a0, b0), Sub(a1, b0));
    if (h == 0.0f || g * h >= 0.0f) return false;
    const float k = (b1.y - a0.y) * (b0.x - a0.x) - (b1.x - a0.x) * (b0.y - a0.y);
    if (k == 0.0f) return false;
    // Gives the side of a1 from the three products already known. For (0,0)-(10,10) against
    // (0,10)-(10,0): g = -100, h = 100, k = -100, k2 = 100, so t = 0.5 and the point is (5,5).
    const float k2 = k + h - g;
    if (k2 == 0.0f || k * k2 >= 0.0f) return false;
    const float t = k / (k - k2);
    if (pOut) *pOut = {a0.x + t * (a1.x - a0.x), a0.y + t * (a1.y - a0.y)};
    return true;
}

void RandomLandscape::SetupMask()
{
    if (m_uFlags & RL_FLAG_FORTS) {
        WriteDebugOutput("RandomLandscape::SetupMask using FortMask");
        SetupLayout(kFortMaskType);
    } else {
        uint32_t type = (m_uSeed & 7) + 1;
        WriteDebugOutputF("RandomLandscape::SetupMask RandMaskType=%d\n", int32_t(type));
        // The sums 5 to 8 all become type 5, so half of the seeds get it and types 1 to 4 share
        // the other half equally.
        type = std::min(type, 5u);
        // The value is not used, but the call moves the random stream on; without it every later
        // draw, and so the mask, would change.
        m_Random.NextFloat();
        const int32_t use = g_pGameDataMan ? g_pGameDataMan->GetDebug().nUseMask : -1;
        // Only tens digits 1 to 5 name a mask type; others leave the seed's choice.
        if (use != -1 && use / 10 >= 1 && use / 10 <= 5) type = uint32_t(use / 10);
        if (BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr) {
            // Decided from the type before 4 is turned into 3 below. The forts branch leaves the
            // landscape's cavern flag and the level border as they are.
            const bool cavern = type >= 3;
            land->SetFlags(cavern ? land->GetFlags() | LANDSCAPE_CAVERN : land->GetFlags() & ~LANDSCAPE_CAVERN);
            g_pLandscapeMan->SetLevelBorder(cavern);
        }
        SetupLayout(type == 4 ? 3 : type);
    }

    const size_t bytes = size_t(m_nMaskWidth) * m_nMaskHeight;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    if (!(m_uLayoutFlags & LAYOUT_RECORD_POINTS)) std::vector<uint32_t>().swap(m_RecordedPoints);
    if (m_nOutlineCount >= 2)
        m_SecondMask.assign(bytes, 0);
    else
        std::vector<uint8_t>().swap(m_SecondMask);
    // Comes after SetupLayout, which sets the mask size that bytes is computed from.
    m_GenMask.assign(bytes, 0);
    m_FillRing.resize(kFillRingSize);
    m_nControlCount = 0;
    m_nRecordedCount = 0;
    std::fill(std::begin(m_ControlPoints), std::end(m_ControlPoints), Vec2{});
    std::fill(std::begin(m_Sides), std::end(m_Sides), Side{});
    std::fill(std::begin(m_JitterPoints), std::end(m_JitterPoints), Vec2{});
    // Must come last: it fills m_Sides for the first outline, which the clearing above would wipe
    // out.
    StartOutline(0);
}

// Also called after the last outline has been filled; the index is then past the end and the
// finishing stage begins.
void RandomLandscape::StartOutline(uint32_t outline)
{
    m_uOutline = outline;
    m_uShapingRound = 0;
    if (outline >= m_nOutlineCount) {
        m_uMaskStage = kMaskFinishing;
        return;
    }
    BuildSides(outline);
    m_uMaskStage = kMaskShaping;
}

// One round per call, in a fixed order: the jitter makes the points, the control points follow
// from them, and the repair works on both. While a round fails the stage stays the same, so the
// next call jitters again with new random numbers.
void RandomLandscape::ShapeOutline()
{
    const uint32_t l = m_uOutline;
    JitterOutline(l);
    BuildControlPoints();
    if (RepairCrossings()) {
        m_uMaskStage = kMaskDrawing;
        return;
    }
    // A crossing the repair cannot undo gets a fresh jitter in the next step; after a fixed
    // number of rounds the plain outline is drawn instead, on every peer alike.
    if (++m_uShapingRound < kMaxShapingRounds) return;
    WriteDebugOutputF("RandomLandscape::SetupMask outline %u drawn unjittered\n", l);
    JitterOutline(l, false);
    BuildControlPoints();
    m_uMaskStage = kMaskDrawing;
}

void RandomLandscape::DrawAndSeedOutline()
{
    DrawOutline(m_uOutline);
    FindFillSeeds();
    m_uMaskStage = kMaskFilling;
}

void RandomLandscape::FillAndMergeOutline()
{
    FillOutline(m_uOutline);
    // The second mask exists only with two or more outlines. Merging after each one lets
    // FillOutline see the earlier land when it picks the next seed.
    if (m_nOutlineCount >= 2)
        for (size_t i = 0; i < m_GenMask.size(); ++i)
            if (m_SecondMask[i] == 255) m_GenMask[i] = 255;
    StartOutline(m_uOutline + 1);
}

void RandomLandscape::FinishMask()
{
    // The mask holds only 0 and 255 here, so flipping the bits swaps land and free space. It has
    // to wait until every outline is merged.
    if (m_uLayoutFlags & LAYOUT_INVERT)
        for (uint8_t& b : m_GenMask) b = uint8_t(~b);
    m_nTargetWidth = m_nMaskWidth;
    m_nTargetHeight = m_nMaskHeight;
    for (std::vector<uint8_t>& c : m_ColumnBuffers) c.assign(m_nMaskHeight, 0);
    // The view shows the whole level while it is being painted.
    if (Camera* camera = Camera::GetInstance()) {
        camera->ResetToLevel();
        camera->SetZoomLevel(2);
        camera->Update(0);
    }
    m_WorkMask.assign(m_GenMask.size(), 0);
    m_uMaskStage = kMaskCopying;
}

// Relies on the order of MaskStage: the loop stops once FinishMask sets kMaskCopying, so the copy
// and the pictures are not run.
void RandomLandscape::SynthesiseMask()
{
    m_uMaskStage = kMaskLayout;
    while (m_uMaskStage < kMaskCopying) MaskStep();
}

void RandomLandscape::SetupLayout(uint32_t type)
{
    const bool hd = UseHDLandscape(true);
    m_nMaskWidth = hd ? 2560 : 1280;
    m_nMaskHeight = hd ? 1280 : 640;
    m_nBridgeFloor = 0;
    // Drawn even if the layout is fixed, so each set-up takes exactly one number here. Otherwise r
    // = 17 with 5 layouts picks layout 2.
    const uint32_t r = m_Random.Next();
    const uint32_t count = type < 6 ? m_LayoutsPerType[type] : 1;
    m_uLayout = type == kFortMaskType || count == 0 ? 0 : r % count;
    m_uMaskType = type;
    const MaskLayout* layout = GetMaskLayout(type, m_uLayout);
    // An unknown type or layout falls back to the first layout of type 1, while m_uMaskType and
    // m_uLayout keep the values asked for.
    if (!layout) layout = GetMaskLayout(1, 0);
    m_nOutlineCount = layout->nOutlines;
    uint32_t start = 0;
    const uint32_t amplitude = (type == kFortMaskType ? 40u : 120u) * (hd ? 2u : 1u);
    for (uint32_t l = 0; l < m_nOutlineCount; ++l) {
        // The outlines lie back to back in m_OutlinePoints: sizes 12 and 8 start at 0 and 12. A
        // start is kept in one byte, so it must not exceed 255.
        m_OutlineStart[l] = uint8_t(start);
        m_OutlineSize[l] = layout->aSizes[l];
        for (uint32_t i = 0; i < layout->aSizes[l]; ++i)
            m_OutlinePoints[start + i] = g_OutlinePoints[layout->uBase + start + i];
        m_JitterAmplitude[l][0] = m_JitterAmplitude[l][1] = amplitude;
        start += layout->aSizes[l];
    }
    m_uLayoutFlags = layout->uFlags;
    if (type == 3 && m_uLayout == 4) m_nBridgeFloor = 130;
}

// Corner coordinates are stored for the 1280 by 640 mask and doubled in HD. The piece length
// doubles as well, so a side has the same number of pieces in both sizes.
void RandomLandscape::BuildSides(uint32_t outline)
{
    const float scale = m_nMaskWidth > 1280 ? 2.0f : 1.0f;
    const uint32_t piece = m_nMaskWidth > 1280 ? 80 : 40;
    const uint32_t size = std::min<uint32_t>(m_OutlineSize[outline], kMaxSides);
    const OutlinePoint* corners = &m_OutlinePoints[m_OutlineStart[outline]];
    uint32_t total = 0;
    for (uint32_t i = 0; i < size; ++i) {
        // The modulo joins the last corner to the first, which closes the outline.
        const OutlinePoint a = corners[i], b = corners[(i + 1) % size];
        Side& s = m_Sides[i];
        s.start = {float(a.x) * scale, float(a.y) * scale};
        s.end = {float(b.x) * scale, float(b.y) * scale};
        s.direction = Sub(s.end, s.start);
        s.n = PiecesOf(s.direction, piece);
        total += s.n;
    }
    m_nSideCount = size;
    m_nPointTotal = uint16_t(std::min<uint32_t>(total, kMaxJitterPoints));
}

// Walks the sides piece by piece and moves each point away from its place on the straight side.
// Offsets do not add up from point to point, because ox and oy advance by the plain piece length.
void RandomLandscape::JitterOutline(uint32_t outline, bool jitter)
{
    const float maxX = float(m_nMaskWidth - 1), maxY = float(m_nMaskHeight - 1);
    const uint32_t ax = m_JitterAmplitude[outline][0], ay = m_JitterAmplitude[outline][1];
    uint32_t m = 0;
    for (uint32_t i = 0; i < m_nSideCount; ++i) {
        const Side& s = m_Sides[i];
        const float dx = s.direction.x / float(s.n), dy = s.direction.y / float(s.n);
        float ox = 0.0f, oy = 0.0f;
        for (uint32_t j = 0; j < s.n && m < kMaxJitterPoints; ++j, ++m) {
            for (uint32_t attempt = 0;;) {
                Vec2 p = {s.start.x + ox, s.start.y + oy};
                // Corners and points on the mask's border stay put and take no random numbers, so
                // the outline keeps its contact with the border.
                const bool fixed = j == 0 || p.x == 0.0f || p.x == maxX || p.y == 0.0f || p.y == maxY;
                if (jitter && !fixed) {
                    const uint32_t r1 = m_Random.Next();
                    const uint32_t r2 = m_Random.Next();
                    // The offset runs from minus to plus half the amplitude. With ax = 120, low
                    // bits of 0 give 60, 0x8000 gives -60 and 0xC000 gives 0.
                    const int32_t jx = int32_t(Abs(float(r1 & 0xFFFF) / 65536.0f - 0.5f) * 2.0f * float(ax)) -
                                       int32_t(ax / 2);
                    const int32_t jy = int32_t(Abs(float(r2 & 0xFFFF) / 65536.0f - 0.5f) * 2.0f * float(ay)) -
                                       int32_t(ay / 2);
                    p = {p.x + float(jx), p.y + float(jy)};
                }
                p = {Clamp(p.x, maxX), Clamp(p.y, maxY)};
                m_JitterPoints[m] = p;
                bool crossed = false;
                // Tests the newest piece against all earlier ones; the piece just before it shares
                // an end point and so never counts.
                for (uint32_t k = 0; m >= 2 && k + 2 <= m && !crossed; ++k)
                    crossed = SegmentsCross(m_JitterPoints[m - 1], p, m_JitterPoints[k], m_JitterPoints[k + 1],
                                            nullptr);
                // After 20 tries the point is kept although it crosses, and RepairCrossings has to
                // deal with it.
                if (!crossed || ++attempt >= kJitterAttempts) break;
            }
            ox += dx;
            oy += dy;
        }
    }
    m_nJitterCount = uint16_t(m);
}

// Makes one cubic curve for each pair of neighbouring points. It can be called again after a point
// has moved, as RepairCrossings does, because it derives everything from m_JitterPoints.
void RandomLandscape::BuildControlPoints()
{
    const uint32_t n = m_nJitterCount;
    if (n < 2) {
        m_nControlCount = 0;
        return;
    }
    Vec2* p = m_JitterPoints;
    // The last point is given up to close the ring. If point 0 is nudged, the next call carries
    // the change over to the end.
    p[n - 1] = p[0];
    for (uint32_t c = 0; c + 1 < n; ++c) {
        Vec2* cp = &m_ControlPoints[4 * c];
        const Vec2 a = p[c], b = p[c + 1];
        cp[0] = c == 0 ? p[0] : cp[-1];
        cp[1] = a == b ? a : Third(a, b, 1.0f);
        cp[2] = a == b ? a : Third(a, b, 2.0f);
        if (c + 2 == n) {
            cp[3] = p[n - 1];
        } else {
            const Vec2 cc = p[c + 2];
            const Vec2 u = Third(a, b, 2.0f), v = Third(b, cc, 1.0f);
            // The joint lies halfway between the handles on either side of b, so the two curves
            // meet without a kink and cut the corner. For (0,0), (30,0), (30,30) the handles are
            // (20,0) and (30,10) and the joint is (25,5).
            cp[3] = (b == cc || u == v) ? a : Mid(u, v);
        }
    }
    // At most 4 x 511 = 2044, which fits into m_ControlPoints.
    m_nControlCount = uint16_t(4 * (n - 1));
}

// Makes one step in the current direction, or, once that direction is used up, puts the coordinate
// back to the origin and turns. From x = 500 with steps of 10, ten calls reach 400 and the
// eleventh restores 500.
void RandomLandscape::NudgePoint(uint32_t point, float s)
{
    Vec2& p = m_JitterPoints[point];
    const Vec2 q = m_vNudgeOrigin;
    const float maxX = float(m_nMaskWidth - 1), maxY = float(m_nMaskHeight - 1);
    switch (m_uNudgeDirection) {
    case 0:
        if (p.x < s || Abs(p.x - q.x) >= 100.0f) {
            p.x = q.x;
            m_uNudgeDirection = 1;
        } else {
            p.x -= s;
        }
        break;
    case 1:
        if (Abs(p.x - q.x) >= 100.0f || p.x > maxX - s) {
            p.x = q.x;
            m_uNudgeDirection = 2;
            // A repair starts with direction 2, so the order is 2, 3, 0, 1 and the end of
            // direction 1 closes the cycle.
            m_bNudgeCycleDone = true;
        } else {
            p.x += s;
        }
        break;
    case 2:
        if (Abs(p.y - q.y) >= 100.0f || p.y > maxY - s) {
            p.y = q.y;
            m_uNudgeDirection = 3;
        } else {
            p.y += s;
        }
        break;
    default:
        if (p.y < s || Abs(p.y - q.y) >= 100.0f) {
            p.y = q.y;
            m_uNudgeDirection = 0;
        } else {
            p.y -= s;
        }
        break;
    }
}

// Tests all pairs of control polygon segments and moves a jitter point wherever two cross. True
// means that a full pass found no crossing; false sends ShapeOutline into a new round.
bool RandomLandscape::RepairCrossings()
{
    const bool hd = m_nMaskWidth > 1280;
    const float s1 = hd ? 20.0f : 10.0f, s2 = hd ? 110.0f : 55.0f;
    m_uNudgeDirection = 2;
    m_bNudgeCycleDone = false;
    uint32_t fixes = 0;
    const Vec2* cp = m_ControlPoints;
    for (uint32_t j = 0; j + 1 < m_nControlCount; ++j) {
        for (uint32_t k = j + 1; k + 1 < m_nControlCount; ++k) {
            // Four control points belong to one curve, so segment 9 is part of curve 2, which
            // starts from jitter point 2.
            uint32_t p = j / 4;
            const uint32_t q = k / 4;
            m_vNudgeOrigin = m_JitterPoints[p];
            if (!SegmentsCross(cp[j], cp[j + 1], cp[k], cp[k + 1], nullptr)) continue;
            // Each nudge cycle ends after four turns, so the loop ends within two cycles.
            while (SegmentsCross(cp[j], cp[j + 1], cp[k], cp[k + 1], nullptr)) {
                NudgePoint(p, s1);
                if (m_bNudgeCycleDone) {
                    // If both segments belong to the same curve there is no second point to try,
                    // so the repair gives up.
                    if (p == q) return false;
                    m_bNudgeCycleDone = false;
                    p = q;
                }
                BuildControlPoints();
            }
            // A longer push of 55 pixels, 110 in HD, follows in the current direction, unless that
            // direction has reached its limit and only turns.
            NudgePoint(p, s2);
            // The curves tested next must be the ones drawn.
            BuildControlPoints();
            // Four repairs are allowed; the fifth ends the attempt, which keeps the restarts below
            // from going on for ever.
            if (++fixes > 4) return false;
            // A moved point can cause a crossing among pairs already tested, so the search starts
            // over; the loop's own increment makes k = 1 again.
            j = 0;
            k = 0;
        }
    }
    return true;
}
