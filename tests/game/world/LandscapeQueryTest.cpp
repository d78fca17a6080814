// The landscape queries on one 256 x 128 scene at 0.5 world units per pixel (column c spans
// world x 0.5c to 0.5c + 0.5; row r spans world y 0.5 (127 - r) upwards): ground in rows
// 96-127, a pillar in columns 100-109 of rows 40-95, a full cell in columns 224-255 of rows
// 16-31, and single pixels at (200, 10) and (201, 0). Expected values are worked out by hand
// from the pixels; the pixel rule itself is checked against them everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/game/world/LandscapeTest.h"

namespace {

// Each test gets a fixture of its own with the scene painted afresh, so a test may change the
// flags without affecting the next. Pixel rows count downwards while world y grows upwards, so
// expected values convert with y = 0.5 (127 - r).
class LandscapeQueries : public LandscapeTest {
protected:
    void SetUp() override
    {
        LandscapeTest::SetUp();
        Make(256, 128);
        Paint(0, 96, 256, 32, 255);
        Paint(100, 40, 10, 56, 255);
        Paint(224, 16, 32, 16, 255);
        Paint(200, 10, 1, 1, 255);
        Paint(201, 0, 1, 1, 255);
        // Paint only marks the cells under its rectangle dirty. The flush comes after the last
        // Paint so that the cell states agree with the pixels before any query runs.
        m_land.FlushCellChanges();
    }

