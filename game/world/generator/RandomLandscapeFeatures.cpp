// Built features on the textured landscape: at most one girder bridge over a gap between two
// banks, then the theme's objects one per step at random surface points; on a forts landscape
// the two fort pictures instead. Pictures go in behind the land, so solid pixels stay.
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "src/core/object/QimDebug.h"

namespace {

// Rows kept clear of the mask's top and bottom, and the support depth under each bank.
constexpr uint32_t kEdgeMargin = 40;
// Must stay below kEdgeMargin: BuildBridge subtracts it from an unsigned row that is at least
// kEdgeMargin, and a larger depth could wrap round.
constexpr uint32_t kSupportDepth = 33;
// The share of a bridge's columns that may have land close by, tested once below it and once
// above: 24 columns of 100 pass, 25 do not.
constexpr float kClearanceLimit = 0.24f;
const uint8_t kBehind[2] = {1, 0};

// Pixel measures for the mask size in use; each HD value is twice the plain one. The fort pairs
// are the x and y that PlaceForts hands to the draw calls.
struct Scaled {
    uint32_t clearance, shortestGap, tile, trim;
    int32_t fortLeft[2], fortRight[2];
};
Scaled ScaledConstants()
{
    if (UseHDLandscape(true)) return {80, 200, 2 * kBridgeTileSpacing, 2 * kBridgeGirderTrim, {256, 148}, {1540, 148}};
    return {40, 100, kBridgeTileSpacing, kBridgeGirderTrim, {128, 74}, {770, 74}};
}

}  // namespace

// Counts the columns from px + 1 to end that meet land less than clearance rows from the bridge
// row, and fails once their share of len exceeds kClearanceLimit. Mask rows count from the bottom,
// so direction -1 looks below the bridge and 1 above it.
bool RandomLandscape::BridgeClear(uint32_t px, uint32_t py, uint32_t end, uint32_t len, int32_t direction) const
{
    const uint32_t depth = ScaledConstants().clearance;
    uint32_t count = 0;
    for (uint32_t x = px + 1; x <= end; ++x)
        for (uint32_t d = 1; d < depth; ++d) {
            const int64_t row = int64_t(py) + direction * int64_t(d);
            // Beyond the mask there is nothing to meet, so the rest of the column counts as clear.
            if (row < 0 || row >= int64_t(m_nMaskHeight)) break;
            if (m_GenMask[size_t(row) * m_nMaskWidth + x] == 255) {
                if (float(++count) / float(len) > kClearanceLimit) return false;
                // The first land pixel settles the column, so a column is counted at most once.
                break;
            }
        }
    return true;
}

void RandomLandscape::DrawBridgeColumn(BaseLandscape* land, const LandscapeShape& girder, int32_t column, uint32_t m,
                                       int32_t top, uint32_t alpha) const
{
    for (uint32_t r = 0; r < girder.uHeight; ++r) {
        const int32_t row = top + int32_t(r);
        // Solid pixels keep their colour, which lets the girder's ends disappear behind the banks.
        if (land->IsPixelSolid(column, row)) continue;
        const size_t at = size_t(r) * girder.uWidth + m;
        const uint8_t a = girder.pMask[at];
        if (a == 0) continue;
        const float w = float(a) / 255.0f;
        const uint32_t pixel = land->GetPixelColour(column, row);
        // The top byte is the caller's alpha unchanged; only the three colour bytes are blended. A
        // mask value of 51 gives w = 0.2, so a girder value of 200 over a ground value of 100
        // becomes 120.
        uint32_t out = alpha << 24;
        for (uint32_t c = 0; c < 3; ++c)
            out |= uint32_t(int32_t(w * float(girder.pColours[at * 3 + c]) + (1.0f - w) * float((pixel >> (8 * c)) & 0xFF)))
                   << (8 * c);
        land->SetPixelColour(column, row, out);
    }
}

