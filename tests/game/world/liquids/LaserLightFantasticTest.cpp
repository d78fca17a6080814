// The water's light streaks with the "Laser" sprite set of one frame: their places and speeds
// from the local generator, the sprites' size and colour, a streak that passes the right edge
// coming back in from the left, and the sprites following the water level as it rises.
#include <cstring>

#include "game/world/WaterMan.h"
#include "game/world/liquids/LaserLightFantastic.h"
#include "src/app/AppRandom.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"

namespace {

class LaserLightFantasticTest : public CustomDrawResource {
protected:
    void SetUp() override
    {
        CustomDrawResource::SetUp();
        LoadCustomDraw({"Laser"});
        m_streaks = QimPtr<LaserLightFantastic>(static_cast<LaserLightFantastic*>(CreateTaskObject(CLSID_LaserLightFantastic)));
    }
    void TearDown() override
    {
        m_streaks = nullptr;
        m_water = nullptr;
        CustomDrawResource::TearDown();
    }
    QimPtr<LaserLightFantastic> m_streaks;
    QimPtr<WaterMan> m_water;
};

TEST_F(LaserLightFantasticTest, TwentyStreaksFromTheLocalGeneratorLieOnTheWaterInNoSnapshot)
{
    XRandom expected = GetLocalRandom();
    const LogicRandomState before = GetLogicRandomState();
    m_streaks->Init();
    const LogicRandomState after = GetLogicRandomState();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the logic generator is left alone";
    EXPECT_EQ(m_streaks->m_uGroups, 0u);
    EXPECT_EQ(m_streaks->GetStateSize(), 2u);
    XSpriteSetInstance* sprites = m_streaks->GetSprites();
    ASSERT_TRUE(sprites);
    ASSERT_EQ(sprites->GetSpriteCount(), 20u);
    const XMath::XCoord3f* at = sprites->GetPositionArrayConst();
    for (uint32_t i = 0; i < LaserLightFantastic::kStreaks; ++i) {
        // No landscape: every streak starts at x 0 (the first draw times width 0) and has moved
        // once by its speed, the second draw x 100 + 10; past 60 it is back left of 0.
        expected.NextFloat();
        const float speed = expected.NextFloat() * 100.0f + 10.0f;
        const float x = speed > 60.0f ? -(speed + 60.0f) : speed;
        EXPECT_EQ(m_streaks->GetSpeed(i), speed) << i;
        EXPECT_EQ(m_streaks->GetX(i), x) << i;
        EXPECT_EQ(at[i].x, x) << i;
        EXPECT_EQ(at[i].y, 45.0f) << "the start level without a water manager";
        EXPECT_EQ(sprites->GetEnableArray()[i], 1);
        EXPECT_EQ(sprites->GetSizeArray()[i].x, 60.0f);
        EXPECT_EQ(sprites->GetSizeArray()[i].y, 1.0f);
        const XMath::XColor4ub c = sprites->GetColorArray()[i];
        EXPECT_EQ(c.r, 96);
        EXPECT_EQ(c.g, 64);
        EXPECT_EQ(c.b, 64);
        EXPECT_EQ(c.a, 255);
    }
}

// With no landscape the right edge is x 0: a streak past 60 comes back at -(speed + 60); the
// water rises under them between updates.
TEST_F(LaserLightFantasticTest, AStreakWrapsPastTheRightEdgeAndTheSpritesFollowTheWater)
{
    m_streaks->Init();
    m_water = QimPtr<WaterMan>(static_cast<WaterMan*>(CreateTaskObject(CLSID_WaterMan)));
    m_streaks->SetStreak(0, 50.0f, 20.0f);
    m_streaks->SetStreak(1, 20.0f, 20.0f);
    m_water->m_State.m_vLevel.y = 51.5f;
    m_streaks->Update(20);
    const XMath::XCoord3f* at = m_streaks->GetSprites()->GetPositionArrayConst();
    EXPECT_EQ(m_streaks->GetX(0), -80.0f);
    EXPECT_EQ(m_streaks->GetX(1), 40.0f);
    EXPECT_EQ(at[0].x, -80.0f);
    EXPECT_EQ(at[1].x, 40.0f);
    for (uint32_t i = 0; i < LaserLightFantastic::kStreaks; ++i) EXPECT_EQ(at[i].y, 51.5f) << i;
    m_water->m_State.m_vLevel.y = 52.5f;
    m_streaks->Update(40);
    EXPECT_EQ(m_streaks->GetX(0), -60.0f);
    EXPECT_EQ(m_streaks->GetX(1), 60.0f) << "at the edge, not past it";
    EXPECT_EQ(at[0].y, 52.5f);
    m_streaks->Update(60);
    EXPECT_EQ(m_streaks->GetX(0), -40.0f);
    EXPECT_EQ(m_streaks->GetX(1), -80.0f);
}

}  // namespace
