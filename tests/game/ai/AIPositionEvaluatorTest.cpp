// The sudden-death risk at a height: from the round's seconds left and the height above the
// water, and none where the round never runs down or there is no water.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/ai/AIPositionEvaluator.h"
#include "tests/game/logic/TurnTestMatch.h"

namespace {

using DrowningRisk = TurnTest;

TEST_F(DrowningRisk, GrowsAsTheRoundEndsNearTheWater)
{
    m_water.m_State.m_bStarted = 1;
    EXPECT_EQ(AIPositionEvaluator::GetDrowningRisk(45.0f), 0.0f) << "no turn logic";
    Start({{}, {}});
    m_water.m_State.m_bStarted = 0;
    S().fRoundTime = 0.0f;
    EXPECT_EQ(AIPositionEvaluator::GetDrowningRisk(45.0f), 0.0f) << "no water set up";
    m_water.m_State.m_bStarted = 1;
    ASSERT_EQ(WaterMan::GetLevel(), 45.0f);

    // Worked out in single precision apart from the code.
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float roundMs, height, risk;
    } cases[] = {
        {120000.0f, 45.0f, 0x1.333334p-1f},     // t = 120
        {120000.0f, 20.0f, 0x1.333334p-1f},     // under the water counts as at it
        {120000.0f, 75.0f, 0x1.999998p-2f},     // t = 120 + 2 x 30
        {150000.0f, 60.25f, 0x1.97e4b0p-2f},    // t = 180.5
        {0.0f, 45.0f, 1.0f},                    // sudden death at the water
        {299000.0f, 45.0f, 0x1.b4e8p-9f},       // t = 299
        {300000.0f, 45.0f, 0.0f},               // t = 300
        {0.0f, 194.5f, 0x1.b4e8p-9f},           // t = 299
        {0.0f, 195.0f, 0.0f},                   // t = 300
        {120000.0f, std::nanf(""), 0x1.333334p-1f},  // no height: at the water
        {120000.0f, -inf, 0x1.333334p-1f},
        {0.0f, inf, 0.0f},
    };
    for (const Case& c : cases) {
        S().fRoundTime = c.roundMs;
        EXPECT_EQ(AIPositionEvaluator::GetDrowningRisk(c.height), c.risk) << c.roundMs << " " << c.height;
    }
}

TEST_F(DrowningRisk, NoneWhereTheRoundNeverRunsDown)
{
    m_water.m_State.m_bStarted = 1;
    for (LogicType type : {kLogicTypeSurvival, kLogicTypeFireingRange}) {
        Restart();
        Start({{}, {}}, type);
        S().fRoundTime = 0.0f;
        EXPECT_EQ(AIPositionEvaluator::GetDrowningRisk(45.0f), 0.0f) << type;
    }
    Restart();
    Start({{}, {}});
    S().fRoundTime = 0.0f;
    EXPECT_EQ(AIPositionEvaluator::GetDrowningRisk(45.0f), 1.0f) << "an ordinary match's round runs down";
}

}  // namespace