// Tries the outline pixels recorded by DrawOutline, in drawing order, as the left bank of a gap.
// The first one that passes every test gets the bridge and ends the search; a failed test only
// moves on to the next pixel.
void RandomLandscape::BuildBridge()
{
    BaseLandscape* land = GetMatchLandscape();
    const LandscapeShape* girder = m_pGirderSet ? m_pGirderSet->GetShape(0) : nullptr;
    if (!land || !girder || girder->uWidth == 0 || girder->uHeight == 0 || !girder->pColours || !girder->pMask) {
        if (m_nRecordedCount > 0) WriteDebugOutput("RandomLandscape: no girder shape, no bridge\n");
        return;
    }
    const Scaled k = ScaledConstants();
    const uint32_t W = m_nMaskWidth, H = m_nMaskHeight;
    auto G = [&](uint32_t x, uint32_t y) { return m_GenMask[size_t(y) * W + x]; };
    // The column must be land from 33 rows to 2 rows beneath py: for py = 300 that is rows 267 to
    // 298.
    auto supported = [&](uint32_t x, uint32_t py) {
        for (uint32_t y = py - kSupportDepth; y <= py - 2; ++y)
            if (G(x, y) == 0) return false;
        return true;
    };
    for (uint32_t i = 0; i < m_nRecordedCount; ++i) {
        const uint32_t px = m_RecordedPoints[2 * i], py = m_RecordedPoints[2 * i + 1];
        // The lower bound also keeps py - kSupportDepth from wrapping below zero. With a bridge
        // floor of 130 the lowest row accepted is 170.
        if (px >= W || py < m_nBridgeFloor + kEdgeMargin || py > H - kEdgeMargin) continue;
        uint32_t right = px + 1;
        while (right < W - 1 && G(right, py) == 0) ++right;
        const uint32_t k0 = right;
        // Counts the free columns between the banks: px = 200 and k0 = 301 leave 100, just enough
        // outside HD.
        if (int64_t(k0) - 1 - px < int64_t(k.shortestGap)) continue;
        // The left bank must stand on land down to the support depth.
        uint32_t shiftL = 0;
        bool ok = true;
        for (;; ++shiftL) {
            // Checked before px - shiftL is used, since that difference is unsigned.
            if (shiftL > px) {
                ok = false;
                break;
            }
            if (supported(px - shiftL, py)) break;
            // The way left to a supported column must stay on land in the bridge row; a free pixel
            // there means the bank has ended.
            if (G(px - shiftL, py) == 0) {
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        uint32_t j = px + 1;
        while (j < W - 1 && G(j, py - kSupportDepth) == 0) ++j;
        // The span must be free both in the bridge row and at the support depth, so whichever land
        // comes first ends it: k0 = 350 and j = 360 give end = 349.
        const uint32_t end = std::min(k0 - 1, j - 1);
        if (int64_t(end) - px < int64_t(k.shortestGap)) continue;
        const uint32_t len = end - px;
        uint32_t shiftR = 0;
        for (uint32_t col = std::min(k0, j);; ++shiftR, --col) {
            if (supported(col, py)) break;
            if (end + 1 + shiftR >= W || col == 0 || G(end + 1 + shiftR, py) == 0) {
                ok = false;
                break;
            }
        }
        // Column W - 1 is where the scans stop by themselves, so it does not count as a bank.
        // Requiring land at end + 1 also rules out a far bank that reaches further in at the
        // support depth than in the bridge row.
        if (!ok || end + 1 == W - 1 || G(end + 1, py) != 255) continue;
        if (!BridgeClear(px, py, end, len, -1) || !BridgeClear(px, py, end, len, 1)) continue;

        const int32_t sx = int32_t(px) - int32_t(shiftL);
        // The span in tiles: 3.5 gives three full tiles and a rest of 0.5 for the cut one.
        const float n = float(int32_t(shiftR + end) - sx) / float(k.tile);
        const int32_t F = int32_t(n);
        // Turns the mask row, counted from the bottom, into a landscape row counted from the top.
        // With H = 640, py = 300 and a girder 40 high, the top row is 335.
        const int32_t top = int32_t(H) - int32_t(py) - int32_t(girder->uHeight / 2) + 15;
        const int32_t T = int32_t(k.trim);
        for (int32_t t = 0; t < F; ++t)
            for (uint32_t m = 0; m + k.trim < girder->uWidth; ++m)
                DrawBridgeColumn(land, *girder, sx - T + t * int32_t(k.tile) + int32_t(m), m, top, 254);
        const float rest = n - float(F);
        // The cut tile starts at girder column trim but keeps the position that column has in a
        // full tile, so it joins on without a step.
        if (rest > 0.0f)
            for (uint32_t m = k.trim; m < girder->uWidth; ++m) {
                DrawBridgeColumn(land, *girder, sx + F * int32_t(k.tile) + int32_t(m - k.trim), m, top, 255);
                // Tested after drawing, so at least one column appears. A rest of 0.5, a width of
                // 100 and a trim of 10 draw columns 10 to 59.
                if (!(float(m + 1) < float(k.trim) + rest * float(girder->uWidth))) break;
            }
        WriteDebugOutputF("RandomLandscape: bridge from %d over %u pixels\n", sx, len);
        return;
    }
}

// Rows count from the top here, hence the flip in the lambda. A start inside land yields the free
// pixel above it, a start in the open yields the first land pixel below: with land in rows 300 to
// 500, row 400 gives 299 and row 100 gives 300.
bool RandomLandscape::FindSurfacePoint(int32_t* pX, int32_t* pY)
{
    const uint32_t W = m_nMaskWidth, H = m_nMaskHeight;
    if (W == 0 || H == 0 || m_WorkMask.size() < size_t(W) * H) return false;
    auto land = [&](uint32_t x, uint32_t r) { return m_WorkMask[size_t(H - 1 - r) * W + x] != 0; };
    for (uint32_t round = 0; round < kMaxSurfaceDraws; ++round) {
        // The column is drawn before the row; swapping the two draws would change the objects'
        // places for a given seed.
        const uint32_t x = m_Random.Next() % W;
        const uint32_t r = m_Random.Next() % H;
        if (land(x, r)) {
            // From inside the land: the free pixel just above the surface.
            for (uint32_t up = r - 1; up >= 1 && up < r; --up)
                if (!land(x, up)) {
                    *pX = int32_t(x), *pY = int32_t(up);
                    return true;
                }
        } else {
            for (uint32_t down = r + 1; down < H; ++down)
                if (land(x, down)) {
                    *pX = int32_t(x), *pY = int32_t(down);
                    return true;
                }
        }
    }
    return false;
}

void RandomLandscape::PlaceObject()
{
    // The step is repeated, without being counted, until the picture files have been read.
    if (m_LoadState != 5) return;
    const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const uint32_t n = game ? game->GetNumLandscapeObjects() : 0;
    BaseLandscape* land = GetMatchLandscape();
    const uint32_t count = m_ObjectSet.GetCount();
    const LandscapeShape* shape = count ? m_ObjectSet.GetShape(m_uObjectCounter % count) : nullptr;
    if (n != 0 && land && shape && shape->pColours && shape->pMask && shape->uWidth > 0 && shape->uHeight > 0) {
        const int64_t w = shape->uWidth, h = shape->uHeight;
        const int64_t f = int64_t(float(h) * 0.1f);
        // Only the rows down to 20 above the surface point must be free, while the anchor row
        // sinks f + 8 rows below it. For height 100 and anchor 90: f = 10, rows = 52 and y = sy -
        // 72, so the test ends at sy - 20.
        const int64_t rows = int64_t(shape->uAnchorY) - f - 28;
        const int64_t W = land->GetWidthPixels(), H = land->GetHeightPixels();
        const bool cavern = (land->GetFlags() & LANDSCAPE_CAVERN) != 0;
        // An anchor below the picture would have the free-space test read past its mask.
        const bool usable = rows <= h && shape->uAnchorX <= uint32_t(W) && shape->uAnchorY <= uint32_t(H) + h;
        if (!usable) WriteDebugOutputF("RandomLandscape: object %u has an anchor off its picture\n", m_uObjectCounter % count);
        for (uint32_t attempt = 0; usable && attempt < kObjectAttempts; ++attempt) {
            int32_t sx, sy;
            if (!FindSurfacePoint(&sx, &sy)) break;
            const int64_t x = sx - int64_t(shape->uAnchorX), y = sy + f + 8 - int64_t(shape->uAnchorY);
            // In a cavern the picture may stick out of the landscape, and clip cuts it off.
            if (!cavern && (x < 0 || y < 0 || x + w >= W || y + h >= H)) continue;
            if (land->MaskTouchesSolid(int32_t(x), int32_t(y), int32_t(w), int32_t(rows), shape->pMask.get())) continue;
            const LandscapeRect clip = {0, 0, int32_t(W), int32_t(H)};
            land->DrawImage(int32_t(x), int32_t(y), shape->pColours.get(), shape->pMask.get(), int32_t(w), int32_t(h),
                            int32_t(w), &clip, kBehind);
            break;
        }
    }
    // Counts objects that found no place too, so the pass ends after n steps whatever happens;
    // with n = 0 it ends in its first step.
    ++m_uObjectCounter;
    if (++m_nStep < n) return;
    FreeBuffers();
    if (land) land->FinishDrawing();
    ChangeState(kAliasEdges, "m_State kAliasEdges\n");
}

void RandomLandscape::PlaceForts()
{
    if (m_LoadState != 5) return;
    // The seed's lowest bit picks the sides without taking a number from the random stream: an odd
    // seed puts set A on the right.
    const bool swapped = (m_uSeed & 1) != 0;
    m_uFlags = swapped ? (m_uFlags | RL_FLAG_FORTS_SWAPPED) : (m_uFlags & ~RL_FLAG_FORTS_SWAPPED);
    BaseLandscape* land = GetMatchLandscape();
    if (land) {
        const Scaled k = ScaledConstants();
        const LandscapeRect clip = {0, 0, land->GetWidthPixels(), land->GetHeightPixels()};
        // The fort on the right always faces left.
        auto stamp = [&](const ShapeSet& set, bool right) {
            const LandscapeShape* s = set.GetShape(0);
            // A missing picture leaves its side empty, and the state still moves on.
            if (!s || !s->pColours || !s->pMask || s->uWidth == 0 || s->uHeight == 0) return;
            const int32_t* at = right ? k.fortRight : k.fortLeft;
            const int32_t w = int32_t(s->uWidth), h = int32_t(s->uHeight);
            if (right)
                land->DrawImageMirrored(at[0], at[1], s->pColours.get(), s->pMask.get(), w, h, w, &clip, kBehind);
            else
                land->DrawImage(at[0], at[1], s->pColours.get(), s->pMask.get(), w, h, w, &clip, kBehind);
        };
        stamp(m_FortSetA, swapped);
        stamp(m_FortSetB, !swapped);
    }
    FreeBuffers();
    if (land) land->FinishDrawing();
    ChangeState(kAliasEdges, "m_State kAliasEdges\n");
}
