// The path finder's cells in the world, and its path stack as the jetpack flight walks it.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "game/ai/AStarMan.h"
#include "src/core/object/QimAlloc.h"
#include "game/framework/DeviceInfo.h"
#include "game/world/LandscapeMan.h"
#include "net/NetworkMan.h"
#include "tests/game/world/LandscapeTest.h"

namespace {

class AStarManTest : public LandscapeTest {
protected:
    void TearDown() override
    {
        AStarMan* finder = AStarMan::GetInstance();
        finder->Reset();
        LandscapeTest::TearDown();
    }
};

constexpr float kNone = -1234.5f;

TEST_F(AStarManTest, MadeOnFirstUseOnce)
{
    AStarMan* finder = AStarMan::GetInstance();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder, g_pAStarMan);
    EXPECT_EQ(AStarMan::GetInstance(), finder);
    EXPECT_TRUE(finder->m_Path.IsEmpty());
    EXPECT_EQ(finder->m_nGoal, 0);
}

// 384 x 128 pixels at 0.5 units a pixel: 12 columns of 32 pixels, 8 rows of 16, the top row
// 127 pixels above the bottom one; a cell's centre is 16 pixels in from its left and 8 down from
// its top.
TEST_F(AStarManTest, NodesAreCellCentresAndTheSkyRowIsAboveTheImage)
{
    Make(384, 128);
    LandscapeMan man(&m_land);
    AStarMan& finder = *AStarMan::GetInstance();
    finder.m_nGoal = 5000;  // no node of this landscape
    struct Case {
        uint32_t device;  // 9 with a network manager and no match: twice the pixel scale
        int32_t index;
        bool found;
        float x, y;
    } cases[] = {
        {5, 0, true, 8.0f, 59.5f},       {5, 13, true, 24.0f, 51.5f},     {5, 95, true, 184.0f, 3.5f},
        {5, 96, false, 0, 0},            {5, 1599, false, 0, 0},          {5, 1600, true, 8.0f, 67.5f},
        {5, 1611, true, 184.0f, 67.5f},  {5, 1612, false, 0, 0},          {5, 1680, false, 0, 0},
        {5, -1, false, 0, 0},            {5, INT_MIN, false, 0, 0},       {5, INT_MAX, false, 0, 0},
        {9, 95, true, 184.0f, 3.5f},     {9, 1600, false, 0, 0},          {9, 6400, true, 8.0f, 67.5f},
        {9, 6411, true, 184.0f, 67.5f},  {9, 6412, false, 0, 0},
    };
    NetworkMan net;
    for (const Case& c : cases) {
        SetDeviceType(c.device);
        float x = kNone, y = kNone;
        EXPECT_EQ(finder.GetNodePosition(c.index, &x, &y), c.found) << c.device << " " << c.index;
        EXPECT_EQ(x, c.found ? c.x : kNone) << c.device << " " << c.index;
        EXPECT_EQ(y, c.found ? c.y : kNone) << c.device << " " << c.index;
    }
    SetDeviceType(5);

    // The goal index gives the goal point, not its cell's centre.
    finder.m_nGoal = 13;
    finder.m_fGoalX = 25.25f;
    finder.m_fGoalY = 49.0f;
    float x = kNone, y = kNone;
    EXPECT_TRUE(finder.GetNodePosition(13, &x, &y));
    EXPECT_EQ(x, 25.25f);
    EXPECT_EQ(y, 49.0f);
}

// Wider than the 80 sky cells: its sky row ends with them.
TEST_F(AStarManTest, TheSkyRowHasAtMostEightyCells)
{
    Make(2688, 128);  // 84 columns
    LandscapeMan man(&m_land);
    AStarMan& finder = *AStarMan::GetInstance();
    finder.m_nGoal = 5000;
    float x = kNone, y = kNone;
    EXPECT_TRUE(finder.GetNodePosition(1600 + 79, &x, &y));
    EXPECT_EQ(x, 1272.0f);  // (79 x 32 + 16) x 0.5
    EXPECT_FALSE(finder.GetNodePosition(1600 + 80, &x, &y));
    EXPECT_TRUE(finder.GetNodePosition(83, &x, &y)) << "its land cells are all there";
    EXPECT_EQ(x, 1336.0f);
}

