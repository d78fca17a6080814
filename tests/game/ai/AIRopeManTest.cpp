// The rope planner's quick test of the terrain.
#include <gtest/gtest.h>

#include "game/ai/AIRopeMan.h"
#include "game/world/LandscapeMan.h"
#include "tests/game/world/LandscapeTest.h"

namespace {

// 512 x 512 pixels at 0.5 units: world y = (511 - row) / 2. A roof with its underside at 200
// over x 32 to 128 (pixel rows 0 to 111), one at 250 over x 128 to 256 (rows 0 to 11), and none
// over x below 32.
class AIRopeManQuickTest : public LandscapeTest {
protected:
    void MakeRoofs()
    {
        Make(512, 512);
        Paint(64, 0, 192, 112, 255);
        Paint(256, 0, 256, 12, 255);
    }
    // Land over world x0 to x1 and y0 to y1.
    void Block(float x0, float y0, float x1, float y1)
    {
        Paint(int32_t(x0 * 2), 511 - int32_t(y1 * 2) + 1, int32_t((x1 - x0) * 2), int32_t((y1 - y0) * 2), 255);
    }
};

TEST_F(AIRopeManQuickTest, NeedsRoofsInReachAChannelOf40AndAFreeLevelLine)
{
    const struct Case {
        const char* what;
        float sx, sy, tx, ty;
        float block[4];  // land x0, y0, x1, y1 (none when x1 is 0)
        bool passes;
        float swing;
    } cases[] = {
        {"no roof over the creature", 10, 50, 100, 50, {}, false, 0},
        {"no roof over the target", 100, 50, 10, 50, {}, false, 0},
        {"the roof 210 over the creature", 200, 40, 220, 60, {}, false, 0},
        {"the middle of 140", 100, 50, 120, 60, {}, true, 130.0f},
        {"a channel of exactly 40", 100, 160, 120, 150, {}, true, 180.0f},
        {"a channel of 39.9", 100, 160.1f, 120, 150, {}, false, 0},
        {"the middle blocked", 100, 50, 120, 60, {108, 128, 112, 132}, true, 60.0f + 0.618f * 140.0f},
        {"0.5 and 0.618 blocked", 100, 50, 120, 60, {108, 128, 112, 150}, true, 60.0f + 0.382f * 140.0f},
        {"all blocked", 100, 50, 120, 60, {108, 61, 112, 199}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_land.ReleaseLandscape();
        MakeRoofs();
        if (c.block[2] != 0) Block(c.block[0], c.block[1], c.block[2], c.block[3]);
        m_land.FlushCellChanges();
        LandscapeMan man(&m_land);
        AIRopeMan& planner = *AIRopeMan::GetInstance();
        EXPECT_EQ(planner.QuickTest(c.sx, c.sy, c.tx, c.ty), c.passes);
        if (c.passes) {
            EXPECT_EQ(planner.GetParams().fSwingHeight, c.swing);
            EXPECT_EQ(planner.GetParams().fRoofHeight, 200.0f);
        }
    }
}

TEST_F(AIRopeManQuickTest, PointsOffTheImageFindNoRoof)
{
    MakeRoofs();
    m_land.FlushCellChanges();
    LandscapeMan man(&m_land);
    AIRopeMan& planner = *AIRopeMan::GetInstance();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [x, y] : {std::pair{-1.0f, 50.0f}, {256.0f, 50.0f}, {100.0f, -1.0f}, {100.0f, 300.0f},
                               {nan, 50.0f}, {100.0f, 1e30f}, {1e30f, 50.0f}}) {
        EXPECT_FALSE(planner.QuickTest(x, y, 100, 50)) << x << " " << y;
        EXPECT_FALSE(planner.QuickTest(100, 50, x, y)) << x << " " << y;
    }
}

}  // namespace
