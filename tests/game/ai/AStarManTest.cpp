// The path finder's cells in the world, and its path stack as the jetpack flight walks it.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "game/ai/AStarMan.h"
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
        finder->m_Path.Reset();
        finder->m_nGoal = 0;
        finder->m_fGoalX = finder->m_fGoalY = 0;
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

}  // namespace