TEST_F(AStarManTest, WithoutALandscapeOnlyTheGoalHasAPoint)
{
    AStarMan& finder = *AStarMan::GetInstance();
    ASSERT_EQ(g_pLandscapeMan, nullptr);
    float x = kNone, y = kNone;
    EXPECT_FALSE(finder.GetNodePosition(1, &x, &y));
    EXPECT_FALSE(finder.GetNodePosition(1600, &x, &y));
    EXPECT_EQ(x, kNone);
    finder.m_fGoalX = 3.0f;
    EXPECT_TRUE(finder.GetNodePosition(0, &x, &y)) << "the goal index is 0 until a search sets it";
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 0.0f);
}

// The flight peeks the top cell, flies to its point and pops it, until the stack is empty.
TEST_F(AStarManTest, TheFlightTakesThePathFromTheTop)
{
    Make(384, 128);
    LandscapeMan man(&m_land);
    AStarMan& finder = *AStarMan::GetInstance();
    finder.m_nGoal = 1611;
    finder.m_fGoalX = 180.0f;
    finder.m_fGoalY = 70.0f;
    for (int32_t cell : {1611, 95, 13, 0}) ASSERT_TRUE(finder.m_Path.Push(cell, "ChunkId"));
    std::vector<std::pair<float, float>> flown;
    while (std::optional<int32_t> cell = finder.m_Path.Peek(0)) {
        float x, y;
        ASSERT_TRUE(finder.GetNodePosition(*cell, &x, &y));
        flown.emplace_back(x, y);
        finder.m_Path.Pop(1);
    }
    EXPECT_EQ(flown, (std::vector<std::pair<float, float>>{{8.0f, 59.5f}, {24.0f, 51.5f}, {184.0f, 3.5f}, {180.0f, 70.0f}}));
    finder.m_Path.Pop(1);
    EXPECT_TRUE(finder.m_Path.IsEmpty());
    EXPECT_EQ(finder.m_Path.GetCount(), 0);
}

// The searches run on 16 x 16 cells of 16 x 8 units (512 x 256 pixels at 0.5 units a pixel):
// the centre of cell (c, r) at x 16c + 8, y 123.5 - 8r. With no water manager the water stands
// at 45, so rows 10 and below (centres at 43.5 and lower) are under its 5-unit margin.
class AStarSearchTest : public AStarManTest {
protected:
    static float X(int32_t c) { return 16.0f * float(c) + 8.0f; }
    static float Y(int32_t r) { return 123.5f - 8.0f * float(r); }
    int32_t Cell(int32_t c, int32_t r) const { return r * m_nColumns + c; }
    // Land over the whole of the cells from (c0, r0) to (c1, r1).
    void Wall(int32_t c0, int32_t r0, int32_t c1, int32_t r1) { Paint(32 * c0, 16 * r0, 32 * (c1 - c0 + 1), 16 * (r1 - r0 + 1), 255); }
    void Flush() { m_land.FlushCellChanges(); }
    // An empty image, its cells up to date.
    void MakeOpen(uint32_t width, uint32_t height)
    {
        Make(width, height);
        Flush();
    }
    // From the centre of one cell to the target whose goal point (4 above it) is the centre of
    // the other; the search run to its end. True when found.
    bool Run(int32_t c0, int32_t r0, int32_t c1, int32_t r1)
    {
        AStarMan& f = *AStarMan::GetInstance();
        EXPECT_FALSE(f.StartSearch(X(c0), Y(r0), X(c1), Y(r1) - 4.0f));
        bool found = false;
        for (int32_t i = 0; i < 100000 && !f.UpdateSearch(&found); ++i) {}
        return found;
    }
    int32_t m_nColumns = 16;
};