    // Restates the painted rectangles as a formula, independent of what the landscape stores. It
    // checks no bounds: row 130 would count as ground, so the caller must first rule out pixels
    // outside the image.
    static bool InScene(int32_t c, int32_t r)
    {
        return r >= 96 || (c >= 100 && c <= 109 && r >= 40) || (c >= 224 && r >= 16 && r <= 31) ||
               (c == 200 && r == 10) || (c == 201 && r == 0);
    }
};

TEST_F(LandscapeQueries, PixelRuleMatchesTheScene)
{
    for (uint32_t flags : {0u, LANDSCAPE_CAVERN}) {
        m_land.SetFlags(flags);
        // Both ranges run three pixels past the edges, which also covers the corners, where row
        // and column are outside together.
        for (int32_t r = -3; r < 131; ++r)
            for (int32_t c = -3; c < 259; ++c) {
                const bool inside = c >= 0 && c < 256 && r >= 0 && r < 128;
                // In a cavern the rows above and below the image are solid, but only within its
                // columns. With the flag (10, -1) is solid, while (-1, -1) stays free.
                const bool expected = inside ? InScene(c, r) : (c >= 0 && c < 256 && flags == LANDSCAPE_CAVERN);
                // An assertion rather than an expectation, because one wrong rule could otherwise
                // print thousands of failures.
                ASSERT_EQ(m_land.IsPixelSolid(c, r), expected) << c << ", " << r << " flags " << flags;
            }
    }
    // Cells are 32 x 16 pixels, eight to a row. Index 48 covers columns 0-31 of rows 96-111, all
    // ground; index 15 is the full cell at columns 224-255; index 27 covers columns 96-127 of rows
    // 48-63, where the pillar fills ten of the 32 columns.
    EXPECT_EQ(m_land.GetCellState(6 * 8 + 0), CELL_FULL);
    EXPECT_EQ(m_land.GetCellState(1 * 8 + 7), CELL_FULL);
    EXPECT_EQ(m_land.GetCellState(3 * 8 + 3), CELL_MIXED);
}

using Values = std::vector<double>;
// A table row: the flags set before the query runs, and the numbers it must return in the same
// order. Booleans travel as 0 or 1, so that queries with different result types fit one signature.
struct QueryCase {
    const char* pName;
    uint32_t uFlags;
    std::function<Values(BaseLandscape&)> query;
    Values expected;
};

// RayCast takes the end point by reference and moves it on a hit; on a miss it stays as given. A
// hit reports the lower left corner of the last free pixel: for the wall at column 100 that is
// column 99 of row 60, so (49.5, 33.5). A ray that starts in solid reports its own start pixel.
Values Ray(BaseLandscape& land, float fx, float fy, float tx, float ty)
{
    XMath::XVector2f to = {tx, ty};
    const bool hit = land.RayCast({fx, fy}, to);
    return {double(hit), to.x, to.y};
}

// The stuck flag comes first. It is set when no surface is found, as in open air, and the normal
// then points straight up.
Values Normal(BaseLandscape& land, float x, float y, float vx, float vy)
{
    bool stuck = false;
    const XMath::XVector3f n = land.GetSurfaceNormal(x, y, vx, vy, &stuck);
    return {double(stuck), n.x, n.y, n.z};
}

Values Box(BaseLandscape& land, float cx, float cy, float hw, float hh)
{
    // The markers show whether the call wrote a hit position: a clear box must leave both at -99.
    float hx = -99, hy = -99;
    const bool clear = land.IsBoxClear(&hx, &hy, cx, cy, hw, hh);
    return {double(clear), hx, hy};
}

// The position comes back whether or not the stencil touches anything. A stencil reaching over the
// side is first shifted back inside: marked columns 254-257 move two to the left, which turns the
// stencil's column 253 into 251.
Values Clamped(BaseLandscape& land, int32_t c, int32_t r, int32_t w, int32_t h, const std::vector<uint8_t>& mask)
{
    int32_t oc = -99, orow = -99;
    const bool touches = land.MaskTouchesSolidClamped(c, r, w, h, mask.data(), &oc, &orow);
    return {double(touches), double(oc), double(orow)};
}

// Stencils hold one byte per pixel, row after row, with nonzero meaning marked; the size must
// equal width times height.
const std::vector<uint8_t> kFull4x2(8, 1);
const std::vector<uint8_t> kRight4of5x2 = {0, 1, 1, 1, 1, 0, 1, 1, 1, 1};
constexpr uint32_t kCavern = LANDSCAPE_CAVERN;
// A position that is not a number must count as finding nothing: free even in a cavern, no ground,
// and no ray hit.
const float kNaN = std::nanf("");

// Scans taking a column and a row work in pixels and count the start row in their budget: from row
// 3, a budget of 4 covers rows 3, 2, 1 and 0, while 3 stops at row 1. FindGroundBelow takes world
// units instead: y 30 is row 67, so depth 14 adds 28 rows and ends at 95, and 14.5 reaches the
// ground at 96. Either kind answers -1 when nothing is found.
const QueryCase kCases[] = {
    // IsSolid around the image, with and without the cavern flag.
    {"above", 0, [](BaseLandscape& l) { return Values{double(l.IsSolid(10, 70))}; }, {0}},
    {"above, cavern", kCavern, [](BaseLandscape& l) { return Values{double(l.IsSolid(10, 70))}; }, {1}},
    {"below", 0, [](BaseLandscape& l) { return Values{double(l.IsSolid(10, -5))}; }, {0}},
    {"below, cavern", kCavern, [](BaseLandscape& l) { return Values{double(l.IsSolid(10, -5))}; }, {1}},
    {"left, cavern", kCavern, [](BaseLandscape& l) { return Values{double(l.IsSolid(-3, 20))}; }, {0}},
    {"right, cavern", kCavern, [](BaseLandscape& l) { return Values{double(l.IsSolid(130, 20))}; }, {0}},
    {"ground", 0, [](BaseLandscape& l) { return Values{double(l.IsSolid(10, 5))}; }, {1}},
    {"air", 0, [](BaseLandscape& l) { return Values{double(l.IsSolid(10, 30))}; }, {0}},
    {"single pixel", 0, [](BaseLandscape& l) { return Values{double(l.IsSolid(100.25f, 58.75f))}; }, {1}},
    {"x -0.25 truncates to column 0", 0, [](BaseLandscape& l) { return Values{double(l.IsSolid(-0.25f, 5))}; }, {1}},
    {"not a number", kCavern, [](BaseLandscape& l) { return Values{double(l.IsSolid(kNaN, 70))}; }, {0}},

    // Column scans.
    {"solid above: top cell row empty, the cell below full", 0,
     [](BaseLandscape& l) { return Values{double(l.FindSolidAbove(230, 10, 100))}; }, {-1}},
    {"solid above: two empty cells, then a full one", 0,
     [](BaseLandscape& l) { return Values{double(l.FindSolidAbove(230, 40, 100))}; }, {31}},
    {"solid above: a negative row starts at 0", 0,
     [](BaseLandscape& l) { return Values{double(l.FindSolidAbove(201, -4, 5))}; }, {0}},
    {"solid above: budget 3 ends short", 0, [](BaseLandscape& l) { return Values{double(l.FindSolidAbove(201, 3, 3))}; },
     {-1}},
    {"solid above: budget 4 reaches", 0, [](BaseLandscape& l) { return Values{double(l.FindSolidAbove(201, 3, 4))}; },
     {0}},
    {"solid above: row past the image", 0,
     [](BaseLandscape& l) { return Values{double(l.FindSolidAbove(201, 128, 5))}; }, {-1}},
    {"solid above: budget 0", 0, [](BaseLandscape& l) { return Values{double(l.FindSolidAbove(201, 3, 0))}; }, {-1}},
    {"solid above: column left of the image", 0,
     [](BaseLandscape& l) { return Values{double(l.FindSolidAbove(-1, 50, 10))}; }, {-1}},
    {"solid above: in a full cell", 0, [](BaseLandscape& l) { return Values{double(l.FindSolidAbove(105, 120, 9))}; },
     {120}},
    {"free above: through the pillar, budget 61", 0,
     [](BaseLandscape& l) { return Values{double(l.FindFreeAbove(105, 100, 61))}; }, {-1}},
    {"free above: through the pillar, budget 62", 0,
     [](BaseLandscape& l) { return Values{double(l.FindFreeAbove(105, 100, 62))}; }, {39}},
    {"surface from solid", 0, [](BaseLandscape& l) { return Values{double(l.FindSurface(20, 100, 50))}; }, {95}},
    {"surface from free", 0, [](BaseLandscape& l) { return Values{double(l.FindSurface(20, 50, 100))}; }, {96}},
    {"surface from above, budget short of the rows above", 0,
     [](BaseLandscape& l) { return Values{double(l.FindSurface(20, -10, 100))}; }, {-1}},
    {"surface from above", 0, [](BaseLandscape& l) { return Values{double(l.FindSurface(20, -10, 110))}; }, {96}},
    {"surface from above a cavern", kCavern, [](BaseLandscape& l) { return Values{double(l.FindSurface(20, -10, 5))}; },
     {0}},
    {"overhead cover under the full cell", 0,
     [](BaseLandscape& l) { return Values{l.GetOverheadCover(115, 33.75f, 40)}; }, {32.5}},
    {"overhead cover beyond the height limit", 0,
     [](BaseLandscape& l) { return Values{l.GetOverheadCover(115, 33.75f, 30)}; }, {-1}},
    {"ground below from above a cavern", kCavern, [](BaseLandscape& l) { return Values{l.FindGroundBelow(10, 70, 100)}; },
     {63.5}},
    {"ground below from above the image", 0, [](BaseLandscape& l) { return Values{l.FindGroundBelow(10, 70, 100)}; },
     {15.5}},
    {"ground below from above the image, too shallow", 0,
     [](BaseLandscape& l) { return Values{l.FindGroundBelow(10, 70, 40)}; }, {-1}},
    {"ground below, depth 14 ends one row short", 0,
     [](BaseLandscape& l) { return Values{l.FindGroundBelow(10, 30, 14)}; }, {-1}},
    {"ground below, depth 14.5", 0, [](BaseLandscape& l) { return Values{l.FindGroundBelow(10, 30, 14.5f)}; }, {15.5}},
    {"ground below, left of the image", 0, [](BaseLandscape& l) { return Values{l.FindGroundBelow(-1, 30, 20)}; },
     {-1}},
    {"ground below, not a number", 0, [](BaseLandscape& l) { return Values{l.FindGroundBelow(10, kNaN, 20)}; }, {-1}},

    // Boxes: rows 4-10 and columns 192-200 touch the pixel (200, 10) in the bottom-right corner.
    {"box touching one corner pixel", 0, [](BaseLandscape& l) { return Box(l, 98, 60, 2, 1.5f); }, {0, 100, 58.5}},
    {"box one column short of it", 0, [](BaseLandscape& l) { return Box(l, 97.5f, 60, 2, 1.5f); }, {1, -99, -99}},
    {"box above a cavern", kCavern, [](BaseLandscape& l) { return Box(l, 10, 70, 1, 1); }, {0, 9, 71}},
    {"box above the image", 0, [](BaseLandscape& l) { return Box(l, 10, 70, 1, 1); }, {1, -99, -99}},

    // Stencils.
    {"stencil in the ground", 0,
     [](BaseLandscape& l) {
         // The first query asks whether any marked pixel is solid, the second whether all are.
         // Rows 100 and 101 both lie in the ground, so both hold.
         return Values{double(l.MaskTouchesSolid(10, 100, 4, 2, kFull4x2.data())),
                       double(l.IsMaskSolid(10, 100, 4, 2, kFull4x2.data()))};
     },
     {1, 1}},
    {"stencil on the ground's edge", 0,
     [](BaseLandscape& l) {
         // Row 95 is air and row 96 is ground, so the stencil touches solid without being wholly
         // in it.
         return Values{double(l.MaskTouchesSolid(10, 95, 4, 2, kFull4x2.data())),
                       double(l.IsMaskSolid(10, 95, 4, 2, kFull4x2.data()))};
     },
     {1, 0}},
    {"stencil above a cavern", kCavern,
     [](BaseLandscape& l) {
         // Rows -2 and -1 lie above the image but within its columns, so the cavern flag alone
         // makes all eight pixels solid.
         return Values{double(l.MaskTouchesSolid(10, -2, 4, 2, kFull4x2.data())),
                       double(l.IsMaskSolid(10, -2, 4, 2, kFull4x2.data()))};
     },
     {1, 1}},
    {"clamped: marked pixels two past the right edge", 0,
     [](BaseLandscape& l) { return Clamped(l, 253, 50, 5, 2, kRight4of5x2); }, {0, 251, 50}},
    {"clamped: three past the left edge", 0, [](BaseLandscape& l) { return Clamped(l, -3, 50, 4, 2, kFull4x2); },
     {0, 0, 50}},
    {"clamped: touching the pillar", 0, [](BaseLandscape& l) { return Clamped(l, 98, 50, 4, 2, kFull4x2); },
     {1, 98, 50}},

    // Rays along row 60 (world y 33.75) towards the pillar's left face at column 100.
    {"ray into a wall", 0, [](BaseLandscape& l) { return Ray(l, 40.25f, 33.75f, 60.25f, 33.75f); }, {1, 49.5, 33.5}},
    {"ray from inside the pillar", 0, [](BaseLandscape& l) { return Ray(l, 52.75f, 33.75f, 60.25f, 33.75f); },
     {1, 52.5, 33.5}},
    {"ray within one pixel", 0, [](BaseLandscape& l) { return Ray(l, 40.25f, 33.75f, 40.4f, 33.9f); },
     {0, 40.4f, 33.9f}},
    {"ray through open air", 0, [](BaseLandscape& l) { return Ray(l, 40.25f, 33.75f, 20.25f, 50.25f); },
     {0, 20.25, 50.25}},
    {"ray from no number", 0, [](BaseLandscape& l) { return Ray(l, kNaN, 33.75f, 60.25f, 33.75f); },
     {0, 60.25, 33.75}},

    // Surface normals: stuck flag, then x, y, z.
    {"normal on flat ground, falling", 0, [](BaseLandscape& l) { return Normal(l, 10.25f, 18.75f, 0, -1); },
     {0, 0, 1, 0}},
    {"normal in open air", 0, [](BaseLandscape& l) { return Normal(l, 10.25f, 53.75f, 0, -1); }, {1, 0, 1, 0}},
    {"normal of the pillar's left face", 0, [](BaseLandscape& l) { return Normal(l, 47.75f, 33.75f, 1, 0); },
     {0, -1, 0, 0}},
    {"normal from inside the pillar", 0, [](BaseLandscape& l) { return Normal(l, 52.75f, 33.75f, 1, 0); },
     {0, -1, 0, 0}},
};

TEST_F(LandscapeQueries, Table)
{
    for (const QueryCase& c : kCases) {
        // The rows share one landscape, so the flags are set for each of them, zero included;
        // otherwise a cavern row would leak into the next.
        m_land.SetFlags(c.uFlags);
        const Values got = c.query(m_land);
        // Guards the indexing below, which would run past the shorter list.
        ASSERT_EQ(got.size(), c.expected.size()) << c.pName;
        // The tolerance is far below the pixel size of 0.5, so a result one pixel off still fails.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-6) << c.pName << ", value " << i;
    }
}

// Far from the image a float position no longer moves by one pixel per step, so the walk would
// never meet its end pixel; it stops after max(|dx|, |dy|) + 1 steps all the same.
TEST_F(LandscapeQueries, RaysStopAfterTheirLength)
{
    for (uint32_t flags : {0u, LANDSCAPE_CAVERN}) {
        m_land.SetFlags(flags);
        // Floats near 1e8 lie 8 units apart, so adding half a unit changes nothing. The distance
        // of 1000 is a multiple of 8 and therefore exact, which lets the end point be compared for
        // equality afterwards.
        XMath::XVector2f to = {1e8f + 1000, 33.75f};
        EXPECT_FALSE(m_land.RayCast({1e8f, 33.75f}, to));
        EXPECT_EQ(to.x, 1e8f + 1000);
        // Near 1e9 the spacing grows to 64 units. This ray is also diagonal, so neither coordinate
        // can advance by single pixels.
        to = {-1e9f, 1e9f};
        EXPECT_FALSE(m_land.RayCast({-1e9f + 600, 1e9f - 900}, to)) << "above and left: free even in a cavern";
    }
    // A ray from a position no landscape reaches (a hostile block's) walks a bounded length: the
    // billion pixels to the landscape would take minutes.
    m_land.SetFlags(0);
    // The end point lies in the ground, at column 0 of row 127, so a walk that got there would
    // report a hit; no hit shows that it gave up earlier. The cavern flag must be off, since below
    // the image column 0 would then be solid from the start.
    XMath::XVector2f to = {0, 0};
    EXPECT_FALSE(m_land.RayCast({0, -1.7e38f}, to));
}

}  // namespace