// A straight row costs no turn, an L one; from the start the neighbours are seen right, left,
// up and down, the first after the start at the root and the later ones of equal priority
// rising past the earlier.
TEST_F(AStarSearchTest, OnlyTurnsCostAndNeighboursComeRightLeftUpDown)
{
    NetworkMan net;
    for (uint32_t device : {5u, 9u}) {  // pixel scale 1 and 2: 1,680 and 6,560 nodes
        SCOPED_TRACE(device);
        SetDeviceType(device);
        MakeOpen(512, 256);
        LandscapeMan man(&m_land);
        AStarMan& f = *AStarMan::GetInstance();
        ASSERT_FALSE(f.StartSearch(X(3), Y(5), X(8), Y(5) - 4.0f));
        EXPECT_EQ(f.GetNodeCount(), device == 5 ? 1680 : 6560);
        bool found = true;
        EXPECT_FALSE(f.UpdateSearch(&found));
        EXPECT_FALSE(found);
        const AStarOpenList& open = f.GetOpenList();
        ASSERT_EQ(open.GetCount(), 4);
        const int32_t order[] = {Cell(4, 5), Cell(3, 6), Cell(3, 4), Cell(2, 5)};
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(open.GetEntry(i).nIndex, order[i]) << i;
        EXPECT_EQ(f.GetNode(Cell(3, 5)).nState, AStarMan::kClosed);

        ASSERT_TRUE(Run(1, 5, 7, 5));
        EXPECT_EQ(f.GetNode(Cell(7, 5)).nTurns, 0);
        ASSERT_TRUE(Run(1, 5, 6, 2));
        EXPECT_EQ(f.GetNode(Cell(6, 2)).nTurns, 1);
        ASSERT_TRUE(f.StorePath());
        EXPECT_EQ(f.m_Path.GetCount(), 9);  // 5 across, 3 up
    }
}

// A node closed by a worse path is opened again when a better one reaches it. A wall over
// column 9 in rows 8 and 9 stands between the start (13, 8) and the goal (1, 9): the fewest turns
// are 3, left along row 8 to column 10, up, left along row 7 to column 1, down. At the start
// (priority = turns + column and row distance) the cell below, (13, 9), ties with (12, 8) at 12
// and, pushed later, rises past it; its row runs left with one turn to (10, 9), and up from there
// is a second turn, so (10, 8) is first seen and closed with 2 turns and the parent (10, 9), its
// own priority still 12. Only then is (12, 8) popped, the straight row 8 reaches (10, 8) with 0
// turns, and the closed cell takes the new parent and is pushed again. Kept closed, it would
// leave the path through row 9 with 4 turns.
TEST_F(AStarSearchTest, AClosedCellIsReopenedWhenABetterPathReachesIt)
{
    MakeOpen(512, 256);
    LandscapeMan man(&m_land);
    Wall(9, 8, 9, 9);
    Flush();
    AStarMan& f = *AStarMan::GetInstance();
    ASSERT_FALSE(f.StartSearch(X(13), Y(8), X(1), Y(9) - 4.0f));
    const int32_t pivot = Cell(10, 8);
    std::optional<AStarMan::Node> firstClosed;
    bool found = false;
    for (int32_t i = 0; i < 5000 && !f.UpdateSearch(&found); ++i)
        if (!firstClosed && f.GetNode(pivot).nState == AStarMan::kClosed) firstClosed = f.GetNode(pivot);
    ASSERT_TRUE(found);
    ASSERT_TRUE(firstClosed);
    EXPECT_EQ(firstClosed->nTurns, 2);
    EXPECT_EQ(firstClosed->nParent, Cell(10, 9));
    EXPECT_EQ(f.GetNode(pivot).nTurns, 0);
    EXPECT_EQ(f.GetNode(pivot).nParent, Cell(11, 8));
    EXPECT_EQ(f.GetNode(Cell(1, 9)).nTurns, 3);
    ASSERT_TRUE(f.StorePath());
    std::vector<int32_t> expected = {Cell(13, 8), Cell(12, 8), Cell(11, 8), Cell(10, 8)};
    for (int32_t c = 10; c >= 1; --c) expected.push_back(Cell(c, 7));
    expected.push_back(Cell(1, 8));
    expected.push_back(Cell(1, 9));
    std::vector<int32_t> stored;
    for (int32_t at = 0; at > -f.m_Path.GetCount(); --at) stored.push_back(*f.m_Path.Peek(at));
    EXPECT_EQ(stored, expected);
}

// Cells under the water's margin are never entered; the sky row is free above a wall that
// fills every land row; a goal cell with land in it is entered when the line from the
// neighbour's centre to the goal point is clear.
TEST_F(AStarSearchTest, WaterBlocksTheSkyIsFreeAndALandedGoalNeedsAClearLine)
{
    MakeOpen(512, 256);
    LandscapeMan man(&m_land);
    AStarMan& f = *AStarMan::GetInstance();
    EXPECT_FALSE(Run(4, 5, 4, 10)) << "the goal under the margin";
    for (int32_t cell = Cell(0, 10); cell < 256; ++cell) EXPECT_EQ(f.GetNode(cell).nState, AStarMan::kUnseen) << cell;
    EXPECT_TRUE(Run(4, 5, 4, 9)) << "the lowest row above it";

    Wall(8, 0, 8, 15);
    Flush();
    ASSERT_TRUE(Run(5, 5, 11, 5));
    ASSERT_TRUE(f.StorePath());
    bool sky = false;
    for (int32_t at = 0; at > -f.m_Path.GetCount(); --at) sky = sky || *f.m_Path.Peek(at) == 1600 + 8;
    EXPECT_TRUE(sky) << "over the wall through the sky cell of its column";

    // Land in the bottom 6 pixel rows of cell (13, 5): the goal point at its centre is free.
    Paint(13 * 32, 5 * 16 + 10, 32, 6, 255);
    Flush();
    ASSERT_NE(m_land.GetCellState(uint32_t(Cell(13, 5))), uint32_t(CELL_EMPTY));
    EXPECT_TRUE(Run(10, 5, 13, 5));
    // Land over its centre too: no line to the goal point is clear.
    Paint(13 * 32, 5 * 16 + 4, 32, 12, 255);
    Flush();
    EXPECT_FALSE(Run(10, 5, 13, 5));
}

// A straight row of n cells, start and goal counted: kept for 6 to 40, the start on top.
TEST_F(AStarSearchTest, PathsOfSixToFortyCellsAreKeptWithTheStartOnTop)
{
    MakeOpen(1408, 256);  // 44 columns
    m_nColumns = 44;
    LandscapeMan man(&m_land);
    AStarMan& f = *AStarMan::GetInstance();
    for (const auto& [cells, kept] : {std::pair{5, false}, {6, true}, {40, true}, {41, false}}) {
        f.m_Path.Reset();
        ASSERT_TRUE(Run(1, 3, cells, 3)) << cells;
        EXPECT_EQ(f.StorePath(), kept) << cells;
        if (!kept) {
            EXPECT_TRUE(f.m_Path.IsEmpty());
            continue;
        }
        ASSERT_EQ(f.m_Path.GetCount(), cells);
        EXPECT_EQ(*f.m_Path.Peek(0), Cell(1, 3));
        EXPECT_EQ(*f.m_Path.Peek(1 - cells), Cell(cells, 3));
        float x, y;
        ASSERT_TRUE(f.GetNodePosition(Cell(cells, 3), &x, &y));
        EXPECT_EQ(x, X(cells));
        EXPECT_EQ(y, Y(3)) << "the goal point";
    }
}

// Start and target past every edge of the image (or not numbers) are refused, not clamped to an
// edge cell; above the image is the top row. A grid wider than 80 x s columns is refused.
TEST_F(AStarSearchTest, PointsOffTheImageAndOversizedGridsAreRefused)
{
    MakeOpen(512, 256);  // 256 x 128 units
    LandscapeMan man(&m_land);
    AStarMan& f = *AStarMan::GetInstance();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y;
        bool refused;
    } points[] = {{-0.01f, 50, true}, {256.0f, 50, true}, {1e30f, 50, true}, {-1e30f, 50, true},
                  {100, -0.5f, true}, {100, -1e30f, true}, {nan, 50, true},     {100, nan, true},
                  {255.9f, 50, false}, {0, 0, false},      {100, 500, false},   {100, 1e30f, false}};
    for (const auto& p : points) {
        EXPECT_EQ(f.StartSearch(p.x, p.y, 100, 60), p.refused) << p.x << " " << p.y << " as the start";
        EXPECT_EQ(f.StartSearch(100, 60, p.x, p.y - 4.0f), p.refused) << p.x << " " << p.y << " as the goal point";
        bool found;
        for (int32_t i = 0; i < 3000 && !f.UpdateSearch(&found); ++i) {}
    }
    m_land.ReleaseLandscape();
    MakeOpen(2688, 256);  // 84 columns
    EXPECT_TRUE(f.StartSearch(100, 60, 120, 60));
    bool found = true;
    EXPECT_TRUE(f.UpdateSearch(&found)) << "nothing to search";
    EXPECT_FALSE(found);
    EXPECT_FALSE(f.StorePath());
}

TEST_F(AStarSearchTest, ASearchAllocatesNothing)
{
    MakeOpen(512, 256);
    LandscapeMan man(&m_land);
    Wall(8, 0, 8, 8);
    Flush();
    const uint64_t before = QimAllocationCount();
    EXPECT_TRUE(Run(5, 5, 11, 5));
    EXPECT_TRUE(AStarMan::GetInstance()->StorePath());
    EXPECT_EQ(QimAllocationCount(), before);
}

}  // namespace
